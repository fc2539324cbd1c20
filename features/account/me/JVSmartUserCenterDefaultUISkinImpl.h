#pragma once
// JVSmartUserCenterDefaultUISkinImpl: the "me" tab module. It puts the tab
// (its screen in a navigation controller, the red-dot badge) into the tab
// bar, answers the five user-centre routes and shows the tab badge the
// badge service hands it:
//
//   "user", "profiles"     the account information page
//   "account_and_safety"   the account and security page
//   "jv_user_center"       selects the tab
//   "helpCenter"           the help centre's web page (JVHelpcenterService)
//
// Thread-safety: main thread only.

#include <memory>

#include "features/account/me/JVUserCenterRedDotDelegates.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class UIViewController;

class JVSmartUserCenterDefaultUISkinImpl : public NSObject,
                                           public JVModuleTabRegisterProtocol,
                                           public JVModuleRouteRegisterProtocol,
                                           public JVTabBarBadgeRefreshProtocol {
    JV_CLASS(JVSmartUserCenterDefaultUISkinImpl, NSObject)
public:
    std::optional<std::vector<std::shared_ptr<JVTabItemAttribute>>> registModuleTabItems() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;
    void didNotifyTabBarBadgeRefresh(bool show) override;

    static void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
};
