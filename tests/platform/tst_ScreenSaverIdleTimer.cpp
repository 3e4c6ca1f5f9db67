/*
 * Runs ScreenSaverIdleTimer against FakeScreenSaver, which is exported on a private dbus-daemon
 * session bus started in initTestCase. The fake hands out cookies from a counter and keeps the
 * outstanding ones in active. The tests poll it with QTRY_ macros because the timer's D-Bus calls
 * are answered later. Each test opens a "client" connection to that bus, and cleanupTestCase
 * closes both connections and kills the daemon.
 */
#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "platform/ScreenSaverIdleTimer.h"

namespace {
/** A screen saver service on a private bus that counts inhibitions. */
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Cookies still held: Inhibit appends one and UnInhibit removes it.
    QList<uint> active;
    // The total number of Inhibit calls, never decreased, so later tests can count new calls
    // against it.
    int inhibits = 0;
    QString lastApplication;

public slots:
    uint Inhibit(const QString &application, const QString &)
    {
        lastApplication = application;
        // The cookie is the call count plus 40, so the first is 41 and the second 42. Cookies
        // never repeat, and removeOne in UnInhibit drops only the one released.
        active.append(uint(++inhibits + 40));
        return active.last();
    }
    void UnInhibit(uint cookie) { active.removeOne(cookie); }
};
} // namespace

class tst_ScreenSaverIdleTimer : public QObject
{
    Q_OBJECT

private:
    QProcess bus;
    QString address;
    FakeScreenSaver saver;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keepsTheScreenAwakeOnceAndLetsItSleep();
    void lettingSleepBeforeTheAnswerLeavesNoInhibition();
};

void tst_ScreenSaverIdleTimer::initTestCase()
{
    // Set so the application argument of Inhibit can be compared with it.
    QCoreApplication::setApplicationName(QStringLiteral("Cinecue"));
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed");
    // --print-address=1 writes the bus address to standard output, which is read as the first line
    // below. --nofork keeps the daemon as this child process, so kill() ends it.
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY(bus.waitForStarted());
    // Polled, since the address is printed only once the daemon is up.
    QTRY_VERIFY(bus.canReadLine());
    address = QString::fromUtf8(bus.readLine()).trimmed();
    QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("service"));
    QVERIFY(service.isConnected());
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
}

void tst_ScreenSaverIdleTimer::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    bus.kill();
    bus.waitForFinished();
}

void tst_ScreenSaverIdleTimer::keepsTheScreenAwakeOnceAndLetsItSleep()
{
    ScreenSaverIdleTimer timer(QDBusConnection::connectToBus(address, QStringLiteral("client")));
    timer.setIdleTimerDisabled(true);
    QTRY_COMPARE(saver.active.size(), 1);
    // A second request to stay awake must not send another Inhibit; the wait gives any such call
    // time to reach the fake.
    timer.setIdleTimerDisabled(true);
    QTest::qWait(100);
    QCOMPARE(saver.active.size(), 1);
    QCOMPARE(saver.lastApplication, "Cinecue");
    timer.setIdleTimerDisabled(false);
    QTRY_VERIFY(saver.active.isEmpty());
    timer.setIdleTimerDisabled(false);

    // After letting the screen sleep, keeping it awake again must take a new inhibition.
    timer.setIdleTimerDisabled(true);
    QTRY_COMPARE(saver.active.size(), 1);
}

void tst_ScreenSaverIdleTimer::lettingSleepBeforeTheAnswerLeavesNoInhibition()
{
    // saver.inhibits carries over from the previous test, so the new call is counted against it.
    // active is cleared of the cookie that test left held.
    const int before = saver.inhibits;
    saver.active.clear();
    {
        ScreenSaverIdleTimer timer(QDBusConnection::connectToBus(address, QStringLiteral("client")));
        timer.setIdleTimerDisabled(true);
        // The Inhibit call has already gone out. The cookie it returns must still be released once
        // the answer arrives, leaving active empty.
        timer.setIdleTimerDisabled(false); // the Inhibit answer has not come yet
        QTRY_COMPARE(saver.inhibits, before + 1);
        QTRY_VERIFY(saver.active.isEmpty());
    }
}

QTEST_GUILESS_MAIN(tst_ScreenSaverIdleTimer)
#include "tst_ScreenSaverIdleTimer.moc"
