#pragma once
// JVDeviceSyncModuleImpl: the data-point sync module. It serves
// JVDeviceSyncProtocol and hangs the sync list on the settings page's
// "Link devices" row (JVDeviceDetailRowActions), pushed on the settings
// page's navigation stack.
//
//   JVModule::serviceOfProtocol<JVDeviceSyncProtocol>()->gotoDeviceSyncListViewControllerWithDevId(devId);
//
// Thread-safety: main queue only.

#include <optional>
#include <string>
#include <vector>

#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVDeviceSyncProtocol {
public:
    static constexpr const char* kProtocolName = "JVDeviceSyncProtocol";
    virtual ~JVDeviceSyncProtocol() = default;
    virtual void gotoDeviceSyncListViewControllerWithDevId(const std::string& devId) = 0;
};

class JVDeviceSyncProtocolImpl : public NSObject, public JVDeviceSyncProtocol {
    JV_CLASS(JVDeviceSyncProtocolImpl, NSObject)
public:
    void gotoDeviceSyncListViewControllerWithDevId(const std::string& devId) override;
};

class JVDeviceSyncModuleImpl : public NSObject, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVDeviceSyncModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    // The settings rows this module serves.
    static void registerRowActions();
};
