#pragma once
// JVGroupHandleModuleImpl: the group module. It serves JVGroupHandleProtocol
// (JVGroupHandleProtocolImpl), through which the panel service and the
// device pages open a group's editor.
//
// Thread-safety: main thread.

#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVGroupHandleModuleImpl : public NSObject, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVGroupHandleModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
};
