#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

#include "platform/IdleTimer.h"

/**
 * Keeps a desktop screen awake through the session bus's org.freedesktop.ScreenSaver
 * Inhibit / UnInhibit calls. Without a session bus (or without the service) it does nothing.
 */
class ScreenSaverIdleTimer : public QObject, public IdleTimer
{
    Q_OBJECT

public:
    /** On the session bus, if one is running (it is never started for this). */
    explicit ScreenSaverIdleTimer(QObject *parent = nullptr);
    ScreenSaverIdleTimer(const QDBusConnection &bus, QObject *parent = nullptr);
    ~ScreenSaverIdleTimer() override;

    void setIdleTimerDisabled(bool disabled) override;

private:
    void inhibit();
    void uninhibit();

    QDBusConnection m_bus;
    bool m_wanted = false;  // the screen should be kept awake
    bool m_pending = false; // an Inhibit call is on its way
    std::optional<uint> m_cookie;
};
