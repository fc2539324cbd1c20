#pragma once
// NSDate: one instant, as seconds since 1970-01-01T00:00:00Z (fractions
// allowed). A small value: copy it freely. now() reads the installed clock,
// so tests that install a ManualClock control it.
//
//   NSDate start = NSDate::now();
//   ...
//   TimeInterval spent = NSDate::now().timeIntervalSinceDate(start);

#include <compare>
#include <optional>

#include "platform/foundation/Dispatch.h"

class Value;

class NSDate {
public:
    // Seconds between 1970 and the platform's reference date, 2001-01-01.
    static constexpr TimeInterval kTimeIntervalSince1970 = 978307200.0;

    // The epoch itself.
    NSDate() = default;
    static NSDate now();
    static NSDate dateWithTimeIntervalSince1970(TimeInterval seconds) { return NSDate(seconds); }
    static NSDate dateWithTimeIntervalSinceReferenceDate(TimeInterval seconds)
    {
        return NSDate(seconds + kTimeIntervalSince1970);
    }
    static NSDate dateWithTimeIntervalSinceNow(TimeInterval seconds);
    static NSDate distantPast();
    static NSDate distantFuture();

    TimeInterval timeIntervalSince1970() const { return m_seconds; }
    TimeInterval timeIntervalSinceReferenceDate() const { return m_seconds - kTimeIntervalSince1970; }
    TimeInterval timeIntervalSinceDate(const NSDate& other) const { return m_seconds - other.m_seconds; }
    TimeInterval timeIntervalSinceNow() const;
    NSDate dateByAddingTimeInterval(TimeInterval seconds) const { return NSDate(m_seconds + seconds); }

    NSDate earlierDate(const NSDate& other) const { return other.m_seconds < m_seconds ? other : *this; }
    NSDate laterDate(const NSDate& other) const { return other.m_seconds > m_seconds ? other : *this; }

    auto operator<=>(const NSDate&) const = default;

    // As a loose value (a plist date) and back; nullopt unless `v` is a date.
    Value toValue() const;
    static std::optional<NSDate> fromValue(const Value& v);

private:
    explicit NSDate(TimeInterval seconds) : m_seconds(seconds) {}
    TimeInterval m_seconds { 0 };
};
