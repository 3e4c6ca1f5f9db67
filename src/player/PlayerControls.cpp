#include "player/PlayerControls.h"

#include "platform/TimeSource.h"
#include "platform/Timer.h"
#include "platform/UserSettings.h"

PlayerControls::PlayerControls(TimeSource &time, const UserSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_playerControlsTimer(time.createTimer(this))
    , m_alert(new AlertState(this))
{
    connect(m_playerControlsTimer, &Timer::timeout, this, &PlayerControls::onTickPlayerControls);
}

bool PlayerControls::countdownRunning() const
{
    return m_playerControlsTimer->isActive();
}

void PlayerControls::load(int cueCount, const QString &totalTimeText)
{
    m_playerControlsActive = false;
    m_playStackViewVisible = true;
    m_panelHidden = true;
    m_playerActiveVisible = false;
    m_playerActiveRedVisible = false;
    m_pauseButtonVisible = false;
    m_playButtonVisible = true;
    m_sliderMaximum = cueCount;
    m_totalTimeText = totalTimeText;
    emit changed();
}

void PlayerControls::hidePlayStackView()
{
    if (!m_playStackViewVisible)
        return;
    m_playStackViewVisible = false;
    emit changed();
}

void PlayerControls::showPanel()
{
    if (!m_panelHidden)
        return;
    m_panelHidden = false;
    emit changed();
}

void PlayerControls::showPlayingLook(bool playing)
{
    if (m_pauseButtonVisible == playing && m_playButtonVisible == !playing)
        return;
    m_pauseButtonVisible = playing;
    m_playButtonVisible = !playing;
    emit changed();
}

void PlayerControls::setTimeText(const QString &text)
{
    if (text == m_timeText)
        return;
    m_timeText = text;
    emit timeTextChanged();
}

void PlayerControls::setTotalTimeText(const QString &text)
{
    if (text == m_totalTimeText)
        return;
    m_totalTimeText = text;
    emit changed();
}

void PlayerControls::setSliderValue(double value)
{
    if (value == m_sliderValue)
        return;
    m_sliderValue = value;
    emit sliderValueChanged();
}

void PlayerControls::setStatusHidden(bool hidden)
{
    if (hidden == m_statusHidden)
        return;
    m_statusHidden = hidden;
    emit changed();
}

void PlayerControls::showEnded()
{
    m_panelOpacity = 1.0;
    m_playerActiveVisible = false;
    m_playerActiveRedVisible = false;
    m_pauseButtonVisible = false;
    m_playButtonVisible = true;
    emit changed();
    setSliderValue(m_sliderMaximum);
}

void PlayerControls::keepPlayerControlsActive()
{
    if (!m_playerControlsActive) {
        m_playerControlsActive = true;
        m_panelOpacity = 1.0;
        m_playerActiveVisible = false;
        m_playerActiveRedVisible = false;
        emit changed();
    }
    goPlayerControlsTimer();
}

void PlayerControls::turnOffControls()
{
    // The screen animates the opacity to 0 over one second; the marks change at once.
    const bool red = m_settings.redText();
    m_playerControlsActive = false;
    m_panelOpacity = 0.0;
    m_playerActiveVisible = !red;
    m_playerActiveRedVisible = red;
    emit changed();
}

void PlayerControls::goPlayerControlsTimer()
{
    m_playerControlsTimer->stop();
    m_playerControlsTimer->start(countdownInterval, false);
}

void PlayerControls::stopPlayerControlsTimer()
{
    m_playerControlsTimer->stop();
}

void PlayerControls::onTickPlayerControls()
{
    if (m_panelOpacity != 0.0)
        turnOffControls();
}

void PlayerControls::displayAlert(const QString &message, const QString &title, int style)
{
    m_alert->show(message, title, style, tr("Not now"), style == ratingAlert ? tr("Rate now") : tr("OK"));
}

void PlayerControls::closeAlert()
{
    m_alert->close();
}
