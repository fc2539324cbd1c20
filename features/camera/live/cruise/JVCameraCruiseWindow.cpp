/*
 * Converts a cruise window between the data point's JSON, the "start-end" display text and a
 * struct, and works out which data points a new choice must write. Reading the data point asks
 * only for two non-empty texts, while the display text and the write plan demand real HH:mm times.
 */
#include "features/camera/live/cruise/JVCameraCruiseWindow.h"

std::optional<JVCameraCruiseWindow> JVCameraCruiseWindow::fromDPValue(const Value& value)
{
    // Text that is not JSON becomes an empty Value, fails the dictionary test and counts as no
    // window.
    Value decoded = value.isString() ? Value::fromJSON(value.stringValue()).value_or(Value()) : value;
    if (!decoded.isDictionary() || !decoded["t_start"].isString() || !decoded["t_end"].isString())
        return std::nullopt;
    JVCameraCruiseWindow window { decoded["t_start"].stringValue(), decoded["t_end"].stringValue() };
    if (window.start.empty() || window.end.empty())
        return std::nullopt;
    return window;
}

std::optional<std::string> JVCameraCruiseWindow::displayTextOfDPValue(const Value& value)
{
    auto window = fromDPValue(value);
    return window ? std::optional<std::string>(window->displayText()) : std::nullopt;
}

std::optional<JVCameraCruiseWindow> JVCameraCruiseWindow::fromDisplayText(const std::string& text)
{
    auto cut = text.find('-');
    // Exactly one dash may appear, so a text such as "08:00-12:00-18:30" is refused instead of
    // being cut at a guess.
    if (cut == std::string::npos || text.find('-', cut + 1) != std::string::npos)
        return std::nullopt;
    JVCameraCruiseWindow window { text.substr(0, cut), text.substr(cut + 1) };
    if (!window.isValid())
        return std::nullopt;
    return window;
}

bool JVCameraCruiseWindow::isTime(const std::string& t)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The length is tested first so that the fixed positions can be read; "8:00" already fails
    // there.
    if (t.size() != 5 || t[2] != ':' || !digit(t[0]) || !digit(t[1]) || !digit(t[3]) || !digit(t[4]))
        return false;
    // "18:30" gives 18 and 30; "24:00" fails on the hour.
    int h = (t[0] - '0') * 10 + (t[1] - '0'), m = (t[3] - '0') * 10 + (t[4] - '0');
    return h <= 23 && m <= 59;
}

std::string JVCameraCruiseWindow::dpText() const
{
    return Value::dict({ { "t_start", start }, { "t_end", end } }).toJSON();
}

namespace JVCameraCruiseTimeMode {

std::int64_t fromDPValue(const Value& value)
{
    return value.intValue();
}

std::optional<std::vector<std::pair<std::string, Value>>> writes(std::int64_t currentMode,
    const std::optional<JVCameraCruiseWindow>& currentWindow, std::int64_t mode, const JVCameraCruiseWindow& window)
{
    std::vector<std::pair<std::string, Value>> out;
    if (mode == kSchedule) {
        // Refused before anything is queued, so a bad window never sends the mode alone.
        if (!window.isValid())
            return std::nullopt;
        // The same schedule again changes nothing; any other change writes
        // the window and the mode, the window first.
        if (currentMode == kSchedule && currentWindow == window)
            return out;
        out.emplace_back("177", Value(window.dpText()));
    } else {
        // Every mode but the schedule becomes all day: 7 would be sent as 0.
        mode = kAllDay;
        if (currentMode == kAllDay)
            return out;
    }
    out.emplace_back("176", Value(std::to_string(mode)));
    return out;
}

} // namespace JVCameraCruiseTimeMode
