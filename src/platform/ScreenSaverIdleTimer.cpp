#include "platform/ScreenSaverIdleTimer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>

namespace {
const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString interface = QStringLiteral("org.freedesktop.ScreenSaver");

// Only a bus that is already there: never let the bus library launch one for us.
bool sessionBusAvailable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}
} // namespace

ScreenSaverIdleTimer::ScreenSaverIdleTimer(QObject *parent)
    : ScreenSaverIdleTimer(sessionBusAvailable() ? QDBusConnection::sessionBus()
                                                 : QDBusConnection(QStringLiteral("no bus")),
                           parent)
{
}

ScreenSaverIdleTimer::ScreenSaverIdleTimer(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

ScreenSaverIdleTimer::~ScreenSaverIdleTimer()
{
    m_wanted = false;
    uninhibit();
}

void ScreenSaverIdleTimer::setIdleTimerDisabled(bool disabled)
{
    m_wanted = disabled;
    if (disabled)
        inhibit();
    else
        uninhibit();
}

void ScreenSaverIdleTimer::inhibit()
{
    if (m_cookie || m_pending || !m_bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Playing subtitles");
    m_pending = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        m_pending = false;
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            return;
        m_cookie = reply.value();
        // The screen may have been allowed to sleep while the call was on its way.
        if (!m_wanted)
            uninhibit();
    });
}

void ScreenSaverIdleTimer::uninhibit()
{
    if (!m_cookie)
        return;
    if (m_bus.isConnected()) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("UnInhibit"));
        call << *m_cookie;
        m_bus.asyncCall(call);
    }
    m_cookie.reset();
}
