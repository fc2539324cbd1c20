#pragma once
// JVAPMLibraryImpl: the APM module. It serves the analytics services
// (errors, events, crashes, timed events, auto-track, in that order) and
// contributes the launch task that starts the APM (JarvoSmartAPM).

#include "modulekit/JVModuleLaunchTaskRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVAPMLibraryImpl : public NSObject,
                         public JVModuleServiceRegisterProtocol,
                         public JVModuleLaunchTaskRegisterProtocol {
    JV_CLASS(JVAPMLibraryImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registLaunchTasks() override;
};
