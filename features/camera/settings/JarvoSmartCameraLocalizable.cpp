#include "features/camera/settings/JarvoSmartCameraLocalizable.h"

#include <initializer_list>
#include <utility>

#include "features/camera/settings/JarvoSmartCameraArrayHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace {

using CameraTextRow = std::pair<const char*, const char*>;

std::string cameraLookup(const std::string& value, std::initializer_list<CameraTextRow> rows, const char* otherwise)
{
    for (const auto& [v, key] : rows)
        if (value == v)
            return jv_localized(key);
    return jv_localized(otherwise);
}

} // namespace

std::string JarvoSmartCameraLocalizable::textForPirMode(const std::string& value)
{
    return cameraLookup(value, { { "1", "ipc_settings_status_low" }, { "2", "ipc_settings_status_mid" },
                                   { "3", "ipc_settings_status_high" }, { "4", "ipc_settings_status_on" } },
        "ipc_settings_status_off");
}

std::string JarvoSmartCameraLocalizable::textForAntiFlickerMode(const std::string& value)
{
    return cameraLookup(value, { { "1", "ipc_settings_anti_flicker_50hz" }, { "2", "ipc_settings_anti_flicker_60hz" } },
        "ipc_settings_status_off");
}

std::string JarvoSmartCameraLocalizable::textForMotionSensitivity(const std::string& value)
{
    return cameraLookup(value, { { "0", "ipc_motion_sensitivity_low" }, { "1", "ipc_motion_sensitivity_mid" } },
        "ipc_motion_sensitivity_high");
}

std::string JarvoSmartCameraLocalizable::textForDecibelSensitivity(const std::string& value)
{
    return cameraLookup(value, { { "1", "ipc_sound_sensitivity_high" } }, "ipc_sound_sensitivity_low");
}

JarvoSmartCameraLocalizable::Text JarvoSmartCameraLocalizable::textForChimeType(const std::string& value)
{
    for (const auto& [v, key] : { CameraTextRow { "1", "ipc_chime_type_mechanical" },
             CameraTextRow { "2", "ipc_chime_type_digital" }, CameraTextRow { "3", "ipc_chime_type_without" } })
        if (value == v)
            return jv_localized(key);
    return std::nullopt;
}

JarvoSmartCameraLocalizable::Text JarvoSmartCameraLocalizable::textForChimeTune(const std::optional<std::string>& value)
{
    if (!value)
        return std::nullopt;
    // The localised text holds one "%@" for the tune's number.
    std::string format = jv_localized("ipc_doorbell_bell_title");
    auto at = format.find("%@");
    if (at == std::string::npos)
        return format;
    return format.replace(at, 2, *value);
}

std::string JarvoSmartCameraLocalizable::textForRecordMode(const std::string& value)
{
    return cameraLookup(value, { { "1", "ipc_sdcard_record_mode_event" } }, "ipc_sdcard_record_mode_ctns");
}

std::string JarvoSmartCameraLocalizable::textForAlarmTimeInterval(const std::string& value)
{
    return value + jv_localized("ipc_motion_time_unit_mins");
}

std::string JarvoSmartCameraLocalizable::textForVideoLayoutMode(const std::string& value)
{
    return cameraLookup(value, { { "0", "ipc_settings_video_layout_panozoom" }, { "1", "ipc_settings_video_layout_pano" },
                                   { "2", "ipc_settings_video_layout_zoom" } },
        "ipc_settings_video_layout_panozoom");
}

std::string JarvoSmartCameraLocalizable::textForCameraWorkMode(const std::string& value)
{
    return cameraLookup(value, { { "0", "ipc_settings_camera_mode_save" }, { "1", "ipc_settings_camera_mode_continue" } },
        "ipc_settings_camera_mode_save");
}

std::string JarvoSmartCameraLocalizable::textForCameraFlipMode(const std::string& value)
{
    return cameraLookup(value, { { "flip_none", "ipc_settings_status_off" },
                                   { "flip_horizontal_mirror", "ipc_settings_flip_horizontal" },
                                   { "flip_vertical_mirror", "ipc_settings_flip_vertical" },
                                   { "flip_rotate_180", "ipc_settings_flip_rotate" } },
        "ipc_settings_status_off");
}

std::string JarvoSmartCameraLocalizable::textForNightVision(const std::string& value)
{
    return cameraLookup(value, { { "0", "ipc_basic_night_vision_auto" }, { "2", "ipc_basic_night_vision_on" } },
        "ipc_basic_night_vision_off");
}

#define CAMERA_TEXT_LIST(List, One)                                                           \
    JarvoSmartCameraLocalizable::Texts JarvoSmartCameraLocalizable::List(const Texts& values) \
    {                                                                                         \
        return ipc_map(values, [](const std::string& v) { return Text(One(v)); });           \
    }
CAMERA_TEXT_LIST(textsForPirModeRange, textForPirMode)
CAMERA_TEXT_LIST(textsForAntiFlickerRange, textForAntiFlickerMode)
CAMERA_TEXT_LIST(textsForMotionSensitivityRange, textForMotionSensitivity)
CAMERA_TEXT_LIST(textsForDecibelSensitivityRange, textForDecibelSensitivity)
CAMERA_TEXT_LIST(textsForChimeTuneRange, textForChimeTune)
CAMERA_TEXT_LIST(textsForRecordModeRange, textForRecordMode)
CAMERA_TEXT_LIST(textsForAlarmTimeIntervalArray, textForAlarmTimeInterval)
CAMERA_TEXT_LIST(textsForVideoLayoutModeArray, textForVideoLayoutMode)
CAMERA_TEXT_LIST(textsForCameraWorkModeArray, textForCameraWorkMode)
CAMERA_TEXT_LIST(textsForCameraFlipModeArray, textForCameraFlipMode)
#undef CAMERA_TEXT_LIST

JarvoSmartCameraLocalizable::Text JarvoSmartCameraLocalizable::textForEnumDp(const std::string& dpId, const std::string& value)
{
    if (dpId == "188")
        return textForAntiFlickerMode(value);
    if (dpId == "106")
        return textForMotionSensitivity(value);
    if (dpId == "140")
        return textForDecibelSensitivity(value);
    if (dpId == "165")
        return textForChimeType(value);
    if (dpId == "156")
        return textForChimeTune(value);
    if (dpId == "151")
        return textForRecordMode(value);
    if (dpId == "133")
        return textForAlarmTimeInterval(value);
    return std::nullopt;
}
