#pragma once
// JVMessageCenterModuleImpl: the message centre's module. It serves
// JVMessageCenterProtocol (JVMessageCenterProtocolImpl) and opens
// "messageCenter" (parameter "category": 0 alarms, 1 home messages, 2
// notices) and "push_setting" by pushing their pages on the top navigation.
// A message's media opens through the camera module's "msg_media_play".
//
// Thread-safety: main thread only.

#include <optional>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

// The routes it answers, for the modules that open them.
inline constexpr const char* JV_URL_MESSAGECENTER_MESSAGECENTER = "messageCenter";
inline constexpr const char* JV_URL_MESSAGECENTER_PUSH_SETTING = "push_setting";

class JVMessageCenterModuleImpl : public NSObject,
                                  public JVModuleServiceRegisterProtocol,
                                  public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVMessageCenterModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;
};
