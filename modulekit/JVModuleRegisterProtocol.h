#pragma once
// The usual set of registration protocols of a feature module: services,
// routes, tabs, notifies and launch tasks. It declares nothing of its own.

#include "modulekit/JVModuleLaunchTaskRegisterProtocol.h"
#include "modulekit/JVModuleNotifyRegisterProtocol.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"

class JVModuleRegisterProtocol : public JVModuleServiceRegisterProtocol,
                                 public JVModuleRouteRegisterProtocol,
                                 public JVModuleTabRegisterProtocol,
                                 public JVModuleNotifyRegisterProtocol,
                                 public JVModuleLaunchTaskRegisterProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleRegisterProtocol";
};
