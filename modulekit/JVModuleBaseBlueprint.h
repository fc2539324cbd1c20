#pragma once
// What every core service protocol shares: a class may publish the class
// method "oneInstance" (JV_REGISTER_CLASS_METHOD) returning its shared
// instance, which the service registry then uses instead of a new object, so
// the registry and the class's own accessor hand out the same object.

class JVModuleBaseBlueprint {
public:
    static constexpr const char* kOneInstanceSelector = "oneInstance";
    virtual ~JVModuleBaseBlueprint() = default;
};
