#pragma once
// JVSmartApplicationModuleImpl: the application module. It decides which
// screen is the window's root (launch debug alert, splash, store-review
// panel, app lock, the tabs, or the login screen), gates every route while a
// blocking screen is up and replays it afterwards, and takes what reaches
// the app from outside: its own URL scheme, universal links, home-screen
// shortcuts and push events. Everything that arrives from outside opens its
// route as an outside route ("jv_routeOrigin" "external").
//
//   // config_modules.json: "application": "JVSmartApplicationModuleImpl"
//   JVModule::applicationService()->reloadRootViewController();   // after sign-in
//
// Services of other modules are looked up at each use; a missing one
// answers no. Without a login module a signed-out user sees a screen that
// says sign-in is not part of this build, never an empty window.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "modulekit/JVModuleApplicationBlueprint.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/app/UIApplicationDelegate.h"

class JVSmartApplicationModuleImpl : public NSObject,
                                     public JVModuleServiceRegisterProtocol,
                                     public JVModuleApplicationBlueprint,
                                     public UIApplicationDelegate {
    JV_CLASS(JVSmartApplicationModuleImpl, NSObject)
public:
    static constexpr const char* kShortcutAddDevice = "JVApplication3DTouchAddDevice";
    static constexpr const char* kShortcutVoice = "JVApplication3DTouchVoice";
    static constexpr const char* kShortcutMessage = "JVApplication3DTouchMessage";
    // The host of the app's own URL a launcher action opens to perform a
    // shortcut item: "<scheme>://shortcut?type=<item type>".
    static constexpr const char* kShortcutHost = "shortcut";
    static constexpr const char* kEventLaunchFinished = "0c8f6addbe9678138904f12722c9a724";
    static constexpr const char* kEventStartupTime = "0b2cca8f89350ce0e83ae38c9a8eda54";
    static constexpr const char* kEventBecameActive = "6f38b3c41c4702c6aa51db66520ad3c6";
    static constexpr const char* kEventLanguageChanged = "4f472f9159e7fb624bc1dc388fe0951f";
    static constexpr const char* kLastLanguageKey = "kLastLanguage";
    static constexpr const char* kRootDidReloadNotify = "jv_rootViewControllerDidReloaded";
    static constexpr const char* kAutoLoginNotification = "JVUserDidAutoLoginSuccessNotification";

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;

    // JVModuleApplicationBlueprint.
    bool application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& application,
        const Value& launchOptions) override;
    void reloadRootViewController() override;
    void resetRootViewController(const std::shared_ptr<UIViewController>& controller) override;
    std::shared_ptr<UIViewController> currentRootViewController() override;
    std::optional<std::shared_ptr<UIWindow>> window() override;
    std::optional<bool> shouldOpenRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    // The root the user should see now.
    std::shared_ptr<UIViewController> mainViewController();

    // UIApplicationDelegate messages forwarded by the app delegate.
    void applicationDidBecomeActive(const App& app) override;
    std::optional<bool> application_openURL_options(const App& app, const std::string& url,
        const Value& options) override;
    void application_performActionForShortcutItem_completionHandler(const App& app,
        const UIApplicationShortcutItem& item, std::function<void(bool succeeded)> completion) override;
    void application_didRegisterForRemoteNotificationsWithDeviceToken(const App& app, const Bytes& token) override;
    void application_didFailToRegisterForRemoteNotificationsWithError(const App& app, const NSError& error) override;
    void application_didReceiveRemoteNotification_fetchCompletionHandler(const App& app, const Value& payload,
        std::function<void(UIBackgroundFetchResult)> completion) override;
    void application_didReceiveLocalNotification(const App& app, const Value& userInfo) override;
    std::optional<bool> application_continueUserActivity_restorationHandler(const App& app,
        const NSUserActivity& activity, std::function<void()> restoration) override;

    // The shortcut items, in order.
    void register3DTouchItem(const std::shared_ptr<UIApplication>& application);

private:
    std::shared_ptr<UIViewController> loginViewController();
    std::shared_ptr<UIWindow> ensureWindow();
    void sendEvent(const char* eventId, const Value& attributes = Value::dict());

    // The last URL of the app's own scheme, forgotten a second after it opened.
    std::optional<std::string> m_lastURL;
};
