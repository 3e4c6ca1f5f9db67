// The real app, twice: a later launch hands its file to the running app and ends.
#include <QLocalSocket>
#include <functional>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/resource.h>
#include <vector>

#include "BuildSettings.h"
#include "platform/SingleInstance.h"

// Runs the built app as child processes to check how a later launch behaves while a first one is
// running. app() starts each process with a home, settings, data and runtime folder of the test's
// own, and can cap its file descriptors or adjust its environment. listening() probes the
// library's local socket. runningApp() uses both to wait until a first instance answers. The
// RunningApp it returns kills that process when it goes out of scope. initTestCase must create the
// runtime folder first. The tests then start a second launch and check its exit code and output,
// and what the first instance logs.
class tst_SecondLaunch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    /**
     * The app with a home, settings, library and runtime folder of this test's own; with
     * `descriptors`, it may open no more files and sockets than that.
     */
    std::unique_ptr<QProcess> app(const QStringList &arguments, rlim_t descriptors = 0,
                                  const std::function<void(QProcessEnvironment &)> &adjust = {})
    {
        auto process = std::make_unique<QProcess>();
        if (descriptors > 0) {
            // The modifier runs in the child before the app starts, so only the app gets the
            // descriptor limit; the soft and hard limits are both set to it.
            process->setChildProcessModifier([descriptors] {
                const rlimit limit{descriptors, descriptors};
                setrlimit(RLIMIT_NOFILE, &limit);
            });
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDirectory());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Runs after the defaults are set, so it can replace or remove any of them.
        if (adjust)
            adjust(environment);
        process->setProcessEnvironment(environment);
        // A relative file name given to the app resolves against the test's home.
        process->setWorkingDirectory(m_home.path());
        process->start(QStringLiteral(CINECUE_BIN_DIR "/cinecue"), arguments);
        return process;
    }
    QString runtimeDirectory() const { return m_home.filePath(QStringLiteral("runtime")); }
    QString library() const { return m_home.filePath(QStringLiteral("data/Cinecue/Cinecue")); }

    /** Whether the running app answers on its library's socket. */
    bool listening() const
    {
        // Points this process at the same runtime folder as the app before the socket name is
        // resolved.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDirectory()));
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::serverName(library()));
        // Waits 200 ms per try; runningApp polls this repeatedly until its 20 s limit.
        const bool connected = socket.waitForConnected(200);
        socket.abort();
        return connected;
    }

    /** A process killed when it goes out of scope. */
    struct Kill
    {
        // Kills the process, waits for it to end, then deletes it, so no child app outlives a
        // test.
        void operator()(QProcess *process) const
        {
            process->kill();
            process->waitForFinished();
            delete process;
        }
    };
    using RunningApp = std::unique_ptr<QProcess, Kill>;
    /** The app, started with no arguments and answering on its library's socket; none when it does not. */
    RunningApp runningApp(rlim_t descriptors = 0)
    {
        // release() hands the process to RunningApp, so Kill now owns it.
        RunningApp process(app({}, descriptors).release());
        if (!process->waitForStarted() || !QTest::qWaitFor([this] { return listening(); }, 20000))
            return {};
        return process;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(runtimeDirectory()));
        // The runtime folder is restricted to its owner.
        QFile::setPermissions(runtimeDirectory(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void aLaterLaunchHandsItsFileToTheRunningApp()
    {
        const RunningApp first = runningApp();
        QVERIFY(first);

        // A relative path: the later launch makes it absolute against its own working directory.
        const auto second = app({QStringLiteral("Night Train.srt")});
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);

        // toDisplayString shows the absolute path of the relative name, spaces included.
        const QString expected = QStringLiteral("Opening %1 in the library")
                                     .arg(QUrl::fromLocalFile(m_home.filePath(QStringLiteral("Night Train.srt")))
                                              .toDisplayString());
        QByteArray output;
        const auto arrived = [&] {
            // Standard error is collected across polls, since each read drains what was there.
            output += first->readAllStandardError();
            return output.contains(expected.toUtf8());
        };
        QTRY_VERIFY_WITH_TIMEOUT(arrived(), 10000);
        QCOMPARE(first->state(), QProcess::Running);
    }

    void helpAndVersionAnswerOnTheTerminalWithNoDisplayAndNoHandOver_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        const QString version = QStringLiteral("Cinecue %1\n").arg(QLatin1String(BuildSettings::version));
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << version;
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << version;
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << QStringLiteral("Usage: cinecue");
        // Help is answered even after a file name, and no handover is made.
        QTest::newRow("-h after a file") << QStringList{QStringLiteral("Night Train.srt"), QStringLiteral("-h")}
                                         << QStringLiteral("--play FILE");
    }
    void helpAndVersionAnswerOnTheTerminalWithNoDisplayAndNoHandOver()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const RunningApp first = runningApp();
        QVERIFY(first);

        const auto answer = app(arguments, 0, [](QProcessEnvironment &environment) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")); // and no display to open
            environment.remove(QStringLiteral("DISPLAY"));
            environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
            // Fixes the language so the expected English text matches.
            environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        });
        QVERIFY(answer->waitForFinished(10000));
        QCOMPARE(answer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(answer->exitCode(), 0);
        const QString output = QString::fromLocal8Bit(answer->readAllStandardOutput());
        QVERIFY2(output.contains(expected), qPrintable(output));

        // The running app was asked nothing.
        QTest::qWait(500);
        QVERIFY(!first->readAllStandardError().contains("in the library"));
        QCOMPARE(first->state(), QProcess::Running);
    }

    void aLaterLaunchGetsThroughConnectionsThatNeverFinish()
    {
        // More connections than the app may have descriptors, each with a part of a 4 MiB frame, left open.
        const RunningApp first = runningApp(200);
        QVERIFY(first);
        // The sockets are kept until the test ends, so the connections stay open and unfinished.
        std::vector<std::unique_ptr<QLocalSocket>> junk;
        for (int i = 0; i < 300; ++i) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(SingleInstance::serverName(library()));
            // A connection that times out ends the loop, so junk holds only connections the app
            // accepted.
            if (!socket->waitForConnected(5000))
                break; // the app takes no more
            // Each connection sends the start of a frame and never the rest.
            socket->write(QByteArray("\x00\x40\x00\x00{\"version\":1,", 17));
            socket->flush();
            junk.push_back(std::move(socket));
        }

        const auto second = app({QStringLiteral("Night Train.srt")});
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        // On failure, the second launch's standard error is shown.
        QVERIFY2(second->exitCode() == 0, second->readAllStandardError().constData());
        QCOMPARE(first->state(), QProcess::Running);
    }
};

// The test process itself needs no GUI; only the child apps use a platform.
QTEST_GUILESS_MAIN(tst_SecondLaunch)
#include "tst_SecondLaunch.moc"
