/*
 * Does the calendar arithmetic on plain integers, with no time zone or locale. The grid is derived
 * from the weekday of the kept day, after clamped has brought it inside the month.
 */
#include "uikit/camera/calendar/JVCameraCalendarMonth.h"

#include <algorithm>
#include <cstdio>

// So 2000 is a leap year and 2100 is not.
bool JVCameraCalendarMonth::isLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::int64_t JVCameraCalendarMonth::daysInMonth(std::int64_t y, std::int64_t m)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (m < 1 || m > 12)
        return 0;
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

int JVCameraCalendarMonth::weekday(std::int64_t y, std::int64_t m, std::int64_t d)
{
    // Sakamoto's method; 0 is Sunday.
    static constexpr int kOffsets[] = { 0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4 };
    // January and February count with the year before, so a leap day affects only the months after
    // it.
    if (m < 3)
        y -= 1;
    // Rounds down rather than towards zero, which keeps years below zero right.
    auto floorDiv = [](std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    std::int64_t w = y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) + kOffsets[(m - 1) % 12] + d;
    w %= 7;
    if (w < 0)
        w += 7;
    return int(w) + 1;
}

JVCameraCalendarMonth JVCameraCalendarMonth::clamped() const
{
    JVCameraCalendarMonth out = *this;
    out.month = std::clamp<std::int64_t>(out.month, 1, 12);
    // The month is clamped first: daysInMonth gives 0 for a bad month, and std::clamp needs its
    // upper bound not below its lower.
    out.day = std::clamp<std::int64_t>(out.day, 1, daysInMonth(out.year, out.month));
    return out;
}

std::int64_t JVCameraCalendarMonth::blankCells() const
{
    auto m = clamped();
    // Adding 35 keeps the sum positive, as the weekday is at least 1 and the day at most 31. For
    // 31 May 2024, a Friday: (6 - 31 + 35) % 7 = 3 blanks, so item 3 is day 1.
    return (weekday(m.year, m.month, m.day) - m.day + 35) % 7;
}

std::int64_t JVCameraCalendarMonth::dayAtItem(std::int64_t item) const
{
    std::int64_t d = item - blankCells() + 1;
    return d >= 1 && d <= numberOfDays() ? d : 0;
}

std::string JVCameraCalendarMonth::title() const
{
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02lld", static_cast<long long>(year), static_cast<long long>(month));
    return text;
}

JVCameraCalendarMonth JVCameraCalendarMonth::previous() const
{
    JVCameraCalendarMonth out = *this;
    if (--out.month < 1) {
        out.month = 12;
        --out.year;
    }
    return out;
}

JVCameraCalendarMonth JVCameraCalendarMonth::next() const
{
    JVCameraCalendarMonth out = *this;
    if (++out.month > 12) {
        out.month = 1;
        ++out.year;
    }
    return out;
}
