// The real app in a real window, against the stand-in service on loopback, driven as a person
// would drive it: a title typed and searched, the first result tapped, played from its preview;
// the player comes up and the library holds the new subtitle. Once through each of the subtitle
// service's interfaces, the REST API and the classic XML-RPC one.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/UserSettings.h"
#include "support/StandInProcess.h"

namespace {
// Where the search screen's parts are in the phone-sized window (390 × 844): the navigation bar
// (50), the search bar (56), the film/TV toggle (48), then rows of 88.
constexpr int searchFieldX = 100, searchFieldY = 50 + 28;
constexpr int firstRowX = 150, firstRowY = 50 + 56 + 48 + 44;
} // namespace

class tst_SearchAndPlay : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    StandInProcess m_standIn;
    QProcess m_display;
    QProcess m_windowManager;
    QProcess m_app;
    QString m_displayName;
    QByteArray m_appLog;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_displayName);
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return environment;
    }

    /** Runs xdotool on the test's display; its output. */
    QString xdotool(const QStringList &arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    QString library() const { return m_home.filePath(QStringLiteral("data/Cinecue/Cinecue")); }

    bool appSaid(const QString &text)
    {
        m_appLog += m_app.readAllStandardError();
        return m_appLog.contains(text.toUtf8());
    }

    bool standInSaw(const QString &text, qsizetype from = 0)
    {
        return !m_standIn.requestLog().mid(from).filter(text).isEmpty();
    }

private slots:
    void initTestCase()
    {
        for (const char *program : {"Xvfb", "openbox", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program))));
        }
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("runtime"))));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(m_standIn.start());

        // A display of the test's own: Xvfb names the free display it took.
        m_display.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                 QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp")});
        QVERIFY(m_display.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_display.canReadLine(), 20000);
        m_displayName = QLatin1Char(':') + QString::fromLatin1(m_display.readLine().trimmed());
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.start(QStringLiteral("openbox"), {});
        QVERIFY(m_windowManager.waitForStarted());
    }

    void cleanupTestCase()
    {
        for (QProcess *process : {&m_app, &m_windowManager, &m_display}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    void cleanup()
    {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished();
        }
        m_appLog.clear();
    }

    void aResultSearchedAndPlayedIsInThePlayerAndTheLibrary_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("searchRequest");
        QTest::addColumn<QString>("identifier");
        QTest::newRow("REST API") << QStringLiteral("rest") << QStringLiteral("GET /api/v1/subtitles")
                                  << QStringLiteral("rest-1000001");
        QTest::newRow("XML-RPC") << QStringLiteral("xmlrpc") << QStringLiteral("SearchSubtitles")
                                 << QStringLiteral("1000001");
    }

    void aResultSearchedAndPlayedIsInThePlayerAndTheLibrary()
    {
        QFETCH(QString, provider);
        QFETCH(QString, searchRequest);
        QFETCH(QString, identifier);
        QVERIFY(QDir(library()).removeRecursively());
        // Searching in English only, through the chosen interface.
        UserSettings settings(m_home.filePath(QStringLiteral("config/Cinecue/Cinecue.conf")));
        settings.setUserLanguages({QStringLiteral("eng")});
        settings.setSubtitleProvider(provider);
        const qsizetype standInLogBefore = m_standIn.requestLog().size();

        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("CINECUE_SUBTITLE_SERVICE_URL"), m_standIn.endpoint().toString());
        env.insert(QStringLiteral("CINECUE_POSTER_SERVICE_BASE"), m_standIn.baseAddress() + QLatin1Char('/'));
        env.insert(QStringLiteral("CINECUE_REST_SERVICE_URL"), m_standIn.baseAddress() + QStringLiteral("/api/v1"));
        env.insert(QStringLiteral("CINECUE_REST_API_KEY"), QStringLiteral("standin-key"));
        m_app.setProcessEnvironment(env);
        m_app.setWorkingDirectory(m_home.path());
        m_app.start(QStringLiteral(CINECUE_BIN_DIR "/cinecue"), {});
        QVERIFY(m_app.waitForStarted());

        QString window;
        const auto shown = [&] {
            window = xdotool({"search", "--onlyvisible", "--name", "^Cinecue$"});
            return !window.isEmpty();
        };
        QVERIFY2(QTest::qWaitFor(shown, 30000), (appSaid(QString()), m_appLog.constData()));
        window = window.section(QLatin1Char('\n'), 0, 0);
        xdotool({"windowactivate", "--sync", window});

        // Type the title and search; the screen may still be coming up, so try again until the
        // service is asked.
        const auto searched = [&] { return standInSaw(searchRequest, standInLogBefore); };
        for (int attempt = 0; attempt < 10 && !searched(); ++attempt) {
            xdotool({"mousemove", "--window", window, QString::number(searchFieldX), QString::number(searchFieldY)});
            xdotool({"click", "1"});
            xdotool({"key", "ctrl+a"});
            xdotool({"type", "--delay", "20", "lighthouse"});
            xdotool({"key", "Return"});
            (void)QTest::qWaitFor(searched, 3000);
        }
        QVERIFY(searched());
        // The results are listed with their posters.
        QTRY_VERIFY_WITH_TIMEOUT(standInSaw(QStringLiteral("tt9100001"), standInLogBefore), 10000);

        // The first result (the most downloaded English one), then Play in its preview.
        const QString download = QStringLiteral("Downloading ");
        for (int attempt = 0; attempt < 10 && !appSaid(download); ++attempt) {
            xdotool({"mousemove", "--window", window, QString::number(firstRowX), QString::number(firstRowY)});
            xdotool({"click", "1"});
            QTest::qWait(600); // the sheet fades in
            xdotool({"key", "Return"});
            (void)QTest::qWaitFor([&] { return appSaid(download); }, 3000);
        }
        QVERIFY2(appSaid(download), m_appLog.constData());
        QTRY_VERIFY2_WITH_TIMEOUT(appSaid(QStringLiteral("Showing the player with")), m_appLog.constData(), 20000);
        // The player's window, named after the film.
        QTRY_VERIFY_WITH_TIMEOUT(
            !xdotool({"search", "--onlyvisible", "--name", "The Lighthouse Keeper's Clock"}).isEmpty(), 10000);

        // The library holds it, with its poster, and its cues are stored.
        QFile list(QDir(library()).filePath(QStringLiteral("subtitleList.json")));
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QJsonArray rows = QJsonDocument::fromJson(list.readAll()).array();
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows[0].toObject();
        QCOMPARE(row.value("IDSubtitleFile").toString(), identifier);
        QCOMPARE(row.value("language").toString(), QStringLiteral("eng"));
        QVERIFY2(row.value("thumbURL").toString().startsWith(m_standIn.baseAddress()),
                 qPrintable(row.value("thumbURL").toString()));
        QVERIFY(QFile::exists(QDir(library()).filePath(QStringLiteral("sub%1.json").arg(identifier))));
    }
};

QTEST_GUILESS_MAIN(tst_SearchAndPlay)
#include "tst_SearchAndPlay.moc"
