/*
 * Builds a small running app around each test: a temporary bundle and data root, a fixed screen, a
 * fresh module registry, a signed-in session and a navigation stack in a key window. A test opens
 * a route through the route service, taps views found by text or accessibility identifier, and
 * reads the outcome from the screen, the recording login or the calls the cloud received. Delays
 * and animations pass as the helpers advance the test clock, while answers over sockets are
 * awaited by running the run loop. Much of the state sits in process-wide singletons, so SetUp
 * resets them in order and TearDown puts them back for the next test.
 */
#pragma once
// The settings, privacy and feedback screens in a key window on a
// 375 x 667 screen, with the app's strings and pictures, against the local
// cloud (ApiCloudFixture) as a signed-in account. The three modules are
// registered as the app registers them; a recording login service stands
// in for the login module. The main bundle is a folder of the test's own
// (custom.json, Info.plist), and the data root a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "features/account/login/JVLoginProtocol.h"
#include "features/settings/JVAppUpgradeView.h"
#include "features/settings/JVSettingCache.h"
#include "features/settings/JVSettingsModuleImpl.h"
#include "features/settings/feedback/JVFeedBackModuleImpl.h"
#include "features/settings/privacy/JVPrivacyAndServiceModuleImpl.h"
#include "features/settings/privacy/JVUserNoticeUtil.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/log/JVLogLibraryHost.h"
#include "tests/support/SdkRequestLogHost.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleNotifyBlueprint.h"
#include "modulekit/JVModuleNotifyManager.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudSettingsCalls.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

class SettingsRecordingLogin : public NSObject, public JVLoginProtocol {
    JV_CLASS(SettingsRecordingLogin, NSObject)
public:
    void signOut() override { ++signOuts; }
    void resetLoginViewController() override {}
    void gotoMobileBindingViewController(std::function<void()>, const std::string& title) override { bindingTitles.push_back(title); }
    void gotoSwitchRegionViewController() override {}
    // Answers before it returns, with an empty region name; the failure callback is not used.
    void localizedRegionOfCurrentUser(std::function<void(const std::string&)> success, std::function<void(const NSError&)>) override
    {
        success("");
    }
    int signOuts { 0 };
    std::vector<std::string> bindingTitles;
};

// The app's side of the log library and domain lookups, as the app's own
// host answers it: the SDK's request facade and HTTPS settings.
class SettingsTestHost : public testsupport::SdkRequestLogHost {
public:
    // Asks for the login at each call, so the id follows the session; signed out, it gives no id
    // rather than an empty one.
    std::optional<std::string> userId() const override
    {
        return JarvoUser::isLogin() ? std::optional<std::string>(JarvoUser::sharedInstance()->uid()) : std::nullopt;
    }
    std::optional<std::string> userName() const override { return std::string("uid-1@example.com"); }
    // Makes a new session at each call from the SDK's configuration of that moment, so log uploads
    // run under the same network settings as the SDK.
    std::shared_ptr<NSURLSession> uploadSession() const override
    {
        return NSURLSession::sessionWithConfiguration(JarvoSmartSDK::sharedInstance()->sessionConfiguration());
    }
    // The same region whose pages SetUp publishes on the cloud.
    std::optional<std::string> regionCode() const override { return std::string("EU"); }
};

class SettingsScreenFixture : public ApiCloudFixture {
protected:
    static constexpr const char* kReferences = "tests/features/settings/reference";

    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        // A fatal assertion in the base returns from the base's SetUp alone, so it is checked here
        // before anything uses the cloud or the clock.
        if (HasFatalFailure())
            return;
        // The old root is kept for TearDown. The defaults are reset after the switch, so that
        // values read under the old root are not carried into the test.
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        // Needs the cloud running, since custom.json holds its URLs, and comes before the modules
        // are made, so they find this bundle.
        writeBundle(true);
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        // At scale 1 a point is a pixel, so a full snapshot is 375 x 667 like the reference
        // pictures.
        UIScreen::mainScreen()->setScale(1);
        appResources.emplace();
        // Drops the application of an earlier test together with what was set on it, such as a URL
        // opener.
        UIApplication::setSharedApplication(nullptr);
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();

        JVLogLibraryHost::install(std::make_shared<SettingsTestHost>());
        CloudSettingsCalls::publishPages(*cloud, "EU");
        // Empties the registry, so it must come before the registrations. The route and notify
        // services go in ahead of the loop that registers the modules' own routes and
        // notifications.
        JVModuleManager::resetFramework();
        auto modules = JVModuleManager::sharedInstance();
        modules->registService(JVModuleRouteManager::kClassName, JVModuleRouteBlueprint::kProtocolName);
        modules->registService(JVModuleNotifyManager::kClassName, JVModuleNotifyBlueprint::kProtocolName);
        modules->registService(SettingsRecordingLogin::kClassName, JVLoginProtocol::kProtocolName);
        modules->registService(JVDomainQueryProtocolImpl::kClassName, JVDomainQueryProtocol::kProtocolName);
        settingsModule = std::make_shared<JVSettingsModuleImpl>();
        privacyModule = std::make_shared<JVPrivacyAndServiceModuleImpl>();
        feedbackModule = std::make_shared<JVFeedBackModuleImpl>();
        for (const auto& module : { settingsModule, privacyModule, feedbackModule }) {
            modules->registServiceForImpl(module);
            modules->registRouteForImpl(module);
            modules->registNotifyForImpl(module);
        }
        ASSERT_TRUE(JVModule::serviceOfProtocol<JVDomainQueryProtocol>());
        // The registry makes the login from its class name, so the fixture fetches that instance
        // instead of making one; the counts a test reads are then those the screens raised.
        login = std::dynamic_pointer_cast<SettingsRecordingLogin>(JVModule::serviceOfProtocol(JVLoginProtocol::kProtocolName));
        ASSERT_TRUE(login);

        JVAppUpgradeView::sharedInstance()->reset();
        JVUserNoticeUtil::sharedInstance()->reset();
        // Points measuring and clearing at folders of this test. The panel folder is named but not
        // created; the caches folder is created, as tests write files into it.
        JVSettingCache::sharedInstance()->setCachesDirectoryForTesting((dir / "Caches").string());
        JVSettingCache::sharedInstance()->setPanelDirectoryForTesting((dir / "panel").string());
        std::filesystem::create_directories(dir / "Caches");

        session = signIn("uid-1");
        // A plain controller sits at the bottom of the stack, so the first screen a test opens is
        // the second controller.
        root = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
    }

    void TearDown() override
    {
        // The forced upgrade prompt ignores this notification, so it is fetched and dismissed on
        // its own.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (auto forced = JVAppUpgradeView::sharedInstance()->forcedAlert())
            forced->dismiss();
        JVUserNoticeUtil::sharedInstance()->reset();
        // Toasts and their animations finish before their window goes.
        settle(3);
        // The check on nav covers a SetUp that stopped at one of its assertions before the stack
        // was made.
        if (nav && nav->presentedViewController())
            nav->dismissViewControllerAnimated(false);
        settle();
        window.reset();
        nav.reset();
        root.reset();
        JVModuleManager::resetFramework();
        // The domain list a test fetched is kept in the store, which outlives
        // the test; the next one asks the cloud again.
        JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
        JVLogLibraryHost::install(nullptr);
        JVAppUpgradeView::sharedInstance()->reset();
        JVSettingCache::sharedInstance()->setCachesDirectoryForTesting(std::nullopt);
        JVSettingCache::sharedInstance()->setPanelDirectoryForTesting(std::nullopt);
        appResources.reset();
        UIApplication::setSharedApplication(nullptr);
        // The base goes down after the window, the controllers and the registry, which use its
        // cloud and clock. The process settings below follow, with the data root put back before
        // the defaults are reset, so later reads start from the old root.
        ApiCloudFixture::TearDown();
        UIScreen::mainScreen()->reset();
        ProcessInfo::processInfo()->setBundleDirectory({});
        JVCustomConfig::resetSharedInstance();
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    // The main bundle: the brand's custom.json (privacy on, service as
    // asked) and an Info.plist with version 1.2.0, build 45.
    void writeBundle(bool needService, const std::string& build = "45", const std::string& bundleId = "com.kalvor.smart")
    {
        // A folder per version: bundles keep what they read from their Info.plist.
        auto folder = dir / ("bundle" + std::to_string(++bundleCount));
        // The count goes up before use: SetUp writes bundle1, and a test's own call then writes
        // bundle2.
        std::filesystem::create_directories(folder);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the bundle folder is switched below.
        std::ofstream(folder / "custom.json") << "{\"appId\": 20260, \"packageName\": \"com.kalvor.smart\", "
            "\"company_name_en\": \"Kalvor\", \"company_name_cn\": \"Kalvor\", \"is_about_menu_private_need\": true, "
            "\"is_support_service\": " << (needService ? "true" : "false") << ", "
            "\"custom_manufactory_intro_link\": \"" << cloud->url("/pages/about") << "\", "
            "\"custom_manufactory_intro_link_en\": \"" << cloud->url("/pages/about") << "\", "
            "\"app_store_lookup_url\": \"" << cloud->url("/store/lookup") << "\", "
            "\"app_store_page_url\": \"https://apps.kalvor.test/app/id\"}";
        // The bundleId argument goes into this file alone; packageName in custom.json stays the
        // same whatever a test passes.
        std::ofstream(folder / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>"
            << bundleId << "</string><key>CFBundleDisplayName</key><string>Kalvor</string>"
               "<key>CFBundleShortVersionString</key><string>1.2.0</string>"
               "<key>CFBundleVersion</key><string>"
            << build << "</string></dict></plist>";
        ProcessInfo::processInfo()->setBundleDirectory(folder.string());
        // Drops the configuration read from the previous folder. It has to follow the switch, or a
        // read in between could load the old custom.json again.
        JVCustomConfig::resetSharedInstance();
    }

    // Lets pending loads, timers and animations play out, then lays the window out so that lookups
    // and taps see current frames. A longer time, such as settle(3), outlasts a toast.
    void settle(double seconds = 0.6)
    {
        testsupport::advanceAfterLoads(*clock, seconds);
        NSRunLoop::runUntilIdle();
        // Work run by the first drain may schedule more; this small step and the second drain give
        // it a chance to run too.
        clock->advance(0.01);
        NSRunLoop::runUntilIdle();
        window->layoutIfNeeded();
    }

    // Moves the clock while it waits, for things that need time to appear. arrived() below leaves
    // the clock alone and suits answers from the cloud, so that app timeouts do not run meanwhile.
    bool until(const std::function<bool()>& done) { return testsupport::waitMovingClock(*clock, done, 0.05, 30.0); }
    bool arrived(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 30.0); }

    // Returns whether the route service took the route, which does not prove that a screen opened;
    // tests check top() or a row for that.
    bool open(const std::string& route, const Value& params = Value(), JVRouteOrigin origin = JVRouteOrigin::App)
    {
        bool handled = JVModule::routeService()->openRoute(route, params, origin);
        NSRunLoop::runUntilIdle();
        settle();
        return handled;
    }

    bool shows(const std::string& text) { return UITestDriver::findViewWithText(text) != nullptr; }
    bool showsId(const std::string& identifier) { return UITestDriver::findViewWithAccessibilityIdentifier(identifier) != nullptr; }

    bool tap(const std::string& text)
    {
        bool ok = static_cast<bool>(UITestDriver::tapViewWithText(text));
        settle();
        return ok;
    }

    bool tapId(const std::string& identifier)
    {
        bool ok = static_cast<bool>(UITestDriver::tapViewWithAccessibilityIdentifier(identifier));
        settle();
        return ok;
    }

    // Taps and waits until the cloud has `api` from the tap, then for the answer to land.
    bool tapSending(const std::string& identifierOrText, const std::string& api, bool byText = false)
    {
        // Counted before the tap, so earlier calls cannot satisfy the wait: with one call already
        // received, it waits for the second.
        std::size_t before = cloud->receivedCount(api);
        bool ok = static_cast<bool>(byText ? UITestDriver::tapViewWithText(identifierOrText)
                                           : UITestDriver::tapViewWithAccessibilityIdentifier(identifierOrText));
        // The answer comes over real sockets; the clock holds still meanwhile.
        ok = ok && arrived([&] { return cloud->receivedCount(api) > before; }) && callsAnswered();
        settle();
        return ok;
    }

    // Null when the top controller is of another type, so it serves as a type check as well.
    template<class T> std::shared_ptr<T> top() { return std::dynamic_pointer_cast<T>(JV_TopViewController()); }

    UIImagePtr snapshot()
    {
        NSRunLoop::runUntilIdle();
        window->layoutIfNeeded();
        return ViewRenderer::snapshotScreen(1);
    }

    // Declared first among these members and so destroyed last, after the window, modules and
    // controllers that may use its files.
    testsupport::TempDir dir;
    int bundleCount { 0 };
    std::string previousRoot;
    CloudSession session;
    std::shared_ptr<UIWindow> window;
    // Held as NSObject so that one loop in SetUp can register all three.
    std::shared_ptr<NSObject> settingsModule, privacyModule, feedbackModule;
    std::shared_ptr<SettingsRecordingLogin> login;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> nav;
    // Optional, so that it can start partway through SetUp and end inside TearDown instead of with
    // the fixture.
    std::optional<testsupport::ScopedAppResources> appResources;
};
