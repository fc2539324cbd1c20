#pragma once
// JVModuleException: a configuration fault that ends the launch.
//
// The module framework raises it only while it starts up, for faults that
// would leave the app without a working module set: an unreadable module
// list when the Info.plist asks for strictness, a role module that does not
// resolve, a method hooked twice. Its name is one of the two names below and
// its reason names the bad entry. The program's main catches it, prints
// what() and exits non-zero; nothing else catches it.
//
//   try { ... } catch (const JVModuleException& e) { std::fprintf(stderr, "%s\n", e.what()); return 1; }

#include <stdexcept>
#include <string>

class JVModuleException : public std::runtime_error {
public:
    static constexpr const char* kConfigError = "JVModuleConfig_Error";
    static constexpr const char* kManagerError = "JVModuleManager_Error";

    JVModuleException(std::string name, std::string reason);

    const std::string& name() const { return m_name; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_name;
    std::string m_reason;
};
