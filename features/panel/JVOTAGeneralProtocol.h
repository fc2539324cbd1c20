#pragma once
// JVOTAGeneralProtocol: the firmware check every caller of the upgrade
// module uses (device panels, camera panels, the device settings page).
// Found with JVModule::serviceOfProtocol<JVOTAGeneralProtocol>(); absent
// when the app carries no upgrade module.
//
//   if (auto ota = JVModule::serviceOfProtocol<JVOTAGeneralProtocol>())
//       ota->checkFirmwareUpgrade(deviceModel, false, 0);
//
// The call returns at once and never fails. Shared devices and devices of
// kind 8 are left alone. A manual check always ends visibly (an error,
// "no new version" or the upgrade screen); an automatic one shows only an
// upgrade on offer or under way. Theme 1: dark screens; else light.
//
// Thread-safety: main queue only.

#include <memory>

class JarvoSmartDeviceModel;

class JVOTAGeneralProtocol {
public:
    static constexpr const char* kProtocolName = "JVOTAGeneralProtocol";
    virtual ~JVOTAGeneralProtocol() = default;

    virtual void checkFirmwareUpgrade(const std::shared_ptr<JarvoSmartDeviceModel>& device, bool isManual,
        unsigned theme) = 0;
};
