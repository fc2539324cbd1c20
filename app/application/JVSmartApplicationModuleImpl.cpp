/*
 * Drives the app's launch, picks the screen at the window's root and takes in what arrives from
 * outside: links, web activities, shortcut items and pushes. mainViewController chooses a
 * controller from the debug, splash, login, review and lock state; resetRootViewController
 * installs it, and a reload runs the two again. Outside input ends in openOutsideRoute or in an
 * optional service found by protocol, whose absence is handled where it is used.
 * shouldOpenRouteWithScheme is the gate for routes and parks one with the screen that blocks it.
 * m_lastURL holds the last link so that a quick repeat is dropped.
 */
#include "app/application/JVSmartApplicationModuleImpl.h"

#include <cmath>

#include "app/application/JVAppLauncherEntry.h"
#include "app/application/JVAppService.h"
#include "app/application/JVLoginUnavailableViewController.h"
#include "app/application/JVPushCatchUp.h"
#include "features/messages/center/JVMessageCenterModuleImpl.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/helpers/JVTextScan.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleNotifyBlueprint.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleTabBarBlueprint.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVRouteURL.h"
#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/StartTime.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/services/JVAppleReviewProtocol.h"
#include "modulekit/services/JVIdentificationProtocol.h"
#include "modulekit/services/JVModuleMainLoginProtocol.h"
#include "modulekit/services/JVPushNotificationProtocol.h"
#include "modulekit/services/JVReleaseDebuggerProtocol.h"
#include "modulekit/services/JVSocialProtocol.h"
#include "modulekit/services/JVSplashProtocol.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIApplicationShortcutItem.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/search/JVSearchBarAppearance.h"
#include "uikit/search/JVSearchControllerAppearance.h"

JV_REGISTER_CLASS(JVSmartApplicationModuleImpl);
// Published so the app delegate hands it the links opened from outside.
JV_REGISTER_SELECTOR(JVSmartApplicationModuleImpl, "application_openURL_options",
    &JVSmartApplicationModuleImpl::application_openURL_options);
// And the shortcut items a person performs (a launcher action). Published
// by hand: the app delegate hands the item over by reference.
[[maybe_unused]] static const bool kShortcutPublished = JVSelectorTable::shared().registerMethod(
    JVSmartApplicationModuleImpl::kClassName, "application_performActionForShortcutItem_completionHandler", 3,
    [](NSObject& receiver, const JVSelectorTable::Arguments& args) -> Result<Value> {
        // The arguments are type-erased; the pointer form of any_cast gives null on a wrong type
        // instead of throwing, and the size is checked before an element is touched. The types
        // must match exactly what the caller stored, with the item inside a reference_wrapper. On
        // a mismatch the handler and its completion are not called and the caller gets a selector
        // error.
        auto* self = dynamic_cast<JVSmartApplicationModuleImpl*>(&receiver);
        const auto* app = args.size() == 3 ? std::any_cast<UIApplicationDelegate::App>(&args[0]) : nullptr;
        const auto* item = args.size() == 3
            ? std::any_cast<std::reference_wrapper<const UIApplicationShortcutItem>>(&args[1])
            : nullptr;
        const auto* completion = args.size() == 3 ? std::any_cast<std::function<void(bool)>>(&args[2]) : nullptr;
        if (!self || !app || !item || !completion)
            return makeError(kJVSelectorNotFound, 0, "application_performActionForShortcutItem_completionHandler");
        self->application_performActionForShortcutItem_completionHandler(*app, item->get(), *completion);
        return Value();
    });
// And the push token, a failed registration and the pushes: unpublished,
// the app delegate had nobody to give them to, and the SDK never heard of
// the phone's token.
JV_REGISTER_SELECTOR(JVSmartApplicationModuleImpl, "application_didRegisterForRemoteNotificationsWithDeviceToken",
    &JVSmartApplicationModuleImpl::application_didRegisterForRemoteNotificationsWithDeviceToken);
JV_REGISTER_SELECTOR(JVSmartApplicationModuleImpl, "application_didFailToRegisterForRemoteNotificationsWithError",
    &JVSmartApplicationModuleImpl::application_didFailToRegisterForRemoteNotificationsWithError);
JV_REGISTER_SELECTOR(JVSmartApplicationModuleImpl, "application_didReceiveRemoteNotification_fetchCompletionHandler",
    &JVSmartApplicationModuleImpl::application_didReceiveRemoteNotification_fetchCompletionHandler);
JV_REGISTER_SELECTOR(JVSmartApplicationModuleImpl, "application_didReceiveLocalNotification",
    &JVSmartApplicationModuleImpl::application_didReceiveLocalNotification);

namespace {

constexpr std::uint32_t kWindowBackground = 0xBFBFBF;
constexpr double kSameURLWindow = 1.0;
constexpr const char* kTabShadowImage = "JVSmartApplicationModule.bundle/jv_tab_shadow";
constexpr const char* kEventServiceProtocol = "JarvoSmartAPMEventProtocol";

template<class P> std::shared_ptr<P> service() { return JVModule::serviceOfProtocol<P>(); }

// Opens what came from outside the app: never trusted as the app's own.
bool openOutsideRoute(const std::string& route, const Value& params)
{
    // Params that are not a dictionary are replaced by an empty one; without a route service the
    // result is false.
    auto routes = JVModule::routeService();
    return routes && routes->openRoute(route, params.isDictionary() ? params : Value::dict(), JVRouteOrigin::External);
}

} // namespace

std::optional<std::vector<JVModuleServiceInfo>> JVSmartApplicationModuleImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVModuleApplicationBlueprint, JVSmartApplicationModuleImpl>() };
}

// Returns the delegate's window, making and storing one on first use so later calls share it. With
// no delegate there is nowhere to store it, and the new window is just returned.
std::shared_ptr<UIWindow> JVSmartApplicationModuleImpl::ensureWindow()
{
    auto app = UIApplication::sharedApplication();
    auto delegate = app ? app->delegate() : nullptr;
    if (delegate && delegate->window())
        return delegate->window();
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setBackgroundColor(jv_colorWithHex(kWindowBackground));
    if (delegate)
        delegate->setWindow(window);
    return window;
}

std::optional<std::shared_ptr<UIWindow>> JVSmartApplicationModuleImpl::window() { return ensureWindow(); }

// Events go to a service found by protocol name and cross-cast to the event interface; with none
// present they are dropped, so callers need no check.
void JVSmartApplicationModuleImpl::sendEvent(const char* eventId, const Value& attributes)
{
    if (auto events = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(JVModule::serviceOfProtocol(kEventServiceProtocol)))
        events->event(eventId, attributes);
}

// configApp and the push delegate come before the first root screen, because building that screen
// may already fetch missed pushes and post them to the notification centre.
bool JVSmartApplicationModuleImpl::application_didFinishLaunchingWithOptions(
    const std::shared_ptr<UIApplication>& application, const Value& launchOptions)
{
    // Search bars made from now on take the brand's accent colour.
    if (auto theme = JVTheme::theme()) {
        JVSearchBarAppearance::appearance()->tintColor = theme->primary_button_bg_color();
        JVSearchControllerAppearance::appearance()->searchBarAppearance->tintColor = theme->primary_button_bg_color();
    }
    if (auto tabs = JVModule::tabService())
        tabs->setTabSeparatorImage(UIImage::imageNamed(kTabShadowImage));
    JVAppService::sharedInstance()->configApp(application, launchOptions);
    if (JarvoUser::isLogin()) {
        if (auto notify = JVModule::notifyService())
            notify->triggerNotify_withUserInfo_postNotification("userDidAutoLoginSuccess", Value(),
                kAutoLoginNotification);
    }
    JVPushCatchUp::installPresentationDelegate();
    resetRootViewController(mainViewController());
    register3DTouchItem(application);
    sendEvent(kEventLaunchFinished);
    // StartTime is in seconds, the event in whole milliseconds: 0.8125 s is sent as 812. A clock
    // set back during launch would give a negative span, which is sent as 0.
    double elapsed = (JVAbsoluteTimeGetCurrent() - StartTime) * 1000;
    sendEvent(kEventStartupTime,
        Value::dict({ { "startupTime", Value(std::int64_t(elapsed > 0 ? std::floor(elapsed) : 0)) } }));
    return true;
}

// Picks by precedence: debug alert, splash (not in review mode), then the signed-in or login
// screen. The first two return early, so neither the missed pushes nor the root-reload notify
// happen for them; a later reloadRootViewController runs the choice again.
std::shared_ptr<UIViewController> JVSmartApplicationModuleImpl::mainViewController()
{
    auto review = service<JVAppleReviewProtocol>();
    bool inReview = review && review->inAppleReviewMode();
    if (auto debugger = service<JVReleaseDebuggerProtocol>(); debugger && debugger->needShowLaunchDebugAlert())
        return debugger->debugAlertVC();
    if (!inReview)
        if (auto splash = service<JVSplashProtocol>(); splash && splash->enableSplash())
            return splash->splashViewController();

    std::shared_ptr<UIViewController> root;
    if (JarvoUser::isLogin()) {
        auto lock = service<JVIdentificationProtocol>();
        if (inReview) {
            root = review->singlePanelViewController();
        } else if (lock && lock->enableGesture()) {
            root = lock->gestureViewController();
        } else {
            auto tabs = JVModule::tabService();
            // The comma operator loads the tab items first and then reads them; no tab service or
            // no items gives a count of 0.
            auto items = tabs ? (tabs->reloadTabItemAttributesIfNil(), tabs->tabItemAttributes()) : std::nullopt;
            std::size_t count = items ? items->size() : 0;
            // One item is shown by itself without a tab bar, two or more get the bar, and none, or
            // a null controller, ends in the blank screen below.
            if (count == 1)
                root = (*items)[0]->viewController();
            if (count > 1) {
                tabs->reloadTabs();
                root = tabs->tabBarController();
            }
            if (!root)
                root = std::make_shared<UIViewController>();
            // Reached only on the way to the main screen itself, not behind the gesture lock or in
            // review mode.
            JVPushCatchUp::fetchMissedPushes();
        }
    } else {
        if (auto tabs = JVModule::tabService())
            tabs->clearTabs();
        root = loginViewController();
    }
    // Queued so that it runs after the caller, on the main thread, has installed the root.
    // Listeners get the bare controller chosen here, not the navigation controller that
    // resetRootViewController may wrap around it.
    DispatchQueue::main()->async([root] {
        if (auto notify = JVModule::notifyService())
            notify->triggerNotify_withUserInfo(kRootDidReloadNotify, Value(std::static_pointer_cast<NSObject>(root)));
    });
    return root;
}

// Tries the login module's ready controller, then its class name through the class registry. No
// login module gives the notice screen; a module that offers neither gives a blank controller, so
// the result is never null.
std::shared_ptr<UIViewController> JVSmartApplicationModuleImpl::loginViewController()
{
    auto login = service<JVModuleMainLoginProtocol>();
    if (!login)
        return std::make_shared<JVLoginUnavailableViewController>();
    auto screen = login->mainLoginViewController();
    if (screen.controller)
        return screen.controller;
    if (!screen.controllerClass.empty())
        if (auto made = std::dynamic_pointer_cast<UIViewController>(ClassRegistry::shared().create(screen.controllerClass)))
            return made;
    return std::make_shared<UIViewController>();
}

void JVSmartApplicationModuleImpl::reloadRootViewController() { resetRootViewController(mainViewController()); }

void JVSmartApplicationModuleImpl::resetRootViewController(const std::shared_ptr<UIViewController>& controller)
{
    if (JarvoUser::isLogin())
        JVAppService::sharedInstance()->scheduledLocation();
    auto window = ensureWindow();
    auto currentRoot = std::dynamic_pointer_cast<UIViewController>(window->rootViewController());
    // Close every modal screen, from the top down to the current root.
    for (auto top = JV_TopViewController(); top && top != currentRoot;) {
        // A presented screen is dismissed and the walk goes on at its presenter; a child moves up
        // to its parent. With root R presenting M1 and M1 presenting M2, M2 goes first, then M1,
        // and the walk stops at R. It also ends at null when the window has no root yet.
        if (auto presenter = top->presentingViewController()) {
            top->dismissViewControllerAnimated(false);
            top = presenter;
        } else {
            top = top->parentViewController();
        }
    }
    std::shared_ptr<UIViewController> root = controller ? controller : std::make_shared<UIViewController>();
    // Tab bar and navigation controllers stay as they are; anything else, the blank screen
    // included, is wrapped so that it has a navigation stack.
    if (!std::dynamic_pointer_cast<UITabBarController>(root) && !std::dynamic_pointer_cast<UINavigationController>(root))
        root = JVNavigationController::initWithRootViewController(root);
    // Alerts of this class sit in windows of their own, which replacing the main window's root
    // would leave on screen.
    if (auto app = UIApplication::sharedApplication())
        for (const auto& w : app->windows())
            if (w != window && w->isKindOfClass("JVAlertViewWindow")) {
                w->setHidden(true);
                w->removeFromSuperview();
            }
    window->setRootViewController(root);
    window->makeKeyAndVisible();
}

std::shared_ptr<UIViewController> JVSmartApplicationModuleImpl::currentRootViewController()
{
    return std::dynamic_pointer_cast<UIViewController>(ensureWindow()->rootViewController());
}

// True means open now; false means the route was handed as a task to the screen in the way, to be
// opened when that screen runs it. The debug alert is asked first, then the lock, and the splash
// only when unlocked.
std::optional<bool> JVSmartApplicationModuleImpl::shouldOpenRouteWithScheme(const std::optional<std::string>& scheme,
    const std::string& host, const std::string& path, const Value& params)
{
    std::string route = (scheme ? *scheme + "://" : std::string()) + host + path;
    // The replay goes through the route service again, so the gate and the
    // origin mark in `params` apply once more.
    auto replay = [route, params] {
        if (auto routes = JVModule::routeService())
            routes->openRoute(route, params);
    };
    auto lock = service<JVIdentificationProtocol>();
    bool unlocked = !lock || lock->isScreenUnlock();
    if (auto debugger = service<JVReleaseDebuggerProtocol>(); debugger && debugger->isShowingDebugAlertVC()) {
        debugger->agreeTask(replay);
        return false;
    }
    if (unlocked) {
        if (auto splash = service<JVSplashProtocol>(); splash && splash->isShowing()) {
            splash->setFinishTask(replay);
            return false;
        }
        return true;
    }
    // lock is not null here, since unlocked is true without a lock service. A splash still showing
    // is not asked now; it is checked when the replay comes back through this gate.
    lock->unlockTask(replay);
    return false;
}

void JVSmartApplicationModuleImpl::applicationDidBecomeActive(const App&)
{
    sendEvent(kEventBecameActive);
    auto languages = NSLocale::preferredLanguages();
    std::string language = languages.empty() ? std::string() : languages.front();
    // Compared with the language kept from an earlier activation. The isString test covers an
    // empty language with nothing stored: both read as "", yet the key is still written. On a
    // first run nothing is stored, so the change event is sent then too.
    Value stored = JVSLKVOperator::stringValueForKey(kLastLanguageKey);
    if (stored.stringValue() != language || !stored.isString()) {
        JVSLKVOperator::setStringValue_forKey(Value(language), kLastLanguageKey);
        sendEvent(kEventLanguageChanged);
    }
}

// Returns true when the link counts as handled. The app's own scheme, compared without regard to
// case, leads to a shortcut item or a route; of the rest, what is not refused goes to the social
// service, and without one the answer is false.
std::optional<bool> JVSmartApplicationModuleImpl::application_openURL_options(const App& app, const std::string& url,
    const Value& options)
{
    auto parsed = JVRouteURL::URLWithString(url);
    std::string scheme = parsed ? jvtext::asciiLowercase(parsed->scheme()) : std::string();
    auto oem = JVCustomConfig::sharedInstance();
    auto appScheme = oem ? oem->appScheme() : std::nullopt;
    if (parsed && appScheme && !scheme.empty() && scheme == jvtext::asciiLowercase(*appScheme)) {
        // A launcher action ("<scheme>://shortcut?type=<item type>"): the
        // desktop's form of a home-screen shortcut item.
        if (parsed->host() == kShortcutHost) {
            // "type=add" yields "add": everything after "type=" is taken, as JVAppLauncherEntry
            // writes it. This comes before the repeat check, so the same launcher action can be
            // performed twice in quick succession.
            std::string query = parsed->query().value_or("");
            std::string type = query.starts_with("type=") ? query.substr(5) : std::string();
            return app && !type.empty() && app->performShortcutItem(type);
        }
        // A quick repeat counts as handled but opens nothing: the same link at 0 s and 0.4 s opens
        // one route.
        if (m_lastURL == parsed->absoluteString())
            return true;
        m_lastURL = parsed->absoluteString();
        auto weak = weakFromThis<JVSmartApplicationModuleImpl>();
        DispatchQueue::main()->after(kSameURLWindow, [weak] {
            if (auto self = weak.lock())
                self->m_lastURL.reset();
        });
        // The route's own result is not passed on: a link of the app's scheme counts as handled
        // either way.
        openOutsideRoute(parsed->absoluteString(), options);
        return true;
    }
    // No voice-assistant or speaker module exists: "amzn" URLs are refused
    // and every other URL goes to the social platforms.
    if (scheme.starts_with("amzn"))
        return false;
    auto social = service<JVSocialProtocol>();
    return social && social->application_openURL_options(url, options);
}

std::optional<bool> JVSmartApplicationModuleImpl::application_continueUserActivity_restorationHandler(const App&,
    const NSUserActivity& activity, std::function<void()>)
{
    if (activity.activityType == NSUserActivityTypeBrowsingWeb) {
        Value params = Value::dict({ { "activityType", Value(activity.activityType) },
            { "webUrl", Value(activity.webpageURL) } });
        auto url = JVRouteURL::URLWithString(activity.webpageURL);
        std::string path = url ? url->path().value_or("") : std::string();
        if (path.find("triple/alexa") != std::string::npos) {
            openOutsideRoute("jv_alexa_binding", params);
        } else if (path.find("/flip") != std::string::npos) {
            return openOutsideRoute("jv_google_binding", params);
        } else if (auto link = jv_valueForQueryKey(activity.webpageURL, "link"); link && !link->empty()) {
            if (auto decoded = jv_urlDecode(*link))
                openOutsideRoute(*decoded, params);
        }
    }
    if (auto social = service<JVSocialProtocol>())
        social->application_continueUserActivity(activity);
    return true;
}

void JVSmartApplicationModuleImpl::register3DTouchItem(const std::shared_ptr<UIApplication>& application)
{
    if (!application)
        return;
    // The voice item needs a voice module; none exists, so it is not offered.
    JVAppLauncherEntry::Items items {
        std::make_shared<UIApplicationShortcutItem>(kShortcutAddDevice, jv_localized("jv_shortcut_adddevice"), "",
            "JVSmartApplicationModule.bundle/jv_shortcut_adddevice"),
        std::make_shared<UIApplicationShortcutItem>(kShortcutMessage, jv_localized("jv_shortcut_message"), "",
            "JVSmartApplicationModule.bundle/jv_shortcut_message"),
    };
    // The application and the launcher entry get the same items. A failed write of the entry is
    // only logged, and launch goes on.
    application->setShortcutItems(items);
    // The desktop shows shortcut items as its launcher entry's actions.
    if (auto installed = JVAppLauncherEntry::install(items); !installed)
        JVLOG(1, "JVSmartApplicationModule", "launcher entry not written: %s", installed.error().message().c_str());
}

// Signed out, or with a type that has no route below, nothing opens and the completion gets false.
// The route is opened as one from outside, just like a link.
void JVSmartApplicationModuleImpl::application_performActionForShortcutItem_completionHandler(const App&,
    const UIApplicationShortcutItem& item, std::function<void(bool succeeded)> completion)
{
    bool opened = false;
    if (JarvoUser::isLogin()) {
        const std::string& type = item.type();
        const char* route = type == kShortcutMessage ? JV_URL_MESSAGECENTER_MESSAGECENTER
            : type == kShortcutVoice                 ? "jv_family_speech"
            : type == kShortcutAddDevice             ? "smartCategory"
                                                     : nullptr;
        if (route)
            opened = openOutsideRoute(route, Value::dict());
    }
    if (completion)
        completion(opened);
}

void JVSmartApplicationModuleImpl::application_didRegisterForRemoteNotificationsWithDeviceToken(const App&,
    const Bytes& token)
{
    // The push service, when present, takes the token in the SDK's place; only without one is it
    // given to the SDK here.
    if (auto push = service<JVPushNotificationProtocol>())
        push->didRegisterForRemoteNotificationsWithDeviceToken(token);
    else
        JarvoSmartSDK::sharedInstance()->setDeviceToken(token);
}

void JVSmartApplicationModuleImpl::application_didFailToRegisterForRemoteNotificationsWithError(const App&,
    const NSError& error)
{
    if (auto push = service<JVPushNotificationProtocol>())
        push->didFailToRegisterForRemoteNotificationsWithError(error);
    else // the SDK keeps the reason and tells the cloud at the sign-ins
        JarvoSmartSDK::sharedInstance()->setDeviceToken_withError(Bytes {}, error);
}

void JVSmartApplicationModuleImpl::application_didReceiveRemoteNotification_fetchCompletionHandler(const App&,
    const Value& payload, std::function<void(UIBackgroundFetchResult)> completion)
{
    // The completion is either passed on or called here: without a push service it is told NoData,
    // so its caller is not left waiting.
    if (auto push = service<JVPushNotificationProtocol>())
        push->didReceiveRemoteNotification(payload, std::move(completion));
    else if (completion)
        completion(UIBackgroundFetchResult::NoData);
}

void JVSmartApplicationModuleImpl::application_didReceiveLocalNotification(const App&, const Value& userInfo)
{
    // Local notifications take the remote handler's path with no completion to call; without a
    // push service they are dropped.
    if (auto push = service<JVPushNotificationProtocol>())
        push->didReceiveRemoteNotification(userInfo, nullptr);
}
