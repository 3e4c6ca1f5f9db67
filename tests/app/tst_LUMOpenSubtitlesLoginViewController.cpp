// The sign-in screen: an account for the REST API (signed in, its allowance, signed out), none for
// the classic interface.
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/LUMOpenSubtitlesLoginViewController.h"
#include "platform/UserSettings.h"
#include "service/RestSubtitlesService.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/RecordingAnalytics.h"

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
} // namespace

class tst_LUMOpenSubtitlesLoginViewController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeNetworkAccessManager m_network;
    RecordingAnalytics m_analytics;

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
        RestSubtitlesService rest(&m_network, m_analytics, settings, addresses());
        LUMOpenSubtitlesLoginViewController screen(&settings, &rest);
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

        QSignalSpy signedIn(&screen, &LUMOpenSubtitlesLoginViewController::signedInChanged);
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

    void classicInterfaceNeedsNoAccount()
    {
        UserSettings settings(m_dir.filePath(u"b.ini"_s));
        RestSubtitlesService rest(&m_network, m_analytics, settings, addresses());
        LUMOpenSubtitlesLoginViewController screen(&settings, &rest);
        QSignalSpy available(&screen, &LUMOpenSubtitlesLoginViewController::accountAvailableChanged);
        settings.setSubtitleProvider(UserSettings::xmlRpcProvider);
        QCOMPARE(available.size(), 1);
        QVERIFY(!screen.accountAvailable());
        const qsizetype before = m_network.requests.size();
        screen.signIn(u"someone"_s, u"right"_s);
        QVERIFY(!screen.busy());
        QCOMPARE(m_network.requests.size(), before);
        QVERIFY(!LUMOpenSubtitlesLoginViewController().accountAvailable());
    }
};

QTEST_GUILESS_MAIN(tst_LUMOpenSubtitlesLoginViewController)
#include "tst_LUMOpenSubtitlesLoginViewController.moc"
