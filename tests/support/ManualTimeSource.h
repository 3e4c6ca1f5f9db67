#pragma once

#include <QList>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cmath>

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
        if (clock)
            dueMs = std::llround(*clock * 1000) + intervalMs;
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
        else
            dueMs += interval;
        emit timeout();
    }

    int interval = 0;
    bool repeating = false;
    bool active = false;
    int starts = 0;
    /** The clock of the source that made it (seconds), or null; `dueMs` is on it, in milliseconds. */
    const double *clock = nullptr;
    qint64 dueMs = 0;
};

/** A clock that moves only when a test steps it; its timers fire only when fired. */
class ManualTimeSource : public TimeSource
{
public:
    double now() const override { return current; }
    Timer *createTimer(QObject *parent) override
    {
        auto *timer = new ManualTimer(parent);
        timer->clock = &current;
        timers.append(timer);
        return timer;
    }

    /** Moves the clock without firing anything. */
    void advance(double seconds) { current += seconds; }

    /**
     * Moves the clock on by `duration`, firing each running timer of this source when its time comes,
     * earliest first (a timer due exactly at the end fires too).
     */
    void runFor(std::chrono::milliseconds duration)
    {
        const qint64 endMs = std::llround(current * 1000) + duration.count();
        for (;;) {
            ManualTimer *next = nullptr;
            for (const auto &timer : std::as_const(timers)) {
                if (timer && timer->active && timer->dueMs <= endMs && (!next || timer->dueMs < next->dueMs))
                    next = timer;
            }
            if (!next)
                break;
            current = std::max(current, double(next->dueMs) / 1000);
            next->fire();
        }
        current = double(endMs) / 1000;
    }

    double current = 1000.0;
    QList<QPointer<ManualTimer>> timers;
};
