#include "features/camera/station/JVBaseStationSettingRows.h"
#include "features/camera/station/JVBaseStationRules.h"

#include "features/camera/settings/pages/JarvoSmartCameraSettingRows.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace {

using Row = JarvoSmartCameraSettingRowModel;
using RowPtr = JarvoSmartCameraSettingRowModel::RowPtr;
using Section = JarvoSmartCameraSettingSectionModel;
using SectionPtr = JarvoSmartCameraSettingSectionModel::SectionPtr;

constexpr const char* kRowKey = "key";
constexpr const char* kRowPage = "page";

struct StationRowBuilder {
    const JVBaseStationSettingFacts& facts;
    const JVBaseStationSettingRows::ActionFor& actionFor;

    RowPtr keyed(RowPtr row, const std::string& key, const char* page = nullptr, bool withAction = true) const
    {
        Value data = Value::dict({ { kRowKey, key } });
        if (page)
            data.set(kRowPage, page);
        row->setExtData(data);
        if (withAction && actionFor)
            row->setAction(actionFor(key));
        return row;
    }
    RowPtr arrow(const char* key, std::optional<std::string> right = std::nullopt, const char* page = nullptr) const
    {
        return keyed(Row::arrowModelWithLeftText_rightText(jv_localized(key), std::move(right)), key, page);
    }
    RowPtr center(const char* key) const
    {
        auto row = JarvoSmartCameraCenterTitleRowModel::modelWithCenterTitleText(jv_localized(key));
        row->setReuseIdentifier(JarvoSmartCameraCenterTitleRowModel::kOperationCell);
        return keyed(row, key);
    }
    static SectionPtr section(const char* header, std::vector<RowPtr> rows)
    {
        if (rows.empty())
            return nullptr;
        return Section::modelWithHeaderTitle_rowModels(header ? std::optional<std::string>(jv_localized(header)) : std::optional<std::string>(std::string()),
            std::move(rows));
    }

    SectionPtr deviceInfoSectionModel() const
    {
        auto head = Row::modelWithLeftText_rightText(facts.name, JarvoSmartCameraSettingRows::headRightText(facts.roomName));
        head->setReuseIdentifier(JVBaseStationSettingRows::kHeadCell);
        // A station shared with the user opens no information page.
        head = keyed(head, JVBaseStationSettingRows::kHeadCell, facts.shared ? nullptr : "JarvoSmartCameraInfoViewController",
            !facts.shared);
        return Section::modelWithHeaderTitle_rowModels(std::nullopt,
            { head, arrow("jv_equipment_information", std::nullopt, "JarvoSmartCameraDetailViewController"),
                arrow("jv_scene_and_automation") });
    }
    SectionPtr basicSectionModel() const
    {
        if (!facts.online || !facts.hasIndicator)
            return nullptr;
        auto light = JarvoSmartCameraSwitchRowModel::switchModelWithLeftText_switchOn(jv_localized("ipc_basic_status_indicator"), facts.indicatorOn);
        return section("ipc_settings_page_basic_function_txt", { keyed(light, "ipc_basic_status_indicator") });
    }
    SectionPtr storageSectionModel() const
    {
        if (facts.shared || !facts.online || facts.supportedStorage == 0)
            return nullptr;
        return section("ipc_settings_page_storage_txt",
            { arrow("ipc_sdcard_settings", std::string(), "JVIPCBaseStationStorageViewController") });
    }
    SectionPtr addedServiceSectionMode() const
    {
        if (!facts.cloudDiskCapable || !JVBaseStationRules::isNVRDeviceWithdevice(facts.category))
            return nullptr;
        return section("ipc_settings_page_value_added_services_txt", { arrow("ipc_cloudstorage_entry") });
    }
    SectionPtr otherSectionMode() const
    {
        std::vector<RowPtr> rows;
        if (!facts.shared && facts.delegateShare)
            rows.push_back(arrow("menu_title_share"));
        if (facts.delegateFeedback)
            rows.push_back(arrow("help_and_feedback"));
        if (!facts.shared && facts.delegateDesktop)
            rows.push_back(arrow("speech_add_to_desktop"));
        if (!facts.shared && facts.online) {
            auto firmware = arrow("firmware_info");
            firmware->setReuseIdentifier(JVBaseStationSettingRows::kBadgeCell);
            rows.push_back(firmware);
        }
        return section("ipc_settings_page_other_function_txt", rows);
    }
    SectionPtr deviceOperationSectionModel() const
    {
        std::vector<RowPtr> rows;
        if (facts.online && facts.hasRestart)
            rows.push_back(center("ipc_restart_device"));
        rows.push_back(center(facts.shared ? "jv_share_delete" : "cancel_connect"));
        return section(nullptr, rows);
    }
};

} // namespace

std::vector<JarvoSmartCameraSettingSectionModel::SectionPtr> JVBaseStationSettingRows::build(
    const JVBaseStationSettingFacts& facts, const ActionFor& actionFor)
{
    StationRowBuilder b { facts, actionFor };
    std::vector<SectionPtr> sections;
    for (auto s : { b.deviceInfoSectionModel(), b.basicSectionModel(), b.storageSectionModel(), b.addedServiceSectionMode(),
              b.otherSectionMode(), b.deviceOperationSectionModel() })
        if (s)
            sections.push_back(s);
    sections.back()->setFooterHeight(JarvoSmartCameraSettingRows::kLastFooterHeight);
    return sections;
}

std::string JVBaseStationSettingRows::keyOf(const JarvoSmartCameraSettingRowModel& row)
{
    return row.extData()[kRowKey].stringValue();
}

std::string JVBaseStationSettingRows::pageOf(const JarvoSmartCameraSettingRowModel& row)
{
    return row.extData()[kRowPage].stringValue();
}
