#include "features/scene/edit/JVSceneDelayText.h"

#include <cstdlib>

#include "foundation/localization/NSStringJVLocalized.h"

namespace {

// Each part is its number and unit with nothing between, and the parts
// follow one another the same way: "1h30min5s", "1时30分5秒".
std::string part(const std::string& number, const char* unit) { return number + jv_localized(unit); }

std::int64_t integerOf(const Value& v)
{
    return v.isString() ? std::atoll(v.stringValue().c_str()) : v.intValue();
}

// The text of a stored value as it was stored: "05" stays "05".
std::string storedText(const Value& v)
{
    if (v.isString())
        return v.stringValue();
    if (v.isInteger())
        return std::to_string(v.intValue());
    return std::to_string(integerOf(v));
}

std::string minutesText(std::int64_t minutes)
{
    std::string text;
    // Truncated toward zero, so a negative count keeps its sign in each part.
    if (minutes >= 60 || minutes <= -60)
        text += part(std::to_string(minutes / 60), "scene_time_unit_hour");
    if (minutes % 60 != 0)
        text += part(std::to_string(minutes % 60), "scene_time_unit_minute");
    return text;
}

} // namespace

namespace JVSceneDelayText {

std::string ofSeconds(std::int64_t seconds)
{
    if (seconds <= 0)
        return std::string();
    std::string text = minutesText(seconds / 60);
    if (seconds % 60 != 0)
        text += part(std::to_string(seconds % 60), "scene_time_unit_second");
    return text;
}

std::string ofProperty(const Value& property)
{
    // The hours are folded into the minutes; the seconds are shown as stored.
    std::string text = minutesText(integerOf(property["minutes"]));
    const Value& seconds = property["seconds"];
    if (integerOf(seconds) != 0)
        text += part(storedText(seconds), "scene_time_unit_second");
    return text;
}

} // namespace JVSceneDelayText
