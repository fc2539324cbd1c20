/*
 * Supplies the fixture the navigation tests derive from, plus two kinds of screen for them to
 * show. Setup replaces process-wide state such as the main bundle and image paths, and teardown
 * puts the image paths back and clears the bundle. A derived fixture with its own SetUp or
 * TearDown therefore has to call these as well.
 */
#pragma once
// A key window, the app's bundle as main bundle (for the back chevron),
// the manual clock, and screens whose class names are their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/TestSupport.h"

namespace navtest {

class Screen : public UIViewController {
    JV_CLASS(JVTestScreen, UIViewController)
};

// A screen that answers the tap hooks and counts what it got.
class ActionScreen : public UIViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVTestActionScreen, UIViewController)
public:
    // Lets a test switch the centre hook off at run time, so that one class can play both a screen
    // that handles the tap and one that does not.
    bool respondsToNaviCenterItemAction() const override { return answersCenter; }
    void jv_naviCenterItemAction(const JVNavigationBarItemPtr&) override { ++centerTaps; }
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override
    {
        // Counted before the tap is passed on, so the count holds whether or not `leaves` hands it
        // to the protocol's own implementation.
        ++backTaps;
        if (leaves)
            JVNavigationBarScreenProtocol::jv_naviBackItemAction(item);
    }
    // A definite "no", which differs from an empty optional that gives no answer.
    std::optional<bool> jv_naviPopGestureShouldBegin() override { return false; }

    bool answersCenter { true };
    bool leaves { false };
    int centerTaps { 0 };
    int backTaps { 0 };
};

struct Fixture : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        UIApplication::setSharedApplication(nullptr);
        bundleDir = (testsupport::sourceDir() / "app" / "bundle").string();
        NSBundle::setMainBundle(NSBundle::bundleWithPath(bundleDir));
        // Must be read before the next line replaces the paths, since teardown restores this copy.
        savedImagePaths = UIImage::resourcePaths();
        UIImage::setResourcePaths({ bundleDir });
        // The main screen is shared by the whole process and may carry changes from an earlier
        // test.
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // Takes the screens out of the window first, while the bundle and image paths they were
        // built with are still in place.
        window->setRootViewController(nullptr);
        UIImage::setResourcePaths(savedImagePaths);
        NSBundle::setMainBundle(nullptr);
    }

    static std::shared_ptr<Screen> screen(const std::string& title = {})
    {
        auto s = std::make_shared<Screen>();
        // Without a title the setter is not called at all, so the screen keeps its untouched state
        // instead of an empty title.
        if (!title.empty())
            s->UIViewController::setTitle(title);
        return s;
    }

    // A navigation stack of `count` screens, shown in the window.
    std::vector<std::shared_ptr<UIViewController>> stack(std::size_t count)
    {
        // Ordered from bottom to top: for stack(2), screens[1] is the one on top. The result also
        // keeps the screens alive for the test.
        std::vector<std::shared_ptr<UIViewController>> screens;
        for (std::size_t i = 0; i < count; ++i)
            screens.push_back(screen());
        // Replaces the controller of an earlier call, so `nav` refers to the latest stack.
        nav = std::make_shared<UINavigationController>();
        nav->setViewControllers(screens, false);
        window->setRootViewController(nav);
        return screens;
    }

    // A main bundle whose Info.plist holds `entries` (XML plist body).
    void useInfoPlist(const std::string& entries)
    {
        // Kept in a member because the directory has to outlive this call. A second call replaces
        // it with a new one.
        plistDir = std::make_unique<testsupport::TempDir>();
        // `entries` goes in without escaping, so it must already be valid plist XML, with keys
        // followed by their values.
        testsupport::writeFile(plistDir->path() / "Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n");
        // Replaces the main bundle only; the image paths still lead to the app's bundle directory.
        NSBundle::setMainBundle(NSBundle::bundleWithPath(plistDir->path().string()));
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::string bundleDir;
    std::vector<std::filesystem::path> savedImagePaths;
    std::unique_ptr<testsupport::TempDir> plistDir;
};

} // namespace navtest
