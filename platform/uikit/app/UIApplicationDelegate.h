#pragma once
// UIApplicationDelegate: what the application tells the app's delegate:
// the launch, becoming active and inactive, going to the background and
// back, termination, URLs opened into the app, home-screen shortcut
// items, push registration and notifications, and universal links.
//
// The delegate class is named to UIApplicationMain and created through the
// class registry, so it derives from an NSObject class (UIResponder) and
// from this protocol and is registered with JV_REGISTER_CLASS. Every
// message has a default: bool answers that say "not answered" are
// std::optional; void messages do nothing (completion handlers are called
// with the platform's default).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class UIApplication;
class UIApplicationShortcutItem;
class UIWindow;

enum class UIBackgroundFetchResult { NewData = 0, NoData = 1, Failed = 2 };

inline constexpr const char* NSUserActivityTypeBrowsingWeb = "NSUserActivityTypeBrowsingWeb";

// A user activity handed over to the app (a universal link).
struct NSUserActivity {
    std::string activityType;
    // The page's absolute URL; empty when none.
    std::string webpageURL;
    Value userInfo;
};

class UIApplicationDelegate {
public:
    using App = std::shared_ptr<UIApplication>;
    virtual ~UIApplicationDelegate() = default;

    virtual std::shared_ptr<UIWindow> window() const { return nullptr; }
    virtual void setWindow(std::shared_ptr<UIWindow> window) { (void)window; }

    virtual bool application_willFinishLaunchingWithOptions(const App& app, const Value& options)
    {
        (void)app, (void)options;
        return true;
    }
    virtual bool application_didFinishLaunchingWithOptions(const App& app, const Value& options)
    {
        (void)app, (void)options;
        return true;
    }
    virtual void applicationDidBecomeActive(const App& app) { (void)app; }
    virtual void applicationWillResignActive(const App& app) { (void)app; }
    virtual void applicationDidEnterBackground(const App& app) { (void)app; }
    virtual void applicationWillEnterForeground(const App& app) { (void)app; }
    virtual void applicationWillTerminate(const App& app) { (void)app; }

    // A URL of one of the app's own schemes; nullopt: not answered.
    virtual std::optional<bool> application_openURL_options(const App& app, const std::string& url, const Value& options)
    {
        (void)app, (void)url, (void)options;
        return std::nullopt;
    }
    virtual void application_performActionForShortcutItem_completionHandler(const App& app,
        const UIApplicationShortcutItem& item, std::function<void(bool succeeded)> completion)
    {
        (void)app, (void)item;
        if (completion)
            completion(false);
    }
    virtual void application_didRegisterForRemoteNotificationsWithDeviceToken(const App& app, const Bytes& token)
    {
        (void)app, (void)token;
    }
    virtual void application_didFailToRegisterForRemoteNotificationsWithError(const App& app, const NSError& error)
    {
        (void)app, (void)error;
    }
    virtual void application_didReceiveRemoteNotification_fetchCompletionHandler(const App& app, const Value& payload,
        std::function<void(UIBackgroundFetchResult)> completion)
    {
        (void)app, (void)payload;
        if (completion)
            completion(UIBackgroundFetchResult::NoData);
    }
    virtual void application_didReceiveLocalNotification(const App& app, const Value& userInfo) { (void)app, (void)userInfo; }
    virtual std::optional<bool> application_continueUserActivity_restorationHandler(const App& app,
        const NSUserActivity& activity, std::function<void()> restoration)
    {
        (void)app, (void)activity, (void)restoration;
        return std::nullopt;
    }
};
