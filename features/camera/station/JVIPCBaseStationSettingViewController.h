#pragma once
// JVIPCBaseStationSettingViewController: a base station's settings, made
// by the camera setting manager for the panel's more item. The device
// information, the status light (when the station has one), the storage
// (online, not shared, with storage kinds), the cloud
// disk and, for an online station that is not shared, the firmware check.
//
// Thread-safety: main thread only.

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"

class JVIPCBaseStationSettingViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JVIPCBaseStationSettingViewController, JarvoSmartCameraBaseSettingViewController)
public:
    void viewDidLoad() override;
    void initDatas();
    void pushSettingPanel(JarvoSmartCameraSettingRowModel& row);
    void goAddedServicePanel();
    void checkOTA();
    void switchRowAction(JarvoSmartCameraSettingRowModel& row);

private:
    void push(const std::shared_ptr<UIViewController>& page);
};
