/*
 * Declares the option bits, the presets built from them, and a thin class over NSDateFormatter.
 * The bits become a pattern inside the wrapped formatter, and both formatting and parsing go
 * through that formatter, so a change of options affects the texts written and the texts read
 * alike.
 */
#pragma once
// NSISO8601DateFormatter: ISO-8601 texts such as "2023-11-14T22:13:20Z",
// independent of the user's locale. The options choose the parts, as the
// platform's do; the default is the internet date-time form in GMT.
//
//   NSISO8601DateFormatter iso;
//   iso.stringFromDate(date);                       // "2023-11-14T22:13:20Z"
//   iso.setFormatOptions(iso.formatOptions() | NSISO8601DateFormatWithFractionalSeconds);
//   iso.dateFromString("2023-11-14T22:13:20.250Z");
//
// Thread-safety: as NSDateFormatter.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSDateFormatter.h"

using NSISO8601DateFormatOptions = std::uint32_t;
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithYear = 1u << 0;
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithMonth = 1u << 1;
// Takes the place of the month: with both bits set, the month bit has no effect.
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithWeekOfYear = 1u << 2;
// Its meaning follows the other date bits: the weekday number beside a week, the day of the month
// beside a month, otherwise the day of the year.
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithDay = 1u << 4;
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithTime = 1u << 5;
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithTimeZone = 1u << 6;
// Matters only between a date and a time; without this bit a literal T joins them.
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithSpaceBetweenDateAndTime = 1u << 7;
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithDashSeparatorInDate = 1u << 8;
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithColonSeparatorInTime = 1u << 9;
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithColonSeparatorInTimeZone = 1u << 10;
// Adds three digits after the seconds, and only when the time bit is set too.
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithFractionalSeconds = 1u << 11;
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithFullDate =
    NSISO8601DateFormatWithYear | NSISO8601DateFormatWithMonth | NSISO8601DateFormatWithDay
    | NSISO8601DateFormatWithDashSeparatorInDate;
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithFullTime = NSISO8601DateFormatWithTime
    | NSISO8601DateFormatWithColonSeparatorInTime | NSISO8601DateFormatWithTimeZone
    | NSISO8601DateFormatWithColonSeparatorInTimeZone;
// Gives the pattern yyyy-MM-dd'T'HH:mm:ssXXX.
inline constexpr NSISO8601DateFormatOptions NSISO8601DateFormatWithInternetDateTime =
    NSISO8601DateFormatWithFullDate | NSISO8601DateFormatWithFullTime;

class NSISO8601DateFormatter {
public:
    NSISO8601DateFormatter();

    NSISO8601DateFormatOptions formatOptions() const { return m_options; }
    // Replaces the whole set rather than adding to it, and rebuilds the pattern at once.
    void setFormatOptions(NSISO8601DateFormatOptions options);
    NSTimeZone timeZone() const { return m_formatter.timeZone(); }
    void setTimeZone(NSTimeZone zone) { m_formatter.setTimeZone(std::move(zone)); }

    std::string stringFromDate(const NSDate& date) const { return m_formatter.stringFromDate(date); }
    std::optional<NSDate> dateFromString(std::string_view text) const { return m_formatter.dateFromString(text); }

    static std::string stringFromDate(const NSDate& date, const NSTimeZone& zone, NSISO8601DateFormatOptions options);
    // The ICU pattern for a set of options.
    static std::string patternForOptions(NSISO8601DateFormatOptions options);

private:
    // The constructor makes its first pattern from this default. Later changes must go through
    // setFormatOptions, or the formatter would keep the old pattern.
    NSISO8601DateFormatOptions m_options { NSISO8601DateFormatWithInternetDateTime };
    NSDateFormatter m_formatter;
};
