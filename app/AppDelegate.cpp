/*
 * Receives the application's life-cycle messages, installs what the app must provide at launch,
 * and relays later messages to whatever target JVModule names for them. The launch ends in the
 * module manager; the other relays go through forward, which chooses between a typed call and a
 * call by name. Since forward returns nothing for a typed call, methods that owe an answer or a
 * completion record in their lambda what happened there, then combine it with the by-name result.
 * respondsToSelector consults the same target lookup, so its answers can change with the
 * application module.
 */
#include "app/AppDelegate.h"

#include <array>

#include "app/AppDomainPagePresenter.h"
#include "app/AppLogLibraryHost.h"
#include "app/AppLogSettingsProvider.h"
#include "app/AppOutsideLinks.h"
#include "app/AppPushService.h"
#include "app/AppWindowHost.h"
#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIApplicationShortcutItem.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/web/JXWebHelpPages.h"
#include "uikit/webimage/JVWebImageAppSession.h"

JV_REGISTER_CLASS(AppDelegate);

namespace {

// What AppDelegate answers itself, whatever the application module does.
constexpr std::array<std::string_view, 6> kOwnSelectors {
    "window",
    "setWindow",
    "respondsToSelector",
    "application_didFinishLaunchingWithOptions",
    "application_didRegisterForRemoteNotificationsWithDeviceToken",
    "application_didFailToRegisterForRemoteNotificationsWithError",
};

// Sends a message to the application module or its partner: typed when
// the target is an application delegate, else by name. Returns the by-name
// result, or nullopt when nothing answered (or the call was typed).
template<class Typed>
std::optional<Value> forward(std::string_view selector, Typed typed, JVSelectorTable::Arguments arguments)
{
    // The lookup takes the selector, so one message can go to the module and another to its
    // partner.
    auto target = JVModule::applicationForwardingTarget(selector);
    if (!target)
        return std::nullopt;
    // The typed path is tried first, and whatever the delegate returns is lost here unless the
    // lambda stores it in a captured variable. The lambda runs before forward returns, so
    // capturing the caller's locals by reference is sound.
    if (auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(target)) {
        typed(*delegate);
        return std::nullopt;
    }
    // Reached by targets that are not a UIApplicationDelegate. A failed invoke counts as
    // unanswered; after a successful one the returned optional is engaged whatever Value it holds,
    // so callers test the optional and not the value.
    auto result = JVSelectorTable::shared().invoke(*target, selector, arguments);
    if (!result)
        return std::nullopt;
    return *result;
}

} // namespace

bool AppDelegate::respondsToSelector(std::string_view selector) const
{
    // The list is narrower than the set of overrides. For example, applicationDidBecomeActive is
    // overridden here but not listed, so it is reported as answered only while a forwarding target
    // exists for it. A new override that works without the module belongs in the list.
    for (auto own : kOwnSelectors)
        if (own == selector)
            return true;
    return JVModule::applicationForwardingTarget(selector) != nullptr;
}

bool AppDelegate::application_didFinishLaunchingWithOptions(const App& app, const Value& options)
{
    // Modules start foundation services as they load (the configuration hub
    // opens its sealed stores) and in their launch tasks, so what those
    // services ask of the app must be in place first.
    // Named pictures (bars, rows, tabs) are looked up in the app's bundle.
    if (auto bundle = NSBundle::mainBundle())
        UIImage::addResourcePath(bundle->resourcePath());
    AppLogSettingsProvider::install();
    JVLogLibraryHost::install(std::make_shared<AppLogLibraryHost>());
    JVDomainQueryProtocolImpl::setPresenter(std::make_shared<AppDomainPagePresenter>());
    JXWebHelpPages::install();
    JVWebImageAppSession::install();
    // The push token and the pushes the cloud hands over come from the desktop's push service.
    AppPushService::attach(app);
    // Web addresses the app is asked to open show in its own web page.
    AppOutsideLinks::attach(app);
    auto manager = JVModuleManager::sharedInstance();
    // Set before the launch is passed on, so launch code run by the manager already finds a window
    // host.
    manager->setWindowHost(std::make_shared<AppWindowHost>());
    return manager->application_didFinishLaunchingWithOptions(app, options);
}

void AppDelegate::applicationDidBecomeActive(const App& app)
{
    // The lambda serves the typed path and the braced list the by-name path, so both must carry
    // the same arguments in the same order. Nothing is owed to the caller, so an unanswered
    // message is simply dropped.
    forward("applicationDidBecomeActive", [&](UIApplicationDelegate& d) { d.applicationDidBecomeActive(app); }, { app });
}

void AppDelegate::applicationWillResignActive(const App& app)
{
    forward("applicationWillResignActive", [&](UIApplicationDelegate& d) { d.applicationWillResignActive(app); }, { app });
}

void AppDelegate::applicationDidEnterBackground(const App& app)
{
    forward("applicationDidEnterBackground", [&](UIApplicationDelegate& d) { d.applicationDidEnterBackground(app); },
        { app });
}

void AppDelegate::applicationWillEnterForeground(const App& app)
{
    forward("applicationWillEnterForeground", [&](UIApplicationDelegate& d) { d.applicationWillEnterForeground(app); },
        { app });
}

void AppDelegate::applicationWillTerminate(const App& app)
{
    forward("applicationWillTerminate", [&](UIApplicationDelegate& d) { d.applicationWillTerminate(app); }, { app });
}

std::optional<bool> AppDelegate::application_openURL_options(const App& app, const std::string& url,
    const Value& options)
{
    // Has three states: true or false from the target, and nullopt when no target answered or a
    // typed delegate itself returned nullopt.
    std::optional<bool> answer;
    auto byName = forward("application_openURL_options",
        [&](UIApplicationDelegate& d) { answer = d.application_openURL_options(app, url, options); },
        { app, url, options });
    // Engaged only after a by-name call, in which case the lambda did not run and there is no
    // typed answer to overwrite. A by-name result of false gives an answer of false, not nullopt.
    if (byName)
        answer = byName->boolValue();
    return answer;
}

void AppDelegate::application_performActionForShortcutItem_completionHandler(const App& app,
    const UIApplicationShortcutItem& item, std::function<void(bool succeeded)> completion)
{
    // Tells a typed call apart from no call at all, because forward returns nullopt for both.
    bool sent = false;
    // The item travels as a reference wrapper, so a by-name method must accept it in that form and
    // must not keep it beyond the call. The completion is copied into the arguments and can still
    // be called below.
    auto byName = forward("application_performActionForShortcutItem_completionHandler",
        [&](UIApplicationDelegate& d) {
            sent = true;
            d.application_performActionForShortcutItem_completionHandler(app, item, completion);
        },
        { app, std::cref(item), completion });
    // Whoever received the message now owns the completion, so it is called here only if neither
    // path delivered. That keeps it from running twice, or from never running when no module takes
    // the shortcut. An empty function is skipped because calling one throws.
    if (!sent && !byName && completion)
        completion(false);
}

void AppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(const App& app, const Bytes& token)
{
    // respondsToSelector claims this message even without a module; in that case the token goes no
    // further.
    forward("application_didRegisterForRemoteNotificationsWithDeviceToken",
        [&](UIApplicationDelegate& d) { d.application_didRegisterForRemoteNotificationsWithDeviceToken(app, token); },
        { app, token });
}

void AppDelegate::application_didFailToRegisterForRemoteNotificationsWithError(const App& app, const NSError& error)
{
    forward("application_didFailToRegisterForRemoteNotificationsWithError",
        [&](UIApplicationDelegate& d) { d.application_didFailToRegisterForRemoteNotificationsWithError(app, error); },
        { app, error });
}

void AppDelegate::application_didReceiveRemoteNotification_fetchCompletionHandler(const App& app,
    const Value& payload, std::function<void(UIBackgroundFetchResult)> completion)
{
    // Set on the typed path, where forward's nullopt would otherwise look like an undelivered
    // push.
    bool sent = false;
    auto byName = forward("application_didReceiveRemoteNotification_fetchCompletionHandler",
        [&](UIApplicationDelegate& d) {
            sent = true;
            d.application_didReceiveRemoteNotification_fetchCompletionHandler(app, payload, completion);
        },
        { app, payload, completion });
    // With no receiver the fetch is finished here as NoData, so the caller is not left waiting.
    // After a delivery the receiver must call the completion itself.
    if (!sent && !byName && completion)
        completion(UIBackgroundFetchResult::NoData);
}

void AppDelegate::application_didReceiveLocalNotification(const App& app, const Value& userInfo)
{
    forward("application_didReceiveLocalNotification",
        [&](UIApplicationDelegate& d) { d.application_didReceiveLocalNotification(app, userInfo); }, { app, userInfo });
}

std::optional<bool> AppDelegate::application_continueUserActivity_restorationHandler(const App& app,
    const NSUserActivity& activity, std::function<void()> restoration)
{
    std::optional<bool> answer;
    // The activity is passed by reference wrapper and is valid for the duration of the call; the
    // restoration handler is copied.
    auto byName = forward("application_continueUserActivity_restorationHandler",
        [&](UIApplicationDelegate& d) {
            answer = d.application_continueUserActivity_restorationHandler(app, activity, restoration);
        },
        { app, std::cref(activity), restoration });
    if (byName)
        answer = byName->boolValue();
    return answer;
}
