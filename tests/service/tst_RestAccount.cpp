// The REST API account: signing in (the token, the session's host, the allowance), a refused sign-in,
// signing out, and a session the service ends.
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "service/RestAccount.h"
#include "service/RestClient.h"
#include "support/RestApiSetup.h"

using namespace Qt::StringLiterals;
using namespace RestApiSetup;
using Recorded = FakeNetworkAccessManager::Recorded;

namespace {
/** An account on a client over a fake network. */
struct Harness : Setting<FakeNetworkAccessManager>
{
    using Setting::Setting;
    // Declared before `account` so the client is built first; the account is constructed from it.
    RestClient client{&network, time, settings, addresses};
    RestAccount account{client};

    // Runs a local event loop until the sign-in's success or failure callback fires, or for 20 s
    // at most, and reports whether success ran.
    bool signIn()
    {
        bool ok = false;
        QEventLoop loop;
        account.signIn(u"someone"_s, password, [&] { ok = true; loop.quit(); }, [&] { loop.quit(); });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        return ok;
    }
    /** A GET of the API's search through the client, as the searches ask it. */
    void search()
    {
        // Asks for the search path under whatever base address the client holds now, so the
        // request shows where the session sent it.
        bool answered = false;
        client.request(RestClient::Verb::Get, RestClient::endpoint(client.baseAddress(), u"/subtitles"), {},
                       [&](const RestClient::Answer &) { answered = true; });
        QTRY_VERIFY(answered);
    }
};
} // namespace

class tst_RestAccount : public QObject
{
    Q_OBJECT

private slots:
    void signInKeepsTheTokenAndTheSessionHost_data();
    void signInKeepsTheTokenAndTheSessionHost();
    void signInRefused();
    void aSessionTheServiceEndsIsForgotten();
    void signOutForgetsTheSession();
};

// `baseUrl` is the host the login answer names, `overridden` is passed to the harness, and
// `nextHost` is the host the next request must reach.
void tst_RestAccount::signInKeepsTheTokenAndTheSessionHost_data()
{
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<bool>("overridden");
    QTest::addColumn<QString>("nextHost");
    // A bare host and a full https address both give the same session host; a host outside the
    // service's domain is ignored, leaving the default `api.test`, and a run-time override takes
    // precedence over any answer.
    QTest::newRow("service host") << u"vip-api.opensubtitles.com"_s << false << u"vip-api.opensubtitles.com"_s;
    QTest::newRow("as an address") << u"https://vip-api.opensubtitles.com"_s << false << u"vip-api.opensubtitles.com"_s;
    QTest::newRow("outside the domain") << u"api.opensubtitles.com.evil.test"_s << false << u"api.test"_s;
    QTest::newRow("run-time override wins") << u"vip-api.opensubtitles.com"_s << true << u"api.test"_s;
}

void tst_RestAccount::signInKeepsTheTokenAndTheSessionHost()
{
    QFETCH(QString, baseUrl);
    QFETCH(bool, overridden);
    QFETCH(QString, nextHost);
    Harness h(overridden);
    // Login and user-info get their own answers; anything else, including the search, gets a plain
    // one.
    h.network.respond = [&](const Recorded &request) {
        if (request.url().path().endsWith(u"/login"))
            return json({{"token", token}, {"base_url", baseUrl}, {"user", QJsonObject{{"allowed_downloads", 100}}}});
        if (request.url().path().endsWith(u"/infos/user"))
            return json({{"data", QJsonObject{{"allowed_downloads", 100}, {"remaining_downloads", 93}}}});
        return json({{"data", 1}});
    };
    QVERIFY(h.signIn());
    const Recorded &login = h.network.requests.first();
    QCOMPARE(login.operation, QNetworkAccessManager::PostOperation);
    QCOMPARE(login.url(), QUrl(u"https://api.test/api/v1/login"_s));
    QCOMPARE(QJsonDocument::fromJson(login.body).object(), (QJsonObject{{"username", "someone"}, {"password", password}}));
    QVERIFY(h.account.signedIn());
    QCOMPARE(h.account.token(), token);
    // 93 comes only from the user-info answer, so signing in also fetched it.
    QCOMPARE(h.account.remainingDownloads(), 93);
    QCOMPARE(h.account.allowedDownloads(), 100);
    h.search();
    const Recorded &search = h.network.requests.last();
    QCOMPARE(search.url().host(), nextHost);
    // The scheme is checked only for a session host taken from the answer.
    if (nextHost != u"api.test")
        QCOMPARE(search.url().scheme(), u"https"_s);
    // Every row sends the token as a bearer header, whichever host the request went to.
    QCOMPARE(search.request.rawHeader("Authorization"), "Bearer " + token.toUtf8());
}

void tst_RestAccount::signInRefused()
{
    Harness h;
    // A 401 on the login itself counts as a refused sign-in.
    h.network.defaultResponse = json({{"message", "Error, invalid username/password"}}, 401);
    QVERIFY(!h.signIn());
    QCOMPARE(h.account.failureKind(), SubtitleProvider::FailureKind::SignInRefused);
    // The message shown is the account's own wording, not the service's text.
    QVERIFY(h.account.failureMessage().contains(u"user name or password"_s));
    QVERIFY(!h.account.signedIn());
}

void tst_RestAccount::aSessionTheServiceEndsIsForgotten()
{
    Harness h;
    h.account.restoreSession(token, u"api.opensubtitles.com"_s);
    QCOMPARE(h.account.sessionHost(), u"api.opensubtitles.com"_s);
    // Requests that carry a token are refused, and anonymous ones get an allowance of 20.
    h.network.respond = [&](const Recorded &request) {
        if (request.request.hasRawHeader("Authorization"))
            return json({{"message", "Invalid token"}}, 401);
        return json({{"data", QJsonObject{{"allowed_downloads", 20}, {"remaining_downloads", 20}}}});
    };
    QSignalSpy changed(&h.account, &RestAccount::accountChanged);
    bool done = false;
    h.account.fetchUserInfo([&] { done = true; }, [&] { done = true; });
    QTRY_VERIFY(done);
    // Two requests: the one with the token, then the same one again without it.
    QCOMPARE(h.network.requests.size(), 2); // asked once more, without the token
    QVERIFY(!h.account.signedIn());
    QVERIFY(h.account.token().isEmpty());
    QVERIFY(h.account.sessionHost().isEmpty());
    // 2 = signing out, then the allowance taken from the anonymous answer.
    QCOMPARE(changed.size(), 2); // signed out, then the allowance of the anonymous answer
    QCOMPARE(h.account.remainingDownloads(), 20);
}

void tst_RestAccount::signOutForgetsTheSession()
{
    Harness h;
    // An empty session host leaves requests on the default base address.
    h.account.restoreSession(token, QString());
    h.network.defaultResponse = json({{"message", "token successfully destroyed"}});
    QEventLoop loop;
    h.account.signOut([&] { loop.quit(); });
    loop.exec();
    QCOMPARE(h.network.requests.size(), 1);
    // Signing out sends a single DELETE to the logout path and then forgets the token.
    QCOMPARE(h.network.requests.first().operation, QNetworkAccessManager::DeleteOperation);
    QCOMPARE(h.network.requests.first().url().path(), u"/api/v1/logout"_s);
    QVERIFY(!h.account.signedIn());
    QVERIFY(h.account.token().isEmpty());
}

QTEST_GUILESS_MAIN(tst_RestAccount)
#include "tst_RestAccount.moc"
