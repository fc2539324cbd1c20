#pragma once
// The notify service's protocol (see JVModuleNotifyManager).

#include <memory>
#include <string>
#include <string_view>

#include "modulekit/JVModuleBaseBlueprint.h"
#include "platform/foundation/Value.h"

class NSObject;

class JVModuleNotifyBlueprint : public JVModuleBaseBlueprint {
public:
    static constexpr const char* kProtocolName = "JVModuleNotifyBlueprint";

    virtual void registResponder(const std::shared_ptr<NSObject>& responder, std::string_view selector) = 0;
    virtual void unregistResponder(const std::shared_ptr<NSObject>& responder, std::string_view selector) = 0;
    virtual void triggerNotify_withUserInfo(std::string_view selector, const Value& userInfo) = 0;
    virtual void triggerNotify_withUserInfo_postNotification(std::string_view selector, const Value& userInfo,
        const std::string& notificationName) = 0;
};
