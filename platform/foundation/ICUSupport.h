#pragma once
// Shared by the date, time-zone and locale classes' implementations: their
// ICU innards and UTF-8 conversions. Not for use outside platform/foundation.

#include <memory>
#include <string>
#include <string_view>

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/foundation/NSTimeZone.h"

struct NSTimeZone::Impl {
    std::unique_ptr<icu::TimeZone> zone;
    std::string name;
};

namespace icusupport {

inline std::string toUTF8(const icu::UnicodeString& s)
{
    std::string out;
    s.toUTF8String(out);
    return out;
}

inline icu::UnicodeString fromUTF8(std::string_view s)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), int32_t(s.size())));
}

inline icu::Locale locale(const std::string& identifier)
{
    return icu::Locale::createCanonical(identifier.c_str());
}

inline double toUDate(const NSDate& d)
{
    return d.timeIntervalSince1970() * 1000.0;
}

inline NSDate fromUDate(double ms)
{
    return NSDate::dateWithTimeIntervalSince1970(ms / 1000.0);
}

} // namespace icusupport
