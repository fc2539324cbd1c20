#pragma once
// JVGroupHandleModuleImpl: the group module. It serves JVGroupHandleProtocol
// (JVGroupHandleProtocolImpl), through which the panel service and the
// device pages open a group's editor, and the route "zigbee_pair"
// {"devId", "localId", "categoryCode"} of a Zigbee device's local group.
// Every host routed here counts as handled; only "zigbee_pair" acts: it
// presents JVZigbeePairController in a navigation controller of its own.
//
// Thread-safety: main thread.

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

inline constexpr const char* JV_URL_GROUPHANDLE_ZIGBEE_PAIR = "zigbee_pair";

class JVGroupHandleModuleImpl : public NSObject,
                                public JVModuleServiceRegisterProtocol,
                                public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVGroupHandleModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;
};
