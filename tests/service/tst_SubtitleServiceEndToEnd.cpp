/*
 * Runs XmlRpcSubtitleService and PosterLookup over a real QNetworkAccessManager against a
 * StandInProcess started in each test; the process serves search, download and poster requests and
 * keeps a request log. The search and download helpers start a call, wait for its callbacks and
 * return them in order, so tests compare exact sequences of data and error reports. Options passed
 * to start make the service misbehave, and the rows check what the client then reports. Clients
 * share one ManualTimeSource, so time-outs fire only when a test advances it.
 */
#include <QMap>
#include <QNetworkAccessManager>
#include <QTest>

#include "model/LanguageCatalogue.h"
#include "service/PosterLookup.h"
#include "platform/NetworkLimits.h"
#include "platform/UserSettings.h"
#include "service/XmlRpcSubtitleService.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"
#include "support/StandInProcess.h"

/** The service client and the poster lookup against the stand-in service on loopback. */
class tst_SubtitleServiceEndToEnd : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_network;
    /** The clients' clock: no time-out fires unless a test steps it. */
    ManualTimeSource m_time;
    // Shared by all tests; lostSessionsLogInAgain therefore counts only the calls made after its
    // own start.
    RecordingAnalytics m_analytics;

    // Callback names in the order they ran; an error entry carries the client's errorMessage as it
    // was at that moment.
    struct Run
    {
        QStringList callbacks;
    };

    /** A search; `unanswered` passes on the clock once the call is out (none: the clock stands). */
    Run search(XmlRpcSubtitleService &service, const QString &text, const QString &season = {},
               const QString &episode = {}, std::chrono::milliseconds unanswered = {})
    {
        Run run;
        service.searchSubtitles(text, season, episode, [&] { run.callbacks << "data"; },
                                [&] { run.callbacks << "error: " + service.errorMessage; });
        // Only the no-answer case steps the clock, and only after a short real wait, so the
        // request has left before the time limit is spent.
        if (unanswered.count() > 0) {
            QTest::qWait(100); // the call reaches the service, which may answer at once
            m_time.runFor(unanswered);
        }
        (void)QTest::qWaitFor([&] { return run.callbacks.contains("data") || (!service.midCall && !run.callbacks.isEmpty()); }, 10000);
        QTest::qWait(50); // a second report may follow
        return run;
    }

    // Returns at the first callback of either kind; unlike search it does not wait for a second
    // report.
    Run download(XmlRpcSubtitleService &service, const SubtitleDescription &description)
    {
        Run run;
        service.downloadSubtitlesFromSearchURL(*description.downloadURL, *description.language, *description.subEncoding,
                                               [&] { run.callbacks << "data"; }, [&] { run.callbacks << "error"; });
        (void)QTest::qWaitFor([&] { return !run.callbacks.isEmpty(); }, 10000);
        return run;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Cinecue"));
        QCoreApplication::setApplicationName(QStringLiteral("Cinecue"));
    }

    void searchDownloadAndPosters()
    {
        StandInProcess standIn;
        QVERIFY(standIn.start());
        // fromEnvironment reads the variable while the client is built, and the variable is unset
        // right after, so later tests set their own endpoint.
        qputenv("CINECUE_SUBTITLE_SERVICE_URL", standIn.endpoint().toString().toUtf8()); // the run-time override
        UserSettings settings;
        XmlRpcSubtitleService service(&m_network, m_time, m_analytics, settings, ServiceAddresses::fromEnvironment());
        qunsetenv("CINECUE_SUBTITLE_SERVICE_URL");
        // URL confirms that the override reached the client.
        QCOMPARE(service.URL, standIn.endpoint());
        // The languages are written through a separate UserSettings under the application names
        // set in initTestCase.
        UserSettings().setUserLanguages({"eng", "fre", "rus"});

        QCOMPARE(search(service, "lighthouse").callbacks, QStringList{"data"});
        QStringList ids;
        for (const auto &d : service.result)
            ids << *d.IDSubtitleFile;
        QCOMPARE(ids, (QStringList{"1000001", "1000002", "1000005"})); // by downloads; the .sub file is left out
        const SubtitleDescription english = service.result[0];
        QCOMPARE(english.IMDBid, QStringLiteral("tt9100001"));
        // The download address is built from the base address, the language, the encoding and the
        // file id.
        QCOMPARE(english.downloadURL, standIn.baseAddress() + "/en/download/subencoding-utf8/filead/1000001");

        QCOMPARE(download(service, english).callbacks, QStringList{"data"});
        // The English file gives six cues.
        QCOMPARE(service.subtitles.size(), 6);
        QCOMPARE(service.subtitles[0].text, QStringLiteral("The clock has stopped again."));
        QCOMPARE(download(service, service.result[1]).callbacks, QStringList{"data"});
        // The second result is French, and its cues replace the English ones.
        QCOMPARE(service.subtitles[0].text, QStringLiteral("L'horloge s'est encore arrêtée."));

        PosterLookup posters(&m_network, m_time, standIn.baseAddress() + "/", QString());
        int calls = 0;
        posters.load(service.result, [&] { ++calls; });
        QTRY_COMPARE(calls, 2); // one film, one request
        QCOMPARE(posters.getURL("tt9100001"), standIn.baseAddress() + "/posters/tt9100001.png");

        const QStringList log = standIn.requestLog();
        // Exactly one LogIn across the search and both downloads, so the session from the first
        // call is reused.
        QCOMPARE(log.count("POST /xml-rpc LogIn -> 200"), 1);
    }

    void seriesAndFailures()
    {
        StandInProcess standIn;
        QVERIFY(standIn.start());
        UserSettings settings;
        XmlRpcSubtitleService service(&m_network, m_time, m_analytics, settings, ServiceAddresses::fromEnvironment());
        service.URL = standIn.endpoint();
        UserSettings().setUserLanguages({"eng"});

        // Season "1" with an empty episode; both results must belong to that season.
        QCOMPARE(search(service, "Harbour Lights", "1", "").callbacks, QStringList{"data"});
        QCOMPARE(service.result.size(), 2);
        for (const auto &d : service.result)
            QCOMPARE(d.season, QStringLiteral("1"));

        // A search with no hits reports the error first and then data, both from the same search.
        QCOMPARE(search(service, "no such film").callbacks,
                 (QStringList{"error: No search results for no such film.", "data"}));

        QCOMPARE(search(service, "A Single Line").callbacks, QStringList{"data"});
        // The result for this title is a one-block file, which fails parsing; the error carries an
        // empty message.
        QCOMPARE(download(service, service.result[0]).callbacks, QStringList{"error"});
        QCOMPARE(service.errorMessage, QString());
    }

    void misbehavingService_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("callbacks");
        QTest::newRow("block page") << QStringList{"--block-page", "--calls", "login"}
                                    << QStringList{"failure", "error: Your network is blocking access to opensubtitles."};
        QTest::newRow("no answer") << QStringList{"--no-answer"} << QStringList{"error: Timed out. Perhaps try again in a few minutes."};
        QTest::newRow("bad status") << QStringList{"--status", "401 Unauthorized"}
                                    << QStringList{"error: Received an error. Perhaps try again a little later.", "data"};
        QTest::newRow("fault") << QStringList{"--fault"} << QStringList{"error: Received an error. Perhaps try again a little later."};
    }
    void misbehavingService()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, callbacks);
        StandInProcess standIn;
        QVERIFY(standIn.start(options));
        UserSettings settings;
        XmlRpcSubtitleService service(&m_network, m_time, m_analytics, settings, ServiceAddresses::fromEnvironment());
        service.URL = standIn.endpoint();
        UserSettings().setUserLanguages({"eng"});
        if (options.contains("--block-page"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ERROR response: "));
        // A service that never answers is given up at the limit.
        const auto unanswered = options.contains("--no-answer") ? NetworkLimits::transferTimeLimit
                                                                : std::chrono::milliseconds();
        QStringList seen = search(service, "lighthouse", {}, {}, unanswered).callbacks;
        // For the block page, a first report reading "Received an error." is accepted in place of
        // the failure placeholder before the comparison.
        if (seen.size() == 2 && callbacks.first() == u"failure" && seen.first().startsWith("error: Received an error."))
            seen.first() = "failure";
        QCOMPARE(seen, callbacks);
        // Whatever went wrong, the client must end with no call in progress.
        QVERIFY(!service.midCall);
    }

    void downloadsReadInTheirLanguages_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("files in UTF-8, as asked for") << QStringList{};
        QTest::newRow("files in their own code pages") << QStringList{"--raw-downloads"};
    }
    void downloadsReadInTheirLanguages()
    {
        QFETCH(QStringList, options);
        StandInProcess standIn;
        QVERIFY(standIn.start(options));
        UserSettings settings;
        XmlRpcSubtitleService service(&m_network, m_time, m_analytics, settings, ServiceAddresses::fromEnvironment());
        service.URL = standIn.endpoint();
        UserSettings().setUserLanguages({"rus", "heb", "ell"});

        // The first line of each file; the service names the files' own code pages (CP1251, CP1255, CP1253).
        const QMap<QString, QString> firstLines{
            {"rus", QStringLiteral("Часы снова остановились.")},
            {"heb", QStringLiteral("כרטיסים, בבקשה.")},
            {"ell", QStringLiteral("Εισιτήρια, παρακαλώ.")},
        };
        QStringList downloaded;
        for (const char *title : {"lighthouse", "night train"}) {
            QCOMPARE(search(service, title).callbacks, QStringList{"data"});
            const QList<SubtitleDescription> results = service.result;
            for (const SubtitleDescription &description : results) {
                // In both rows each result names a code page, not UTF-8.
                QVERIFY(description.subEncoding->startsWith(QStringLiteral("CP")));
                QCOMPARE(download(service, description).callbacks, QStringList{"data"});
                // The first cue must read correctly in its language whether the service sent UTF-8
                // or the file's own code page.
                QCOMPARE(service.subtitles.first().text, firstLines.value(*description.language));
                downloaded << *description.language;
            }
        }
        downloaded.sort();
        // Across the two searches each of the three languages is downloaded once.
        QCOMPARE(downloaded, (QStringList{"ell", "heb", "rus"}));
    }

    void lostSessionsLogInAgain()
    {
        StandInProcess standIn;
        QVERIFY(standIn.start({"--forget-sessions"}));
        UserSettings settings;
        XmlRpcSubtitleService service(&m_network, m_time, m_analytics, settings, ServiceAddresses::fromEnvironment());
        service.URL = standIn.endpoint();
        UserSettings().setUserLanguages({"eng"});
        // Each session ends after one search: every later search meets "406 No session" with
        // its kept token, logs in again and finds the results without reporting the refusal.
        const qsizetype before = m_analytics.calls.size();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(search(service, "lighthouse").callbacks, QStringList{"data"});
            QVERIFY(!service.result.isEmpty());
        }
        QStringList events;
        for (qsizetype i = before; i < m_analytics.calls.size(); ++i)
            events << m_analytics.calls[i].name;
        // Only success events appear: the refused first attempts are not reported.
        QCOMPARE(events, QStringList(3, QStringLiteral("SearchSuccessResults")));
        // Three searches: the first uses its fresh login, and each later one is refused, logs in
        // again and retries. That gives 3 LogIn calls and 1 + 2×2 = 5 SearchSubtitles calls.
        QCOMPARE(standIn.requestLog().count("POST /xml-rpc LogIn -> 200"), 3);
        QCOMPARE(standIn.requestLog().count("POST /xml-rpc SearchSubtitles -> 200"), 5);
    }
};

QTEST_GUILESS_MAIN(tst_SubtitleServiceEndToEnd)
#include "tst_SubtitleServiceEndToEnd.moc"
