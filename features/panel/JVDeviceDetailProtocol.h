#pragma once
// JVDeviceDetailProtocol: the device-detail service panels reach the
// settings page of their device or group through, and the network check
// of a device. Found with JVModule::serviceOfProtocol<JVDeviceDetailProtocol>();
// absent when the app carries no device-detail module.
//
//   if (auto detail = JVModule::serviceOfProtocol<JVDeviceDetailProtocol>())
//       detail->gotoDeviceDetailDetailViewControllerWithDevice(device, group);
//
// Thread-safety: main queue only.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"

class JVDeviceDetailProtocol {
public:
    static constexpr const char* kProtocolName = "JVDeviceDetailProtocol";
    virtual ~JVDeviceDetailProtocol() = default;

    // {"devId"}: the settings page of that device; false when no page opened.
    virtual bool handleDeviceDetail(const Value& params) = 0;
    virtual bool gotoDeviceDetailDetailViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group) = 0;
    virtual bool gotoDeviceDetailNetworkViewControllerWithDeviceId(const std::string& devId) = 0;
    // The information page of a cached device; a camera's shows its owner
    // and no Wi-Fi facts.
    virtual bool gotoDeviceInfoViewControllerWithDeviceId(const std::string& devId, bool isCamera) = 0;
};
