/*
 * Splits, checks and formats the two times of a daily period. The order check reads hours and
 * minutes leniently, while minutesOf accepts only the exact five-character form and textOf
 * produces it.
 */
#include "features/camera/settings/detect/JarvoSmartCameraDetectPeriod.h"

#include <cstdio>

#include "foundation/helpers/NSObjectJVConvert.h"
#include "platform/foundation/Value.h"

std::optional<std::pair<std::string, std::string>> JarvoSmartCameraDetectPeriod::split(const std::string& text)
{
    auto first = text.find('|');
    if (first == std::string::npos)
        return std::nullopt;
    // Anything between the first and last bar is dropped: "08:30|x|18:00" gives "08:30" and
    // "18:00". A lone "|" gives two empty texts, which check reports as NoData.
    auto last = text.rfind('|');
    return std::make_pair(text.substr(0, first), text.substr(last + 1));
}

JarvoSmartCameraDetectPeriod::Check JarvoSmartCameraDetectPeriod::check(const std::string& begin, const std::string& end)
{
    if (begin.empty() || end.empty())
        return Check::NoData;
    // Hour is the first part, minute the last, each read as a lenient integer.
    auto parts = [](const std::string& t) {
        auto first = t.find(':');
        auto last = t.rfind(':');
        std::string hour = first == std::string::npos ? t : t.substr(0, first);
        std::string minute = last == std::string::npos ? t : t.substr(last + 1);
        return std::make_pair(jv_int(Value(hour)), jv_int(Value(minute)));
    };
    auto [bh, bm] = parts(begin);
    auto [eh, em] = parts(end);
    // Minutes count only when the hours are equal. Equal times such as "08:30" and "08:30" fall
    // through to OrderWrong.
    if (eh > bh || (eh == bh && em > bm))
        return Check::Ok;
    return Check::OrderWrong;
}

std::optional<int> JarvoSmartCameraDetectPeriod::minutesOf(const std::string& text)
{
    // The length test comes first, so the fixed indexes below stay inside the text.
    if (text.size() != 5 || text[2] != ':')
        return std::nullopt;
    for (std::size_t i : { 0u, 1u, 3u, 4u })
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    int hour = (text[0] - '0') * 10 + (text[1] - '0');
    int minute = (text[3] - '0') * 10 + (text[4] - '0');
    if (hour > 23 || minute > 59)
        return std::nullopt;
    // "18:30" gives 18 * 60 + 30 = 1110; "24:00" was refused above.
    return hour * 60 + minute;
}

std::string JarvoSmartCameraDetectPeriod::textOf(int minuteOfDay)
{
    char text[8];
    // Reverses minutesOf, 1110 giving "18:30". The hour wraps at 24, so 1440 gives "00:00".
    std::snprintf(text, sizeof text, "%02d:%02d", (minuteOfDay / 60) % 24, minuteOfDay % 60);
    return text;
}
