#include "platform/foundation/NSTimeZone.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <unicode/basictz.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/strenum.h>
#include <unicode/tztrans.h>

#include "platform/foundation/ICUSupport.h"

using namespace icusupport;

namespace {

std::mutex g_zoneLock;
std::optional<NSTimeZone> g_system;
std::optional<NSTimeZone> g_default;

std::string trim(std::string s)
{
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// "/usr/share/zoneinfo/Europe/Berlin" -> "Europe/Berlin"
std::string zoneNameFromPath(const std::string& path)
{
    static const std::string marker = "zoneinfo/";
    auto pos = path.rfind(marker);
    if (pos == std::string::npos)
        return {};
    std::string name = path.substr(pos + marker.size());
    // Debian's posix/ and right/ trees hold the same zones.
    for (const char* prefix : { "posix/", "right/" })
        if (name.rfind(prefix, 0) == 0)
            name = name.substr(std::string(prefix).size());
    return name;
}

std::optional<NSTimeZone> detectSystemZone()
{
    if (const char* tz = std::getenv("TZ")) {
        std::string value = tz;
        if (value.empty())
            return NSTimeZone::UTC();
        if (value.front() == ':')
            value.erase(0, 1);
        if (!value.empty() && value.front() == '/')
            value = zoneNameFromPath(value);
        if (auto zone = NSTimeZone::timeZoneWithName(value))
            return zone;
    }
    std::error_code ec;
    auto target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (!ec) {
        if (auto zone = NSTimeZone::timeZoneWithName(zoneNameFromPath(target.string())))
            return zone;
    }
    std::ifstream in("/etc/timezone");
    std::string line;
    if (std::getline(in, line)) {
        if (auto zone = NSTimeZone::timeZoneWithName(trim(line)))
            return zone;
    }
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    if (host) {
        icu::UnicodeString id;
        host->getID(id);
        if (auto zone = NSTimeZone::timeZoneWithName(toUTF8(id)))
            return zone;
    }
    return std::nullopt;
}

std::string formatWithPattern(const icu::TimeZone& zone, const NSDate& date, const char* pattern, const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString(pattern), icu::Locale(locale), status);
    if (U_FAILURE(status))
        return {};
    format.setTimeZone(zone);
    icu::UnicodeString out;
    format.format(toUDate(date), out);
    return toUTF8(out);
}

} // namespace

std::optional<NSTimeZone> NSTimeZone::timeZoneWithName(std::string_view name)
{
    if (name.empty() || name.size() > 128)
        return std::nullopt;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(fromUTF8(name)));
    if (!zone)
        return std::nullopt;
    icu::UnicodeString id;
    zone->getID(id);
    if (id == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID) && name != UCAL_UNKNOWN_ZONE_ID)
        return std::nullopt;
    auto impl = std::make_shared<Impl>();
    impl->name = toUTF8(id);
    impl->zone = std::move(zone);
    return NSTimeZone(std::move(impl));
}

NSTimeZone NSTimeZone::timeZoneForSecondsFromGMT(int seconds)
{
    seconds = std::clamp(seconds, -18 * 3600, 18 * 3600);
    int abs = std::abs(seconds);
    char name[32];
    std::snprintf(name, sizeof name, "GMT%c%02d%02d", seconds < 0 ? '-' : '+', abs / 3600, (abs / 60) % 60);
    auto impl = std::make_shared<Impl>();
    impl->name = name;
    impl->zone = std::make_unique<icu::SimpleTimeZone>(seconds * 1000, icu::UnicodeString(name));
    return NSTimeZone(std::move(impl));
}

NSTimeZone NSTimeZone::UTC()
{
    static const NSTimeZone utc = *timeZoneWithName("UTC");
    return utc;
}

NSTimeZone NSTimeZone::systemTimeZone()
{
    {
        std::lock_guard lock(g_zoneLock);
        if (g_system)
            return *g_system;
    }
    NSTimeZone zone = detectSystemZone().value_or(UTC());
    std::lock_guard lock(g_zoneLock);
    if (!g_system)
        g_system = zone;
    return *g_system;
}

void NSTimeZone::resetSystemTimeZone()
{
    std::lock_guard lock(g_zoneLock);
    g_system.reset();
}

NSTimeZone NSTimeZone::defaultTimeZone()
{
    {
        std::lock_guard lock(g_zoneLock);
        if (g_default)
            return *g_default;
    }
    return systemTimeZone();
}

void NSTimeZone::setDefaultTimeZone(std::optional<NSTimeZone> zone)
{
    std::lock_guard lock(g_zoneLock);
    g_default = std::move(zone);
}

std::vector<std::string> NSTimeZone::knownTimeZoneNames()
{
    std::vector<std::string> names;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> ids(
        icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
    if (U_FAILURE(status) || !ids)
        return names;
    while (const icu::UnicodeString* id = ids->snext(status)) {
        if (U_FAILURE(status))
            break;
        names.push_back(toUTF8(*id));
    }
    return names;
}

const std::string& NSTimeZone::name() const
{
    return m_impl->name;
}

int NSTimeZone::secondsFromGMT() const
{
    return secondsFromGMTForDate(NSDate::now());
}

int NSTimeZone::secondsFromGMTForDate(const NSDate& date) const
{
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    m_impl->zone->getOffset(toUDate(date), false, raw, dst, status);
    return U_FAILURE(status) ? 0 : (raw + dst) / 1000;
}

std::string NSTimeZone::abbreviation() const
{
    return abbreviationForDate(NSDate::now());
}

std::string NSTimeZone::abbreviationForDate(const NSDate& date) const
{
    return formatWithPattern(*m_impl->zone, date, "z", "en_US");
}

bool NSTimeZone::isDaylightSavingTime() const
{
    return isDaylightSavingTimeForDate(NSDate::now());
}

bool NSTimeZone::isDaylightSavingTimeForDate(const NSDate& date) const
{
    return daylightSavingTimeOffsetForDate(date) != 0;
}

TimeInterval NSTimeZone::daylightSavingTimeOffsetForDate(const NSDate& date) const
{
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    m_impl->zone->getOffset(toUDate(date), false, raw, dst, status);
    return U_FAILURE(status) ? 0 : dst / 1000.0;
}

std::optional<NSDate> NSTimeZone::nextDaylightSavingTimeTransitionAfterDate(const NSDate& date) const
{
    auto* basic = dynamic_cast<const icu::BasicTimeZone*>(m_impl->zone.get());
    if (!basic)
        return std::nullopt;
    icu::TimeZoneTransition transition;
    if (!basic->getNextTransition(toUDate(date), false, transition))
        return std::nullopt;
    return fromUDate(transition.getTime());
}

std::string NSTimeZone::localizedName(NameStyle style, const std::string& localeIdentifier) const
{
    bool daylight = style == NameStyle::DaylightSaving || style == NameStyle::ShortDaylightSaving;
    icu::TimeZone::EDisplayType type = icu::TimeZone::LONG;
    switch (style) {
    case NameStyle::Standard:
    case NameStyle::DaylightSaving:
        type = icu::TimeZone::LONG;
        break;
    case NameStyle::ShortStandard:
    case NameStyle::ShortDaylightSaving:
        type = icu::TimeZone::SHORT;
        break;
    case NameStyle::Generic:
        type = icu::TimeZone::LONG_GENERIC;
        break;
    case NameStyle::ShortGeneric:
        type = icu::TimeZone::SHORT_GENERIC;
        break;
    }
    icu::UnicodeString out;
    m_impl->zone->getDisplayName(daylight, type, icusupport::locale(localeIdentifier), out);
    return toUTF8(out);
}

bool NSTimeZone::operator==(const NSTimeZone& other) const
{
    if (m_impl == other.m_impl)
        return true;
    return m_impl->name == other.m_impl->name && m_impl->zone->hasSameRules(*other.m_impl->zone);
}
