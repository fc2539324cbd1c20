#pragma once
// The home screen's usage events: each goes to the analytics service
// registered for "JarvoSmartAPMEventProtocol" with empty attributes. No
// service, no event.
//
//   JVHomeEvents::record(JVHomeEvents::kPanelTap);
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>

#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"

class JVHomeEvents {
public:
    static constexpr const char* kPanelTap = "4f3nbUVR1c9H3ofCcpRen";
    static constexpr const char* kHomeSwitched = "4nkLHIXlRlUwpXPzZ8euM";
    static constexpr const char* kHomeManageOpened = "4vQ8lHZgJStCcgdLeDaO2";

    static void record(const std::string& eventId);
    // Tests hand their own recorder; null returns to the registered service.
    using Lookup = std::function<std::shared_ptr<JarvoSmartAPMEventProtocol>()>;
    static void setServiceLookup(Lookup lookup);
};
