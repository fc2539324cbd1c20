#pragma once
// JVDeviceDetailProtocolImpl: opens the settings page of a device or group
// (and the network check of a device), pushed on the navigation controller
// of the top-most screen. Ids the home cache does not know open nothing.
//
// Thread-safety: main queue only.

#include "features/panel/JVDeviceDetailProtocol.h"
#include "platform/foundation/NSObject.h"

class JVDeviceDetailProtocolImpl : public NSObject, public JVDeviceDetailProtocol {
    JV_CLASS(JVDeviceDetailProtocolImpl, NSObject)
public:
    bool handleDeviceDetail(const Value& params) override;
    bool gotoDeviceDetailDetailViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group) override;
    bool gotoDeviceDetailNetworkViewControllerWithDeviceId(const std::string& devId) override;
    bool gotoDeviceInfoViewControllerWithDeviceId(const std::string& devId, bool isCamera) override;
};
