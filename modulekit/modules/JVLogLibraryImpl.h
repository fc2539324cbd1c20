#pragma once
// JVLogLibraryImpl: the log library's module. It offers the log service
// (JVLogLibraryProtocol, served by JVLogLibraryProtocolImpl) and starts the
// library through its launch task (JVLogLibraryTask). Its presence in a
// program is also what switches JVLogger_impl on.

#include "modulekit/JVModuleLaunchTaskRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVLogLibraryImpl : public NSObject,
                         public JVModuleServiceRegisterProtocol,
                         public JVModuleLaunchTaskRegisterProtocol {
    JV_CLASS(JVLogLibraryImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registLaunchTasks() override;
};
