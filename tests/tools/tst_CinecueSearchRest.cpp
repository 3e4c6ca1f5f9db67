// cinecue-search with the REST provider against the stand-in service on loopback: the same output
// and --download behaviour as with the XML-RPC interface, and the REST API's failures.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/UserSettings.h"
#include "support/CinecueSearchRun.h"
#include "support/StandInProcess.h"

using namespace Qt::StringLiterals;

class tst_CinecueSearchRest : public QObject
{
    Q_OBJECT

    using Run = CinecueSearchRun;

    StandInProcess m_standIn;
    // Held by pointer so init can replace it before every test and every data row; the previous
    // directory goes away with the old QTemporaryDir, so settings and output files never carry
    // over from one run to the next.
    std::unique_ptr<QTemporaryDir> m_home;

    Run cinecueSearch(const QStringList &arguments, StandInProcess &standIn, const QString &key = u"standin-key"_s)
    {
        QHash<QString, QString> environment;
        environment.insert(u"XDG_CONFIG_HOME"_s, m_home->filePath(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, m_home->filePath(u"data"_s));
        environment.insert(u"CINECUE_SUBTITLE_SERVICE_URL"_s, standIn.endpoint().toString());
        environment.insert(u"CINECUE_POSTER_SERVICE_BASE"_s, standIn.baseAddress() + u"/nowhere/"_s);
        environment.insert(u"CINECUE_REST_SERVICE_URL"_s, standIn.baseAddress() + u"/api/v1"_s);
        environment.insert(u"CINECUE_REST_API_KEY"_s, key);
        return Run::run(arguments, environment);
    }
    Run cinecueSearch(const QStringList &arguments) { return cinecueSearch(arguments, m_standIn); }



private slots:
    // Two results a page, so that every search of more than two results is paged.
    void initTestCase() { QVERIFY(m_standIn.start({u"--per-page"_s, u"2"_s})); }
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
    }

    void searchesPrintTheDescriptionsInTheAppsOrder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expectedIds");
        // Three results with two a page means the tool must fetch page 2 to print the third id,
        // rest-1000005.
        QTest::newRow("film, paged") << QStringList{u"--languages"_s, u"eng,fre,rus"_s, u"Lighthouse"_s}
                                     << QStringList{u"rest-1000001"_s, u"rest-1000002"_s, u"rest-1000005"_s};
        QTest::newRow("series episode") << QStringList{u"--tv"_s, u"--season"_s, u"1"_s, u"--episode"_s, u"1"_s,
                                                       u"--languages"_s, u"eng,fre"_s, u"harbour"_s}
                                        << QStringList{u"rest-1000021"_s, u"rest-1000022"_s};
    }
    void searchesPrintTheDescriptionsInTheAppsOrder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expectedIds);
        const Run run = cinecueSearch(QStringList{u"--provider"_s, u"rest"_s} + arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(Run::identifiers(run.results()), expectedIds);
        const QJsonObject first = run.results().first().toObject();
        // Pins the number of keys of a result, so a field that is added or dropped fails here.
        QCOMPARE(first.size(), 16);
        // The file id is the result id without its "rest-" prefix: "rest-1000001".mid(5) gives
        // "1000001".
        QCOMPARE(first[u"downloadURL"_s].toString(),
                 m_standIn.baseAddress() + u"/api/v1/download?file_id="_s + expectedIds.first().mid(5));
        QVERIFY(first[u"IMDB"_s].toString().startsWith(u"tt91000"_s));
        QCOMPARE(first[u"subEncoding"_s].toString(), u"UTF-8"_s);
        if (arguments.contains(u"--tv"_s)) {
            QCOMPARE(first[u"season"_s].toString(), u"1"_s);
            QCOMPARE(first[u"episode"_s].toString(), u"1"_s);
        } else {
            QTRY_VERIFY(!m_standIn.requestLog().filter(u"page=2"_s).isEmpty());
        }
    }

    void downloadStoresTheCuesAndTheListEntryInDir()
    {
        const QString dir = m_home->filePath(u"out"_s);
        // The second result: French, kept by the service in windows-1252 and handed out in UTF-8.
        const Run run = cinecueSearch({u"--provider"_s, u"rest"_s, u"--languages"_s, u"eng,fre"_s, u"--download"_s,
                                       u"2"_s, u"--out"_s, dir, u"lighthouse"_s});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The cue file name is "sub" followed by the chosen result's id.
        const QJsonArray cues = Run::readArray(dir + u"/subrest-1000002.json"_s);
        QCOMPARE(cues.size(), 6);
        QCOMPARE(cues.first()[u"text"_s].toString(), u"L'horloge s'est encore arrêtée."_s);
        const QJsonArray list = Run::readArray(dir + u"/subtitleList.json"_s);
        QCOMPARE(Run::identifiers(list), QStringList{u"rest-1000002"_s});
        QCOMPARE(list.first()[u"language"_s].toString(), u"fre"_s);
        // The poster the search answer named (the poster service here answers nothing).
        QCOMPARE(list.first()[u"thumbURL"_s].toString(), m_standIn.baseAddress() + u"/posters/tt9100001.png"_s);
        // The download must go through the REST download endpoint, which is a POST.
        QTRY_VERIFY(!m_standIn.requestLog().filter(u"POST /api/v1/download"_s).isEmpty());
        QVERIFY(m_standIn.requestLog().filter(u"nowhere"_s).isEmpty()); // the poster service was never asked
    }

    void failuresSayTheAppsMessage_data()
    {
        QTest::addColumn<QStringList>("standInOptions");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // DIR is a placeholder for the output directory; failuresSayTheAppsMessage replaces it
        // with a path in the current temporary home.
        const QStringList download{u"--provider"_s, u"rest"_s, u"--languages"_s, u"eng"_s, u"--download"_s, u"1"_s,
                                   u"--out"_s, u"DIR"_s, u"lighthouse"_s};
        QTest::newRow("key refused") << QStringList{} << u"wrong-key"_s << download
                                     << u"The subtitle service refused the API key"_s;
        // A null QString is passed as the key, so the variable is set but holds no key.
        QTest::newRow("no key") << QStringList{} << QString() << download << u"No API key is set"_s;
        QTest::newRow("allowance used up") << QStringList{u"--allowance"_s, u"0"_s} << u"standin-key"_s << download
                                           << u"You have used all of today's downloads from the subtitle service. They renew at"_s;
        // With two refusals in a row the run gives up; oneTooManyRequestsIsWaitedOut shows that a
        // single refusal is retried.
        QTest::newRow("too many requests twice") << QStringList{u"--too-many"_s, u"2"_s} << u"standin-key"_s << download
                                                 << u"too many requests. Please try again in a moment."_s;
        QTest::newRow("placeholder of the classic interface")
            << QStringList{u"--placeholder"_s} << u"standin-key"_s
            << QStringList{u"--provider"_s, u"xmlrpc"_s, u"--languages"_s, u"eng"_s, u"--download"_s, u"1"_s,
                           u"--out"_s, u"DIR"_s, u"lighthouse"_s}
            << u"gives whole files to paying members only"_s;
    }
    void failuresSayTheAppsMessage()
    {
        QFETCH(QStringList, standInOptions);
        QFETCH(QString, key);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        StandInProcess standIn;
        QVERIFY(standIn.start(standInOptions));
        arguments.replaceInStrings(u"DIR"_s, m_home->filePath(u"out"_s));
        const Run run = cinecueSearch(arguments, standIn, key);
        QCOMPARE(run.exitCode, 1);
        // The message must carry the tool's prefix and the app's wording; on failure the whole
        // stderr is printed.
        QVERIFY2(run.err.startsWith(u"cinecue-search: "_s) && run.err.contains(expected), qPrintable(run.err));
        // The error is a single line.
        QCOMPARE(run.err.count(u'\n'), 1);
        // The API key must never be echoed in an error.
        QVERIFY(!run.err.contains(u"standin-key"_s));
        // A failed download must leave no list entry behind.
        QVERIFY(!QFileInfo::exists(m_home->filePath(u"out/subtitleList.json"_s)));
    }

    void oneTooManyRequestsIsWaitedOut()
    {
        StandInProcess standIn;
        // Refuses the first request once and asks for a retry after 1, so the tool has to wait it
        // out and ask again.
        QVERIFY(standIn.start({u"--too-many"_s, u"1"_s, u"--retry-after"_s, u"1"_s}));
        const Run run = cinecueSearch({u"--provider"_s, u"rest"_s, u"--languages"_s, u"eng"_s, u"lighthouse"_s}, standIn);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(Run::identifiers(run.results()), QStringList{u"rest-1000001"_s});
        // Two GETs of the subtitles endpoint: the refused one and its retry.
        QTRY_COMPARE(standIn.requestLog().filter(u"GET /api/v1/subtitles"_s).size(), 2);
    }

    void providerFollowsTheAppsSetting()
    {
        // Never chosen (no settings at all): the REST API.
        const QString settingsFile = m_home->filePath(u"config/Cinecue/Cinecue.conf"_s);
        // The temporary home is fresh, so no settings file exists yet.
        QVERIFY(!QFileInfo::exists(settingsFile));
        QCOMPARE(Run::identifiers(cinecueSearch({u"--languages"_s, u"eng"_s, u"lighthouse"_s}).results()),
                 QStringList{u"rest-1000001"_s});
        // The app's settings, where the tool reads them (XDG_CONFIG_HOME of the run).
        QVERIFY(QDir().mkpath(QFileInfo(settingsFile).path()));
        // Writes the app's settings file at the path the tool reads under XDG_CONFIG_HOME.
        UserSettings app(settingsFile);
        app.setSubtitleProvider(UserSettings::xmlRpcProvider);
        const Run classic = cinecueSearch({u"--languages"_s, u"eng"_s, u"lighthouse"_s});
        QVERIFY2(classic.exitCode == 0, qPrintable(classic.err));
        // XML-RPC results carry bare ids, without the "rest-" prefix.
        QCOMPARE(Run::identifiers(classic.results()), QStringList{u"1000001"_s});
        // An explicit --provider wins over the stored setting.
        const Run run = cinecueSearch({u"--provider"_s, u"rest"_s, u"--languages"_s, u"eng"_s, u"lighthouse"_s});
        QCOMPARE(Run::identifiers(run.results()), QStringList{u"rest-1000001"_s});
        app.setSubtitleProvider(UserSettings::restProvider);
        QCOMPARE(Run::identifiers(cinecueSearch({u"--languages"_s, u"eng"_s, u"lighthouse"_s}).results()),
                 QStringList{u"rest-1000001"_s});
        // An unknown provider name is a usage error, exit 2, and not a service failure, which
        // would be exit 1.
        QCOMPARE(cinecueSearch({u"--provider"_s, u"soap"_s, u"lighthouse"_s}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(tst_CinecueSearchRest)
#include "tst_CinecueSearchRest.moc"
