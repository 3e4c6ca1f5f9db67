#pragma once

// The clocks and the order statistic the benchmarks report their figures with.
#include <algorithm>
#include <ctime>
#include <iterator>

namespace BenchTiming {

/** CPU time of this thread, ms: what a frame or a call costs whatever else the machine runs. */
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/** CPU time of the whole process (every thread), ms. */
inline double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/** The value below which `fraction` of `values` lie (0.5: the median); 0 for no values. */
template <typename Values>
double percentile(Values values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto count = std::size(values);
    return values[std::min<decltype(count)>(count - 1, decltype(count)(fraction * double(count)))];
}

} // namespace BenchTiming
