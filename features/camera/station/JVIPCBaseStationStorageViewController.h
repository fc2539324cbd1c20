#pragma once
// JVIPCBaseStationStorageViewController: which storage a base station
// records to (its SD card or its hard disk), a selector of the kinds it
// has, and the way to the current storage's detail page. The rows are
// rebuilt each time the page comes on screen, so they show the DP
// manager's latest values after the selector or the detail page closes.
//
// Thread-safety: main thread only.

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"

class JarvoSmartSelectorViewController;

class JVIPCBaseStationStorageViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JVIPCBaseStationStorageViewController, JarvoSmartCameraBaseSettingViewController)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initData();
    void setUpDataSourceAndReloadData();
    SectionPtr storageDeviceSectionModel();
    SectionPtr storageManagementSectionModel();
    // Opens the kind selector; the selector it pushed, for tests.
    void storageSelectAction(JarvoSmartCameraSettingRowModel& row);
    void pushSettingPanel(JarvoSmartCameraSettingRowModel& row);

private:
    std::uint64_t supported();
    std::shared_ptr<JarvoSmartCameraSettingRowModel> m_deviceRow;
};
