#pragma once
// JarvoSmartCameraDetailViewController: the camera's read-only facts: its
// owner, virtual id, IP address and time zone ("jarvo.m.device.get" 1.0),
// and its Wi-Fi signal once the camera answers the signal query. Every
// value can be copied with a long press.
//
//   auto page = std::make_shared<JarvoSmartCameraDetailViewController>();
//   page->setDevId(devId);
//
// Thread-safety: main thread only.

#include <optional>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

class JarvoSmartHomeDeviceShare;

class JarvoSmartCameraDetailViewController : public JarvoSmartCameraBaseSettingViewController,
                                             public JarvoSmartDeviceDelegate {
    JV_CLASS(JarvoSmartCameraDetailViewController, JarvoSmartCameraBaseSettingViewController)
public:
    void viewDidLoad() override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void device_signal(JarvoSmartDevice& device, const std::string& signal) override;

    // What a reported signal reads as: "-45dBm", "76%"; nothing for an
    // empty report or one above 98.
    static std::optional<std::string> signalText(const std::string& reported);
    // The owner of a shared camera: the sharer's name, else mobile, else e-mail.
    static std::string ownerText(const std::string& name, const std::string& mobile, const std::string& email);

private:
    void getDeviceInfo();
    void initData(const Value& info);
    void getSignal();
    void getDevShared();
    void insertRow_atIndex(const RowPtr& row, std::size_t index);

    std::shared_ptr<JarvoSmartHomeDeviceShare> m_shareService;
    RowPtr m_wifiRowModel;
};
