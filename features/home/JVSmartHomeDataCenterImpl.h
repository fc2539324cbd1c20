#pragma once
// JVSmartHomeDataCenterImpl: the module that registers the current-home
// store (JVSmartHomeDataProtocol, served by the one JVSmartHomeDataProtocolImpl).
//
// Thread-safety: called by the module framework.

#include <optional>
#include <vector>

#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartHomeDataCenterImpl : public NSObject, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVSmartHomeDataCenterImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
};
