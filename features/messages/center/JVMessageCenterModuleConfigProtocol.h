#pragma once
// JVMessageCenterModuleConfigProtocol: what a brand may leave out of the
// message centre's screens. No module of the app provides it; a brand's
// module registers a service for it. Each answer is optional: nullopt, as
// when no service is registered, leaves the element as the screen would
// show it.
//
//   auto config = JVModule::serviceOfProtocol<JVMessageCenterModuleConfigProtocol>();
//   bool shown = !config || config->showMoreEnter().value_or(true);
//
// The push settings ask each time they lay out their rows.
//
// Thread-safety: main thread only.

#include <optional>

class JVMessageCenterModuleConfigProtocol {
public:
    static constexpr const char* kProtocolName = "JVMessageCenterModuleConfigProtocol";
    virtual ~JVMessageCenterModuleConfigProtocol() = default;

    // The push settings' "More" row (shown while notices are on otherwise).
    virtual std::optional<bool> showMoreEnter() { return std::nullopt; }
};
