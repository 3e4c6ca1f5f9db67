/*
 * Tests the XML-RPC subtitle search client. Each search runs a LogIn call when no token is kept,
 * then a SearchSubtitles call, and the tests check the request bodies, the callbacks the caller
 * sees, the analytics events, and the stored result, token and in-call state. Most tests use
 * Harness, whose fake network answers each request by its method name and whose manual clock fires
 * time-outs only when a test steps it. A few use LoopbackService, which sends real HTTP to a local
 * server that answers calls by their order. Tests run in declaration order, so the German
 * translation installed by messagesAreTranslated affects only the tests after it.
 */
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "model/LanguageCatalogue.h"
#include "platform/Logging.h"
#include "platform/NetworkLimits.h"
#include "platform/XmlRpcCodec.h"
#include "platform/XmlRpcConnectionManager.h"
#include "platform/Translations.h"
#include "platform/UserSettings.h"
#include "service/XmlRpcSubtitleService.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"
#include "support/TestUserSettings.h"

using Response = FakeNetworkAccessManager::Response;

namespace {
// Expected for faults, non-200 statuses and transport failures; transport failures append their
// error text in parentheses, as transportFailureAtLogIn shows.
const QString generic = QStringLiteral("Received an error. Perhaps try again a little later.");
// Expected when a call stays unanswered for NetworkLimits::transferTimeLimit.
const QString timedOut = QStringLiteral("Timed out. Perhaps try again in a few minutes.");

// Wraps a value as an XML-RPC method response; the other Response members keep their defaults.
Response xmlRpc(const QVariant &value)
{
    Response response;
    response.body = XmlRpcCodec::writeResponse(value);
    return response;
}

// One search record with downloads as text; searchOutcomes shows that records whose format is not
// "srt" are dropped and that the rest are ordered by download count, so "250" comes before "10".
QVariantMap srt(const QString &id, const QString &downloads, const QString &format = QStringLiteral("srt"))
{
    return {{"SubFormat", format}, {"IDSubtitleFile", id}, {"SubDownloadsCnt", downloads}, {"MovieName", "Film"},
            {"SubLanguageID", "eng"}, {"IDMovieImdb", "42"}, {"SubDownloadLink", "http://dl.test/en/download/filead/" + id + ".gz"}};
}

// An invalid `data` leaves the member out entirely, which is not the same answer as data false or
// an empty array.
Response searchAnswer(const QString &status, const QVariant &data)
{
    QVariantMap answer{{"status", status}, {"seconds", 0.1}};
    if (data.isValid())
        answer.insert("data", data);
    return xmlRpc(answer);
}

// Dereferences the parsed call, so the recorded body must be a readable XML-RPC call.
QString method(const FakeNetworkAccessManager::Recorded &request)
{
    return XmlRpcCodec::readCall(request.body)->methodName;
}

/** The XML-RPC service on a loopback server: a test answers each call by its number (0: the first). */
struct LoopbackService
{
    using Answer = LoopbackHttpServer::Answer;
    // Set by each test before the first request; `call` is 0 for the first request the server
    // receives.
    std::function<Answer(int call, const XmlRpcCodec::Call &)> answer;
    // Method names in arrival order; the handler's index is the list size after appending.
    QStringList calls;
    // The name is appended before `answer` runs, so the first request gets index 0 and a retry
    // gets the next number.
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request &request) {
        const auto call = XmlRpcCodec::readCall(request.body);
        calls << call->methodName;
        return answer(int(calls.size()) - 1, *call);
    }};
    /** A client of this service over real HTTP. */
    QNetworkAccessManager network;
    ManualTimeSource time;
    RecordingAnalytics analytics;
    TestUserSettings settings;
    // Uses a real QNetworkAccessManager, so replies arrive over HTTP on the event loop instead of
    // from the fake.
    XmlRpcSubtitleService client{&network, time, analytics, settings, ServiceAddresses::fromBuildSettings()};

    // Points the client at the loopback server's port in place of the address from the build
    // settings.
    LoopbackService() { client.URL = server.url(QStringLiteral("/xml-rpc")); }

    // Marks the answer as text/xml, unlike the HTML pages the tests send for failures.
    static Answer xmlRpc(const QVariant &value)
    {
        Answer answer;
        answer.headers = {{"Content-Type", "text/xml"}};
        answer.body = XmlRpcCodec::writeResponse(value);
        return answer;
    }
    /** The service's ordinary answers: a token for LogIn, one result for SearchSubtitles. */
    static Answer normal(const XmlRpcCodec::Call &call)
    {
        // LogIn gets a token and every other method gets one srt record, so a search after a
        // log-in ends with one result.
        if (call.methodName == u"LogIn")
            return xmlRpc(QVariantMap{{"token", "real-token"}, {"status", "200 OK"}});
        return xmlRpc(QVariantMap{{"status", "200 OK"}, {"data", QVariantList{srt("7", "70")}}});
    }
};

/**
 * The client over a fake network and a manual clock (its time-outs fire only when a test steps the
 * clock); records callbacks with the message the caller would read.
 */
struct Harness
{
    FakeNetworkAccessManager network;
    ManualTimeSource time;
    RecordingAnalytics analytics;
    TestUserSettings settings;
    XmlRpcSubtitleService service{&network, time, analytics, settings, ServiceAddresses::fromBuildSettings()};
    // Read when each request arrives, because `respond` captures `this`; a test that replaces
    // `login` or `search` before start() changes the next answer.
    Response login = xmlRpc(QVariantMap{{"token", "tok123"}, {"status", "200 OK"}});
    Response search = searchAnswer("200 OK", QVariantList{srt("1", "10")});
    QStringList callbacks;

    Harness()
    {
        service.URL = QUrl(QStringLiteral("http://service.test/xml-rpc"));
        // Any method other than LogIn gets `search`.
        network.respond = [this](const FakeNetworkAccessManager::Recorded &request) {
            return method(request) == u"LogIn" ? login : search;
        };
    }

    // The default text "Film" is the title that appears in the "No search results for Film."
    // message.
    void start(const QString &text = QStringLiteral("Film"), const QString &season = {}, const QString &episode = {})
    {
        // Cleared so each test sees only this search's callbacks; the error callback reads
        // errorMessage at the moment it is called.
        callbacks.clear();
        service.searchSubtitles(text, season, episode, [this] { callbacks << "data"; },
                                [this] { callbacks << "error: " + service.errorMessage; });
    }

    /** Waits until no call is under way and no reply is pending. */
    bool settle()
    {
        // Returns false when the service is still mid-call or a reply is pending after 5000 ms.
        const bool settled = QTest::qWaitFor([this] { return !service.midCall && network.pendingReplies() == 0; }, 5000);
        // Lets queued events run after the condition holds, so an extra late callback would show
        // in the checks that follow.
        QTest::qWait(5);
        return settled;
    }

    // Formats each analytics call as name(msg), with empty parentheses when there is no msg
    // parameter.
    QStringList events() const
    {
        QStringList names;
        for (const auto &call : analytics.calls)
            names << call.name + "(" + call.parameters.value("msg") + ")";
        return names;
    }
};
} // namespace

class tst_XmlRpcSubtitleServiceSearch : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once before every test slot.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Cinecue"));
        QCoreApplication::setApplicationName(QStringLiteral("Cinecue"));
    }

    // A client that has made no call has no call types, token, results or subtitle id.
    void newClient()
    {
        Harness h;
        QVERIFY(!h.service.midCall);
        QCOMPARE(h.service.callType, QString());
        QCOMPARE(h.service.pendingCallType, QString());
        QCOMPARE(h.service.token, QString());
        QVERIFY(h.service.result.isEmpty());
        QVERIFY(!h.service.IDSubtitleFile.has_value());
        // A second client is built because Harness overwrites its own client's URL in the
        // constructor; the default path is /xml-rpc.
        QCOMPARE(XmlRpcSubtitleService(&h.network, h.time, h.analytics, h.settings, ServiceAddresses::fromBuildSettings()).URL.path(), QStringLiteral("/xml-rpc"));
    }

    void requestBodies_data()
    {
        // An invalid QVariant means setUserLanguages is never called, so the client must fall back
        // to preferredLanguages.
        QTest::addColumn<QVariant>("stored"); // the "userLanguages" list, or invalid when never saved
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("season");
        QTest::addColumn<QString>("episode");
        QTest::addColumn<QString>("filter");
        // A stored list is sent joined by commas, whatever the device languages are.
        QTest::newRow("film, stored list") << QVariant(QStringList{"eng", "pob", "fre"}) << QStringList{"de-DE"} << "" << "" << "eng,pob,fre";
        // Season "2" and episode "x7" are sent exactly as typed.
        QTest::newRow("series, typed texts unchecked") << QVariant(QStringList{"eng"}) << QStringList{"en-US"} << "2" << "x7" << "eng";
        // With fr-FR then en-US preferred and nothing stored, the filter is "fre".
        QTest::newRow("no stored list: device default") << QVariant() << QStringList{"fr-FR", "en-US"} << "" << "" << "fre";
        // An empty stored list gives an empty filter instead of falling back to the device
        // languages.
        QTest::newRow("empty stored list") << QVariant(QStringList{}) << QStringList{"fr-FR"} << "" << "" << "";
    }
    void requestBodies()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, preferred);
        QFETCH(QString, season);
        QFETCH(QString, episode);
        QFETCH(QString, filter);
        Harness h;
        if (stored.isValid())
            h.settings.setUserLanguages(stored.toStringList());
        h.service.preferredLanguages = preferred;
        h.start(QStringLiteral("The Clock"), season, episode);
        // Right after start() with no token, the call in flight is the log-in and the search waits
        // as the pending call.
        QVERIFY(h.service.midCall);
        QCOMPARE(h.service.callType, QStringLiteral("call login"));
        QCOMPARE(h.service.pendingCallType, QStringLiteral("call search"));
        QVERIFY(h.settle());
        QCOMPARE(h.network.requests.size(), 2);

        for (const auto &request : h.network.requests) {
            QCOMPARE(request.operation, QNetworkAccessManager::PostOperation);
            QCOMPARE(request.url(), QUrl(QStringLiteral("http://service.test/xml-rpc")));
        }
        const auto login = XmlRpcCodec::readCall(h.network.requests[0].body);
        QCOMPARE(login->methodName, QStringLiteral("LogIn"));
        // LogIn sends two empty strings, the language "eng" and the client name with its version.
        QCOMPARE(login->parameters, (QVariantList{QString(), QString(), QStringLiteral("eng"), QStringLiteral("Cinecue v2.0")}));
        // XML-RPC encodes value types, so each parameter must be sent as a string.
        for (const QVariant &parameter : login->parameters)
            QCOMPARE(parameter.typeId(), QMetaType::QString);

        const auto search = XmlRpcCodec::readCall(h.network.requests[1].body);
        QCOMPARE(search->methodName, QStringLiteral("SearchSubtitles"));
        QCOMPARE(search->parameters.size(), 3);
        QCOMPARE(search->parameters[0], QVariant(QStringLiteral("tok123")));
        const QVariantList queries = search->parameters[1].toList();
        QCOMPARE(queries.size(), 1);
        const QVariantMap query = queries[0].toMap();
        // Season and episode are sent even when empty, and every member is a string.
        QCOMPARE(query, (QVariantMap{{"query", "The Clock"}, {"sublanguageid", filter}, {"season", season}, {"episode", episode}}));
        for (const QVariant &member : query)
            QCOMPARE(member.typeId(), QMetaType::QString);
        // The limit is the text "100", not an integer.
        QCOMPARE(search->parameters[2].toMap(), (QVariantMap{{"limit", "100"}}));
        QCOMPARE(search->parameters[2].toMap().value("limit").typeId(), QMetaType::QString);
        // languagesString keeps the filter that was sent.
        QCOMPARE(h.service.languagesString, filter);
    }

    void searchOutcomes_data()
    {
        QTest::addColumn<Response>("answer");
        QTest::addColumn<QStringList>("callbacks");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("results");
        const QString none = QStringLiteral("No search results for Film.");
        // Of three records the "sub" one is dropped, which leaves 2; they are ordered by download
        // count.
        QTest::newRow("results") << searchAnswer("200 OK", QVariantList{srt("1", "10"), srt("2", "250"), srt("3", "9", "sub")})
                                 << QStringList{"data"} << QStringList{"SearchSuccessResults()"} << 2;
        // Data false reports the no-results message through the error callback and then calls the
        // data callback, which logs two events.
        QTest::newRow("data false") << searchAnswer("200 OK", false) << QStringList{"error: " + none, "data"}
                                    << QStringList{"SearchFailure(" + none + ")", "SearchSuccessNoResults()"} << 0;
        QTest::newRow("data empty array") << searchAnswer("200 OK", QVariantList{}) << QStringList{"error: " + none, "data"}
                                          << QStringList{"SearchFailure(" + none + ")", "SearchSuccessNoResults()"} << 0;
        QTest::newRow("no srt results") << searchAnswer("200 OK", QVariantList{srt("1", "5", "sub"), srt("2", "5", "ssa")})
                                        << QStringList{"error: " + none, "data"}
                                        << QStringList{"SearchFailure(" + none + ")", "SearchSuccessNoResults()"} << 0;
        // A non-200 status ignores the records, gives the generic message and logs SearchProblem.
        QTest::newRow("bad status with results") << searchAnswer("401 Unauthorized", QVariantList{srt("1", "10")})
                                                 << QStringList{"error: " + generic, "data"}
                                                 << QStringList{"SearchFailure(" + generic + ")", "SearchProblem()"} << 0;
        // When there is no data array, the no-results message wins over the bad status.
        QTest::newRow("bad status, data false") << searchAnswer("503 Service Unavailable", false)
                                                << QStringList{"error: " + none, "data"}
                                                << QStringList{"SearchFailure(" + none + ")", "SearchSuccessNoResults()"} << 0;
        // A status that is not text does not block an array of records.
        QTest::newRow("status not a text") << xmlRpc(QVariantMap{{"status", 500}, {"data", QVariantList{srt("1", "1")}}})
                                           << QStringList{"data"} << QStringList{"SearchSuccessResults()"} << 1;
        // A data member that is neither an array nor absent counts as no results.
        QTest::newRow("data neither array nor nothing") << searchAnswer("200 OK", QStringLiteral("later"))
                                                        << QStringList{"error: " + none, "data"}
                                                        << QStringList{"SearchFailure(" + none + ")", "SearchSuccessNoResults()"} << 0;
        Response fault;
        fault.body = XmlRpcCodec::writeFault(503, QStringLiteral("Service Unavailable"));
        // A fault ends the call like a failure: the earlier results stay.
        QTest::newRow("fault") << fault << QStringList{"error: " + generic} << QStringList{"SearchFailure(" + generic + ")"} << 1;
    }
    void searchOutcomes()
    {
        QFETCH(Response, answer);
        QFETCH(QStringList, callbacks);
        QFETCH(QStringList, events);
        QFETCH(int, results);
        Harness h;
        // With two languages stored, every event's "languages" parameter must be "eng,fre".
        h.settings.setUserLanguages({"eng", "fre"});
        h.start(); // a first search that finds something, so that emptying `result` shows
        QVERIFY(h.settle());
        QCOMPARE(h.service.result.size(), 1);
        // Cleared so only the second search's events are compared.
        h.analytics.calls.clear();

        h.search = answer;
        h.start();
        QVERIFY(h.settle());
        QCOMPARE(h.callbacks, callbacks);
        QCOMPARE(h.events(), events);
        for (const auto &call : h.analytics.calls)
            QCOMPARE(call.parameters.value("languages"), QStringLiteral("eng,fre"));
        QCOMPARE(h.service.result.size(), qsizetype(results));
        QVERIFY(!h.service.midCall);
        // The timer is gone once the call ends, whatever the outcome.
        QVERIFY(!h.service.timer);
        // Only the "results" row expects 2 records.
        if (results == 2)
            QCOMPARE(h.service.result[0].IDSubtitleFile, QStringLiteral("2")); // largest download count first
    }

    void logLines()
    {
        Harness h;
        // QTest fails a test when an ignored message is never emitted, so these calls also assert
        // the log lines.
        QTest::ignoreMessage(QtInfoMsg, "Successful login response");
        QTest::ignoreMessage(QtInfoMsg, "Successful search response");
        h.start();
        QVERIFY(h.settle());
        // A fault logs its code and its string as two separate info lines.
        h.search.body = XmlRpcCodec::writeFault(4, QStringLiteral("Too busy"));
        QTest::ignoreMessage(QtInfoMsg, "Fault code: 4");
        QTest::ignoreMessage(QtInfoMsg, "Fault string: Too busy");
        h.start();
        QVERIFY(h.settle());
    }

    void transportFailureAtLogIn()
    {
        Harness h;
        // Fails the log-in with a host error, so no search call is ever sent.
        h.login = FakeNetworkAccessManager::failure(QNetworkReply::HostNotFoundError, QStringLiteral("Host service.test not found"));
        QTest::ignoreMessage(QtInfoMsg, "Error: Host service.test not found");
        h.start();
        QVERIFY(h.settle());
        // The transport's error text is appended to the generic message in parentheses.
        QCOMPARE(h.callbacks, QStringList{"error: " + generic + " (Host service.test not found)"});
        QCOMPARE(h.network.requests.size(), 1); // no search call
        QVERIFY(h.analytics.calls.isEmpty()); // the call under way was the log-in
        // thereWasAnError stays set after the call has ended.
        QVERIFY(h.service.thereWasAnError);
        QVERIFY(!h.service.timer);
    }

    void failureThenBody_data()
    {
        QTest::addColumn<bool>("atLogIn");
        QTest::addColumn<Response>("answer");
        QTest::addColumn<QString>("second");
        Response blockPage;
        // An HTML page instead of XML-RPC; this block page yields the network-blocking message.
        blockPage.body = "<html><body>Blocked. <a href=\"http://block.opendns.com/?u=x\">Why?</a></body></html>";
        QTest::newRow("block page at log-in") << true << blockPage << "Your network is blocking access to opensubtitles.";
        QTest::newRow("block page at search") << false << blockPage << "Your network is blocking access to opensubtitles.";
        Response serverError;
        serverError.status = 502;
        serverError.reason = "Bad Gateway";
        serverError.body = "<html>Bad gateway</html>";
        // A 502 gateway page leads to the generic message only.
        QTest::newRow("error page") << false << serverError << generic;
    }
    void failureThenBody()
    {
        QFETCH(bool, atLogIn);
        QFETCH(Response, answer);
        QFETCH(QString, second);
        Harness h;
        (atLogIn ? h.login : h.search) = answer;
        // The answer's size, not its contents (those only with --verbose).
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("ERROR response: %1 bytes").arg(answer.body.size())));
        h.start();
        QVERIFY(h.settle());
        // Two reports: the transport failure with its text in parentheses, then the message
        // derived from the body.
        QCOMPARE(h.callbacks.size(), 2);
        QVERIFY2(h.callbacks[0].startsWith("error: " + generic + " ("), qPrintable(h.callbacks[0]));
        QCOMPARE(h.callbacks[1], "error: " + second);
        QCOMPARE(h.service.errorMessage, second);
        // A failed log-in sends no search, and no analytics are logged for it.
        QCOMPARE(h.network.requests.size(), atLogIn ? 1 : 2);
        QCOMPARE(h.analytics.calls.size(), atLogIn ? 0 : 2); // "SearchFailure" for each report during the search
        QVERIFY(!h.service.midCall);
    }

    void failureBodyIsLoggedWhole_onlyWhenVerbose()
    {
        Logging::setVerbose(true);
        // The scope guard turns verbose logging off even when a QVERIFY returns early, so later
        // tests log quietly again.
        const auto quiet = qScopeGuard([] { Logging::setVerbose(false); });
        Harness h;
        h.search.body = "<html><body>Blocked here</body></html>";
        // In verbose mode the whole body is logged, followed by ", (null)".
        QTest::ignoreMessage(QtWarningMsg, "ERROR response: <html><body>Blocked here</body></html>, (null)");
        h.start();
        QVERIFY(h.settle());
        QCOMPARE(h.callbacks.size(), 2);
    }

    void timeOuts_data()
    {
        QTest::addColumn<bool>("atLogIn");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("log-in") << true << QStringList{};
        QTest::newRow("search") << false << QStringList{"SearchFailure(" + timedOut + ")"};
    }
    void timeOuts()
    {
        QFETCH(bool, atLogIn);
        QFETCH(QStringList, events);
        Harness h;
        (atLogIn ? h.login : h.search).never = true;
        h.start();
        if (!atLogIn) // the log-in answers; the search call has a time-out of its own
            QTRY_COMPARE(h.network.requests.size(), 2);
        // The manual clock hands out ManualTimer objects, so the test can check the interval and
        // step the time-out.
        auto *timer = qobject_cast<ManualTimer *>(h.service.timer);
        QVERIFY(timer && timer->isActive() && !timer->repeating);
        // A single-shot 30000 ms timer that matches NetworkLimits::transferTimeLimit.
        QCOMPARE(timer->interval, 30000);
        QCOMPARE(NetworkLimits::transferTimeLimit, std::chrono::milliseconds(30000));
        // Unanswered up to the last millisecond of the limit: still waiting.
        h.time.runFor(NetworkLimits::transferTimeLimit - std::chrono::milliseconds(1));
        // Lets any queued reply or callback run before the checks.
        QTest::qWait(5);
        QVERIFY(h.callbacks.isEmpty());
        QVERIFY(h.service.midCall);
        QCOMPARE(h.network.pendingReplies(), 1);
        // At the limit: the call ends, once.
        h.time.runFor(std::chrono::milliseconds(1));
        // Checked before settle(): the error callback runs within runFor, as the time-out fires.
        QCOMPARE(h.callbacks, QStringList{"error: " + timedOut});
        QVERIFY(h.settle());
        // Still one callback after settling, so the closed reply does not report again.
        QCOMPARE(h.callbacks, QStringList{"error: " + timedOut});
        // A time-out at log-in logs no event; only the search call logs SearchFailure.
        QCOMPARE(h.events(), events);
        QCOMPARE(h.network.pendingReplies(), 0); // the connection was closed
        QVERIFY(!h.service.timer);
        // The connection manager keeps no open connection after the time-out.
        QCOMPARE(h.service.connectionManager->openConnectionCount(), 0);
        QCOMPARE(h.network.requests.size(), atLogIn ? 1 : 2);
    }

    void keepsTheLogInToken()
    {
        Harness h;
        h.start();
        QVERIFY(h.settle());
        // The token from the first log-in is kept after a successful search.
        QCOMPARE(h.service.token, QStringLiteral("tok123"));
        QCOMPARE(h.network.requests.size(), 2);

        h.start(); // the token is reused: no log-in
        // With a kept token the call in flight is the search at once.
        QCOMPARE(h.service.callType, QStringLiteral("call search"));
        QVERIFY(h.settle());
        QCOMPARE(h.network.requests.size(), 3);
        QCOMPARE(method(h.network.requests[2]), QStringLiteral("SearchSubtitles"));
        // The reused token is the first parameter of the search.
        QCOMPARE(XmlRpcCodec::readCall(h.network.requests[2].body)->parameters[0], QVariant("tok123"));
        QCOMPARE(h.callbacks, QStringList{"data"});
    }

    void anExpiredSessionLogsInAgain_data()
    {
        QTest::addColumn<QString>("status");
        // When false, the token is cleared before the second search, so it logs in first.
        QTest::addColumn<bool>("keptToken"); // the second search uses the first one's token
        QTest::addColumn<bool>("freshTokenRefused");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QStringList>("callbacks");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("tokenAfter");
        const QStringList retried{"SearchSubtitles", "LogIn", "SearchSubtitles"};
        const QStringList reported{"error: " + generic, "data"};
        const QStringList problem{"SearchFailure(" + generic + ")", "SearchProblem()"};
        // A refused kept token triggers one new log-in and one retry; only the retry's outcome is
        // reported.
        QTest::newRow("406, kept token: retried") << "406 No session" << true << false << retried << QStringList{"data"}
                                                  << QStringList{"SearchSuccessResults()"} << "tok2";
        QTest::newRow("401, kept token: retried") << "401 Unauthorized" << true << false << retried << QStringList{"data"}
                                                  << QStringList{"SearchSuccessResults()"} << "tok2";
        // If the retry is refused too, the error is reported and the token is cleared.
        QTest::newRow("refused again after the new log-in") << "406 No session" << true << true << retried << reported << problem << "";
        // A token fresh from a log-in that is refused gets no retry.
        QTest::newRow("refused right after a log-in") << "406 No session" << false << true
                                                      << QStringList{"LogIn", "SearchSubtitles"} << reported << problem << "";
        // A 503 status is no session error, so there is no new log-in and tok1 stays.
        QTest::newRow("other status, kept token") << "503 Service Unavailable" << true << false
                                                  << QStringList{"SearchSubtitles"} << reported << problem << "tok1";
    }
    void anExpiredSessionLogsInAgain()
    {
        QFETCH(QString, status);
        QFETCH(bool, keptToken);
        QFETCH(bool, freshTokenRefused);
        QFETCH(QStringList, methods);
        QFETCH(QStringList, callbacks);
        QFETCH(QStringList, events);
        QFETCH(QString, tokenAfter);
        Harness h;
        // Each log-in hands out a new token; searches with a refused token get `status`.
        int logins = 0;
        QStringList refused;
        // Each LogIn returns tok1, tok2 and so on, numbered by a counter; a search whose first
        // parameter is a refused token gets `status`.
        h.network.respond = [&](const FakeNetworkAccessManager::Recorded &request) {
            if (method(request) == u"LogIn")
                return xmlRpc(QVariantMap{{"token", "tok" + QString::number(++logins)}, {"status", "200 OK"}});
            const QString token = XmlRpcCodec::readCall(request.body)->parameters.value(0).toString();
            // Refused 503 answers carry one record, so the row shows that the records are ignored
            // under a bad status.
            return refused.contains(token) ? searchAnswer(status, status.startsWith(u"503") ? QVariant(QVariantList{srt("1", "1")}) : QVariant())
                                           : h.search;
        };
        h.start();
        QVERIFY(h.settle());
        QCOMPARE(h.service.token, QStringLiteral("tok1"));
        // Marked refused only after the first search, so that search succeeds and keeps tok1.
        refused << "tok1";
        if (freshTokenRefused)
            refused << "tok2";
        // Clearing the token makes the second search log in and receive tok2.
        if (!keptToken)
            h.service.token.clear();
        h.analytics.calls.clear();
        const qsizetype before = h.network.requests.size();

        h.start();
        QVERIFY(h.settle());
        QStringList sent;
        // Only the requests sent by the second search are compared.
        for (qsizetype i = before; i < h.network.requests.size(); ++i)
            sent << method(h.network.requests[i]);
        QCOMPARE(sent, methods);
        QCOMPARE(h.callbacks, callbacks); // nothing is reported before the second try's outcome
        QCOMPARE(h.events(), events);
        QVERIFY(!h.service.midCall);
        QCOMPARE(h.service.token, tokenAfter); // empty: the next search logs in again
        if (callbacks == QStringList{"data"}) {
            // A successful retry searched with the second log-in's token.
            QCOMPARE(XmlRpcCodec::readCall(h.network.requests.last().body)->parameters[0], QVariant("tok2"));
            QCOMPARE(h.service.result.size(), 1);
        }
    }

    void aLateBodyBelongsToItsOwnCall()
    {
        // The first answer is a gateway's error page. The error callback searches again at once,
        // before the failed call's body has been delivered.
        LoopbackService service;
        // Call 0 is the first LogIn, answered with a 502 HTML page; every later call gets the
        // normal answer.
        service.answer = [](int call, const XmlRpcCodec::Call &request) {
            if (call > 0)
                return LoopbackService::normal(request);
            LoopbackHttpServer::Answer page;
            page.status = 502;
            page.reason = "Bad Gateway";
            page.headers = {{"Content-Type", "text/html"}};
            page.body = "<html><body><h1>502 Bad Gateway</h1></body></html>";
            return page;
        };
        XmlRpcSubtitleService &client = service.client;
        QStringList callbacks;
        bool searchedAgain = false;
        std::function<void()> onData = [&] { callbacks << "data"; };
        std::function<void()> onError = [&] {
            callbacks << "error: " + client.errorMessage;
            // std::exchange allows one new search only, from inside the first error callback.
            if (!std::exchange(searchedAgain, true))
                client.searchSubtitles("Night Train", "", "", onData, onError);
        };
        client.searchSubtitles("Night Train", "", "", onData, onError);
        // Real HTTP needs event-loop time, so this waits up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(callbacks.contains("data") && !client.midCall, 10000);
        QTest::qWait(20); // nothing more may follow

        // One error and one data callback: the failed reply's late body does not report again or
        // disturb the new search.
        QCOMPARE(callbacks.size(), 2);
        QVERIFY2(callbacks[0].startsWith("error: " + generic + " ("), qPrintable(callbacks[0]));
        QCOMPARE(callbacks[1], QStringLiteral("data"));
        // The failed log-in is sent again by the new search, which then runs its search call.
        QCOMPARE(service.calls, (QStringList{"LogIn", "LogIn", "SearchSubtitles"}));
        QCOMPARE(client.token, QStringLiteral("real-token"));
        QCOMPARE(client.result.size(), 1);
        // The successful search clears the message left by the failure.
        QCOMPARE(client.errorMessage, QString());
        QStringList events;
        for (const auto &call : service.analytics.calls)
            events << call.name;
        // Only the new search logs an event, because the failure happened at log-in.
        QCOMPARE(events, QStringList{"SearchSuccessResults"});
    }

    void anAuthenticationChallengeEndsTheCallOnce_data()
    {
        QTest::addColumn<int>("challengedCall"); // 0: the log-in, 1: the search
        QTest::addColumn<QStringList>("events");
        QTest::newRow("at log-in") << 0 << QStringList{};
        QTest::newRow("at search") << 1 << QStringList{"SearchFailure(" + generic + ")"};
    }
    void anAuthenticationChallengeEndsTheCallOnce()
    {
        QFETCH(int, challengedCall);
        QFETCH(QStringList, events);
        LoopbackService service;
        // The challenged call gets a 401 with a WWW-Authenticate header; the other calls get
        // normal answers.
        service.answer = [&](int call, const XmlRpcCodec::Call &request) {
            if (call != challengedCall)
                return LoopbackService::normal(request);
            LoopbackHttpServer::Answer challenge;
            challenge.status = 401;
            challenge.reason = "Unauthorized";
            challenge.headers = {{"WWW-Authenticate", "Basic realm=\"xml-rpc\""}, {"Content-Type", "text/html"}};
            challenge.body = "<html><body>401 Authorization Required</body></html>";
            return challenge;
        };
        XmlRpcSubtitleService &client = service.client;
        QStringList callbacks;
        client.searchSubtitles("Film", "", "", [&] { callbacks << "data"; },
                               [&] { callbacks << "error: " + client.errorMessage; });
        QTRY_VERIFY_WITH_TIMEOUT(!callbacks.isEmpty(), 10000); // at once: the clock never moved
        QTest::qWait(20);                                      // nothing more may follow
        // The challenge ends the call with the generic message alone, with no text in parentheses.
        QCOMPARE(callbacks, QStringList{"error: " + generic});
        QStringList seen;
        for (const auto &call : service.analytics.calls)
            seen << call.name + "(" + call.parameters.value("msg") + ")";
        QCOMPARE(seen, events);
        // No request follows the challenged call.
        QCOMPARE(service.calls.size(), challengedCall + 1);
        QVERIFY(!client.midCall);
        QVERIFY(!client.timer);
    }

    // After the tests that compare English messages: the German translation stays installed.
    void messagesAreTranslated()
    {
        // Returns true when the German translation is installed; it stays installed for the tests
        // that follow.
        QVERIFY(Translations::install(*QCoreApplication::instance(), QLocale(QLocale::German, QLocale::Germany)));
        Harness h;
        // An unanswered log-in, so that a full step of the clock ends it with the translated
        // time-out message.
        h.login.never = true;
        h.start();
        h.time.runFor(NetworkLimits::transferTimeLimit);
        QVERIFY(h.settle());
        QCOMPARE(h.callbacks, QStringList{"error: Zeitüberschreitung. Versuche es in ein paar Minuten noch einmal."});
        h.login = FakeNetworkAccessManager::failure(QNetworkReply::HostNotFoundError, QStringLiteral("Host not found"));
        h.start();
        QVERIFY(h.settle());
        // The generic text is translated, while the transport's error text is appended as given.
        QCOMPARE(h.callbacks, QStringList{"error: Ein Fehler ist aufgetreten. Versuche es etwas später noch einmal. (Host not found)"});
    }

    void aCancelledSearchEndsAndItsLateAnswerIsDropped_data()
    {
        QTest::addColumn<bool>("keptToken");
        QTest::newRow("during the log-in") << false;
        QTest::newRow("during the search, with a kept token") << true;
    }
    void aCancelledSearchEndsAndItsLateAnswerIsDropped()
    {
        QFETCH(bool, keptToken);
        Harness h;
        if (keptToken) {
            h.start();
            QVERIFY(h.settle());
            QCOMPARE(h.service.token, QStringLiteral("tok123"));
        }
        // The delay keeps the reply pending, so cancelSearch runs while the call is in flight.
        h.login.delayMs = 100;
        h.search.delayMs = 100;
        const auto requests = h.network.requests.size();
        h.start(QStringLiteral("Late"));
        QVERIFY(h.service.midCall);
        // Cancelling ends the call at once and removes its timer.
        h.service.cancelSearch();
        QVERIFY(!h.service.midCall);
        QVERIFY(!h.service.timer);

        // Neither the answer nor the time-out says anything; no search follows a late log-in.
        QTest::qWait(300);
        // Steps past the limit to show that no time-out callback fires after the cancel.
        h.time.runFor(NetworkLimits::transferTimeLimit);
        QCOMPARE(h.callbacks, QStringList{});
        // Only the call in flight was sent, so a late log-in answer starts no search.
        QCOMPARE(h.network.requests.size(), requests + 1);
        QVERIFY(!h.service.midCall);

        // The next search runs as usual.
        h.login.delayMs = h.search.delayMs = 0;
        h.start(QStringLiteral("Next"));
        QVERIFY(h.settle());
        QCOMPARE(h.callbacks, QStringList{QStringLiteral("data")});
    }

    void aCallbackMayStartTheNextSearch()
    {
        Harness h;
        int searches = 0;
        // Each data callback starts the next search from inside the callback, until three searches
        // have run.
        std::function<void()> again = [&] {
            if (++searches < 3)
                h.service.searchSubtitles("Film", "", "", again, [] {});
        };
        h.service.searchSubtitles("Film", "", "", again, [] {});
        QTRY_COMPARE(searches, 3);
        QVERIFY(h.settle());
        // One log-in, then three searches that all use the kept token.
        QCOMPARE(h.network.requests.size(), 4); // log-in, then three searches with the kept token
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication; the .moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_XmlRpcSubtitleServiceSearch)
#include "tst_XmlRpcSubtitleServiceSearch.moc"
