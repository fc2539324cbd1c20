#pragma once
// JVSmartRoomDefaultUISkinImpl: the room module. It serves the room
// screens' routes (JVFamilyRoutes): "jvsh_room_manage" {homeId} pushes the
// room list, "jvsh_room_setting" {homeId, roomId} a room's settings and
// "jvsh_add_room" {homeId} the add-room page. A route it cannot open
// opens nothing and still counts as handled. It serves JVRoomProtocol
// (the add-room pages).
//
// Thread-safety: main thread only.

#include <optional>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartRoomDefaultUISkinImpl : public NSObject,
                                     public JVModuleServiceRegisterProtocol,
                                     public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVSmartRoomDefaultUISkinImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

private:
    static bool openRoute(const std::string& host, const Value& params);
};
