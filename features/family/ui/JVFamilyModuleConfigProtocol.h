#pragma once
// JVFamilyModuleConfigProtocol: what a brand may hide on the home screens.
// No module of the app provides it; a brand's module registers a service
// for it. Each answer is optional: nullopt, as when no service is
// registered, leaves the element as the screen would show it.
//
//   auto config = JVModule::serviceOfProtocol<JVFamilyModuleConfigProtocol>();
//   bool hidden = config && config->hideAddFamilyElement().value_or(false);
//
// The screens ask at the moment they decide, each time.
//
// Thread-safety: main thread only.

#include <optional>

class JVFamilyModuleConfigProtocol {
public:
    static constexpr const char* kProtocolName = "JVFamilyModuleConfigProtocol";
    virtual ~JVFamilyModuleConfigProtocol() = default;

    // The home list's add-home row.
    virtual std::optional<bool> hideAddFamilyElement() { return std::nullopt; }
    // The home settings' add-member row (shown to administrators otherwise).
    virtual std::optional<bool> hideAddFamilyMemberElement() { return std::nullopt; }
    // The home settings' leave or remove row.
    virtual std::optional<bool> hideRemoveFamilyElement() { return std::nullopt; }
};
