#pragma once
// JVFeedBackModuleImpl: the help-and-feedback module of the brand's module
// list. It serves JVFeedBackProtocol and the routes "jv_feedback" (the
// compose screen of the thread named by the parameter "key") and
// "helpAndFeedBack" (the thread list).
//
// "jv_feedback" from outside the app (a deep link, a push, a page) opens
// only for a signed-in user and only a thread about that user's own
// subject: the app itself or one of the devices of the user's homes. A key
// without ":" is refused with a message saying so.
//
// Thread-safety: main thread.

#include <memory>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class UIViewController;

class JVFeedBackModuleImpl : public NSObject, public JVModuleRouteRegisterProtocol, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVFeedBackModuleImpl, NSObject)
public:
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    // Opens the compose screen for params["key"]; false when it opened nothing.
    static bool handleFeedBack(const Value& params);
    static void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    static void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
};
