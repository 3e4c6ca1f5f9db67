/*
 * Checks how ServiceAddresses::fromEnvironment picks the subtitle endpoint and the poster base.
 * With neither environment variable set it returns the BuildSettings values. With both set it
 * keeps a value only when it is an http or https address with a host. Each rejected variable logs
 * one warning, and the data rows cover loopback, https, file, host-less and scheme-less values.
 */
#include <QTest>

#include "BuildSettings.h"
#include "service/ServiceAddresses.h"

class tst_ServiceAddresses : public QObject
{
    Q_OBJECT

private slots:
    void builtInAddresses()
    {
        // Both variables are cleared first, so a value left by another test or by the shell cannot
        // replace the built-in addresses.
        qunsetenv("CINECUE_SUBTITLE_SERVICE_URL");
        qunsetenv("CINECUE_POSTER_SERVICE_BASE");
        const ServiceAddresses addresses = ServiceAddresses::fromEnvironment();
        QCOMPARE(addresses.subtitleServiceEndpoint,
                 QUrl(QStringLiteral("http://%1/xml-rpc").arg(QLatin1String(BuildSettings::subtitleServiceHost))));
        QCOMPARE(addresses.posterServiceBase, QString::fromUtf8(BuildSettings::posterServiceBase));
        QCOMPARE(addresses.blockPageHost, QString::fromUtf8(BuildSettings::blockPageHost));
        QCOMPARE(addresses.posterAccessKey, QString::fromUtf8(BuildSettings::posterAccessKey));
    }

    void overrides_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("loopback") << QByteArray("http://127.0.0.1:8765/xml-rpc") << true;
        QTest::newRow("https") << QByteArray("https://staging.example/xml-rpc") << true;
        QTest::newRow("file") << QByteArray("file:///etc/passwd") << false;
        QTest::newRow("no host") << QByteArray("http:///xml-rpc") << false;
        QTest::newRow("not an address") << QByteArray("127.0.0.1:8765") << false;
    }
    void overrides()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, accepted);
        qputenv("CINECUE_SUBTITLE_SERVICE_URL", value);
        qputenv("CINECUE_POSTER_SERVICE_BASE", value);
        // A rejected value produces one warning per variable; ignoreMessage keeps each expected
        // warning out of the output and fails the test if it never comes.
        if (!accepted) {
            QTest::ignoreMessage(QtWarningMsg, "Ignoring CINECUE_SUBTITLE_SERVICE_URL: not an http address");
            QTest::ignoreMessage(QtWarningMsg, "Ignoring CINECUE_POSTER_SERVICE_BASE: not an http address");
        }
        const ServiceAddresses addresses = ServiceAddresses::fromEnvironment();
        const QUrl endpoint = addresses.subtitleServiceEndpoint;
        const QString posters = addresses.posterServiceBase;
        // The variables are cleared before the comparisons because a failing QCOMPARE returns from
        // the slot and would otherwise leave them set for later tests.
        qunsetenv("CINECUE_SUBTITLE_SERVICE_URL");
        qunsetenv("CINECUE_POSTER_SERVICE_BASE");
        QCOMPARE(endpoint == QUrl(QString::fromUtf8(value)), accepted);
        QCOMPARE(posters == QString::fromUtf8(value), accepted);
    }
};

QTEST_GUILESS_MAIN(tst_ServiceAddresses)
#include "tst_ServiceAddresses.moc"
