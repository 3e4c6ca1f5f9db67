// The desktop's secret store. Without a session bus nothing is kept. The cases on a session bus of the
// test's own are opt-in (CINECUE_TEST_REAL_KEYCHAIN=1): that bus starts the desktop's secret store
// services it knows (GNOME Keyring, KWallet), which keep their secrets in the user's real keyring.
#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "platform/KeychainSecretStore.h"

namespace {
const char childOption[] = "--use-the-store";
const char skipReason[] = "may reach the desktop's real keyring: set CINECUE_TEST_REAL_KEYCHAIN=1 "
                          "(with dbus-daemon installed) to run it";

QString outcomeName(SecretStore::Outcome outcome)
{
    switch (outcome) {
    case SecretStore::Outcome::Done:
        return QStringLiteral("Done");
    case SecretStore::Outcome::NotFound:
        return QStringLiteral("NotFound");
    case SecretStore::Outcome::Unavailable:
        return QStringLiteral("Unavailable");
    case SecretStore::Outcome::Failed:
        return QStringLiteral("Failed");
    }
    return {};
}

/** Writes, reads and removes a password on the session bus of its environment; prints each outcome. */
int childMain(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    KeychainSecretStore store;
    QTextStream out(stdout);
    store.write(QStringLiteral("restPassword"), QStringLiteral("s3cr3t"), [&](SecretStore::Outcome written) {
        out << "write " << outcomeName(written) << '\n';
        store.read(QStringLiteral("restPassword"), [&](SecretStore::Outcome read, const QString &secret) {
            out << "read " << outcomeName(read) << (secret.isEmpty() ? "" : " with a secret") << '\n';
            store.remove(QStringLiteral("restPassword"), [&](SecretStore::Outcome removed) {
                out << "remove " << outcomeName(removed) << '\n';
                out.flush();
                app.quit();
            });
        });
    });
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(2); });
    return app.exec();
}
} // namespace

class tst_KeychainSecretStore : public QObject
{
    Q_OBJECT

    QProcess m_bus;
    QString m_address;

    /** The session bus of the test's own, started on first use; empty (with a skip) when the run may not use one. */
    QString busAddress()
    {
        if (!m_address.isEmpty())
            return m_address;
        if (qEnvironmentVariable("CINECUE_TEST_REAL_KEYCHAIN") != QLatin1String("1"))
            return {};
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return {};
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(10000) || !m_bus.canReadLine())
            return {};
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        return m_address;
    }

    QProcess::ExitStatus run(const QString &busAddress, QByteArray &out, QByteArray &err)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        environment.remove(QStringLiteral("DISPLAY")); // no bus started for an X session
        child.setProcessEnvironment(environment);
        // This process's event loop runs meanwhile: it may be the store the child asks.
        QEventLoop loop;
        connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(40000, &loop, &QEventLoop::quit);
        child.start(QCoreApplication::applicationFilePath(), {childOption});
        loop.exec();
        out = child.readAllStandardOutput();
        err = child.readAllStandardError();
        return child.exitStatus();
    }

private slots:
    void cleanupTestCase()
    {
        if (m_bus.state() == QProcess::NotRunning)
            return;
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void withoutAStoreNothingIsKept_data()
    {
        QTest::addColumn<bool>("sessionBus");
        QTest::newRow("no session bus") << false;
        QTest::newRow("a session bus without a store") << true;
    }
    void withoutAStoreNothingIsKept()
    {
        QFETCH(bool, sessionBus);
        QString address = QStringLiteral("unix:path=/nonexistent/bus");
        if (sessionBus && (address = busAddress()).isEmpty())
            QSKIP(skipReason);
        QByteArray out, err;
        QCOMPARE(run(address, out, err), QProcess::NormalExit);
        QCOMPARE(out, QByteArray("write Unavailable\nread Unavailable\nremove Unavailable\n"));
        QVERIFY2(err.contains("No secret store: restPassword not kept"), err.constData());
    }

    void aStoreOnTheBusIsUsed()
    {
        // Something answers as the Secret Service (and fails every call): the app tries it.
        if (busAddress().isEmpty())
            QSKIP(skipReason);
        QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("store"));
        QVERIFY(service.isConnected());
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.secrets")));
        QByteArray out, err;
        QCOMPARE(run(m_address, out, err), QProcess::NormalExit);
        QDBusConnection::disconnectFromBus(QStringLiteral("store"));
        QVERIFY2(out.startsWith("write ") && !out.contains("Unavailable"), out.constData());
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], childOption) == 0)
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    tst_KeychainSecretStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KeychainSecretStore.moc"
