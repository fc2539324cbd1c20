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
// It serves JVUserCenterProtocol (JVSmartUserCenterDefaultUISkinProtocolImpl)
// and keeps the "more services" list in step with the account: a sign-in
// fetches it when none is kept, a sign-out empties it.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/account/me/JVUserCenterRedDotDelegates.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class UIViewController;

class UIImage;

class JVSmartUserCenterDefaultUISkinImpl : public NSObject,
                                           public JVModuleServiceRegisterProtocol,
                                           public JVModuleTabRegisterProtocol,
                                           public JVModuleRouteRegisterProtocol,
                                           public JVTabBarBadgeRefreshProtocol {
    JV_CLASS(JVSmartUserCenterDefaultUISkinImpl, NSObject)
public:
    JVSmartUserCenterDefaultUISkinImpl();
    ~JVSmartUserCenterDefaultUISkinImpl() override;

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::shared_ptr<JVTabItemAttribute>>> registModuleTabItems() override;
    // The screen's set-up (the rating prompt among it) runs once as the tab
    // is added, on a screen made for that and let go.
    void tabBarWillAdd_withItemAttribute(const Controller& controller, const Item& item) override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;
    void didNotifyTabBarBadgeRefresh(bool show) override;

    static void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // Presents on the top screen, always animated.
    static void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // A picture of the tab: "tabbar/<name>" in JVUserCenterModule.bundle.
    static std::shared_ptr<UIImage> imageWithName(const std::string& name);

    // After a sign-in: fetches the "more services" list when none is kept.
    void handleMoreService();
    // After a sign-out: keeps an empty list.
    void cleanMoreService();

private:
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
