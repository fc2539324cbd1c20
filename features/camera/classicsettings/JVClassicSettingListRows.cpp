/*
 * Turns a snapshot of a camera's state into table sections, where each row is a dictionary naming
 * the action a tap should run. build() picks the shared or the owned layout, and both put their
 * sections together from the same row helpers. Rows a camera does not support are left out rather
 * than disabled, so positions shift from camera to camera and code must go by the action name, not
 * by the index.
 */
#include "features/camera/classicsettings/JVClassicSettingListRows.h"

#include "features/camera/classicsettings/JVClassicSettingDPs.h"
#include "features/camera/classicsettings/JVClassicSettingTexts.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace JVClassicSettingListRows {

namespace {
// Without a subTitleKey the item has no "subTitle" entry at all. A given one is a text key and is
// localized here.
Value row(const char* title, const char* action, std::optional<std::string> subTitleKey = std::nullopt)
{
    Value item = Value::dict({ { "title", jv_localized(title) }, { "action", action } });
    if (subTitleKey)
        item.set("subTitle", jv_localized(*subTitleKey));
    return item;
}

Value removeButton(bool isShare)
{
    Value item = row(isShare ? "jv_share_delete" : "cancel_connect", isShare ? "removeSharedDevice" : "removeDevice");
    item.set("isButton", true);
    item.set("titleColor", std::int64_t(kRemoveTitleColor));
    item.set("backgroundColor", "white");
    return item;
}

// Both callbacks are optional: a state without hasDP counts as having no points, and the check
// keeps an empty std::function from being called, which would throw.
bool has(const JVClassicSettingListState& state, const char* dp) { return state.hasDP && state.hasDP(dp); }
bool attribute(const JVClassicSettingListState& state, unsigned bit) { return state.hasAttribute && state.hasAttribute(bit); }

// The result is never empty, as the basic feature row has no condition; each other row depends on
// a point or an attribute.
std::vector<Value> functionRows(const JVClassicSettingListState& s)
{
    std::vector<Value> rows;
    if (has(s, JVClassicBatteryDP))
        rows.push_back(row("ipc_electric_title", "gotoElectricityManager"));
    rows.push_back(row("ipc_basic_feature_list", "gotoBasicSetting"));
    if (has(s, JVClassicPIRDP))
        rows.push_back(row("ipc_pir_switch", "gotoPIRSetting", JVClassicSettingTexts::pirText(s.pir)));
    if (has(s, JVClassicSoundDetectDP))
        rows.push_back(row("ipc_sound_detect_settings", "gotoSoundDetect",
            JVClassicSettingTexts::soundText(s.sound, has(s, JVClassicSoundSensitivityDP), s.soundSensitivity)));
    if (has(s, JVClassicMotionDetectDP))
        rows.push_back(row("ipc_motion_settings", "gotoMoveDetect",
            JVClassicSettingTexts::motionText(s.movement, s.motionSensitivity)));
    if (has(s, JVClassicMotionTrackingDP))
        rows.push_back(row("ipc_motion_tracking_settings", "changeMotionTracking", JVClassicSettingTexts::trackingText(s.tracking)));
    if (attribute(s, kValueAddedAttribute))
        rows.push_back(row("ipc_settings_page_value_added_services", "gotoCloudStorage"));
    if (has(s, JVClassicChimeDP))
        rows.push_back(row("ipc_setting_chime", "gotoBell"));
    // Having the point is not enough: a status of 5 hides the row, while a status of 1 shows it.
    if (has(s, JVClassicSDStatusDP) && jv_uInt(s.sdStatus) != 5)
        rows.push_back(row("ipc_sdcard_settings", "gotoSDCard"));
    if (has(s, JVClassicRingBoundDP))
        rows.push_back(row("ipc_settings_ring", "gotoRing"));
    return rows;
}
} // namespace

Sections owned(const JVClassicSettingListState& s)
{
    Sections sections;
    std::vector<Value> device;
    Value name = row("rename_device", "modifyDeviceName");
    // Set directly, because row() would take the camera's name for a text key and localize it.
    name.set("subTitle", s.name);
    device.push_back(name);
    if (!s.isKavri)
        device.push_back(row("menu_title_share", "shareAction"));
    device.push_back(row("jv_equipment_information", "getDevInfo"));
    if (attribute(s, kEchoAttribute))
        device.push_back(row("menu_title_echo", "gotoEcho"));
    sections.push_back(device);
    // Without this section the help rows move up from section 2 to section 1.
    if (s.isOnline && !s.isKavri)
        sections.push_back(functionRows(s));
    sections.push_back({ row("help_and_feedback", "gotoFeedback"), row("firmware_info", "checkFirmwareUpdate") });
    std::vector<Value> buttons { removeButton(false) };
    if (has(s, JVClassicRestartDP)) {
        Value restart = row("ipc_restart_device", "restartDevice");
        restart.set("isButton", true);
        restart.set("titleColor", "list_sub_color");
        restart.set("backgroundColor", "clear");
        buttons.push_back(restart);
    }
    sections.push_back(buttons);
    return sections;
}

Sections shared(const JVClassicSettingListState& s)
{
    Sections sections;
    // Offline, the shared list has two sections instead of three and starts with the information
    // rows.
    if (s.isOnline)
        sections.push_back({ row("ipc_basic_feature_list", "gotoBasicSetting") });
    std::vector<Value> info { row("jv_equipment_information", "getDevInfo") };
    if (attribute(s, kEchoAttribute))
        info.push_back(row("menu_title_echo", "gotoEcho"));
    info.push_back(row("help_and_feedback", "gotoFeedback"));
    sections.push_back(info);
    sections.push_back({ removeButton(true) });
    return sections;
}

Sections build(const JVClassicSettingListState& state) { return state.isShare ? shared(state) : owned(state); }

} // namespace JVClassicSettingListRows
