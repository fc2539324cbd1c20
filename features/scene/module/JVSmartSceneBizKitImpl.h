#pragma once
// JVSmartSceneBizKitImpl: the scene business module. It registers the
// scene business service (JVSmartSceneBizProtocol, implemented by
// JVSmartSceneBizProtocolImpl) for the modules that run or look up scenes.
//
// Thread-safety: main thread only.

#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartSceneBizKitImpl : public NSObject, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVSmartSceneBizKitImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
};
