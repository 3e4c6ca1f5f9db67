#include "player/ListenController.h"

#include <QDebug>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "player/FilmFollower.h"
#include "player/PlaybackAdjustments.h"
#include "player/PlayerController.h"
#include "player/PlayerClock.h"
#include "player/MatcherWorker.h"

namespace {
/** The level meter shows this many decibels below full scale as silence. */
constexpr double levelFloorDecibels = 60;
/** The level meter's step: a quarter second of sound. */
constexpr qint64 levelStepSamples = AudioInput::sampleRate / 4;
} // namespace

ListenController::ListenController(PlayerController &player, AudioInputFactory &audio,
                                   ListeningMatcherFactory matchers, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_audio(audio)
    , m_matchers(std::move(matchers))
    , m_follower(new FilmFollower(player, this))
{
    connect(m_follower, &FilmFollower::enabledChanged, this, &ListenController::followChanged);
    connect(m_follower, &FilmFollower::listenDue, this, &ListenController::listenToFollow);
    connect(m_follower, &FilmFollower::stopped, this, [this] {
        if (m_state == Following)
            cancel();
    });
    // Closing the player ends listening: the microphone goes off with it.
    connect(&m_player, &PlayerController::dismissRequested, this, &ListenController::cancel);
}

ListenController::~ListenController()
{
    endSession();
    // Threads still finishing their piece must not outlive the program's objects.
    for (const QPointer<QThread> &thread : std::as_const(m_retired)) {
        if (thread) {
            thread->wait(); // its worker is deleted as it finishes
            delete thread;
        }
    }
}

QString ListenController::listeningText() const
{
    const qint64 seconds = m_received / AudioInput::sampleRate;
    return tr("Listening… %1").arg(QString::asprintf("%lld:%02lld", seconds / 60, seconds % 60));
}

QString ListenController::message() const
{
    switch (m_state) {
    case Locked:
        return m_lockedMessage;
    case CannotLock:
        return tr("Could not find where the film is");
    case NoMicrophone:
        return tr("No microphone found");
    case AccessRefused:
        return tr("Cinecue may not use the microphone");
    case Idle:
    case Listening:
    case Following:
        break;
    }
    return {};
}

QString ListenController::detail() const
{
    switch (m_state) {
    case CannotLock:
        return tr("No dialogue of these subtitles was heard clearly. The film may be too quiet or the room "
                  "too noisy, or the subtitles may belong to another film. Nothing was changed.");
    case NoMicrophone:
        // The start buttons are on screen only until the player has started.
        return m_player.controls()->playbackStarted()
            ? tr("Connect a microphone and choose “Listen again” in the menu. The subtitles go on as before.")
            : tr("Connect a microphone and try again, or start with one of the start buttons.");
    case AccessRefused:
        return m_player.controls()->playbackStarted()
            ? tr("Allow Cinecue to use the microphone in the system's settings, then choose “Listen again” in "
                 "the menu. The subtitles go on as before.")
            : tr("Allow Cinecue to use the microphone in the system's settings, or start with one of the "
                 "start buttons.");
    case Idle:
    case Listening:
    case Locked:
    case Following:
        break;
    }
    return {};
}

bool ListenController::follow() const
{
    return m_follower->enabled();
}

void ListenController::setFollow(bool on)
{
    m_follower->setEnabled(on);
}

std::optional<double> ListenController::nearSubtitleTime() const
{
    const PlayerClock &clock = m_player.clock();
    if (m_player.controls()->playbackStarted())
        return clock.cueTimeOfFilmTime(clock.currentFilmTime());
    if (const std::optional<double> resumeAt = m_player.playbackState().resumeAt)
        return clock.cueTimeOfFilmTime(*resumeAt);
    return std::nullopt;
}

void ListenController::listen()
{
    if (m_state == Listening)
        return;
    if (!m_listenedBefore) {
        m_listenedBefore = true;
        emit listenedBeforeChanged();
    }
    startSession(Listening);
}

void ListenController::listenToFollow()
{
    // A listening of the person's own goes first; a message on screen stays until it is put away.
    if (m_state != Idle && m_state != Locked)
        return;
    qInfo().noquote() << "Following the film: listening";
    startSession(Following);
}

void ListenController::startSession(State state)
{
    endSession();
    m_received = 0;
    m_fed = 0;
    m_levelSum = 0;
    m_levelSamples = 0;
    emit elapsedSecondsChanged();
    setLevel(0);

    const quint64 session = m_session;
    m_worker = new MatcherWorker(m_matchers(m_player.subtitles(), nearSubtitleTime()));
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Cinecue listening"));
    m_worker->moveToThread(m_thread);
    connect(m_worker, &MatcherWorker::fed, this,
            [this, session](qint64 samplesFed, bool locked, double offset, double ratio, int correction,
                            double lockedAfter) {
                std::optional<ListeningLock> lock;
                if (locked)
                    lock = ListeningLock{offset, ratio, FrameRateCorrection::Kind(correction), lockedAfter};
                matcherFed(session, samplesFed, lock);
            });
    m_thread->start();

    m_input = m_audio.createAudioInput(this);
    connect(m_input, &AudioInput::samplesReady, this, &ListenController::receive);
    connect(m_input, &AudioInput::failed, this, &ListenController::inputFailed);
    m_hearing = true;
    setState(state);
    m_input->start();
}

void ListenController::cancel()
{
    if (m_state != Listening && m_state != Following)
        return;
    endSession();
    setState(Idle);
}

void ListenController::dismiss()
{
    if (m_state == Listening || m_state == Following)
        return;
    setState(Idle);
}

double ListenController::hearingLimitSeconds() const
{
    return m_state == Following ? followListenSeconds : maximumListenSeconds;
}

void ListenController::endWithoutLock(State failure)
{
    endSession();
    // Following tries again at its next time, without a word.
    if (m_state == Following)
        qInfo().noquote() << "Following the film: nothing found";
    setState(m_state == Following ? Idle : failure);
}

void ListenController::receive(const QList<qint16> &samples)
{
    if (!m_hearing || samples.isEmpty())
        return;
    // Only what fits in the listening time is heard.
    const qint64 limit = qint64(hearingLimitSeconds() * AudioInput::sampleRate);
    const qint64 room = limit - m_received;
    const QList<qint16> heard = samples.size() > room ? samples.first(std::max<qint64>(0, room)) : samples;
    const qint64 secondsBefore = m_received / AudioInput::sampleRate;
    m_received += heard.size();

    // The panel's meter and time; a following listening shows neither.
    if (m_state == Listening) {
        // The meter moves once a quarter second: the screen stays still between its steps, which keeps
        // listening cheap where the window is drawn without a graphics processor.
        for (const qint16 sample : heard)
            m_levelSum += double(sample) * double(sample);
        m_levelSamples += heard.size();
        if (m_levelSamples >= levelStepSamples) {
            const double rms = std::sqrt(m_levelSum / double(m_levelSamples)) / 32768.0;
            const double decibels = rms > 0 ? 20 * std::log10(rms) : -levelFloorDecibels;
            setLevel(std::clamp(1 + decibels / levelFloorDecibels, 0.0, 1.0));
            m_levelSum = 0;
            m_levelSamples = 0;
        }
        if (m_received / AudioInput::sampleRate != secondsBefore)
            emit elapsedSecondsChanged();
    }

    if (!heard.isEmpty()) {
        MatcherWorker *worker = m_worker;
        QMetaObject::invokeMethod(worker, [worker, heard] { worker->feed(heard); }, Qt::QueuedConnection);
    }
    if (m_received >= limit)
        stopHearing();
}

void ListenController::inputFailed(AudioInput::Failure failure)
{
    if (m_state != Listening && m_state != Following)
        return;
    switch (failure) {
    case AudioInput::Failure::Ended:
        stopHearing();
        break;
    case AudioInput::Failure::AccessRefused:
        endWithoutLock(AccessRefused);
        break;
    case AudioInput::Failure::NoDevice:
    case AudioInput::Failure::DeviceError:
        endWithoutLock(NoMicrophone);
        break;
    }
}

void ListenController::stopHearing()
{
    if (!m_hearing)
        return;
    m_hearing = false;
    dropInput();
    setLevel(0);
    // The matcher may still lock on what it has not yet worked through.
    if (m_fed >= m_received)
        endWithoutLock(CannotLock);
}

void ListenController::matcherFed(quint64 session, qint64 samplesFed, const std::optional<ListeningLock> &lock)
{
    if (session != m_session || (m_state != Listening && m_state != Following))
        return;
    m_fed = samplesFed;
    if (lock) {
        applyLock(*lock);
        return;
    }
    if (!m_hearing && m_fed >= m_received)
        endWithoutLock(CannotLock);
}

void ListenController::applyLock(const ListeningLock &lock)
{
    // Where the subtitle stands now: the lock places the recording's first sample, and everything
    // heard since has passed in the film.
    const double subtitleNow = lock.subtitleTimeAfter(elapsedSeconds());
    const double filmNow = subtitleNow * FrameRateCorrection::factor(lock.correction);
    const bool following = m_state == Following;
    endSession();
    if (following) {
        const PlayerClock &clock = m_player.clock();
        const double apart = subtitleNow - clock.cueTimeOfFilmTime(clock.currentFilmTime());
        qInfo().noquote() << QStringLiteral("Following the film: the film is %1 s from the player").arg(apart, 0, 'f', 2);
        if (std::abs(apart) <= inStepSeconds) {
            setState(Idle);
            return;
        }
    }
    const auto correctionBefore = FrameRateCorrection::Kind(m_player.correction());
    m_player.alignToFilmTime(filmNow, lock.correction);
    const QString time = PlaybackAdjustments::filmTimeText(m_player.clock().currentFilmTime());
    if (following) {
        // The correction is named only when following changed it.
        m_lockedMessage = lock.correction == correctionBefore
            ? tr("Back in step at %1").arg(time)
            : tr("Back in step at %1 · %2").arg(time, FrameRateCorrection::title(lock.correction));
    } else {
        m_lockedMessage = lock.correction == FrameRateCorrection::None
            ? tr("Locked at %1").arg(time)
            : tr("Locked at %1 · %2").arg(time, FrameRateCorrection::title(lock.correction));
    }
    setState(Locked);
    if (!following)
        m_follower->lockedOn();
}

void ListenController::dropInput()
{
    if (!m_input)
        return;
    m_input->disconnect(this);
    m_input->stop();
    m_input->deleteLater();
    m_input = nullptr;
}

void ListenController::endSession()
{
    ++m_session;
    m_hearing = false;
    dropInput();
    if (m_thread) {
        // The matcher finishes the piece it is working on, without the screen waiting for it; what
        // was queued after it is dropped, and the worker and its thread go once it has finished.
        m_worker->disconnect(this);
        connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        m_thread->quit();
        m_retired.append(m_thread);
        m_worker = nullptr;
        m_thread = nullptr;
    }
    m_retired.removeAll(nullptr);
    setLevel(0);
}

void ListenController::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

void ListenController::setLevel(double level)
{
    if (level == m_level)
        return;
    m_level = level;
    emit levelChanged();
}
