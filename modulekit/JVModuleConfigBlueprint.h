#pragma once
// The module list's protocol (see JVModuleConfig). Classes are their
// registered names; an empty name is "no class".

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "modulekit/JVModuleBaseBlueprint.h"
#include "platform/foundation/Value.h"

class JVModuleConfigBlueprint : public JVModuleBaseBlueprint {
public:
    static constexpr const char* kProtocolName = "JVModuleConfigBlueprint";

    virtual Value configValueForKeyPath(std::string_view keyPath) const = 0;
    virtual std::string validClassOfConfigClass(const Value& name) const = 0;
    virtual std::string validClassOfConfigKeyPath(std::string_view keyPath) const = 0;

    virtual Value originalData() const = 0;
    virtual std::string applicationModule() const = 0;
    virtual std::vector<std::string> buildModules() const = 0;
    virtual std::vector<std::string> moduleOnTabBar() const = 0;
    virtual std::string tabSelectedModule() const = 0;
    // Module class name to partner class name.
    virtual std::map<std::string, std::string> mixMapping() const = 0;
};
