#pragma once
// JVLoginModuleDefaultUISkinImpl: the login module's face to the module
// framework: it registers the login services (JVLoginProtocol, the main
// login screen and, until a privacy module exists, the consent service),
// answers the signed-out root screen (the guide, or the login screen when
// the brand hides the guide) and handles the eight login routes, each
// screen pushed on the top navigation controller.
//
// Routes from outside the app (deep links) are not trusted: "jv_signout"
// asks the user first and "qrLogin" is refused, so a link cannot sign the
// user out or hand the account to another device unasked.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/services/JVModuleMainLoginProtocol.h"
#include "platform/foundation/NSObject.h"

class UIViewController;

class JVLoginModuleDefaultUISkinImpl : public NSObject,
                                       public JVModuleServiceRegisterProtocol,
                                       public JVModuleMainLoginProtocol,
                                       public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVLoginModuleDefaultUISkinImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    Screen mainLoginViewController() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    // The stack after the registration screen replaces the top `resetVC`
    // screens: N clamped to 0..count (a negative N replaces nothing and
    // pushes), N >= count leaves the screen alone.
    static std::vector<std::shared_ptr<UIViewController>> stackReplacingTop(
        const std::vector<std::shared_ptr<UIViewController>>& stack, long resetVC,
        const std::shared_ptr<UIViewController>& screen);

private:
    void push(const std::shared_ptr<UIViewController>& screen);
    void handleRegister(const Value& params);
};
