#pragma once
// JVValueAddedServiceModuleImpl: the value-added module of the brand's
// module list. It serves JVValueAddedServiceProtocol and the routes
// "settingMoreService" (the more-services screen) and "jv_google_binding", the Google app flip the
// universal-link handler passes on ("webUrl": the link): for a signed-in
// user whose link names the brand's client id and an allowed https
// redirect, the consent page opens; a refused link opens nothing and the
// route answers NO. An empty link shows that the account is linked.
// "jv_alexa_binding" is Amazon's way back ("webUrl": the universal link
// whose path holds "triple/alexa"): its "code" is taken only for a
// signed-in user and with a "state" the linking screen issued to that
// account (JVAlexaLinkState); the screen in the stack, or a new one,
// exchanges it. Any other link opens nothing and answers NO.
// "jv_alexa_link" opens the linking screen ("tipURL": its help page;
// "linked": the account is linked already).
//
// Thread-safety: main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class UIViewController;

inline constexpr const char* JV_URL_USERCENTER_SETTINGMORESERVICE = "settingMoreService";
inline constexpr const char* JV_URL_USERCENTER_JV_GOOGLE_BINDING = "jv_google_binding";
inline constexpr const char* JV_URL_USERCENTER_JV_ALEXA_BINDING = "jv_alexa_binding";
inline constexpr const char* JV_URL_USERCENTER_JV_ALEXA_LINK = "jv_alexa_link";

class JVValueAddedServiceModuleImpl : public NSObject, public JVModuleRouteRegisterProtocol, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVValueAddedServiceModuleImpl, NSObject)
public:
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    static bool openAlexaLink(const std::string& webUrl);
    static void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // Over the top-most screen, always animated.
    static void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
};
