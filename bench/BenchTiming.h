// What the benchmarks that time one event at a time share: a steady
// clock's reading in seconds, and a percentile of the times they took.
// Header-only.

#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace benchtiming {

inline double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The nearest-rank value at `p` (0 to 1); 0 for no values.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    auto at = std::size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

} // namespace benchtiming
