#include "app/TimedValue.h"

#include <algorithm>
#include <cmath>

namespace {
/** One coordinate of the cubic Bézier from (0, 0) to (1, 1) with control values `a` and `b`. */
double bezier(double s, double a, double b)
{
    const double u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
}
} // namespace

double TimedValue::eased(double t, Timing timing)
{
    t = std::clamp(t, 0.0, 1.0);
    if (timing == Timing::Linear)
        return t;
    // The curve with control points (0.42, 0) and (0.58, 1): find s with x(s) = t, answer y(s).
    double low = 0;
    double high = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (bezier(mid, 0.42, 0.58) < t ? low : high) = mid;
    }
    return bezier((low + high) / 2, 0.0, 1.0);
}

double TimedValue::valueAt(double now) const
{
    if (now <= begin)
        return from;
    if (duration <= 0 || now >= end())
        return to;
    return from + (to - from) * eased((now - begin) / duration, timing);
}
