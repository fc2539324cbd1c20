/*
 * Checks how the application delegate hands the platform's calls to the module that the bundle
 * names as its application, and what a launch sets up around it. Each test writes a bundle
 * configuration first and then makes the delegate, so the module is found by its class name. The
 * test modules write a line to a shared record when they are called, and the tests look that
 * record up to see whether a call arrived. The launch tests also install a shared application, and
 * the fixture takes it away again.
 */
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModuleApplicationBlueprint.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/app/UIApplicationShortcutItem.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/modulekit/ModuleTestSupport.h"

namespace {

using moduletest::indexOf;
using moduletest::record;

// The least an application module needs: the launch call is recorded and accepted, and the root
// controller calls do nothing. Both test modules derive from it, so "app.didFinishLaunching" in
// the record proves that a launch reached whichever module was named.
class TAppModuleBase : public NSObject, public JVModuleApplicationBlueprint {
    JV_CLASS(TAppModuleBase, NSObject)
public:
    bool application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const Value&) override
    {
        record("app.didFinishLaunching");
        return true;
    }
    void reloadRootViewController() override {}
    void resetRootViewController(const std::shared_ptr<UIViewController>&) override {}
    std::shared_ptr<UIViewController> currentRootViewController() override { return nullptr; }
};

// Answers messages as an application delegate; publishes only the open-URL one.
class TTypedApp : public TAppModuleBase, public UIApplicationDelegate {
    JV_CLASS(TTypedApp, TAppModuleBase)
public:
    bool application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& a, const Value& o) override
    {
        // Both bases declare this method, so one override serves the module blueprint and the
        // delegate interface, and passes the call to the recording version.
        return TAppModuleBase::application_didFinishLaunchingWithOptions(a, o);
    }
    std::optional<bool> application_openURL_options(const App&, const std::string& url, const Value&) override
    {
        record("typed.openURL:" + url);
        return url.starts_with("kalvor://");
    }
    void applicationWillTerminate(const App&) override { record("typed.willTerminate"); }
};
JV_REGISTER_CLASS(TTypedApp);
// Registration is what publishes a method. applicationWillTerminate is overridden above but has no
// such line, and the first test relies on that difference.
JV_REGISTER_SELECTOR(TTypedApp, "application_openURL_options", &TTypedApp::application_openURL_options);

// Not an application delegate: reached by name only.
class TByNameApp : public TAppModuleBase {
    JV_CLASS(TByNameApp, TAppModuleBase)
public:
    void applicationDidEnterBackground(std::shared_ptr<UIApplication>) { record("byName.didEnterBackground"); }
};
JV_REGISTER_CLASS(TByNameApp);
// The class has no delegate interface to cast to, so this entry is the only way for the delegate
// to reach the method.
JV_REGISTER_SELECTOR(TByNameApp, "applicationDidEnterBackground", &TByNameApp::applicationDidEnterBackground);

class AppDelegateTest : public moduletest::FrameworkTest {
protected:
    // The shared application and the picture search paths are process-wide and are cleared before
    // the base fixture takes down its own state.
    void TearDown() override
    {
        UIApplication::setSharedApplication(nullptr);
        UIImage::setResourcePaths({});
        moduletest::FrameworkTest::TearDown();
    }
};

TEST_F(AppDelegateTest, AnswersWhatTheApplicationModulePublishes)
{
    makeBundle(R"({"modules": ["TTypedApp"], "application": "TTypedApp"})");
    AppDelegate delegate;
    struct Case {
        const char* selector;
        bool answers;
    };
    // The module publishes only the open-URL selector. The device token, launch and window rows
    // are true all the same, so the delegate answers those itself, while the background row is
    // false because neither side offers it.
    const Case cases[] = {
        { "application_openURL_options", true },
        { "applicationWillTerminate", false }, // implemented but not published
        { "application_didRegisterForRemoteNotificationsWithDeviceToken", true },
        { "application_didFinishLaunchingWithOptions", true },
        { "window", true },
        { "applicationDidEnterBackground", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(delegate.respondsToSelector(c.selector), c.answers) << c.selector;

    EXPECT_EQ(delegate.application_openURL_options(nullptr, "kalvor://home", {}), true);
    EXPECT_EQ(delegate.application_openURL_options(nullptr, "other://x", {}), false);
    // The call is made although the selector is not answered; the record must still lack
    // "typed.willTerminate", for which indexOf gives -1.
    delegate.applicationWillTerminate(nullptr);
    EXPECT_GE(indexOf("typed.openURL:kalvor://home"), 0);
    EXPECT_EQ(indexOf("typed.willTerminate"), -1);
}

TEST_F(AppDelegateTest, ForwardsByNameToAModuleThatIsNotADelegate)
{
    makeBundle(R"({"modules": ["TByNameApp"], "application": "TByNameApp"})");
    AppDelegate delegate;
    EXPECT_TRUE(delegate.respondsToSelector("applicationDidEnterBackground"));
    delegate.applicationDidEnterBackground(nullptr);
    EXPECT_GE(indexOf("byName.didEnterBackground"), 0);
}

TEST_F(AppDelegateTest, WithoutAnApplicationModuleNothingAnswersAndCompletionsStillRun)
{
    makeBundle(R"({"modules": []})");
    AppDelegate delegate;
    EXPECT_FALSE(delegate.respondsToSelector("application_openURL_options"));
    EXPECT_EQ(delegate.application_openURL_options(nullptr, "kalvor://home", {}), std::nullopt);
    // Starts empty, so that comparing it with false below proves the completion ran and reported
    // failure; a completion that was dropped would leave it without a value.
    std::optional<bool> handled;
    delegate.application_performActionForShortcutItem_completionHandler(nullptr, UIApplicationShortcutItem(),
        [&](bool succeeded) { handled = succeeded; });
    EXPECT_EQ(handled, false);
}

TEST_F(AppDelegateTest, LaunchMakesAWhiteKeyWindowForTheDelegateAndStartsTheModule)
{
    makeBundle(R"({"modules": ["TTypedApp"], "application": "TTypedApp"})");
    auto app = std::make_shared<UIApplication>();
    auto delegate = std::make_shared<AppDelegate>();
    app->setDelegate(delegate);
    UIApplication::setSharedApplication(app);
    // A launch makes a window only when none is key; an earlier test in
    // this process may still hold the key one, so a window of ours takes
    // that place and goes.
    std::make_shared<UIWindow>(CGRect { 0, 0, 10, 10 })->makeKeyWindow();
    // Confirms that the temporary window above gave up the key place when it was destroyed at the
    // end of its statement; the launch below depends on there being none.
    ASSERT_EQ(UIWindow::keyWindow(), nullptr);

    EXPECT_TRUE(delegate->application_didFinishLaunchingWithOptions(app, {}));
    ASSERT_NE(delegate->window(), nullptr);
    EXPECT_TRUE(delegate->window()->isKeyWindow());
    EXPECT_EQ(UIWindow::keyWindow(), delegate->window());
    EXPECT_GE(indexOf("app.didFinishLaunching"), 0);
}

TEST_F(AppDelegateTest, ALaunchWithAKeyWindowAlreadyInPlaceMakesNoOther)
{
    makeBundle(R"({"modules": ["TTypedApp"], "application": "TTypedApp"})");
    auto app = std::make_shared<UIApplication>();
    auto delegate = std::make_shared<AppDelegate>();
    app->setDelegate(delegate);
    UIApplication::setSharedApplication(app);
    // Held in a variable for the whole test, because a window that is released stops being the key
    // one and the launch would then make its own.
    auto existing = std::make_shared<UIWindow>(CGRect { 0, 0, 10, 10 });
    existing->makeKeyWindow();

    EXPECT_TRUE(delegate->application_didFinishLaunchingWithOptions(app, {}));
    // The delegate keeps no window of its own here, yet the module is still started, as the last
    // check shows.
    EXPECT_EQ(delegate->window(), nullptr);
    EXPECT_EQ(UIWindow::keyWindow(), existing);
    EXPECT_GE(indexOf("app.didFinishLaunching"), 0);
}

TEST_F(AppDelegateTest, LaunchFindsNamedPicturesInTheMainBundle)
{
    makeBundle(R"({"modules": ["TTypedApp"], "application": "TTypedApp"})");
    // A plain 4 by 4 picture is written into the bundle as a PNG file; the width of 4 read at the
    // end shows that this very file was loaded.
    auto picture = UIImage::imageWithColor(UIColor::redColor(), { 4, 4 });
    ASSERT_TRUE(picture);
    auto png = picture->pngData();
    ASSERT_TRUE(png);
    testsupport::writeFile(std::filesystem::path(NSBundle::mainBundle()->resourcePath()) / "t_dot.png",
        std::string(png->begin(), png->end()));
    // With the search paths cleared the lookup must fail first, so that the later success can only
    // come from the launch setting them.
    UIImage::setResourcePaths({});
    ASSERT_EQ(UIImage::imageNamed("t_dot"), nullptr);

    auto app = std::make_shared<UIApplication>();
    auto delegate = std::make_shared<AppDelegate>();
    app->setDelegate(delegate);
    UIApplication::setSharedApplication(app);
    ASSERT_TRUE(delegate->application_didFinishLaunchingWithOptions(app, {}));
    auto found = UIImage::imageNamed("t_dot");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pixelWidth(), 4);
}

} // namespace
