#pragma once
// JVMessageCenterModuleImpl: the message centre's module. It opens
// "messageCenter" (parameter "category": 0 alarms, 1 home messages, 2
// notices) and "push_setting" by pushing their pages on the top navigation;
// until the camera module lands it also answers that module's
// "msg_media_play" with the message media viewer, which needs
// all six of its parameters and answers NO without them.
//
// Thread-safety: main thread only.

#include <optional>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVMessageCenterModuleImpl : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVMessageCenterModuleImpl, NSObject)
public:
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;
};
