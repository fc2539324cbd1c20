#pragma once
// NSCalendar: splits instants into calendar fields and back, in a time zone
// and locale (the locale decides the first weekday and week numbering).
// Gregorian unless another ICU calendar is asked for by identifier.
//
//   NSCalendar cal = NSCalendar::currentCalendar();
//   cal.setTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
//   NSDateComponents c = cal.components(NSCalendarUnitYear | NSCalendarUnitDay, date);
//   int64_t day = *c.day;
//
// Unit values are the platform's, so masks stored or passed around keep
// their meaning. Weekday 1 is Sunday.
//
// Thread-safety: a calendar is a small value; const calls are safe from any
// thread, setters need the usual care.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"

using NSCalendarUnit = std::uint64_t;
inline constexpr NSCalendarUnit NSCalendarUnitEra = 0x2;
inline constexpr NSCalendarUnit NSCalendarUnitYear = 0x4;
inline constexpr NSCalendarUnit NSCalendarUnitMonth = 0x8;
inline constexpr NSCalendarUnit NSCalendarUnitDay = 0x10;
inline constexpr NSCalendarUnit NSCalendarUnitHour = 0x20;
inline constexpr NSCalendarUnit NSCalendarUnitMinute = 0x40;
inline constexpr NSCalendarUnit NSCalendarUnitSecond = 0x80;
inline constexpr NSCalendarUnit NSCalendarUnitWeekday = 0x200;
inline constexpr NSCalendarUnit NSCalendarUnitWeekdayOrdinal = 0x400;
inline constexpr NSCalendarUnit NSCalendarUnitQuarter = 0x800;
inline constexpr NSCalendarUnit NSCalendarUnitWeekOfMonth = 0x1000;
inline constexpr NSCalendarUnit NSCalendarUnitWeekOfYear = 0x2000;
inline constexpr NSCalendarUnit NSCalendarUnitYearForWeekOfYear = 0x4000;
inline constexpr NSCalendarUnit NSCalendarUnitNanosecond = 0x8000;
inline constexpr NSCalendarUnit NSCalendarUnitDayOfYear = 0x10000;
inline constexpr NSCalendarUnit NSCalendarUnitCalendar = 0x100000;
inline constexpr NSCalendarUnit NSCalendarUnitTimeZone = 0x200000;

// Fields that were not asked for, or not given, are empty.
struct NSDateComponents {
    std::optional<std::int64_t> era, year, month, day, hour, minute, second, nanosecond, weekday, weekdayOrdinal,
        quarter, weekOfMonth, weekOfYear, yearForWeekOfYear, dayOfYear;
    std::optional<NSTimeZone> timeZone;

    // The field of one unit (not Calendar or TimeZone).
    std::optional<std::int64_t> valueForComponent(NSCalendarUnit unit) const;
    void setValue(std::int64_t value, NSCalendarUnit unit);
};

class NSCalendar {
public:
    static constexpr const char* kGregorian = "gregorian";

    // Gregorian, in the default time zone and the current locale.
    static NSCalendar currentCalendar();
    static NSCalendar autoupdatingCurrentCalendar() { return currentCalendar(); }
    // nullopt for identifiers ICU does not know ("gregorian", "iso8601",
    // "buddhist", "japanese", ...).
    static std::optional<NSCalendar> calendarWithIdentifier(const std::string& identifier);

    const std::string& calendarIdentifier() const { return m_identifier; }
    const NSTimeZone& timeZone() const { return m_timeZone; }
    void setTimeZone(NSTimeZone zone);
    const NSLocale& locale() const { return m_locale; }
    void setLocale(NSLocale locale);
    // 1 = Sunday; the locale's unless set.
    int firstWeekday() const;
    void setFirstWeekday(int weekday);
    int minimumDaysInFirstWeek() const;
    void setMinimumDaysInFirstWeek(int days);

    NSDateComponents components(NSCalendarUnit units, const NSDate& date) const;
    std::int64_t component(NSCalendarUnit unit, const NSDate& date) const;
    // The difference from one date to another in the given units, largest
    // unit first (as "1 month and 3 days").
    NSDateComponents components(NSCalendarUnit units, const NSDate& from, const NSDate& to) const;

    // Fields left empty take the epoch's (1970-01-01 00:00:00); the
    // components' own time zone wins over the calendar's. nullopt when the
    // fields name no date.
    std::optional<NSDate> dateFromComponents(const NSDateComponents& components) const;
    std::optional<NSDate> dateByAddingComponents(const NSDateComponents& components, const NSDate& date) const;
    std::optional<NSDate> dateByAddingUnit(NSCalendarUnit unit, std::int64_t value, const NSDate& date) const;

    NSDate startOfDayForDate(const NSDate& date) const;
    bool isDateInToday(const NSDate& date) const;
    bool isDate_inSameDayAsDate(const NSDate& a, const NSDate& b) const;
    // True when every unit down to `granularity` is equal.
    bool isDate_equalToDate_toUnitGranularity(const NSDate& a, const NSDate& b, NSCalendarUnit granularity) const;

    struct Prototype;

private:
    NSCalendar(std::string identifier, NSTimeZone zone, NSLocale locale);
    void rebuild();

    std::string m_identifier;
    NSTimeZone m_timeZone;
    NSLocale m_locale;
    std::optional<int> m_firstWeekday;
    std::optional<int> m_minimumDays;
    std::shared_ptr<const Prototype> m_prototype;
};
