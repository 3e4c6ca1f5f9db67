// The sign-in screen: an account for the REST API (signed in, its allowance, signed out), none for
// the classic interface; the password and the session kept in the secret store from one start to
// the next, or nowhere where the system has no store.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/SignInController.h"
#include "platform/UserSettings.h"
#include "service/RestAccountSecrets.h"
#include "service/RestAccount.h"
#include "service/RestClient.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/FakeSecretStore.h"
#include "support/ManualTimeSource.h"

using namespace Qt::StringLiterals;

namespace {
FakeNetworkAccessManager::Response json(const QJsonObject &object, int status = 200)
{
    FakeNetworkAccessManager::Response response;
    response.status = status;
    response.reason = status == 200 ? "OK" : "Unauthorized";
    response.body = QJsonDocument(object).toJson();
    return response;
}
/** The service: "right" signs in with token "t", a token other than "t" is refused. */
FakeNetworkAccessManager::Response answer(const FakeNetworkAccessManager::Recorded &request)
{
    const QString path = request.url().path();
    const QByteArray bearer = request.request.rawHeader("Authorization");
    if (!bearer.isEmpty() && bearer != "Bearer t")
        return json({{"message", "invalid token"}}, 401);
    if (path.endsWith(u"/login")) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.value("password").toString() != u"right")
            return json({{"message", "Error, invalid username/password"}}, 401);
        return json({{"token", "t"}, {"base_url", "api.opensubtitles.com"}, {"user", QJsonObject{{"allowed_downloads", 100}}}});
    }
    if (path.endsWith(u"/infos/user")) {
        if (bearer.isEmpty())
            return json({{"message", "not signed in"}}, 401);
        return json({{"data", QJsonObject{{"allowed_downloads", 100}, {"remaining_downloads", 97}}}});
    }
    return json({{"message", "token successfully destroyed"}});
}

int count(const QList<FakeNetworkAccessManager::Recorded> &requests, QStringView pathEnd)
{
    return int(std::count_if(requests.begin(), requests.end(),
                             [&](const auto &request) { return request.url().path().endsWith(pathEnd); }));
}
} // namespace

class tst_SignInController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeNetworkAccessManager m_network;
    ManualTimeSource m_time;

    ServiceAddresses addresses() const
    {
        ServiceAddresses a = ServiceAddresses::fromBuildSettings();
        a.restServiceBase = QUrl(u"https://api.test/api/v1"_s);
        a.restApiKey = u"k"_s;
        return a;
    }

private slots:
    void signsInShowsTheAllowanceAndSignsOut()
    {
        UserSettings settings(m_dir.filePath(u"a.ini"_s));
        RestClient client(&m_network, m_time, settings, addresses());
        RestAccount account(client);
        SignInController screen(&settings, &account);
        m_network.respond = [](const FakeNetworkAccessManager::Recorded &request) {
            const QString path = request.url().path();
            if (path.endsWith(u"/login")) {
                const QJsonObject body = QJsonDocument::fromJson(request.body).object();
                if (body.value("password").toString() != u"right")
                    return json({{"message", "Error, invalid username/password"}}, 401);
                return json({{"token", "t"}, {"base_url", "api.opensubtitles.com"}, {"user", QJsonObject{{"allowed_downloads", 100}}}});
            }
            if (path.endsWith(u"/infos/user"))
                return json({{"data", QJsonObject{{"allowed_downloads", 100}, {"remaining_downloads", 97}}}});
            return json({{"message", "token successfully destroyed"}});
        };
        QVERIFY(screen.accountAvailable());
        QVERIFY(!screen.signedIn());

        screen.signIn(u"someone"_s, u"wrong"_s);
        QVERIFY(screen.busy());
        QTRY_VERIFY(!screen.busy());
        QVERIFY(!screen.signedIn());
        QVERIFY(screen.errorMessage().contains(u"user name or password"_s));

        QSignalSpy signedIn(&screen, &SignInController::signedInChanged);
        screen.signIn(u" someone "_s, u"right"_s);
        QTRY_VERIFY(!screen.busy());
        QVERIFY(screen.signedIn());
        QVERIFY(!signedIn.isEmpty());
        QVERIFY(screen.errorMessage().isEmpty());
        QCOMPARE(screen.userName(), u"someone"_s); // kept for next time; the password is not
        QCOMPARE(UserSettings(m_dir.filePath(u"a.ini"_s)).restUserName(), u"someone"_s);
        QCOMPARE(screen.remainingDownloads(), 97);
        QCOMPARE(screen.allowedDownloads(), 100);

        screen.signOut();
        QTRY_VERIFY(!screen.busy());
        QVERIFY(!screen.signedIn());
        QCOMPARE(m_network.requests.last().operation, QNetworkAccessManager::DeleteOperation);
    }

    void keepsThePasswordAndTokenUntilSignOut()
    {
        FakeSecretStore store;
        m_network.respond = answer;
        const QString file = m_dir.filePath(u"keep.ini"_s);
        {
            UserSettings settings(file);
            RestClient client(&m_network, m_time, settings, addresses());
            RestAccount account(client);
            RestAccountSecrets secrets(store, account, settings);
            SignInController screen(&settings, &account, &secrets);
            screen.signIn(u"someone"_s, u"right"_s);
            QTRY_VERIFY(!screen.busy());
            QVERIFY(screen.signedIn());
            QTRY_COMPARE(store.secrets.value(RestAccountSecrets::passwordName), u"right"_s);
            QVERIFY(store.secrets.value(RestAccountSecrets::tokenName).contains(u"\"t\""_s));
            QVERIFY(screen.secretsKept());
        }
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("right")); // the settings keep only the user name

        // The next start: signed in with the kept session, without asking.
        UserSettings settings(file);
        RestClient client(&m_network, m_time, settings, addresses());
        RestAccount account(client);
        RestAccountSecrets secrets(store, account, settings);
        SignInController screen(&settings, &account, &secrets);
        const int logins = count(m_network.requests, u"/login");
        secrets.restore();
        QTRY_VERIFY(screen.signedIn());
        QTRY_COMPARE(screen.remainingDownloads(), 97);
        QCOMPARE(account.token(), u"t"_s);
        QCOMPARE(account.sessionHost(), u"api.opensubtitles.com"_s);
        QCOMPARE(count(m_network.requests, u"/login"), logins);

        screen.signOut();
        QTRY_VERIFY(!screen.busy());
        QVERIFY(!screen.signedIn());
        QTRY_VERIFY(store.secrets.isEmpty());
        QTest::qWait(10);
        QVERIFY(store.secrets.isEmpty());
    }

    void restoresWithThePasswordWhenTheSessionIsGone_data()
    {
        QTest::addColumn<QString>("keptToken");
        QTest::newRow("no session kept") << QString();
        QTest::newRow("session ended") << u"{\"token\":\"old\",\"host\":\"\"}"_s;
    }
    void restoresWithThePasswordWhenTheSessionIsGone()
    {
        QFETCH(QString, keptToken);
        FakeSecretStore store;
        store.secrets.insert(RestAccountSecrets::passwordName, u"right"_s);
        if (!keptToken.isEmpty())
            store.secrets.insert(RestAccountSecrets::tokenName, keptToken);
        m_network.respond = answer;
        UserSettings settings(m_dir.filePath(u"password.ini"_s));
        settings.setRestUserName(u"someone"_s);
        RestClient client(&m_network, m_time, settings, addresses());
        RestAccount account(client);
        RestAccountSecrets secrets(store, account, settings);
        const int logins = count(m_network.requests, u"/login");
        secrets.restore();
        QTRY_COMPARE(account.token(), u"t"_s);
        QCOMPARE(count(m_network.requests, u"/login"), logins + 1);
        QTRY_VERIFY(store.secrets.value(RestAccountSecrets::tokenName).contains(u"\"t\""_s));
        QCOMPARE(store.secrets.value(RestAccountSecrets::passwordName), u"right"_s);
    }

    void withoutASecretStoreNothingIsKept()
    {
        FakeSecretStore store;
        store.available = false;
        m_network.respond = answer;
        UserSettings settings(m_dir.filePath(u"nostore.ini"_s));
        RestClient client(&m_network, m_time, settings, addresses());
        RestAccount account(client);
        RestAccountSecrets secrets(store, account, settings);
        SignInController screen(&settings, &account, &secrets);
        QSignalSpy kept(&screen, &SignInController::secretsKeptChanged);
        secrets.restore();
        QTRY_VERIFY(!screen.secretsKept());
        QCOMPARE(kept.size(), 1);
        QVERIFY(!screen.signedIn());

        screen.signIn(u"someone"_s, u"right"_s);
        QTRY_VERIFY(!screen.busy());
        QVERIFY(screen.signedIn()); // the session lasts until the app ends
        QTest::qWait(10);
        QVERIFY(store.secrets.isEmpty());
        screen.signOut();
        QTRY_VERIFY(!screen.busy());
        QVERIFY(!screen.signedIn());
        QVERIFY(!screen.secretsKept());
    }

    void classicInterfaceNeedsNoAccount()
    {
        UserSettings settings(m_dir.filePath(u"b.ini"_s));
        RestClient client(&m_network, m_time, settings, addresses());
        RestAccount account(client);
        SignInController screen(&settings, &account);
        QSignalSpy available(&screen, &SignInController::accountAvailableChanged);
        settings.setSubtitleProvider(UserSettings::xmlRpcProvider);
        QCOMPARE(available.size(), 1);
        QVERIFY(!screen.accountAvailable());
        const qsizetype before = m_network.requests.size();
        screen.signIn(u"someone"_s, u"right"_s);
        QVERIFY(!screen.busy());
        QCOMPARE(m_network.requests.size(), before);
        QVERIFY(!SignInController(&settings, nullptr).accountAvailable()); // no REST account at all
    }
};

QTEST_GUILESS_MAIN(tst_SignInController)
#include "tst_SignInController.moc"
