#pragma once
// The month a recording-day calendar stands on: the kept year, month and
// day, the grid's blank cells before day 1 (Sunday first, whatever the
// locale) and its day count, and paging by month.
//
// Paging keeps the day, but it is read within the shown month: from the
// 31st into April the grid is April's (as if on the 30th), never May's,
// and back in May it is the 31st again.

#include <cstdint>
#include <string>

struct JVCameraCalendarMonth {
    std::int64_t year { 1970 };
    std::int64_t month { 1 };
    std::int64_t day { 1 };

    // Gregorian, proleptic.
    static bool isLeapYear(std::int64_t year);
    static std::int64_t daysInMonth(std::int64_t year, std::int64_t month);
    // 1 Sunday … 7 Saturday.
    static int weekday(std::int64_t year, std::int64_t month, std::int64_t day);

    // Blank cells: (weekday of the kept day − kept day + 35) mod 7.
    std::int64_t blankCells() const;
    std::int64_t numberOfDays() const { return daysInMonth(year, month); }
    // Blank cells plus days, seven to a row.
    std::int64_t numberOfItems() const { return blankCells() + numberOfDays(); }
    // The day shown in grid item r, 0 for a blank cell.
    std::int64_t dayAtItem(std::int64_t item) const;
    // "2024-03".
    std::string title() const;

    JVCameraCalendarMonth previous() const;
    JVCameraCalendarMonth next() const;
    // The same month with the kept day held inside it (what the grid and
    // the dates read).
    JVCameraCalendarMonth clamped() const;
};
