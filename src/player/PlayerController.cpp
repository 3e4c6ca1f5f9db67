#include "player/PlayerController.h"

#include <QDebug>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/AnalyticsReporter.h"
#include "platform/IdleTimer.h"
#include "platform/RatingRequester.h"
#include "platform/UserSettings.h"
#include "player/TextLayout.h"
#include "player/PlayerClock.h"
#include "player/PlayerControls.h"
#include "player/PlayerTextDisplay.h"
#include "ui/AlertState.h"

namespace {
const QString viewSubtitlesEvent = QStringLiteral("ViewSubtitles");
/** More cues than this, and the end of playback invites a rating. */
constexpr int ratingCueThreshold = 3;
/** The shift goes no further than an hour either way. */
constexpr double maximumShift = 3600;

enum ControlElement { Rewind, Play, Pause, FastForward, Plus, Minus, Eye, Stop };
} // namespace

PlayerController::PlayerController(const Platform &platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_clock(new PlayerClock(*platform.time, *this, this))
    , m_controls(new PlayerControls(*platform.time, *platform.settings, this))
    , m_text(new PlayerTextDisplay(*m_clock, *platform.settings, this))
{
    connect(m_controls->alert(), &AlertState::actionChosen, this, &PlayerController::alertActionChosen);
}

PlayerController::~PlayerController()
{
    m_clock->stopTimer();
    m_controls->stopPlayerControlsTimer();
}

QString PlayerController::language() const
{
    return m_text->language();
}

void PlayerController::setLanguage(const QString &language)
{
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
    m_clock->load(subtitles);
    emit subtitlesChanged();
}

int PlayerController::subtitleCount() const
{
    return int(m_clock->subtitles().size());
}

void PlayerController::setCurrentSubtitleDescription(
    const std::optional<SubtitleDescription> &description)
{
    m_currentSubtitleDescription = description;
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

void PlayerController::setPlaybackStateKey(const QString &identifier)
{
    m_stateKey = identifier;
}

void PlayerController::viewDidLoad()
{
    m_clock->load(m_clock->subtitles());
    m_state = m_stateKey.isNull() ? PlaybackState() : m_stateStore.read(m_stateKey);
    m_clock->setMapping(m_state.shift, FrameRateCorrection::factor(m_state.correction));
    emit shiftChanged();
    emit correctionChoicesChanged();
    emit resumeChanged();
    m_controls->load(subtitleCount(), m_clock->totalTimeText());
    m_text->load();
}

void PlayerController::viewDidAppear()
{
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

// --- Shift, frame-rate correction, go to time, resume ------------------------------------

QString PlayerController::shiftText() const
{
    const double shift = m_state.shift;
    const QString sign = shift > 0 ? QStringLiteral("+") : shift < 0 ? QStringLiteral("\u2212") : QStringLiteral("\u00b1");
    return tr("%1 s").arg(sign + QLocale().toString(std::abs(shift), 'f', 1));
}

QVariantList PlayerController::correctionChoices() const
{
    QVariantList choices;
    for (const FrameRateCorrection::Kind kind : FrameRateCorrection::menuOrder(m_state.frameRate))
        choices.append(QVariantMap{{QStringLiteral("kind"), int(kind)},
                                   {QStringLiteral("title"), FrameRateCorrection::title(kind)}});
    return choices;
}

QString PlayerController::resumeText() const
{
    return m_state.resumeAt ? tr("Resume at %1").arg(filmTimeText(*m_state.resumeAt)) : QString();
}

QString PlayerController::filmTimeText(double seconds)
{
    const qint64 s = std::isfinite(seconds) ? qint64(std::max(0.0, seconds)) : 0;
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

std::optional<double> PlayerController::parseFilmTime(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(?:(?:(\\d{1,3}):)?(\\d{1,2}):)?(\\d{1,2})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    const int seconds = match.captured(3).toInt();
    // Minutes and seconds after a first part are below 60; a lone number of seconds too.
    if (seconds >= 60 || (!match.captured(1).isEmpty() && minutes >= 60))
        return std::nullopt;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

void PlayerController::nudge(double step)
{
    if (!started() || !std::isfinite(step))
        return;
    m_controls->keepPlayerControlsActive();
    applyShift(m_state.shift + step);
}

void PlayerController::resetShift()
{
    if (!started())
        return;
    m_controls->keepPlayerControlsActive();
    applyShift(0);
}

void PlayerController::applyShift(double shift)
{
    // Whole tenths, so that ten nudges of 0.1 s make exactly one second.
    shift = std::clamp(std::round(shift * 10) / 10, -maximumShift, maximumShift);
    if (shift == 0)
        shift = 0; // no "-0.0"
    m_state.shift = shift;
    if (m_ended)
        m_clock->setMapping(shift, FrameRateCorrection::factor(m_state.correction));
    else
        m_clock->setShift(shift);
    saveState();
    emit shiftChanged();
    emit shiftMessage(shiftText());
}

void PlayerController::setCorrection(int kind)
{
    if (!started() || kind < FrameRateCorrection::None || kind > FrameRateCorrection::_24_Ntsc)
        return;
    m_controls->keepPlayerControlsActive();
    m_state.correction = FrameRateCorrection::Kind(kind);
    const double factor = FrameRateCorrection::factor(m_state.correction);
    if (m_ended) {
        m_clock->setMapping(m_state.shift, factor);
        m_controls->setTotalTimeText(m_clock->totalTimeText());
    } else {
        m_clock->setRateFactor(factor);
    }
    saveState();
    emit shiftChanged();
}

bool PlayerController::goToTime(const QString &text)
{
    const std::optional<double> time = parseFilmTime(text);
    if (!time || !started())
        return false;
    m_controls->keepPlayerControlsActive();
    m_ended = false;
    m_clock->goToFilmTime(*time);
    return true;
}

QString PlayerController::currentFilmTimeText() const
{
    return filmTimeText(m_clock->currentFilmTime());
}

QString PlayerController::sliderFilmTimeText(double value) const
{
    const QList<Cue> &cues = m_clock->subtitles();
    if (cues.isEmpty() || std::isnan(value))
        return filmTimeText(0);
    const qint64 index = qint64(std::clamp(value, 0.0, double(cues.size())));
    const double cueTime = index < cues.size() ? cues[index].startSeconds : cues.last().endSeconds;
    return filmTimeText(m_clock->filmTimeOfCueTime(cueTime));
}

void PlayerController::keepControlsUp()
{
    if (started())
        m_controls->keepPlayerControlsActive();
}

void PlayerController::hitResume()
{
    if (started() || !m_state.resumeAt)
        return;
    m_clock->startAtFilmTime(*m_state.resumeAt);
    leaveStartOverlay();
}

void PlayerController::alignToFilmTime(double filmSeconds, FrameRateCorrection::Kind correction)
{
    if (!std::isfinite(filmSeconds) || m_closed)
        return;
    filmSeconds = std::max(0.0, filmSeconds);
    if (!started()) {
        m_clock->startAtFilmTime(filmSeconds);
        leaveStartOverlay();
    }
    // The correction as the menu sets it, then the shift back to none; the film time stands.
    setCorrection(int(correction));
    if (m_state.shift != 0) {
        m_state.shift = 0;
        m_clock->setShift(0);
        saveState();
        emit shiftChanged();
    }
    m_ended = false;
    if (m_clock->isRunning()) {
        m_clock->goToFilmTime(filmSeconds);
    } else {
        m_clock->startAtFilmTime(filmSeconds);
        keepScreenAwake(true);
    }
    m_controls->setTotalTimeText(m_clock->totalTimeText());
    m_controls->keepPlayerControlsActive();
}

void PlayerController::saveState()
{
    if (!m_stateKey.isNull())
        m_stateStore.write(m_stateKey, m_state);
}

bool PlayerController::started() const
{
    return !m_controls->playStackViewVisible();
}

void PlayerController::tapScreen(QPointF locationInPanel, const QVariantList &controlFrames)
{
    if (!started())
        return;
    if (locationInPanel.y() > 0 && !m_controls->panelHidden() && m_controls->panelOpacity() != 0) {
        QList<QRectF> frames;
        frames.reserve(controlFrames.size());
        for (const QVariant &frame : controlFrames)
            frames.append(frame.toRectF());
        switch (TextLayout::getClosestView(frames, locationInPanel)) {
        case Play:
        case Pause:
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
        m_controls->keepPlayerControlsActive();
        return;
    }
    if (m_controls->playerControlsActive())
        m_controls->turnOffControls();
    else
        m_controls->keepPlayerControlsActive();
}

void PlayerController::slideTorRightRecognizer()
{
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
    qInfo().noquote() << "Volume Down";
}

bool PlayerController::handleKey(int key, const QString &text)
{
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
    if (const auto step = nudges.constFind(text); step != nudges.cend()) {
        nudge(*step);
        return true;
    }
    if (text == QLatin1String("0")) {
        resetShift();
        return true;
    }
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
    const int style = m_controls->alert()->style();
    m_controls->closeAlert();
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

void PlayerController::closeSubtitlesView()
{
    if (m_closed)
        return;
    m_closed = true;
    // Where the clock stood is remembered for the next opening; finishing the film forgets it.
    if (m_ended) {
        m_state.resumeAt.reset();
        saveState();
    } else if (started() && m_clock->currentFilmTime() > 0) {
        m_state.resumeAt = m_clock->currentFilmTime();
        saveState();
    }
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
        closeSubtitlesView();
}

void PlayerController::doRating()
{
    m_platform.settings->setRated(true);
    m_platform.rating->requestRating();
}

void PlayerController::keepScreenAwake(bool awake)
{
    m_platform.idleTimer->setIdleTimerDisabled(awake);
}

void PlayerController::showPlayingLook(bool playing)
{
    if (playing)
        m_ended = false;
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
    if (m_ended)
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
    m_ended = true;
    m_controls->showEnded();
    inviteRating();
}
