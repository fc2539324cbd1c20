#pragma once
// JVSmartBusinessMaskModuleImpl: the coach-mark module. It registers the
// service (JVSmartBussniessMaskProtocolImpl) and lists the same class as a
// launch task, so the cloud settings are fetched at launch.
//
// Thread-safety: main thread only.

#include "modulekit/JVModuleLaunchTaskRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartBusinessMaskModuleImpl : public NSObject,
                                      public JVModuleServiceRegisterProtocol,
                                      public JVModuleLaunchTaskRegisterProtocol {
    JV_CLASS(JVSmartBusinessMaskModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registLaunchTasks() override;
};
