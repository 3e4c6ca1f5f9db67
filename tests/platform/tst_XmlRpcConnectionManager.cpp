#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "support/FakeNetworkAccessManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/MemoryUse.h"
#include "support/StandInProcess.h"
#include "platform/XmlRpcCodec.h"
#include "platform/XmlRpcConnectionManager.h"
#include "platform/XmlRpcReceiver.h"

namespace {
// One recorded notification; only the member named by kind is filled.
struct Event
{
    QString kind; // "response" or "failure"
    XmlRpcResponse response;
    XmlRpcFailure failure;
};

// Records every notification in the order it arrives, so tests can check both count and sequence.
class Receiver : public XmlRpcReceiver
{
public:
    QList<Event> events;
    std::function<void()> onFailure;
    void xmlRpcResponse(const XmlRpcResponse &response) override { events.append({QStringLiteral("response"), response, {}}); }
    void xmlRpcFailure(const XmlRpcFailure &failure) override
    {
        events.append({QStringLiteral("failure"), {}, failure});
        if (onFailure)
            onFailure();
    }
};
} // namespace

class tst_XmlRpcConnectionManager : public QObject
{
    Q_OBJECT

    QProcess m_peer;
    QUrl m_endpoint;
    QNetworkAccessManager m_network;

    // Makes one call with a fresh manager on the shared real network manager and returns what the
    // receiver saw. A maximum of 0 keeps the manager's default limit, and an empty endpoint means
    // the Python peer. After the open count reaches zero, the 20 ms wait lets notifications posted
    // at the same time still arrive.
    QList<Event> call(const QString &method, const QVariantList &parameters, qint64 maximum = 0, const QUrl &endpoint = {})
    {
        XmlRpcConnectionManager manager(&m_network);
        if (maximum)
            manager.setMaximumAnswerSize(maximum);
        Receiver receiver;
        manager.openConnection({endpoint.isEmpty() ? m_endpoint : endpoint, method, parameters}, &receiver);
        // A timeout only warns; the caller's check of the event count then fails.
        if (!QTest::qWaitFor([&] { return manager.openConnectionCount() == 0; }, 20000))
            qWarning("no answer from the peer");
        QTest::qWait(20);
        return receiver.events;
    }

private slots:
    void initTestCase()
    {
        m_peer.setProgram(QStringLiteral("python3"));
        // Standard error is forwarded to the test's output.
        m_peer.setArguments({QStringLiteral(CINECUE_TEST_DATA "/xmlrpc_peer.py")});
        m_peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_peer.start();
        QVERIFY2(m_peer.waitForStarted(), "python3 is needed for the XML-RPC interoperability tests");
        // The peer's first line on standard output announces its port, as "PORT " followed by the
        // number.
        QVERIFY(QTest::qWaitFor([&] { return m_peer.canReadLine(); }, 20000));
        const QByteArray line = m_peer.readLine().trimmed();
        QVERIFY2(line.startsWith("PORT "), line.constData());
        // mid(5) skips the "PORT " prefix.
        m_endpoint = QUrl(QStringLiteral("http://127.0.0.1:%1/xml-rpc").arg(QString::fromLatin1(line.mid(5))));
    }

    void cleanupTestCase()
    {
        m_peer.kill();
        m_peer.waitForFinished();
    }

    void peerDecodesEveryKindOfParameter()
    {
        // One parameter of each XML-RPC kind, including an empty string and nil.
        const QVariantList parameters{QStringLiteral("Grüße <&>"), QString(), 42, true, 2.5,
                                      QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30)), QByteArray("\x00\xff", 2),
                                      QVariantList{1, QStringLiteral("a")}, QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}},
                                      QVariant::fromValue(nullptr)};
        auto events = call(QStringLiteral("describe"), parameters);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].kind, QStringLiteral("response"));
        // The peer answers with the type name of each value it decoded. The empty string must
        // still arrive as a string, not as nil.
        QCOMPARE(events[0].response.value.toStringList(),
                 (QStringList{"str", "str", "int", "bool", "float", "DateTime", "Binary", "list", "dict", "NoneType"}));

        events = call(QStringLiteral("echo"), parameters);
        QCOMPARE(events.size(), 1);
        // echo sends the parameters back, so the whole round trip through the peer must give equal
        // values.
        QCOMPARE(events[0].response.value.toList(), parameters);
    }

    void readsThePeersValues()
    {
        const auto events = call(QStringLiteral("values"), {});
        QCOMPARE(events.size(), 1);
        // isXmlRpc tells a parsed XML-RPC body apart from another body passed on as is.
        QVERIFY(events[0].response.isXmlRpc);
        const QVariantMap map = events[0].response.value.toMap();
        QCOMPARE(map.value("text"), QVariant(QStringLiteral("Grüße & <tags>")));
        QCOMPARE(map.value("number"), QVariant(42));
        QCOMPARE(map.value("negative"), QVariant(-7));
        QCOMPARE(map.value("yes"), QVariant(true));
        QCOMPARE(map.value("no"), QVariant(false));
        QCOMPARE(map.value("ratio"), QVariant(0.25));
        QCOMPARE(map.value("when"), QVariant(QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30))));
        QCOMPARE(map.value("bytes"), QVariant(QByteArray("\x00\x01\xfe\xff", 4)));
        QCOMPARE(map.value("list"), QVariant(QVariantList{1, QStringLiteral("two"), QVariantList{3}}));
        QCOMPARE(map.value("nothing").typeId(), QMetaType::Nullptr);
        // An empty string comes back as an empty QString, not as nil.
        QCOMPARE(map.value("empty"), QVariant(QString()));
    }

    void faultIsAResponse()
    {
        // An XML-RPC fault is a response with isFault set, not a transport failure.
        const auto events = call(QStringLiteral("fail"), {3, QStringLiteral("Not today")});
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].kind, QStringLiteral("response"));
        QVERIFY(events[0].response.isFault);
        QCOMPARE(events[0].response.faultCode, 3);
        QVERIFY(events[0].response.faultString.contains(QStringLiteral("Not today")));
    }

    void httpErrorIsAFailureThenItsBody()
    {
        QUrl wrongPath = m_endpoint;
        wrongPath.setPath(QStringLiteral("/elsewhere"));
        // The peer answers an unknown path with a 404 and plain text. The HTTP status comes as a
        // failure, and the text follows as a response that is not XML-RPC.
        const auto events = call(QStringLiteral("echo"), {}, 0, wrongPath);
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].kind, QStringLiteral("failure"));
        QCOMPARE(events[0].failure.httpStatus, 404);
        QCOMPARE(events[1].kind, QStringLiteral("response"));
        QVERIFY(!events[1].response.isXmlRpc);
        QCOMPARE(events[1].response.body, QByteArray("No such page"));
    }

    void hugeAnswerIsOneFailure()
    {
        // The limit is lowered to 100000 bytes. An answer above it gives one failure naming the
        // limit, and no response follows.
        const auto events = call(QStringLiteral("huge"), {3000000}, 100000);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].kind, QStringLiteral("failure"));
        QVERIFY(events[0].failure.description.contains(QStringLiteral("100000")));
    }

    void anEndlessAnswerFromAnotherProcessIsReadOnlyToTheLimit()
    {
        // A server in another process sends as fast as the client takes; Qt may read ahead of the
        // reader only a little, so the client reads and holds little more than the limit.
        StandInProcess service;
        // A separate process serves an answer that never ends, so the client alone must stop
        // reading.
        QVERIFY(service.start({"--endless", "xml-rpc", "--calls", "all"}));
        XmlRpcConnectionManager manager(&m_network);
        Receiver receiver;
        // The peak is reset before the baseline so it measures only this call.
        MemoryUse::resetPeak();
        const qint64 before = MemoryUse::resident();
        manager.openConnection({service.endpoint(), QStringLiteral("LogIn"), {}}, &receiver);
        QTRY_VERIFY_WITH_TIMEOUT(manager.openConnectionCount() == 0, 60000);
        const qint64 grown = MemoryUse::peakResident() - before;
        QCOMPARE(receiver.events.size(), 1);
        // 8388608 bytes, 8 MiB, is the default limit; the next test checks it directly.
        QCOMPARE(receiver.events[0].failure.description, QStringLiteral("The answer is larger than 8388608 bytes"));
        QStringList hungUp;
        QTRY_VERIFY((hungUp = service.requestLog().filter(QStringLiteral("bytes sent before the client hung up"))).size() == 1);
        qInfo().noquote() << hungUp.first() << QStringLiteral("; memory grew by %1 bytes at most").arg(grown);
        static const QRegularExpression sentBytes(QStringLiteral("endless: (\\d+) bytes sent"));
        // The service logs how many bytes it sent before the client hung up.
        const qint64 sent = sentBytes.match(hungUp.first()).captured(1).toLongLong();
        const qint64 limit = manager.maximumAnswerSize();
        // More than the limit must have gone out, but less than three times the limit: the limit
        // plus what socket buffers hold.
        QVERIFY2(sent > limit && sent < 3 * limit, qPrintable(hungUp.first())); // the limit and the sockets' buffers
        QVERIFY2(grown < 5 * limit / 2, qPrintable(QString::number(grown)));
    }

    void endlessAnswerIsReadOnlyToTheLimit_data()
    {
        using Framing = LoopbackHttpServer::Framing;
        QTest::addColumn<Framing>("framing");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("mostRead"); // what the server may have sent before the client hung up
        // The same 8 MiB default limit, written out.
        const qint64 limit = 8 * 1024 * 1024;
        const qint64 fourGigabytes = qint64(4) * 1024 * 1024 * 1024;
        // A Content-Length of 4 GB is refused from the header alone, so less than the limit is
        // sent.
        QTest::newRow("declared 4 GB: refused before reading") << Framing::ContentLength << fourGigabytes << limit;
        // The limit and what the sockets buffer on the way, nothing like the whole answer.
        QTest::newRow("4 GB, ends when closed") << Framing::ConnectionClose << fourGigabytes << 3 * limit;
        QTest::newRow("4 GB, chunked") << Framing::Chunked << fourGigabytes << 3 * limit;
    }
    void endlessAnswerIsReadOnlyToTheLimit()
    {
        QFETCH(LoopbackHttpServer::Framing, framing);
        QFETCH(qint64, size);
        QFETCH(qint64, mostRead);
        // Every request gets a small, valid response with the framing under test and a streamed
        // size of 4 GB.
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request &) {
            LoopbackHttpServer::Answer answer;
            answer.headers = {{"Content-Type", "text/xml"}};
            answer.body = "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>"
                          + QByteArray(4096, 'x') + "</string></value></param></params></methodResponse>";
            answer.framing = framing;
            answer.streamedSize = size;
            return answer;
        });
        XmlRpcConnectionManager manager(&m_network);
        QCOMPARE(manager.maximumAnswerSize(), qint64(8388608));
        Receiver receiver;
        MemoryUse::resetPeak();
        const qint64 before = MemoryUse::resident();
        QElapsedTimer clock;
        clock.start();
        manager.openConnection({server.url(QStringLiteral("/xml-rpc")), QStringLiteral("LogIn"), {}}, &receiver);
        QTRY_VERIFY_WITH_TIMEOUT(manager.openConnectionCount() == 0, 60000);
        const qint64 grown = MemoryUse::peakResident() - before;
        qInfo().noquote() << QStringLiteral("answer of %1 bytes: refused after %2 ms, %3 bytes sent, memory grew by %4 bytes at most")
                                 .arg(size).arg(clock.elapsed()).arg(server.bodyBytesWritten()).arg(grown);
        QCOMPARE(receiver.events.size(), 1);
        QCOMPARE(receiver.events[0].kind, QStringLiteral("failure"));
        QCOMPARE(receiver.events[0].failure.description, QStringLiteral("The answer is larger than 8388608 bytes"));
        QVERIFY2(server.bodyBytesWritten() < mostRead, qPrintable(QString::number(server.bodyBytesWritten())));
        // Memory may grow by at most 64 MiB, far below the 4 GB on offer.
        QVERIFY2(grown < 64 * 1024 * 1024, qPrintable(QString::number(grown)));
        // The server must see exactly one stream abandoned by the client.
        QTRY_COMPARE(server.abandonedStreams(), 1);
    }

    void redirectsStayWithTheEndpointsOrigin_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("302") << 302;
        QTest::newRow("307: the body again") << 307;
        QTest::newRow("308: the body again") << 308;
    }
    void redirectsStayWithTheEndpointsOrigin()
    {
        QFETCH(int, status);
        // The call's body holds the session token: a redirect to another host never gets it.
        LoopbackHttpServer elsewhere([](const LoopbackHttpServer::Request &) {
            LoopbackHttpServer::Answer answer;
            answer.body = XmlRpcCodec::writeResponse(QVariantMap{{QStringLiteral("status"), QStringLiteral("200 OK")}});
            return answer;
        });
        // Declared before the service so the handler can later ask for the service's own URL; it
        // is assigned once service exists.
        std::function<QUrl(const QString &)> own;
        LoopbackHttpServer service([&](const LoopbackHttpServer::Request &request) {
            LoopbackHttpServer::Answer answer;
            if (request.target == "/xml-rpc" || request.target == "/old") {
                answer.status = status;
                answer.reason = "Moved";
                // /old redirects within the service to /new, while /xml-rpc redirects to the other
                // server.
                const QUrl to = request.target == "/old" ? own(QStringLiteral("/new")) : elsewhere.url(QStringLiteral("/xml-rpc"));
                answer.headers = {{"Location", to.toEncoded()}};
                return answer;
            }
            answer.body = XmlRpcCodec::writeResponse(QVariantMap{{QStringLiteral("status"), QStringLiteral("moved")}});
            return answer;
        });
        own = [&](const QString &path) { return service.url(path); };
        XmlRpcConnectionManager manager(&m_network);
        Receiver receiver;
        manager.openConnection({service.url(QStringLiteral("/xml-rpc")), QStringLiteral("SearchSubtitles"),
                                {QStringLiteral("TOKEN-sekrit")}},
                               &receiver);
        QTRY_VERIFY_WITH_TIMEOUT(manager.openConnectionCount() == 0, 20000);
        // The short wait would let a late request to the other server show up in its count.
        QTest::qWait(50);
        QCOMPARE(elsewhere.requests.size(), 0);
        QCOMPARE(receiver.events.size(), 1);
        QCOMPARE(receiver.events[0].kind, QStringLiteral("failure"));
        // The failure names the host the redirect pointed to.
        QVERIFY2(receiver.events[0].failure.description.contains(QStringLiteral("another host (127.0.0.1)")),
                 qPrintable(receiver.events[0].failure.description));

        // Within the endpoint's own origin a redirect is followed.
        receiver.events.clear();
        // A redirect to /new on the same origin is followed and ends in a normal response.
        manager.openConnection({service.url(QStringLiteral("/old")), QStringLiteral("LogIn"), {}}, &receiver);
        QTRY_VERIFY_WITH_TIMEOUT(manager.openConnectionCount() == 0, 20000);
        QCOMPARE(receiver.events.size(), 1);
        QCOMPARE(receiver.events[0].kind, QStringLiteral("response"));
    }

    void refusedConnectionIsAFailureWithoutBody()
    {
        QTcpServer closed;
        // Listening and then closing gives a port that refuses connections.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl endpoint(QStringLiteral("http://127.0.0.1:%1/xml-rpc").arg(closed.serverPort()));
        closed.close();
        const auto events = call(QStringLiteral("echo"), {}, 0, endpoint);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].kind, QStringLiteral("failure"));
        QVERIFY(!events[0].failure.description.isEmpty());
    }

    void answersArriveThroughTheEventLoop_data()
    {
        QTest::addColumn<FakeNetworkAccessManager::Response>("answer");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<bool>("xmlRpc");
        // A 200 with an HTML page gives a failure, then the body as a response that is not
        // XML-RPC.
        FakeNetworkAccessManager::Response blockPage;
        blockPage.body = "<html><a href=\"http://block.opendns.com/\">blocked</a></html>";
        QTest::newRow("block page with 200") << blockPage << QStringList{"failure", "response"} << false;
        FakeNetworkAccessManager::Response serverError;
        serverError.status = 500;
        serverError.reason = "Internal Server Error";
        serverError.body = XmlRpcCodec::writeFault(1, QStringLiteral("boom"));
        // A 500 whose body is an XML-RPC fault gives a failure, then a response flagged as
        // XML-RPC.
        QTest::newRow("XML-RPC body with 500") << serverError << QStringList{"failure", "response"} << true;
        FakeNetworkAccessManager::Response empty503;
        empty503.status = 503;
        empty503.reason = "Service Unavailable";
        // An error status with an empty body gives a failure alone.
        QTest::newRow("empty 503") << empty503 << QStringList{"failure"} << false;
        QTest::newRow("transport error") << FakeNetworkAccessManager::failure(QNetworkReply::HostNotFoundError, "Host not found")
                                         << QStringList{"failure"} << false;
        FakeNetworkAccessManager::Response ok;
        ok.body = XmlRpcCodec::writeResponse(QVariantMap{{QStringLiteral("status"), QStringLiteral("200 OK")}});
        QTest::newRow("good answer") << ok << QStringList{"response"} << true;
    }
    void answersArriveThroughTheEventLoop()
    {
        QFETCH(FakeNetworkAccessManager::Response, answer);
        QFETCH(QStringList, kinds);
        QFETCH(bool, xmlRpc);
        FakeNetworkAccessManager network;
        network.defaultResponse = answer;
        XmlRpcConnectionManager manager(&network);
        Receiver receiver;
        // Two connections get the same answer, so each must tag its notifications with its own
        // number.
        manager.openConnection({QUrl("http://service.test/xml-rpc"), QStringLiteral("Other"), {}}, &receiver);
        const int connection = manager.openConnection({QUrl("http://service.test/xml-rpc"), QStringLiteral("LogIn"), {}}, &receiver);
        // openConnection never notifies before returning; everything comes through the event loop.
        QVERIFY(receiver.events.isEmpty());
        // Both connections receive the same sequence, so twice as many events are expected.
        QTRY_COMPARE(receiver.events.size(), 2 * kinds.size());
        QStringList seen;
        for (const Event &e : receiver.events) {
            const int of = e.kind == u"failure" ? e.failure.connection : e.response.connection;
            if (of == connection) // every notification names its connection
                seen << e.kind;
        }
        QCOMPARE(seen, kinds);
        if (receiver.events.last().kind == u"response") {
            QCOMPARE(receiver.events.last().response.isXmlRpc, xmlRpc);
            QCOMPARE(receiver.events.last().response.body, answer.body);
        }
        // The second request must be a POST of type text/xml whose body encodes the LogIn call.
        QCOMPARE(network.requests.size(), 2);
        QCOMPARE(network.requests[1].operation, QNetworkAccessManager::PostOperation);
        QCOMPARE(network.requests[1].request.header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("text/xml"));
        QCOMPARE(XmlRpcCodec::readCall(network.requests[1].body)->methodName, QStringLiteral("LogIn"));
    }

    void closedConnectionsStaySilent()
    {
        FakeNetworkAccessManager network;
        // A 10 ms delay keeps the replies pending while the connections are closed.
        network.defaultResponse.delayMs = 10;
        network.defaultResponse.body = XmlRpcCodec::writeResponse(1);
        XmlRpcConnectionManager manager(&network);
        Receiver receiver;
        manager.openConnection({QUrl("http://service.test/xml-rpc"), QStringLiteral("a"), {}}, &receiver);
        const int second = manager.openConnection({QUrl("http://service.test/xml-rpc"), QStringLiteral("b"), {}}, &receiver);
        // Closing one connection leaves the other open; closeAllConnections then closes the rest.
        manager.closeConnection(second);
        QCOMPARE(manager.openConnectionCount(), 1);
        manager.closeAllConnections();
        QCOMPARE(manager.openConnectionCount(), 0);
        // The wait outlasts the delay, so any reply that escaped the close would have been
        // recorded.
        QTest::qWait(50);
        QVERIFY(receiver.events.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_XmlRpcConnectionManager)
#include "tst_XmlRpcConnectionManager.moc"
