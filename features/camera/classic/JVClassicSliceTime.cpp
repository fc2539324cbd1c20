#include "features/camera/classic/JVClassicSliceTime.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdio>

#include "platform/foundation/NSDate.h"

namespace JVClassicSliceTime {

double shift(double seconds, const NSTimeZone& zone)
{
    return seconds + zone.secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(seconds));
}

double unshift(double shifted, const NSTimeZone& zone)
{
    // The offsets around the instant; the earliest candidate that maps
    // back wins.
    std::vector<double> candidates;
    for (double around : { -86400.0, 0.0, 86400.0 })
        candidates.push_back(shifted - zone.secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(shifted + around)));
    std::sort(candidates.begin(), candidates.end());
    for (double candidate : candidates)
        if (shift(candidate, zone) == shifted)
            return candidate;
    // A wall time the clock skipped: read with the offset before the change.
    return candidates.back();
}

std::string clockText(double shifted)
{
    // A camera's junk (not a number, or years beyond any clock) reads as midnight.
    if (!std::isfinite(shifted) || std::fabs(shifted) > 1e15)
        shifted = 0;
    long long day = (long long)std::floor(shifted);
    long long inDay = ((day % 86400) + 86400) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(inDay / 3600), int(inDay / 60 % 60), int(inDay % 60));
    return text;
}

double shiftedDate(const Value& value)
{
    if (value.isDate())
        return value.dateValue();
    return value.isNumber() || value.isString() ? value.doubleValue() : 0;
}

Value withDates(const Value& slices)
{
    Value out = Value::array();
    for (const auto& slice : slices.arrayValue()) {
        Value dated = slice;
        if (dated.isDictionary())
            for (const char* key : { "start", "end" })
                dated.set(key, Value::date(shiftedDate(slice[key])));
        out.append(dated);
    }
    return out;
}

} // namespace JVClassicSliceTime
