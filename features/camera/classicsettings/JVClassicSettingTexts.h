#pragma once
// JVClassicSettingTexts: the classic settings' value texts and choices as
// pure functions of the camera's values: the status keys of the list's
// rows, the sheet answers turned into point values, the SD card's
// capacity, the schedule's order check and its 12- or 24-hour display, the
// battery level as shown and the rename rule. Texts are localisation keys
// unless said otherwise.
//
//   JVClassicSettingTexts::pirText("2");                 // "ipc_settings_status_mid"
//   JVClassicSettingTexts::scheduleCheck("22:00", "06:00"); // ScheduleCheck::WrongOrder
//
// Thread-safety: none needed; no state.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace JVClassicSettingTexts {

// Motion detection on the list: off, or the sensitivity "0"-"2"; another
// sensitivity has no text.
std::optional<std::string> motionText(bool enabled, const std::string& sensitivity);
std::string trackingText(bool enabled);
// Sound detection on the list: with the sensitivity point "0" low, other high.
std::string soundText(bool enabled, bool hasSensitivity, const std::string& sensitivity);
// The PIR level "0"-"3"; anything else reads as off.
std::string pirText(const std::string& pir);
// The PIR sheet's answer (1 off, 2 low, 3 medium, 4 high) as the point's value.
std::string pirValueForAnswer(long index);
// Night vision "0" auto, "2" on, anything else off.
std::string getNightModeString(const std::string& mode);
// The talk mode's key: two-way or one-way.
std::string getTalkModeString(bool isTwoWayTalk);
// The night-vision sheet's answer (1 auto, 2 on, 3 off); nothing for cancel.
std::optional<std::string> nightVisionValueForAnswer(long index);
// The motion page's sensitivity names: "0" low, "1" medium, other high.
std::string getAlarmSensitivtyName(const std::string& value);

// {"totalSpace", "usedSpace"} in KB as "%.2fG" texts: total, used and the
// difference of the two printed values.
std::array<std::string, 3> capacityTexts(const Value& info);

enum class ScheduleCheck { Ok, Missing, WrongOrder };
// Both "HH:mm"; the stop strictly later the same day.
ScheduleCheck scheduleCheck(const std::string& start, const std::string& stop);
// "HH:mm" as shown: unchanged on a 24-hour clock, else "hh:mm a"; an
// unreadable time shows empty.
std::string subTitleString(const std::string& time, bool is24Hour);
// The schedule row's text "start - stop", empty unless the point splits in two.
std::string scheduleText(const std::string& schedule, bool is24Hour);
// Hours and minutes of "HH:mm"; nothing unless it reads.
std::optional<std::pair<int, int>> hourMinute(const std::string& time);

// The battery level as shown: 0, 5 for 1-5, else rounded to tens.
std::int64_t batteryLevelShown(std::int64_t level);
// An empty battery charges only on the cable (power source "1"); without
// it the row says 0%.
bool batteryShowsCharging(std::int64_t shown, const std::string& powerSource);

// A new device name's error key, or nothing for 1-50 UTF-16 units.
std::optional<std::string> renameError(const std::string& name);

} // namespace JVClassicSettingTexts
