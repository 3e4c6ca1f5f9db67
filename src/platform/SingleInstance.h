#pragma once

#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>

class QLocalServer;
class QLocalSocket;
class TimeSource;

/**
 * One running app per library (per documents directory). The first launch takes a lock file in
 * the documents directory, becomes the primary instance and listens on a local socket; a later
 * launch hands its links over to it and ends.
 *
 * The socket lives in the user's runtime directory, is open to the user alone, and is named after
 * a hash of the documents directory, so that apps (and tests) with different documents
 * directories never meet. The lock, not the socket, decides who is primary: of two launches at the
 * same moment exactly one takes it; a socket or lock left by a crashed app is cleared by the next
 * launch, which becomes primary.
 *
 * The hand-over: one frame each way, a 4-byte big-endian length and then that many bytes of UTF-8
 * JSON. The launch sends {"version": 1, "links": ["file:///...", ...], "play": "/path"} ("play"
 * only with a play file); the primary emits messageReceived() and then answers {"version": 1,
 * "accepted": true}. A frame of another version, or one that is not such an object, is closed
 * without an answer. A connected launch has the time-out to send its whole frame; of the launches
 * still sending, the primary keeps at most `maximumHandOversInProgress`, and one more closes the one
 * that came first: connections that never finish cannot take the app's descriptors or memory.
 *
 * Call start() once, after the application object exists and before the user interface is built.
 */
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    /** What a launch hands over to the running app. */
    struct Message
    {
        QList<QUrl> links; ///< absolute links as they arrived (file://, web, other), in order
        QString playFile;  ///< the absolute path of "--play FILE"; null without one

        friend bool operator==(const Message &, const Message &) = default;
    };

    enum class Role {
        Primary,   ///< this launch runs the app; messageReceived() brings later launches' messages
        Secondary, ///< the running app accepted the message: this launch exits with status 0
        Failed,    ///< an app holds the library but did not accept the message (said on standard
                   ///< error), or the library cannot be locked: this launch exits with status 1
        Alone,     ///< handOverIfRunning() only: no app runs for the library; nothing was sent
    };

    /**
     * How long a launch tries to reach the running app, and then waits for its answer, at most; and
     * how long the running app waits for a connected launch's whole frame.
     */
    static constexpr std::chrono::milliseconds defaultTimeout{5000};
    /** Connected launches whose frame has not come whole yet that the running app keeps. */
    static constexpr int maximumHandOversInProgress = 16;

    /**
     * For the library in `documentsDirectory` (created by start() when missing). As the primary
     * instance, it times the launches handing over with timers of `time`.
     */
    SingleInstance(const QString &documentsDirectory, TimeSource &time, QObject *parent = nullptr);
    ~SingleInstance() override;

    /** Replaces defaultTimeout (tests use a short one). */
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    /**
     * Becomes the primary instance, or hands `toForward` over to the running one. Blocks until
     * that is decided: at most twice the timeout.
     */
    Role start(const Message &toForward);

    /**
     * For a launch that does not open the library itself (`cinecue --play FILE`): hands `message`
     * over when an app runs for the library (Secondary or Failed, as start()), else Alone.
     */
    Role handOverIfRunning(const Message &message);

    /**
     * For a program that writes the library while no app runs (`cinecue-search`): takes the library's
     * lock and keeps it while this object lives, without listening for launches. False when an app
     * holds it, or when it cannot be taken (said on standard error).
     */
    bool lockLibraryForWriting();

    /** The local socket of the library in `documentsDirectory` (a full path, for QLocalServer). */
    static QString serverName(const QString &documentsDirectory);

    /** The lock file that makes its holder the library's one writer. */
    static QString lockFileName(const QString &documentsDirectory);

signals:
    /**
     * Another launch handed over `message` (its links may be empty: a launch without arguments).
     * Bring the window to the front, then open the links and the play file. The launch is
     * answered once the receivers return.
     */
    void messageReceived(const SingleInstance::Message &message);

private:
    enum class LockState { Taken, HeldByAnApp, Unusable };
    /** Tries the library's lock once; says on standard error why an unusable one cannot be taken. */
    LockState lockLibrary();
    Role becomePrimary();
    Role handOver(const Message &message);
    void accept(QLocalSocket *socket);
    void readFrom(QLocalSocket *socket);
    /** Closes the connection of a launch that sent what cannot be read, or not in time. */
    void drop(QLocalSocket *socket);

    QString m_documentsDirectory;
    TimeSource &m_time;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
    /** Connected launches whose frame has not come whole yet, the earliest first. */
    QList<QLocalSocket *> m_inProgress;
    std::chrono::milliseconds m_timeout = defaultTimeout;
};
