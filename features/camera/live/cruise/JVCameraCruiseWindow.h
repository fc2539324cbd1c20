#pragma once
// JVCameraCruiseWindow: the daily window a camera cruises in, as data
// point 177 holds it (compact JSON {"t_start": "HH:mm", "t_end": "HH:mm"},
// 24-hour times; an end before the start runs over midnight), and the time
// mode of 176 ("0" all day, "1" the window).
//
//   auto window = JVCameraCruiseWindow::fromDPValue(dp->valueForDP("177"));
//   if (window) label->setText(window->displayText());   // "08:00-18:30"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

struct JVCameraCruiseWindow {
    std::string start;
    std::string end;

    bool operator==(const JVCameraCruiseWindow&) const = default;
    // A JSON text (or dictionary) with both times non-empty; nullopt otherwise.
    static std::optional<JVCameraCruiseWindow> fromDPValue(const Value& value);
    // The window of 177 as the time row shows it ("08:00-18:30"); nullopt for none.
    static std::optional<std::string> displayTextOfDPValue(const Value& value);
    // "08:00-18:30" as the time row shows it.
    static std::optional<JVCameraCruiseWindow> fromDisplayText(const std::string& text);
    // "HH:mm" from 00:00 to 23:59.
    static bool isTime(const std::string& text);
    bool isValid() const { return isTime(start) && isTime(end); }
    std::string displayText() const { return start + "-" + end; }
    std::string dpText() const;
};

namespace JVCameraCruiseTimeMode {
inline constexpr std::int64_t kAllDay = 0;
inline constexpr std::int64_t kSchedule = 1;
// The mode 176 holds: its integer value (texts read as decimal).
std::int64_t fromDPValue(const Value& value);
// The writes that make the camera cruise in `mode` (and, for the
// schedule, `window`), in the order they are sent: nothing that is
// already so, the window before the mode. nullopt for a schedule whose window is no window.
std::optional<std::vector<std::pair<std::string, Value>>> writes(std::int64_t currentMode,
    const std::optional<JVCameraCruiseWindow>& currentWindow, std::int64_t mode, const JVCameraCruiseWindow& window);
} // namespace JVCameraCruiseTimeMode
