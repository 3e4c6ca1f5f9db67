#include "app/IntroViewController.h"

IntroViewController::IntroViewController(TimeSource *time, QObject *parent)
    : QObject(parent)
    , m_subtitleView(new SubTitleView(time, this))
{
}

void IntroViewController::viewDidLoad()
{
    m_subtitleView->setDelegate(this);
}

void IntroViewController::hideSubImageView()
{
    if (m_subImageHidden)
        return;
    m_subImageHidden = true;
    emit subImageHiddenChanged();
}

void IntroViewController::performSegueWithIdentifier(const QString &identifier, QObject *)
{
    emit segueRequested(identifier);
}
