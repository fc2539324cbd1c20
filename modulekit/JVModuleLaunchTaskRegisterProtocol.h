#pragma once
// A module that declares launch tasks, by class name (classes adopting
// JVLaunchTaskProtocol).

#include <optional>
#include <string>
#include <vector>

class JVModuleLaunchTaskRegisterProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleLaunchTaskRegisterProtocol";
    virtual ~JVModuleLaunchTaskRegisterProtocol() = default;
    virtual std::optional<std::vector<std::string>> registLaunchTasks() { return std::nullopt; }
};
