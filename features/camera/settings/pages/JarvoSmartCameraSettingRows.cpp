/*
 * Turns a snapshot of facts about a camera into the ordered sections of its settings list. A
 * short-lived builder tests data points, codes, capability bits and flags, and collects the rows
 * of one section per method. Nearly all rows pass through one helper, which stores the key and an
 * optional page class in the row's extData and binds the action for that key. A section method may
 * answer null when it has nothing to show; the final assembly drops nulls, so callers get no empty
 * slots.
 */
#include "features/camera/settings/pages/JarvoSmartCameraSettingRows.h"

#include "features/camera/settings/JarvoSmartCameraLocalizable.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace {

using Row = JarvoSmartCameraSettingRowModel;
using RowPtr = JarvoSmartCameraSettingRowModel::RowPtr;
using Section = JarvoSmartCameraSettingSectionModel;
using SectionPtr = JarvoSmartCameraSettingSectionModel::SectionPtr;

// Where a row's key is kept: the page's own data of the row.
constexpr const char* kRowKey = "key";

// Holds references, not copies, so the facts and the action factory must outlive it. build() makes
// one on its stack and lets it go on return.
struct SettingRowBuilder {
    const JarvoSmartCameraSettingFacts& facts;
    const JarvoSmartCameraSettingRows::ActionFor& actionFor;

    bool dp(const char* id) const { return facts.dps.contains(id); }
    bool code(const char* c) const { return facts.codes.contains(c); }
    // The bound is tested first because shifting a 64-bit value by 64 or more is undefined.
    // Example: for a mask of 0x2000, bit 13 is set, since 0x2000 >> 13 is 1.
    bool capability(unsigned bit) const { return bit < 64 && ((facts.capability >> bit) & 1u); }
    std::string value(const char* id) const { return jv_string(facts.dps[id]).value_or(""); }

    RowPtr keyed(RowPtr row, const std::string& key, const char* page = nullptr) const
    {
        Value data = Value::dict({ { kRowKey, key } });
        if (page)
            data.set("page", page);
        row->setExtData(data);
        // Calling an empty std::function throws, so without a factory the rows are built but get
        // no action here.
        if (actionFor)
            row->setAction(actionFor(key));
        return row;
    }
    // The title's text key doubles as the row's key, so renaming one here also means renaming it
    // in the page's action tables.
    RowPtr arrow(const char* key, std::optional<std::string> right = std::nullopt, const char* page = nullptr) const
    {
        return keyed(Row::arrowModelWithLeftText_rightText(jv_localized(key), std::move(right)), key, page);
    }
    SectionPtr section(const char* header, std::vector<RowPtr> rows) const
    {
        // No rows means null rather than a lone header, which lets callers collect rows and leave
        // the empty case to this line.
        if (rows.empty())
            return nullptr;
        return Section::modelWithHeaderTitle_rowModels(header ? std::optional<std::string>(jv_localized(header)) : std::nullopt, std::move(rows));
    }

    SectionPtr deviceInfoSectionModel() const
    {
        std::vector<RowPtr> rows;
        auto head = Row::modelWithLeftText_rightText(facts.name, JarvoSmartCameraSettingRows::headRightText(facts.roomName));
        head->setReuseIdentifier(JarvoSmartCameraSettingRows::kHeadCell);
        // On a shared camera the head row gets its key but neither a page class nor an action, so
        // keyOf still recognises it while a tap has nothing bound to it.
        if (facts.shared) {
            head->setExtData(Value::dict({ { kRowKey, JarvoSmartCameraSettingRows::kHeadCell } }));
            rows.push_back(head);
        } else {
            rows.push_back(keyed(head, JarvoSmartCameraSettingRows::kHeadCell, "JarvoSmartCameraInfoViewController"));
        }
        rows.push_back(arrow("jv_equipment_information", std::nullopt, "JarvoSmartCameraDetailViewController"));
        if (facts.moduleFramework)
            rows.push_back(arrow("jv_scene_and_automation"));
        if (code("ipc_wifi_switch"))
            rows.push_back(arrow("ipc_settings_device_wf_title", std::nullopt, "JarvoSmartCameraSwitchWifiViewController"));
        return Section::modelWithHeaderTitle_rowModels(std::nullopt, rows);
    }

    SectionPtr basicSectionModel() const
    {
        // A lambda, so the row and its action are made just on the paths that show it: a shared
        // camera whose audio mode can't be changed builds none.
        auto feature = [&] { return arrow("ipc_basic_feature_list", std::nullopt, "JarvoSmartCameraBasicSettingViewController"); };
        if (facts.shared)
            return facts.couldChangeAudioMode ? section("ipc_settings_page_basic_function_txt", { feature() }) : nullptr;
        std::vector<RowPtr> rows;
        if (dp("105")) {
            auto hibernate = JarvoSmartCameraSwitchRowModel::switchModelWithLeftText_switchOn(jv_localized("ipc_basic_hibernate"),
                jv_bool(facts.dps["105"]));
            // Ties the switch to its data point: the page looks rows up by this id when the camera
            // reports a new state.
            hibernate->dpName = "105";
            rows.push_back(keyed(hibernate, "ipc_basic_hibernate"));
        }
        // Added without a condition, so the owner's basic section has at least this row.
        rows.push_back(feature());
        if (dp("108"))
            rows.push_back(arrow("ipc_basic_night_vision", JarvoSmartCameraLocalizable::textForNightVision(value("108"))));
        if (dp("192") || dp("193"))
            rows.push_back(arrow("ipc_settings_display_adjust_title"));
        if (dp("189"))
            rows.push_back(arrow("ipc_settings_camera_mode", JarvoSmartCameraLocalizable::textForCameraWorkMode(value("189"))));
        return section("ipc_settings_page_basic_function_txt", rows);
    }

    SectionPtr advancedSectionModel() const
    {
        std::vector<RowPtr> rows;
        if (JarvoSmartCameraSettingRows::shouldShowDetectRow(facts.dps))
            rows.push_back(arrow("ipc_alarm_detected_feature_list", std::nullopt, "JarvoSmartCameraDetectSettingViewController"));
        if (dp("152"))
            rows.push_back(arrow("ipc_pir_switch", JarvoSmartCameraLocalizable::textForPirMode(value("152"))));
        if (dp("145"))
            rows.push_back(arrow("ipc_electric_title", std::nullopt, "JarvoSmartCameraElectricitySettingViewController"));
        if (dp("165"))
            rows.push_back(arrow("ipc_setting_chime", std::nullopt, "JarvoSmartCameraBellSettingViewController"));
        if (facts.moduleFramework && capability(28))
            rows.push_back(arrow("ipc_ai_fr"));
        if (dp("194") || dp("195"))
            rows.push_back(arrow("ipc_settings_siren_adjust_title"));
        if (dp("196"))
            rows.push_back(arrow("ipc_settings_video_layout", JarvoSmartCameraLocalizable::textForVideoLayoutMode(value("196"))));
        if (code("ipc_preset_set"))
            rows.push_back(arrow("ipc_settings_preset_point_manage", std::nullopt, "JarvoSmartPresetPointListViewController"));
        // When none of the tests above adds a row, section() answers null and the whole block is
        // left out.
        return section("ipc_setting_advanced_setting", rows);
    }

    SectionPtr storageSectionModel() const
    {
        // Status 5 is "no card"; a status that is no number keeps the row.
        const Value& status = facts.dps["110"];
        // A missing point drops the section, and so does status 5. Conversion to 5 isn't enough by
        // itself: a value of another type, such as a dictionary, keeps the section whatever number
        // it converts to.
        if (!dp("110") || (jv_uInt(status) == 5 && (status.isNumber() || status.isString())))
            return nullptr;
        return section("ipc_settings_page_storage_txt",
            { arrow("ipc_sdcard_settings", std::string(), "JarvoSmartCameraSDCardSettingViewController") });
    }

    SectionPtr addedServiceSectionMode() const
    {
        // Either bit is enough: a mask of 0x8000 (bit 15) or 0x2000 (bit 13) shows the section,
        // 0x4000 (bit 14) alone does not.
        if (!capability(15) && !capability(13))
            return nullptr;
        return section("ipc_settings_page_value_added_services_txt", { arrow("ipc_settings_page_value_added_services") });
    }

    SectionPtr offlineSectionMode() const
    {
        // The state comes from the facts, so the page has to store a change there before it
        // rebuilds, or the switch falls back to the old state.
        auto row = JarvoSmartCameraSwitchRowModel::switchModelWithLeftText_switchOn(jv_localized("jv_activator_off_line_warn"), facts.offlineEnabled);
        return section("jv_activator_off_line_warn", { keyed(row, "jv_activator_off_line_warn") });
    }

    SectionPtr otherSectionMode() const
    {
        if (facts.shared)
            return facts.delegateFeedback ? section("ipc_settings_page_other_function_txt", { arrow("help_and_feedback") }) : nullptr;
        std::vector<RowPtr> rows;
        if (facts.moduleFramework && !facts.nvrChannel && facts.delegateShare)
            rows.push_back(arrow("menu_title_share"));
        if (facts.delegateFeedback)
            rows.push_back(arrow("help_and_feedback"));
        if (facts.moduleFramework && facts.delegateDesktop)
            rows.push_back(arrow("speech_add_to_desktop"));
        if (facts.moduleFramework && facts.online) {
            auto firmware = arrow("firmware_info");
            // The separate identifier sets this row apart from plain arrow rows; the page passes
            // the same one along when it configures cells.
            firmware->setReuseIdentifier(JarvoSmartCameraSettingRows::kBadgeCell);
            rows.push_back(firmware);
        }
        return section("ipc_settings_page_other_function_txt", rows);
    }

    SectionPtr deviceOperationSectionModel() const
    {
        std::vector<RowPtr> rows;
        auto center = [&](const char* key) {
            auto row = JarvoSmartCameraCenterTitleRowModel::modelWithCenterTitleText(jv_localized(key));
            row->setReuseIdentifier(JarvoSmartCameraCenterTitleRowModel::kOperationCell);
            return keyed(row, key);
        };
        // At most one removal row follows the restart row: the shared flag picks which, and an NVR
        // channel gets neither. A channel that can't be restarted therefore has no operation
        // section.
        if (facts.online && code("device_restart"))
            rows.push_back(center("ipc_restart_device"));
        if (facts.shared && !facts.nvrChannel)
            rows.push_back(center("jv_share_delete"));
        if (!facts.shared && !facts.nvrChannel)
            rows.push_back(center("cancel_connect"));
        if (rows.empty())
            return nullptr;
        return Section::modelWithHeaderTitle_rowModels(std::string(), rows);
    }
};

} // namespace

bool JarvoSmartCameraSettingRows::shouldShowDetectRow(const Value& dps)
{
    // Presence is what counts, not the value: a detection point that is switched off still shows
    // the row.
    for (const char* id : { "134", "139", "106", "168", "170", "161", "187", "198", "140", "167" })
        if (dps.contains(id))
            return true;
    return false;
}

std::optional<std::string> JarvoSmartCameraSettingRows::headRightText(const std::string& roomName)
{
    // Nothing rather than a room label with no name after it.
    if (roomName.empty())
        return std::nullopt;
    return jv_localized("room_title") + "\xEF\xBC\x9A" + roomName;
}

std::string JarvoSmartCameraSettingRows::keyOf(const JarvoSmartCameraSettingRowModel& row)
{
    return row.extData()[kRowKey].stringValue();
}

std::vector<JarvoSmartCameraSettingSectionModel::SectionPtr> JarvoSmartCameraSettingRows::build(
    const JarvoSmartCameraSettingFacts& facts, const ActionFor& actionFor)
{
    SettingRowBuilder b { facts, actionFor };
    std::vector<SectionPtr> sections;
    // The order of the add calls below is the order of the sections on the page.
    auto add = [&](SectionPtr s) {
        if (s)
            sections.push_back(std::move(s));
    };
    add(b.deviceInfoSectionModel());
    // The page loads this section by itself and passes it in; until it has one the pointer is null
    // and add skips it.
    if (facts.moduleFramework)
        add(facts.thirdPartySection);
    if (facts.online)
        add(b.basicSectionModel());
    if (facts.online && !facts.shared) {
        add(b.advancedSectionModel());
        add(b.storageSectionModel());
        add(b.addedServiceSectionMode());
        if (facts.showOffline)
            add(b.offlineSectionMode());
    }
    add(b.otherSectionMode());
    add(b.deviceOperationSectionModel());
    // Done last, when it is known which section ends the list. For an offline NVR channel the
    // operation section is null, so an earlier section takes the footer.
    if (!sections.empty())
        sections.back()->setFooterHeight(kLastFooterHeight);
    return sections;
}
