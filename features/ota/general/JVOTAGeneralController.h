#pragma once
// JVOTAGeneralController: the upgrade screen of devices whose firmware the
// cloud installs. It upgrades the waiting firmware one after the other in
// list order: a warning first, then (unless only the main module waits)
// the Wi-Fi signal against the cloud's limit, the cloud's start call, and
// the device's reports of progress and state over MQTT.
//
//   auto screen = std::make_shared<JVOTAGeneralController>(0);
//   screen->setUpgradeModels(list); screen->setDevice(device);
//   nav->pushViewController(screen, true);
//
// What holds:
// - each report applies to the firmware type it names; reports of other
//   devices never reach the screen (the device object filters them);
// - a follow-on firmware whose start call fails ends as a failure;
// - while an upgrade runs, a device that reports nothing for
//   kUpgradeWait seconds (platform clock) ends in the time-out, and one
//   that drops offline ends in failure; neither is ever a success;
// - NB-IoT devices (kind 3) show fixed steps (30, 95) instead of percents.
//
// Thread-safety: main thread; results and reports arrive on the main queue
// and reach the screen weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/ota/general/JVOTAGeneralRequest.h"
#include "features/ota/screen/JVOTAController.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAlertView;
class JarvoSmartDevice;

inline constexpr const char* JV_EVENT_OTA_SUCCESS_3 = "facd282afba47b1ba81f15549d4b0d86";
inline constexpr const char* JV_EVENT_OTA_FAILURE_3 = "07a9db555c9ec73d3839b5b6ad976c77";
inline constexpr const char* JV_EVENT_OTA_TIMEOUT_3 = "db321a2ba598ffa10d2f209eb2fc54a4";

class JVOTAGeneralController : public JVOTAController, public JarvoSmartDeviceDelegate {
    JV_CLASS(JVOTAGeneralController, JVOTAController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // Seconds without a report from the device before an upgrade has timed out.
    static constexpr std::int64_t kUpgradeWait = 60;

    using JVOTAController::JVOTAController;

    void setUpgradeModels(std::vector<JarvoSmartFirmwareUpgradeModel> models) { m_upgradeModels = std::move(models); }
    const std::vector<JarvoSmartFirmwareUpgradeModel>& upgradeModels() const { return m_upgradeModels; }
    void setDevice(std::shared_ptr<JarvoSmartDevice> device) { m_device = std::move(device); }
    const std::shared_ptr<JarvoSmartDevice>& device() const { return m_device; }
    void setIsUpgradeForce(bool v) { m_isUpgradeForce = v; }
    void setIsUpgradingControl(bool v) { m_isUpgradingControl = v; }
    bool isUpgradeForce() const { return m_isUpgradeForce; }
    bool isUpgradingControl() const { return m_isUpgradingControl; }
    bool isMutableUpgrade() const { return m_isMutableUpgrade; }
    std::shared_ptr<JVAlertView> alert() const { return m_alert; }
    std::shared_ptr<JVOTAGeneralRequest> request();

    void viewDidLoad() override;
    void startUpgradeButtonTapped() override;
    void backButtonTapped() override;
    void firmwareUpgradeTimeOut() override;

    virtual void initView();
    virtual void initUpgradeView();
    virtual void initUpgradingView();
    virtual void initData();
    std::vector<JarvoSmartFirmwareUpgradeModel> getNeedUpgradeModel() const;
    virtual std::optional<JarvoSmartFirmwareUpgradeModel> isUpgrading() const;
    virtual void chackDeviceEnvAndUpgrade();
    virtual void handleWifiSignalResultWithSignal(std::optional<std::int64_t> signal);
    virtual void startUpgrade();
    virtual void updateFirmwareRequestSuccess();
    void setNBIoTProgress(std::int64_t step, bool animated);
    virtual std::string beginUpgradeWarning() const;
    void event(const std::string& eventId, double startDate);
    virtual void handleFirmwareUpgrading(std::int64_t type);
    virtual void handleFirmwareUpgradeSuccess(std::int64_t type);
    virtual void handleFirmwareUpgradeFailure(std::int64_t type);
    virtual void handleFirmwareUpgradeTimeout(std::int64_t type);

    void device_firmwareUpgradeProgress_progress(JarvoSmartDevice& device, std::int64_t type, double progress) override;
    void device_type_upgradeStatus(JarvoSmartDevice& device, std::int64_t type, std::int64_t status) override;
    void deviceInfoUpdate(JarvoSmartDevice& device) override;

    // "%.2fMB", "%.2fKB" or "%dB" of a byte count.
    static std::string sizeText(double bytes);
    // An upgrade was started and has not ended yet.
    bool isRunning() const { return m_running.has_value(); }

protected:
    bool isNBIoT() const;
    bool isOnlineForUpgrade(std::string& errorKey) const;
    void endRun();
    void showEndAlert(const std::string& titleKey);

    std::vector<JarvoSmartFirmwareUpgradeModel> m_upgradeModels;
    std::shared_ptr<JarvoSmartDevice> m_device;
    bool m_isUpgradeForce { false };
    bool m_isUpgradingControl { false };
    bool m_isMutableUpgrade { false };
    JVOTAGeneralRSSIModel m_rssiModel;
    std::shared_ptr<JVOTAGeneralRequest> m_request;
    std::optional<double> m_otaStartTime;
    std::shared_ptr<JVAlertView> m_alert;
    // The firmware type of the upgrade under way, from the start call on.
    std::optional<std::int64_t> m_running;
    // Tells the start call's answer from that of an earlier run.
    std::uint64_t m_run { 0 };
    // The device has reported on the running firmware.
    bool m_reported { false };
};
