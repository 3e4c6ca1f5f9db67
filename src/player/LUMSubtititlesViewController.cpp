/*
 * Drives a subtitles player screen through three parts: a PlayerClock that times the cues,
 * PlayerControls for the panel, alerts and the controls countdown, and PlayerTextDisplay for the
 * cue text. View events such as loading, appearing, button presses, taps, swipes and keys are
 * passed on to these parts. Gestures and most keys do nothing until started(), that is, until the
 * start buttons are hidden. Calls that change what is shown, such as showCue, setPositionIndicator
 * and endPresentation, are passed to the text display and the controls. Ending leads to a rating
 * alert or straight to closeSubtitlesView, which acts once and emits dismissRequested.
 */
#include "player/LUMSubtititlesViewController.h"

#include <QDebug>

#include "platform/AnalyticsReporter.h"
#include "platform/IdleTimer.h"
#include "platform/RatingRequester.h"
#include "platform/UserSettings.h"
#include "player/LUMUtils.h"
#include "player/PlayerClock.h"
#include "player/PlayerControls.h"
#include "player/PlayerTextDisplay.h"
#include "ui/AlertState.h"

namespace {
// Names the timed analytics event that starts on the first appearance and ends in
// closeSubtitlesView.
const QString viewSubtitlesEvent = QStringLiteral("ViewSubtitles");
/** More cues than this, and the end of playback invites a rating. */
constexpr int ratingCueThreshold = 3;

// tapScreen compares getClosestView's result with these values, so the frames it is given must
// follow this order, Rewind first and Stop last.
enum ControlElement { Rewind, Play, Pause, FastForward, Plus, Minus, Eye, Stop };
} // namespace

LUMSubtititlesViewController::LUMSubtititlesViewController(const Platform &platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_clock(new PlayerClock(*platform.time, *this, this))
    , m_controls(new PlayerControls(*platform.time, *platform.settings, this))
    , m_text(new PlayerTextDisplay(*m_clock, *platform.settings, this))
{
    // Answers to stop and rating alerts come back through alertActionChosen.
    connect(m_controls->alert(), &AlertState::actionChosen, this, &LUMSubtititlesViewController::alertActionChosen);
}

LUMSubtititlesViewController::~LUMSubtititlesViewController()
{
    // Both timers are stopped so neither fires into a controller that is being destroyed.
    m_clock->stopTimer();
    m_controls->stopPlayerControlsTimer();
}

QString LUMSubtititlesViewController::language() const
{
    return m_text->language();
}

void LUMSubtititlesViewController::setLanguage(const QString &language)
{
    // An unchanged language emits nothing; setPadIdiom does the same.
    if (language == m_text->language())
        return;
    m_text->setLanguage(language);
    emit languageChanged();
}

bool LUMSubtititlesViewController::padIdiom() const
{
    return m_text->padIdiom();
}

void LUMSubtititlesViewController::setPadIdiom(bool pad)
{
    if (pad == m_text->padIdiom())
        return;
    m_text->setPadIdiom(pad);
    emit padIdiomChanged();
}

const QList<LUMSubtitlePart> &LUMSubtititlesViewController::subtitles() const
{
    return m_clock->subtitles();
}

void LUMSubtititlesViewController::setSubtitles(const QList<LUMSubtitlePart> &subtitles)
{
    m_clock->load(subtitles);
    emit subtitlesChanged();
}

int LUMSubtititlesViewController::subtitleCount() const
{
    return int(m_clock->subtitles().size());
}

void LUMSubtititlesViewController::setCurrentSubtitleDescription(
    const std::optional<LUMSubtitleDescription> &description)
{
    m_currentSubtitleDescription = description;
    // The description is stored whatever it holds, but only a non-empty movie name replaces the
    // film name, so an absent name keeps the earlier one.
    if (description && description->movieName && !description->movieName->isEmpty())
        setFilmName(*description->movieName);
}

void LUMSubtititlesViewController::setFilmName(const QString &name)
{
    if (name == m_filmName)
        return;
    m_filmName = name;
    emit filmNameChanged();
}

bool LUMSubtititlesViewController::rated() const
{
    return m_platform.settings->rated();
}

void LUMSubtititlesViewController::viewDidLoad()
{
    // The clock reloads its own cues first, because the controls take their count and total time
    // text from it.
    m_clock->load(m_clock->subtitles());
    m_controls->load(subtitleCount(), m_clock->totalTimeText());
    m_text->load();
}

void LUMSubtititlesViewController::viewDidAppear()
{
    // Only the first appearance starts the timed event, so showing the view again does not restart
    // it.
    if (m_firstTime) {
        m_firstTime = false;
        m_platform.analytics->startTimedEvent(viewSubtitlesEvent);
    }
    keepScreenAwake(true);
    m_controls->setStatusHidden(true);
}

void LUMSubtititlesViewController::viewDidDisappear()
{
    keepScreenAwake(false);
    m_controls->setStatusHidden(false);
}

void LUMSubtititlesViewController::setDesignedTextArea(const QRectF &frame, int fontSize)
{
    m_text->setDesignedArea(frame, fontSize);
}

void LUMSubtititlesViewController::hitBigPlay()
{
    // Hiding the start buttons makes started() true, which opens gestures and keys;
    // hitBigPlayMovieBegins does the same after its own clock call.
    m_clock->hitBigPlay();
    m_controls->hidePlayStackView();
    keepScreenAwake(true);
    m_controls->showPanel();
}

void LUMSubtititlesViewController::hitBigPlayMovieBegins()
{
    m_clock->hitBigPlayMovieBegins();
    m_controls->hidePlayStackView();
    keepScreenAwake(true);
    m_controls->showPanel();
}

void LUMSubtititlesViewController::didPressPlay()
{
    m_clock->didPressPlay();
    keepScreenAwake(true);
}

void LUMSubtititlesViewController::didPressPause()
{
    m_clock->didPressPause();
    // While paused the screen may sleep again.
    keepScreenAwake(false);
}

void LUMSubtititlesViewController::didPressRewind()
{
    // The controls countdown is renewed before the seek, so the panel stays up while the person
    // steps through the film.
    m_controls->keepPlayerControlsActive();
    m_clock->didPressRewind();
    keepScreenAwake(true);
}

void LUMSubtititlesViewController::didPressFastForward()
{
    m_controls->keepPlayerControlsActive();
    m_clock->didPressFastForward();
    keepScreenAwake(true);
}

void LUMSubtititlesViewController::timeSliderChanged(double value)
{
    m_clock->timeSliderChanged(value);
}

void LUMSubtititlesViewController::didPressStop()
{
    // Only asks; a default answer in alertActionChosen closes the view.
    m_controls->displayAlert(tr("Are you sure?"), tr("Warning"), PlayerControls::stopAlert);
}

void LUMSubtititlesViewController::didPressPlus()
{
    m_controls->keepPlayerControlsActive();
    m_text->didPressPlus();
}

void LUMSubtititlesViewController::didPressMinus()
{
    m_controls->keepPlayerControlsActive();
    m_text->didPressMinus();
}

void LUMSubtititlesViewController::didPressEye()
{
    m_controls->keepPlayerControlsActive();
    m_text->didPressEye();
}

bool LUMSubtititlesViewController::started() const
{
    return !m_controls->playStackViewVisible();
}

void LUMSubtititlesViewController::tapScreen(QPointF locationInPanel, const QVariantList &controlFrames)
{
    if (!started())
        return;
    // A tap above the panel's top edge, or on a hidden or fully transparent panel, falls through
    // to showing or hiding the controls.
    if (locationInPanel.y() > 0 && !m_controls->panelHidden() && m_controls->panelOpacity() != 0) {
        QList<QRectF> frames;
        frames.reserve(controlFrames.size());
        for (const QVariant &frame : controlFrames)
            frames.append(frame.toRectF());
        switch (LUMUtils::getClosestView(frames, locationInPanel)) {
        case Play:
        case Pause:
            // Play and Pause share one spot; the button that is visible decides which action runs.
            if (m_controls->playButtonVisible())
                didPressPlay();
            else if (m_controls->pauseButtonVisible())
                didPressPause();
            break;
        case FastForward:
            didPressFastForward();
            break;
        case Rewind:
            didPressRewind();
            break;
        case Minus:
            didPressMinus();
            break;
        case Plus:
            didPressPlus();
            break;
        case Eye:
            didPressEye();
            break;
        default: // stop is never triggered by a tap near it
            break;
        }
        // Any tap on the panel renews the controls countdown, even near Stop.
        m_controls->keepPlayerControlsActive();
        return;
    }
    // A tap away from the panel shows the controls or hides them.
    if (m_controls->playerControlsActive())
        m_controls->turnOffControls();
    else
        m_controls->keepPlayerControlsActive();
}

// Despite its name this rewinds; handleKey sends the Left arrow here and the Right arrow to
// slideToLeftRecognizer, which fast-forwards.
void LUMSubtititlesViewController::slideTorRightRecognizer()
{
    if (started())
        didPressRewind();
}

void LUMSubtititlesViewController::slideToLeftRecognizer()
{
    if (started())
        didPressFastForward();
}

void LUMSubtititlesViewController::slideToUpRecognizer()
{
    if (started())
        m_text->slideToUpRecognizer();
}

void LUMSubtititlesViewController::slideToDownRecognizer()
{
    if (started())
        m_text->slideToDownRecognizer();
}

void LUMSubtititlesViewController::volumeUp()
{
    if (!started())
        return;
    qInfo().noquote() << "Volume Up";
    // Volume up toggles between play and pause; volume down only logs.
    if (m_controls->playButtonVisible())
        didPressPlay();
    else if (m_controls->pauseButtonVisible())
        didPressPause();
    m_controls->keepPlayerControlsActive();
}

void LUMSubtititlesViewController::volumeDown()
{
    if (!started())
        return;
    qInfo().noquote() << "Volume Down";
}

bool LUMSubtititlesViewController::handleKey(int key, const QString &text)
{
    // Each key handled here returns true even when started() is false, so the key is used up
    // either way.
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
    default:
        break;
    }
    // Matched on the typed text as well as the key code, so a "+" or "-" counts whichever key
    // produced it.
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

void LUMSubtititlesViewController::alertActionChosen(bool defaultAction)
{
    // Read first, as the alert is closed before the choice is acted on.
    const int style = m_controls->alert()->style();
    m_controls->closeAlert();
    // On the rating alert the default action rates and leaves the view open, while cancel closes
    // it; on any other alert only the default action closes, and cancel just puts the alert away.
    if (style == PlayerControls::ratingAlert) {
        if (defaultAction) {
            doRating();
        } else {
            closeSubtitlesView();
            keepScreenAwake(false);
        }
    } else if (defaultAction) {
        closeSubtitlesView();
        keepScreenAwake(false);
    }
}

void LUMSubtititlesViewController::closeSubtitlesView()
{
    // m_closed makes closing happen once, so the analytics event ends once and dismissRequested is
    // emitted once.
    if (m_closed)
        return;
    m_closed = true;
    m_platform.analytics->endTimedEvent(viewSubtitlesEvent);
    m_controls->setStatusHidden(false);
    m_clock->stopTimer();
    m_controls->stopPlayerControlsTimer();
    emit dismissRequested();
}

void LUMSubtititlesViewController::inviteRating()
{
    // Without a store to rate in, the end is that of an app already rated.
    if (!rated() && subtitleCount() > ratingCueThreshold && m_platform.rating->available())
        m_controls->displayAlert(tr("Love Cinecue? Please rate us."), QString(), PlayerControls::ratingAlert);
    else
        closeSubtitlesView();
}

void LUMSubtititlesViewController::doRating()
{
    // Marked rated first, so later endings take the direct close in inviteRating.
    m_platform.settings->setRated(true);
    m_platform.rating->requestRating();
}

void LUMSubtititlesViewController::keepScreenAwake(bool awake)
{
    // Awake means the system idle timer is switched off.
    m_platform.idleTimer->setIdleTimerDisabled(awake);
}

void LUMSubtititlesViewController::showPlayingLook(bool playing)
{
    // Playing again clears the ended state, so the slider follows the clock once more.
    if (playing)
        m_ended = false;
    m_controls->showPlayingLook(playing);
}

void LUMSubtititlesViewController::showCue(const LUMSubtitlePart &cue)
{
    m_text->showCue(cue);
}

void LUMSubtititlesViewController::hideCueText()
{
    m_text->hideCueText();
}

void LUMSubtititlesViewController::setElapsedTimeText(const QString &text)
{
    m_controls->setTimeText(text);
}

void LUMSubtititlesViewController::setPositionIndicator(float value)
{
    // The ended player keeps its slider at the end, also against the tick that ended it.
    if (m_ended)
        return;
    m_controls->setSliderValue(value);
}

void LUMSubtititlesViewController::restartControlsCountdown()
{
    m_controls->goPlayerControlsTimer();
}

void LUMSubtititlesViewController::stopControlsCountdown()
{
    m_controls->stopPlayerControlsTimer();
}

void LUMSubtititlesViewController::endPresentation()
{
    // Set before the end is shown and rated, so later position updates leave the slider at the
    // end.
    m_ended = true;
    m_controls->showEnded();
    inviteRating();
}
