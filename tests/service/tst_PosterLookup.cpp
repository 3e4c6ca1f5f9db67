/*
 * Tests PosterLookup, which turns film identifiers into poster image addresses by sending a GET to
 * a look-up service for each new identifier and reading the `Poster` member of the JSON answer.
 * Most tests run over FakeNetworkAccessManager: its `respond` function or `defaultResponse`
 * decides each answer, and its `requests` list records what was sent. The origin, stall and size
 * tests use a real QNetworkAccessManager talking to a LoopbackHttpServer. The callback given to
 * `load` or `loadIdentifiers` runs once at once and again as answers arrive, and the tests count
 * those calls to know when the answers have landed. Time-outs follow the ManualTimeSource handed
 * to the service, so they fire only inside `runFor`.
 */
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include "platform/NetworkLimits.h"
#include "service/PosterLookup.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/LogCapture.h"
#include "support/ManualTimeSource.h"

namespace {
// Base address and access key shared by the fake-network tests; the key's text is what the logging
// tests search for to prove it never leaks.
const QString base = QStringLiteral("http://posters.test/");
const QString key = QStringLiteral("s3cr3t+key");

// Builds a fake answer that carries only the given body and leaves the fake's other fields at
// their defaults.
FakeNetworkAccessManager::Response poster(const QByteArray &json)
{
    FakeNetworkAccessManager::Response response;
    response.body = json;
    return response;
}

// Filled by `capture` while that handler is installed; it is cleared before each use because it
// outlives any single test.
QStringList loggedLines;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedLines << message;
}
} // namespace

// The slots share `m_time`; only the stall test makes its own clock.
class tst_PosterLookup : public QObject
{
    Q_OBJECT

    /** The look-ups' clock: no time-out fires unless a test steps it. */
    ManualTimeSource m_time;

private slots:
    void requestsEachFilmOnce()
    {
        FakeNetworkAccessManager network;
        // Echoes the requested `i` value into the poster address, so each stored address shows
        // which request it answered.
        network.respond = [](const FakeNetworkAccessManager::Recorded &r) {
            const QString id = QUrlQuery(r.url()).queryItemValue(QStringLiteral("i"));
            return poster(QStringLiteral("{\"Title\":\"x\",\"Poster\":\"http://img.test/%1.png\"}").arg(id).toUtf8());
        };
        PosterLookup service(&network, m_time, base, key);
        // Pins the exact prefix the service builds; the identifier is appended last, after `&i=`.
        QCOMPARE(service.OMDBCall, QStringLiteral("http://posters.test/?plot=short&r=json&apikey=s3cr3t+key&i="));

        int calls = 0;
        // Four entries give two requests: the repeated identifier is sent once and the empty one
        // is skipped.
        service.loadIdentifiers({"tt0000042", "tt0000042", "", "tt12345678"}, [&] { ++calls; });
        QCOMPARE(calls, 1); // at once, before any answer
        QCOMPARE(network.requests.size(), 2);
        QCOMPARE(network.requests[0].operation, QNetworkAccessManager::GetOperation);
        QCOMPARE(network.requests[0].url().toString(QUrl::FullyEncoded),
                 QStringLiteral("http://posters.test/?plot=short&r=json&apikey=s3cr3t+key&i=tt0000042"));
        // No raw headers at all: the key travels only in the query.
        QCOMPARE(network.requests[0].request.rawHeaderList(), QList<QByteArray>());
        QCOMPARE(service.getURL("tt0000042"), QString()); // not answered yet
        // Besides equal to an empty string, an unanswered identifier gives a null QString.
        QVERIFY(service.getURL("tt0000042").isNull());

        // 3 = the immediate call plus one for each of the two answers.
        QTRY_COMPARE(calls, 3); // once per answer
        QCOMPARE(service.getURL("tt0000042"), QStringLiteral("http://img.test/tt0000042.png"));
        QCOMPARE(service.getURL("tt12345678"), QStringLiteral("http://img.test/tt12345678.png"));

        int laterCalls = 0;
        // Identifiers that already have answers are not sent again, but the callback still runs
        // once, at once.
        service.loadIdentifiers({"tt0000042", "tt12345678"}, [&] { ++laterCalls; });
        QCOMPARE(laterCalls, 1);
        // Waits to show no later callback arrives for the cached identifiers.
        QTest::qWait(20);
        QCOMPARE(laterCalls, 1);
        QCOMPARE(network.requests.size(), 2);

        // An empty list still gets its single immediate call.
        service.loadIdentifiers({}, [&] { ++laterCalls; });
        QCOMPARE(laterCalls, 2);
        QCOMPARE(network.requests.size(), 2);
    }

    void takesTheIdentifiersOfDescriptions()
    {
        FakeNetworkAccessManager network;
        network.defaultResponse = poster("{\"Poster\":\"http://img.test/p.png\"}");
        PosterLookup service(&network, m_time, base, key);
        SubtitleDescription film, sameFilm, withoutIdentifier;
        film.IMDBid = sameFilm.IMDBid = QStringLiteral("tt0133093");
        // A description without an identifier is passed over, not sent as an empty `i`.
        withoutIdentifier.IMDBid = std::nullopt;
        int calls = 0;
        service.load(QList<SubtitleDescription>{film, withoutIdentifier, sameFilm}, [&] { ++calls; });
        QCOMPARE(network.requests.size(), 1);
        QVERIFY(network.requests[0].url().toString().endsWith(QStringLiteral("&i=tt0133093")));
        // 2 = the immediate call plus the one answer for the shared identifier.
        QTRY_COMPARE(calls, 2);
        QCOMPARE(service.getURL(QStringLiteral("tt0133093")), QStringLiteral("http://img.test/p.png"));
    }

    void answersCallTheLatestCallback()
    {
        FakeNetworkAccessManager network;
        network.defaultResponse = poster("{\"Poster\":\"http://img.test/p.png\"}");
        // The delay makes both answers arrive after the second load has replaced the callback.
        network.defaultResponse.delayMs = 5;
        PosterLookup service(&network, m_time, base, key);
        int first = 0, second = 0;
        service.loadIdentifiers({"tt0000001"}, [&] { ++first; });
        service.loadIdentifiers({"tt0000002"}, [&] { ++second; });
        // 3 = the second load's immediate call plus both answers, including the one the first load
        // asked for; `first` keeps only its own immediate call.
        QTRY_COMPARE(second, 3);
        QCOMPARE(first, 1);
    }

    void answersWithoutAPoster_data()
    {
        QTest::addColumn<FakeNetworkAccessManager::Response>("answer");
        QTest::addColumn<int>("callbacks");
        // `callbacks` counts the immediate call plus any call for the answer; none of these rows
        // stores a poster.
        QTest::newRow("no Poster member") << poster("{\"Response\":\"False\",\"Error\":\"Incorrect IMDb ID.\"}") << 2;
        QTest::newRow("Poster not a text") << poster("{\"Poster\":7}") << 2;
        QTest::newRow("not an object") << poster("[\"Poster\"]") << 2;
        QTest::newRow("not JSON") << poster("<html>oops</html>") << 2;
        // With an empty body the callback runs only its immediate time.
        QTest::newRow("no response object") << poster("") << 1;
        FakeNetworkAccessManager::Response notFound;
        notFound.status = 404;
        notFound.reason = "Not Found";
        QTest::newRow("HTTP error") << notFound << 2;
        QTest::newRow("transport error")
            << FakeNetworkAccessManager::failure(QNetworkReply::ConnectionRefusedError, "Connection refused") << 2;
    }
    void answersWithoutAPoster()
    {
        QFETCH(FakeNetworkAccessManager::Response, answer);
        QFETCH(int, callbacks);
        FakeNetworkAccessManager network;
        network.defaultResponse = answer;
        PosterLookup service(&network, m_time, base, key);
        int calls = 0;
        service.loadIdentifiers({"tt0000042"}, [&] { ++calls; });
        // Waits until the fake has no reply outstanding, then gives any late callback time to run.
        QTRY_VERIFY(network.pendingReplies() == 0);
        QTest::qWait(10);
        QCOMPARE(calls, callbacks);
        QVERIFY(service.getURL("tt0000042").isNull());
        // Failed look-ups leave nothing behind in `imageURLDict`, not even an empty entry.
        QVERIFY(service.imageURLDict.isEmpty());

        // Asked once per run, whatever became of the first request.
        service.loadIdentifiers({"tt0000042"}, [&] { ++calls; });
        // Still one request: a failed identifier is not asked again for the life of the service.
        QCOMPARE(network.requests.size(), 1);
    }

    void onlyWebAddressesAreKept_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("kept");
        // Only http or https addresses with a host are kept, and the scheme is matched without
        // regard to case.
        QTest::newRow("https") << "https://m.media-amazon.com/images/M/p.jpg" << true;
        QTest::newRow("http") << "http://img.test/p.png" << true;
        QTest::newRow("HTTP in capitals") << "HTTP://img.test/p.png" << true;
        QTest::newRow("file link") << "file:///etc/passwd" << false;
        QTest::newRow("bare path") << "/etc/passwd" << false;
        QTest::newRow("resource") << "qrc:/flags/eng.png" << false;
        QTest::newRow("resource, short form") << ":/flags/eng.png" << false;
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=" << false;
        QTest::newRow("no poster") << "N/A" << false;
        // Has the http scheme but no host, so it is refused.
        QTest::newRow("no host") << "http:/etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyWebAddressesAreKept()
    {
        QFETCH(QString, address);
        QFETCH(bool, kept);
        FakeNetworkAccessManager network;
        // QJsonDocument escapes the address, so every row reaches the service as a well-formed
        // JSON string.
        network.defaultResponse = poster(QJsonDocument(QJsonObject{{"Poster", address}}).toJson());
        PosterLookup service(&network, m_time, base, key);
        int calls = 0;
        service.loadIdentifiers({"tt0000042"}, [&] { ++calls; });
        // 2 = the immediate call plus the answer, whether or not the address was kept.
        QTRY_COMPARE(calls, 2);
        QCOMPARE(service.getURL("tt0000042"), kept ? address : QString());
        QCOMPARE(service.getURL("tt0000042").isNull(), !kept);

        // A poster another answer (the REST search) names is held to the same rule.
        service.setKnownPoster("tt0000043", address);
        QCOMPARE(service.getURL("tt0000043").isNull(), !kept);
    }

    void theAccessKeyStaysWithTheServicesOrigin()
    {
        // The key is in the look-up's address: a redirect to another host is refused, unsent.
        LoopbackHttpServer elsewhere([](const LoopbackHttpServer::Request &) {
            LoopbackHttpServer::Answer answer;
            answer.body = "{\"Poster\":\"http://img.test/evil.png\"}";
            return answer;
        });
        // The service answers every request with a 302 to the same target on the other server, so
        // following it would carry the key's query there.
        LoopbackHttpServer service([&](const LoopbackHttpServer::Request &request) {
            LoopbackHttpServer::Answer answer;
            answer.status = 302;
            answer.reason = "Found";
            answer.headers = {{"Location", elsewhere.url(QString::fromLatin1(request.target)).toEncoded()}};
            return answer;
        });
        // A real manager, so it is the service's own redirect handling, not the fake's, that is
        // tested.
        QNetworkAccessManager network;
        PosterLookup posters(&network, m_time, service.url().toString(), key);
        LogCapture log;
        int calls = 0;
        posters.loadIdentifiers({"tt0000042"}, [&] { ++calls; });
        // Generous time-out because this goes over real sockets; 2 = the immediate call plus the
        // refused answer.
        QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 20000);
        // Gives any stray request to `elsewhere` time to arrive before the count is checked.
        QTest::qWait(50);
        QCOMPARE(service.requests.size(), 1);
        QVERIFY(service.requests[0].target.contains("apikey=s3cr3t"));
        QCOMPARE(elsewhere.requests.size(), 0);
        QVERIFY(posters.getURL("tt0000042").isNull());
        const QString all = log.lines.join(u'\n');
        // The error names only the host of the redirect target, never its full address.
        QVERIFY2(all.contains(QStringLiteral("Error: The service redirected the request to another host (127.0.0.1)")), qPrintable(all));
        QVERIFY(!all.contains(QStringLiteral("s3cr3t")));
    }

    void aStalledLookUpEnds_data()
    {
        // 20 sends body bytes every 20 ms, to show that a trickle does not reset the limit.
        QTest::addColumn<int>("dripIntervalMs"); // 0: nothing after the headers
        QTest::newRow("stalled") << 0;
        QTest::newRow("dripping") << 20;
    }
    void aStalledLookUpEnds()
    {
        QFETCH(int, dripIntervalMs);
        LoopbackHttpServer slow([&](const LoopbackHttpServer::Request &) {
            LoopbackHttpServer::Answer answer;
            answer.body = dripIntervalMs > 0 ? QByteArray("{\"Poster\":\"http://img.test/p.png\"}") : QByteArray();
            // The declared size is never reached, so the reply never finishes by itself.
            answer.streamedSize = 100000; // declared, never all sent
            answer.dripIntervalMs = dripIntervalMs;
            return answer;
        });
        QNetworkAccessManager network;
        ManualTimeSource time;
        PosterLookup posters(&network, time, slow.url().toString(), key);
        LogCapture log;
        int calls = 0;
        posters.loadIdentifiers({"tt0000042"}, [&] { ++calls; });
        QCOMPARE(calls, 1); // once after starting the request
        // Waits until the request has arrived and, when dripping, until some body bytes are out,
        // so the stall is under way before the clock moves.
        QTRY_VERIFY_WITH_TIMEOUT(slow.requests.size() == 1 && (dripIntervalMs == 0 || slow.bodyBytesWritten() > 5), 10000);
        // Bytes that trickle in do not put the limit off; it is every transfer's.
        time.runFor(NetworkLimits::transferTimeLimit - std::chrono::milliseconds(1));
        // Lets more drips arrive in real time while the manual clock stands 1 ms short of the
        // limit.
        QTest::qWait(dripIntervalMs * 2);
        QCOMPARE(calls, 1);
        time.runFor(std::chrono::milliseconds(1));
        // Checked with no wait: stepping the last millisecond runs the time-out and the callback
        // inside `runFor`.
        QCOMPARE(calls, 2);
        // Exactly one log line, with no second error from the aborted reply.
        QCOMPARE(log.lines, QStringList{"Error: Timed out after 30 s"});
        QVERIFY(posters.getURL("tt0000042").isNull());
    }

    void sizeLimitOverHttp_data()
    {
        using Framing = LoopbackHttpServer::Framing;
        QTest::addColumn<Framing>("framing");
        QTest::addColumn<qint64>("size");
        // True only for the far-over rows; in the just-over rows the server may finish sending
        // before the client's refusal reaches it.
        QTest::addColumn<bool>("refusedBeforeTheEnd"); // the client hangs up while the server still sends
        const qint64 limit = PosterLookup::maximumAnswerSize;
        // Each over-limit size is tried with a declared length, with chunks and with
        // close-delimited framing, so the limit is enforced however the length is signalled.
        QTest::newRow("declared length, just over") << Framing::ContentLength << limit + 1024 << false;
        QTest::newRow("declared length, far over") << Framing::ContentLength << 16 * limit << true;
        QTest::newRow("chunked, just over") << Framing::Chunked << limit + 1024 << false;
        QTest::newRow("chunked, far over") << Framing::Chunked << 16 * limit << true;
        QTest::newRow("ends when closed, just over") << Framing::ConnectionClose << limit + 1024 << false;
        QTest::newRow("ends when closed, far over") << Framing::ConnectionClose << 16 * limit << true;
        // Control rows below the limit, for the two framings with no declared length.
        QTest::newRow("within the limit, chunked") << Framing::Chunked << qint64(64 * 1024) << false;
        QTest::newRow("within the limit, ends when closed") << Framing::ConnectionClose << qint64(64 * 1024) << false;
    }
    void sizeLimitOverHttp()
    {
        QFETCH(LoopbackHttpServer::Framing, framing);
        QFETCH(qint64, size);
        QFETCH(bool, refusedBeforeTheEnd);
        // A well-formed answer of the given size: the poster address and a long plot.
        const QByteArray head = "{\"Poster\":\"http://img.test/p.png\",\"Plot\":\"";
        // Pads the plot so the body is exactly `size` bytes; for example, size 65536 gives 65536 −
        // head.size() − 2 filler bytes, and the final 2 are the closing `"}`.
        const QByteArray json = head + QByteArray(size - head.size() - 2, 'x') + "\"}";
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request &) {
            LoopbackHttpServer::Answer answer;
            answer.headers = {{"Content-Type", "application/json"}};
            answer.body = json;
            answer.framing = framing;
            return answer;
        });
        QNetworkAccessManager network;
        PosterLookup service(&network, m_time, server.url().toString(), key);
        LogCapture log;
        int calls = 0;
        // Quits on the second callback; the single shot below keeps a stuck run from waiting
        // forever.
        QEventLoop loop; // runs the network at full speed, unlike a polling wait
        service.loadIdentifiers({"tt0000042"}, [&] {
            if (++calls == 2)
                loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(calls, 2);
        // Within the limit the poster is stored and nothing more is checked.
        if (size <= PosterLookup::maximumAnswerSize) {
            QCOMPARE(service.getURL("tt0000042"), QStringLiteral("http://img.test/p.png"));
            return;
        }
        QVERIFY(service.getURL("tt0000042").isNull());
        // One error line naming the limit in bytes, whatever the framing.
        QCOMPARE(log.lines, QStringList{"Error: The answer is larger than 1048576 bytes"});
        if (refusedBeforeTheEnd) {
            // The client dropped the connection: the server saw one abandoned stream and sent less
            // than the whole body.
            QTRY_COMPARE(server.abandonedStreams(), 1);
            QVERIFY2(server.bodyBytesWritten() < size, qPrintable(QString::number(server.bodyBytesWritten())));
        }
    }

    void errorLinesNeverShowTheAccessKey()
    {
        FakeNetworkAccessManager network;
        FakeNetworkAccessManager::Response unauthorized;
        unauthorized.status = 401;
        unauthorized.reason = "Unauthorized";
        // The error text produced by the fake contains the full request address, key included, so
        // the service has to strip it.
        network.defaultResponse = unauthorized; // the fake's error text names the whole address, like Qt's
        PosterLookup service(&network, m_time, base, key);
        loggedLines.clear();
        // Installs a raw handler rather than LogCapture, which also catches lines that bypass the
        // service's own logging.
        const auto previous = qInstallMessageHandler(capture);
        bool answered = false;
        // The immediate call runs while the reply is still pending, so `answered` turns true only
        // on the answer's call.
        service.loadIdentifiers({"tt0000042"}, [&] { answered = network.pendingReplies() == 0; });
        (void)QTest::qWaitFor([&] { return answered; }, 2000);
        // The previous handler is restored before any check, since a failing QVERIFY returns from
        // the test.
        qInstallMessageHandler(previous);
        QVERIFY(answered);
        // Exactly one error line, which names the identifier but never the key.
        QCOMPARE(loggedLines.size(), 1);
        QVERIFY2(loggedLines[0].startsWith(QStringLiteral("Error: ")), qPrintable(loggedLines[0]));
        QVERIFY2(loggedLines[0].contains(QStringLiteral("tt0000042")), qPrintable(loggedLines[0]));
        QVERIFY2(!loggedLines[0].contains(QStringLiteral("s3cr3t")), qPrintable(loggedLines[0]));
    }
};

// The tests need an event loop but no GUI.
QTEST_GUILESS_MAIN(tst_PosterLookup)
#include "tst_PosterLookup.moc"
