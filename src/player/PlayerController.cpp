/*
 * Wires the player screen's parts together and to the platform. The controller owns the clock,
 * control panel, text display and adjustments as Qt children; the screen's actions, gestures and
 * keys come in here and go on to them. It is also the clock's PlayerClockEffects, so each change
 * the clock makes comes back through the private overrides at the end and reaches the controls or
 * the text. Two flags tie the flow together: m_closed makes closing happen once, and the
 * adjustments' playback-ended flag holds the slider still between the end of the film and the next
 * play.
 */
#include "player/PlayerController.h"

#include <QDebug>
#include <QHash>
#include <algorithm>
#include <cmath>

#include "platform/AnalyticsReporter.h"
#include "platform/IdleTimer.h"
#include "platform/RatingRequester.h"
#include "platform/UserSettings.h"
#include "player/PlayerClock.h"
#include "player/PlayerControls.h"
#include "player/PlayerTextDisplay.h"
#include "ui/AlertState.h"

namespace {
// Names the analytics timed event that starts on the first appearance and ends when the view
// closes.
const QString viewSubtitlesEvent = QStringLiteral("ViewSubtitles");
/** More cues than this, and the end of playback invites a rating. */
constexpr int ratingCueThreshold = 3;
} // namespace

// Members are built in declaration order, and m_text and m_adjustments take references to the
// clock and controls, so those must be declared before them. The clock reports its effects to this
// object through its private PlayerClockEffects base.
PlayerController::PlayerController(const Platform &platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_clock(new PlayerClock(*platform.time, *this, this))
    , m_controls(new PlayerControls(*platform.time, *platform.settings, this))
    , m_text(new PlayerTextDisplay(*m_clock, *platform.settings, this))
    , m_adjustments(new PlaybackAdjustments(*m_clock, *m_controls, this))
{
    // Every alert answer comes here; alertActionChosen reads the alert's style to tell stop, end
    // and rating alerts apart.
    connect(m_controls->alert(), &AlertState::actionChosen, this, &PlayerController::alertActionChosen);
    // The cue text keeps clear of the controls while they show.
    const auto followControls = [this] {
        // A panel that is still shown but has faded to opacity 0 counts as gone, so the text may
        // use that space again.
        m_text->setControlsShowing(!m_controls->panelHidden() && m_controls->panelOpacity() > 0);
    };
    // Both signals are followed because either one can change the result.
    connect(m_controls, &PlayerControls::panelHiddenChanged, this, followControls);
    connect(m_controls, &PlayerControls::panelOpacityChanged, this, followControls);
    connect(m_adjustments, &PlaybackAdjustments::shiftChanged, this, &PlayerController::shiftChanged);
    connect(m_adjustments, &PlaybackAdjustments::correctionChoicesChanged, this,
            &PlayerController::correctionChoicesChanged);
    connect(m_adjustments, &PlaybackAdjustments::resumeChanged, this, &PlayerController::resumeChanged);
    connect(m_adjustments, &PlaybackAdjustments::shiftMessage, this, &PlayerController::shiftMessage);
}

PlayerController::~PlayerController()
{
    // The clock's tick and the controls' countdown are stopped before the child parts are
    // destroyed along with this object.
    m_clock->stopTimer();
    m_controls->stopPlayerControlsTimer();
}

QString PlayerController::language() const
{
    return m_text->language();
}

void PlayerController::setLanguage(const QString &language)
{
    // The change signal is emitted only when the value really changes.
    if (language == m_text->language())
        return;
    m_text->setLanguage(language);
    emit languageChanged();
}

bool PlayerController::padIdiom() const
{
    return m_text->padIdiom();
}

void PlayerController::setPadIdiom(bool pad)
{
    if (pad == m_text->padIdiom())
        return;
    m_text->setPadIdiom(pad);
    emit padIdiomChanged();
}

const QList<Cue> &PlayerController::subtitles() const
{
    return m_clock->subtitles();
}

void PlayerController::setSubtitles(const QList<Cue> &subtitles)
{
    // Loading resets the clock to its loaded state; subtitlesChanged refreshes the subtitleCount
    // binding.
    m_clock->load(subtitles);
    emit subtitlesChanged();
}

bool PlayerController::replaceSubtitleTexts(const QList<Cue> &subtitles)
{
    return m_clock->replaceTexts(subtitles);
}

int PlayerController::subtitleCount() const
{
    return int(m_clock->subtitles().size());
}

void PlayerController::setCurrentSubtitleDescription(
    const std::optional<SubtitleDescription> &description)
{
    m_currentSubtitleDescription = description;
    // The description's identifier becomes the key for the stored shift, correction and resume
    // position. A missing or empty movie name leaves the current film name as it is.
    if (description && description->IDSubtitleFile)
        setPlaybackStateKey(*description->IDSubtitleFile);
    if (description && description->movieName && !description->movieName->isEmpty())
        setFilmName(*description->movieName);
}

void PlayerController::setFilmName(const QString &name)
{
    if (name == m_filmName)
        return;
    m_filmName = name;
    emit filmNameChanged();
}

bool PlayerController::rated() const
{
    return m_platform.settings->rated();
}

void PlayerController::viewDidLoad()
{
    // The clock reloads the cues that setSubtitles gave it, which resets it. The controls load
    // after the clock and the adjustments, so they get the cue count and the total-time text as
    // things stand once both have loaded.
    m_clock->load(m_clock->subtitles());
    m_adjustments->load();
    m_controls->load(subtitleCount(), m_clock->totalTimeText());
    m_text->load();
}

void PlayerController::viewDidAppear()
{
    // The timed event starts only once per controller, even if the view appears again.
    if (m_firstTime) {
        m_firstTime = false;
        m_platform.analytics->startTimedEvent(viewSubtitlesEvent);
    }
    keepScreenAwake(true);
    m_controls->setStatusHidden(true);
}

void PlayerController::viewDidDisappear()
{
    keepScreenAwake(false);
    m_controls->setStatusHidden(false);
}

void PlayerController::setDesignedTextArea(const QRectF &frame, int fontSize)
{
    m_text->setDesignedArea(frame, fontSize);
}

void PlayerController::hitBigPlay()
{
    m_clock->hitBigPlay();
    leaveStartOverlay();
}

void PlayerController::hitBigPlayMovieBegins()
{
    m_clock->hitBigPlayMovieBegins();
    leaveStartOverlay();
}

// Every way of starting ends here after the clock has started: the start overlay hides, the screen
// stays awake and the panel shows.
void PlayerController::leaveStartOverlay()
{
    m_controls->hidePlayStackView();
    keepScreenAwake(true);
    m_controls->showPanel();
}

void PlayerController::didPressPlay()
{
    m_clock->didPressPlay();
    keepScreenAwake(true);
}

void PlayerController::didPressPause()
{
    m_clock->didPressPause();
    keepScreenAwake(false);
}

void PlayerController::didPressRewind()
{
    // The controls are kept up before the clock moves, so a cue step never leaves the panel on its
    // way to hiding.
    m_controls->keepPlayerControlsActive();
    m_clock->didPressRewind();
    keepScreenAwake(true);
}

void PlayerController::didPressFastForward()
{
    m_controls->keepPlayerControlsActive();
    m_clock->didPressFastForward();
    keepScreenAwake(true);
}

void PlayerController::timeSliderChanged(double value)
{
    m_clock->timeSliderChanged(value);
}

void PlayerController::didPressStop()
{
    // Stop only asks; the view closes in alertActionChosen, and only when the default action is
    // chosen.
    m_controls->displayAlert(tr("Are you sure?"), tr("Warning"), PlayerControls::stopAlert);
}

void PlayerController::didPressPlus()
{
    m_controls->keepPlayerControlsActive();
    m_text->didPressPlus();
}

void PlayerController::didPressMinus()
{
    m_controls->keepPlayerControlsActive();
    m_text->didPressMinus();
}

void PlayerController::didPressEye()
{
    m_controls->keepPlayerControlsActive();
    m_text->didPressEye();
}

void PlayerController::keepControlsUp()
{
    // Before the start there is no panel countdown to keep alive.
    if (started())
        m_controls->keepPlayerControlsActive();
}

void PlayerController::hitResume()
{
    // The overlay goes only when the adjustments really started at a remembered position.
    if (m_adjustments->startAtResumePosition())
        leaveStartOverlay();
}

void PlayerController::alignToFilmTime(double filmSeconds, FrameRateCorrection::Kind correction)
{
    // Non-finite times are ignored, as is any call after the view has closed. Negative times clamp
    // to 0, so -3.2 starts at 0.
    if (!std::isfinite(filmSeconds) || m_closed)
        return;
    filmSeconds = std::max(0.0, filmSeconds);
    // A player that has not started starts the clock at that time first; alignTo then applies the
    // correction to the running clock.
    if (!started()) {
        m_clock->startAtFilmTime(filmSeconds);
        leaveStartOverlay();
    }
    if (m_adjustments->alignTo(filmSeconds, correction))
        keepScreenAwake(true);
}

bool PlayerController::started() const
{
    return m_controls->playbackStarted();
}

void PlayerController::tapScreen(QPointF locationInPanel, const QVariantList &controlFrames)
{
    // Taps before the start are ignored, so the start overlay takes them.
    if (!started())
        return;
    // A positive y in panel coordinates counts as a tap on the panel, but only while the panel is
    // shown and not fully faded. If no control is found the fallback is Stop, which does nothing.
    if (locationInPanel.y() > 0 && !m_controls->panelHidden() && m_controls->panelOpacity() != 0) {
        switch (PlayerControls::nearestControl(locationInPanel, controlFrames).value_or(PlayerControls::Stop)) {
        case PlayerControls::Play:
        case PlayerControls::Pause:
            // Play and Pause share one place on the panel; the visible button decides which action
            // runs.
            if (m_controls->playButtonVisible())
                didPressPlay();
            else if (m_controls->pauseButtonVisible())
                didPressPause();
            break;
        case PlayerControls::FastForward:
            didPressFastForward();
            break;
        case PlayerControls::Rewind:
            didPressRewind();
            break;
        case PlayerControls::Minus:
            didPressMinus();
            break;
        case PlayerControls::Plus:
            didPressPlus();
            break;
        case PlayerControls::Eye:
            didPressEye();
            break;
        case PlayerControls::Stop: // stop is never triggered by a tap near it, nor is anything without controls
            break;
        }
        m_controls->keepPlayerControlsActive();
        return;
    }
    // A tap away from the panel toggles the controls: active ones turn off, inactive ones come up.
    if (m_controls->playerControlsActive())
        m_controls->turnOffControls();
    else
        m_controls->keepPlayerControlsActive();
}

void PlayerController::slideTorRightRecognizer()
{
    // A slide to the right rewinds to the previous cue, and the Left key calls this too.
    if (started())
        didPressRewind();
}

void PlayerController::slideToLeftRecognizer()
{
    if (started())
        didPressFastForward();
}

void PlayerController::slideToUpRecognizer()
{
    if (started())
        m_text->slideToUpRecognizer();
}

void PlayerController::slideToDownRecognizer()
{
    if (started())
        m_text->slideToDownRecognizer();
}

void PlayerController::volumeUp()
{
    if (!started())
        return;
    qInfo().noquote() << "Volume Up";
    // Volume-up and Space act as the visible play or pause button, then keep the controls up.
    if (m_controls->playButtonVisible())
        didPressPlay();
    else if (m_controls->pauseButtonVisible())
        didPressPause();
    m_controls->keepPlayerControlsActive();
}

void PlayerController::volumeDown()
{
    if (!started())
        return;
    // Volume-down only logs.
    qInfo().noquote() << "Volume Down";
}

bool PlayerController::handleKey(int key, const QString &text)
{
    // Named keys are always consumed, even when the player has not started and they do nothing.
    switch (key) {
    case Qt::Key_VolumeUp:
    case Qt::Key_Space:
        volumeUp();
        return true;
    case Qt::Key_VolumeDown:
        volumeDown();
        return true;
    case Qt::Key_Left:
        slideTorRightRecognizer();
        return true;
    case Qt::Key_Right:
        slideToLeftRecognizer();
        return true;
    case Qt::Key_Up:
        slideToUpRecognizer();
        return true;
    case Qt::Key_Down:
        slideToDownRecognizer();
        return true;
    case Qt::Key_Escape:
        // Escape asks to stop, and answers an alert that is up with its cancel action ("Not now").
        if (m_controls->alert()->visible())
            m_controls->alert()->choose(false);
        else
            didPressStop();
        return true;
    case Qt::Key_F:
        emit fullScreenToggleRequested();
        return true;
    case Qt::Key_G:
        if (started())
            emit goToTimeRequested();
        return true;
    default:
        break;
    }
    // The shift: [ and ] a tenth of a second, { and } a second, 0 back to none.
    static const QHash<QString, double> nudges{{QStringLiteral("["), -0.1},
                                               {QStringLiteral("]"), 0.1},
                                               {QStringLiteral("{"), -1.0},
                                               {QStringLiteral("}"), 1.0}};
    // The nudges are looked up by the typed text, not the key code, so "]" shifts the cues 0.1 s
    // later whatever the keyboard layout.
    if (const auto step = nudges.constFind(text); step != nudges.cend()) {
        nudge(*step);
        return true;
    }
    if (text == QLatin1String("0")) {
        resetShift();
        return true;
    }
    // + and - match by text or by key code, so both the main row and the keypad work.
    if (text == QLatin1String("+") || key == Qt::Key_Plus) {
        if (started())
            didPressPlus();
        return true;
    }
    if (text == QLatin1String("-") || key == Qt::Key_Minus) {
        if (started())
            didPressMinus();
        return true;
    }
    return false;
}

void PlayerController::alertActionChosen(bool defaultAction)
{
    // The style is read before the alert closes.
    const int style = m_controls->alert()->style();
    m_controls->closeAlert();
    if (style == PlayerControls::ratingAlert) {
        // Rate now records the rating and leaves the player up; Not now closes it.
        if (defaultAction) {
            doRating();
        } else {
            closeSubtitlesView();
            keepScreenAwake(false);
        }
    } else if (defaultAction) { // "OK" to stop, "Close" at the end; "Stay" leaves the ended player up
        closeSubtitlesView();
        keepScreenAwake(false);
    }
}

void PlayerController::closeSubtitlesView()
{
    // Closing happens only once: a second call does not save the position again, end the analytics
    // event again or emit dismissRequested again.
    if (m_closed)
        return;
    m_closed = true;
    // Where the clock stood is remembered for the next opening; finishing the film forgets it.
    m_adjustments->rememberResumePosition();
    m_platform.analytics->endTimedEvent(viewSubtitlesEvent);
    m_controls->setStatusHidden(false);
    m_clock->stopTimer();
    m_controls->stopPlayerControlsTimer();
    emit dismissRequested();
}

void PlayerController::inviteRating()
{
    // Without a store to rate in, the end is that of an app already rated.
    if (!rated() && subtitleCount() > ratingCueThreshold && m_platform.rating->available())
        m_controls->displayAlert(tr("Love Cinecue? Please rate us."), QString(), PlayerControls::ratingAlert);
    else
        // The player does not vanish under the person's eyes: it says the film is over and waits.
        m_controls->displayAlert(tr("All subtitles have been shown."), tr("The film has ended"),
                                 PlayerControls::endAlert);
}

void PlayerController::doRating()
{
    // Rated is stored before the store is asked, so the invitation does not come back even if the
    // request fails to show.
    m_platform.settings->setRated(true);
    m_platform.rating->requestRating();
}

void PlayerController::keepScreenAwake(bool awake)
{
    m_platform.idleTimer->setIdleTimerDisabled(awake);
}

void PlayerController::showPlayingLook(bool playing)
{
    // Playing again clears the ended state, so setPositionIndicator moves the slider once more.
    if (playing)
        m_adjustments->setPlaybackEnded(false);
    m_controls->showPlayingLook(playing);
}

void PlayerController::showCue(const Cue &cue)
{
    m_text->showCue(cue);
}

void PlayerController::hideCueText()
{
    m_text->hideCueText();
}

void PlayerController::setElapsedTimeText(const QString &text)
{
    m_controls->setTimeText(text);
}

void PlayerController::setTotalTimeText(const QString &text)
{
    m_controls->setTotalTimeText(text);
}

void PlayerController::setPositionIndicator(float value)
{
    // The ended player keeps its slider at the end, also against the tick that ended it.
    if (m_adjustments->playbackEnded())
        return;
    m_controls->setSliderValue(value);
}

void PlayerController::restartControlsCountdown()
{
    m_controls->goPlayerControlsTimer();
}

void PlayerController::stopControlsCountdown()
{
    m_controls->stopPlayerControlsTimer();
}

void PlayerController::endPresentation()
{
    // The ended flag is set before the controls show the end, so the final tick's position update
    // cannot pull the slider back; then the end alert or rating invitation comes up.
    m_adjustments->setPlaybackEnded(true);
    m_controls->showEnded();
    inviteRating();
}
