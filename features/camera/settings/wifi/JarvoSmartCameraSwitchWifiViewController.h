#pragma once
// JarvoSmartCameraSwitchWifiViewController: the first page of the online
// Wi-Fi switch: the network the camera is on and its signal (or "wired"),
// and, on Wi-Fi, the row that leads to the networks it sees. It owns the
// flow's helper, asks for the current network each time it appears and
// gives the camera 60 s on the platform clock before it tells the user the
// camera cannot be reached.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiHelper.h"
#include "platform/foundation/Dispatch.h"

class JarvoSmartCameraSwitchWifiViewController : public JarvoSmartCameraBaseSettingViewController,
                                                 public JarvoSmartCameraSwitchWifiHelperDelegate {
    JV_CLASS(JarvoSmartCameraSwitchWifiViewController, JarvoSmartCameraBaseSettingViewController)
public:
    static constexpr TimeInterval kAnswerWait = 60;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The values stay on one line; the titles keep their width.
    void configCell(UITableViewCell& cell, const RowPtr& row) override;

    void wifihelper_didReceiveWifiInfo(JarvoSmartCameraSwitchWifiHelper&, const JarvoSmartCameraWifiListItemModel& info) override;

    std::shared_ptr<JarvoSmartCameraSwitchWifiHelper> wifiHelper() const { return m_helper; }
    const std::optional<bool>& isWifiConnected() const { return m_isWifiConnected; }
    void setIfNeedShowSuccess(bool show) { m_ifNeedShowSuccess = show; }
    // The rows as they show now: (title key, right text).
    void rebuildRows();
    void showNoWifiInfo();
    // Told once, on the answer after a switch that worked.
    void showSuccess();

private:
    void cancelWait();

    bool m_ifNeedShowSuccess { false };
    std::shared_ptr<JarvoSmartCameraSwitchWifiHelper> m_helper;
    std::optional<JarvoSmartCameraWifiListItemModel> m_wifiInfo;
    std::optional<bool> m_isWifiConnected;
    std::shared_ptr<NSTimer> m_wait;
};
