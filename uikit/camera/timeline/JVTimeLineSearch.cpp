/*
 * Formats seconds as "hh:mm" for the time lines, on a 24-hour or 12-hour clock.
 */
#include "uikit/camera/timeline/JVTimeLineSearch.h"

#include <cmath>
#include <cstdio>

namespace {

std::string clockText(std::int64_t hours, std::int64_t minutes, bool is24Hour)
{
    if (!is24Hour) {
        // Hours 0, 12 and 24 read 12, and 13 reads 01.
        hours %= 12;
        if (hours == 0)
            hours = 12;
    }
    char text[48]; // two int64s of any size
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(hours), static_cast<long long>(minutes));
    return text;
}

} // namespace

std::string jv_timeLineMarkText(double seconds, bool is24Hour)
{
    double whole = std::trunc(seconds);
    if (!std::isfinite(whole))
        whole = 0;
    // Wrapped while still a double, so a huge value fits the integer. fmod keeps the sign: -600
    // stays -600 and gets a day added below, 85800 or "23:50".
    std::int64_t s = static_cast<std::int64_t>(std::fmod(whole, 86400.0));
    if (s < 0)
        s += 86400;
    return clockText(s / 3600, (s / 60) % 60, is24Hour);
}

std::string jv_timeLineLabelText(std::int64_t seconds, bool is24Hour)
{
    std::int64_t hours = seconds / 3600;
    return clockText(hours, seconds / 60 - hours * 60, is24Hour);
}
