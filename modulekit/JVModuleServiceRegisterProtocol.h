#pragma once
// A module that declares services. nullopt means "not answered"; the manager
// then registers nothing for it.

#include <optional>
#include <vector>

#include "modulekit/JVModuleServiceInfo.h"

class JVModuleServiceRegisterProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleServiceRegisterProtocol";
    virtual ~JVModuleServiceRegisterProtocol() = default;
    virtual std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() { return std::nullopt; }
};
