#pragma once
// JVDeviceSyncModuleImpl: the data-point sync and key-binding module. It
// serves JVDeviceSyncProtocol and hangs the sync list on the settings
// page's "Link devices" row and the multi-control group page on its
// "Multi-control" row (JVDeviceDetailRowActions), each pushed on the
// settings page's navigation stack.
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
    virtual void gotoDeviceBindViewControllerWithDevId(const std::string& devId) = 0;
};

class JVDeviceSyncProtocolImpl : public NSObject, public JVDeviceSyncProtocol {
    JV_CLASS(JVDeviceSyncProtocolImpl, NSObject)
public:
    void gotoDeviceSyncListViewControllerWithDevId(const std::string& devId) override;
    void gotoDeviceBindViewControllerWithDevId(const std::string& devId) override;
};

class JVDeviceSyncModuleImpl : public NSObject, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVDeviceSyncModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    // The settings rows this module serves.
    static void registerRowActions();
};
