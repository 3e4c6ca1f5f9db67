#pragma once

#include <QObject>

/**
 * A timer that a controller starts and stops. The app's timers run on the main event loop; tests
 * fire them by hand.
 */
class Timer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /** Starts (or restarts) the timer: `timeout` after `intervalMs`, again and again when `repeat`. */
    virtual void start(int intervalMs, bool repeat) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};
