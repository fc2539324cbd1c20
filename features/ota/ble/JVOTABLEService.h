#pragma once
// JVOTABLEService: the firmware check of devices the phone upgrades over
// Bluetooth: single-point devices (kind 1), proprietary mesh (6) and SIG
// mesh nodes (12), but never a Wi-Fi and Bluetooth dual-mode device (those
// are JVOTAGeneralService's). It keeps the general check and opens the
// Bluetooth upgrade screen (JVOTABLEController, always light).
//
// Thread-safety: main queue only.

#include "features/ota/service/JVOTAGeneralService.h"

class JVOTABLEService : public JVOTAGeneralService {
public:
    static bool supportDeviceModel(const JarvoSmartDeviceModel& model);

    // Online, or reachable in the mesh; a manual check says why not.
    bool deviceIsSupportOTA(const std::shared_ptr<JarvoSmartDevice>& device, bool isManual) override;
    std::shared_ptr<JVOTAGeneralController> OTAControllerWithUpgradeModels(
        const std::vector<JarvoSmartFirmwareUpgradeModel>& models, bool isUpgradeForce, bool isUpgradingControl,
        const std::shared_ptr<JarvoSmartDevice>& device) override;
};
