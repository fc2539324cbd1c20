/*
 * Converts between instants and calendar fields by driving ICU calendars. rebuild() bakes the
 * identifier, time zone, locale and week rules into one configured ICU calendar, the prototype,
 * and the setters run it again after a change. The date methods work on a clone of that prototype,
 * because setting a time or adding to it changes an ICU calendar, and the prototype may be shared
 * by copies of the NSCalendar. An empty prototype means that ICU could not supply the calendar;
 * each method then gives an empty or neutral answer. ICU calls do nothing once their status holds
 * a failure, so one check at the end covers a run of them.
 */
#include "platform/foundation/NSCalendar.h"

#include <cmath>
#include <utility>

#include <unicode/calendar.h>

#include "platform/foundation/ICUSupport.h"

using namespace icusupport;

// Keeps the ICU type out of the header. Once rebuild() has stored a prototype, it is replaced
// rather than changed, so a copied NSCalendar keeps its own settings when the original is altered.
struct NSCalendar::Prototype {
    std::unique_ptr<icu::Calendar> calendar;
};

namespace {

struct UnitField {
    NSCalendarUnit unit;
    UCalendarDateFields field;
};

// Order matters: largest first, for additions and differences.
constexpr UnitField kAddable[] = {
    { NSCalendarUnitEra, UCAL_ERA },
    { NSCalendarUnitYear, UCAL_YEAR },
    { NSCalendarUnitYearForWeekOfYear, UCAL_YEAR_WOY },
    { NSCalendarUnitMonth, UCAL_MONTH },
    { NSCalendarUnitWeekOfYear, UCAL_WEEK_OF_YEAR },
    { NSCalendarUnitWeekOfMonth, UCAL_WEEK_OF_MONTH },
    { NSCalendarUnitDay, UCAL_DATE },
    { NSCalendarUnitDayOfYear, UCAL_DAY_OF_YEAR },
    { NSCalendarUnitWeekday, UCAL_DAY_OF_WEEK },
    { NSCalendarUnitWeekdayOrdinal, UCAL_DAY_OF_WEEK_IN_MONTH },
    { NSCalendarUnitHour, UCAL_HOUR_OF_DAY },
    { NSCalendarUnitMinute, UCAL_MINUTE },
    { NSCalendarUnitSecond, UCAL_SECOND },
};

// The components read straight from their field; month and quarter are counted from ICU's 0-based month.
constexpr UnitField kReadable[] = {
    { NSCalendarUnitEra, UCAL_ERA },
    { NSCalendarUnitYear, UCAL_YEAR },
    { NSCalendarUnitDay, UCAL_DATE },
    { NSCalendarUnitHour, UCAL_HOUR_OF_DAY },
    { NSCalendarUnitMinute, UCAL_MINUTE },
    { NSCalendarUnitSecond, UCAL_SECOND },
    { NSCalendarUnitWeekday, UCAL_DAY_OF_WEEK },
    { NSCalendarUnitWeekdayOrdinal, UCAL_DAY_OF_WEEK_IN_MONTH },
    { NSCalendarUnitWeekOfMonth, UCAL_WEEK_OF_MONTH },
    { NSCalendarUnitWeekOfYear, UCAL_WEEK_OF_YEAR },
    { NSCalendarUnitYearForWeekOfYear, UCAL_YEAR_WOY },
    { NSCalendarUnitDayOfYear, UCAL_DAY_OF_YEAR },
};

// The one mapping from a unit to its field, used for both reading and writing. Calendar, TimeZone
// and masks of several units have no field and give nullptr.
std::optional<std::int64_t>* slot(NSDateComponents& c, NSCalendarUnit unit)
{
    switch (unit) {
    case NSCalendarUnitEra: return &c.era;
    case NSCalendarUnitYear: return &c.year;
    case NSCalendarUnitMonth: return &c.month;
    case NSCalendarUnitDay: return &c.day;
    case NSCalendarUnitHour: return &c.hour;
    case NSCalendarUnitMinute: return &c.minute;
    case NSCalendarUnitSecond: return &c.second;
    case NSCalendarUnitNanosecond: return &c.nanosecond;
    case NSCalendarUnitWeekday: return &c.weekday;
    case NSCalendarUnitWeekdayOrdinal: return &c.weekdayOrdinal;
    case NSCalendarUnitQuarter: return &c.quarter;
    case NSCalendarUnitWeekOfMonth: return &c.weekOfMonth;
    case NSCalendarUnitWeekOfYear: return &c.weekOfYear;
    case NSCalendarUnitYearForWeekOfYear: return &c.yearForWeekOfYear;
    case NSCalendarUnitDayOfYear: return &c.dayOfYear;
    default: return nullptr;
    }
}

// Taken from the date itself, since ICU counts in milliseconds. Subtracting the floor keeps the
// fraction positive before 1970 as well: -0.25 gives -0.25 - (-1) = 0.75, so 750000000. A fraction
// that rounds up to a full second gives 0, which keeps the result below 1e9.
std::int64_t nanosecondsOf(const NSDate& date)
{
    double t = date.timeIntervalSince1970();
    double ns = std::round((t - std::floor(t)) * 1e9);
    return ns >= 1e9 ? 0 : std::int64_t(ns);
}

// A week rule (first weekday, minimum days of the first week) is a day count of 1 to 7.
bool takeWeekRule(std::optional<int>& rule, int value)
{
    // A value out of range leaves the earlier rule in place, and the false result spares the
    // caller a rebuild.
    if (value < 1 || value > 7)
        return false;
    rule = value;
    return true;
}

// A working copy of the calendar, set to `date`.
std::unique_ptr<icu::Calendar> calendarAt(const icu::Calendar& prototype, const NSDate& date, UErrorCode& status)
{
    std::unique_ptr<icu::Calendar> cal(prototype.clone());
    cal->setTime(toUDate(date), status);
    return cal;
}

} // namespace

std::optional<std::int64_t> NSDateComponents::valueForComponent(NSCalendarUnit unit) const
{
    // The const_cast lets slot() serve both accessors; the field is only read through it here.
    auto* s = slot(const_cast<NSDateComponents&>(*this), unit);
    return s ? *s : std::nullopt;
}

// A unit without a field is ignored, which dateByAddingUnit() relies on to detect units it cannot
// add.
void NSDateComponents::setValue(std::int64_t value, NSCalendarUnit unit)
{
    if (auto* s = slot(*this, unit))
        *s = value;
}

NSCalendar::NSCalendar(std::string identifier, NSTimeZone zone, NSLocale locale)
    : m_identifier(std::move(identifier)), m_timeZone(std::move(zone)), m_locale(std::move(locale))
{
    rebuild();
}

NSCalendar NSCalendar::currentCalendar()
{
    return NSCalendar(kGregorian, NSTimeZone::defaultTimeZone(), NSLocale::currentLocale());
}

std::optional<NSCalendar> NSCalendar::calendarWithIdentifier(const std::string& identifier)
{
    // The constructor does not report failure, so the missing prototype is what marks an
    // identifier as unknown.
    NSCalendar cal(identifier, NSTimeZone::defaultTimeZone(), NSLocale::currentLocale());
    if (!cal.m_prototype)
        return std::nullopt;
    return cal;
}

void NSCalendar::rebuild()
{
    std::string id = m_locale.localeIdentifier();
    icu::Locale base = icusupport::locale(id);
    UErrorCode status = U_ZERO_ERROR;
    base.setKeywordValue("calendar", m_identifier.c_str(), status);
    // Cleared because createInstance() would give up at once on an old failure. A keyword that was
    // not accepted is caught by the type comparison below.
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> cal(
        icu::Calendar::createInstance(m_timeZone.impl().zone->clone(), base, status));
    // ICU answers the ISO calendar as Gregorian with ISO week rules.
    bool iso = m_identifier == "iso8601" && cal && std::string_view(cal->getType()) == kGregorian;
    // For a calendar name it does not know, ICU falls back to the locale's usual calendar instead
    // of failing, so the type it returns has to match the one asked for.
    if (U_FAILURE(status) || !cal || (m_identifier != cal->getType() && !iso)) {
        m_prototype.reset();
        return;
    }
    if (iso) {
        cal->setFirstDayOfWeek(UCAL_MONDAY);
        cal->setMinimalDaysInFirstWeek(4);
    }
    // Rules set by the caller come after the locale's and the ISO ones, so they win, and they
    // survive a later change of zone or locale.
    if (m_firstWeekday)
        cal->setFirstDayOfWeek(UCalendarDaysOfWeek(*m_firstWeekday));
    if (m_minimumDays)
        cal->setMinimalDaysInFirstWeek(uint8_t(*m_minimumDays));
    // Lenient fields roll over instead of failing: month 14 of 2024 becomes February 2025.
    cal->setLenient(true);
    auto proto = std::make_shared<Prototype>();
    proto->calendar = std::move(cal);
    m_prototype = std::move(proto);
}

void NSCalendar::setTimeZone(NSTimeZone zone)
{
    m_timeZone = std::move(zone);
    rebuild();
}

void NSCalendar::setLocale(NSLocale locale)
{
    m_locale = std::move(locale);
    rebuild();
}

int NSCalendar::firstWeekday() const
{
    return m_prototype ? int(m_prototype->calendar->getFirstDayOfWeek()) : 1;
}

void NSCalendar::setFirstWeekday(int weekday)
{
    if (takeWeekRule(m_firstWeekday, weekday))
        rebuild();
}

int NSCalendar::minimumDaysInFirstWeek() const
{
    return m_prototype ? int(m_prototype->calendar->getMinimalDaysInFirstWeek()) : 1;
}

void NSCalendar::setMinimumDaysInFirstWeek(int days)
{
    if (takeWeekRule(m_minimumDays, days))
        rebuild();
}

NSDateComponents NSCalendar::components(NSCalendarUnit units, const NSDate& date) const
{
    NSDateComponents c;
    if (!m_prototype)
        return c;
    UErrorCode status = U_ZERO_ERROR;
    auto cal = calendarAt(*m_prototype->calendar, date, status);
    auto get = [&](UCalendarDateFields f) { return std::int64_t(cal->get(f, status)); };
    for (const auto& uf : kReadable)
        if (units & uf.unit)
            c.setValue(get(uf.field), uf.unit);
    // ICU months start at 0. August is 7 there, so it reads as month 8 and as quarter 7 / 3 + 1 =
    // 3.
    if (units & NSCalendarUnitMonth)
        c.month = get(UCAL_MONTH) + 1;
    if (units & NSCalendarUnitQuarter)
        c.quarter = get(UCAL_MONTH) / 3 + 1;
    if (units & NSCalendarUnitNanosecond)
        c.nanosecond = nanosecondsOf(date);
    if (units & NSCalendarUnitTimeZone)
        c.timeZone = m_timeZone;
    if (U_FAILURE(status))
        return NSDateComponents {};
    return c;
}

// 0 stands for a unit that could not be read, but it is also a real value for fields such as
// minute; use components() to tell the two apart.
std::int64_t NSCalendar::component(NSCalendarUnit unit, const NSDate& date) const
{
    return components(unit, date).valueForComponent(unit).value_or(0);
}

NSDateComponents NSCalendar::components(NSCalendarUnit units, const NSDate& from, const NSDate& to) const
{
    NSDateComponents c;
    if (!m_prototype)
        return c;
    UErrorCode status = U_ZERO_ERROR;
    auto cal = calendarAt(*m_prototype->calendar, from, status);
    double target = toUDate(to);
    for (const auto& uf : kAddable) {
        if (!(units & uf.unit) || uf.unit == NSCalendarUnitDayOfYear || uf.unit == NSCalendarUnitWeekday
            || uf.unit == NSCalendarUnitWeekdayOrdinal)
            continue;
        // Weeks of month and of year both count whole weeks.
        UCalendarDateFields field = uf.field == UCAL_WEEK_OF_MONTH ? UCAL_WEEK_OF_YEAR : uf.field;
        if (uf.field == UCAL_YEAR_WOY)
            field = UCAL_YEAR;
        // fieldDifference() also moves the calendar forward by the amount it returns, so each
        // smaller unit measures only what is left. From 1 January to 4 February, month gives 1 and
        // moves to 1 February, then day gives 3. When both week units are asked for, the first
        // takes the whole weeks.
        std::int64_t diff = cal->fieldDifference(target, field, status);
        c.setValue(diff, uf.unit);
    }
    if (units & NSCalendarUnitNanosecond) {
        // What remains after the units above, in milliseconds; with no other unit asked for, this
        // is the whole difference.
        double restMs = target - cal->getTime(status);
        c.nanosecond = std::int64_t(std::llround(restMs * 1e6));
    }
    if (U_FAILURE(status))
        return NSDateComponents {};
    return c;
}

std::optional<NSDate> NSCalendar::dateFromComponents(const NSDateComponents& c) const
{
    if (!m_prototype)
        return std::nullopt;
    std::unique_ptr<icu::Calendar> cal(m_prototype->calendar->clone());
    if (c.timeZone)
        cal->setTimeZone(*c.timeZone->impl().zone);
    // Drops the time the clone carries, which would otherwise fill the fields that are not given.
    cal->clear();
    // When fields clash, ICU prefers the one set last, so the order of the calls below is a
    // ranking: a day of the month beats a day of the year and the week fields.
    auto set = [&](const std::optional<std::int64_t>& v, UCalendarDateFields f, int adjust = 0) {
        if (v)
            cal->set(f, int32_t(*v + adjust));
    };
    set(c.era, UCAL_ERA);
    set(c.year, UCAL_YEAR);
    set(c.yearForWeekOfYear, UCAL_YEAR_WOY);
    set(c.weekOfYear, UCAL_WEEK_OF_YEAR);
    set(c.month, UCAL_MONTH, -1);
    set(c.weekOfMonth, UCAL_WEEK_OF_MONTH);
    set(c.weekdayOrdinal, UCAL_DAY_OF_WEEK_IN_MONTH);
    set(c.weekday, UCAL_DAY_OF_WEEK);
    set(c.dayOfYear, UCAL_DAY_OF_YEAR);
    set(c.day, UCAL_DATE);
    set(c.hour, UCAL_HOUR_OF_DAY);
    set(c.minute, UCAL_MINUTE);
    set(c.second, UCAL_SECOND);
    UErrorCode status = U_ZERO_ERROR;
    double ms = cal->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    double seconds = ms / 1000.0 + double(c.nanosecond.value_or(0)) / 1e9;
    return NSDate::dateWithTimeIntervalSince1970(seconds);
}

std::optional<NSDate> NSCalendar::dateByAddingComponents(const NSDateComponents& c, const NSDate& date) const
{
    if (!m_prototype)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    auto cal = calendarAt(*m_prototype->calendar, date, status);
    for (const auto& uf : kAddable) {
        auto v = c.valueForComponent(uf.unit);
        if (!v || *v == 0)
            continue;
        // Adding weekdays or days of the year moves by days.
        UCalendarDateFields field = (uf.field == UCAL_DAY_OF_WEEK || uf.field == UCAL_DAY_OF_YEAR) ? UCAL_DATE : uf.field;
        // Largest first matters because ICU pins the day to the month's length. 30 January 2023
        // plus 1 month and 1 day goes to 28 February, then 1 March; adding the day first would end
        // on 28 February.
        cal->add(field, int32_t(*v), status);
    }
    // ICU has no quarter field, so 2 quarters are added as 6 months, after the other units.
    if (c.quarter && *c.quarter)
        cal->add(UCAL_MONTH, int32_t(*c.quarter * 3), status);
    double ms = cal->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Keep the sub-millisecond part ICU cannot hold.
    double fraction = date.timeIntervalSince1970() * 1000.0 - std::floor(date.timeIntervalSince1970() * 1000.0);
    double seconds = (ms + fraction) / 1000.0 + double(c.nanosecond.value_or(0)) / 1e9;
    return NSDate::dateWithTimeIntervalSince1970(seconds);
}

std::optional<NSDate> NSCalendar::dateByAddingUnit(NSCalendarUnit unit, std::int64_t value, const NSDate& date) const
{
    NSDateComponents c;
    c.setValue(value, unit);
    // Still empty when setValue() found no field for the unit, as with TimeZone or a mask of two
    // units.
    if (!c.valueForComponent(unit))
        return std::nullopt;
    return dateByAddingComponents(c, date);
}

// Midnight is that of the calendar's own time zone. Where a one-hour clock change skips midnight,
// the lenient calendar gives 01:00. A failure returns the date unchanged.
NSDate NSCalendar::startOfDayForDate(const NSDate& date) const
{
    if (!m_prototype)
        return date;
    UErrorCode status = U_ZERO_ERROR;
    auto cal = calendarAt(*m_prototype->calendar, date, status);
    cal->set(UCAL_HOUR_OF_DAY, 0);
    cal->set(UCAL_MINUTE, 0);
    cal->set(UCAL_SECOND, 0);
    cal->set(UCAL_MILLISECOND, 0);
    double ms = cal->getTime(status);
    return U_FAILURE(status) ? date : fromUDate(ms);
}

bool NSCalendar::isDateInToday(const NSDate& date) const
{
    return isDate_inSameDayAsDate(date, NSDate::now());
}

// The day depends on the calendar's time zone: 23:00 and 01:00 UTC the next morning are different
// days in UTC, but the same day in Shanghai (07:00 and 09:00).
bool NSCalendar::isDate_inSameDayAsDate(const NSDate& a, const NSDate& b) const
{
    return isDate_equalToDate_toUnitGranularity(a, b, NSCalendarUnitDay);
}

bool NSCalendar::isDate_equalToDate_toUnitGranularity(const NSDate& a, const NSDate& b, NSCalendarUnit granularity) const
{
    NSCalendarUnit mask = 0;
    // Each case falls through to the larger units, so Hour compares hour, day, month, year and
    // era; 10:00 on two different days is not equal.
    switch (granularity) {
    case NSCalendarUnitNanosecond: mask |= NSCalendarUnitNanosecond; [[fallthrough]];
    case NSCalendarUnitSecond: mask |= NSCalendarUnitSecond; [[fallthrough]];
    case NSCalendarUnitMinute: mask |= NSCalendarUnitMinute; [[fallthrough]];
    case NSCalendarUnitHour: mask |= NSCalendarUnitHour; [[fallthrough]];
    case NSCalendarUnitDay:
    case NSCalendarUnitWeekday:
    case NSCalendarUnitDayOfYear: mask |= NSCalendarUnitDay; [[fallthrough]];
    case NSCalendarUnitMonth: mask |= NSCalendarUnitMonth; [[fallthrough]];
    case NSCalendarUnitYear: mask |= NSCalendarUnitYear; [[fallthrough]];
    case NSCalendarUnitEra: mask |= NSCalendarUnitEra; break;
    case NSCalendarUnitQuarter: mask = NSCalendarUnitEra | NSCalendarUnitYear | NSCalendarUnitQuarter; break;
    case NSCalendarUnitWeekOfYear:
    // Weeks are paired with their own year because they can cross New Year: under ISO rules 31
    // December 2024 and 1 January 2025 both lie in week 1 of 2025.
    case NSCalendarUnitWeekOfMonth: mask = NSCalendarUnitYearForWeekOfYear | NSCalendarUnitWeekOfYear; break;
    // Units without a case here, such as WeekdayOrdinal, compare the exact instants.
    default: return a == b;
    }
    NSDateComponents ca = components(mask, a), cb = components(mask, b);
    for (NSCalendarUnit bit = 1; bit <= NSCalendarUnitDayOfYear; bit <<= 1)
        if ((mask & bit) && ca.valueForComponent(bit) != cb.valueForComponent(bit))
            return false;
    return true;
}
