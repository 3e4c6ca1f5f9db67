/*
 * Supplies real time: now() gives seconds elapsed since construction, and createTimer() hands out
 * event-loop timers parented to the given object.
 */
#include "platform/SystemTimeSource.h"

#include <QTimer>

#include "platform/Timer.h"

namespace {
class EventLoopTimer : public Timer
{
public:
    explicit EventLoopTimer(QObject *parent)
        : Timer(parent)
    {
        // Coarse timers let the system batch wake-ups; 5 % of 50 ms is well within a cue's tolerance.
        m_timer.setTimerType(Qt::CoarseTimer);
        // Each QTimer expiry is re-emitted as the Timer's own timeout signal, so listeners never
        // touch the inner QTimer.
        connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
    }

    void start(int intervalMs, bool repeat) override
    {
        m_timer.setSingleShot(!repeat);
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};
} // namespace

SystemTimeSource::SystemTimeSource()
{
    m_clock.start();
}

double SystemTimeSource::now() const
{
    // Nanoseconds become seconds: 1.5e9 ns elapsed gives 1.5.
    return double(m_clock.nsecsElapsed()) / 1e9;
}

Timer *SystemTimeSource::createTimer(QObject *parent)
{
    return new EventLoopTimer(parent);
}
