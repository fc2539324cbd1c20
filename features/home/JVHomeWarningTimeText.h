#pragma once
// The date and clock texts of a device warning on a tile: "MM-dd" in the
// phone's time zone, and "hh:mm a" or "HH:mm" by whether the locale's
// preferred hour format uses a day period (ICU's "j" skeleton).
//
//   std::string day = JVHomeWarningTimeText::dateText(notice.latestWarnTime);
//
// Thread-safety: any thread.

#include <string>

#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"

class JVHomeWarningTimeText {
public:
    // `millis`: milliseconds since 1970.
    static std::string dateText(double millis, const NSTimeZone& zone = NSTimeZone::localTimeZone(),
        const NSLocale& locale = NSLocale::currentLocale());
    static std::string timeText(double millis, const NSTimeZone& zone = NSTimeZone::localTimeZone(),
        const NSLocale& locale = NSLocale::currentLocale());
    static bool localeUsesTwelveHours(const NSLocale& locale);
};
