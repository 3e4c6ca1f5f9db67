#pragma once

#include <QList>
#include <QPointer>

#include "platform/TimeSource.h"
#include "platform/Timer.h"

/** A timer that fires only when a test says so. */
class ManualTimer : public Timer
{
    Q_OBJECT

public:
    using Timer::Timer;

    void start(int intervalMs, bool repeat) override
    {
        interval = intervalMs;
        repeating = repeat;
        active = true;
        ++starts;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    /** Fires the timer if it is running (a one-shot timer stops first, as a real one does). */
    void fire()
    {
        if (!active)
            return;
        if (!repeating)
            active = false;
        emit timeout();
    }

    int interval = 0;
    bool repeating = false;
    bool active = false;
    int starts = 0;
};

/** A clock that moves only when a test steps it; its timers fire only when fired. */
class ManualTimeSource : public TimeSource
{
public:
    double now() const override { return current; }
    Timer *createTimer(QObject *parent) override
    {
        auto *timer = new ManualTimer(parent);
        timers.append(timer);
        return timer;
    }

    void advance(double seconds) { current += seconds; }

    double current = 1000.0;
    QList<QPointer<ManualTimer>> timers;
};
