/*
 * Tests XmlRpcSubtitleService::downloadSubtitlesFromSearchURL: how the HTTP answer becomes cues,
 * which callback runs and which analytics event follows it, and which addresses are refused before
 * any request. It also covers the transfer time limit, how much of a file the log shows, and that
 * a download leaves a pending search untouched. Most tests answer through
 * FakeNetworkAccessManager; the time-out test uses a LoopbackHttpServer with a real manager. run
 * wraps each download in a local event loop and snapshots analytics both inside the callback and
 * after it.
 */
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QEventLoop>

#include "platform/Logging.h"
#include "platform/NetworkLimits.h"
#include "platform/UserSettings.h"
#include "support/TestUserSettings.h"
#include "service/XmlRpcSubtitleService.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"

using Response = FakeNetworkAccessManager::Response;

namespace {
// Three CR LF blocks; the rows derive LF and altered-text variants from it.
const QByteArray threeBlocks = "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n\r\n"
                               "3\r\n00:00:05,000 --> 00:00:06,000\r\nThree\r\n";

// A response with only the body set; every other field keeps its default.
Response body(const QByteArray &bytes)
{
    Response response;
    response.body = bytes;
    return response;
}

// callbacks hold the kind plus errorMessage, eventsBeforeCallback holds the analytics names seen
// inside the callback, and events holds every name with its languages parameter once the loop has
// ended.
struct Outcome
{
    QStringList callbacks;
    QStringList eventsBeforeCallback;
    QStringList events;
};
} // namespace

class tst_XmlRpcSubtitleServiceDownload : public QObject
{
    Q_OBJECT

    /** The clients' clock: no time-out fires unless a test steps it. */
    ManualTimeSource m_time;

    /** Runs one download and records which callback ran and the events around it. */
    Outcome run(QNetworkAccessManager &network, XmlRpcSubtitleService &service, RecordingAnalytics &analytics,
                const std::function<void(XmlRpcSubtitleService::Callback, XmlRpcSubtitleService::Callback)> &request)
    {
        Outcome outcome;
        QEventLoop loop; // runs the network at full speed, unlike a polling wait
        auto record = [&](const QString &kind) {
            outcome.callbacks << kind + ": " + service.errorMessage;
            for (const auto &call : analytics.calls)
                outcome.eventsBeforeCallback << call.name;
            loop.quit(); // the event follows before the loop returns
        };
        request([&] { record("data"); }, [&] { record("error"); });
        // A one-minute bound on the loop in case no callback ever comes.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        // A callback that ran synchronously inside request has already called quit, and a quit
        // before exec would not stop the loop, so exec is skipped.
        if (outcome.callbacks.isEmpty())
            loop.exec();
        for (const auto &call : analytics.calls)
            outcome.events << call.name + "(" + call.parameters.value("languages") + ")";
        Q_UNUSED(network);
        return outcome;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Cinecue"));
        QCoreApplication::setApplicationName(QStringLiteral("Cinecue"));
    }

    void searchResultDownloads_data()
    {
        QTest::addColumn<Response>("answer");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("firstText");
        QTest::newRow("CR LF file") << body(threeBlocks) << "eng" << "UTF-8" << "data" << "One";
        // LF line ends succeed only in the second pass.
        QTest::newRow("LF file: second pass") << body(QByteArray(threeBlocks).replace("\r\n", "\n")) << "eng" << "UTF-8" << "data" << "One";
        // The language rus makes these bytes decode as CP1251.
        QTest::newRow("windows-1251 by language")
            << body("1\r\n00:00:01,000 --> 00:00:02,000\r\n\xcf\xf0\xe8\xe2\xe5\xf2\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nx\r\n")
            << "rus" << "CP1251" << "data" << QStringLiteral("Привет");
        // A single block is reported as an error, yet its cue is left in subtitles.
        QTest::newRow("single block") << body("1\r\n00:00:01,000 --> 00:00:02,000\r\nOnly\r\n") << "eng" << "UTF-8" << "error" << "Only";
        // With ell these bytes give no text, so no cues are made.
        QTest::newRow("no decoding fits")
            << body("1\r\n00:00:01,000 --> 00:00:02,000\r\n\xc1\xe8\xde\xed\xe1\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nx\r\n")
            << "ell" << "UTF-8" << "error" << "";
        Response notFound;
        notFound.status = 404;
        notFound.reason = "Not Found";
        notFound.body = "<html>gone</html>";
        QTest::newRow("HTTP error") << notFound << "eng" << "UTF-8" << "error" << "";
        QTest::newRow("transport error") << FakeNetworkAccessManager::failure(QNetworkReply::ConnectionRefusedError, "refused")
                                         << "eng" << "UTF-8" << "error" << "";
    }
    void searchResultDownloads()
    {
        QFETCH(Response, answer);
        QFETCH(QString, language);
        QFETCH(QString, encoding);
        QFETCH(QString, outcome);
        QFETCH(QString, firstText);
        FakeNetworkAccessManager network;
        network.defaultResponse = answer;
        RecordingAnalytics analytics;
        TestUserSettings settings;
        XmlRpcSubtitleService service(&network, m_time, analytics, settings, ServiceAddresses::fromEnvironment());
        // Set beforehand, so the empty message in the callback shows that the download clears it
        // on success and on failure.
        service.errorMessage = QStringLiteral("from before");
        const QString address = QStringLiteral("http://dl.test/en/download/subencoding-utf8/filead/1000001");
        // Each download logs its address at info level; ignoreMessage also makes that line
        // required.
        QTest::ignoreMessage(QtInfoMsg, qPrintable("Downloading " + address));
        const Outcome result = run(network, service, analytics, [&](auto onData, auto onError) {
            service.downloadSubtitlesFromSearchURL(address, language, encoding, onData, onError);
        });
        QCOMPARE(result.callbacks, QStringList{outcome + ": "}); // exactly one callback, with an empty message
        QCOMPARE(result.eventsBeforeCallback, QStringList{});  // the event follows the callback
        // Success gives UploadSuccess and every failure gives UploadConvertFailure, both with the
        // languages parameter "upl".
        QCOMPARE(result.events, QStringList{(outcome == u"data" ? "UploadSuccess" : "UploadConvertFailure") + QStringLiteral("(upl)")});
        QCOMPARE(analytics.calls[0].parameters.value("msg"), QString());
        // The download's language is stored as inLanguage.
        QCOMPARE(service.inLanguage, language);
        QCOMPARE(network.requests.size(), 1);
        QCOMPARE(network.requests[0].operation, QNetworkAccessManager::GetOperation);
        QCOMPARE(network.requests[0].url(), QUrl(address));
        // A plain GET, with no raw headers set on the request.
        QCOMPARE(network.requests[0].request.rawHeaderList(), QList<QByteArray>());
        if (outcome == u"data")
            QVERIFY(service.subtitles.size() >= 2);
        if (!firstText.isEmpty())
            QVERIFY(service.subtitles.value(0).text.startsWith(firstText)); // whatever the last pass made
        else
            QVERIFY(service.subtitles.isEmpty());
    }

    void searchResultAddressesAreWebAddressesOnly_data()
    {
        QTest::addColumn<QString>("address"); // "FILE" stands for a real subtitle file's path
        QTest::newRow("file link") << "file://FILE";
        QTest::newRow("file link with a host") << "file://localhost/FILE";
        QTest::newRow("bare path") << "FILE";
        QTest::newRow("relative path") << "../../../../../../../../../FILE";
        QTest::newRow("resource") << "qrc:/qt/qml/Cinecue/app/Main.qml";
        QTest::newRow("resource, short form") << ":/qt/qml/Cinecue/app/Main.qml";
        QTest::newRow("data address") << "data:text/plain;base64,MQ0KMDA6MDA6MDEsMDAwIC0tPiAwMDowMDowMiwwMDANCk9uZQ0KDQoyDQowMDowMDowMywwMDAgLS0+IDAwOjAwOjA0LDAwMA0KVHdvDQo=";
        QTest::newRow("ftp") << "ftp://127.0.0.1/film.srt";
        QTest::newRow("http without a host") << "http:FILE";
        QTest::newRow("empty") << "";
    }
    void searchResultAddressesAreWebAddressesOnly()
    {
        QFETCH(QString, address);
        // A real file the address would name: read, it would parse into cues.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("secret.srt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // SECRET-CONTENTS marks the file, so the log can be searched for any of its text.
        file.write(QByteArray(threeBlocks).replace("One", "SECRET-CONTENTS"));
        file.close();
        address.replace(QStringLiteral("FILE"), path);
        // An absolute path that begins with a slash doubles the slash after localhost; this
        // collapses it.
        address.replace(QStringLiteral("localhost//"), QStringLiteral("localhost/"));
        // A real manager, so an address that was let through would actually be read.
        QNetworkAccessManager network;
        RecordingAnalytics analytics;
        TestUserSettings settings;
        XmlRpcSubtitleService service(&network, m_time, analytics, settings, ServiceAddresses::fromEnvironment());
        LogCapture log;
        const Outcome result = run(network, service, analytics, [&](auto onData, auto onError) {
            service.downloadSubtitlesFromSearchURL(address, "eng", "UTF-8", onData, onError);
        });
        QCOMPARE(result.callbacks,
                 QStringList{"error: The subtitle service named no web address for this subtitle: nothing was downloaded."});
        QCOMPARE(result.events, QStringList{"UploadConvertFailure(upl)"});
        QCOMPARE(service.downloadOutcome, SubtitleProvider::DownloadOutcome::NetworkFailed);
        // The refusal is recorded as a network failure with this reason, and the same reason
        // appears in the log line checked below.
        QCOMPARE(service.downloadNetworkError, QStringLiteral("not an http or https address"));
        QVERIFY(service.subtitles.isEmpty());
        QVERIFY(!log.lines.join(u'\n').contains(QStringLiteral("SECRET-CONTENTS")));
        QVERIFY(log.lines.contains(QStringLiteral("Refused the download: not an http or https address")));
    }

    void stalledAndDrippingDownloadsTimeOut_data()
    {
        QTest::addColumn<int>("dripIntervalMs"); // 0: the body never comes
        QTest::newRow("stalled") << 0;
        QTest::newRow("dripping") << 20;
    }
    void stalledAndDrippingDownloadsTimeOut()
    {
        QFETCH(int, dripIntervalMs);
        // The server sends the three blocks without ever finishing the body, one piece at each
        // drip interval, or no body at all at 0.
        LoopbackHttpServer server(LoopbackHttpServer::neverEnding(threeBlocks, dripIntervalMs));
        QNetworkAccessManager network;
        ManualTimeSource time;
        RecordingAnalytics analytics;
        TestUserSettings settings;
        XmlRpcSubtitleService service(&network, time, analytics, settings, ServiceAddresses::fromEnvironment());
        QStringList callbacks;
        const auto onData = [&] { callbacks << "data: " + service.errorMessage; };
        const auto onError = [&] { callbacks << "error: " + service.errorMessage; };
        const QString address = server.url(QStringLiteral("/en/download/subencoding-utf8/filead/1")).toString();
        service.downloadSubtitlesFromSearchURL(address, "eng", "UTF-8", onData, onError);
        // The app's limit of every transfer, a deadline from the request on.
        QCOMPARE(time.timers.size(), 1);
        QCOMPARE(time.timers.first()->interval, int(NetworkLimits::transferTimeLimit.count()));
        // Waits until the request has reached the server and, when dripping, some body bytes have
        // arrived, so the deadline is shown to hold while data is still coming.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests.size() == 1 && (dripIntervalMs == 0 || server.bodyBytesWritten() > 5),
                                 10000);
        // One millisecond short of the limit nothing may fire; the real wait lets a couple of
        // drips arrive meanwhile.
        time.runFor(NetworkLimits::transferTimeLimit - std::chrono::milliseconds(1));
        QTest::qWait(dripIntervalMs * 2);
        QVERIFY(callbacks.isEmpty()); // not before its time
        time.runFor(std::chrono::milliseconds(1));
        // The last millisecond fires the time-out, which reports the error callback once.
        QCOMPARE(callbacks, QStringList{"error: Timed out. Perhaps try again in a few minutes."});
        QCOMPARE(service.downloadOutcome, SubtitleProvider::DownloadOutcome::NetworkFailed);
        QVERIFY2(service.downloadNetworkError.startsWith(QStringLiteral("Timed out")), qPrintable(service.downloadNetworkError));
        QTRY_COMPARE(server.abandonedStreams(), 1); // the client hung up
        if (dripIntervalMs > 0)
            QVERIFY(server.bodyBytesWritten() > 5); // bytes kept trickling in until then
    }

    void logLinesGiveSizesNotContents_data()
    {
        QTest::addColumn<bool>("verbose");
        QTest::newRow("normal") << false;
        QTest::newRow("--verbose") << true;
    }
    void logLinesGiveSizesNotContents()
    {
        QFETCH(bool, verbose);
        // Verbosity is global, so it is switched off right after each run, before any check that
        // could return early.
        Logging::setVerbose(verbose);
        const QByteArray file = QByteArray(threeBlocks).replace("Two", "Private words");
        FakeNetworkAccessManager network;
        network.defaultResponse = body(file);
        RecordingAnalytics analytics;
        TestUserSettings settings;
        XmlRpcSubtitleService service(&network, m_time, analytics, settings, ServiceAddresses::fromEnvironment());
        LogCapture log;
        const Outcome result = run(network, service, analytics, [&](auto onData, auto onError) {
            service.downloadSubtitlesFromSearchURL("http://dl.test/f", "eng", "UTF-8", onData, onError);
        });
        Logging::setVerbose(false);
        QCOMPARE(result.callbacks, QStringList{"data: "});
        const QStringList responses = log.lines.filter(QStringLiteral("Response: "));
        QCOMPARE(responses.size(), 1);
        if (verbose) {
            QVERIFY(responses[0].contains(QStringLiteral("Private words")));
        } else {
            // Without verbose the response line gives only the byte count, here the size of the
            // file.
            QCOMPARE(responses[0], QStringLiteral("Response: %1 bytes").arg(file.size()));
            for (const QString &line : log.lines) // the first cue's line of the parser is its own matter
                QVERIFY2(!line.contains(QStringLiteral("Private words")), qPrintable(line));
        }

        // A file that cannot be decoded: its size, and that it had no text.
        const QByteArray greekInNoEncoding =
            "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xc1\xe8\xde\xed\xe1\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nx\r\n";
        network.defaultResponse = body(greekInNoEncoding);
        log.lines.clear();
        Logging::setVerbose(verbose);
        run(network, service, analytics, [&](auto onData, auto onError) {
            service.downloadSubtitlesFromSearchURL("http://dl.test/g", "ell", "UTF-8", onData, onError);
        });
        Logging::setVerbose(false);
        // A verbose line shows "(null)" when nothing decoded; the normal line gives the size and
        // says there was no decodable text.
        QCOMPARE(log.lines.filter(QStringLiteral("Response: ")),
                 QStringList{verbose ? QStringLiteral("Response: (null)")
                                     : QStringLiteral("Response: %1 bytes, no decodable text").arg(greekInNoEncoding.size())});
    }

    void downloadsLeaveTheSearchAlone()
    {
        FakeNetworkAccessManager network;
        RecordingAnalytics analytics;
        TestUserSettings settings;
        XmlRpcSubtitleService service(&network, m_time, analytics, settings, ServiceAddresses::fromEnvironment());
        // POST requests, which the search sends, never answer, while GET downloads receive the
        // three blocks.
        network.respond = [](const FakeNetworkAccessManager::Recorded &request) {
            Response response = body(threeBlocks);
            response.never = request.operation == QNetworkAccessManager::PostOperation;
            return response;
        };
        service.searchSubtitles("Film", "", "", [] {}, [] {});
        // The search's time-out timer, kept to show that the download does not replace it.
        Timer *timeOut = service.timer;
        bool done = false;
        service.downloadSubtitlesFromSearchURL("http://dl.test/a.srt", "eng", "UTF-8", [&] { done = true; },
                                               [&] { done = true; });
        QTRY_VERIFY(done);
        // After the download has finished, the search is still waiting on its login call, with the
        // same timer still running.
        QVERIFY(service.midCall);
        QCOMPARE(service.callType, QStringLiteral("call login"));
        QCOMPARE(service.timer, timeOut);
        QVERIFY(service.timer->isActive());
    }
};

QTEST_GUILESS_MAIN(tst_XmlRpcSubtitleServiceDownload)
#include "tst_XmlRpcSubtitleServiceDownload.moc"
