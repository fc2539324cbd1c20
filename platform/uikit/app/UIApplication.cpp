/*
 * Moves the app between inactive, active and background, telling the delegate first and then
 * posting the matching notification, and routes URLs, shortcut items, pushes and status bar
 * questions. The transitions call one another so that no step is skipped: enterBackground()
 * resigns first, and becomeActive() enters the foreground first. openURL() and
 * registerForRemoteNotifications() do their work later on the main queue and hold the app weakly,
 * so a queued call does not keep a replaced application alive.
 */
#include "platform/uikit/app/UIApplication.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(UIApplication);

namespace {

std::shared_ptr<UIApplication>& shared()
{
    // The pointer's storage is on the heap and is not destroyed at exit, so code that runs during
    // static destruction can still reach it.
    static std::shared_ptr<UIApplication>& app = *new std::shared_ptr<UIApplication>();
    return app;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The scheme of "scheme:rest", lower-case; empty when there is none.
std::string schemeOf(const std::string& url)
{
    auto colon = url.find(':');
    // ":rest" has an empty scheme and counts as having none.
    if (colon == std::string::npos || colon == 0)
        return {};
    for (std::size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return lower(url.substr(0, colon));
}

} // namespace

std::shared_ptr<UIApplication> UIApplication::sharedApplication()
{
    // Made on first use, and again on the first use after setSharedApplication(nullptr).
    if (!shared())
        shared() = std::make_shared<UIApplication>();
    return shared();
}

void UIApplication::setSharedApplication(std::shared_ptr<UIApplication> app) { shared() = std::move(app); }

std::shared_ptr<UIWindow> UIApplication::keyWindow() const { return UIWindow::keyWindow(); }

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const { return UIWindow::windows(); }

void UIApplication::post(const char* name) { NSNotificationCenter::defaultCenter().post(name, sharedFromThis<UIApplication>()); }

// Life.

bool UIApplication::launch(const Value& options)
{
    if (m_launched)
        return true;
    auto self = sharedFromThis<UIApplication>();
    // Set before the delegate is called, so a launch() made from inside its launch messages
    // returns at once instead of sending them again.
    m_launched = true;
    m_state = UIApplicationState::Inactive;
    bool ok = true;
    if (m_delegate) {
        ok = m_delegate->application_willFinishLaunchingWithOptions(self, options);
        // A delegate that refuses in willFinish is not sent didFinish.
        if (ok)
            ok = m_delegate->application_didFinishLaunchingWithOptions(self, options);
    }
    post(UIApplicationDidFinishLaunchingNotification);
    // The finished-launching notification goes out even for a refused launch; what a refusal stops
    // is the status bar refresh and the move to active.
    if (!ok)
        return false;
    refreshStatusBarAppearance();
    becomeActive();
    return true;
}

void UIApplication::becomeActive()
{
    if (m_state == UIApplicationState::Active)
        return;
    auto self = sharedFromThis<UIApplication>();
    // enterForeground() leaves the app Inactive, so coming from the background the delegate hears
    // willEnterForeground and then didBecomeActive.
    if (m_state == UIApplicationState::Background)
        enterForeground();
    // Changed before the "did" message, so a delegate or observer that reads applicationState()
    // sees Active.
    m_state = UIApplicationState::Active;
    if (m_delegate)
        m_delegate->applicationDidBecomeActive(self);
    post(UIApplicationDidBecomeActiveNotification);
}

void UIApplication::resignActive()
{
    if (m_state != UIApplicationState::Active)
        return;
    auto self = sharedFromThis<UIApplication>();
    if (m_delegate)
        m_delegate->applicationWillResignActive(self);
    post(UIApplicationWillResignActiveNotification);
    // Changed after the "will" message and notification, so those who receive them still see
    // Active.
    m_state = UIApplicationState::Inactive;
}

void UIApplication::enterBackground()
{
    if (m_state == UIApplicationState::Background)
        return;
    auto self = sharedFromThis<UIApplication>();
    // Does nothing when the app is already inactive, so applicationWillResignActive is not sent
    // twice.
    resignActive();
    m_state = UIApplicationState::Background;
    if (m_delegate)
        m_delegate->applicationDidEnterBackground(self);
    post(UIApplicationDidEnterBackgroundNotification);
}

void UIApplication::enterForeground()
{
    if (m_state != UIApplicationState::Background)
        return;
    auto self = sharedFromThis<UIApplication>();
    if (m_delegate)
        m_delegate->applicationWillEnterForeground(self);
    post(UIApplicationWillEnterForegroundNotification);
    m_state = UIApplicationState::Inactive;
}

// A second call sends nothing, because the first clears m_launched, which also lets launch() run
// again. The background tasks are moved out of the member before their handlers run, so a handler
// that calls endBackgroundTask() does not change the list being walked.
void UIApplication::terminate()
{
    if (!m_launched)
        return;
    auto self = sharedFromThis<UIApplication>();
    if (m_state == UIApplicationState::Active)
        resignActive();
    if (m_delegate)
        m_delegate->applicationWillTerminate(self);
    post(UIApplicationWillTerminateNotification);
    m_state = UIApplicationState::Background;
    m_launched = false;
    // Expired background work is told so, as on the platform at exit.
    for (auto& [id, handler] : std::exchange(m_backgroundTasks, {}))
        if (handler)
            handler();
}

// URLs.

std::vector<std::string> UIApplication::appURLSchemes() const
{
    std::vector<std::string> schemes;
    auto bundle = NSBundle::mainBundle();
    if (!bundle)
        return schemes;
    // Entries that are not strings or are empty are skipped. The rest are lower-cased because
    // schemeOf() returns lower case and the two are compared exactly.
    for (const auto& type : bundle->infoDictionary()["CFBundleURLTypes"].arrayValue())
        for (const auto& scheme : type["CFBundleURLSchemes"].arrayValue())
            if (scheme.isString() && !scheme.stringValue().empty())
                schemes.push_back(lower(scheme.stringValue()));
    return schemes;
}

bool UIApplication::canOpenURL(const std::string& url) const
{
    auto scheme = schemeOf(url);
    if (scheme.empty())
        return false;
    auto own = appURLSchemes();
    if (std::find(own.begin(), own.end(), scheme) != own.end())
        return true;
    if (m_schemeHandlers.count(scheme))
        return true;
    // Web addresses need no registered handler, but count as openable only while an opener is
    // installed.
    return (scheme == "http" || scheme == "https") && m_urlOpener != nullptr;
}

void UIApplication::registerURLSchemeHandler(const std::string& scheme, URLOpener handler)
{
    // Keys are stored in lower case, so a handler registered for "Tel" is found for "tel:1".
    if (handler)
        m_schemeHandlers[lower(scheme)] = std::move(handler);
    else
        m_schemeHandlers.erase(lower(scheme));
}

bool UIApplication::hasURLSchemeHandler(const std::string& scheme) const { return m_schemeHandlers.count(lower(scheme)) > 0; }

void UIApplication::openURL(const std::string& url, const Value& options, std::function<void(bool)> completion)
{
    auto scheme = schemeOf(url);
    auto own = appURLSchemes();
    // Whether the scheme is the app's own is settled at the call; the delegate, handler and opener
    // are looked up when the queued block runs.
    bool ours = !scheme.empty() && std::find(own.begin(), own.end(), scheme) != own.end();
    DispatchQueue::main()->async([weak = weakFromThis<UIApplication>(), url, options, completion, ours, scheme] {
        auto self = weak.lock();
        bool opened = false;
        if (self && ours && self->m_delegate) {
            // A delegate that gives no answer counts as not having opened the URL.
            opened = self->m_delegate->application_openURL_options(self, url, options).value_or(false);
        } else if (self && !ours && !scheme.empty()) {
            // The handler is read when the open runs, so one removed meanwhile opens nothing.
            auto handler = self->m_schemeHandlers.find(scheme);
            // Runs a copy, so a handler that unregisters its own scheme does not destroy the
            // function being run.
            if (handler != self->m_schemeHandlers.end())
                opened = URLOpener(handler->second)(url);
            else if (self->m_urlOpener)
                opened = self->m_urlOpener(url);
        }
        // Reached on every path, with false when the application is gone or nothing took the URL.
        if (completion)
            completion(opened);
    });
}

bool UIApplication::performShortcutItem(const std::string& type, std::function<void(bool)> completion)
{
    // Null entries are passed over, and the first item of the type wins when several share it.
    auto it = std::find_if(m_shortcuts.begin(), m_shortcuts.end(), [&](auto& i) { return i && i->type() == type; });
    if (it == m_shortcuts.end())
        return false;
    // Holds the item itself, so it outlives a delegate that replaces the shortcut list while
    // handling it.
    auto item = *it;
    if (m_delegate)
        m_delegate->application_performActionForShortcutItem_completionHandler(sharedFromThis<UIApplication>(), *item,
            std::move(completion));
    else if (completion)
        completion(false);
    // True says that an item was found; whether its action succeeded is for the completion to
    // tell.
    return true;
}

// Notifications.

void UIApplication::registerForRemoteNotifications()
{
    DispatchQueue::main()->async([weak = weakFromThis<UIApplication>()] {
        auto self = weak.lock();
        if (!self)
            return;
        Result<Bytes> token = self->m_registrar
            ? self->m_registrar()
            : Result<Bytes>(std::unexpected(NSError("UIApplicationErrorDomain", 3010, "remote notifications are not supported on this device")));
        // Recorded with or without a delegate; a later failure clears an earlier success.
        self->m_registered = token.has_value();
        if (!self->m_delegate)
            return;
        if (token)
            self->m_delegate->application_didRegisterForRemoteNotificationsWithDeviceToken(self, *token);
        else
            self->m_delegate->application_didFailToRegisterForRemoteNotificationsWithError(self, token.error());
    });
}

void UIApplication::deliverRemoteNotification(const Value& payload, std::function<void(UIBackgroundFetchResult)> completion)
{
    // The completion is handed over to the delegate, which then has to call it; without a delegate
    // it is answered here with NoData.
    if (m_delegate)
        m_delegate->application_didReceiveRemoteNotification_fetchCompletionHandler(sharedFromThis<UIApplication>(), payload,
            std::move(completion));
    else if (completion)
        completion(UIBackgroundFetchResult::NoData);
}

void UIApplication::deliverLocalNotification(const Value& userInfo)
{
    if (m_delegate)
        m_delegate->application_didReceiveLocalNotification(sharedFromThis<UIApplication>(), userInfo);
}

bool UIApplication::continueUserActivity(const NSUserActivity& activity)
{
    if (!m_delegate)
        return false;
    // No restoration handler is passed, and a missing answer counts as not handled.
    return m_delegate->application_continueUserActivity_restorationHandler(sharedFromThis<UIApplication>(), activity, nullptr)
        .value_or(false);
}

// Status bar.

void UIApplication::setStatusBarStyle(UIStatusBarStyle style, bool) { m_statusBarStyle = style; }

void UIApplication::setStatusBarHidden(bool hidden, UIStatusBarAnimation) { m_statusBarHidden = hidden; }

CGRect UIApplication::statusBarFrame() const
{
    if (m_statusBarHidden)
        return CGRect::zero();
    auto screen = UIScreen::mainScreen();
    // A top inset of 47 gives a bar 47 points high; a screen without one gets 20.
    double height = screen->safeAreaInsets().top > 0 ? screen->safeAreaInsets().top : 20;
    return CGRect::make(0, 0, screen->bounds().width(), height);
}

bool UIApplication::isViewControllerBasedStatusBarAppearance() const
{
    auto bundle = NSBundle::mainBundle();
    if (!bundle)
        return true;
    const Value& v = bundle->infoDictionary()["UIViewControllerBasedStatusBarAppearance"];
    // An absent key means true, so only an explicit false value hands the bar to the setters.
    return v.isNil() ? true : v.boolValue();
}

void UIApplication::refreshStatusBarAppearance()
{
    if (!isViewControllerBasedStatusBarAppearance())
        return;
    auto key = UIWindow::keyWindow();
    auto root = key ? std::dynamic_pointer_cast<UIViewController>(key->rootViewController()) : nullptr;
    if (!root)
        return;
    // Style and visibility are asked for separately, since different controllers may rule them.
    // When none is found, the value already set stays.
    if (auto c = UIViewController::statusBarController(root, true))
        m_statusBarStyle = c->preferredStatusBarStyle();
    if (auto c = UIViewController::statusBarController(root, false))
        m_statusBarHidden = c->prefersStatusBarHidden();
}

UIBackgroundTaskIdentifier UIApplication::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler)
{
    // Identifiers start at 1, so none of the first ones equals UIBackgroundTaskInvalid, which is
    // 0.
    auto id = m_nextTask++;
    m_backgroundTasks.emplace_back(id, std::move(handler));
    return id;
}

void UIApplication::endBackgroundTask(UIBackgroundTaskIdentifier identifier)
{
    // Drops the expiration handler without running it; an unknown or already ended identifier
    // removes nothing.
    std::erase_if(m_backgroundTasks, [&](auto& t) { return t.first == identifier; });
}
