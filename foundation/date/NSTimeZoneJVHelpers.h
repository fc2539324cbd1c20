#pragma once
// Time-zone names and GMT offsets as text ("+08:00").
//
// Thread-safety: any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSTimeZone.h"

// The local (default) zone's name, such as "Asia/Shanghai".
std::string JV_LocalTimeZoneName();
// The offset of the named zone, or of the local one when no name is given;
// nullopt for a name that names no zone.
std::optional<std::string> JV_TimeDifferenceWithGMT(std::optional<std::string_view> name = std::nullopt);
// The zone's offset from GMT now: sign, two-digit hours, colon, two-digit
// minutes ("+08:00", "-05:00", "+00:00", "+05:30").
std::string jv_timeDifferenceWithGMT(const NSTimeZone& zone);
// The same at a given moment (offsets change with daylight saving time).
std::string jv_timeDifferenceWithGMT(const NSTimeZone& zone, const NSDate& date);
