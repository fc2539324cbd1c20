#pragma once
// AppDelegate: the application's delegate. It owns only the window: the
// launch goes to the module manager, every other message to the
// application module (or its mix partner) when that answers it. The
// module is looked up afresh for each message, never cached. Before the
// modules load, the launch installs what the foundation asks of the app
// (settings, request host, page presenter).
//
// Forwarding is typed when the target is itself an application delegate;
// otherwise the message goes by name to a method the target published
// (JV_REGISTER_SELECTOR under the method's C++ name).

#include <memory>
#include <string_view>

#include "platform/uikit/app/UIApplicationDelegate.h"
#include "platform/uikit/view/UIResponder.h"

class AppDelegate : public UIResponder, public UIApplicationDelegate {
    JV_CLASS(AppDelegate, UIResponder)
public:
    std::shared_ptr<UIWindow> window() const override { return m_window; }
    void setWindow(std::shared_ptr<UIWindow> window) override { m_window = std::move(window); }

    // True for what this class implements itself and for what the
    // application module or its partner answers.
    bool respondsToSelector(std::string_view selector) const;

    bool application_didFinishLaunchingWithOptions(const App& app, const Value& options) override;
    void applicationDidBecomeActive(const App& app) override;
    void applicationWillResignActive(const App& app) override;
    void applicationDidEnterBackground(const App& app) override;
    void applicationWillEnterForeground(const App& app) override;
    void applicationWillTerminate(const App& app) override;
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

private:
    std::shared_ptr<UIWindow> m_window;
};
