// The REST API's HTTP client: where the key and the token may go, the time limit of a request, the
// retry after "429 Too Many Requests" and the end of a session the service refuses.
#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "platform/NetworkLimits.h"
#include "service/RestClient.h"
#include "support/LogCapture.h"
#include "support/RestApiSetup.h"

using namespace Qt::StringLiterals;
using namespace RestApiSetup;
using Response = FakeNetworkAccessManager::Response;
using Recorded = FakeNetworkAccessManager::Recorded;
using Answer = RestClient::Answer;

namespace {
/** A client over a fake network, or over the real one to a loopback server. */
template <typename Network>
struct BasicHarness : Setting<Network>
{
    using Setting<Network>::Setting;
    // `this->` is required because the members come from a base class that depends on the template
    // parameter.
    RestClient client{&this->network, this->time, this->settings, this->addresses};

    /** Starts a GET of the API's `path`; `answers` collects what it brings. */
    void start(const QString &path, QList<Answer> &answers)
    {
        // The query is split off and set on its own, so that its `?` is not escaped into the path;
        // "/subtitles?query=lanterns" gives the path "/subtitles" and the query "query=lanterns".
        QUrl url = RestClient::endpoint(client.baseAddress(), path.section(u'?', 0, 0));
        if (path.contains(u'?'))
            url.setQuery(path.section(u'?', 1));
        // `answers` is captured by reference, so the caller's list must outlive the request.
        client.request(RestClient::Verb::Get, url, {}, [&answers](const Answer &answer) { answers << answer; });
    }
    /** A GET of the API's `path` and its answer (none after 20 s of the event loop). */
    Answer get(const QString &path)
    {
        QList<Answer> answers;
        start(path, answers);
        // Gives up after 20 s and returns a default Answer.
        if (!QTest::qWaitFor([&] { return !answers.isEmpty(); }, 20000))
            return {};
        // Lets events queued along with the answer run before returning.
        QTest::qWait(0);
        return answers.first();
    }
};
using Harness = BasicHarness<FakeNetworkAccessManager>;
using LoopbackHarness = BasicHarness<QNetworkAccessManager>;
} // namespace

class tst_RestClient : public QObject
{
    Q_OBJECT

private slots:
    void theKeyAndTokenStayWithTheServicesOrigin();
    void anUnansweredRequestEndsAtTheTimeLimit();
    void tooManyRequestsIsRetriedOnceAfterTheRetryTime_data();
    void tooManyRequestsIsRetriedOnceAfterTheRetryTime();
    void anExpiredTokenIsDroppedAndTheRequestAskedOnceMore();
};

void tst_RestClient::theKeyAndTokenStayWithTheServicesOrigin()
{
    // Another host (another port of the loopback is another origin) records what reaches it.
    LoopbackHttpServer elsewhere([](const LoopbackHttpServer::Request &) { return jsonAnswer({{"data", 1}}); });
    bool awayFromTheService = false;
    LoopbackHttpServer service([&](const LoopbackHttpServer::Request &request) {
        // Compares only the path part of the target, because the query varies.
        const QByteArray path = request.target.split('?').first();
        if (path == "/api/v1/subtitles" && awayFromTheService)
            return redirectTo(elsewhere.url(QString::fromLatin1(request.target)));
        // The redirect within the same origin keeps the query: "/api/v1/subtitles?query=lanterns"
        // becomes "/api/v1/moved?query=lanterns".
        if (path == "/api/v1/subtitles") // within the service's origin: followed, with the key and token
            return redirectTo(QUrl(QString::fromLatin1("/api/v1/moved" + request.target.mid(path.size()))), 301);
        return jsonAnswer({{"data", 1}});
    });
    // Runs with the override on and the base address pointed at the loopback service's /api/v1.
    LoopbackHarness h(true, service.url(u"/api/v1"_s));
    h.client.openSession(token, QString());
    Answer answer = h.get(u"/subtitles?query=lanterns"_s);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.json().value("data").toInt(), 1);
    // The redirect was followed, and the moved request still carried the key and the token.
    QCOMPARE(service.requests.last().target, QByteArray("/api/v1/moved?query=lanterns"));
    QCOMPARE(service.requests.last().headers.value("api-key"), apiKey.toUtf8());
    QCOMPARE(service.requests.last().headers.value("authorization"), "Bearer " + token.toUtf8());

    awayFromTheService = true;
    LogCapture log;
    answer = h.get(u"/subtitles?query=lanterns"_s);
    // A refused redirect gives an answer with no body, and `describe` turns it into the message.
    QVERIFY(!answer.body);
    QCOMPARE(elsewhere.requests.size(), 0); // refused before anything was sent there
    const QString message = RestClient::describe(answer).message;
    QVERIFY2(message.contains(u"redirected the request to another host (127.0.0.1)"_s), qPrintable(message));
    // The log names only the foreign host.
    QVERIFY(log.lines.contains(u"Refused a redirect to another host: 127.0.0.1"_s));
    const QString all = log.lines.join(u'\n');
    QVERIFY(!all.contains(apiKey) && !all.contains(token));
    // The service's own requests carried both.
    const LoopbackHttpServer::Request &asked = service.requests.last();
    QCOMPARE(asked.headers.value("api-key"), apiKey.toUtf8());
    QCOMPARE(asked.headers.value("authorization"), "Bearer " + token.toUtf8());
}

void tst_RestClient::anUnansweredRequestEndsAtTheTimeLimit()
{
    Harness h;
    // The fake never replies, so only the client's own time limit can end the request.
    h.network.defaultResponse.never = true;
    QList<Answer> answers;
    h.start(u"/subtitles"_s, answers);
    QCOMPARE(h.network.requests.size(), 1);
    // A deadline from the request on: the last millisecond before it still waits.
    h.time.runFor(NetworkLimits::transferTimeLimit - std::chrono::milliseconds(1));
    QTest::qWait(5);
    QVERIFY(answers.isEmpty());
    // One millisecond short of the limit, the reply is still open.
    QCOMPARE(h.network.pendingReplies(), 1);
    h.time.runFor(std::chrono::milliseconds(1));
    // Checked with no wait: the last millisecond delivers the timed-out answer inside `runFor`.
    QCOMPARE(answers.size(), 1);
    QVERIFY(answers.first().timedOut);
    QVERIFY(!answers.first().body);
    const RestClient::Failure failure = RestClient::describe(answers.first());
    // A time-out gets no failure kind of its own, only the message.
    QCOMPARE(failure.kind, SubtitleProvider::FailureKind::None);
    QCOMPARE(failure.message, u"Timed out. Perhaps try again in a few minutes."_s);
    QCOMPARE(h.network.pendingReplies(), 0); // the request was ended, not left behind
    // A whole further limit passes with no second request and no second answer.
    h.time.runFor(NetworkLimits::transferTimeLimit);
    QTest::qWait(5);
    QCOMPARE(h.network.requests.size(), 1); // and not asked again
    QCOMPARE(answers.size(), 1);
}

void tst_RestClient::tooManyRequestsIsRetriedOnceAfterTheRetryTime_data()
{
    // A null array stands for no header, unlike "0", which sends one.
    QTest::addColumn<QByteArray>("retryAfter"); // the answer's Retry-After, or none
    QTest::addColumn<int>("waitMs");            // 0: longer than the client waits
    QTest::newRow("one second") << QByteArray("1") << 1000;
    QTest::newRow("a few seconds") << QByteArray("7") << 7000;
    // A missing header or a value of 0 both mean one second.
    QTest::newRow("none: a second") << QByteArray() << 1000;
    QTest::newRow("zero: a second") << QByteArray("0") << 1000;
    QTest::newRow("the longest honoured") << QByteArray("60") << 60000;
    // 61 s is more than the client waits, so the 429 is reported at once.
    QTest::newRow("longer: not retried") << QByteArray("61") << 0;
}

void tst_RestClient::tooManyRequestsIsRetriedOnceAfterTheRetryTime()
{
    QFETCH(QByteArray, retryAfter);
    QFETCH(int, waitMs);
    Response busy = json({{"message", "Throttle limit reached"}}, 429);
    // `isNull`, not `isEmpty`, keeps the "0" row sending its header.
    if (!retryAfter.isNull())
        busy.headers = {{"Retry-After", retryAfter}};
    const auto tooMany = [](const Answer &answer) { return RestClient::describe(answer); };
    if (waitMs == 0) { // reported at once
        Harness h;
        h.network.defaultResponse = busy;
        const Answer answer = h.get(u"/subtitles"_s);
        QCOMPARE(answer.status, 429);
        QCOMPARE(h.network.requests.size(), 1);
        QCOMPARE(tooMany(answer).kind, SubtitleProvider::FailureKind::TooManyRequests);
        // The message passes on the service's 61 seconds.
        QVERIFY(tooMany(answer).message.contains(u"in 61 seconds"_s));
        return;
    }
    const std::chrono::milliseconds wait(waitMs);
    {
        Harness h;
        // Only the first request gets the 429; the retry succeeds.
        h.network.respond = [&](const Recorded &) { return h.network.requests.size() == 1 ? busy : json({{"data", 1}}); };
        QList<Answer> answers;
        h.start(u"/subtitles"_s, answers);
        QTRY_VERIFY(h.network.pendingReplies() == 0);
        QTest::qWait(5);
        h.time.runFor(wait - std::chrono::milliseconds(1));
        QTest::qWait(5);
        // At 1 ms short of the retry time, the retry has not been sent.
        QCOMPARE(h.network.requests.size(), 1); // not before the retry time
        QVERIFY(answers.isEmpty());
        h.time.runFor(std::chrono::milliseconds(1));
        // Checked with no wait: reaching the retry time sends the retry inside `runFor`.
        QCOMPARE(h.network.requests.size(), 2);
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first().status, 200);
        QCOMPARE(h.network.requests.at(1).url(), h.network.requests.at(0).url());
        // The retry goes to the same address and carries the key again.
        QCOMPARE(h.network.requests.at(1).request.rawHeader("Api-Key"), apiKey.toUtf8());
    }
    {
        Harness h;
        // Every request gets the 429, so the retry fails as well.
        h.network.defaultResponse = busy;
        QList<Answer> answers;
        h.start(u"/subtitles"_s, answers);
        QTRY_VERIFY(h.network.pendingReplies() == 0);
        h.time.runFor(wait);
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(h.network.requests.size(), 2); // once more, not again and again
        // Two more minutes bring no third attempt.
        h.time.runFor(std::chrono::minutes(2));
        QTest::qWait(5);
        QCOMPARE(h.network.requests.size(), 2);
        QCOMPARE(answers.size(), 1);
        QCOMPARE(tooMany(answers.first()).kind, SubtitleProvider::FailureKind::TooManyRequests);
        // Retry-After values above 1 are quoted in seconds ("7" gives "in 7 seconds"); "1", "0"
        // and no header give "in a moment".
        QVERIFY(tooMany(answers.first()).message.contains(retryAfter.toInt() > 1 ? u"in %1 seconds"_s.arg(waitMs / 1000)
                                                                                  : u"in a moment"_s));
    }
}

void tst_RestClient::anExpiredTokenIsDroppedAndTheRequestAskedOnceMore()
{
    Harness h;
    h.client.openSession(token, u"api.opensubtitles.com"_s);
    QSignalSpy refused(&h.client, &RestClient::tokenRefused);
    // Requests with a token are refused, and anonymous ones succeed.
    h.network.respond = [&](const Recorded &request) {
        if (request.request.hasRawHeader("Authorization"))
            return json({{"message", "Invalid token"}}, 401);
        return json({{"data", 1}});
    };
    // The caller sees only the 200 of the request sent again, not the 401 before it.
    QCOMPARE(h.get(u"/subtitles"_s).status, 200);
    QCOMPARE(h.network.requests.size(), 2);
    QCOMPARE(h.network.requests.first().url().host(), u"api.opensubtitles.com"_s);
    // The retry leaves the session host for the default base address and carries no token.
    QCOMPARE(h.network.requests.last().url().host(), u"api.test"_s);
    QVERIFY(!h.network.requests.last().request.hasRawHeader("Authorization"));
    // Both the token and the session host are cleared, and `tokenRefused` is emitted once.
    QCOMPARE(refused.size(), 1);
    QVERIFY(h.client.token().isEmpty());
    QVERIFY(h.client.sessionHost().isEmpty());
}

QTEST_GUILESS_MAIN(tst_RestClient)
#include "tst_RestClient.moc"
