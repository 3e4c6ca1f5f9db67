// Settings → "Subtitle service": the interface chosen and the REST API's key, kept in the settings.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/SubtitleServiceSettingsController.h"
#include "platform/UserSettings.h"

using namespace Qt::StringLiterals;

class tst_SubtitleServiceSettingsController : public QObject
{
    Q_OBJECT

private slots:
    void interfaceChoiceIsKept()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"settings.ini"_s);
        UserSettings settings(file);
        SubtitleServiceSettingsController controller(settings, ServiceAddresses::fromBuildSettings());
        QVERIFY(controller.restProvider()); // the default
        QSignalSpy changed(&controller, &SubtitleServiceSettingsController::restProviderChanged);
        controller.setRestProvider(false);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(UserSettings(file).subtitleProvider(), u"xmlrpc"_s);
        controller.setRestProvider(false);
        QCOMPARE(changed.size(), 1);
        controller.setRestProvider(true);
        QCOMPARE(UserSettings(file).subtitleProvider(), u"rest"_s);
    }

    void keyIsKeptAndShownMasked_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("masked");
        QTest::newRow("long key") << u"  abcdefghijklmnopWXYZ "_s << u"•••• WXYZ"_s;
        QTest::newRow("short key: nothing of it shown") << u"abc123"_s << u"••••"_s;
    }
    void keyIsKeptAndShownMasked()
    {
        QFETCH(QString, entered);
        QFETCH(QString, masked);
        QTemporaryDir dir;
        UserSettings settings(dir.filePath(u"settings.ini"_s));
        ServiceAddresses addresses = ServiceAddresses::fromBuildSettings();
        addresses.restApiKey = u"build-key"_s;
        SubtitleServiceSettingsController controller(settings, addresses);
        QCOMPARE(controller.keySource(), SubtitleServiceSettingsController::BuildKey);
        QVERIFY(!controller.saveApiKey(u"   "_s));
        QVERIFY(controller.saveApiKey(entered));
        QCOMPARE(settings.restApiKey(), entered.trimmed());
        QCOMPARE(controller.maskedApiKey(), masked);
        QCOMPARE(controller.keySource(), SubtitleServiceSettingsController::EnteredKey);
        controller.removeApiKey();
        QVERIFY(settings.restApiKey().isEmpty());
        QVERIFY(controller.maskedApiKey().isEmpty());
        QCOMPARE(controller.keySource(), SubtitleServiceSettingsController::BuildKey);
        addresses.restApiKeyOverridden = true;
        QCOMPARE(SubtitleServiceSettingsController(settings, addresses).keySource(),
                 SubtitleServiceSettingsController::OverrideKey);
    }
};

QTEST_GUILESS_MAIN(tst_SubtitleServiceSettingsController)
#include "tst_SubtitleServiceSettingsController.moc"
