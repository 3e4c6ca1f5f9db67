// The provider the screens talk to: each search goes to the interface the setting names when it
// starts, and a result is downloaded by the client that found it.
#include <QEventLoop>
#include <QPointer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/UserSettings.h"
#include "service/XmlRpcSubtitleService.h"
#include "service/RestSubtitlesService.h"
#include "service/ServiceAddresses.h"
#include "service/SubtitleProviderChoice.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"

using namespace Qt::StringLiterals;

// Drives SubtitleProviderChoice against a fake network that answers REST subtitle searches and
// refuses every other request with 503.
class tst_SubtitleProviderChoice : public QObject
{
    Q_OBJECT

    static void wait(const std::function<void(SubtitleProvider::Callback, SubtitleProvider::Callback)> &start)
    {
        // Runs the event loop until either callback fires or ten seconds pass; both callbacks are
        // the same quit.
        QEventLoop loop;
        const QPointer<QEventLoop> guard(&loop); // a late second report finds the loop gone
        // The quit is deferred by a zero timer, so the callback finishes before the loop stops.
        auto quit = [guard] {
            if (guard)
                QTimer::singleShot(0, guard, &QEventLoop::quit);
        };
        start(quit, quit);
        // An upper bound, so a callback that never comes cannot hang the test.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }

private slots:
    void followsTheSettingAndDownloadsWhereItFound()
    {
        QTemporaryDir dir;
        UserSettings settings(dir.filePath(u"settings.ini"_s));
        settings.setUserLanguages({u"eng"_s});
        ServiceAddresses addresses = ServiceAddresses::fromBuildSettings();
        addresses.subtitleServiceEndpoint = QUrl(u"http://xmlrpc.test/xml-rpc"_s);
        addresses.restServiceBase = QUrl(u"https://rest.test/api/v1"_s);
        addresses.restApiKey = u"k"_s;
        FakeNetworkAccessManager network;
        // Only REST searches get a result: one page with one English entry whose file_id is 7. The
        // REST download and every XML-RPC call receive 503.
        network.respond = [](const FakeNetworkAccessManager::Recorded &request) {
            FakeNetworkAccessManager::Response response;
            if (request.url().host() == u"rest.test" && request.url().path().endsWith(u"/subtitles")) {
                const QJsonObject result{{"attributes", QJsonObject{{"language", "en"}, {"files", QJsonArray{QJsonObject{{"file_id", 7}}}}}}};
                response.body = QJsonDocument(QJsonObject{{"total_pages", 1}, {"data", QJsonArray{result}}}).toJson();
            } else {
                response.status = 503;
                response.reason = "Unavailable";
            }
            return response;
        };
        ManualTimeSource time;
        RecordingAnalytics analytics;
        SubtitleProviderChoice choice(&network, time, analytics, settings, addresses);

        QVERIFY(&choice.chosen() == static_cast<SubtitleProvider *>(&choice.rest())); // never chosen: REST
        wait([&](auto onData, auto onError) { choice.searchSubtitles(u"x"_s, {}, {}, onData, onError); });
        // The search went to the REST host, which confirms the default choice.
        QCOMPARE(network.requests.last().url().host(), u"rest.test"_s);
        QCOMPARE(choice.searchResults().size(), 1);
        const SubtitleDescription found = choice.searchResults().first();

        // Switched meanwhile: the result found through the REST API is still fetched there.
        settings.setSubtitleProvider(UserSettings::xmlRpcProvider);
        // The download is routed to the client that found the result, whatever the setting now
        // says.
        wait([&](auto onData, auto onError) {
            choice.downloadSubtitlesFromSearchURL(*found.downloadURL, *found.language, *found.subEncoding, onData, onError);
        });
        // The REST download is asked at base/download, gets 503, and so ends as NetworkFailed.
        QCOMPARE(network.requests.last().url(), QUrl(u"https://rest.test/api/v1/download"_s));
        QCOMPARE(choice.lastDownloadOutcome(), SubtitleProvider::DownloadOutcome::NetworkFailed);

        // The next search goes through the classic interface, and its outcome is read from there.
        wait([&](auto onData, auto onError) { choice.searchSubtitles(u"x"_s, {}, {}, onData, onError); });
        // The setting is read when a search starts, so this one goes to the XML-RPC host; its 503
        // leaves no results.
        QCOMPARE(network.requests.last().url().host(), u"xmlrpc.test"_s);
        QVERIFY(choice.searchResults().isEmpty());
        // failureMessage comes from the client that ran the last search, here the XML-RPC client's
        // errorMessage, which the 503 has filled.
        QCOMPARE(choice.failureMessage(), choice.xmlRpc().errorMessage);
        QVERIFY(!choice.failureMessage().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_SubtitleProviderChoice)
#include "tst_SubtitleProviderChoice.moc"
