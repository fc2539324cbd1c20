// The "me" tab and the account pages in a window, driven through hit
// testing against the local cloud, with reference screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "features/account/login/JVLoginProtocol.h"
#include "features/account/me/JVAccountInfoRows.h"
#include "features/account/me/JVAccountInfoViewController.h"
#include "features/account/me/JVAccountSecurityRows.h"
#include "features/account/me/JVAccountSecurityViewController.h"
#include "features/account/me/JVAccountTimeZoneService.h"
#include "features/account/me/JVDefaultUserCenterViewController.h"
#include "features/account/me/JVGestureLockGate.h"
#include "features/account/me/JVGesturePasswdService.h"
#include "features/account/me/JVGesturePasswdTipsView.h"
#include "features/account/me/JVIdentificationModuleImpl.h"
#include "features/account/me/JVGesturePasswordViewController.h"
#include "features/account/me/JVSmartUserCenterBiz.h"
#include "features/account/me/JVShareAlertController.h"
#include "features/account/me/JVSmartUserCenterDefaultUISkinImpl.h"
#include "features/account/me/JVSocialModuleImpl.h"
#include "features/account/me/JVSocialShareService.h"
#include "features/account/me/JVTimeZoneSearchViewController.h"
#include "features/account/me/JVUserCenterMoreServices.h"
#include "features/account/me/JVUserCenterRows.h"
#include "features/account/me/JVUserCenterConfigProtocol.h"
#include "features/account/me/JVAccountInfoGesureSwitchViewCell.h"
#include "modulekit/JVCustomConfig.h"
#include "features/account/me/JVUserCenterEvents.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModuleServiceManager.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/services/JVSettingsProtocol.h"
#include "modulekit/services/JVUserCenterProtocol.h"
#include "modulekit/services/JVValueAddedServiceProtocol.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "tests/support/SdkRequestLogHost.h"
#include "tools/cloud/CloudDeviceDetailCalls.h"
#include "tools/cloud/CloudDomainCalls.h"
#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridLoadViews.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudSettingsCalls.h"
#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/log/JVLogLibraryHost.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/JVProgressHUD.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSBundle.h"
#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/theme/JVTheme.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/graphics/UIImagePixels.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudStore.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewCellItem.h"
#include "uikit/webimage/JVWebImageAppSession.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/AppResources.h"

namespace {

// Folder of the reference pictures, passed with a picture's short name to each screenshot
// comparison below.
const char* const kReferences = "tests/features/account/me/reference";

// The same picture: the same size, scale and pixels.
::testing::AssertionResult samePicture(const UIImagePtr& shown, const char* name)
{
    // Looks in the picture paths that the fixture adds, so the helper works between SetUp and
    // TearDown and reports a missing name as a failure of its own.
    auto expected = UIImage::imageNamed(name);
    if (!expected)
        return ::testing::AssertionFailure() << name << " is not in the bundle";
    if (!shown)
        return ::testing::AssertionFailure() << "no picture, expected " << name;
    // The cheap comparisons come first and the pixels last. The scale counts as well: the same
    // pixels at another scale would be drawn at another size in points.
    if (shown->pixelWidth() != expected->pixelWidth() || shown->pixelHeight() != expected->pixelHeight()
        || shown->scale() != expected->scale() || UIImageStraightPixels(*shown) != UIImageStraightPixels(*expected))
        return ::testing::AssertionFailure() << "a " << shown->pixelWidth() << "x" << shown->pixelHeight()
                                             << " picture that is not " << name;
    return ::testing::AssertionSuccess();
}

// The one arrow picture expected both in the tab's rows and in the rows of the account page.
const char* const kRowArrow = "DURezadIviverirArovudeVir.bundle/cell_view_arrow";

// The brand's value-added service as far as the "me" tab needs it: the
// partner list of the local cloud, and how often it was asked.
class MeTabValueAdded : public NSObject, public JVValueAddedServiceProtocol {
    JV_CLASS(MeTabValueAdded, NSObject)
public:
    // Static because the service is registered by class name and the test never holds the object.
    // TearDown sets it back to zero.
    static inline int asked = 0;
    void getThirdPartyInfoService(std::function<void(const Value&)> success,
        std::function<void(const NSError&)> failure) override
    {
        // Counts the question and not the answer, so a request that fails or is still open is
        // counted too.
        ++asked;
        // Both callbacks capture the request, which keeps it alive after this method has returned
        // and until an answer comes in.
        auto request = std::make_shared<JarvoSmartRequest>();
        request->requestWithApiName("jarvo.m.app.third.party.info",
            Value::dict({ { "appVersion", "1.0" }, { "appId", "demoappkey" } }), "2.0",
            [request, success](const Value& list) { success(list); },
            [request, failure](const NSError& e) { failure(e); });
    }
};
JV_REGISTER_CLASS(MeTabValueAdded);

// The settings module as far as the tab's screen asks it: the rating prompt.
class MeTabSettings : public NSObject, public JVSettingsProtocol {
    JV_CLASS(MeTabSettings, NSObject)
public:
    // Not among the values that TearDown resets, so the test that reads it sets it to zero first.
    static inline int prompts = 0;
    void appUpgradeViewCheckVersion() override {}
    bool soundEnabled() override { return true; }
    void gotoAppStore(std::function<void()>, std::function<void()>) override {}
    void gotoAppStore(std::int64_t) override {}
    void showCommentDialogIfNeed() override { ++prompts; }
};
JV_REGISTER_CLASS(MeTabSettings);

// The login module as far as the security page asks it: mobile binding.
class MeTabLogin : public NSObject, public JVLoginProtocol {
    JV_CLASS(MeTabLogin, NSObject)
public:
    // What one call asked for. The block is kept as a yes or no, since the test just needs to know
    // whether one was passed.
    struct Binding {
        std::string title;
        bool withSuccessBlock;
    };
    static inline std::vector<Binding> bindings;
    void signOut() override {}
    void resetLoginViewController() override {}
    void gotoMobileBindingViewController(std::function<void()> success, const std::string& title) override
    {
        // The success block is not called, so the account stays unbound and the page keeps
        // offering the binding.
        bindings.push_back({ title, success != nullptr });
    }
    void gotoSwitchRegionViewController() override {}
    void localizedRegionOfCurrentUser(std::function<void(const std::string&)> success,
        std::function<void(const NSError&)>) override
    {
        // Answers at once with an empty region name, so the page is not left waiting for this
        // service.
        success("");
    }
};
JV_REGISTER_CLASS(MeTabLogin);

// The routes the "me" tab opens, as a route module sees them.
class MeTabRoutes : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(MeTabRoutes, NSObject)
public:
    // The hosts of the opened routes in order. TearDown empties the list.
    static inline std::vector<std::string> opened;
    // Claims a single route, the one behind the scan button.
    std::optional<std::vector<std::string>> registModuleRoutes() override { return std::vector<std::string> { "scan" }; }
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
        const std::string&, const Value&) override
    {
        opened.push_back(host);
        // Reports the route as handled.
        return true;
    }
};
JV_REGISTER_CLASS(MeTabRoutes);

// The analytics service as the "me" tab sends to it: the events, in order.
class MeTabEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(MeTabEvents, NSObject)
public:
    // The order is kept because the test compares the whole list, including taps that send two
    // events.
    static inline std::vector<std::string> ids;
    void event(const std::string& id, const Value&) override { ids.push_back(id); }
};
JV_REGISTER_CLASS(MeTabEvents);

// A brand that hides closing the account and the region, and leaves the
// other switches unanswered.
class MeTabBrandRows : public NSObject, public JVUserCenterConfigProtocol {
    JV_CLASS(MeTabBrandRows, NSObject)
public:
    std::optional<bool> showAccountLocation() override { return false; }
    std::optional<bool> showTerminateAccount() override { return false; }
};
JV_REGISTER_CLASS(MeTabBrandRows);

// Runs the real screens in a window against the local cloud. Two times are at work: a test clock
// that drives animations and delays, and the real time that the cloud's sockets need. settle()
// moves the clock, until() waits for the cloud first and moves the clock afterwards, and
// untilMovingClock() does both. A test that picks the wrong one either hangs until the limit or
// lets a request run into its time-out.
class MeTabScreens : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        // The base class comes first: the cloud and the clock used below belong to it.
        ApiCloudFixture::SetUp();
        JVWebImageAppSession::install();
        JVSLKVOperator::createKVInstance();
        // The application object and the screen are shared by the process, so what an earlier test
        // left in them is dropped before the window is made.
        UIApplication::setSharedApplication(nullptr);
        UIScreen::mainScreen()->reset();
        // The app's texts, without its module list (no module framework here).
        bundle = std::filesystem::temp_directory_path() / ("jv-me-bundle-" + std::to_string(::getpid()));
        // The texts are copied into a folder of this process, so that a test can add a custom.json
        // there without changing the source tree.
        std::filesystem::create_directories(bundle / "en.lproj");
        std::filesystem::copy_file(testsupport::sourceDir() / "app/bundle/en.lproj/Localizable.strings",
            bundle / "en.lproj/Localizable.strings", std::filesystem::copy_options::overwrite_existing);
        // Chinese too, for the tests that switch the app's language.
        std::filesystem::create_directories(bundle / "zh-Hans.lproj");
        std::filesystem::copy_file(testsupport::sourceDir() / "app/bundle/zh-Hans.lproj/Localizable.strings",
            bundle / "zh-Hans.lproj/Localizable.strings", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(testsupport::sourceDir() / "app/bundle/countryList.en.json", bundle / "countryList.en.json",
            std::filesystem::copy_options::overwrite_existing);
        ProcessInfo::processInfo()->setBundleDirectory(bundle.string());
        // Points the text lookup at the copied folder, with English as the fallback. TearDown
        // points it back before the folder is deleted.
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::bundleWithPath(bundle.string()), "en");
        // Pictures are read from the source tree's bundle and not from the copy, which holds just
        // the texts and the country list.
        UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();

        // The one account the tests share. Its e-mail, name, zone and empty mobile number are the
        // values that the pages are later expected to show.
        CloudAccount account;
        account.uid = "uid-ann";
        account.email = "ann@example.com";
        account.countryCode = "49";
        account.nickname = "Ann";
        account.regionCode = "EU";
        account.timezoneId = "Europe/Berlin";
        auto created = cloud->createAccount(account, "Pw-ann-123");
        ASSERT_TRUE(created);
        auto session = cloud->openSession(created->uid, kAppKey);
        ASSERT_TRUE(session);
        // Feeds the cloud's own login answer to the user object, so the tests start signed in with
        // a valid session and without a login page.
        JarvoUser::resetWithUserInfo(cloud->loginResult(*created, *session), 6);
        JarvoSmartUser::sharedInstance()->setUserService(nullptr);
        // These singletons keep lists from earlier use. Without the resets a test could see the
        // entries or zones of the one before it.
        JVSmartUserCenterBiz::sharedInstance()->reset();
        JVAccountTimeZoneService::sharedInstance()->reset();
    }

    void TearDown() override
    {
        // Alerts live in windows of their own; none may cover the next test.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // Gives the alerts a second of the test clock to close and lets their blocks run while the
        // window is still whole.
        settle(1);
        // Lets go of the screens first and then drains the main queue, so that blocks still
        // waiting run before the paths, services and lists below are taken away.
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        UIImage::setResourcePaths({});
        ProcessInfo::processInfo()->setBundleDirectory({});
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
        std::filesystem::remove_all(bundle);
        JVSmartUserCenterBiz::sharedInstance()->reset();
        // Forgets the services and routes that a test registered, so individual tests need not
        // remove what they added here.
        JVModuleManager::resetFramework();
        JVCustomConfig::resetSharedInstance();
        // The kept list lives in the key-value store and would otherwise show the extra entry in
        // the next test.
        JVUserCenterMoreServices::clear();
        MeTabValueAdded::asked = 0;
        MeTabRoutes::opened.clear();
        // The base class goes last, mirroring SetUp.
        ApiCloudFixture::TearDown();
    }

    // The brand's configuration, from a custom.json in the test's bundle.
    void brand(const Value& config)
    {
        // Written into the copied bundle. The shared configuration is then dropped, so that the
        // next use reads the new file.
        testsupport::writeFile(bundle / "custom.json", config.toJSON());
        JVCustomConfig::resetSharedInstance();
    }

    // The "me" screen disappears under a pushed page and appears again.
    void appearAgain(const std::shared_ptr<UINavigationController>& nav)
    {
        // Both steps are without animation and each is settled, so the screen really gets its
        // disappear and appear calls and not just a change of the stack.
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        settle();
        nav->popViewControllerAnimated(false);
        settle();
    }

    // True if a view with this identifier is found at this moment. It does not wait, so it is
    // meant for use after settle() or inside a waiting condition.
    static bool shown(const char* identifier) { return UITestDriver::findViewWithAccessibilityIdentifier(identifier) != nullptr; }

    void settle(double seconds = 1)
    {
        // The order matters: the clock makes timed steps due, layout places the views they
        // changed, and the run loop then handles what has been queued on the main queue.
        clock->advance(seconds);
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }

    // Waits for the cloud's answers (real sockets) without moving the clock.
    bool until(const std::function<bool()>& done)
    {
        // The limit is 20 seconds. The result has to be checked by the caller, because the method
        // carries on after a time-out as well.
        bool ok = NSRunLoop::runUntil(done, 20.0);
        settle(0.5);
        return ok;
    }

    // Needs the account page on the screen, as it looks up the portrait row there. It returns null
    // if the row is absent or the upload is not stored in time.
    std::shared_ptr<JVAccountInfoHeadViewCell> pickPortrait(const char* name);

    // For waits that also need the clock (the pages' timed steps): it moves
    // only while no cloud answer is on its way.
    bool untilMovingClock(const std::function<bool()>& done)
    {
        // Moves the clock in steps of 0.1 seconds and gives up after 20 seconds. The layout inside
        // the condition makes new views findable before it is asked.
        bool ok = testsupport::waitMovingClock(*clock, [&] {
            window->layoutIfNeeded();
            return done();
        }, 0.1, 20.0);
        settle(0.5);
        return ok;
    }

    // Builds a new module and a new tab on each call and makes it the root of the window. The
    // module stays in the fixture, as later steps send routes to it or register it.
    std::shared_ptr<UINavigationController> showMeTab()
    {
        module = std::make_shared<JVSmartUserCenterDefaultUISkinImpl>();
        auto items = module->registModuleTabItems();
        EXPECT_TRUE(items && items->size() == 1);
        // The tab's controller is a navigation controller, so a test can push onto it and ask for
        // its top page.
        auto nav = std::dynamic_pointer_cast<UINavigationController>((*items)[0]->viewController());
        window->setRootViewController(nav);
        settle();
        return nav;
    }

    // Opens the page by handing the route to the module directly, which works without registering
    // any routes. It waits until the page has loaded its data, and returns null if another page is
    // on top.
    std::shared_ptr<JVAccountInfoViewController> openAccountInfo()
    {
        showMeTab();
        module->handleRouteWithScheme(std::nullopt, "user", "", Value::dict());
        settle();
        auto page = std::dynamic_pointer_cast<JVAccountInfoViewController>(JV_TopViewController());
        EXPECT_TRUE(page);
        if (page) {
            EXPECT_TRUE(until([&] { return page->isLoaded(); }));
        }
        return page;
    }

    // Returns an empty text for a missing row as well as for a row without a value, so a test that
    // expects an empty text has to check for the row separately.
    std::string textOf(const char* identifier)
    {
        auto cell = UITestDriver::findViewWithAccessibilityIdentifier(identifier);
        auto row = std::dynamic_pointer_cast<JVAccountInfoViewCell>(cell);
        return row ? row->rightLabel()->text() : "";
    }

    // Taken once every picture the screen asked for has arrived or failed.
    UIImagePtr snapshot()
    {
        // Pictures load in the background. A screenshot taken earlier could show a placeholder and
        // differ from run to run.
        EXPECT_TRUE(NSRunLoop::runUntil([] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        window->layoutIfNeeded();
        // Drawn at two pixels per point, whatever the scale of the screen is.
        return ViewRenderer::snapshot(*window, 2);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVSmartUserCenterDefaultUISkinImpl> module;
    std::filesystem::path bundle;
};

// The plain state of the tab: a signed-in account, no brand configuration and no value-added
// service, which is why the entry for more services is absent.
TEST_F(MeTabScreens, TheMeTabShowsTheAccountsProfileAndItsEntries)
{
    auto nav = showMeTab();
    ASSERT_TRUE(nav->topViewController());
    EXPECT_EQ(jv_topBarSeparatorAlpha(*nav->topViewController()), 0) << "no line under the bar";
    EXPECT_TRUE(UITestDriver::findViewWithText("Ann"));
    EXPECT_TRUE(UITestDriver::findViewWithText("ann@example.com"));
    for (const char* id : { "me_portrait", "me_family", "me_info", "me_help", "me_set" })
        EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier(id)) << id;
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("me_more")) << "no more services";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "me_tab"));
}

TEST_F(MeTabScreens, TheTabsPicturesComeFromTheUserCentresBundleAndOnlyTheChosenOneIsTinted)
{
    std::vector<std::string> loaded;
    // Set before the items are made, since the names are recorded while the pictures load. The
    // hook refers to a local list, so it must be taken off before the test ends.
    UIImage::setLoadHook([&](UIImage&, const std::string& name) { loaded.push_back(name); });
    struct Unhook {
        ~Unhook() { UIImage::setLoadHook(nullptr); }
    } unhook;
    auto items = std::make_shared<JVSmartUserCenterDefaultUISkinImpl>()->registModuleTabItems();
    ASSERT_TRUE(items && items->size() == 1);
    const auto& item = (*items)[0];
    ASSERT_TRUE(item->normalImage());
    ASSERT_TRUE(item->selectedImage());
    // An original picture is drawn in its own colours, while an automatic one may take the bar's
    // tint. That is how the test tells the two states apart.
    EXPECT_EQ(item->normalImage()->renderingMode(), UIImageRenderingMode::AlwaysOriginal);
    EXPECT_EQ(item->selectedImage()->renderingMode(), UIImageRenderingMode::Automatic);
    for (const char* name : { "jv_tabbar_profile_normal", "jv_tabbar_profile_select" })
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), std::string("JVUserCenterModule.bundle/tabbar/") + name), loaded.end())
            << name;

    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        { "jv_tabbar_profile_normal", true },
        { "jv_tabbar_profile_select", true },
        // The bundle's own folder only: another tab's picture at the top is not the tab's.
        { "jv_tabbar_house_normal", false },
        { "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = JVSmartUserCenterDefaultUISkinImpl::imageWithName(c.name);
        EXPECT_EQ(image != nullptr, c.found);
        if (image) {
            // 84 pixels at a scale of 3 make 28 points, so a picture loaded at the wrong scale
            // fails here.
            EXPECT_EQ(image->size(), (CGSize { 28, 28 })) << "an 84-pixel picture at three pixels a point";
        }
    }
}

// Follows one counter through three moments: the tab is added, its own screen loads, and the tab
// is added again. Each moment must raise it by one, and the screen used just for the set-up must
// not stay behind as the delegate.
TEST_F(MeTabScreens, AddingTheTabRunsTheScreensSetUpOnceAndTheTabScreenStaysTheListsDelegate)
{
    JVModule::registService(MeTabSettings::kClassName, JVSettingsProtocol::kProtocolName);
    MeTabSettings::prompts = 0;
    auto biz = JVSmartUserCenterBiz::sharedInstance();
    auto skin = std::make_shared<JVSmartUserCenterDefaultUISkinImpl>();
    auto items = skin->registModuleTabItems();
    ASSERT_TRUE(items && items->size() == 1);
    const auto& item = (*items)[0];
    skin->tabBarWillAdd_withItemAttribute(item->viewController(), item);
    EXPECT_EQ(MeTabSettings::prompts, 1) << "the rating prompt's moment, as the tab is added";
    // The delegate is a weak pointer. That it has expired shows that nothing keeps the passing
    // screen alive.
    EXPECT_TRUE(biz->userCenterDelegate().expired()) << "the passing screen is gone";

    auto nav = std::dynamic_pointer_cast<UINavigationController>(item->viewController());
    ASSERT_TRUE(nav);
    // Puts the tab on the screen, which loads the view of its own screen for the first time and
    // brings the counter to 2.
    window->setRootViewController(nav);
    settle();
    auto screen = std::dynamic_pointer_cast<JVDefaultUserCenterViewController>(nav->topViewController());
    ASSERT_TRUE(screen && screen->isViewLoaded());
    EXPECT_EQ(MeTabSettings::prompts, 2);
    skin->tabBarWillAdd_withItemAttribute(item->viewController(), item);
    EXPECT_EQ(MeTabSettings::prompts, 3);
    // The second set-up run again uses a screen that passes. If it had replaced the delegate, the
    // visible tab would no longer be told to refresh.
    EXPECT_EQ(std::dynamic_pointer_cast<JVDefaultUserCenterViewController>(biz->userCenterDelegate().lock()), screen)
        << "the tab's own screen is still told to refresh";
}

// The two static helpers take no target, so they must find it themselves: the navigation stack for
// a push, and the screen on top of it for a presentation.
TEST_F(MeTabScreens, TheModulePushesOntoTheTopNavigationAndPresentsOnTheTopScreen)
{
    auto nav = showMeTab();
    auto pushed = std::make_shared<UIViewController>();
    JVSmartUserCenterDefaultUISkinImpl::pushViewController(pushed, false);
    settle();
    EXPECT_EQ(nav->topViewController(), pushed);
    auto presented = std::make_shared<UIViewController>();
    JVSmartUserCenterDefaultUISkinImpl::presentViewController(presented, false);
    // The presentation may take timed steps, so the clock is moved until the new screen is on top.
    EXPECT_TRUE(untilMovingClock([&] { return JV_TopViewController() == presented; }));
    EXPECT_EQ(pushed->presentedViewController(), presented);
}

// Checks the pictures by their pixels, first in the tab and then on the account's page, so that a
// fallback picture of the same size would be noticed.
TEST_F(MeTabScreens, AnAccountWithoutAPortraitShowsTheDefaultHeadPictureAndTheRowsTheBundlesArrow)
{
    showMeTab();
    auto avatar = std::dynamic_pointer_cast<JVUserAvatarTableViewCell>(
        UITestDriver::findViewWithAccessibilityIdentifier("me_portrait"));
    ASSERT_TRUE(avatar);
    EXPECT_TRUE(samePicture(avatar->iconView()->image(), "jv_user_icon_default"));
    EXPECT_TRUE(samePicture(avatar->arrowImageView()->image(), kRowArrow));
    for (const char* id : { "me_family", "me_info", "me_help", "me_set" }) {
        // The cast fails for a missing view and for one of another class alike, so the assertion
        // covers both before the arrow is read.
        auto row = std::dynamic_pointer_cast<JVUserItemTableViewCell>(UITestDriver::findViewWithAccessibilityIdentifier(id));
        ASSERT_TRUE(row) << id;
        EXPECT_TRUE(samePicture(row->arrowImageView()->image(), kRowArrow)) << id;
    }

    // The account's page, as the user opens it from the portrait row
    // through the module's own route.
    JVModuleManager::sharedInstance()->registRouteForImpl(module);
    // Goes through the real tap and the route registered just above. Without that registration the
    // tap would open nothing.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("me_portrait"));
    settle();
    auto page = std::dynamic_pointer_cast<JVAccountInfoViewController>(JV_TopViewController());
    ASSERT_TRUE(page);
    // The rows depend on the loaded profile, so they are looked up after the page reports itself
    // loaded.
    ASSERT_TRUE(until([&] { return page->isLoaded(); }));
    auto head = std::dynamic_pointer_cast<JVAccountInfoHeadViewCell>(
        UITestDriver::findViewWithAccessibilityIdentifier("center_portrait"));
    ASSERT_TRUE(head);
    EXPECT_TRUE(samePicture(head->iconView()->image(), "jv_user_icon_default"));
    EXPECT_TRUE(samePicture(head->arrowImageView()->image(), kRowArrow));
    for (const char* id : { "center_nickname", "center_temp", "center_timezone" }) {
        auto row = std::dynamic_pointer_cast<JVAccountInfoViewCell>(UITestDriver::findViewWithAccessibilityIdentifier(id));
        ASSERT_TRUE(row) << id;
        EXPECT_TRUE(samePicture(row->arrowImageView()->image(), kRowArrow)) << id;
    }
}

TEST_F(MeTabScreens, TheInformationPageShowsAndChangesTheProfile)
{
    auto page = openAccountInfo();
    ASSERT_TRUE(page);
    EXPECT_EQ(textOf("center_nickname"), "Ann");
    // The literal is split on purpose. Written in one piece, the C after \xB0 would be read as
    // another hexadecimal digit of the escape; the F further down has the same problem.
    EXPECT_EQ(textOf("center_temp"), "\xC2\xB0" "C");
    EXPECT_EQ(textOf("center_timezone"), "(UTC+01:00) Berlin, Europe");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "account_info"));

    // The unit sheet comes from the cloud's list; choosing °F saves it.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("center_temp"));
    // The sheet is built from a list that the cloud sends, so its entry is waited for and then
    // settled before it is tapped.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("temerature_F") != nullptr; }));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("temerature_F"));
    ASSERT_TRUE(until([&] { return textOf("center_temp") == "\xC2\xB0" "F"; }));
    // The row has changed, and the cloud must hold the change as well: the account now has unit 2,
    // which goes with Fahrenheit here.
    EXPECT_EQ(cloud->store().account("uid-ann")->tempUnit, 2);

    // Calls the page directly, without the input dialog, so that just the saving and the refresh
    // of the row are under test.
    page->updateNickname("Mira");
    // The page reports success half a second after the cloud's answer.
    ASSERT_TRUE(untilMovingClock([&] { return textOf("center_nickname") == "Mira"; }));
    EXPECT_EQ(cloud->store().account("uid-ann")->nickname, "Mira");
}

TEST_F(MeTabScreens, TheTimeZonePageSearchesAndSavesTheChoice)
{
    auto page = openAccountInfo();
    ASSERT_TRUE(page);
    page->openTimeZones();
    settle();
    auto zones = std::dynamic_pointer_cast<JVTimeZoneSearchViewController>(JV_TopViewController());
    ASSERT_TRUE(zones);
    // Without a search the page shows the whole list of the service, although the filter itself
    // gives no hits for an empty text.
    EXPECT_EQ(zones->shownZones().size(), JVAccountTimeZoneService::sharedInstance()->timeZoneList()->size());
    // Keystroke by keystroke, as the search bar reports them.
    for (std::string typed : { "t", "to", "tok", "toky", "TOKYO" }) {
        zones->searchBar()->setText(typed);
        // The test sets the text itself, so it also has to tell the page about the change, as the
        // search bar would after a key press.
        zones->searchBar_textDidChange(*zones->searchBar(), typed);
    }
    settle();
    auto shown = zones->shownZones();
    // The last text is in capitals and still finds the zone, and the results of the shorter texts
    // before it have been replaced.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].timezoneId, "Asia/Tokyo");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "time_zones"));

    // With the list narrowed down to one zone, the row with this identifier can be no other than
    // Tokyo.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timezone_list"));
    // Checks the cloud first and the page afterwards, so a failure tells whether the saving or the
    // closing went wrong.
    ASSERT_TRUE(until([&] { return cloud->store().account("uid-ann")->timezoneId == "Asia/Tokyo"; }));
    // The page closes (an animation on the clock) and the row shows the new zone.
    ASSERT_TRUE(untilMovingClock([&] {
        return std::dynamic_pointer_cast<JVAccountInfoViewController>(JV_TopViewController()) != nullptr
            && textOf("center_timezone") == "(UTC+09:00) Tokyo, Asia";
    }));
}

TEST_F(MeTabScreens, ARefusedTimeZoneKeepsThePageOpenAndAFailedListKeepsTheLastOne)
{
    auto page = openAccountInfo();
    ASSERT_TRUE(page);
    std::string before = cloud->store().account("uid-ann")->timezoneId;
    page->openTimeZones();
    settle();
    auto zones = std::dynamic_pointer_cast<JVTimeZoneSearchViewController>(JV_TopViewController());
    ASSERT_TRUE(zones);
    ASSERT_FALSE(zones->shownZones().empty());
    // Placed before the tap, so that the update request runs into it. The message is unusual
    // enough to be recognised in the error display.
    cloud->injectFault(CloudFault::serverError("jarvo.m.user.timezone.update", "SYSTEM_BUSY", "Zones are resting"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timezone_list"));
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "Zones are resting"; }));
    settle();
    EXPECT_FALSE(JVProgressHUD::HUDForView(zones->view())) << "the spinner goes with the answer";
    // The same object is still on top, so the page did not close and open again.
    EXPECT_EQ(JV_TopViewController(), zones) << "the page stays for another choice";
    EXPECT_EQ(cloud->store().account("uid-ann")->timezoneId, before);

    auto service = JVAccountTimeZoneService::sharedInstance();
    // Opening the page has already filled the list. This is the one that the failed request below
    // must leave in place.
    auto kept = service->timeZoneList();
    ASSERT_TRUE(kept && !kept->empty());
    cloud->injectFault(CloudFault::serverError("jarvo.m.timezone.list", "SYSTEM_BUSY", "The list is resting"));
    // Both callbacks raise the same counter. After another settle it must still be 1, so neither a
    // second answer nor a success next to the failure goes unseen.
    int answers = 0;
    std::string failure;
    service->getTimeZoneList([&](const std::vector<JVTimeZoneModel>&) { ++answers; },
        [&](const NSError& error) {
            ++answers;
            failure = error.localizedDescription();
        });
    ASSERT_TRUE(until([&] { return answers > 0; }));
    settle();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(failure, "The list is resting");
    ASSERT_TRUE(service->timeZoneList());
    EXPECT_EQ(service->timeZoneList()->size(), kept->size()) << "the last list stays";
}

// A Chinese user walks from the tab to the time-zone page: the tab's title,
// the page's title, its cancel item and its search field read Chinese.
TEST_F(MeTabScreens, InChineseTheTabAndTheTimeZonePageReadChinese)
{
    // Has to come before the module makes its items, because the tab's title is read when the item
    // is created. The full language name has to lead to the zh-Hans texts copied in SetUp.
    testsupport::ScopedLanguage chinese("zh-Hans-CN");
    module = std::make_shared<JVSmartUserCenterDefaultUISkinImpl>();
    auto items = module->registModuleTabItems();
    ASSERT_TRUE(items && items->size() == 1);
    EXPECT_EQ((*items)[0]->itemTitle(), "我的");
    window->setRootViewController((*items)[0]->viewController());
    // The tab's module serves its own routes, as the app's route table has it.
    JVModuleManager::sharedInstance()->registRouteForImpl(module);
    settle();

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("me_portrait"));
    settle();
    auto info = std::dynamic_pointer_cast<JVAccountInfoViewController>(JV_TopViewController());
    // The dump of the views goes into the message, as a wrong page on top is hard to explain from
    // a null pointer alone.
    ASSERT_TRUE(info) << UITestDriver::viewDump();
    ASSERT_TRUE(until([&] { return info->isLoaded(); }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("center_timezone"));
    settle();
    auto zones = std::dynamic_pointer_cast<JVTimeZoneSearchViewController>(JV_TopViewController());
    ASSERT_TRUE(zones) << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText("选择时区"));
    // Presented alone, the page's back item is the cancel item.
    auto cancel = jv_topBarBackItem(*zones);
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->normalTitle(), "取消");
    EXPECT_TRUE(UITestDriver::findViewWithText("取消"));
    EXPECT_EQ(zones->searchBar()->placeholder(), "搜索");
    // Looks for the English words too: a leftover label next to the translated one would pass the
    // checks above.
    EXPECT_FALSE(UITestDriver::findViewWithText("Cancel"));
    EXPECT_FALSE(UITestDriver::findViewWithText("Search"));
}

// The portrait row's cell, after picking `name` from the library, cropping
// it and waiting for the profile to hold the uploaded picture.
std::shared_ptr<JVAccountInfoHeadViewCell> MeTabScreens::pickPortrait(const char* name)
{
    // Grants access up front, so no permission question gets between the row and the album.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto pictures = PHPhotoLibrary::picturesDirectory();
    // The picture folder is emptied first, so the album offers just the picture copied in here.
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);
    std::filesystem::copy_file(testsupport::sourceDir() / "tests/features/account/me/fixtures" / name, pictures / name);
    // The address before the upload. Since a new picture gets a new address, the change is the
    // sign that the upload was stored.
    std::string before = cloud->store().account("uid-ann")->headPic;

    auto cell = std::dynamic_pointer_cast<JVAccountInfoHeadViewCell>(
        UITestDriver::findViewWithAccessibilityIdentifier("center_portrait"));
    EXPECT_TRUE(cell) << name;
    if (!cell)
        return nullptr;
    // Opens the album directly and skips the sheet that offers the sources.
    cell->showAlbum();
    settle();
    // The album gives each picture its file name as the identifier, so the same name copies the
    // file and taps it.
    EXPECT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(name)) << name;
    settle();
    EXPECT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("crop_done")) << name;
    // Waits for two things: the cloud has a new address, and the signed-in user has read the
    // profile again and holds the same one. The first alone would be too early for the page.
    bool stored = until([&] {
        std::string now = cloud->store().account("uid-ann")->headPic;
        return now != before && JarvoSmartUser::sharedInstance()->headIconUrl() == now;
    });
    EXPECT_TRUE(stored) << name;
    return stored ? cell : nullptr;
}

TEST_F(MeTabScreens, AHeadPortraitPickedFromTheLibraryIsUploadedAsPngAndShown)
{
    auto page = openAccountInfo();
    ASSERT_TRUE(page);
    // The second picture is a JPEG, so the loop shows that the upload is a PNG whatever format was
    // picked. It also replaces a portrait that is already there.
    for (const char* name : { "portrait.png", "portrait.jpg" }) {
        auto cell = pickPortrait(name);
        ASSERT_TRUE(cell) << name;

        // The cloud holds a PNG that decodes to the cropped square.
        std::string url = cloud->store().account("uid-ann")->headPic;
        // The marker "/storage/" is 9 characters long, so adding 9 to its position leaves just the
        // key under which the cloud stores the object.
        std::string key = url.substr(url.find("/storage/") + 9);
        auto stored = cloud->storedObject(key);
        ASSERT_TRUE(stored) << name;
        // A PNG begins with a signature of 8 bytes, so a longer object is required before its
        // first bytes are read.
        ASSERT_GT(stored->size(), 8u);
        EXPECT_EQ((*stored)[0], 0x89);
        EXPECT_EQ((*stored)[1], 'P') << name << " travels as PNG";
        auto decoded = UIImage::imageWithData(*stored);
        ASSERT_TRUE(decoded) << name;
        EXPECT_EQ(decoded->pixelWidth(), decoded->pixelHeight()) << "cropped square";
        EXPECT_EQ(JarvoSmartUser::sharedInstance()->headIconUrl(), url) << "the profile was read again";
        // The profile can be read again before the upload's answer reaches
        // the cell, and the cell then loads the new address afresh: wait for
        // the new picture itself (the two fixtures crop to other sizes).
        EXPECT_TRUE(until([&] {
            auto shown = cell->iconView()->image();
            return shown && shown->pixelWidth() == decoded->pixelWidth()
                && JVWebImageManager::sharedManager()->runningLoadCount() == 0;
        })) << name << ": the new picture is shown; it shows one "
            << (cell->iconView()->image() ? cell->iconView()->image()->pixelWidth() : 0) << " wide of "
            << decoded->pixelWidth() << ", from " << jv_imageURL(*cell->iconView()) << " (the profile's: " << url
            << "), with " << JVWebImageManager::sharedManager()->runningLoadCount() << " loads running";
    }
}

// Brings about the awkward order in which the old picture arrives after the new one. The cell must
// keep the picture that belongs to its current address and not the one that came last.
TEST_F(MeTabScreens, TheOldPortraitStillLoadingDoesNotReplaceTheNewOne)
{
    auto page = openAccountInfo();
    ASSERT_TRUE(page);
    auto cell = pickPortrait("portrait.png");
    ASSERT_TRUE(cell);
    // Taken before the second upload, as the user object will then hold the new address.
    const std::string oldUrl = JarvoSmartUser::sharedInstance()->headIconUrl();
    // The cell's own fetch of it done, or the fetch below would join it.
    ASSERT_TRUE(until([&] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0; }));

    // The row is drawn again while the old picture is fetched anew, and the
    // cloud holds that fetch until the new picture is in place.
    JVWebImageManager::sharedManager()->memoryCache()->removeAll();
    // Both caches have to be emptied. A copy in either would be shown at once, no request would go
    // out and the cloud would have nothing to hold.
    JVWebImageManager::sharedManager()->diskCache()->removeAll();
    // Here the marker itself is kept, because the fault is matched against the path of the
    // request. The storage key further down leaves it out.
    const std::string oldPath = oldUrl.substr(oldUrl.find("/storage/"));
    cloud->injectFault(CloudFault::make(oldPath, CloudFault::Kind::Hold));
    // Draws the row again, which makes it ask for the old address once more.
    page->tableView()->reloadData();
    settle();
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; })) << "the old picture is asked for again";

    // The whole second upload runs while the old picture is still held, since the hold is set for
    // the old path alone.
    ASSERT_TRUE(pickPortrait("portrait.jpg"));
    const std::string newUrl = JarvoSmartUser::sharedInstance()->headIconUrl();
    // The late answer arrives now, with the new picture already in place. The wait for running
    // loads below lets it finish before anything is compared.
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0; }));
    EXPECT_EQ(jv_imageURL(*cell->iconView()), newUrl);
    auto stored = cloud->storedObject(newUrl.substr(newUrl.find("/storage/") + 9));
    ASSERT_TRUE(stored);
    auto shown = cell->iconView()->image();
    ASSERT_TRUE(shown);
    // The two fixtures crop to different widths, so the width alone says which picture is shown.
    EXPECT_EQ(shown->pixelWidth(), UIImage::imageWithData(*stored)->pixelWidth()) << "the new picture stays";
}

// Opened by the module's own route. The rows come after the profile has been read, so the password
// row is the sign that the list is ready.
TEST_F(MeTabScreens, TheSecurityPageListsTheAccountsWays)
{
    showMeTab();
    module->handleRouteWithScheme(std::nullopt, "account_and_safety", "", Value::dict());
    settle();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("center_changepw") != nullptr; }));
    EXPECT_EQ(textOf("center_email"), "ann@example.com");
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("center_blockup"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "account_security"));
}

// The app's side of domain lookups: the SDK's request facade.
class MeTabLookupHost : public testsupport::SdkRequestLogHost {
public:
    // The user's id and region come from the signed-in user at the time of the call, while the
    // name is the fixed e-mail address from SetUp.
    std::optional<std::string> userId() const override { return JarvoSmartUser::sharedInstance()->uid(); }
    std::optional<std::string> userName() const override { return std::string("ann@example.com"); }
    std::optional<std::string> regionCode() const override { return JarvoSmartUser::sharedInstance()->regionCode(); }
};

TEST_F(MeTabScreens, WithNothingBoundThePhoneRowAndTheBindAlertOpenMobileBinding)
{
    auto kept = cloud->store().account("uid-ann");
    ASSERT_TRUE(kept);
    // Changes a copy and writes it back, so the account keeps its other fields, and with them the
    // session opened in SetUp.
    CloudAccount bare = *kept;
    bare.email.clear();
    bare.mobile.clear();
    ASSERT_TRUE(cloud->store().updateAccount(bare));
    JVModule::registService(MeTabLogin::kClassName, JVLoginProtocol::kProtocolName);
    // The list is static and not emptied by TearDown, so it is cleared before the counting starts.
    MeTabLogin::bindings.clear();
    showMeTab();
    module->handleRouteWithScheme(std::nullopt, "account_and_safety", "", Value::dict());
    settle();
    // The signed-in user still has the e-mail from the login at first. Waiting for it to be empty
    // makes sure that the page works with the profile the cloud holds now.
    ASSERT_TRUE(until([&] { return shown("center_account") && JarvoSmartUser::sharedInstance()->email().empty(); }));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("never_bind")));
    // Compares the total number of calls so far and then looks at the last one. The early return
    // also keeps the read of the last entry away from an empty list.
    auto bound = [&](std::size_t count) {
        if (MeTabLogin::bindings.size() != count)
            return false;
        const auto& last = MeTabLogin::bindings.back();
        EXPECT_EQ(last.title, jv_localized("mobile_binding"));
        EXPECT_FALSE(last.withSuccessBlock);
        return true;
    };
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("center_account"));
    settle();
    EXPECT_TRUE(bound(1)) << "the unbound phone row opens binding";

    // Changing the password needs a phone or an e-mail: the alert offers binding.
    struct Case {
        const char* button;
        std::size_t bindings;
    };
    // The counts are totals: the tap on the phone row made 1, cancel leaves it there, and the
    // binding button makes 2.
    const Case cases[] = { { "action_cancel", 1 }, { "jv_bind_phone_num_now", 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("center_changepw"));
        ASSERT_TRUE(untilMovingClock([&] { return UITestDriver::findViewWithText(jv_localized("jv_not_bind_phone_num")) != nullptr; }));
        ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized(c.button)));
        settle(1);
        EXPECT_TRUE(bound(c.bindings));
        // The alert has to be gone before the next round, or it would cover the row that is tapped
        // next.
        EXPECT_TRUE(untilMovingClock([&] { return !UITestDriver::findViewWithText(jv_localized("jv_not_bind_phone_num")); }));
    }
}

// First a failing lookup, then one that finds the page and one that finds no page. In each case
// the spinner must go and the user must be able to get back to the security page.
TEST_F(MeTabScreens, ClosingTheAccountPresentsTheRegionsPageInTheUsersLanguageAndCancelLeadsBack)
{
    // The name of the request, used both to break or hold it and to count how often the cloud
    // received it.
    constexpr const char* kLookup = "jarvo.m.app.domain.query";
    const std::string region = JarvoSmartUser::sharedInstance()->regionCode().value_or("");
    CloudSettingsCalls::publishPages(*cloud, region);
    // The lookup asks this host for the user and the region, so it is installed before the service
    // is used. The guard takes it away again.
    JVLogLibraryHost::install(std::make_shared<MeTabLookupHost>());
    // The region's list as the cloud answers it now, not as an earlier test kept it.
    JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
    // Registered by the test because TearDown resets the framework, so no test can count on a
    // service from before.
    JVModule::registService(JVDomainQueryProtocolImpl::kClassName, JVDomainQueryProtocol::kProtocolName);
    struct Restore {
        ~Restore()
        {
            // Runs before the fixture's TearDown, while the framework and the key-value store are
            // still there. The remembered answer goes too, as it belongs to this test's cloud.
            JVModule::moduleService()->unregistServiceOfProtocol(JVDomainQueryProtocol::kProtocolName);
            JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
            JVLogLibraryHost::install(nullptr);
        }
    } restore;
    auto nav = showMeTab();
    module->handleRouteWithScheme(std::nullopt, "account_and_safety", "", Value::dict());
    settle();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("center_blockup") != nullptr; }));
    // Kept as the fixed point of the test: the container is presented on it, and each round must
    // end with it on top again.
    auto securityPage = JV_TopViewController();
    ASSERT_TRUE(std::dynamic_pointer_cast<JVAccountSecurityViewController>(securityPage));
    ASSERT_TRUE(JVModule::serviceOfProtocol<JVDomainQueryProtocol>());
    // The web container the row presented, once the lookup has answered.
    auto presentedPage = [&]() -> std::shared_ptr<JVHybridContainerVC> {
        // Null until a navigation controller with exactly one page is presented, so the helper can
        // be asked again and again while waiting.
        auto shown = std::dynamic_pointer_cast<JVNavigationController>(securityPage->presentedViewController());
        if (!shown || shown->viewControllers().size() != 1)
            return nullptr;
        return std::dynamic_pointer_cast<JVHybridContainerVC>(shown->viewControllers()[0]);
    };

    // A failed lookup: the spinner goes and nothing opens.
    cloud->injectFault(CloudFault::serverError(kLookup, "SYSTEM_BUSY", "Lookups are resting"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("center_blockup"));
    // The count alone would be reached while the answer is still on its way. Together with the
    // missing spinner it says that the failure has been handled.
    ASSERT_TRUE(until([&] { return cloud->receivedCount(kLookup) == 1 && !JVProgressHUD::HUDForView(JV_MainWindow()); }));
    settle();
    EXPECT_FALSE(securityPage->presentedViewController());

    struct Case {
        const char* what;
        bool listsThePage;
        // Parts that the address must contain. An empty list stands for an empty address, that is,
        // for a page the region does not have.
        std::vector<std::string> addressHolds;
    };
    const Case cases[] = {
        { "the region's page", true, { "pages/logoff", "lang=en" } },
        // The container still opens: it says the page did not load, and cancel leads back.
        { "a region without the page", false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the region's list with one whose "faq" part is empty. This stays in the cloud
        // from here on, so this case has to be the last one.
        if (!c.listsThePage)
            CloudDomainCalls::setDomains(*cloud, region, Value::dict({ { "faq", Value::array() } }));
        // The answer of an earlier lookup is kept in the key-value store. Left there, it would be
        // used again, and the wait for a held request would run out.
        JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
        // The cloud holds the lookup until the spinner has been seen.
        cloud->injectFault(CloudFault::make(kLookup, CloudFault::Kind::Hold));
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("center_blockup"));
        // The request has reached the cloud and waits there, so the state between the tap and the
        // answer can be checked without a race.
        ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
        EXPECT_TRUE(JVProgressHUD::HUDForView(JV_MainWindow())) << "a spinner while the page is looked up";
        EXPECT_FALSE(securityPage->presentedViewController()) << "nothing opens before the answer";
        cloud->releaseHeld();
        ASSERT_TRUE(until([&] { return presentedPage() != nullptr; }));
        settle();
        EXPECT_FALSE(JVProgressHUD::HUDForView(JV_MainWindow()));
        auto page = presentedPage();
        // True on both sides or false on both: the address is empty exactly when no parts are
        // expected.
        EXPECT_EQ(page->url().empty(), c.addressHolds.empty()) << page->url();
        for (const auto& part : c.addressHolds)
            EXPECT_NE(page->url().find(part), std::string::npos) << page->url();
        // The topmost page is the web page inside the presented navigation controller and not that
        // controller itself.
        EXPECT_EQ(JV_TopViewController(), page);
        if (c.addressHolds.empty()) {
            // The notice comes after some time, so the clock is moved until the view has been
            // added to the page.
            EXPECT_TRUE(untilMovingClock([&] { return page->loadFailedView()->superview() != nullptr; }))
                << "the page says it did not load";
        }

        // The presented page's own way back: the bar's cancel item.
        ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("cancel")));
        ASSERT_TRUE(untilMovingClock([&] { return !securityPage->presentedViewController(); }));
        EXPECT_EQ(JV_TopViewController(), securityPage);
        // Checks the stack below as well, because the cancel item must close the presented page
        // without popping the security page.
        EXPECT_EQ(nav->topViewController(), securityPage);
    }
}

// Checks the switches twice: in the facts worked out for the signed-in user, and on the page
// itself, where a hidden row must not be found.
TEST_F(MeTabScreens, ABrandsRowSwitchesHideTheirRowsOnTheSecurityPage)
{
    JVModule::registService(MeTabBrandRows::kClassName, JVUserCenterConfigProtocol::kProtocolName);
    struct Unregister {
        // The class answers for the whole app while it is registered, so the guard takes it out as
        // soon as the test ends.
        ~Unregister() { JVModule::moduleService()->unregistServiceOfProtocol(JVUserCenterConfigProtocol::kProtocolName); }
    } unregister;
    // The two answers given as false arrive as hidden, while the three questions left open have to
    // count as yes.
    auto facts = JVAccountSecurityRows::factsOfSignedInUser();
    EXPECT_TRUE(facts.shown.bindAccount) << "not answered: shown";
    EXPECT_TRUE(facts.shown.changePassword);
    EXPECT_TRUE(facts.shown.gestures);
    EXPECT_FALSE(facts.shown.accountLocation);
    EXPECT_FALSE(facts.shown.terminateAccount);

    // The page as the user reaches it: the account's page, then its row.
    auto page = openAccountInfo();
    ASSERT_TRUE(page);
    // Has to follow the opening of the account page, since that is what creates the module
    // registered here.
    JVModuleManager::sharedInstance()->registRouteForImpl(module);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("center_account"));
    settle();
    ASSERT_TRUE(until([&] { return shown("center_changepw"); }));
    EXPECT_TRUE(shown("center_email"));
    EXPECT_FALSE(shown("center_blockup"));
    EXPECT_FALSE(shown("me_area"));
}

TEST(AccountSecurityLockRow, TheSwitchRowHasTheListsLook)
{
    auto cell = std::make_shared<JVAccountInfoGesureSwitchViewCell>();
    // Builds the subviews. Before this call the labels and the switch are not there to be checked.
    cell->jv_initViewIfNeeded();
    auto selected = cell->selectedBackgroundView();
    ASSERT_TRUE(selected && selected->backgroundColor());
    EXPECT_EQ(selected->backgroundColor()->argb(), 0xFFF8F8F8u);
    // The content is clear, so the grey of the selected background can be seen through it.
    EXPECT_EQ(cell->contentView()->backgroundColor()->alpha(), 0);
    // A row of 375 by 56 points, the size on which the frames below are worked out.
    cell->setFrame({ 0, 0, 375, 56 });
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel()->frame(), (CGRect { 15, 16, 275, 20 }));
    // The switch starts at 309 and ends at 360, which leaves 15 points to the right edge. The
    // title ends at 290, 19 points before the switch.
    EXPECT_EQ(cell->gestureSwitch()->frame(), (CGRect { 375 - 15 - 51, 9.5, 51, 31 })) << "its right edge 15 from the row's";
    EXPECT_EQ(cell->gestureSwitch()->accessibilityIdentifier(), "gesture_password_open");
}

// Makes each cell from its class name, as the class registry allows, and fills it from an item.
// The two gesture rows share a class and differ just in the "type" of their data.
TEST(AccountSecurityRows, EachRowMadeByItsNameFillsItsOwnTexts)
{
    // Stands before the table of cases, because one of the expected values is looked up while the
    // table is being built.
    testsupport::ScopedAppTexts texts;
    // The brand's theme, whose grey for secondary texts is not the gesture rows' grey.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    // The shared theme is kept once it has been read. Dropping it makes the next use read it from
    // the bundle set above, and the guard does the same on the way back.
    JVTheme::resetSharedTheme();
    struct Restore {
        ~Restore()
        {
            NSBundle::setMainBundle(nullptr);
            JVTheme::resetSharedTheme();
        }
    } restore;
    ASSERT_TRUE(JVTheme::theme());
    struct Case {
        const char* cls;
        Value data;
        const char* titleKey;
        std::string value;
        bool arrow;
        const char* identifier;
        // Set for the rows whose value must have the gesture rows' own grey and not the theme's.
        // The other rows are not checked for a colour.
        bool greyValue;
    };
    const Case cases[] = {
        { "JVAccountInfoRegionViewCell", Value::dict({ { "region", "Germany / Deutschland" } }), "set_center_account",
            "Germany / Deutschland", false, "me_area", false },
        { "JVAccountInfoPwdViewCell", Value::dict(), "jv_change_login_keyword", "", true, "center_changepw", false },
        { "JVAccountInfoGestureViewCell", Value::dict({ { "type", "change" } }), "jv_change_gesture", "", true,
            "center_gesture", true },
        { "JVAccountInfoGestureViewCell", Value::dict({ { "type", "setting" } }), "jv_profile_gesture",
            jv_localized("jv_gesture_not_set"), true, "center_gesture", true },
        { "JVAccountInfoCloseViewCell", Value::dict(), "terminate_account", "", true, "center_blockup", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.data.toJSON());
        auto cell = std::dynamic_pointer_cast<JVAccountInfoViewCell>(ClassRegistry::shared().create(c.cls));
        ASSERT_TRUE(cell);
        // The order is fixed: the views are built, the item is set, and cellWillAppear then fills
        // the texts from the item.
        cell->jv_initViewIfNeeded();
        auto item = std::make_shared<JVTableViewCellItem>();
        item->setCustomData(c.data);
        cell->setItem(item);
        cell->cellWillAppear();
        EXPECT_EQ(cell->titleLabel()->text(), jv_localized(c.titleKey));
        // A lookup that finds nothing would give the key on both sides of the check above, so the
        // text must also differ from its key.
        EXPECT_NE(cell->titleLabel()->text(), c.titleKey) << "a text of the tables";
        EXPECT_EQ(cell->rightLabel()->text(), c.value);
        EXPECT_EQ(!cell->arrowImageView()->isHidden(), c.arrow);
        EXPECT_EQ(cell->accessibilityIdentifier(), c.identifier);
        // The identifier is on the cell and on its content view, so a search that meets either of
        // them finds the row.
        EXPECT_EQ(cell->contentView()->accessibilityIdentifier(), c.identifier);
        if (c.greyValue) {
            EXPECT_EQ(cell->rightLabel()->textColor()->argb(), 0xFF999999u);
        }
    }
}

// The title takes the width it needs and the region gets the rest. The expected frames follow from
// margins of 16 on both sides and a gap of 10.
TEST(AccountSecurityRows, TheRegionRowsTitleKeepsItsWidthAndTheRegionGivesWay)
{
    testsupport::ScopedAppTexts texts;
    auto cell = std::make_shared<JVAccountInfoRegionViewCell>();
    cell->jv_initViewIfNeeded();
    auto item = std::make_shared<JVTableViewCellItem>();
    item->setCustomData(Value::dict({ { "region", "Germany / Deutschland / Allemagne" } }));
    cell->setItem(item);
    cell->cellWillAppear();
    // A brand's long title, longer than the plain rows let a title be.
    cell->titleLabel()->setText("Where this account and all of its homes are kept");
    cell->setFrame({ 0, 0, 375, 56 });
    cell->layoutIfNeeded();
    double wanted = cell->titleLabel()->sizeThatFits({ 375, 22 }).width;
    // Makes sure that the title is wider than 225 points, 0.6 of the row. With a shorter one the
    // test would prove nothing about the wider limit.
    ASSERT_GT(wanted, 375 * 0.6);
    CGRect title = cell->titleLabel()->frame();
    CGRect value = cell->rightLabel()->frame();
    EXPECT_DOUBLE_EQ(title.origin.x, 16);
    // The limit is 375 less 42, which is the two margins and the gap: 333. A title that reaches it
    // ends at 349, and the region starts at 359, its own right edge, with no width left.
    EXPECT_DOUBLE_EQ(title.size.width, std::min(wanted, 375.0 - 42));
    EXPECT_DOUBLE_EQ(value.origin.x, title.origin.x + title.size.width + 10);
    EXPECT_DOUBLE_EQ(value.origin.x + value.size.width, 375 - 16) << "16 from the right, no arrow";
    EXPECT_TRUE(cell->arrowImageView()->isHidden());
}

// Works on plain facts without any page or cloud, first on kinds of users and then on the brand's
// switches. Both halves compare the keys of the rows in order.
TEST(AccountSecurityRows, EachKindOfUserSeesItsRows)
{
    testsupport::ScopedAppTexts texts;
    using Facts = JVAccountSecurityRows::Facts;
    // The facts begin with phone, e-mail, country code, sign-up source, outside account name and
    // the countries with mobile sign-up, and the two flags say whether the lock is offered and
    // whether a pattern is set. An e-mail user in country 86, which is on the list, gets the phone
    // row; one in 49 does not.
    struct Case {
        const char* name;
        Facts facts;
        std::vector<std::string> keys;
    } cases[] = {
        { "e-mail only, country without mobile sign-up", { "", "a@x.test", "49", 0, "", { "86" }, false, false, "" },
            { "thirdAccount", "region", "password", "close" } },
        { "e-mail only, mobile country", { "", "a@x.test", "86", 0, "", { "86" }, false, false, "" },
            { "account", "thirdAccount", "region", "password", "close" } },
        { "neither phone nor e-mail", { "", "", "49", 0, "", { "86" }, false, false, "" },
            { "account", "region", "password", "close" } },
        { "phone and Apple sign-up", { "15112345678", "a@x.test", "49", 8, "Apple Ann", {}, false, false, "" },
            { "account", "thirdAccount", "thirdAccount", "region", "password", "close" } },
        { "registered by source 4", { "15112345678", "", "49", 4, "x", {}, false, false, "" },
            { "account", "region", "password", "close" } },
        { "lock offered, pattern set", { "15112345678", "", "49", 0, "", {}, true, true, "" },
            { "account", "region", "password", "gestureSwitch", "gestureChange", "close" } },
        { "lock offered, no pattern", { "15112345678", "", "49", 0, "", {}, true, false, "" },
            { "account", "region", "password", "gestureSetting", "close" } },
        { "lock not offered, pattern stored", { "15112345678", "", "49", 0, "", {}, false, true, "" },
            { "account", "region", "password", "close" } },
    };
    for (const auto& c : cases) {
        // Just the keys are compared, so a change in a row's texts does not break this table.
        // Selected texts are checked at the end.
        std::vector<std::string> keys;
        for (const auto& row : JVAccountSecurityRows::rowsFor(c.facts))
            keys.push_back(row.key);
        EXPECT_EQ(keys, c.keys) << c.name;
    }
    // The brand's switches, each off alone, over a user with every row.
    Facts full { "15112345678", "a@x.test", "49", 8, "Apple Ann", {}, true, true, "" };
    using Switches = Facts::Switches;
    struct Hidden {
        const char* name;
        // A pointer to the switch that the case turns off. Null turns off none and gives the full
        // list to compare the others with.
        bool Switches::*off;
        std::vector<std::string> keys;
    } hidden[] = {
        { "no switch off", nullptr,
            { "account", "thirdAccount", "thirdAccount", "region", "password", "gestureSwitch", "gestureChange", "close" } },
        { "bind account", &Switches::bindAccount, { "region", "password", "gestureSwitch", "gestureChange", "close" } },
        { "location", &Switches::accountLocation,
            { "account", "thirdAccount", "thirdAccount", "password", "gestureSwitch", "gestureChange", "close" } },
        { "password", &Switches::changePassword,
            { "account", "thirdAccount", "thirdAccount", "region", "gestureSwitch", "gestureChange", "close" } },
        { "gestures", &Switches::gestures, { "account", "thirdAccount", "thirdAccount", "region", "password", "close" } },
        { "terminate", &Switches::terminateAccount,
            { "account", "thirdAccount", "thirdAccount", "region", "password", "gestureSwitch", "gestureChange" } },
    };
    for (const auto& h : hidden) {
        // Each case starts from a fresh copy, so exactly one switch is off at a time.
        Facts facts = full;
        if (h.off)
            facts.shown.*h.off = false;
        std::vector<std::string> keys;
        for (const auto& row : JVAccountSecurityRows::rowsFor(facts))
            keys.push_back(row.key);
        EXPECT_EQ(keys, h.keys) << h.name;
    }
    // The set-up row appears when there is no pattern, so the user above could not show that the
    // switch hides it too.
    Facts noPattern = full;
    noPattern.hasPattern = false;
    noPattern.shown.gestures = false;
    for (const auto& row : JVAccountSecurityRows::rowsFor(noPattern))
        EXPECT_NE(row.key, "gestureSetting") << "the lock's set-up row goes too";

    // Refers to the user with a phone and an Apple sign-up by position. A case added before it in
    // the table would change which user is meant.
    auto apple = JVAccountSecurityRows::rowsFor(cases[3].facts);
    // Row 0 is the phone, so the two outside accounts are rows 1 and 2.
    EXPECT_EQ(apple[1].data["rightTitle"].stringValue(), "a@x.test") << "e-mail first";
    EXPECT_EQ(apple[2].data["title"].stringValue(), "Apple ID");
    EXPECT_EQ(apple[2].data["rightTitle"].stringValue(), "Apple Ann");
}

// Goes from the introduction through a refused pattern to a confirmed one and ends on the unlock
// screen. The waits differ on purpose, since some messages must still be visible when they are
// checked.
TEST_F(MeTabScreens, TheLockScreenRefusesShortPatternsAndSetsAConfirmedOne)
{
    auto nav = showMeTab();
    auto screen = std::make_shared<JVGesturePasswordViewController>(JVGesturePasswordViewController::Mode::Create);
    nav->pushViewController(screen, false);
    settle();
    // The introduction covers the grid until its button is tapped.
    auto tips = screen->tipsView();
    ASSERT_TRUE(tips);
    EXPECT_TRUE(tips->superview());
    // Node 4 is the middle one of the grid, counted from 0. Its centre is converted to window
    // coordinates, because the hit test starts at the window.
    CGPoint middle = screen->lockView()->convertPoint_toView(screen->lockView()->nodeCenter(4), nullptr);
    auto hit = window->hitTest(middle, nullptr);
    EXPECT_TRUE(hit && hit->isDescendantOfView(tips.get())) << "the grid takes no touch yet";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "gesture_tips"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("gesture_password"));
    // Looked at twice: after 0.1 seconds the introduction is still sliding, and 0.3 seconds later
    // it must have been removed.
    settle(0.1);
    EXPECT_TRUE(tips->superview()) << "it slides away first";
    settle(0.3);
    EXPECT_FALSE(tips->superview());
    // The nodes wear the module's pictures: idle, in the pattern, wrong.
    EXPECT_TRUE(samePicture(screen->lockView()->normalGestureNodeImage(),
        "JVIdentificationModule.bundle/images/gesture_node_normal"));
    EXPECT_TRUE(samePicture(screen->lockView()->selectedGestureNodeImage(),
        "JVIdentificationModule.bundle/images/gesture_node_selected_gray"));
    EXPECT_TRUE(samePicture(screen->lockView()->errorGestureNodeImage(),
        "JVIdentificationModule.bundle/images/gesture_node_selected"));
    // Puts the finger on the first node, moves it to the others in turn and lifts it. The points
    // are worked out from the grid on each call, and the short settle leaves the message standing
    // for the check that follows.
    auto draw = [&](std::vector<std::size_t> nodes) {
        auto grid = screen->lockView();
        auto at = [&](std::size_t i) { return grid->convertPoint_toView(grid->nodeCenter(i), nullptr); };
        auto touch = UITestDriver::touchDown(at(nodes[0]));
        ASSERT_TRUE(touch);
        for (std::size_t i = 1; i < nodes.size(); ++i)
            UITestDriver::touchMove(*touch, at(nodes[i]));
        UITestDriver::touchUp(*touch);
        settle(0.1);
    };
    // Three nodes are one short of the minimum, so the pattern is refused and does not count as
    // the first drawing.
    draw({ 0, 1, 2 });
    EXPECT_EQ(screen->textLabel()->text(), "Connect at least 4 points");
    // Lets the refused drawing clear before the next one starts.
    settle(1.1);
    draw({ 0, 3, 6, 7 });
    EXPECT_EQ(screen->textLabel()->text(), "Draw the pattern again");
    // The same nodes in the same order confirm the pattern. The longer wait after it covers the
    // steps that follow a success.
    draw({ 0, 3, 6, 7 });
    settle(3);
    EXPECT_TRUE(JVGesturePasswdService::hasGesturePasswd());
    EXPECT_TRUE(JVGesturePasswdService::enableGesturePasswd());
    // The pattern is handed over as its node numbers joined with commas, in the order in which
    // they were drawn.
    EXPECT_EQ(JVGesturePasswdService::verifyGesturePasswd("0,3,6,7"), JVGesturePasswdService::Verdict::Right);

    auto unlock = std::make_shared<JVGesturePasswordViewController>(JVGesturePasswordViewController::Mode::Unlock);
    // The unlock screen is made the root of the window, so the picture shows it without a
    // navigation bar above it.
    window->setRootViewController(unlock);
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "lock_screen"));
}

TEST_F(MeTabScreens, TheShareSheetOffersTheDesktopsHandOversAndClosesAfterASuccess)
{
    auto folder = std::filesystem::temp_directory_path() / ("jv-share-sheet-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The share service is shared by the process, so it gets a folder of this test's own. The
    // files found there can then come from no other share.
    JVSocialShareService::shared().setShareFolder(folder);
    auto model = std::make_shared<JVSocialShareModel>();
    model->setTitle("Lamp");
    model->setContent("My lamp");
    model->setUrl("https://example.com/lamp");
    model->setMediaType(2);

    auto nav = showMeTab();
    auto social = std::make_shared<JVSocialModuleProtocolImpl>();
    auto sheet = std::dynamic_pointer_cast<JVShareAlertController>(social->shareViewControllerWith(model));
    ASSERT_TRUE(sheet);
    std::vector<std::int64_t> types;
    for (const auto& entry : sheet->dataSource())
        types.push_back(entry["type"].intValue());
    // No platform is registered here, so the sheet has just the three hand-overs that the desktop
    // offers itself.
    EXPECT_EQ(types, (std::vector<std::int64_t> { 7, 8, 10 }));
    nav->presentViewController(sheet, false);
    settle();
    // The panel must have reached its final place at the bottom of a screen 812 points high; half
    // a point is allowed for rounding.
    EXPECT_NEAR(sheet->contentView()->frame().origin.y, 812 - JVShareAlertController::kPanelHeight, 0.5) << "risen";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "share_sheet"));
    // Each tile shows its entry's picture on the bundle's tile background.
    for (const auto& [type, picture] : { std::pair { 7, "jv_share_mail" }, { 8, "jv_share_message" }, { 10, "jv_share_more" } }) {
        SCOPED_TRACE(picture);
        auto tile = std::dynamic_pointer_cast<UIButton>(sheet->view()->viewWithAccessibilityIdentifier("share_type_" + std::to_string(type)));
        ASSERT_TRUE(tile);
        auto shown = tile->imageForState(UIControlStateNormal);
        auto expected = UIImage::imageNamed(std::string("JVSocialModule.bundle/") + picture);
        ASSERT_TRUE(shown && expected);
        ASSERT_EQ(shown->pixelWidth(), expected->pixelWidth());
        // Samples the middle row of the picture at one to four fifths of its width. For a picture
        // 100 pixels wide these are the columns 20, 40, 60 and 80.
        for (int at : { 0, 1, 2, 3 }) {
            int x = shown->pixelWidth() * (at + 1) / 5, y = shown->pixelHeight() / 2;
            EXPECT_EQ(shown->pixelAt(x, y), expected->pixelAt(x, y)) << "at " << x << "," << y;
        }
        auto background = tile->backgroundImageForState(UIControlStateNormal);
        ASSERT_TRUE(background);
        // The tile's background has a fixed size, whatever the size of the picture on it.
        EXPECT_EQ(background->size(), (CGSize { 74, 76 }));
    }

    // Type 8 writes its text into the folder, so the file proves that the share ran before the
    // sheet closed.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("share_type_8"));
    settle();
    EXPECT_TRUE(std::filesystem::exists(folder / "Message.txt"));
    EXPECT_FALSE(nav->presentedViewController()) << "a success closes the sheet";

    // The background closes it without sharing.
    auto again = social->shareViewControllerWith(model);
    nav->presentViewController(again, false);
    settle();
    // Removed before the tap, so that a share started by mistake would create the folder again and
    // be noticed below.
    std::filesystem::remove_all(folder);
    // A point above the panel, that is, on the background.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, 200 }));
    settle();
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// The first half checks how the numbers map to the screen's modes, and the second how the service
// and the store agree on the pattern and the switch.
TEST_F(MeTabScreens, TheLockServiceOpensEachScreenModeAndKeepsTheSwitch)
{
    auto nav = showMeTab();
    auto lock = std::make_shared<JVIdentificationProtocolImpl>();
    using Mode = JVGesturePasswordViewController::Mode;
    struct Case {
        std::uint64_t type;
        // No value means that the number belongs to no mode and must leave the navigation stack as
        // it is.
        std::optional<Mode> mode;
    } cases[] = { { 0, Mode::Create }, { 1, Mode::Unlock }, { 2, Mode::Change }, { 3, Mode::TurnOff }, { 4, std::nullopt } };
    for (const auto& c : cases) {
        std::size_t before = nav->viewControllers().size();
        lock->gotoGesturePasswordVCWithType(c.type);
        settle();
        auto top = std::dynamic_pointer_cast<JVGesturePasswordViewController>(nav->topViewController());
        if (!c.mode) {
            EXPECT_EQ(nav->viewControllers().size(), before) << "no screen for type " << c.type;
            // Nothing was pushed for this number, so the pop below must be skipped; it would have
            // no lock screen to remove.
            continue;
        }
        ASSERT_TRUE(top) << c.type;
        EXPECT_EQ(top->type(), *c.mode);
        nav->popViewControllerAnimated(false);
        settle();
    }

    // The pattern is stored outside the screens and may be there from before, so the test starts
    // by removing it.
    JVGesturePasswdService::removeGesturePasswd();
    EXPECT_FALSE(lock->hasGesturePasswd());
    ASSERT_TRUE(JVGesturePasswdService::setGesturePasswd("0,1,2,5"));
    EXPECT_TRUE(lock->hasGesturePasswd());
    // Switches on, off and on again, so that at least two of the three steps change something
    // whatever the state was before. Both ways of reading must agree after each step.
    for (bool on : { true, false, true }) {
        lock->gesturePasswdIsEnable(on);
        EXPECT_EQ(lock->enableGesturePasswd(), on);
        EXPECT_EQ(JVGesturePasswdService::enableGesturePasswd(), on);
    }
    // Leaves neither a pattern nor an active lock behind, as either could put a lock screen over a
    // later test.
    lock->gesturePasswdIsEnable(false);
    JVGesturePasswdService::removeGesturePasswd();
}

// The watch must look at the switch when the app comes back and not when the watch starts. That is
// why the lock is switched on after the start.
TEST_F(MeTabScreens, AWatchStartedWithTheLockOffStillLocksOnceTheUserSwitchesItOn)
{
    auto gate = JVGestureLockGate::sharedInstance();
    // The gate is shared and remembers whether the screen is locked, so it is reset before and
    // after the test.
    gate->reset();
    auto nav = showMeTab();
    auto lock = std::make_shared<JVIdentificationProtocolImpl>();
    JVGesturePasswdService::removeGesturePasswd();
    lock->gesturePasswdIsEnable(false);
    EXPECT_FALSE(lock->enableGesture()) << "off at launch";
    // Starts the watch while no pattern exists and the lock is off.
    lock->gesturePasswordWindowStart();
    ASSERT_TRUE(JVGesturePasswdService::setGesturePasswd("2,4,6,8"));
    lock->gesturePasswdIsEnable(true);

    // The moment of leaving is marked by this notification. The time until the foreground
    // notification is what the lock goes by.
    NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
    // Five minutes away in one jump: the tab's cloud loads land first, or
    // their own time-outs on this clock would end them.
    testsupport::advanceAfterLoads(*clock, 300);
    // Just layout and the main queue, without settle(), which would move the clock on beyond the
    // five minutes.
    window->layoutIfNeeded();
    NSRunLoop::runUntilIdle();
    NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
    settle();
    auto shown = std::dynamic_pointer_cast<JVGesturePasswordViewController>(nav->presentedViewController());
    // Looks for the screen itself. A gate that is merely marked as locked would still leave the
    // tab open to use.
    ASSERT_TRUE(shown) << "the lock is on the screen, not only marked";
    EXPECT_EQ(shown->type(), JVGesturePasswordViewController::Mode::Unlock);
    EXPECT_FALSE(lock->isScreenUnlock());
    gate->reset();
    lock->gesturePasswdIsEnable(false);
    JVGesturePasswdService::removeGesturePasswd();
    settle();
}

// The lock is the first screen of the launch here. Work handed to unlockTask has to wait through a
// wrong pattern and run once after the right one.
TEST_F(MeTabScreens, ALockedLaunchHoldsRoutesUntilTheRightPatternIsDrawn)
{
    auto gate = JVGestureLockGate::sharedInstance();
    gate->reset();
    ASSERT_TRUE(JVGesturePasswdService::setGesturePasswd("2,4,6,8"));
    JVGesturePasswdService::gesturePasswdIsEnable(true);
    auto lock = std::make_shared<JVIdentificationProtocolImpl>();
    ASSERT_TRUE(lock->enableGesture());
    // The service provides the screen, so the test uses the same one that a launch would be given.
    auto screen = std::dynamic_pointer_cast<JVGesturePasswordViewController>(lock->gestureViewController());
    ASSERT_TRUE(screen);
    window->setRootViewController(screen);
    settle();
    EXPECT_FALSE(lock->isScreenUnlock()) << "the launch root is a lock too";
    int routes = 0;
    // Handed over while the screen is locked. The counter shows both that it did not run early and
    // that it did not run twice.
    lock->unlockTask([&] { ++routes; });

    auto draw = [&](std::vector<std::size_t> nodes) {
        auto grid = screen->lockView();
        auto at = [&](std::size_t i) { return grid->convertPoint_toView(grid->nodeCenter(i), nullptr); };
        auto touch = UITestDriver::touchDown(at(nodes[0]));
        ASSERT_TRUE(touch);
        for (std::size_t i = 1; i < nodes.size(); ++i)
            UITestDriver::touchMove(*touch, at(nodes[i]));
        UITestDriver::touchUp(*touch);
        // Waits longer than the drawing helper of the set-up test, so the next pattern can follow
        // directly after a wrong one.
        settle(1.1);
    };
    // A pattern of valid length that differs from the stored one, so it is refused for its nodes
    // and not for being too short.
    draw({ 0, 1, 2, 5 });
    EXPECT_EQ(screen->textLabel()->text(), "The patterns do not match");
    EXPECT_FALSE(lock->isScreenUnlock());
    EXPECT_EQ(routes, 0);
    draw({ 2, 4, 6, 8 });
    EXPECT_TRUE(lock->isScreenUnlock());
    EXPECT_EQ(routes, 1) << "the held route runs once, after the unlock";
    gate->reset();
}

// Follows the number of requests through appearances, sign-ins and sign-outs. A kept list must
// save the request, and a sign-out must not leave one user's list for the next.
TEST_F(MeTabScreens, TheMoreServicesListIsKeptUntilASignOutAndAskedForOnlyWithoutOne)
{
    // Registered before the tab is shown, because its first appearance already asks for the list.
    JVModuleManager::sharedInstance()->registService(MeTabValueAdded::kClassName, JVValueAddedServiceProtocol::kProtocolName);
    ASSERT_TRUE(CloudDeviceDetailCalls::putPartnerService(cloud->store(),
        Value::dict({ { "attributeKey", "voice" }, { "remark", "Voice assistant" }, { "url", "https://partner.example/voice" },
            { "attributeSign", 3 } })));
    auto nav = showMeTab();
    ASSERT_TRUE(until([&] { return shown("me_more"); })) << "the cloud's list shows the entry";
    EXPECT_EQ(MeTabValueAdded::asked, 1);
    EXPECT_EQ(JVUserCenterMoreServices::cached()[0]["attributeKey"], Value("voice"));

    appearAgain(nav);
    EXPECT_TRUE(shown("me_more"));
    EXPECT_EQ(MeTabValueAdded::asked, 1) << "a kept list is not asked for again";
    // A sign-in finds the list still kept, so no request follows. After a sign-out the same kind
    // of event has to send one.
    NSNotificationCenter::defaultCenter().post("JVUserDidLoginSuccessNotification");
    settle();
    EXPECT_EQ(MeTabValueAdded::asked, 1) << "nor at a sign-in";

    // Each sign-out empties the list; the next sign-in or appearance asks again.
    struct Case {
        const char* signOut;
        // Either a notification to post or the word "appearance", which stands for showing the
        // screen again.
        const char* thenWhat;
    } cases[] = { { "JVUserDidLogOutNotification", "JVUserDidAutoLoginSuccessNotification" },
        { "JVUserDidForcedLogOutNotification", "appearance" } };
    int asked = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signOut);
        NSNotificationCenter::defaultCenter().post(c.signOut);
        // Checked without running the main queue, so the list has to be emptied while the
        // notification is being delivered.
        EXPECT_EQ(JVUserCenterMoreServices::cached().count(), 0u);
        if (std::string(c.thenWhat) == "appearance")
            appearAgain(nav);
        else
            NSNotificationCenter::defaultCenter().post(c.thenWhat);
        ASSERT_TRUE(until([&] { return JVUserCenterMoreServices::cached().count() == 1; }));
        // The expected total grows by one per round, to 2 and then to 3, which also rules out a
        // second request in the same round.
        EXPECT_EQ(MeTabValueAdded::asked, ++asked);
    }
    EXPECT_TRUE(shown("me_more"));
}

TEST_F(MeTabScreens, AnEmptyOrFailedMoreServicesListHidesTheEntry)
{
    // An empty answer is kept as it is, and hides the entry.
    JVModuleManager::sharedInstance()->registService(MeTabValueAdded::kClassName, JVValueAddedServiceProtocol::kProtocolName);
    // A missing list and an empty one are different here: missing means not asked yet. The removal
    // makes sure that the array awaited below comes from this answer.
    JVSLKVOperator::removeValueForKey(JVUserCenterMoreServices::kCacheKey);
    auto nav = showMeTab();
    ASSERT_TRUE(until([&] { return JVSLKVOperator::arrayValueForKey(JVUserCenterMoreServices::kCacheKey).isArray(); }));
    // The tab did ask, so the entry is absent because of the empty answer and not because no
    // question was sent.
    EXPECT_EQ(MeTabValueAdded::asked, 1);
    settle();
    EXPECT_FALSE(shown("me_more"));
    EXPECT_EQ(JVUserCenterMoreServices::cached(), Value::array());

    // A kept list shows the entry; once it is gone and the list cannot be
    // had (no value-added service), the entry goes too.
    JVUserCenterMoreServices::store(Value::array({ Value::dict({ { "attributeKey", "voice" } }) }));
    appearAgain(nav);
    EXPECT_TRUE(shown("me_more"));
    JVUserCenterMoreServices::clear();
    // Removes the value-added service too. Without this step the screen would simply ask the cloud
    // again.
    JVModuleManager::resetFramework();
    appearAgain(nav);
    EXPECT_FALSE(shown("me_more"));
}

// The button depends on the brand's configuration, so the tab is built anew for each answer.
// Without scanning the test also checks that the screen leaves the right item of the bar to
// others.
TEST_F(MeTabScreens, TheScanButtonShowsOnlyWhenTheBrandScansAndOpensTheScanner)
{
    auto routes = std::make_shared<MeTabRoutes>();
    JVModuleManager::sharedInstance()->registRouteForImpl(routes);
    struct Case {
        bool scans;
        bool button;
    } cases[] = { { false, false }, { true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scans);
        // Written before the tab is shown, as the screen reads the configuration when it sets up
        // its bar.
        brand(Value::dict({ { "is_scan_support", c.scans } }));
        auto nav = showMeTab();
        auto screen = std::dynamic_pointer_cast<JVDefaultUserCenterViewController>(nav->topViewController());
        ASSERT_TRUE(screen);
        auto item = jv_topBarRightItem(*screen);
        // An absent item counts as no button, and the check for null keeps the identifier from
        // being read in that case.
        EXPECT_EQ(item && item->accessibilityIdentifier() == "me_scan", c.button);
        if (!c.scans) {
            // An item some other part put there stays, and nothing opens.
            auto other = JVNavigationBarItem::itemWithTitle("Other");
            setJv_topBarRightItem(*screen, other);
            // Makes the screen set up its bar again. It may take away its own item, but not one
            // that it did not put there.
            screen->loadData();
            EXPECT_EQ(jv_topBarRightItem(*screen), other);
            // Calls the action directly with the foreign item, as a tap would, and expects no
            // route to be opened.
            jv_naviRightItemAction(*screen, other);
            EXPECT_TRUE(MeTabRoutes::opened.empty());
            continue;
        }
        EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "me_tab_scan"));
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("me_scan"));
        settle();
        EXPECT_EQ(MeTabRoutes::opened, std::vector<std::string> { "scan" });
    }
}

TEST_F(MeTabScreens, EachEntryTapSendsItsUsageEvent)
{
    // Registered under the name of the protocol as plain text, so the screen finds this class when
    // it looks for the analytics service.
    JVModule::registService(MeTabEvents::kClassName, "JarvoSmartAPMEventProtocol");
    struct Unregister {
        ~Unregister()
        {
            JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
            // The list is static and outlives the test, so it is emptied together with the
            // registration.
            MeTabEvents::ids.clear();
        }
    } unregister;
    brand(Value::dict({ { "is_scan_support", true } }));
    // The kept list makes the entry for more services appear, and the configuration above the scan
    // button, so each row of the table has something to tap.
    JVUserCenterMoreServices::store(Value::array({ Value::dict({ { "attributeKey", "voice" } }) }));
    auto nav = showMeTab();
    auto screen = std::dynamic_pointer_cast<JVDefaultUserCenterViewController>(nav->topViewController());
    ASSERT_TRUE(screen);
    struct Case {
        const char* identifier;
        // The whole expected list, in order. Help and scan send two events for a single tap.
        std::vector<std::string> events;
    } cases[] = {
        { "me_portrait", { JV_EVENT_10000271 } },
        { "me_family", { JV_EVENT_10000272 } },
        { "me_info", { JV_EVENT_10000273 } },
        { "me_help", { JV_EVENT_10000274, JV_EVENT_MY_HELPCENTER } },
        { "me_more", { JV_EVENT_10000276 } },
        { "me_set", { JV_EVENT_10000277 } },
        { "me_scan", { JV_EVENT_10000275, JV_EVENT_MY_SCAN_CLICK } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        // Cleared before each tap, so events from showing the tab or from the tap before do not
        // count.
        MeTabEvents::ids.clear();
        // No route module here: a tap opens nothing and the tab stays.
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(c.identifier));
        settle();
        EXPECT_EQ(MeTabEvents::ids, c.events);
        // The later taps need the tab on top, so the test stops here if a tap has opened
        // something.
        ASSERT_EQ(nav->topViewController(), screen);
    }
}

TEST_F(MeTabScreens, TheUserCenterServicePushesTheMeScreenAndIsRegisteredByTheModule)
{
    auto skin = std::make_shared<JVSmartUserCenterDefaultUISkinImpl>();
    // Lets the module register its own services, so the lookup below also proves that it offers
    // this one.
    JVModuleManager::sharedInstance()->registServiceForImpl(skin);
    auto service = JVModule::serviceOfProtocol<JVUserCenterProtocol>();
    ASSERT_TRUE(service);
    auto nav = showMeTab();
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    service->gotoUserCenterViewController();
    settle();
    // The tab, the empty page and the screen pushed by the service make three.
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<JVDefaultUserCenterViewController>(nav->topViewController()));
    // The calls passed on to services this program lacks do nothing.
    service->gotoFeedBackViewControllerWithKey("help:1", false);
    service->appUpgradeViewCheckVersion();
    settle();
    // Still three, so neither of the calls has pushed a page.
    EXPECT_EQ(nav->viewControllers().size(), 3u);
}

} // namespace
