#pragma once

/**
 * A value that goes from `from` to `to` in `duration` seconds beginning at `begin` (instants of the
 * time source), holding `from` before and `to` after: what a screen's animation shows at each instant.
 */
struct TimedValue
{
    enum class Timing {
        Linear,
        /** Slow at both ends, the platform's standard animation curve. */
        EaseInEaseOut,
    };

    double from = 0;
    double to = 0;
    double begin = 0;
    double duration = 0;
    Timing timing = Timing::Linear;

    /** A value that already stands at `value`. */
    static TimedValue constant(double value) { return {value, value, 0, 0, Timing::Linear}; }

    double end() const { return begin + duration; }
    /** The value at instant `now`. */
    double valueAt(double now) const;
    /** Whether the value still changes after `now`. */
    bool changingAfter(double now) const { return now < end() && from != to; }

    /** Progress 0..1 through the curve at fraction `t` of the time. */
    static double eased(double t, Timing timing);
};
