#pragma once
// NSTimeZone: a time zone by its IANA name ("Europe/Berlin") or a fixed
// offset from GMT, with the rules of ICU's time-zone data. A small value:
// copies share one immutable zone.
//
//   auto berlin = NSTimeZone::timeZoneWithName("Europe/Berlin");   // optional
//   int offset = berlin->secondsFromGMTForDate(NSDate::now());      // 3600 or 7200
//
// The system zone comes from TZ, else /etc/localtime, else /etc/timezone;
// the default zone (what "local" means to calendars and formatters) is the
// system zone unless something set another, as tests do.
//
// Thread-safety: values are immutable; the static default/system state is
// guarded and safe from any thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSDate.h"

class NSTimeZone {
public:
    enum class NameStyle { Standard, ShortStandard, DaylightSaving, ShortDaylightSaving, Generic, ShortGeneric };

    // nullopt when no zone has that name.
    static std::optional<NSTimeZone> timeZoneWithName(std::string_view name);
    // A zone without daylight saving, named like "GMT+0800"; the offset is
    // clamped to +-18 hours.
    static NSTimeZone timeZoneForSecondsFromGMT(int seconds);
    static NSTimeZone UTC();

    static NSTimeZone systemTimeZone();
    // Forgets the cached system zone so the next call reads it again.
    static void resetSystemTimeZone();
    static NSTimeZone defaultTimeZone();
    // nullopt goes back to the system zone.
    static void setDefaultTimeZone(std::optional<NSTimeZone> zone);
    static NSTimeZone localTimeZone() { return defaultTimeZone(); }
    static std::vector<std::string> knownTimeZoneNames();

    const std::string& name() const;
    int secondsFromGMT() const;
    int secondsFromGMTForDate(const NSDate& date) const;
    // As the platform gives them: "EST"/"EDT", and "GMT+1" where English has
    // no short name of its own.
    std::string abbreviation() const;
    std::string abbreviationForDate(const NSDate& date) const;
    bool isDaylightSavingTime() const;
    bool isDaylightSavingTimeForDate(const NSDate& date) const;
    TimeInterval daylightSavingTimeOffsetForDate(const NSDate& date) const;
    // The next change of offset strictly after `date`, if the zone has one.
    std::optional<NSDate> nextDaylightSavingTimeTransitionAfterDate(const NSDate& date) const;
    // The zone's display name in a locale ("Central European Summer Time").
    std::string localizedName(NameStyle style, const std::string& localeIdentifier) const;

    // Zones are equal when their names and rules are.
    bool operator==(const NSTimeZone& other) const;

    struct Impl;
    const Impl& impl() const { return *m_impl; }

private:
    explicit NSTimeZone(std::shared_ptr<const Impl> impl) : m_impl(std::move(impl)) {}
    std::shared_ptr<const Impl> m_impl;
};
