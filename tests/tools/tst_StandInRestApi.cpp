// The stand-in service's REST API, asked directly: its answers and its failure answers.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include "support/StandInProcess.h"

using namespace Qt::StringLiterals;

namespace {
// What ask() keeps of a reply. status stays 0 when the reply carries no HTTP status, as when the
// 10 s wait runs out; json is empty when the body is not a JSON object.
struct Answer
{
    int status = 0;
    QJsonObject json;
    QByteArray body;
    QByteArray location;
    QByteArray retryAfter;
};
} // namespace

class tst_StandInRestApi : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_network;
    // Shared by the tests that call ask() without naming a service, and started once in
    // initTestCase, so its state carries from one test to the next.
    StandInProcess m_service;

    // Sends one request and waits up to 10 s for it. Redirects are not followed, so a 301 or 302
    // reaches the test with its Location header. A key and a User-Agent go with every request, a
    // bearer token only when one is given.
    Answer ask(const StandInProcess &service, const QByteArray &verb, const QString &pathAndQuery,
               const QJsonObject &body = {}, const QByteArray &key = "standin-key", const QByteArray &token = {})
    {
        QNetworkRequest request(QUrl(service.baseAddress() + pathAndQuery));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setRawHeader("Api-Key", key);
        request.setHeader(QNetworkRequest::UserAgentHeader, "Cinecue v0.1.0");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token);
        // A null byte array sends no payload when the object is empty, as GET and DELETE use it.
        QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body.isEmpty() ? QByteArray()
                                                                                          : QJsonDocument(body).toJson());
        (void)QTest::qWaitFor([&] { return reply->isFinished(); }, 10000);
        // deleteLater only deletes once control returns to the event loop, so the reply can still
        // be read below.
        reply->deleteLater();
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.json = QJsonDocument::fromJson(answer.body).object();
        answer.location = reply->rawHeader("Location");
        answer.retryAfter = reply->rawHeader("Retry-After");
        return answer;
    }
    Answer ask(const QByteArray &verb, const QString &path, const QJsonObject &body = {}, const QByteArray &key = "standin-key",
               const QByteArray &token = {})
    {
        return ask(m_service, verb, path, body, key, token);
    }

private slots:
    // Two results per page and an allowance of one; searchAnswersInPages and failureAnswers count
    // on both.
    void initTestCase() { QVERIFY(m_service.start({u"--per-page"_s, u"2"_s, u"--allowance"_s, u"1"_s})); }

    void searchAnswersInPages()
    {
        QString query = u"/api/v1/subtitles?languages=en,fr,ru&order_by=download_count&order_direction=desc&query=lighthouse"_s;
        const Answer first = ask("GET", query);
        QCOMPARE(first.status, 200);
        // Three matches at two per page give two pages: two results on the first and one on the
        // second.
        QCOMPARE(first.json.value("total_pages").toInt(), 2);
        const QJsonArray data = first.json.value("data").toArray();
        QCOMPARE(data.size(), 2);
        const QJsonObject attributes = data.first()["attributes"].toObject();
        QCOMPARE(attributes["language"].toString(), u"en"_s);
        // Results come by download count, descending, as the query asks.
        QVERIFY(attributes["download_count"].toInt() >= data.last()["attributes"]["download_count"].toInt());
        QCOMPARE(attributes["files"][0]["file_id"].toInt(), 1000001);
        QCOMPARE(attributes["feature_details"]["imdb_id"].toInt(), 9100001);
        QVERIFY(attributes["related_links"][0]["img_url"].toString().endsWith(u"/posters/tt9100001.png"_s));
        // page=2 goes in before query so the parameters stay in alphabetical order; out of order,
        // the service would answer 301, as tested next.
        const Answer second = ask("GET", query.replace(u"&query"_s, u"&page=2&query"_s));
        QCOMPARE(second.json.value("data").toArray().size(), 1);
    }

    void unsortedOrUpperCaseParametersAreRedirected_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("redirectedTo");
        QTest::newRow("unsorted") << u"/api/v1/subtitles?query=lighthouse&languages=en"_s
                                  << u"/api/v1/subtitles?languages=en&query=lighthouse"_s;
        QTest::newRow("upper case") << u"/api/v1/subtitles?query=Lighthouse"_s << u"/api/v1/subtitles?query=lighthouse"_s;
        QTest::newRow("space as %20") << u"/api/v1/subtitles?query=harbour%20lights"_s
                                      << u"/api/v1/subtitles?query=harbour+lights"_s;
    }
    // The service answers 301 with the normalised address: keys sorted, values lower-cased, a
    // space written as +.
    void unsortedOrUpperCaseParametersAreRedirected()
    {
        QFETCH(QString, asked);
        QFETCH(QString, redirectedTo);
        const Answer answer = ask("GET", asked);
        QCOMPARE(answer.status, 301);
        QCOMPARE(QString::fromLatin1(answer.location), redirectedTo);
    }

    void aPlusInTheQueryIsASpace()
    {
        // A + in the query string stands for a space and finds "harbour lights".
        const Answer spaced = ask("GET", u"/api/v1/subtitles?languages=en&query=harbour+lights"_s);
        QCOMPARE(spaced.status, 200);
        QVERIFY(!spaced.json.value("data").toArray().isEmpty());
        // A "+" of the title itself comes encoded, and is no space.
        const Answer plus = ask("GET", u"/api/v1/subtitles?languages=en&query=harbour%2Blights"_s);
        QCOMPARE(plus.status, 200);
        // %2B decodes to a literal + in the title, which no title matches.
        QVERIFY(plus.json.value("data").toArray().isEmpty());
    }

    void misbehaviourOptionsActOnTheRestApi_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("searchStatus");
        QTest::addColumn<int>("loginStatus");
        QTest::addColumn<QString>("searchBody");
        // The columns are the options, the status expected for a search, the status for a sign-in,
        // and text the search body must contain. --fault hits the search alone unless --calls
        // names login or all. The block page and --data-false still answer 200, the latter with an
        // empty data array.
        QTest::newRow("status") << QStringList{u"--status"_s, u"503 Service Unavailable"_s} << 503 << 200
                                << u"503 Service Unavailable"_s;
        QTest::newRow("fault, the search") << QStringList{u"--fault"_s} << 503 << 200 << u"Service Unavailable"_s;
        QTest::newRow("fault, the sign-in") << QStringList{u"--fault"_s, u"--calls"_s, u"login"_s} << 200 << 503
                                            << u"\"data\":["_s;
        QTest::newRow("fault, every request") << QStringList{u"--fault"_s, u"--calls"_s, u"all"_s} << 503 << 503
                                              << u"Service Unavailable"_s;
        QTest::newRow("block page") << QStringList{u"--block-page"_s, u"--block-host"_s, u"block.test"_s} << 200 << 200
                                    << u"http://block.test/"_s;
        QTest::newRow("data false") << QStringList{u"--data-false"_s} << 200 << 200 << u"\"data\":[]"_s;
    }
    void misbehaviourOptionsActOnTheRestApi()
    {
        QFETCH(QStringList, options);
        QFETCH(int, searchStatus);
        QFETCH(int, loginStatus);
        QFETCH(QString, searchBody);
        // A fresh service for each row, so its options never reach m_service.
        StandInProcess service;
        QVERIFY(service.start(options));
        const Answer search = ask(service, "GET", u"/api/v1/subtitles?languages=en&query=harbour+lights"_s);
        QCOMPARE(search.status, searchStatus);
        QVERIFY2(QString::fromUtf8(search.body).contains(searchBody), search.body.constData());
        // The sign-in with the demo account shows whether the options reach login.
        QCOMPARE(ask(service, "POST", u"/api/v1/login"_s, {{"username", "demo"}, {"password", "demo"}}).status,
                 loginStatus);
    }

    void slowAndSilentOptionsActOnTheRestApi()
    {
        StandInProcess silent;
        QVERIFY(silent.start({u"--no-answer"_s}));
        QNetworkRequest request(QUrl(silent.baseAddress() + u"/api/v1/subtitles?query=lighthouse"_s));
        request.setRawHeader("Api-Key", "standin-key");
        request.setHeader(QNetworkRequest::UserAgentHeader, "Cinecue v0.1.0");
        QNetworkReply *reply = m_network.get(request);
        // After a second the reply must still be open; it is then aborted so nothing is left
        // waiting.
        QTest::qWait(1000);
        QVERIFY(!reply->isFinished()); // held open until the client gives up
        reply->abort();
        reply->deleteLater();
        // The sign-in is not one of the chosen calls: it is answered.
        QCOMPARE(ask(silent, "POST", u"/api/v1/login"_s, {{"username", "demo"}, {"password", "demo"}}).status, 200);

        StandInProcess slow;
        QVERIFY(slow.start({u"--slow"_s, u"600"_s}));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(ask(slow, "GET", u"/api/v1/subtitles?query=lighthouse"_s).status, 200);
        // elapsed() counts milliseconds; the bound sits 100 below the 600 given to --slow.
        QVERIFY(clock.elapsed() >= 500);
    }

    void failureAnswers()
    {
        // A wrong Api-Key and a wrong password are each refused with 401.
        QCOMPARE(ask("GET", u"/api/v1/subtitles?query=lighthouse"_s, {}, "wrong").status, 401);
        QCOMPARE(ask("POST", u"/api/v1/login"_s, {{"username", "demo"}, {"password", "nope"}}).status, 401);

        // The allowance (one download here): the second is refused with its renewal time.
        const Answer first = ask("POST", u"/api/v1/download"_s, {{"file_id", 1000001}, {"sub_format", "srt"}});
        QCOMPARE(first.status, 200);
        // With an allowance of one, the first download leaves none.
        QCOMPARE(first.json["remaining"].toInt(), 0);
        QVERIFY(first.json["link"].toString().startsWith(m_service.baseAddress() + u"/rest-files/"_s));
        const Answer refused = ask("POST", u"/api/v1/download"_s, {{"file_id", 1000001}});
        // The refusal is a 406 with a reset time that parses as an ISO date with milliseconds.
        QCOMPARE(refused.status, 406);
        QVERIFY(QDateTime::fromString(refused.json["reset_time_utc"].toString(), Qt::ISODateWithMs).isValid());

        // Signed in, the account's larger allowance applies.
        const Answer login = ask("POST", u"/api/v1/login"_s, {{"username", "demo"}, {"password", "demo"}});
        QCOMPARE(login.status, 200);
        const QByteArray token = login.json["token"].toString().toUtf8();
        QCOMPARE(login.json["base_url"].toString(), u"api.opensubtitles.com"_s);
        QCOMPARE(ask("POST", u"/api/v1/download"_s, {{"file_id", 1000001}}, "standin-key", token).status, 200);
        const Answer user = ask("GET", u"/api/v1/infos/user"_s, {}, "standin-key", token);
        QCOMPARE(user.json["data"]["remaining_downloads"].toInt(), 98); // 100, less the two so far
        QCOMPARE(ask("DELETE", u"/api/v1/logout"_s, {}, "standin-key", token).status, 200);
        // After logout the same token is refused.
        QCOMPARE(ask("GET", u"/api/v1/infos/user"_s, {}, "standin-key", token).status, 401);
    }

    void tooManyRequestsCarryARetryTime()
    {
        StandInProcess busy;
        QVERIFY(busy.start({u"--too-many"_s, u"1"_s, u"--retry-after"_s, u"3"_s}));
        const Answer refused = ask(busy, "GET", u"/api/v1/subtitles?query=lighthouse"_s);
        QCOMPARE(refused.status, 429);
        // --too-many 1 refuses just the first request, with Retry-After taken from --retry-after;
        // the next request is answered.
        QCOMPARE(refused.retryAfter, QByteArray("3"));
        QCOMPARE(ask(busy, "GET", u"/api/v1/subtitles?query=lighthouse"_s).status, 200);
    }
};

// Runs under a QCoreApplication, with no GUI; the slots run in the order they are declared.
QTEST_GUILESS_MAIN(tst_StandInRestApi)
#include "tst_StandInRestApi.moc"
