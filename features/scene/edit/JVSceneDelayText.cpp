#include "features/scene/edit/JVSceneDelayText.h"

#include <cstdlib>

#include "foundation/localization/NSStringJVLocalized.h"

namespace {

std::string delayParts(std::int64_t hours, std::int64_t minutes, std::int64_t seconds)
{
    std::string text;
    auto add = [&text](std::int64_t n, const char* unit) {
        if (n <= 0)
            return;
        text += (text.empty() ? "" : " ") + std::to_string(n) + " " + jv_localized(unit);
    };
    add(hours, "scene_time_unit_hour");
    add(minutes, "scene_time_unit_minute");
    add(seconds, "scene_time_unit_second");
    return text;
}

} // namespace

namespace JVSceneDelayText {

std::string ofSeconds(std::int64_t seconds)
{
    return seconds <= 0 ? std::string() : delayParts(seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

std::string ofProperty(const Value& property)
{
    auto number = [&](const char* key) -> std::int64_t {
        return property[key].isString() ? std::atoll(property[key].stringValue().c_str()) : property[key].intValue();
    };
    // The hours are folded into the minutes: 90 minutes read "1 h 30 min";
    // the seconds are shown as stored.
    std::int64_t minutes = number("minutes");
    return delayParts(minutes / 60, minutes % 60, number("seconds"));
}

} // namespace JVSceneDelayText
