#pragma once

class QObject;
class Timer;

/**
 * Where controllers read "now" and get their timers. The app uses the system's monotonic clock and
 * event-loop timers; tests step a manual clock and fire timers directly.
 */
class TimeSource
{
public:
    virtual ~TimeSource() = default;

    /** The current instant, in seconds from an arbitrary fixed origin. */
    virtual double now() const = 0;

    /** A new, stopped timer owned by `parent`. */
    virtual Timer *createTimer(QObject *parent) = 0;
};
