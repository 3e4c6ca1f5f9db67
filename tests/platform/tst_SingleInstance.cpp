#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "platform/SingleInstance.h"
#include "platform/SystemTimeSource.h"
#include "support/ManualTimeSource.h"

using namespace std::chrono_literals;
using Role = SingleInstance::Role;
using Message = SingleInstance::Message;

namespace {

const char childOption[] = "--instance-child";

/**
 * A launch in another thread of this process: it blocks in start() as a real launch does, while
 * this thread's event loop lets a primary instance answer it.
 */
Role launchInThread(const QString &directory, const Message &message, std::chrono::milliseconds timeout = 5s,
                    bool onlyIfRunning = false)
{
    Role role = Role::Failed;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        ManualTimeSource time;
        SingleInstance launch(directory, time);
        launch.setTimeout(timeout);
        role = onlyIfRunning ? launch.handOverIfRunning(message) : launch.start(message);
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30s, &loop, &QEventLoop::quit); // a hung launch fails the test, not the run
    thread->start();
    loop.exec();
    if (!thread->wait(1s))
        qFatal("the launch in another thread did not end");
    return role;
}

/** This test program, run as a launch of the app: see childMain(). */
std::unique_ptr<QProcess> startChild(const QString &directory, const QString &link)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(QCoreApplication::applicationFilePath(), {childOption, directory, link});
    return process;
}

/** Leaves a socket file at `path` with nothing behind it, as an app killed while listening does. */
bool leaveDeadSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    memcpy(address.sun_path, name.constData(), name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound && QFileInfo::exists(path);
}

QByteArray frame(const QByteArray &json)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(json.size()), bytes.data());
    return bytes + json;
}

} // namespace

class tst_SingleInstance : public QObject
{
    Q_OBJECT

    /** The clock of the primary instances: its timers fire only when a test fires them. */
    ManualTimeSource m_time;

private slots:
    void firstLaunchIsPrimaryAndLaterOnesHandOver();
    void anEmptyHandOverStillReachesThePrimary();
    void anotherLibraryIsAnotherInstance();
    void aPlayerLaunchHandsOverOnlyToARunningApp();
    void socketOfACrashedAppIsCleared();
    void killedAppIsReplaced();
    void aLongRunningAppKeepsTheLibrary();
    void unansweredHandOverFails_data();
    void unansweredHandOverFails();
    void primaryRefusesWhatItCannotRead_data();
    void primaryRefusesWhatItCannotRead();
    void unfinishedHandOversAreClosed();
    void simultaneousLaunchesMakeOnePrimary();
    void theSocketIsTheUsersAlone();
};

void tst_SingleInstance::firstLaunchIsPrimaryAndLaterOnesHandOver()
{
    QTemporaryDir home;
    const QString library = home.filePath(QStringLiteral("Cinecue")); // created by the first launch
    SingleInstance primary(library, m_time);
    QSignalSpy received(&primary, &SingleInstance::messageReceived);
    QCOMPARE(primary.start({}), Role::Primary);
    QVERIFY(QFileInfo::exists(SingleInstance::lockFileName(library)));

    const Message first{
        {QUrl::fromLocalFile(QString::fromUtf8("/tmp/Amélie 100% #1.srt")),
         QUrl(QStringLiteral("https://cinecue.app/?srt=https%3A%2F%2Ff.example.org%2Fa.srt&title=A+B")),
         QUrl(QStringLiteral("db-appkey://oauth/connect?oauth_token=x"))},
        QString()};
    QCOMPARE(launchInThread(library, first), Role::Secondary);
    QCOMPARE(received.size(), 1);
    const Message got = received.at(0).at(0).value<Message>();
    QCOMPARE(got.links, first.links);
    QCOMPARE(got.links[0].toLocalFile(), QString::fromUtf8("/tmp/Amélie 100% #1.srt"));
    QVERIFY(got.playFile.isNull());

    const Message second{{QUrl::fromLocalFile(QStringLiteral("/tmp/b.srt"))},
                         QStringLiteral("/tmp/play me.srt")};
    QCOMPARE(launchInThread(library, second), Role::Secondary);
    QCOMPARE(received.size(), 2);
    QCOMPARE(received.at(1).at(0).value<Message>(), second);
}

void tst_SingleInstance::anEmptyHandOverStillReachesThePrimary()
{
    // A launch without arguments asks the running app to come to the front.
    QTemporaryDir library;
    SingleInstance primary(library.path(), m_time);
    QSignalSpy received(&primary, &SingleInstance::messageReceived);
    QCOMPARE(primary.start({}), Role::Primary);
    QCOMPARE(launchInThread(library.path(), {}), Role::Secondary);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).value<Message>(), Message{});
}

void tst_SingleInstance::aPlayerLaunchHandsOverOnlyToARunningApp()
{
    QTemporaryDir library;
    const Message play{{}, QStringLiteral("/tmp/Film.srt")};
    // No app runs: the launch plays alone and leaves the library free for the app.
    QCOMPARE(launchInThread(library.path(), play, 5s, true), Role::Alone);
    SingleInstance primary(library.path(), m_time);
    QSignalSpy received(&primary, &SingleInstance::messageReceived);
    QCOMPARE(primary.start({}), Role::Primary);

    QCOMPARE(launchInThread(library.path(), play, 5s, true), Role::Secondary);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).value<Message>(), play);
}

void tst_SingleInstance::anotherLibraryIsAnotherInstance()
{
    QTemporaryDir first, second;
    QVERIFY(SingleInstance::serverName(first.path()) != SingleInstance::serverName(second.path()));
    SingleInstance one(first.path(), m_time);
    QSignalSpy received(&one, &SingleInstance::messageReceived);
    QCOMPARE(one.start({}), Role::Primary);
    SingleInstance other(second.path(), m_time);
    QCOMPARE(other.start({{QUrl::fromLocalFile(QStringLiteral("/tmp/a.srt"))}, {}}), Role::Primary);
    QTest::qWait(50); // nothing may arrive at the first one
    QCOMPARE(received.size(), 0);

    // The same library through another spelling of its path is the same instance.
    const QString samePlace = first.path() + QStringLiteral("/./");
    QCOMPARE(SingleInstance::serverName(samePlace), SingleInstance::serverName(first.path()));
    QCOMPARE(launchInThread(samePlace, {}), Role::Secondary);
    QCOMPARE(received.size(), 1);
}

void tst_SingleInstance::socketOfACrashedAppIsCleared()
{
    QTemporaryDir library;
    const QString name = SingleInstance::serverName(library.path());
    QVERIFY(leaveDeadSocket(name));
    SingleInstance launch(library.path(), m_time);
    QSignalSpy received(&launch, &SingleInstance::messageReceived);
    QCOMPARE(launch.start({}), Role::Primary);
    QCOMPARE(launchInThread(library.path(), {}), Role::Secondary);
    QCOMPARE(received.size(), 1);
}

void tst_SingleInstance::killedAppIsReplaced()
{
    // An app killed while running leaves its lock file and its socket behind.
    QTemporaryDir library;
    std::unique_ptr<QProcess> app = startChild(library.path(), QString());
    QVERIFY(app->waitForReadyRead(10000));
    QCOMPARE(app->readLine(), QByteArray("primary\n"));
    app->kill();
    QVERIFY(app->waitForFinished(10000));
    QVERIFY(QFileInfo::exists(SingleInstance::lockFileName(library.path())));
    QVERIFY(QFileInfo::exists(SingleInstance::serverName(library.path())));

    SingleInstance launch(library.path(), m_time);
    QSignalSpy received(&launch, &SingleInstance::messageReceived);
    QCOMPARE(launch.start({}), Role::Primary);
    QCOMPARE(launchInThread(library.path(), {}), Role::Secondary);
    QCOMPARE(received.size(), 1);
}

void tst_SingleInstance::aLongRunningAppKeepsTheLibrary()
{
    // Only a dead holder makes the lock stale: an app that has run for hours is still the one.
    QTemporaryDir library;
    SingleInstance primary(library.path(), m_time);
    QSignalSpy received(&primary, &SingleInstance::messageReceived);
    QCOMPARE(primary.start({}), Role::Primary);
    QFile lock(SingleInstance::lockFileName(library.path()));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    lock.close();
    QCOMPARE(launchInThread(library.path(), {}), Role::Secondary);
    QCOMPARE(received.size(), 1);
}

void tst_SingleInstance::unansweredHandOverFails_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("complaint");
    QTest::newRow("listens but never answers") << true << "did not answer within 300 ms";
    QTest::newRow("holds the library but does not listen") << false << "cannot be reached";
}

void tst_SingleInstance::unansweredHandOverFails()
{
    QFETCH(bool, listening);
    QFETCH(QString, complaint);
    QTemporaryDir library;
    QLockFile holder(SingleInstance::lockFileName(library.path()));
    QVERIFY(holder.tryLock(0));
    QLocalServer silent;
    if (listening)
        QVERIFY(silent.listen(SingleInstance::serverName(library.path())));

    SingleInstance launch(library.path(), m_time);
    launch.setTimeout(300ms);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^ERROR: Cinecue is already running for .* but " + complaint + "$"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(launch.start({{QUrl::fromLocalFile(QStringLiteral("/tmp/a.srt"))}, {}}), Role::Failed);
    QVERIFY2(clock.elapsed() >= 300, "the launch gives up only after its time-out");
    QVERIFY2(clock.elapsed() < 5000, "the launch gives up at its time-out");
}

void tst_SingleInstance::primaryRefusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("another version") << frame(R"({"version":2,"links":[]})");
    QTest::newRow("no version") << frame(R"({"links":[]})");
    QTest::newRow("links not a list") << frame(R"({"version":1,"links":"file:///a.srt"})");
    QTest::newRow("link not text") << frame(R"({"version":1,"links":[1]})");
    QTest::newRow("play not text") << frame(R"({"version":1,"links":[],"play":true})");
    QTest::newRow("not JSON") << frame("links: file:///a.srt");
    QTest::newRow("too long") << QByteArray("\xff\xff\xff\xff{}", 6);
}

void tst_SingleInstance::primaryRefusesWhatItCannotRead()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir library;
    SingleInstance primary(library.path(), m_time);
    QSignalSpy received(&primary, &SingleInstance::messageReceived);
    QCOMPARE(primary.start({}), Role::Primary);

    QLocalSocket client;
    client.connectToServer(SingleInstance::serverName(library.path()));
    QVERIFY(client.waitForConnected(5000));
    client.write(bytes);
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(client.readAll(), QByteArray()); // no answer: the launch reports its failure
    QCOMPARE(received.size(), 0);

    // And the primary goes on serving.
    QCOMPARE(launchInThread(library.path(), {}), Role::Secondary);
    QCOMPARE(received.size(), 1);
}

void tst_SingleInstance::unfinishedHandOversAreClosed()
{
    QTemporaryDir library;
    SingleInstance primary(library.path(), m_time);
    QSignalSpy received(&primary, &SingleInstance::messageReceived);
    QCOMPARE(primary.start({}), Role::Primary);

    // More connections than the primary keeps, that send nothing or a part of a 4 MiB frame, and stay.
    std::vector<std::unique_ptr<QLocalSocket>> junk;
    for (int i = 0; i < SingleInstance::maximumHandOversInProgress + 8; ++i) {
        auto client = std::make_unique<QLocalSocket>();
        client->connectToServer(SingleInstance::serverName(library.path()));
        QVERIFY(client->waitForConnected(5000));
        if (i % 2 == 1)
            client->write(QByteArray("\x00\x40\x00\x00{\"version\":1,", 17));
        client->flush();
        junk.push_back(std::move(client));
    }
    const auto stillOpen = [&junk] {
        return std::count_if(junk.cbegin(), junk.cend(), [](const auto &client) {
            return client->state() == QLocalSocket::ConnectedState;
        });
    };
    // The earliest are closed as later ones come.
    QTRY_COMPARE(stillOpen(), SingleInstance::maximumHandOversInProgress);
    QVERIFY(junk.front()->state() != QLocalSocket::ConnectedState);

    // A launch still gets through.
    QCOMPARE(launchInThread(library.path(), {}), Role::Secondary);
    QCOMPARE(received.size(), 1);

    // At the time-out, the rest are closed.
    for (const auto &timer : std::as_const(m_time.timers))
        if (timer && timer->interval == SingleInstance::defaultTimeout.count())
            timer->fire();
    QTRY_COMPARE(stillOpen(), 0);
    QCOMPARE(received.size(), 1);
}

void tst_SingleInstance::simultaneousLaunchesMakeOnePrimary()
{
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir library;
        std::unique_ptr<QProcess> a = startChild(library.path(), QStringLiteral("file:///tmp/a.srt"));
        std::unique_ptr<QProcess> b = startChild(library.path(), QStringLiteral("file:///tmp/b.srt"));
        QVERIFY(a->waitForFinished(20000));
        QVERIFY(b->waitForFinished(20000));
        QCOMPARE(a->exitCode(), 0);
        QCOMPARE(b->exitCode(), 0);
        const QString outA = QString::fromUtf8(a->readAllStandardOutput());
        const QString outB = QString::fromUtf8(b->readAllStandardOutput());
        // One of them runs the app and received the other's link; the other handed it over.
        const bool aLeads = outA.startsWith(QLatin1String("primary"));
        QCOMPARE(aLeads ? outA : outB,
                 aLeads ? "primary\nreceived file:///tmp/b.srt\n" : "primary\nreceived file:///tmp/a.srt\n");
        QCOMPARE(aLeads ? outB : outA, "secondary\n");
    }
}

void tst_SingleInstance::theSocketIsTheUsersAlone()
{
    QTemporaryDir library;
    SingleInstance primary(library.path(), m_time);
    QCOMPARE(primary.start({}), Role::Primary);
    const QFileInfo socket(SingleInstance::serverName(library.path()));
    QVERIFY(socket.exists());
    const QFile::Permissions others
        = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QCOMPARE(socket.permissions() & others, QFile::Permissions());
    // Not in the library: the documents directory holds the lock alone.
    QVERIFY(!socket.absoluteFilePath().startsWith(QDir(library.path()).canonicalPath()));
}

/**
 * A launch of the app in a process of its own: prints its role; as primary it prints the links of
 * the first message it receives and ends (or runs until it is killed, without a link to hand over).
 */
static int childMain(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString directory = arguments.value(2);
    const QString link = arguments.value(3);
    SystemTimeSource time;
    SingleInstance instance(directory, time);
    Message message;
    if (!link.isEmpty())
        message.links.append(QUrl(link));
    QTextStream out(stdout);
    QObject::connect(&instance, &SingleInstance::messageReceived, &app, [&](const Message &received) {
        for (const QUrl &url : received.links)
            out << "received " << url.toString() << '\n';
        out.flush();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    switch (instance.start(message)) {
    case Role::Primary:
        out << "primary\n";
        out.flush();
        QTimer::singleShot(link.isEmpty() ? 60s : 15s, &app, [] { QCoreApplication::exit(2); });
        return app.exec();
    case Role::Secondary:
        out << "secondary\n";
        return 0;
    case Role::Failed:
    case Role::Alone: // only handOverIfRunning() answers it
        out << "failed\n";
        return 1;
    }
    return 3;
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], childOption) == 0)
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    // A runtime directory of this run's own (its launches inherit it): no socket of anyone else's.
    QTemporaryDir runtime;
    if (!runtime.isValid())
        return 1;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    tst_SingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstance.moc"
