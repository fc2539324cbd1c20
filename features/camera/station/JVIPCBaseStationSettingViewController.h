#pragma once
// JVIPCBaseStationSettingViewController: a base station's settings, made
// by the camera setting manager for the panel's more item: the station's
// head, information and scenes, the status light, the storage, the cloud
// disk of a recorder, share, help, shortcut and firmware, then restart and
// removal (JVBaseStationSettingRows decides which). Leaves for other
// modules through the settings delegate, asking only what it answers.
//
// Thread-safety: main thread only.

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "features/camera/settings/JarvoSmartCameraSettingDelegate.h"
#include "features/camera/settings/pages/JarvoSmartCameraDeviceActions.h"
#include "features/camera/station/JVBaseStationSettingRows.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

class JVIPCBaseStationSettingViewController : public JarvoSmartCameraBaseSettingViewController, public JarvoSmartDeviceDelegate {
    JV_CLASS(JVIPCBaseStationSettingViewController, JarvoSmartCameraBaseSettingViewController)
public:
    static constexpr const char* kRestartCode = "device_restart";
    static constexpr const char* kIndicatorCode = "basic_indicator";

    ~JVIPCBaseStationSettingViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initDatas();
    JVBaseStationSettingFacts facts();
    void pushSettingPanel(JarvoSmartCameraSettingRowModel& row);
    void goAddedServicePanel();
    void gotoScenePanel();
    void goFeedbackPanel();
    void shareDeviceAction();
    void addToDesktopAction();
    void checkOTA();
    void switchRowAction(JarvoSmartCameraSettingRowModel& row);
    void restartDevice();
    void doRestartDevice();
    void removeShareAction();
    void removeDeviceAction();
    bool hasNewFirmware() const { return m_actions.hasNewFirmware(); }
    // The station's room, empty when it has none.
    std::string devicePosition();
    bool isShare();
    bool couldChangeAudioMode() const;
    double headCellHeight(const JarvoSmartCameraSettingRowModel& row) const;
    // `complete` hears true for Confirm.
    void showAlertWithTitle_message_complete(const std::string& title, const std::string& message,
        std::function<void(bool)> complete);
    // A room change of this station shows in its head row.
    void deviceRoomChanged(const NSNotification& notification);

    void deviceInfoUpdate(JarvoSmartDevice& device) override;
    void configCell(UITableViewCell& cell, const RowPtr& row) override;

private:
    JarvoSmartCameraSettingRowModel::Action actionFor(const std::string& key);
    void forward(JarvoSmartCameraSettingOperation op);
    void getFirmwareUpgradeInfo();
    void getThirdPartyInfo();
    void refreshHeadRow();
    void push(const std::shared_ptr<UIViewController>& page);

    JarvoSmartCameraDeviceActions m_actions;
};
