/*
 * Builds a signed-out app for each test and puts the process-wide state back afterwards. SetUp
 * swaps in an edited copy of the bundle, resets the module framework so that it starts from that
 * copy, registers the login modules and opens a key window before the first screen is chosen. The
 * module framework knows the application service by class name, so the window reaches it through a
 * file-level pointer. reloadRoot() asks that service to pick the home or the login screen. The
 * input helpers act and then let the clock run, while waitFor() is for answers from the cloud.
 */
#include "tests/features/account/login/LoginFlowFixture.h"

#include "features/account/login/JVLoginBaseController.h"
#include "features/account/login/JVLoginModuleAppleAuthorizationController.h"
#include "features/account/login/JVLoginModuleDefaultUISkinImpl.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleApplicationBlueprint.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include <filesystem>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"
#include "tests/support/ClockWaits.h"

namespace {

// Weak, so the fixture alone decides how long the window lives; once it is gone, the application
// service finds nothing and leaves the screen alone.
std::weak_ptr<UIWindow> g_window;

class TestLoginApplication : public NSObject, public JVModuleApplicationBlueprint {
    JV_CLASS(TestLoginApplication, NSObject)
public:
    bool application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const Value&) override
    {
        return true;
    }
    // Chooses by the sign-in state at the moment of the call, so it has to be called again after
    // each change. If no login service is registered, root stays null and the current screen
    // remains.
    void reloadRootViewController() override
    {
        std::shared_ptr<UIViewController> root;
        if (JarvoSmartUser::sharedInstance()->isLogin()) {
            root = std::make_shared<UIViewController>();
            root->view()->setAccessibilityIdentifier("home_root");
            root->view()->setBackgroundColor(UIColor::whiteColor());
        } else if (auto login = JVModule::serviceOfProtocol<JVModuleMainLoginProtocol>()) {
            root = login->mainLoginViewController().controller;
        }
        resetRootViewController(root);
    }
    void resetRootViewController(const std::shared_ptr<UIViewController>& controller) override
    {
        auto window = g_window.lock();
        if (!window || !controller)
            return;
        window->setRootViewController(JVNavigationController::initWithRootViewController(controller));
        window->makeKeyAndVisible();
    }
    std::shared_ptr<UIViewController> currentRootViewController() override
    {
        auto window = g_window.lock();
        return window ? std::dynamic_pointer_cast<UIViewController>(window->rootViewController()) : nullptr;
    }
};
JV_REGISTER_CLASS(TestLoginApplication);

} // namespace

void LoginFlowFixture::SetUp()
{
    AccountCloudFixture::SetUp();
    NSLocale::setPreferredLanguages(std::vector<std::string> { "en" });
    NSLocale::setCurrentLocaleIdentifier("en_DE");
    // The default brand's bundle with a module list of the login modules
    // and the test's application module.
    auto bundle = tmp / "Brand.app";
    std::filesystem::copy(testsupport::sourceDir() / "app/bundle", bundle, std::filesystem::copy_options::recursive);
    std::filesystem::remove(bundle / "config_modules.json");
    testsupport::writeFile(bundle / "config_modules.json",
        R"({"modules": ["TestLoginApplication", "JVLoginModuleDefaultUISkinImpl", "JVLoginModuleBizKitImpl"], "application": "TestLoginApplication"})");
    NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.string()));
    // Its pictures are searched as the app searches them.
    m_savedPicturePaths = UIImage::resourcePaths();
    UIImage::addResourcePath(bundle);
    // The texts come from this bundle, whatever an earlier test left registered.
    JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
    // Both resets follow the change of the main bundle, so that instances made from now on start
    // from the edited module list and not from an earlier test's.
    JVCustomConfig::resetSharedInstance();
    JVModuleManager::resetFramework();
    auto manager = JVModuleManager::sharedInstance();
    for (const char* cls : { "JVLoginModuleDefaultUISkinImpl", "JVLoginModuleBizKitImpl" }) {
        auto module = JVModule::moduleImplOfClass(cls);
        ASSERT_TRUE(module) << cls;
        manager->registServiceForImpl(module);
        manager->registRouteForImpl(module);
        manager->registNotifyForImpl(module);
    }
    auto keychain = std::make_shared<JVLoginKeychain>((tmp / "keychain").string());
    JVLoginModuleAppleAuthorizationController::sharedInstance()->setKeychain(keychain);

    window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    // Has to precede reloadRoot(), which shows nothing while this pointer is empty.
    g_window = window;
    // Key before the first screen loads, as the app's window is: the bars'
    // heights read its safe area, not whichever window an earlier test left.
    window->makeKeyAndVisible();
    account = makeAccount();
    reloadRoot();
    settle();
}

void LoginFlowFixture::TearDown()
{
    // Alerts go first, while the window and the clock still exist to finish their closing
    // animations.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    if (window) {
        window->setRootViewController(nullptr);
        window->setHidden(true);
    }
    window.reset();
    JVModuleManager::resetFramework();
    // Must come before the language loader is registered again, because mainBundle() would
    // otherwise still return the brand bundle that is about to be deleted.
    NSBundle::setMainBundle(nullptr);
    UIImage::setResourcePaths(m_savedPicturePaths);
    // The brand bundle goes with the test's folder; never leave it registered.
    JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
    JVCustomConfig::resetSharedInstance();
    NSLocale::setCurrentLocaleIdentifier(std::nullopt);
    NSLocale::setPreferredLanguages(std::nullopt);
    AccountCloudFixture::TearDown();
}

void LoginFlowFixture::reloadRoot()
{
    if (auto app = JVModule::applicationService())
        app->reloadRootViewController();
}

bool LoginFlowFixture::waitFor(const std::function<bool()>& done)
{
    return testsupport::waitMovingClock(*clock, done, 0.05, 20.0);
}

void LoginFlowFixture::settle(double seconds)
{
    // Small steps let work that schedules further work run in turn. settle(0.5) takes five steps;
    // settle(1.0) takes eleven, because ten additions of 0.1 end just below 1.
    for (double t = 0; t < seconds; t += 0.1) {
        clock->advance(0.1);
        NSRunLoop::runUntilIdle();
    }
    UITestDriver::waitForIdle(1);
}

bool LoginFlowFixture::tap(const std::string& identifier)
{
    // A card still sliding in takes no touches yet: wait for it as a person would.
    Status tapped;
    waitFor([&] {
        tapped = UITestDriver::tapViewWithAccessibilityIdentifier(identifier);
        // Only a touch taken elsewhere is tried again. Any other error, such as an unknown
        // identifier, ends the wait at once and not after 20 seconds.
        return tapped || tapped.error().code() != UITestDriver::kTouchesTakenElsewhere;
    });
    settle(0.5);
    return bool(tapped);
}

bool LoginFlowFixture::tapText(const std::string& text)
{
    bool ok = bool(UITestDriver::tapViewWithText(text));
    settle(0.5);
    return ok;
}

bool LoginFlowFixture::type(const std::string& identifier, const std::string& text)
{
    auto view = UITestDriver::findViewWithAccessibilityIdentifier(identifier);
    if (!view || !view->becomeFirstResponder())
        return false;
    // Typing adds to what the field already holds: "short" followed by "77" leaves "short77".
    bool ok = bool(UITestDriver::typeText(text));
    settle(0.2);
    return ok;
}

bool LoginFlowFixture::openRoute(const std::string& route, const Value& params, bool outside)
{
    auto routes = JVModule::routeService();
    // True means that the route was taken, not that a screen opened; a route refused for its
    // outside origin can still return true.
    bool ok = routes && routes->openRoute(route, params, outside ? JVRouteOrigin::External : JVRouteOrigin::App);
    settle(0.6);
    return ok;
}

std::shared_ptr<UIViewController> LoginFlowFixture::top() const { return JV_TopViewController(); }

bool LoginFlowFixture::isHome() const
{
    auto screen = top();
    // isViewLoaded() is asked first because view() would load the view of a controller that has
    // not been shown yet.
    return screen && screen->isViewLoaded() && screen->view()->accessibilityIdentifier() == "home_root";
}

bool LoginFlowFixture::visible(const std::string& identifier) const
{
    return UITestDriver::findViewWithAccessibilityIdentifier(identifier) != nullptr;
}

void LoginFlowFixture::signInDirectly()
{
    Road road = run([&](Done d, Failure f) { user->loginByEmail(kCountry, kEmail, kPassword, d, f); });
    ASSERT_TRUE(road.succeeded);
    // The SDK login bypasses the login screens, so the modules are told of it by hand. A failed
    // ASSERT above leaves only this helper, which is why tests check isHome() after it.
    if (auto notify = JVModule::notifyService())
        notify->triggerNotify_withUserInfo("userDidLoginSuccess", Value());
    reloadRoot();
    settle();
}

bool LoginFlowFixture::coverShown() const
{
    for (const auto& view : window->subviews())
        if (view->accessibilityIdentifier() == JVLoginBaseController::kCoverIdentifier)
            return true;
    return false;
}
