#pragma once
// JVSettingsModuleImpl: the settings module of the brand's module list. It
// serves JVSettingsProtocol (JVSettingsProtocolImpl) and the routes
// "about" and "jv_user_setting", each opening a fresh screen on the top
// navigation controller. Loading the module puts the rating prompt's
// observers in place.
//
// Thread-safety: main thread.

#include <memory>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class UIViewController;

class JVSettingsModuleImpl : public NSObject, public JVModuleServiceRegisterProtocol, public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVSettingsModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    // Answers true for every host; only the two registered ones open a screen.
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    static void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    static void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
};
