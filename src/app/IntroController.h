#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/TitleAnimation.h"
#include "app/TitleAnimationListener.h"

class TimeSource;

/**
 * The intro, the window's root screen: the static picture of the title's first three letters until
 * the title view is first drawn, then the animated title; when its slow zoom has finished, the step
 * "begin" brings up the tab interface.
 */
class IntroController : public QObject, public TitleAnimationListener
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by App.createIntroController()")

    Q_PROPERTY(TitleAnimation *subtitleView READ subtitleView CONSTANT)
    /** Whether the static picture of the first three letters is hidden. */
    Q_PROPERTY(bool subImageHidden READ subImageHidden NOTIFY subImageHiddenChanged)

public:
    /** The title view's instants come from `time` (not owned). */
    explicit IntroController(TimeSource *time, QObject *parent = nullptr);

    TitleAnimation *subtitleView() const { return m_subtitleView; }
    bool subImageHidden() const { return m_subImageHidden; }

    /** The view has loaded: the title view reports to this screen from now on. */
    Q_INVOKABLE void viewDidLoad();

    void hideSubImageView() override;
    void performSegueWithIdentifier(const QString &identifier, QObject *sender) override;

signals:
    void subImageHiddenChanged();
    /** The screen performs the navigation step `identifier`. */
    void segueRequested(const QString &identifier);

private:
    TitleAnimation *m_subtitleView;
    bool m_subImageHidden = false;
};
