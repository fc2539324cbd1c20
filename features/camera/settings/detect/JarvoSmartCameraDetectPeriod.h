#pragma once
// JarvoSmartCameraDetectPeriod: the camera's daily detection period, the
// text "HH:mm|HH:mm" (begin, end). Reading takes the first and the last
// part of the text split at "|"; a period must end later than it begins
// on the same day, so one that runs past midnight is refused.
//
//   auto parts = JarvoSmartCameraDetectPeriod::split("08:30|18:00");   // {"08:30", "18:00"}
//   JarvoSmartCameraDetectPeriod::check("22:00", "06:00");            // OrderWrong
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <utility>

class JarvoSmartCameraDetectPeriod {
public:
    enum class Check { Ok, NoData, OrderWrong };
    static constexpr const char* kAllDayBegin = "00:00";
    static constexpr const char* kAllDayEnd = "23:59";

    // Begin and end of a stored text; nothing without a "|".
    static std::optional<std::pair<std::string, std::string>> split(const std::string& text);
    static std::string join(const std::string& begin, const std::string& end) { return begin + "|" + end; }
    // Empty texts are NoData; the end must be strictly later than the begin.
    static Check check(const std::string& begin, const std::string& end);
    // Minutes of the day of a strict 24-hour "HH:mm" text (the wheels' form).
    static std::optional<int> minutesOf(const std::string& text);
    // The "HH:mm" text of a minute of the day.
    static std::string textOf(int minuteOfDay);
};
