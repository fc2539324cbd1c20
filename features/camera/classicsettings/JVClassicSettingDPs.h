/*
 * Names the string ids by which the classic settings ask for camera points, so list rows and pages
 * share one spelling. The ids are decimal text and are compared as strings, not as numbers.
 */
#pragma once
// The data points the classic settings pages read and write, by id.

inline constexpr const char* JVClassicMotionSensitivityDP = "106";
inline constexpr const char* JVClassicNightVisionDP = "108";
// The list asks for more than this point's presence: it also leaves the card row out when the
// state's sdStatus reads 5.
inline constexpr const char* JVClassicSDStatusDP = "110";
inline constexpr const char* JVClassicMotionScheduleDP = "114";
inline constexpr const char* JVClassicCalibrationDP = "132";
inline constexpr const char* JVClassicAlarmIntervalDP = "133";
inline constexpr const char* JVClassicMotionDetectDP = "134";
inline constexpr const char* JVClassicScheduleSwitchDP = "135";
inline constexpr const char* JVClassicSoundDetectDP = "139";
inline constexpr const char* JVClassicSoundSensitivityDP = "140";
inline constexpr const char* JVClassicBatteryDP = "145";
inline constexpr const char* JVClassicPowerSourceDP = "146";
inline constexpr const char* JVClassicLowPowerDP = "147";
inline constexpr const char* JVClassicPIRDP = "152";
inline constexpr const char* JVClassicBatteryLockDP = "153";
inline constexpr const char* JVClassicRingBoundDP = "155";
inline constexpr const char* JVClassicRingTuneDP = "156";
inline constexpr const char* JVClassicRingVolumeDP = "157";
inline constexpr const char* JVClassicMotionTrackingDP = "161";
// Presence alone matters to the list: a camera that has this point gets the restart button.
inline constexpr const char* JVClassicRestartDP = "162";
inline constexpr const char* JVClassicChimeDP = "165";
