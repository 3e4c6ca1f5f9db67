#include "app/IntroController.h"

IntroController::IntroController(TimeSource *time, QObject *parent)
    : QObject(parent)
    , m_subtitleView(new TitleAnimation(time, this))
{
}

void IntroController::viewDidLoad()
{
    m_subtitleView->setDelegate(this);
}

void IntroController::hideSubImageView()
{
    if (m_subImageHidden)
        return;
    m_subImageHidden = true;
    emit subImageHiddenChanged();
}

void IntroController::performSegueWithIdentifier(const QString &identifier, QObject *)
{
    emit segueRequested(identifier);
}
