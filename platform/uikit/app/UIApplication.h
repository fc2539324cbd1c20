#pragma once
// UIApplication: the running app as a whole: its delegate, its state
// (active, inactive, background), the icon badge, URLs, home-screen
// shortcut items, push registration and delivery, and the status bar.
//
// The window runner (UIApplicationMain) and the test driver move the app
// through its life: launch() sends the launch messages and makes it
// active; resignActive(), enterBackground(), enterForeground(),
// becomeActive() and terminate() follow what the desktop window or a test
// does. Each sends the delegate message and posts the matching
// notification.
//
// URLs of the app's own schemes (Info.plist CFBundleURLTypes) go to the
// delegate; a scheme another program handles (registerURLSchemeHandler)
// goes to that handler; other URLs go to the URL opener the host installs,
// and are refused when there is none (nothing is handed to the system's
// programs by default). canOpenURL answers per scheme: the app's own, a
// registered one, and web addresses while an opener is installed; any
// other scheme ("App-prefs:", another app's) has nothing that opens it. Push registration asks the registrar the host installs; a
// device without one reports failure to the delegate.
//
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/app/UIApplicationDelegate.h"
#include "platform/uikit/app/UIApplicationShortcutItem.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/geometry/CGRect.h"

class UIWindow;

enum class UIApplicationState { Active = 0, Inactive = 1, Background = 2 };

enum UIUserNotificationType : unsigned {
    UIUserNotificationTypeNone = 0,
    UIUserNotificationTypeBadge = 1 << 0,
    UIUserNotificationTypeSound = 1 << 1,
    UIUserNotificationTypeAlert = 1 << 2,
};

struct UIUserNotificationSettings {
    unsigned types { UIUserNotificationTypeNone };
    std::vector<std::string> categories;
};

// The launch options' URL the app was opened with, if any.
inline constexpr const char* UIApplicationLaunchOptionsURLKey = "UIApplicationLaunchOptionsURLKey";
inline constexpr const char* UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* UIApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

using UIBackgroundTaskIdentifier = unsigned long;
inline constexpr UIBackgroundTaskIdentifier UIBackgroundTaskInvalid = 0;

class UIApplication : public UIResponder {
    JV_CLASS(UIApplication, UIResponder)
public:
    static std::shared_ptr<UIApplication> sharedApplication();
    // Replaces the shared application (a principal class, or a fresh one
    // for the next test); null makes a new plain one.
    static void setSharedApplication(std::shared_ptr<UIApplication> app);

    std::shared_ptr<UIApplicationDelegate> delegate() const { return m_delegate; }
    // The application keeps its delegate for its whole life.
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { m_delegate = std::move(delegate); }

    UIApplicationState applicationState() const { return m_state; }
    bool hasLaunched() const { return m_launched; }
    long applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(long number) { m_badge = number < 0 ? 0 : number; }
    std::shared_ptr<UIWindow> keyWindow() const;
    std::vector<std::shared_ptr<UIWindow>> windows() const;
    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool v) { m_idleTimerDisabled = v; }

    // Life.
    // willFinish and didFinish launching, then active. False when the
    // delegate refused the launch.
    bool launch(const Value& options = {});
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void terminate();

    // URLs.
    // Schemes of the app itself, lower-case, from the Info.plist.
    std::vector<std::string> appURLSchemes() const;
    bool canOpenURL(const std::string& url) const;
    // The completion runs on the main queue with whether the URL opened.
    void openURL(const std::string& url, const Value& options = Value::dict(), std::function<void(bool)> completion = nullptr);
    using URLOpener = std::function<bool(const std::string& url)>;
    void setURLOpener(URLOpener opener) { m_urlOpener = std::move(opener); }
    // A program that opens the URLs of one scheme (case-insensitive);
    // null removes it.
    void registerURLSchemeHandler(const std::string& scheme, URLOpener handler);
    bool hasURLSchemeHandler(const std::string& scheme) const;

    // Shortcut items.
    const std::vector<std::shared_ptr<UIApplicationShortcutItem>>& shortcutItems() const { return m_shortcuts; }
    void setShortcutItems(std::vector<std::shared_ptr<UIApplicationShortcutItem>> items) { m_shortcuts = std::move(items); }
    // A person chose a shortcut; false when no item has that type.
    bool performShortcutItem(const std::string& type, std::function<void(bool)> completion = nullptr);

    // Notifications.
    using RemoteRegistrar = std::function<Result<Bytes>()>;
    void setRemoteNotificationRegistrar(RemoteRegistrar registrar) { m_registrar = std::move(registrar); }
    // Answers the delegate (on the main queue) with a token or an error.
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return m_registered; }
    // The kinds of notification the app will use (UIUserNotificationType
    // bits) and their categories; nullopt until registered.
    void registerUserNotificationSettings(UIUserNotificationSettings settings) { m_notificationSettings = std::move(settings); }
    const std::optional<UIUserNotificationSettings>& currentUserNotificationSettings() const { return m_notificationSettings; }
    void deliverRemoteNotification(const Value& payload, std::function<void(UIBackgroundFetchResult)> completion = nullptr);
    void deliverLocalNotification(const Value& userInfo);
    // A universal link or other handed-over activity.
    bool continueUserActivity(const NSUserActivity& activity);

    // Status bar.
    UIStatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(UIStatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, UIStatusBarAnimation animation = UIStatusBarAnimation::None);
    // Where the status bar is, in screen points (zero when hidden).
    CGRect statusBarFrame() const;
    // With view-controller-based appearance (the default, or the
    // Info.plist's UIViewControllerBasedStatusBarAppearance), the screens
    // rule the status bar; otherwise the setters above do.
    bool isViewControllerBasedStatusBarAppearance() const;
    // Reads the ruling screen's answers again.
    void refreshStatusBarAppearance();

    UIBackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    void endBackgroundTask(UIBackgroundTaskIdentifier identifier);
    std::size_t backgroundTaskCount() const { return m_backgroundTasks.size(); }

private:
    void post(const char* name);

    std::shared_ptr<UIApplicationDelegate> m_delegate;
    std::vector<std::shared_ptr<UIApplicationShortcutItem>> m_shortcuts;
    URLOpener m_urlOpener;
    std::map<std::string, URLOpener> m_schemeHandlers;
    RemoteRegistrar m_registrar;
    std::vector<std::pair<UIBackgroundTaskIdentifier, std::function<void()>>> m_backgroundTasks;
    UIBackgroundTaskIdentifier m_nextTask { 1 };
    long m_badge { 0 };
    UIApplicationState m_state { UIApplicationState::Inactive };
    UIStatusBarStyle m_statusBarStyle { UIStatusBarStyle::Default };
    bool m_statusBarHidden { false };
    bool m_launched { false };
    bool m_registered { false };
    std::optional<UIUserNotificationSettings> m_notificationSettings;
    bool m_idleTimerDisabled { false };
};
