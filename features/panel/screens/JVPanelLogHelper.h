#pragma once
// JVPanelLogHelper: the panel's tracking events, sent to the analytics
// event service with the base parameter "rnVersion" (the native interface
// version); the caller's parameters are added over it.
//
//   JVPanelLogHelper::panel_trackEvent(4, record);     // after a bundle download
//
// Indexes: 1 time to interactive, 2 script failed to load, 3 bundle folder
// not linked, 4 bundle download, 5 bridge start-up, 6 script execution;
// any other index sends nothing.
//
// Thread-safety: any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "platform/foundation/Value.h"

inline constexpr const char* JV_EVENT_10000201 = "4dE5EKaIZlxiUDzhSnryl";
inline constexpr const char* JV_EVENT_10000202 = "49Ysl1Xf1ZDaRgycj7C38";
inline constexpr const char* JV_EVENT_10000200 = "4A2U4ymHncOgG3fCxLTNN";
inline constexpr const char* JV_EVENT_10000199 = "4UpsKDKPIjNZlnoqVNSGx";
inline constexpr const char* JV_EVENT_PANEL_BRIDGE_STARTUP_DURATION = "25a34577024c0354260420d454760c63";
inline constexpr const char* JV_EVENT_PANEL_SCRIPT_EXECUTE_DURATION = "7959979a4579d4d45d28001f067717f8";
inline constexpr const char* JV_EVENT_PANEL_CLICKED = "3e37eb7af82e97c76e89a22050650af1";

class JVPanelLogHelper {
public:
    using ServiceLookup = std::function<std::shared_ptr<JarvoSmartAPMEventProtocol>()>;
    // The analytics service; by default the module framework's.
    static void setServiceLookup(ServiceLookup lookup);

    static Value panel_baseParams();
    static std::optional<std::string> eventIdentifier(unsigned index);
    static void panel_trackEvent(unsigned index, const Value& params);
    // An event by identifier, with the base parameters unless told not to.
    static void panel_send(const std::string& identifier, const Value& params, bool withBaseParams = true);
};

// The panel texts' lookup; the comment is not used.
std::string JVPanelLocalizedString(const std::string& key, const std::string& comment = {});
