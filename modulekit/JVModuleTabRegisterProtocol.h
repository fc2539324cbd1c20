#pragma once
// A module that shows one or more tabs. Every load asks again, so the module
// hands over fresh items (and fresh view controllers) each time.

#include <memory>
#include <optional>
#include <vector>

class JVTabItemAttribute;

class JVModuleTabRegisterProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleTabRegisterProtocol";
    virtual ~JVModuleTabRegisterProtocol() = default;
    virtual std::optional<std::vector<std::shared_ptr<JVTabItemAttribute>>> registModuleTabItems()
    {
        return std::nullopt;
    }
};
