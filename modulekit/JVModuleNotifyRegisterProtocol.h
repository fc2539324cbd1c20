#pragma once
// A module that answers notifies. Each name is a method the module publishes
// with JV_REGISTER_SELECTOR (no argument, or one Value: the trigger's user
// info); a name the module does not publish is not registered.

#include <optional>
#include <string>
#include <vector>

class JVModuleNotifyRegisterProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleNotifyRegisterProtocol";
    virtual ~JVModuleNotifyRegisterProtocol() = default;
    virtual std::optional<std::vector<std::string>> registRespondsNotifies() { return std::nullopt; }
};
