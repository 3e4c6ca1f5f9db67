/*
 * Holds the player screen's control state as notifying properties that QML reads, and changes
 * every field through assign(), so a signal fires only when its value really changes. load() sets
 * the look of a freshly loaded film, showPanel() and hidePlayStackView() move past the start
 * overlay, and showEnded() sets the final look. keepPlayerControlsActive() brings the panel back
 * to full opacity and restarts the countdown timer. When that timer fires, onTickPlayerControls()
 * fades the panel through turnOffControls(), which shows one running mark chosen by the red-text
 * setting. nearestControl() maps a tap to a panel control, and displayAlert() picks the alert's
 * button titles by style.
 */
#include "player/PlayerControls.h"

#include <QMetaEnum>
#include <QRectF>
#include <algorithm>
#include <utility>

#include "platform/TimeSource.h"
#include "platform/Timer.h"
#include "platform/UserSettings.h"
#include "player/TextLayout.h"

// The timer comes from the TimeSource and is parented to this object, and the alert is a child
// QObject; m_settings is only a reference, so the settings object must outlive the controls.
PlayerControls::PlayerControls(TimeSource &time, const UserSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_playerControlsTimer(time.createTimer(this))
    , m_alert(new AlertState(this))
{
    // Nothing starts the timer here: the countdown only runs after the first
    // keepPlayerControlsActive() or goPlayerControlsTimer().
    connect(m_playerControlsTimer, &Timer::timeout, this, &PlayerControls::onTickPlayerControls);
}

bool PlayerControls::countdownRunning() const
{
    return m_playerControlsTimer->isActive();
}

template <typename T>
void PlayerControls::assign(T &field, const T &value, void (PlayerControls::*changed)())
{
    // Equality is checked before writing, so setSliderValue(3.0) called twice emits
    // sliderValueChanged once; the field is written before the emit so that handlers read the new
    // value.
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

// Each mark has its own signal; (false, false) hides both, and turnOffControls() is the only
// caller here that passes a true.
void PlayerControls::setMarks(bool plain, bool red)
{
    assign(m_playerActiveVisible, plain, &PlayerControls::playerActiveVisibleChanged);
    assign(m_playerActiveRedVisible, red, &PlayerControls::playerActiveRedVisibleChanged);
}

// The slider maximum is the cue count, so with 12 cues the slider runs from 0 to 12. Panel
// opacity, slider value, time text and the timer are left as they are.
void PlayerControls::load(int cueCount, const QString &totalTimeText)
{
    assign(m_playerControlsActive, false, &PlayerControls::playerControlsActiveChanged);
    assign(m_playStackViewVisible, true, &PlayerControls::playStackViewVisibleChanged);
    assign(m_panelHidden, true, &PlayerControls::panelHiddenChanged);
    setMarks(false, false);
    showPlayingLook(false);
    assign(m_sliderMaximum, double(cueCount), &PlayerControls::sliderMaximumChanged);
    setTotalTimeText(totalTimeText);
}

void PlayerControls::hidePlayStackView()
{
    assign(m_playStackViewVisible, false, &PlayerControls::playStackViewVisibleChanged);
}

void PlayerControls::showPanel()
{
    assign(m_panelHidden, false, &PlayerControls::panelHiddenChanged);
}

void PlayerControls::showPlayingLook(bool playing)
{
    assign(m_pauseButtonVisible, playing, &PlayerControls::pauseButtonVisibleChanged);
    assign(m_playButtonVisible, !playing, &PlayerControls::playButtonVisibleChanged);
}

void PlayerControls::setTimeText(const QString &text)
{
    assign(m_timeText, text, &PlayerControls::timeTextChanged);
}

void PlayerControls::setTotalTimeText(const QString &text)
{
    assign(m_totalTimeText, text, &PlayerControls::totalTimeTextChanged);
}

void PlayerControls::setSliderValue(double value)
{
    assign(m_sliderValue, value, &PlayerControls::sliderValueChanged);
}

void PlayerControls::setStatusHidden(bool hidden)
{
    assign(m_statusHidden, hidden, &PlayerControls::statusHiddenChanged);
}

// With 12 cues the slider lands on 12. The countdown is not stopped here, so a later tick can
// still fade the panel.
void PlayerControls::showEnded()
{
    assign(m_panelOpacity, 1.0, &PlayerControls::panelOpacityChanged);
    setMarks(false, false);
    showPlayingLook(false);
    setSliderValue(m_sliderMaximum);
}

// Only the first call after a fade restores the opacity and hides the marks. Every call restarts
// the countdown, so the 20 seconds are counted from the latest call.
void PlayerControls::keepPlayerControlsActive()
{
    if (!m_playerControlsActive) {
        assign(m_playerControlsActive, true, &PlayerControls::playerControlsActiveChanged);
        assign(m_panelOpacity, 1.0, &PlayerControls::panelOpacityChanged);
        setMarks(false, false);
    }
    goPlayerControlsTimer();
}

void PlayerControls::turnOffControls()
{
    // The screen animates the opacity to 0 over one second; the marks change at once.
    const bool red = m_settings.redText();
    assign(m_playerControlsActive, false, &PlayerControls::playerControlsActiveChanged);
    assign(m_panelOpacity, 0.0, &PlayerControls::panelOpacityChanged);
    setMarks(!red, red);
}

void PlayerControls::goPlayerControlsTimer()
{
    // Stopping first makes the countdown start again from the full interval even when the timer
    // was already running.
    m_playerControlsTimer->stop();
    m_playerControlsTimer->start(countdownInterval, false);
}

void PlayerControls::stopPlayerControlsTimer()
{
    m_playerControlsTimer->stop();
}

void PlayerControls::onTickPlayerControls()
{
    // A tick while the panel is already at opacity 0 changes nothing, so the marks keep the colour
    // from the last fade even if the red-text setting has changed since.
    if (m_panelOpacity != 0.0)
        turnOffControls();
}

// Entries whose "control" is not an integer, or is not a Control value, are dropped. The stable
// sort puts frames in Control order and keeps equal controls in input order, so the index from
// getClosestView maps back into named. For example, [{control: 3, frame A}, {control: 1, frame B}]
// gives frames [B, A], and index 1 gives FastForward. A negative index, such as one returned for
// an empty list, gives nullopt.
std::optional<PlayerControls::Control> PlayerControls::nearestControl(QPointF point, const QVariantList &controlFrames)
{
    const QMetaEnum controls = QMetaEnum::fromType<Control>();
    QList<std::pair<Control, QRectF>> named;
    for (const QVariant &entry : controlFrames) {
        const QVariantMap map = entry.toMap();
        bool isNumber = false;
        const int control = map.value(QStringLiteral("control")).toInt(&isNumber);
        if (isNumber && controls.valueToKey(control))
            named.append({Control(control), map.value(QStringLiteral("frame")).toRectF()});
    }
    std::stable_sort(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QRectF> frames;
    for (const auto &[control, frame] : std::as_const(named))
        frames.append(frame);
    const qsizetype nearest = TextLayout::getClosestView(frames, point);
    return nearest < 0 ? std::nullopt : std::optional(named[nearest].first);
}

// endAlert (3) gets Stay and Close, and ratingAlert (2) gets Not now and Rate now. Any other
// style, including stopAlert (0), gets Not now and OK. The style itself is passed on to AlertState
// unchanged.
void PlayerControls::displayAlert(const QString &message, const QString &title, int style)
{
    if (style == endAlert)
        m_alert->show(message, title, style, tr("Stay"), tr("Close"));
    else
        m_alert->show(message, title, style, tr("Not now"), style == ratingAlert ? tr("Rate now") : tr("OK"));
}

void PlayerControls::closeAlert()
{
    m_alert->close();
}
