/*
 * Drives the application module and the launch service beside it through launches, links, pushes,
 * shortcuts and root changes inside the test process. Fake services, registered by class name,
 * answer from one global World, so a test edits a field there and the module meets the new answer
 * at its next call. The fixture gives a test its own data root, bundle, application and module,
 * and undoes the process-wide changes afterwards. Delays run on a manual clock and queued work on
 * the run loop, so a test has to advance the one and pump the other before it looks. What arrives
 * on the global queue is kept in atomics or behind a lock.
 */
#include "app/AppDelegate.h"
#include <gtest/gtest.h>

#include <mutex>

#include <atomic>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/application/JVAppLauncherEntry.h"
#include "app/application/JVAppService.h"
#include "app/application/JVLoginUnavailableViewController.h"
#include "app/AppLaunchRoute.h"
#include "app/AppSingleInstance.h"
#include "app/application/JVSmartApplicationModuleImpl.h"
#include "features/devicedetail/shortcut/JVDeviceHomeShortcut.h"
#include "features/panel/screens/JVPanelModuleImpl.h"
#include "features/panel/web/JVHybridContainerProtocol.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleNotifyBlueprint.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleTabBarBlueprint.h"
#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/StartTime.h"
#include "modulekit/theme/JVTheme.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/services/JVAppleReviewProtocol.h"
#include "modulekit/services/JVIdentificationProtocol.h"
#include "modulekit/services/JVModuleMainLoginProtocol.h"
#include "modulekit/services/JVPushNotificationProtocol.h"
#include "modulekit/services/JVReleaseDebuggerProtocol.h"
#include "modulekit/services/JVSettingsProtocol.h"
#include "modulekit/services/JVSocialProtocol.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "platform/uikit/view/UIKeyboardManager.h"
#include "modulekit/services/JVSplashProtocol.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/AppResources.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIApplicationShortcutItem.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/view/UIResponder.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "tests/app/AppProgramPath.h"
#include "uikit/core/alert/JVAlertViewWindow.h"
#include "tests/support/DesktopEntryReading.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"
#include "uikit/permission/JVLocationItem.h"
#include "uikit/search/JVSearchBar.h"
#include "uikit/search/JVSearchBarAppearance.h"
#include "uikit/search/JVSearchController.h"
#include "uikit/search/JVSearchControllerAppearance.h"

namespace {

// What the test services answer; each test sets what it needs.
struct World {
    // Good for one launch only: TSplash clears it when asked, so a test that wants a second splash
    // sets it again.
    bool splashEnabled { false };
    bool splashShowing { false };
    // Empty until the module subscribes through setFinishTask; a test calls it to play the end of
    // the splash, after checking that it was set at all.
    std::function<void()> splashFinish;
    bool review { false };
    // Decides whether the lock becomes the root screen. It is separate from `unlocked`, which
    // holds routes back while false, so a test can raise either one alone.
    bool gesture { false };
    // True by default, so that serving TLock does not by itself defer routes.
    bool unlocked { true };
    std::function<void()> unlockTask;
    // Asks for the debug alert as the root, while `debugShowing` says that it is on screen now and
    // makes routes wait.
    bool debugAlert { false };
    bool debugShowing { false };
    std::function<void()> agreeTask;
    // Starts with neither a controller nor a class name; a test fills in one of the two ways for a
    // login module to offer its screen.
    JVModuleMainLoginProtocol::Screen login;
    std::vector<Bytes> tokens;
    std::vector<std::string> socialURLs;
    // These four are made anew with each World, so a pointer comparison identifies the screen and
    // cannot match one left from an earlier test or table row.
    std::shared_ptr<UIViewController> splashVC = std::make_shared<UIViewController>();
    std::shared_ptr<UIViewController> lockVC = std::make_shared<UIViewController>();
    std::shared_ptr<UIViewController> reviewVC = std::make_shared<UIViewController>();
    std::shared_ptr<UIViewController> debugVC = std::make_shared<UIViewController>();
};
// Global because the framework creates the fakes from their class names, which leaves a test no
// way to hand them state. Assigning a fresh World also drops the callbacks and controllers
// gathered so far.
World world;
// What the social service heard of the launch, on the global queue.
std::mutex gSocialLock;
// Touch it only with gSocialLock held: the social service appends on the global queue while the
// test thread reads.
std::vector<Value> gSocialLaunches;
// Counted on the global queue, where the launch's cloud refreshes run.
std::atomic<int> gWhiteListUpdates { 0 };
std::atomic<int> gIconfontUpdates { 0 };
// Goes up while a test advances the clock and is read right after, so unlike the two counters
// above it is a plain int.
int gVersionChecks = 0;

class TSplash : public NSObject, public JVSplashProtocol {
    JV_CLASS(TSplash, NSObject)
public:
    // Reads the flag and clears it in one step. The first root decision gets true and shows the
    // splash; the next gets false and goes on to the real root, as when a splash has had its turn.
    bool enableSplash() override { return std::exchange(world.splashEnabled, false); }
    std::shared_ptr<UIViewController> splashViewController() override { return world.splashVC; }
    bool isShowing() const override { return world.splashShowing; }
    // Only kept, never called from here, so the splash ends exactly when the test says so.
    void setFinishTask(std::function<void()> task) override { world.splashFinish = std::move(task); }
};
JV_REGISTER_CLASS(TSplash);

class TLock : public NSObject, public JVIdentificationProtocol {
    JV_CLASS(TLock, NSObject)
public:
    bool enableGesture() override { return world.gesture; }
    std::shared_ptr<UIViewController> gestureViewController() override { return world.lockVC; }
    bool isScreenUnlock() override { return world.unlocked; }
    void unlockTask(std::function<void()> task) override { world.unlockTask = std::move(task); }
};
JV_REGISTER_CLASS(TLock);

class TReview : public NSObject, public JVAppleReviewProtocol {
    JV_CLASS(TReview, NSObject)
public:
    bool inAppleReviewMode() override { return world.review; }
    std::shared_ptr<UIViewController> singlePanelViewController() override { return world.reviewVC; }
};
JV_REGISTER_CLASS(TReview);

class TDebugger : public NSObject, public JVReleaseDebuggerProtocol {
    JV_CLASS(TDebugger, NSObject)
public:
    bool needShowLaunchDebugAlert() override { return world.debugAlert; }
    std::shared_ptr<UIViewController> debugAlertVC() override { return world.debugVC; }
    bool isShowingDebugAlertVC() override { return world.debugShowing; }
    void agreeTask(std::function<void()> task) override { world.agreeTask = std::move(task); }
};
JV_REGISTER_CLASS(TDebugger);

class TLogin : public NSObject, public JVModuleMainLoginProtocol {
    JV_CLASS(TLogin, NSObject)
public:
    // Returns the screen as the test set it, including the case where both ways are left empty.
    Screen mainLoginViewController() override { return world.login; }
};
JV_REGISTER_CLASS(TLogin);

// Adds nothing to its base but a class name of its own, by which a test can tell that the module
// built the login screen from that name.
class TLoginScreen : public UIViewController {
    JV_CLASS(TLoginScreen, UIViewController)
};
JV_REGISTER_CLASS(TLoginScreen);

class TPush : public NSObject, public JVPushNotificationProtocol {
    JV_CLASS(TPush, NSObject)
public:
    void didRegisterForRemoteNotificationsWithDeviceToken(const Bytes& token) override { world.tokens.push_back(token); }
    void didFailToRegisterForRemoteNotificationsWithError(const NSError&) override { }
    // Answers before it returns, so the tests can check the fetch result straight after the call
    // without pumping the run loop.
    void didReceiveRemoteNotification(const Value&, std::function<void(UIBackgroundFetchResult)> completion) override
    {
        if (completion)
            completion(UIBackgroundFetchResult::NewData);
    }
};
JV_REGISTER_CLASS(TPush);

class THybrid : public NSObject, public JVHybridContainerProtocol {
    JV_CLASS(THybrid, NSObject)
public:
    void updateWhiteList() override { ++gWhiteListUpdates; }
    // No page is needed here: the service is registered only for its white list refresh, which it
    // counts.
    std::shared_ptr<UIViewController> hybridVCWithUrl(const std::string&) override { return nullptr; }
};
JV_REGISTER_CLASS(THybrid);

class TSettings : public NSObject, public JVSettingsProtocol {
    JV_CLASS(TSettings, NSObject)
public:
    void appUpgradeViewCheckVersion() override { ++gVersionChecks; }
    bool soundEnabled() override { return false; }
    void gotoAppStore(std::function<void()>, std::function<void()> failure) override { failure(); }
    void gotoAppStore(std::int64_t) override { }
    void showCommentDialogIfNeed() override { }
};
JV_REGISTER_CLASS(TSettings);

class TSocial : public NSObject, public JVSocialProtocol {
    JV_CLASS(TSocial, NSObject)
public:
    void registerWithType(int, const std::string&, const std::string&) override { }
    // Records the URL and then declines it. A test can thus tell a link that was offered here and
    // refused from one the module turned down by itself, though both end in false.
    bool application_openURL_options(const std::string& url, const Value&) override
    {
        world.socialURLs.push_back(url);
        return false;
    }
    // Claims the activity, unlike the URL method above, and files its address in the same list, so
    // one list shows which links reached the social service.
    std::optional<bool> application_continueUserActivity(const NSUserActivity& activity) override
    {
        world.socialURLs.push_back(activity.webpageURL);
        return true;
    }
    std::optional<bool> application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& application,
        const Value& options) override
    {
        std::lock_guard lock(gSocialLock);
        // A launch reported with a foreign application is stored as a text instead of its options,
        // so the later comparison of options checks the application too.
        gSocialLaunches.push_back(application == UIApplication::sharedApplication() ? options : Value("another app"));
        return true;
    }
};
JV_REGISTER_CLASS(TSocial);

// Records the analytics events the module sends.
class TEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(TEvents, NSObject)
public:
    // Keeps the order of arrival, which ids() preserves; the tests compare whole lists, so a
    // missing, extra or swapped event fails them.
    void event(const std::string& eventId, const Value& attributes) override { received.emplace_back(eventId, attributes); }
    std::vector<std::string> ids() const
    {
        std::vector<std::string> out;
        for (const auto& [id, attributes] : received)
            out.push_back(id);
        return out;
    }
    std::vector<std::pair<std::string, Value>> received;
};
JV_REGISTER_CLASS(TEvents);

// Hears the module tell which root screen it installed.
class TRootListener : public NSObject {
    JV_CLASS(TRootListener, NSObject)
public:
    // The root travels as an object inside a Value. Anything that is not a view controller is kept
    // as null and shows up as a mismatch in the list instead of vanishing.
    void rootDidReload(const Value& root) { roots.push_back(std::dynamic_pointer_cast<UIViewController>(root.objectValue())); }
    std::vector<std::shared_ptr<UIViewController>> roots;
};
JV_REGISTER_CLASS(TRootListener);
// Ties the notification's name to the method. Notifications find their receiver by selector name,
// so registering the listener as a responder relies on this entry.
JV_REGISTER_SELECTOR(TRootListener, JVSmartApplicationModuleImpl::kRootDidReloadNotify, &TRootListener::rootDidReload);

// Records every route it is asked to open.
class TRoutes : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(TRoutes, NSObject)
public:
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
        const std::string& path, const Value& params) override
    {
        // Host and path are joined and the query stays apart: "device?devId=7" is kept as "device"
        // with devId "7" in the parameters.
        opened.emplace_back(host + path, params);
        // Claims the route, so opening it counts as handled.
        return true;
    }
    std::vector<std::pair<std::string, Value>> opened;
};
JV_REGISTER_CLASS(TRoutes);

class TAppDelegate : public UIResponder, public UIApplicationDelegate {
    JV_CLASS(TAppDelegate, UIResponder)
public:
    // The window lives in the delegate, which the application asks for it; the shared pointer
    // keeps it alive as long as the delegate.
    std::shared_ptr<UIWindow> window() const override { return m_window; }
    void setWindow(std::shared_ptr<UIWindow> window) override { m_window = std::move(window); }
    std::shared_ptr<UIWindow> m_window;
};
JV_REGISTER_CLASS(TAppDelegate);

// Tests share one process, and the application, bundle, defaults, user and services are all
// global, so SetUp and TearDown both put them into a known state. Replace or register something
// global in a test only if it is reset here or at the end of that test.
class JVSmartApplicationModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that no callback or controller of the previous test can be met by the
        // steps below.
        world = World {};
        gWhiteListUpdates = 0;
        gIconfontUpdates = 0;
        gVersionChecks = 0;
        // Installed before the module and its services exist, so the delays they start wait for
        // advance() rather than real time.
        clock = ManualClock::install(1'800'000'000.0);
        // The service is a singleton and outlives the test; its icon font refresh is swapped for a
        // counter here and taken out again in TearDown.
        JVAppService::sharedInstance()->setIconfontUpdate([] { ++gIconfontUpdates; });
        CLLocationSource::reset();
        JVLocationItem::clearLocationInfo();
        // Remembered so TearDown can put it back: the temporary folder goes away with the fixture,
        // and the process must not keep pointing at it.
        m_previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
        // Dropped after the root has moved, here and in TearDown, so defaults held from one root
        // do not carry over to the other.
        NSUserDefaults::resetStandardUserDefaults();
        testsupport::writeFile(m_dir / "Brand.app/Info.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
            "<string>com.kalvor.smart</string><key>CFBundleShortVersionString</key><string>3.2.0</string></dict></plist>");
        // The scheme is written in mixed case, while the tests open links in lower and upper case;
        // matching must therefore ignore case.
        testsupport::writeFile(m_dir / "Brand.app/custom.json", R"({"app_scheme": "KalvorSmart"})");
        NSBundle::setMainBundle(NSBundle::bundleWithPath((m_dir / "Brand.app").string()));
        // Forgets the registered services and modules, so whatever a test serves has to be
        // registered after this point.
        JVModuleManager::resetFramework();
        JarvoUser::clearUserInfo();
        app = std::make_shared<UIApplication>();
        app->setDelegate(std::make_shared<TAppDelegate>());
        UIApplication::setSharedApplication(app);
        // Made through the registry rather than directly, so that `module` is the very instance
        // other parts get when they ask for the application service, the route gate among them.
        JVModule::registService("JVSmartApplicationModuleImpl", JVModuleApplicationBlueprint::kProtocolName);
        module = std::dynamic_pointer_cast<JVSmartApplicationModuleImpl>(
            JVModule::serviceOfProtocol(JVModuleApplicationBlueprint::kProtocolName));
        routes = std::make_shared<TRoutes>();
        // One recorder takes these hosts, and its list therefore shows the order of opening across
        // them. A route under another name, such as "panelEx", has to be registered by the test.
        for (const char* route : { "messageCenter", "smartCategory", "device", "jv_google_binding", "jv_alexa_binding" })
            JVModule::routeService()->registRoute(route, routes);
    }

    void TearDown() override
    {
        // Runs what is still queued while the application, module and bundle of this test exist;
        // left over, it would run in the middle of the next test.
        NSRunLoop::runUntilIdle();
        UIKeyboardManager::sharedManager()->reset();
        UNUserNotificationCenter::resetAuthorization();
        CLLocationManager::setPromptAnswer(std::nullopt);
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        {
            // The launch's social call comes from the global queue, so even clearing takes the
            // lock.
            std::lock_guard lock(gSocialLock);
            gSocialLaunches.clear();
        }
        // Ended before the location source is reset, so the repeating schedule of the shared
        // service does not run on into the next test.
        JVAppService::sharedInstance()->stopScheduledLocation();
        JVAppService::sharedInstance()->setIconfontUpdate(nullptr);
        CLLocationSource::reset();
        JVLocationItem::clearLocationInfo();
        JarvoUser::clearUserInfo();
        JVModuleManager::resetFramework();
        UIApplication::setSharedApplication(nullptr);
        NSBundle::setMainBundle(nullptr);
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    // Just enough of a user to count as signed in. No home is loaded, which the session test at
    // the end relies on.
    static void signIn() { JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s-1" }, { "uid", "u-1" } }), 0); }

    // Takes the fake's class name, known through JV_REGISTER_CLASS. The framework creates the
    // object itself, so a test that needs the instance fetches it with moduleImplOfClass.
    static void serve(const char* cls, const char* protocol) { JVModule::registService(cls, protocol); }

    static std::shared_ptr<JVTabItemAttribute> tab(const std::string& title)
    {
        auto item = std::make_shared<JVTabItemAttribute>();
        item->setItemTitle(title);
        // The tab gets its own controller, so a test can recognise by pointer which tab became the
        // root.
        item->setViewController(std::make_shared<UIViewController>());
        return item;
    }

    // The controller inside the root: the root itself, or a navigation
    // controller's first one.
    std::shared_ptr<UIViewController> shownRoot(bool* wrapped = nullptr)
    {
        auto root = module->currentRootViewController();
        auto nav = std::dynamic_pointer_cast<UINavigationController>(root);
        if (wrapped)
            *wrapped = nav != nullptr;
        // A navigation controller without any screens is returned itself, so the caller's
        // comparison fails instead of front() being called on an empty list.
        return nav && !nav->viewControllers().empty() ? nav->viewControllers().front() : root;
    }

    std::shared_ptr<ManualClock> clock;
    testsupport::TempDir m_dir;
    // The data root in force before the test; the web page test also goes back to it for a moment
    // to start the engine.
    std::string m_previousRoot;
    // Also the process's shared application. A test that swaps one has to swap the other, as the
    // push authorization test does between its rows.
    std::shared_ptr<UIApplication> app;
    // Belongs to the framework state it was created in: after resetFramework it must be fetched
    // again.
    std::shared_ptr<JVSmartApplicationModuleImpl> module;
    std::shared_ptr<TRoutes> routes;
};

} // namespace

TEST_F(JVSmartApplicationModuleTest, RootDecisionForEachState)
{
    // Shared by the rows and compared by pointer, so a row passes only with this very controller,
    // not with another of the same class.
    auto login = std::make_shared<UIViewController>();
    auto tabA = tab("Home"), tabB = tab("Me");
    enum class Expect { Unavailable, Login, LoginClass, Plain, TabA, TabBar, Lock, Review, Debug, Splash };
    struct Case {
        const char* name;
        bool signedIn;
        // Runs after the framework was reset and the user signed in or out; services registered
        // any earlier would be gone again.
        std::function<void()> arrange;
        Expect expect;
        // Whether the root is a navigation controller around the expected screen. The two-tab row
        // alone expects false, since there the tab bar controller is itself the root.
        bool wrapped;
    };
    const Case cases[] = {
        { "signed out, no login module", false, [] {}, Expect::Unavailable, true },
        { "signed out, login controller", false,
            [&] { serve("TLogin", JVModuleMainLoginProtocol::kProtocolName); world.login.controller = login; },
            Expect::Login, true },
        { "signed out, login class", false,
            [] { serve("TLogin", JVModuleMainLoginProtocol::kProtocolName); world.login.controllerClass = "TLoginScreen"; },
            Expect::LoginClass, true },
        { "signed in, no tabs", true, [] {}, Expect::Plain, true },
        { "signed in, one tab", true, [&] { JVModule::tabService()->setTabItemAttributes(JVModuleTabBarBlueprint::Items { tabA }); },
            Expect::TabA, true },
        { "signed in, two tabs", true,
            [&] { JVModule::tabService()->setTabItemAttributes(JVModuleTabBarBlueprint::Items { tabA, tabB }); },
            Expect::TabBar, false },
        { "signed in, app lock", true,
            [] { serve("TLock", JVIdentificationProtocol::kProtocolName); world.gesture = true; }, Expect::Lock, true },
        { "signed in, review mode before the lock", true,
            [] {
                serve("TLock", JVIdentificationProtocol::kProtocolName);
                serve("TReview", JVAppleReviewProtocol::kProtocolName);
                // Both want the root at once, so the outcome shows which is asked first: the
                // review screen wins over the lock.
                world.gesture = world.review = true;
            },
            Expect::Review, true },
        { "review mode skips the splash", true,
            [] {
                serve("TReview", JVAppleReviewProtocol::kProtocolName);
                serve("TSplash", JVSplashProtocol::kProtocolName);
                // With both raised, the review screen must come up although the splash is enabled.
                world.review = world.splashEnabled = true;
            },
            Expect::Review, true },
        { "splash first", false, [] { serve("TSplash", JVSplashProtocol::kProtocolName); world.splashEnabled = true; },
            Expect::Splash, true },
        { "debug alert before everything", false,
            [] {
                serve("TSplash", JVSplashProtocol::kProtocolName);
                serve("TDebugger", JVReleaseDebuggerProtocol::kProtocolName);
                // The splash is left enabled on purpose: only the precedence of the debug alert
                // can explain the expected screen.
                world.splashEnabled = world.debugAlert = true;
            },
            Expect::Debug, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world = World {};
        // Services of the previous row would otherwise still answer. The reset drops the
        // application module too, hence the new registration and the new pointer below.
        JVModuleManager::resetFramework();
        JVModule::registService("JVSmartApplicationModuleImpl", JVModuleApplicationBlueprint::kProtocolName);
        module = std::dynamic_pointer_cast<JVSmartApplicationModuleImpl>(JVModule::applicationService());
        ASSERT_TRUE(module);
        JarvoUser::clearUserInfo();
        if (c.signedIn)
            signIn();
        // The last step before the reload, so that nothing in between undoes what the row set up.
        c.arrange();
        module->reloadRootViewController();
        bool wrapped = false;
        auto shown = shownRoot(&wrapped);
        EXPECT_EQ(wrapped, c.wrapped);
        switch (c.expect) {
        case Expect::Unavailable: EXPECT_TRUE(std::dynamic_pointer_cast<JVLoginUnavailableViewController>(shown)); break;
        case Expect::Login: EXPECT_EQ(shown, login); break;
        case Expect::LoginClass: EXPECT_TRUE(shown && shown->isKindOfClass("TLoginScreen")); break;
        // Compares the exact class name: any screen is a kind of UIViewController, so a kind check
        // would accept the login, lock or tab screens as well.
        case Expect::Plain: EXPECT_TRUE(shown && std::string(shown->className()) == "UIViewController"); break;
        case Expect::TabA: EXPECT_EQ(shown, tabA->viewController()); break;
        case Expect::TabBar: EXPECT_EQ(shown, JVModule::tabService()->tabBarController()); break;
        case Expect::Lock: EXPECT_EQ(shown, world.lockVC); break;
        case Expect::Review: EXPECT_EQ(shown, world.reviewVC); break;
        case Expect::Debug: EXPECT_EQ(shown, world.debugVC); break;
        case Expect::Splash: EXPECT_EQ(shown, world.splashVC); break;
        }
        auto key = app->keyWindow();
        ASSERT_TRUE(key);
        // The decision must also be installed. A module that only remembered its new root would
        // pass the switch above and fail here.
        EXPECT_EQ(std::dynamic_pointer_cast<UIViewController>(key->rootViewController()), module->currentRootViewController());
    }
}

// A new root closes the modal screens over the old one and the alert
// windows, then tells the modules which root it is, once it is in place;
// the splash is no root they hear of.
TEST_F(JVSmartApplicationModuleTest, ANewRootClosesWhatCoveredTheOldOneAndIsAnnounced)
{
    serve("TLogin", JVModuleMainLoginProtocol::kProtocolName);
    auto listener = std::make_shared<TRootListener>();
    JVModule::notifyService()->registResponder(listener, JVSmartApplicationModuleImpl::kRootDidReloadNotify);
    auto first = std::make_shared<UIViewController>();
    world.login.controller = first;
    module->reloadRootViewController();
    // The window is an optional around a pointer; this folds "no answer" and "no window" into one
    // null for the check below.
    auto window = module->window().value_or(nullptr);
    ASSERT_TRUE(window);
    EXPECT_TRUE(UIColorEqual(window->backgroundColor(), UIColor::colorWithHex(0xBFBFBF)));
    // The announcement is queued, not sent during the reload, so the run loop has to turn before
    // the listener has heard anything.
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(listener->roots, (std::vector<std::shared_ptr<UIViewController>> { first }));

    // This is the navigation controller around `first`, not `first` itself: modal screens are
    // presented from the outermost controller.
    auto oldRoot = module->currentRootViewController();
    auto sheet = std::make_shared<UIViewController>();
    auto overSheet = std::make_shared<UIViewController>();
    oldRoot->presentViewController(sheet, false);
    // Two layers, so the test notices a reload that closes only the topmost or only the lowest
    // modal screen.
    sheet->presentViewController(overSheet, false);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(sheet->presentedViewController(), overSheet);
    auto alertWindow = std::make_shared<JVAlertViewWindow>(window->bounds());
    // Showing the window is what puts it in the application's list; the reload has to hide it and
    // take it out of there.
    alertWindow->setHidden(false);
    ASSERT_NE(std::find(app->windows().begin(), app->windows().end(), alertWindow), app->windows().end());

    auto second = std::make_shared<UIViewController>();
    world.login.controller = second;
    module->reloadRootViewController();
    EXPECT_EQ(shownRoot(), second);
    EXPECT_EQ(oldRoot->presentedViewController(), nullptr) << "the modal screens are closed";
    EXPECT_EQ(sheet->presentedViewController(), nullptr);
    EXPECT_TRUE(alertWindow->isHidden());
    auto windows = app->windows();
    EXPECT_EQ(std::find(windows.begin(), windows.end(), alertWindow), windows.end());
    // Still one entry right after the reload: the caller gets to finish its work before the
    // modules hear of the new root.
    EXPECT_EQ(listener->roots.size(), 1u) << "told after the caller has installed it";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(listener->roots, (std::vector<std::shared_ptr<UIViewController>> { first, second }));

    serve("TSplash", JVSplashProtocol::kProtocolName);
    // Any further reload would announce a root; the splash must leave the count at 2 although it
    // really is on screen.
    world.splashEnabled = true;
    module->reloadRootViewController();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(shownRoot(), world.splashVC);
    EXPECT_EQ(listener->roots.size(), 2u) << "not for the splash";
    // Registered by hand, so taken out by hand, while the listener is still alive.
    JVModule::notifyService()->unregistResponder(listener, JVSmartApplicationModuleImpl::kRootDidReloadNotify);
}

TEST_F(JVSmartApplicationModuleTest, SignedOutClearsTheTabs)
{
    // Two tabs with nobody signed in, since SetUp cleared the user. The reload must drop them
    // before it returns; the run loop does not turn in between.
    JVModule::tabService()->setTabItemAttributes(JVModuleTabBarBlueprint::Items { tab("Home"), tab("Me") });
    module->reloadRootViewController();
    EXPECT_FALSE(JVModule::tabService()->tabItemAttributes());
}

TEST_F(JVSmartApplicationModuleTest, RouteGateDefersBehindSplashLockAndDebugAlertAndReplays)
{
    // Signed in and with all three services present, but none of them blocking yet: World starts
    // with no splash or alert showing and the screen unlocked. Each stage below raises its own
    // obstacle.
    signIn();
    serve("TSplash", JVSplashProtocol::kProtocolName);
    serve("TLock", JVIdentificationProtocol::kProtocolName);
    serve("TDebugger", JVReleaseDebuggerProtocol::kProtocolName);
    auto routeService = JVModule::routeService();

    world.splashShowing = true;
    // False here means put off, not failed: the route is kept and opened later.
    EXPECT_FALSE(routeService->openRoute("device?devId=first", Value::dict({ { "k", "1" } })));
    // Takes the place of the first route. One route is kept, with its parameters and origin, so
    // after the splash only devId "second" with k "2" is opened.
    EXPECT_FALSE(routeService->openRoute("device?devId=second", Value::dict({ { "k", "2" } }), JVRouteOrigin::External));
    EXPECT_TRUE(routes->opened.empty());
    // The flag falls before the finish task runs, so the replayed route meets an open gate.
    world.splashShowing = false;
    // Filled only if the module subscribed when it put the route off; without that subscription
    // the route would never be replayed.
    ASSERT_TRUE(world.splashFinish);
    world.splashFinish();
    // Only the last route, with its parameters, still from outside.
    ASSERT_EQ(routes->opened.size(), 1u);
    EXPECT_EQ(routes->opened[0].first, "device");
    EXPECT_EQ(routes->opened[0].second["devId"].stringValue(), "second");
    EXPECT_EQ(routes->opened[0].second["k"].stringValue(), "2");
    EXPECT_EQ(routes->opened[0].second["jv_routeOrigin"].stringValue(), "external");

    world.unlocked = false;
    // Opened without naming an origin, which must come out as "app" after the wait, as the
    // external origin above came out unchanged.
    EXPECT_FALSE(routeService->openRoute("messageCenter", Value::dict()));
    EXPECT_EQ(routes->opened.size(), 1u);
    world.unlocked = true;
    ASSERT_TRUE(world.unlockTask);
    world.unlockTask();
    ASSERT_EQ(routes->opened.size(), 2u);
    EXPECT_EQ(routes->opened[1].first, "messageCenter");
    EXPECT_EQ(routes->opened[1].second["jv_routeOrigin"].stringValue(), "app");

    // The debug alert outranks the lock.
    world.unlocked = false;
    world.debugShowing = true;
    // Emptied so the check after the next route can tell whether the module subscribed to the lock
    // again. With alert and lock both raised, it must wait for the alert alone.
    world.unlockTask = nullptr;
    EXPECT_FALSE(routeService->openRoute("smartCategory", Value::dict()));
    EXPECT_FALSE(world.unlockTask);
    world.debugShowing = false;
    // Both obstacles are gone by the time the alert is agreed to; a screen still locked could hold
    // the route back once more.
    world.unlocked = true;
    ASSERT_TRUE(world.agreeTask);
    world.agreeTask();
    ASSERT_EQ(routes->opened.size(), 3u);
    EXPECT_EQ(routes->opened[2].first, "smartCategory");
}

TEST_F(JVSmartApplicationModuleTest, AppSchemeURLsOpenOnceASecondAsOutsideRoutes)
{
    serve("TSocial", JVSocialProtocol::kProtocolName);
    auto open = [&](const std::string& url) { return module->application_openURL_options(app, url, Value::dict()); };
    EXPECT_EQ(open("kalvorsmart://device?devId=7"), true);
    // The clock has not moved since the first call, so this is taken for a repeat: it still
    // answers true, but no second route is opened.
    EXPECT_EQ(open("kalvorsmart://device?devId=7"), true);
    ASSERT_EQ(routes->opened.size(), 1u);
    EXPECT_EQ(routes->opened[0].second["devId"].stringValue(), "7");
    EXPECT_EQ(routes->opened[0].second["jv_routeOrigin"].stringValue(), "external");
    clock->advance(1.0);
    // A second later the link opens again, and the upper-case scheme shows that case does not
    // count.
    EXPECT_EQ(open("KALVORSMART://device?devId=7"), true);
    EXPECT_EQ(routes->opened.size(), 2u);

    // Neither of these two is the app's own scheme. The first is refused without asking the social
    // service; the second is offered to it and declined. Both answer false, and only the recorded
    // list tells them apart.
    EXPECT_EQ(open("amzn-kalvor://auth"), false);
    EXPECT_EQ(open("wx123://pay"), false);
    EXPECT_EQ(world.socialURLs, std::vector<std::string> { "wx123://pay" });
}

TEST_F(JVSmartApplicationModuleTest, ALinkTheApplicationOpensReachesTheModuleThroughTheAppDelegate)
{
    // A brand whose bundle declares its scheme, as the default brand's does.
    testsupport::writeFile(m_dir / "Linked.app/Info.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
        "<string>com.kalvor.smart</string><key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key>"
        "<array><string>kalvorsmart</string></array></dict></array></dict></plist>");
    testsupport::writeFile(m_dir / "Linked.app/custom.json", R"({"app_scheme": "kalvorsmart"})");
    // Replaces the bundle from SetUp, whose Info.plist declares no URL scheme.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((m_dir / "Linked.app").string()));
    // The app's real delegate, made by class name; the fixture's own delegate handles nothing but
    // the window, so a link would end there.
    auto delegate = ClassRegistry::shared().createAs<UIApplicationDelegate>("AppDelegate");
    ASSERT_TRUE(delegate);
    app->setDelegate(delegate);
    // An optional, so a handler that was never called is not mistaken for one that answered false.
    std::optional<bool> opened;
    app->openURL("kalvorsmart://device?devId=9", Value::dict(), [&](bool ok) { opened = ok; });
    // The answer is delivered through the run loop, hence the turn before the checks.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(opened, std::optional<bool>(true));
    ASSERT_EQ(routes->opened.size(), 1u);
    EXPECT_EQ(routes->opened[0].second["devId"].stringValue(), "9");
    EXPECT_EQ(routes->opened[0].second["jv_routeOrigin"].stringValue(), "external");
}

TEST_F(JVSmartApplicationModuleTest, UniversalLinks)
{
    serve("TSocial", JVSocialProtocol::kProtocolName);
    auto link = [&](const std::string& url) {
        return module->application_continueUserActivity_restorationHandler(app,
            NSUserActivity { NSUserActivityTypeBrowsingWeb, url, Value() }, nullptr);
    };
    // This path opens the binding route with the whole address in webUrl, and the social service
    // is not asked at all.
    EXPECT_EQ(link("https://www.kalvor.test/flip/start"), true);
    EXPECT_TRUE(world.socialURLs.empty());
    ASSERT_EQ(routes->opened.size(), 1u);
    EXPECT_EQ(routes->opened[0].first, "jv_google_binding");
    EXPECT_EQ(routes->opened[0].second["webUrl"].stringValue(), "https://www.kalvor.test/flip/start");

    // The route is percent-encoded in the query: "device%3FdevId%3D9" becomes "device?devId=9", so
    // the host is "device" and devId is "9".
    EXPECT_EQ(link("https://www.kalvor.test/open?link=device%3FdevId%3D9"), true);
    ASSERT_EQ(routes->opened.size(), 2u);
    EXPECT_EQ(routes->opened[1].first, "device");
    EXPECT_EQ(routes->opened[1].second["devId"].stringValue(), "9");
    EXPECT_EQ(routes->opened[1].second["jv_routeOrigin"].stringValue(), "external");
    // One entry in total, from the second link: it was offered to the social service as well as
    // opened as a route.
    EXPECT_EQ(world.socialURLs.size(), 1u);
}

TEST_F(JVSmartApplicationModuleTest, ShortcutsOnlyWhileSignedIn)
{
    // The items are registered while signed out; being signed in matters only when one is
    // performed.
    module->register3DTouchItem(app);
    ASSERT_EQ(app->shortcutItems().size(), 2u);
    EXPECT_EQ(app->shortcutItems()[0]->type(), JVSmartApplicationModuleImpl::kShortcutAddDevice);
    EXPECT_EQ(app->shortcutItems()[1]->type(), JVSmartApplicationModuleImpl::kShortcutMessage);
    {
        // Each icon is the bundle's template picture at the size the home
        // screen draws it.
        testsupport::ScopedAppResources resources;
        // The pictures come from the app's real bundle, available only inside this block; the
        // fixture's bundle has none.
        for (const auto& item : app->shortcutItems()) {
            SCOPED_TRACE(item->type());
            auto icon = UIImage::imageNamed(item->iconName());
            ASSERT_TRUE(icon);
            EXPECT_EQ(icon->size(), (CGSize { 35, 35 }));
        }
    }

    UIApplicationShortcutItem message(JVSmartApplicationModuleImpl::kShortcutMessage, "Messages");
    // Dropped rather than kept for later: after the sign-in below, just the second call opens a
    // route.
    module->application_performActionForShortcutItem_completionHandler(app, message, nullptr);
    EXPECT_TRUE(routes->opened.empty());
    signIn();
    module->application_performActionForShortcutItem_completionHandler(app, message, nullptr);
    ASSERT_EQ(routes->opened.size(), 1u);
    EXPECT_EQ(routes->opened[0].first, "messageCenter");
    EXPECT_EQ(routes->opened[0].second["jv_routeOrigin"].stringValue(), "external");
}

TEST_F(JVSmartApplicationModuleTest, PushTokenGoesToThePushModuleElseToTheSDK)
{
    // The SDK is a singleton that keeps the token, so it is reset before and after; otherwise a
    // token from elsewhere could satisfy the check.
    JarvoSmartSDK::sharedInstance()->reset();
    Bytes token { 0x01, 0xAB };
    module->application_didRegisterForRemoteNotificationsWithDeviceToken(app, token);
    // Two lower-case hex digits a byte, leading zero included: 0x01 and 0xAB give "01ab".
    EXPECT_EQ(JarvoSmartSDK::sharedInstance()->pushToken(), "01ab");
    serve("TPush", JVPushNotificationProtocol::kProtocolName);
    module->application_didRegisterForRemoteNotificationsWithDeviceToken(app, Bytes { 0x02 });
    // Only the second token arrives. The first went to the SDK and is not handed on when a push
    // module appears later.
    EXPECT_EQ(world.tokens, std::vector<Bytes> { Bytes { 0x02 } });
    std::optional<UIBackgroundFetchResult> fetched;
    module->application_didReceiveRemoteNotification_fetchCompletionHandler(app, Value::dict(),
        [&](UIBackgroundFetchResult r) { fetched = r; });
    EXPECT_EQ(fetched, UIBackgroundFetchResult::NewData);
    JarvoSmartSDK::sharedInstance()->reset();
}

TEST_F(JVSmartApplicationModuleTest, TheAppDelegateHandsThePushMessagesToThisModule)
{
    // Through the app's own delegate, as the platform calls it: the module
    // must publish these, or the token and pushes reach nobody.
    serve("TPush", JVPushNotificationProtocol::kProtocolName);
    // No sign-in and no launch: the delegate has to find the module through the framework's
    // registry alone.
    AppDelegate delegate;
    // The platform asks this before it calls, so a method that exists but is not published under
    // its selector would never be reached.
    for (const char* selector : { "application_didRegisterForRemoteNotificationsWithDeviceToken",
             "application_didFailToRegisterForRemoteNotificationsWithError",
             "application_didReceiveRemoteNotification_fetchCompletionHandler", "application_didReceiveLocalNotification" })
        EXPECT_TRUE(delegate.respondsToSelector(selector)) << selector;
    // Going through the delegate proves the call itself, beyond the delegate's claim to respond.
    delegate.application_didRegisterForRemoteNotificationsWithDeviceToken(app, Bytes { 0x03 });
    EXPECT_EQ(world.tokens, std::vector<Bytes> { Bytes { 0x03 } });
    std::optional<UIBackgroundFetchResult> fetched;
    delegate.application_didReceiveRemoteNotification_fetchCompletionHandler(app, Value::dict(),
        [&](UIBackgroundFetchResult r) { fetched = r; });
    EXPECT_EQ(fetched, UIBackgroundFetchResult::NewData);
}

TEST_F(JVSmartApplicationModuleTest, PushRegistrationWaitsForASignedInUser)
{
    // Signed out: nothing until a login notify, 1.5 s after it.
    int asked = 0;
    // Stands in for the system's registration and counts its calls, so a second registration is
    // seen even if it returns the same token.
    app->setRemoteNotificationRegistrar([&]() -> Result<Bytes> {
        ++asked;
        return Bytes { 0x0A };
    });
    auto service = JVAppService::sharedInstance();
    service->configApp(app, Value::dict());
    // Well past the 1.5 second delay, which shows that no timer was started for a signed-out user.
    clock->advance(5);
    EXPECT_FALSE(app->isRegisteredForRemoteNotifications());
    // The user is set before the notification goes out, since whoever hears it looks for a
    // signed-in user.
    signIn();
    JVModule::notifyService()->triggerNotify_withUserInfo(JVModuleLoginNotifyProtocol::kUserDidLoginSuccess, Value());
    // The two steps straddle the delay: at 1.4 seconds nothing may have happened, at 1.6 the
    // registration must be there.
    clock->advance(1.4);
    EXPECT_FALSE(app->isRegisteredForRemoteNotifications());
    clock->advance(0.2);
    EXPECT_TRUE(app->isRegisteredForRemoteNotifications());
    EXPECT_EQ(asked, 1);
    // It stopped listening: a second login registers nothing more.
    JVModule::notifyService()->triggerNotify_withUserInfo(JVModuleLoginNotifyProtocol::kUserDidLoginSuccess, Value());
    // Long enough for another delayed registration to show; the count staying at 1 proves the
    // listener is gone.
    clock->advance(5);
    EXPECT_EQ(asked, 1);
}

// Once signed in, the push registration also says the app shows badges,
// sounds and alerts and asks to show them: the desktop answers from its
// setting, and the first answer stays.
TEST_F(JVSmartApplicationModuleTest, PushRegistrationAsksToShowBadgesSoundsAndAlerts)
{
    // The types the app declares and the options it is granted are separate flag sets, so they are
    // checked separately: the types are the same in both rows, the granted options only follow a
    // yes.
    constexpr unsigned kAll = UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert;
    struct Case {
        const char* name;
        bool answer;
        UNAuthorizationStatus status;
        unsigned granted;
    } cases[] = {
        { "allowed", true, UNAuthorizationStatus::Authorized, UNAuthorizationOptionBadge | UNAuthorizationOptionSound | UNAuthorizationOptionAlert },
        { "denied", false, UNAuthorizationStatus::Denied, 0 },
    };
    signIn();
    auto service = JVAppService::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first answer sticks for the whole process, so without this the second row would
        // still see the first row's "allowed".
        UNUserNotificationCenter::resetAuthorization();
        UNUserNotificationCenter::setAuthorizationAnswer(c.answer);
        // Always succeeds, so the notification settings alone can make a row fail.
        app->setRemoteNotificationRegistrar([]() -> Result<Bytes> { return Bytes { 0x0B }; });
        service->configApp(app, Value::dict());
        clock->advance(1.4);
        EXPECT_FALSE(app->currentUserNotificationSettings()) << "not before the registration";
        EXPECT_EQ(UNUserNotificationCenter::authorizationStatus(), UNAuthorizationStatus::NotDetermined);
        clock->advance(0.2);
        ASSERT_TRUE(app->currentUserNotificationSettings());
        EXPECT_EQ(app->currentUserNotificationSettings()->types, kAll);
        EXPECT_TRUE(app->currentUserNotificationSettings()->categories.empty());
        EXPECT_EQ(UNUserNotificationCenter::authorizationStatus(), c.status);
        EXPECT_EQ(UNUserNotificationCenter::authorizedOptions(), c.granted);
        // The machine's setting changing later does not change the answer given.
        UNUserNotificationCenter::setAuthorizationAnswer(!c.answer);
        // Asks again with the setting turned round; the status must still be the one from the
        // first answer.
        service->registRemoteNotification();
        EXPECT_EQ(UNUserNotificationCenter::authorizationStatus(), c.status);
        // A registered application stays registered and keeps its settings, so the next row needs
        // a new one for its "not before the registration" check.
        app = std::make_shared<UIApplication>();
        app->setDelegate(std::make_shared<TAppDelegate>());
        UIApplication::setSharedApplication(app);
    }
}

// The launch turns the keyboard manager on (a touch outside closes the
// keyboard, no toolbar) and hands the launch and its options to the social
// service after its platforms are registered.
TEST_F(JVSmartApplicationModuleTest, TheLaunchTintsSearchBarsInTheBrandsAccentAndReportsItsTime)
{
    testsupport::writeFile(m_dir / "Brand.app/customColor.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>primary_button_bg_color</key>"
        "<string>#FF5A28</string></dict></plist>");
    // The theme is shared and may have been read already; dropping it makes the colours come from
    // the file just written.
    JVTheme::resetSharedTheme();
    // References into the shared appearance objects, not copies, which lets the assignments at the
    // end put the old tints back.
    auto& barTint = JVSearchBarAppearance::appearance()->tintColor;
    auto& controllerTint = JVSearchControllerAppearance::appearance()->searchBarAppearance->tintColor;
    // Copies the colours before the launch changes them.
    const auto previous = std::make_pair(barTint, controllerTint);
    const double previousStart = StartTime;
    serve("TEvents", "JarvoSmartAPMEventProtocol");
    // Places the start of the process 1.25 seconds in the past, which the startup event must
    // report as 1250 milliseconds.
    StartTime = JVAbsoluteTimeGetCurrent() - 1.25;

    EXPECT_TRUE(module->application_didFinishLaunchingWithOptions(app, Value::dict()));

    // The instance the framework created, in which the events of the launch were recorded.
    auto events = JVModule::moduleImplOfClass<TEvents>();
    ASSERT_TRUE(events);
    // Exact list and order: the finished launch is reported first, with no attributes, then the
    // startup time.
    EXPECT_EQ(events->ids(), (std::vector<std::string> { JVSmartApplicationModuleImpl::kEventLaunchFinished,
                                 JVSmartApplicationModuleImpl::kEventStartupTime }));
    EXPECT_EQ(events->received[0].second, Value::dict());
    EXPECT_EQ(events->received[1].second["startupTime"].intValue(), 1250);

    const auto accent = UIColor::colorWithHex(0xFF5A28);
    auto bar = std::make_shared<JVSearchBar>();
    EXPECT_TRUE(UIColorEqual(bar->tintColor(), accent)) << "a search bar made after the launch";
    auto search = std::make_shared<JVSearchController>();
    // The controller makes its search bar along with its view, so there is none to look at before
    // this.
    search->loadViewIfNeeded();
    ASSERT_TRUE(search->searchBar());
    EXPECT_TRUE(UIColorEqual(search->searchBar()->tintColor(), accent)) << "a search controller's bar";

    // The fixture does not reset these globals, so the test puts back the start time, both tints
    // and the theme itself.
    StartTime = previousStart;
    barTint = previous.first;
    controllerTint = previous.second;
    JVTheme::resetSharedTheme();
}

TEST_F(JVSmartApplicationModuleTest, BecomingActiveIsReportedAndALanguageChangeOnceAChange)
{
    // The store must exist before the key can be removed, and the removal is what makes the first
    // row find no language.
    JVSLKVOperator::createKVInstance();
    JVSLKVOperator::removeValueForKey(JVSmartApplicationModuleImpl::kLastLanguageKey);
    serve("TEvents", "JarvoSmartAPMEventProtocol");
    auto events = JVModule::moduleImplOfClass<TEvents>();
    ASSERT_TRUE(events);
    const std::string active = JVSmartApplicationModuleImpl::kEventBecameActive;
    const std::string changed = JVSmartApplicationModuleImpl::kEventLanguageChanged;
    struct Case {
        const char* language;
        std::vector<std::string> events;
    };
    // An event follows a difference from the language stored last, not a language never seen
    // before: the final row returns to "en-GB" after "zh-Hans-CN" and must report a change again.
    const Case cases[] = {
        { "en-GB", { active, changed } }, // nothing stored yet
        { "en-GB", { active } },
        { "zh-Hans-CN", { active, changed } },
        { "zh-Hans-CN", { active } },
        { "en-GB", { active, changed } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The second entry stays "en" throughout, so only the first preferred language can cause a
        // change.
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.language, "en" });
        // Cleared for each row, since the recorder would otherwise still hold the events of
        // earlier ones.
        events->received.clear();
        module->applicationDidBecomeActive(app);
        EXPECT_EQ(events->ids(), c.events);
        // Stored as the full tag, region included, and also when nothing changed.
        EXPECT_EQ(JVSLKVOperator::stringValueForKey(JVSmartApplicationModuleImpl::kLastLanguageKey).stringValue(), c.language);
    }
    NSLocale::setPreferredLanguages(std::nullopt);
    JVSLKVOperator::removeValueForKey(JVSmartApplicationModuleImpl::kLastLanguageKey);
}

TEST_F(JVSmartApplicationModuleTest, LaunchSetsTheKeyboardManagerAndHandsTheLaunchToTheSocialService)
{
    serve("TSocial", JVSocialProtocol::kProtocolName);
    auto keyboard = UIKeyboardManager::sharedManager();
    // The manager is shared by the process; it has to be off first, or the launch turning it on
    // would prove nothing.
    ASSERT_FALSE(keyboard->isEnabled());
    Value options = Value::dict({ { UIApplicationLaunchOptionsURLKey, "wx0123456789://oauth?code=abc" } });
    JVAppService::sharedInstance()->configApp(app, options);
    EXPECT_TRUE(keyboard->isEnabled());
    EXPECT_FALSE(keyboard->isAutoToolbarEnabled());
    EXPECT_TRUE(keyboard->shouldResignOnTouchOutside());
    // The social call runs on the global queue, so the test waits for it and takes the lock for
    // each look only. Holding the lock during the wait would keep the recorder out.
    ASSERT_TRUE(NSRunLoop::runUntil([] {
        std::lock_guard lock(gSocialLock);
        return !gSocialLaunches.empty();
    }));
    std::lock_guard lock(gSocialLock);
    ASSERT_EQ(gSocialLaunches.size(), 1u);
    // Equal options also prove that the application was the shared one; the fake stores a text in
    // their place otherwise.
    EXPECT_EQ(gSocialLaunches[0], options);
}

TEST_F(JVSmartApplicationModuleTest, LaunchRefreshesWhiteListAndIconFontThenChecksTheAppVersion)
{
    serve("THybrid", JVHybridContainerProtocol::kProtocolName);
    serve("TSettings", JVSettingsProtocol::kProtocolName);
    JVAppService::sharedInstance()->configApp(app, Value::dict());
    // Both refreshes run on the global queue in either order, so the wait ends only when each has
    // happened once.
    ASSERT_TRUE(NSRunLoop::runUntil([] { return gWhiteListUpdates == 1 && gIconfontUpdates == 1; }));
    // The version check is due between 0.4 and 0.6 seconds after the launch; looking on both sides
    // shows that it is delayed and that it comes.
    clock->advance(0.4);
    EXPECT_EQ(gVersionChecks, 0);
    clock->advance(0.2);
    EXPECT_EQ(gVersionChecks, 1);
    // Without the settings module the check is skipped, not failed.
    JVModuleManager::resetFramework();
    JVAppService::sharedInstance()->configApp(app, Value::dict());
    clock->advance(1);
    EXPECT_EQ(gVersionChecks, 1);
    // The icon font's second refresh shows that the second launch's background work ran, which
    // gives the unchanged white list count below its meaning.
    ASSERT_TRUE(NSRunLoop::runUntil([] { return gIconfontUpdates == 2; }));
    EXPECT_EQ(gWhiteListUpdates, 1);
}

TEST_F(JVSmartApplicationModuleTest, WebPagesSendTheAppsUserAgent)
{
    ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb is needed";
    // The engine keeps the data folders of the root it starts under for the
    // whole program: the program's, not this test's, which goes with it.
    ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
    ASSERT_TRUE(WKWebView::startEngine());
    // Back to the test's own root once the engine has started, so the defaults written from here
    // on stay in the temporary folder.
    ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
    // Pinned to a value different from the one restored at the end, so the suffix must take the
    // version from the device.
    UIDevice::currentDevice()->setSystemVersion("16.4");
    ASSERT_EQ(JV_MainBundleVersion(), "3.2.0");
    // Launch comes before any page.
    JVAppService::sharedInstance()->configApp(app, Value::dict());
    auto made = WKWebView::make(CGRectMake(0, 0, 320, 200), WKWebViewConfiguration {});
    ASSERT_TRUE(made) << made.error().description();
    auto web = *made;
    bool loaded = false;
    web->setDidFinishHandler([&] { loaded = true; });
    web->loadHTMLString("<html></html>", "https://example.test/");
    // Real time with a generous limit: page loading is the engine's work and does not follow the
    // manual clock.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return loaded; }, 30));
    std::optional<std::string> agent;
    // A failed script becomes the text "error", which ends the wait and fails the comparison
    // instead of running into the time limit.
    web->evaluateJavaScript("navigator.userAgent", [&](Result<Value> r) { agent = r ? r->stringValue() : "error"; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return agent.has_value(); }, 30));
    std::string suffix = " JarvoSmart/3.2.0 JarvoSmartH5/1.0.0 JarvoHybrid/1.0.0 For IOS/16.4";
    // The page sees the engine's own agent with the app's part added at the end: 3.2.0 comes from
    // the bundle, 16.4 from the device.
    EXPECT_EQ(*agent, WKWebView::engineUserAgent() + suffix);
    // The same text must stand in the defaults, under the key the web view reads its agent from.
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey(WKWebView::kUserAgentDefaultsKey), *agent);
    UIDevice::currentDevice()->setSystemVersion("16.0");
}

TEST_F(JVSmartApplicationModuleTest, ASignedInRootStartsThePeriodicLocationOnceAndRequestsCarryIt)
{
    JarvoSmartSDK::sharedInstance()->reset();
    auto service = JVAppService::sharedInstance();
    // The root screen is what starts the location schedule, so a reload while signed out must
    // leave it off.
    module->reloadRootViewController();
    EXPECT_FALSE(service->isLocating()) << "signed out: nobody to locate for";
    signIn();
    // The machine answers the request to use the location while in use.
    CLLocationManager::setPromptAnswer(CLAuthorizationStatus::AuthorizedWhenInUse);
    // The count runs on for the whole process, so only the difference from here is compared.
    int requests = CLLocationManager::whenInUseRequestCount();
    module->reloadRootViewController();
    ASSERT_TRUE(service->isLocating());
    auto manager = service->locationManager();
    ASSERT_TRUE(manager);
    // The service has several bases, so its delegate part may lie at another address than the
    // object; the cast makes both sides pointers to the same base.
    EXPECT_EQ(manager->delegate().get(), static_cast<CLLocationManagerDelegate*>(service.get()));
    EXPECT_EQ(CLLocationManager::whenInUseRequestCount(), requests + 1);
    EXPECT_EQ(CLLocationManager::authorizationStatus(), CLAuthorizationStatus::AuthorizedWhenInUse);
    CLLocationSource::deliver({ 40.7128, -74.006 });
    // A delivered position is not reported at once; the schedule picks it up when its time comes.
    clock->advance(1);
    EXPECT_DOUBLE_EQ(JarvoSmartSDK::sharedInstance()->latitude(), 40.7128);
    EXPECT_DOUBLE_EQ(JarvoSmartSDK::sharedInstance()->longitude(), -74.006);
    auto stored = JVLocationItem::getLocationInfo();
    ASSERT_TRUE(stored);
    // Stored as text with six decimals, so 40.7128 becomes "40.712800", while the SDK keeps the
    // plain number.
    EXPECT_EQ(stored->latitude, "40.712800");
    EXPECT_EQ(stored->longitude, "-74.006000");
    // A later root keeps the running schedule, which goes on reporting,
    // and its manager, which asks no more.
    module->reloadRootViewController();
    EXPECT_EQ(service->locationManager(), manager);
    EXPECT_EQ(CLLocationManager::whenInUseRequestCount(), requests + 1);
    // Another position after the extra reload: its arrival shows that the schedule kept running
    // and was not merely left marked as locating.
    CLLocationSource::deliver({ 41.0, -73.0 });
    clock->advance(1);
    EXPECT_DOUBLE_EQ(JarvoSmartSDK::sharedInstance()->latitude(), 41.0);
    JarvoSmartSDK::sharedInstance()->reset();
}

// A launcher action opens the app's own shortcut link: the shortcut item of
// that type is performed, as a home-screen shortcut is.
TEST_F(JVSmartApplicationModuleTest, ALauncherActionPerformsItsShortcutItem)
{
    testsupport::writeFile(m_dir / "Linked.app/Info.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
        "<string>com.kalvor.smart</string><key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key>"
        "<array><string>kalvorsmart</string></array></dict></array></dict></plist>");
    testsupport::writeFile(m_dir / "Linked.app/custom.json", R"({"app_scheme": "kalvorsmart"})");
    NSBundle::setMainBundle(NSBundle::bundleWithPath((m_dir / "Linked.app").string()));
    app->setDelegate(ClassRegistry::shared().createAs<UIApplicationDelegate>("AppDelegate"));
    // Must come before the links: a link names an item's type, and there has to be a registered
    // item to perform.
    module->register3DTouchItem(app);
    // Items are performed only for a signed-in user, so without this the rows that expect a route
    // would fail.
    signIn();
    struct Case {
        const char* url;
        const char* route; // "" for none
    };
    const Case cases[] = {
        { "kalvorsmart://shortcut?type=JVApplication3DTouchMessage", "messageCenter" },
        { "kalvorsmart://shortcut?type=JVApplication3DTouchAddDevice", "smartCategory" },
        { "kalvorsmart://shortcut?type=NoSuchItem", "" },
        { "kalvorsmart://shortcut", "" },
    };
    // The clock stands still across the rows. That is fine because the links all differ; the same
    // link twice would be dropped as a repeat.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        routes->opened.clear();
        std::optional<bool> opened;
        app->openURL(c.url, Value::dict(), [&](bool ok) { opened = ok; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return opened.has_value(); }));
        // True when the expected route is not empty: the unknown type and the missing one must
        // both be answered with false, not silently accepted.
        EXPECT_EQ(*opened, *c.route != 0);
        if (*c.route) {
            ASSERT_EQ(routes->opened.size(), 1u);
            EXPECT_EQ(routes->opened[0].first, c.route);
        } else {
            EXPECT_TRUE(routes->opened.empty());
        }
    }
}

// The desktop shows the shortcut items as the app's launcher entry's
// actions: each named and pictured as its item, each running the app with
// its item's link, which then performs the item.
TEST_F(JVSmartApplicationModuleTest, TheLauncherEntryOffersTheShortcutItemsAsActions)
{
    testsupport::ScopedAppTexts texts;
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    // The configuration is cached, so it is dropped after the bundle changes, to be read from the
    // app's own bundle.
    JVCustomConfig::resetSharedInstance();
    app->setDelegate(ClassRegistry::shared().createAs<UIApplicationDelegate>("AppDelegate"));
    // Sends the launcher entries into the temporary folder, so the test writes nothing to the
    // desktop of whoever runs it.
    testsupport::ScopedEnv entries("JV_DESKTOP_ENTRIES", (m_dir / "entries").c_str());
    // Has to be set before the items are registered, because the registration writes the entry
    // with this command in it. It is process-wide and cleared right after.
    JVDeviceHomeShortcut::setLaunch(JVHomeShortcutLaunch { "/usr/bin/kalvorsmart", { "--data-root", "/r" } });
    module->register3DTouchItem(app);
    JVDeviceHomeShortcut::setLaunch(std::nullopt);

    auto text = testsupport::readFile(m_dir / "entries" / JVAppLauncherEntry::kFileName);
    auto main = testsupport::readDesktopEntry(text);
    ASSERT_TRUE(main) << text;
    EXPECT_EQ((*main)["Name"], "Kalvor Smart");
    // The order is that of the shortcut items, and the list ends with a semicolon, as lists in
    // desktop entries do.
    EXPECT_EQ((*main)["Actions"], "JVApplication3DTouchAddDevice;JVApplication3DTouchMessage;");
    EXPECT_EQ(testsupport::execWords((*main)["Exec"]),
        (std::vector<std::string> { "/usr/bin/kalvorsmart", "--data-root", "/r" }));

    signIn();
    struct Case {
        const char* id;
        const char* title;
        const char* picture;
        const char* route;
    };
    const Case cases[] = {
        { "JVApplication3DTouchAddDevice", "jv_shortcut_adddevice", "jv_shortcut_adddevice@3x.png", "smartCategory" },
        { "JVApplication3DTouchMessage", "jv_shortcut_message", "jv_shortcut_message@3x.png", "messageCenter" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // An action has its own group in the same file, named after the identifier that the
        // Actions list uses.
        auto action = testsupport::readDesktopEntry(text, std::string("Desktop Action ") + c.id);
        ASSERT_TRUE(action);
        EXPECT_EQ((*action)["Name"], jv_localized(c.title));
        // A text table without this key could hand back the key itself, and the comparison above
        // would then pass with an untranslated title.
        EXPECT_NE((*action)["Name"], c.title) << "a title in the user's language";
        EXPECT_EQ(std::filesystem::path((*action)["Icon"]).filename(), c.picture);
        EXPECT_TRUE(std::filesystem::is_regular_file((*action)["Icon"]));
        auto words = testsupport::execWords((*action)["Exec"]);
        // Program, "--data-root", "/r", "--open" and the link: the main entry's command with two
        // words added, so the link is word 4 counted from 0.
        ASSERT_TRUE(words && words->size() == 5) << (*action)["Exec"];
        EXPECT_EQ((*words)[3], "--open");
        routes->opened.clear();
        std::optional<bool> opened;
        // Opens the link exactly as read back from the file, which also proves that quoting it for
        // the entry did not change it.
        app->openURL((*words)[4], Value::dict(), [&](bool ok) { opened = ok; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return opened.has_value(); }));
        EXPECT_TRUE(*opened);
        ASSERT_EQ(routes->opened.size(), 1u);
        EXPECT_EQ(routes->opened[0].first, c.route);
    }
    // The bundle first, then the cached configuration, so that the next reader loads it from the
    // restored bundle.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((m_dir / "Brand.app").string()));
    JVCustomConfig::resetSharedInstance();
}

// A launcher's link: held until the session has settled (or for at most
// the wait), then opened as an outside route through the app delegate.
TEST_F(JVSmartApplicationModuleTest, ALaunchLinkWaitsForTheSessionThenOpensAsAnOutsideRoute)
{
    testsupport::writeFile(m_dir / "Linked.app/Info.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
        "<string>com.kalvor.smart</string><key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key>"
        "<array><string>kalvorsmart</string></array></dict></array></dict></plist>");
    testsupport::writeFile(m_dir / "Linked.app/custom.json", R"({"app_scheme": "kalvorsmart"})");
    NSBundle::setMainBundle(NSBundle::bundleWithPath((m_dir / "Linked.app").string()));
    app->setDelegate(ClassRegistry::shared().createAs<UIApplicationDelegate>("AppDelegate"));
    JVModule::routeService()->registRoute("panelEx", routes);
    // Moves time in steps of 0.1 seconds and lets queued work run after each, so a check that
    // schedules the next one gets its turn. One large step would not give that back and forth.
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            clock->advance(0.1);
            NSRunLoop::runUntilIdle();
        }
    };

    bool ready = false;
    // The condition reads `ready` by reference, so changing the variable later is what releases
    // the link.
    AppLaunchRoute::openWhenReady("kalvorsmart://panelEx?devId=lamp-1", [&] { return ready; });
    // Five seconds without readiness: the link must be neither opened nor given up.
    run(5);
    EXPECT_TRUE(routes->opened.empty());
    ready = true;
    run(0.5);
    ASSERT_EQ(routes->opened.size(), 1u);
    EXPECT_EQ(routes->opened[0].first, "panelEx");
    EXPECT_EQ(routes->opened[0].second["devId"].stringValue(), "lamp-1");
    EXPECT_EQ(routes->opened[0].second["jv_routeOrigin"].stringValue(), "external");
    // Keeps the clock going after the opening, so a check still repeating would open the link a
    // second time and be noticed.
    run(2);
    EXPECT_EQ(routes->opened.size(), 1u) << "opened once";

    // A home that never loads holds the link for the longest wait only.
    AppLaunchRoute::openWhenReady("kalvorsmart://panelEx?devId=plug-1", [] { return false; });
    // Stops one second short of the longest wait, then goes half a second past it: the link opens
    // although its condition never becomes true.
    run(AppLaunchRoute::kMaxWaitSeconds - 1);
    EXPECT_EQ(routes->opened.size(), 1u);
    run(1.5);
    ASSERT_EQ(routes->opened.size(), 2u);
    EXPECT_EQ(routes->opened[1].second["devId"].stringValue(), "plug-1");
}

namespace {

// Records which device's panel the panel module asked for.
class TLauncherPanels : public JVPanelProtocol {
public:
    void preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>&) override { }
    std::string panelRootDir() override { return {}; }
    void cleanPanelCache() override { }
    void gotoPanelViewConrollerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value&) override
    {
        // A null device is recorded as an empty id, which the comparison then reports.
        opened.push_back(device ? device->devId() : "");
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value&, const Value&) override
    {
        opened.push_back(device ? device->devId() : "");
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value&, const Value&, bool, double, double) override
    {
        opened.push_back(device ? device->devId() : "");
    }
    void dispatchEventName(const std::string&, const Value&) override { }
    std::string rnVersionForApp() override { return {}; }
    std::vector<std::string> opened;
};

struct LaunchedProgram {
    // Stays -1 if nothing was started; on Linux that value does not read as a normal exit, so a
    // failed start cannot pass for a clean one.
    int status { -1 };
    std::string err;
};

// Starts `words` as a launcher does (its own process, no shell) and waits
// for it to end. The running app answers the hand-off on its listener's
// thread, so this thread may block on the launch.
LaunchedProgram startAsALauncherDoes(std::vector<std::string> words)
{
    LaunchedProgram run;
    int err[2];
    // The empty check comes first, so no pipe is opened when there is nothing to run.
    if (words.empty() || pipe(err) != 0)
        return run;
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, which therefore must not change from here to
    // the exec. The parameter is a copy because execv wants writable characters.
    for (auto& w : words)
        argv.push_back(w.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The program's messages go into the pipe as its standard error; its standard output stays
        // that of the test.
        dup2(err[1], 2);
        close(err[0]);
        close(err[1]);
        // execv does not search PATH, so the entry's first word has to be a path to the program.
        execv(argv[0], argv.data());
        // Reached only if the exec failed. _exit leaves without running the test program's exit
        // handlers or flushing its copied buffers a second time.
        _exit(127);
    }
    // The reader sees the end of the output only when no write end is open, and this process holds
    // one of its own.
    close(err[1]);
    // A launch that started a second app instead of handing over would run
    // on: it is stopped once its output stays silent for a minute of real time.
    char buf[4096];
    pollfd output { err[0], POLLIN, 0 };
    // The limit applies to each silence, not to the whole run: a program that keeps writing is
    // read to its end, however long it takes.
    while (::poll(&output, 1, 60'000) > 0) {
        ssize_t n = read(err[0], buf, sizeof buf);
        if (n <= 0)
            break;
        run.err.append(buf, size_t(n));
    }
    kill(pid, SIGKILL);
    close(err[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

} // namespace

// "Add to home screen" end to end: the entry's Exec line, started as its
// own process the way a launcher reads it, finds this app holding the data
// root, hands the link over and ends; the link then opens the lamp's panel
// here through the app's outside route.
TEST_F(JVSmartApplicationModuleTest, TheLauncherEntryOpensTheDevicesPanelInTheRunningApp)
{
    testsupport::writeFile(m_dir / "Linked.app/Info.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
        "<string>com.kalvor.smart</string><key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key>"
        "<array><string>kalvorsmart</string></array></dict></array></dict></plist>");
    testsupport::writeFile(m_dir / "Linked.app/custom.json", R"({"app_scheme": "kalvorsmart"})");
    NSBundle::setMainBundle(NSBundle::bundleWithPath((m_dir / "Linked.app").string()));
    // Makes the app scheme come from the bundle just set and not from a configuration cached
    // earlier.
    JVCustomConfig::resetSharedInstance();
    app->setDelegate(ClassRegistry::shared().createAs<UIApplicationDelegate>("AppDelegate"));

    auto lamp = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "lamp-1" }, { "name", "Living room lamp" } }));
    // The same home as currentHomeId answers below, so the lamp counts as belonging to the home
    // that is open.
    lamp->setHomeId(7);
    auto panels = std::make_shared<TLauncherPanels>();
    // A reference to the panel module's global environment, so these assignments last until
    // resetEnvironment at the end.
    auto& env = JVPanelModuleImpl::environment();
    env.isLogin = [] { return true; };
    // Knows the lamp alone and gives null for any other id, so a link that lost or changed its
    // devId does not open a panel.
    env.device = [lamp](const std::string& devId) { return devId == lamp->devId() ? lamp : nullptr; };
    env.currentHomeId = [] { return std::optional<std::int64_t>(7); };
    env.popToRoot = [] { };
    // An error shown to the user would otherwise look just like a panel that is slow to open; here
    // it fails the test with its text.
    env.showError = [](const std::string& text) { ADD_FAILURE() << "the panel route said: " << text; };
    env.panelService = [panels] { return panels; };
    auto panelModule = std::make_shared<JVPanelModuleImpl>();
    // The real panel module and not the recorder, so the link's parameters go through the route
    // handling the app uses.
    JVModule::routeService()->registRoute("panelEx", panelModule);

    // This test plays the app already running on the data root.
    auto root = m_dir / "root";
    // The same folder the launcher entry passes as --data-root; the second process can find this
    // one only because both name the same root.
    auto held = AppSingleInstance::claim(root, app->appURLSchemes(), std::nullopt);
    ASSERT_EQ(held.outcome, AppSingleInstance::Outcome::Run) << held.message;
    // The lock alone would make the second launch refuse; handing over a link needs the socket as
    // well.
    ASSERT_TRUE(held.socket) << held.message;

    testsupport::ScopedEnv entries("JV_DESKTOP_ENTRIES", (m_dir / "entries").c_str());
    // The real program with its real bundle, because the command written into the entry is run
    // further down.
    JVDeviceHomeShortcut::setLaunch(JVHomeShortcutLaunch { apptest::appProgram(),
        { "--bundle", apptest::appBundle(), "--data-root", root.string() } });
    // Tells three states apart: no answer yet, an error, and the path of the written entry.
    std::optional<Result<std::filesystem::path>> written;
    JVDeviceHomeShortcut::create(lamp, [&](const Result<std::filesystem::path>& result) { written = result; });
    // Up to 10 seconds of manual time, in steps, since creating the entry is answered later
    // through the callback.
    for (int i = 0; i < 100 && !written; ++i) {
        clock->advance(0.1);
        NSRunLoop::runUntilIdle();
    }
    JVDeviceHomeShortcut::setLaunch(std::nullopt);
    ASSERT_TRUE(written && *written) << (written ? written->error().message() : "no answer");

    // The first star opens the optional, the second the result inside it; the assertion above has
    // checked both.
    auto keys = testsupport::readDesktopEntry(testsupport::readFile(**written));
    ASSERT_TRUE(keys);
    EXPECT_EQ((*keys)["Name"], "Living room lamp");
    auto words = testsupport::execWords((*keys)["Exec"]);
    ASSERT_TRUE(words) << (*keys)["Exec"];

    // Blocks until the other process ends. Nothing on the main queue runs meanwhile, so the
    // hand-off must be answered without it.
    auto second = startAsALauncherDoes(*words);
    EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 0) << second.err;
    // Exit status 0 alone could have other causes; the message shows that the link was really
    // handed over.
    EXPECT_NE(second.err.find("handed the link to the app running on"), std::string::npos) << second.err;
    EXPECT_EQ(second.err.find("started"), std::string::npos) << "a second app started: " << second.err;

    // The link reaches the main queue, waits for the session, then the route.
    for (int i = 0; i < 100 && panels->opened.empty(); ++i) {
        clock->advance(0.1);
        NSRunLoop::runUntilIdle();
    }
    // The whole list is compared, so the lamp's panel must have been opened exactly once.
    EXPECT_EQ(panels->opened, std::vector<std::string> { "lamp-1" });
    // Closed while the panel environment is still the test's own, so no link can arrive between
    // the two resets.
    held.socket.reset();
    JVPanelModuleImpl::resetEnvironment();
    JVCustomConfig::resetSharedInstance();
}

TEST_F(JVSmartApplicationModuleTest, TheSessionSettlesAtOnceSignedOutAndWithTheHomeLoadedSignedIn)
{
    // Nobody is signed in, so there is no home to wait for and a launch link may open at once.
    EXPECT_TRUE(AppLaunchRoute::sessionSettled());
    signIn();
    // No current home in the cache yet.
    EXPECT_FALSE(AppLaunchRoute::sessionSettled());
}

// A plain test without the fixture: reading the arguments needs neither an application nor a
// module.
TEST(AppLaunchRouteTest, OnlyTheAppsOwnLinksAreTakenFromTheCommandLine)
{
    const std::vector<std::string> own { "kalvorsmart" };
    struct Case {
        std::vector<std::string> arguments;
        // Together with `ok` this separates three results: a link to open, no link asked for
        // (empty but ok), and a link refused (not ok).
        std::optional<std::string> url;
        bool ok;
    };
    // The accepted mixed-case link is returned as written, not lowered. Refused are a foreign
    // scheme, a link without "//", one with a line break, an option with no value, and one that is
    // too long: its 14 characters of scheme come on top of kMaxBytes.
    const Case cases[] = {
        { { "kalvorsmart" }, std::nullopt, true },
        { { "kalvorsmart", "--open", "kalvorsmart://panelEx?devId=a" }, "kalvorsmart://panelEx?devId=a", true },
        { { "kalvorsmart", "--open", "KalvorSmart://panelEx?devId=a" }, "KalvorSmart://panelEx?devId=a", true },
        { { "kalvorsmart", "--open", "https://kalvorsmart.example/" }, std::nullopt, false },
        { { "kalvorsmart", "--open", "kalvorsmart:panelEx" }, std::nullopt, false },
        { { "kalvorsmart", "--open", "kalvorsmart://panelEx?devId=a\n--drive" }, std::nullopt, false },
        { { "kalvorsmart", "--open", "kalvorsmart://" + std::string(AppLaunchRoute::kMaxBytes, 'x') }, std::nullopt, false },
        { { "kalvorsmart", "--open" }, std::nullopt, false },
        // After "--" come no options.
        { { "kalvorsmart", "--", "--open", "https://x/" }, std::nullopt, true },
    };
    for (const auto& c : cases) {
        auto url = AppLaunchRoute::fromArguments(c.arguments, own);
        ASSERT_EQ(url.has_value(), c.ok) << c.arguments.back();
        if (url) {
            // The value inside the result is itself optional, so a row without a link compares
            // empty with empty.
            EXPECT_EQ(*url, c.url) << c.arguments.back();
        }
    }
}
