#include "features/camera/station/JVIPCBaseStationSettingViewController.h"

#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/camera/panel/JarvoSmartCameraPanelDelegate.h"
#include "features/camera/station/JVIPCBaseStationCloudDiskViewController.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVProgressHUD.h"

JV_REGISTER_CLASS(JVIPCBaseStationSettingViewController);

namespace {
constexpr const char* kIndicatorDP = "101";
} // namespace

void JVIPCBaseStationSettingViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("setup"));
    initDatas();
}

void JVIPCBaseStationSettingViewController::initDatas()
{
    auto self = sharedFromThis<JVIPCBaseStationSettingViewController>();
    auto record = device() ? device()->deviceModel() : nullptr;
    bool online = record && record->isOnline();
    bool shared = record && record->isShare();
    std::vector<SectionPtr> sections;
    auto info = JarvoSmartCameraSettingRowModel::arrowModel(jv_localized("jv_equipment_information"), std::nullopt);
    info->setExtData(Value("JarvoSmartCameraDetailViewController"));
    info->setAction(JarvoSmartCameraSettingRowModel::weakAction(self, &JVIPCBaseStationSettingViewController::pushSettingPanel));
    sections.push_back(JarvoSmartCameraSettingSectionModel::make(std::string(), { info }));
    if (online && dpManager()->isSupportDP(kIndicatorDP)) {
        auto light = JarvoSmartCameraSwitchRowModel::switchModel(jv_localized("ipc_basic_status_indicator"),
            jv_bool(dpManager()->valueForDP(kIndicatorDP)));
        light->setAction(JarvoSmartCameraSettingRowModel::weakAction(self, &JVIPCBaseStationSettingViewController::switchRowAction));
        sections.push_back(JarvoSmartCameraSettingSectionModel::make(jv_localized("ipc_settings_page_basic_function_txt"), { light }));
    }
    if (online && !shared && dpManager()->isSupportDPCode(JarvoSmartCameraSupportStorageDPCode)
        && jv_int(dpManager()->valueForDPCode(JarvoSmartCameraSupportStorageDPCode)) != 0) {
        auto storage = JarvoSmartCameraSettingRowModel::arrowModel(jv_localized("ipc_sdcard_settings"), std::string());
        storage->setExtData(Value("JVIPCBaseStationStorageViewController"));
        storage->setAction(JarvoSmartCameraSettingRowModel::weakAction(self, &JVIPCBaseStationSettingViewController::pushSettingPanel));
        sections.push_back(JarvoSmartCameraSettingSectionModel::make(jv_localized("ipc_settings_page_storage_txt"), { storage }));
    }
    auto disk = JarvoSmartCameraSettingRowModel::arrowModel(jv_localized("ipc_clouddisk_entry"), std::nullopt);
    disk->setAction(JarvoSmartCameraSettingRowModel::weakAction(self, &JVIPCBaseStationSettingViewController::goAddedServicePanel));
    sections.push_back(JarvoSmartCameraSettingSectionModel::make(jv_localized("ipc_settings_page_value_added_txt"), { disk }));
    if (online && !shared) {
        auto firmware = JarvoSmartCameraSettingRowModel::arrowModel(jv_localized("firmware_info"), std::nullopt);
        firmware->setAction(JarvoSmartCameraSettingRowModel::weakAction(self, &JVIPCBaseStationSettingViewController::checkOTA));
        sections.push_back(JarvoSmartCameraSettingSectionModel::make(jv_localized("ipc_settings_page_other_function_txt"), { firmware }));
    }
    sections.back()->setFooterHeight(35);
    setDatas(sections);
    tableView()->reloadData();
}

void JVIPCBaseStationSettingViewController::push(const std::shared_ptr<UIViewController>& page)
{
    if (auto nav = navigationController(); nav && page)
        nav->pushViewController(page, true);
}

void JVIPCBaseStationSettingViewController::pushSettingPanel(JarvoSmartCameraSettingRowModel& row)
{
    auto page = ClassRegistry::shared().createAs<UIViewController>(jv_string(row.extData()).value_or(""));
    if (auto setting = std::dynamic_pointer_cast<JarvoSmartCameraBaseSettingViewController>(page)) {
        setting->setDevId(devId());
        setting->setDpManager(dpManager());
    }
    push(page);
}

void JVIPCBaseStationSettingViewController::goAddedServicePanel()
{
    auto page = std::make_shared<JVIPCBaseStationCloudDiskViewController>();
    page->setDevId(devId());
    push(page);
}

void JVIPCBaseStationSettingViewController::checkOTA()
{
    auto responder = JVCameraPanelSDK::sharedInstance()->delegate();
    if (auto record = device() ? device()->deviceModel() : nullptr; responder && record)
        responder->device_checkOTAManual(record, true);
}

void JVIPCBaseStationSettingViewController::switchRowAction(JarvoSmartCameraSettingRowModel& row)
{
    auto* light = dynamic_cast<JarvoSmartCameraSwitchRowModel*>(&row);
    if (!light)
        return;
    auto kept = std::static_pointer_cast<JarvoSmartCameraSwitchRowModel>(light->shared_from_this());
    std::weak_ptr<JVIPCBaseStationSettingViewController> weak = sharedFromThis<JVIPCBaseStationSettingViewController>();
    JVProgressHUD::showHUDAddedTo(view());
    // The switch settles on the station's report, not on the tap.
    dpManager()->setValue_forDP(Value(!light->switchOn), kIndicatorDP,
        [weak, kept](const Value& reported) {
            if (auto self = weak.lock()) {
                JVProgressHUD::hideAllHUDFor(self->view());
                kept->switchOn = jv_bool(reported);
                self->tableView()->reloadData();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                JVProgressHUD::hideAllHUDFor(self->view());
                JVProgressHUD::showWarningMessage(error.localizedDescription(), self->view(), nullptr);
                self->tableView()->reloadData();
            }
        });
}
