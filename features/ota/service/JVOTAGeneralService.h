#pragma once
// JVOTAGeneralService: the firmware check of Wi-Fi and other devices the
// cloud upgrades. It fetches the device's firmware list, works out the
// upgrade type (JVOTAUpgradeType) and then stays silent, offers the
// upgrade in an alert, says there is no new version, or pushes the
// upgrade screen (JVOTAGeneralController) on the top-most navigation.
// The Bluetooth service derives from it and replaces the three hooks.
//
//   auto service = std::make_shared<JVOTAGeneralService>();
//   service->checkFirmwareUpgrade(model, true, 0);   // manual, light theme
//
// A manual check shows the loading indicator and always ends visibly; an
// automatic one shows nothing unless an upgrade is on offer or under way.
// `finished` (when set) hears once that the check came to its end.
//
// Thread-safety: main queue only; results reach the service weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/ota/general/JVOTAUpgradeType.h"
#include "features/ota/service/JVOTAServiceProtocol.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

class JVAlertView;
class JVOTAGeneralRequest;

class JVOTAGeneralService : public JVOTAServicePorotocol,
                            public JarvoSmartDeviceDelegate,
                            public std::enable_shared_from_this<JVOTAGeneralService> {
public:
    ~JVOTAGeneralService() override;

    // Registers the class once; a subclass loads its superclass first, so
    // the registry lists this class before the Bluetooth one.
    static void load();

    // Dual-mode devices (capability bits 0 and 10) and all but Bluetooth
    // and mesh kinds (1, 6, 12).
    static bool supportDeviceModel(const JarvoSmartDeviceModel& model);
    // Whether a dual-mode device answers through Bluetooth or the cloud,
    // else the record's online flag.
    static bool isReachable(const JarvoSmartDeviceModel& model);

    void checkFirmwareUpgrade(const std::shared_ptr<JarvoSmartDeviceModel>& device, bool isManual,
        unsigned theme) override;
    bool deviceIsSupportOTA(const std::shared_ptr<JarvoSmartDevice>& device, bool isManual) override;
    std::shared_ptr<JVOTAGeneralController> OTAControllerWithUpgradeModels(
        const std::vector<JarvoSmartFirmwareUpgradeModel>& models, bool isUpgradeForce, bool isUpgradingControl,
        const std::shared_ptr<JarvoSmartDevice>& device) override;

    void deviceFirmwareUpgradeSuccess_type(JarvoSmartDevice& device, std::int64_t type) override;

    bool isManual() const { return m_isManual; }
    bool isWaiting() const { return m_waiting; }
    const std::string& devId() const { return m_devId; }
    JVOTAUpgradeType::Type type() const { return m_type; }
    const std::vector<JarvoSmartFirmwareUpgradeModel>& upgradeModelArray() const { return m_upgradeModels; }
    std::shared_ptr<JVAlertView> alertView() const { return m_alertView; }
    unsigned theme() const { return m_theme; }
    void setFinished(std::function<void()> finished) { m_finished = std::move(finished); }
    // A newer manual check of the same device took over: this one's answer
    // still takes its indicator away, but shows nothing of its own.
    void supersede() { m_superseded = true; }
    bool isSuperseded() const { return m_superseded; }

protected:
    void handleList(const std::vector<JarvoSmartFirmwareUpgradeModel>& list);
    void handleUpgradeType();
    void showUpgradeAlert();
    void showOTAViewController();
    void showNoNewVersionAlert();
    void end();

    std::shared_ptr<JarvoSmartDevice> m_device;
    std::string m_devId;
    std::vector<JarvoSmartFirmwareUpgradeModel> m_upgradeModels;
    JVOTAUpgradeType::Type m_type { JVOTAUpgradeType::Nothing };
    bool m_isManual { false };
    bool m_waiting { false };
    bool m_superseded { false };
    unsigned m_theme { 0 };
    std::shared_ptr<JVAlertView> m_alertView;
    std::shared_ptr<JVOTAGeneralRequest> m_request;
    std::function<void()> m_finished;
};
