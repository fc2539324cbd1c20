#pragma once
// The time lines' binary search over sorted recordings, and their mark texts.

#include <cstdint>
#include <string>

#include "uikit/camera/timeline/JVCameraTimeLineViewSource.h"

struct JVTimeLineSearchResult {
    // The recording holding the time when found; else the first that starts
    // after it (the count when there is none).
    std::int64_t index { 0 };
    bool found { false };
};

// Inclusive bounds: a time equal to a start or a stop is inside. A high
// below low answers low, not found.
template<class List, class Start, class Stop>
JVTimeLineSearchResult jv_timeLineSearch(const List& list, double t, std::int64_t low, std::int64_t high, Start start, Stop stop)
{
    while (high >= low) {
        std::int64_t mid = (low + high) / 2;
        const auto& item = *list[std::size_t(mid)];
        if (t < start(item))
            high = mid - 1;
        else if (t > stop(item))
            low = mid + 1;
        else
            return { mid, true };
    }
    return { low, false };
}

inline JVTimeLineSearchResult jv_timeLineSearch(const JVCameraTimeLineSources& list, double t, std::int64_t low, std::int64_t high)
{
    return jv_timeLineSearch(list, t, low, high, [](const JVCameraTimeLineViewSource& s) { return s.startTimeIntervalSinceCurrentDay(); },
        [](const JVCameraTimeLineViewSource& s) { return s.stopTimeIntervalSinceCurrentDay(); });
}

inline JVTimeLineSearchResult jv_timeLineSearch(const JVTimeLineSourceModes& list, double t, std::int64_t low, std::int64_t high)
{
    return jv_timeLineSearch(list, t, low, high, [](const JVTimeLineViewSourceModeType& s) { return s.startTimeIntervalSinceTheDay(); },
        [](const JVTimeLineViewSourceModeType& s) { return s.endTimeIntervalSinceTheDay(); });
}

// The scrolling bar's mark: wraps into the day ("23:50" before 00:00).
std::string jv_timeLineMarkText(double seconds, bool is24Hour);
// The ruler's label: no wrap (86400 reads "24:00", or "12:00" on a 12-hour clock).
std::string jv_timeLineLabelText(std::int64_t seconds, bool is24Hour);
