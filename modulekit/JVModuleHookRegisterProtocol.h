#pragma once
// A module that takes over methods of another protocol's service. The
// manager collects the declarations while modules load; a mix partner's
// hooks are not read.

#include <optional>
#include <vector>

#include "modulekit/JVModuleHookInfo.h"

class JVModuleHookRegisterProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleHookRegisterProtocol";
    virtual ~JVModuleHookRegisterProtocol() = default;
    virtual std::optional<std::vector<JVModuleHookInfo>> registModuleHooks() { return std::nullopt; }
};
