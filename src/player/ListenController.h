#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "model/Cue.h"
#include "platform/AudioInput.h"
#include "listening/ListeningMatcher.h"

class AudioInputFactory;
class FilmFollower;
class PlayerController;
class MatcherWorker;
class QThread;

/**
 * Makes a matcher for the cues of a subtitle. `near`: the subtitle time the player believes is heard
 * at the first sample, when it knows roughly where the film is; the matcher looks there first.
 */
using ListeningMatcherFactory =
    std::function<std::unique_ptr<ListeningMatcher>(const QList<Cue> &cues, std::optional<double> near)>;

/** The app's matcher: listens for the cues' dialogue in the film's sound (SpeechMatcherFactory.cpp). */
std::unique_ptr<ListeningMatcher> makeSpeechMatcher(const QList<Cue> &cues, std::optional<double> near);

/**
 * Listening: hears the film through an audio input, hands the sound to a matcher on a
 * worker thread, and once the matcher locks, puts the player at the film time it found. The sound
 * is processed in memory as it comes and then dropped; nothing is recorded.
 *
 * The player screen shows `state`: the listening panel (elapsed time, level, cancel) while
 * listening, a brief message on lock, and a plain message when it cannot lock or hear.
 *
 * Following the film (`follow`, the person's choice): after a lock, a short listening once a minute
 * while the player runs (FilmFollower keeps the schedule), looking near where the player is. When
 * the film has moved away from the player (paused, skipped, interrupted), the player goes where the
 * film is, with a brief message; when they are in step, or nothing is found, nothing changes and
 * nothing is said. Only a small mark shows while such a listening runs.
 */
class ListenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player's opener makes its listener.")

    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(double elapsedSeconds READ elapsedSeconds NOTIFY elapsedSecondsChanged)
    /** "Listening… 0:23". */
    Q_PROPERTY(QString listeningText READ listeningText NOTIFY elapsedSecondsChanged)
    /** The loudness of the latest sound, 0 (silence) to 1 (full scale). */
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    /** Locked: "Locked at 0:25:00 · 25 → 23.976"; otherwise what went wrong, in one line. */
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    /**
     * What the person can do about what went wrong; empty when nothing did. Before the player has
     * started it points to the start buttons; once it runs, it says that the subtitles go on.
     */
    Q_PROPERTY(QString detail READ detail NOTIFY stateChanged)
    /** This player has listened at least once: the menu offers to listen "again". */
    Q_PROPERTY(bool listenedBefore READ listenedBefore NOTIFY listenedBeforeChanged)
    /** The person's choice: follow the film after a lock (kept in the user's settings). */
    Q_PROPERTY(bool follow READ follow WRITE setFollow NOTIFY followChanged)

public:
    enum State {
        Idle,
        Listening,
        Locked,
        /** Listened for `maximumListenSeconds` (or to the end of a recording) without a lock. */
        CannotLock,
        NoMicrophone,
        AccessRefused,
        /** A following listening: short, quiet, shown only by a small mark. */
        Following,
    };
    Q_ENUM(State)

    /** Without a lock after this many seconds of sound, listening gives up. */
    static constexpr double maximumListenSeconds = 90;
    /**
     * A following listening hears at most this many seconds: told where the film should be, the
     * matcher locks on some 20 s of dialogue.
     */
    static constexpr double followListenSeconds = 25;
    /** A following listening that finds the player this close to the film changes nothing. */
    static constexpr double inStepSeconds = 0.3;

    /**
     * A listener for `player` (which must outlive it), hearing through inputs of `audio` and matching
     * with matchers of `matchers`.
     */
    ListenController(PlayerController &player, AudioInputFactory &audio, ListeningMatcherFactory matchers,
                     QObject *parent = nullptr);
    ~ListenController() override;

    State state() const { return m_state; }
    double elapsedSeconds() const { return double(m_received) / AudioInput::sampleRate; }
    QString listeningText() const;
    double level() const { return m_level; }
    QString message() const;
    QString detail() const;
    bool listenedBefore() const { return m_listenedBefore; }
    bool follow() const;
    void setFollow(bool on);
    /** The schedule of following listenings. */
    const FilmFollower &follower() const { return *m_follower; }

    /** Starts listening (again), also during a following listening; nothing while listening already. */
    Q_INVOKABLE void listen();
    /** Stops listening (also a following one) and leaves the player as it was. */
    Q_INVOKABLE void cancel();
    /** Puts away the message of a finished listening. */
    Q_INVOKABLE void dismiss();

signals:
    void stateChanged();
    void elapsedSecondsChanged();
    void levelChanged();
    void listenedBeforeChanged();
    void followChanged();

private:
    /**
     * The subtitle time the player believes is heard now: its clock's once it has started, before
     * that the remembered position it may resume at; none when it has no idea.
     */
    std::optional<double> nearSubtitleTime() const;
    /** Starts hearing and matching, in `state` (Listening or Following). */
    void startSession(State state);
    /** A following listening is due. */
    void listenToFollow();
    /** Nothing came of the listening: a message, or quietly nothing while following. */
    void endWithoutLock(State failure);
    double hearingLimitSeconds() const;
    void receive(const QList<qint16> &samples);
    void inputFailed(AudioInput::Failure failure);
    void matcherFed(quint64 session, qint64 samplesFed, const std::optional<ListeningLock> &lock);
    void applyLock(const ListeningLock &lock);
    /** Stops the audio input and lets it go. */
    void dropInput();
    /** Stops hearing; the matcher finishes what it was given. */
    void stopHearing();
    /** Stops hearing and matching; later reports of the matcher are ignored. */
    void endSession();
    void setState(State state);
    void setLevel(double level);

    PlayerController &m_player;
    AudioInputFactory &m_audio;
    ListeningMatcherFactory m_matchers;
    State m_state = Idle;
    QPointer<AudioInput> m_input;
    QThread *m_thread = nullptr;
    MatcherWorker *m_worker = nullptr;
    /** Threads of ended listenings, finishing the piece they were matching. */
    QList<QPointer<QThread>> m_retired;
    quint64 m_session = 0;
    qint64 m_received = 0;
    qint64 m_fed = 0;
    bool m_hearing = false;
    double m_level = 0;
    double m_levelSum = 0;
    qint64 m_levelSamples = 0;
    QString m_lockedMessage;
    bool m_listenedBefore = false;
    FilmFollower *m_follower;
};
