#pragma once
// JVOTAServicePorotocol: what a firmware upgrade service of a kind of
// device does, and the registry the upgrade module picks one from. Each
// service registers a class entry when it loads (JVRegisterOTA), saying by
// supportDeviceModel which device records it serves; the first entry
// that claims a record makes the service of a check.
//
//   JVRegisterOTA({ "JVOTAGeneralService", &JVOTAGeneralService::supportDeviceModel,
//       [] { return std::make_shared<JVOTAGeneralService>(); } });
//
// Thread-safety: entries register while the program loads, before main;
// checks run on the main queue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/device/Firmware/JarvoSmartFirmwareUpgradeModel.h"

class JarvoSmartDevice;
class JarvoSmartDeviceModel;
class JVOTAGeneralController;

class JVOTAServicePorotocol {
public:
    virtual ~JVOTAServicePorotocol() = default;
    virtual void checkFirmwareUpgrade(const std::shared_ptr<JarvoSmartDeviceModel>& device, bool isManual,
        unsigned theme) = 0;
    // Whether the check may go on.
    virtual bool deviceIsSupportOTA(const std::shared_ptr<JarvoSmartDevice>& device, bool isManual) = 0;
    // The upgrade screen of this kind of device.
    virtual std::shared_ptr<JVOTAGeneralController> OTAControllerWithUpgradeModels(
        const std::vector<JarvoSmartFirmwareUpgradeModel>& models, bool isUpgradeForce, bool isUpgradingControl,
        const std::shared_ptr<JarvoSmartDevice>& device) = 0;
};

// A registered service class: its name, its class method and its maker.
struct JVOTAServiceClass {
    std::string name;
    std::function<bool(const JarvoSmartDeviceModel&)> supportDeviceModel;
    std::function<std::shared_ptr<JVOTAServicePorotocol>()> make;
};

// Appends, without a check for duplicates.
void JVRegisterOTA(JVOTAServiceClass cls);
// The entries in registration order.
std::vector<JVOTAServiceClass> JVOTARegisteredServices();
