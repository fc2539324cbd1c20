/*
 * Gives the skin tests a common stage and a way to see what a view reports. A test puts its view
 * in the window, hands it events as the delegate, and calls settle() after each change so that
 * timers, layout and queued work are done before it checks anything. Much of what SetUp changes is
 * shared by the whole process, so TearDown puts the image loader, the picture paths, the language
 * bundle and the screen back.
 */
#pragma once
// The skin tests' window: a 375 x 667 screen, the manual clock, the app's
// strings and pictures, the default skin bound, and a recorder of the
// component events in the order they arrive.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/home/skin/JVSHCommonIViewCallback.h"
#include "features/home/skin/JVSHWebImage.h"
#include "features/home/skin/JVSmartHouseDefaultUISkinImpl.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/TestSupport.h"

// Turns each callback into a short word, so a test can compare a whole run of events with one
// list.
struct SkinEvents : JVSHCommonIViewCallback {
    std::vector<std::string> seen;
    // Filled together with seen, one sender for each event at the same index. These are plain
    // pointers that keep no view alive, so they serve for comparing only.
    std::vector<const UIView*> senders;
    std::vector<std::string> scenes;
    // The text is copied into a string at once. The tab event relies on this, because it passes
    // the characters of a temporary: index 2 is recorded as "tab 2".
    void note(const char* event, UIView& sender)
    {
        seen.push_back(event);
        senders.push_back(&sender);
    }
    void viewComponentTriggerShowWeatherInfoAction(UIView& v) override { note("weather", v); }
    void viewComponentTriggerNetworkCheck(UIView& v) override { note("network", v); }
    void viewComponentTriggerShowMoreOptionAction(UIView& v) override { note("show", v); }
    void viewComponentTriggerMoreOptionDismissDeviceAction(UIView& v) override { note("dismiss", v); }
    void viewComponentTriggerSortTypeDeviceAction(UIView& v) override { note("layout", v); }
    void viewComponentTriggerSortDeviceGroupAction(UIView& v) override { note("order", v); }
    void viewComponentTriggerAllRoomsAction(UIView& v) override { note("rooms", v); }
    void viewComponentTriggerUserIconAction(UIView& v) override { note("user", v); }
    void viewComponentTriggerHomeSelectAction(UIView& v) override { note("homes", v); }
    void viewComponentTriggerVoiceControlAction(UIView& v) override { note("voice", v); }
    void viewComponentTriggerIpcControlAction(UIView& v) override { note("camera", v); }
    void viewComponentTriggerAddDeviceAction(UIView& v) override { note("add", v); }
    void tabHoverTabDidChange_tabIndex(UIView& v, std::size_t index) override { note(("tab " + std::to_string(index)).c_str(), v); }
    // Adds the item's name to scenes as well as the event to seen. scenes grows only here, so its
    // indexes do not match those of seen when other events are mixed in.
    void viewComponent_didTappedSceneItem(UIView& v, const JVHISceneItemEntity& item) override
    {
        note("scene", v);
        scenes.push_back(item.name);
    }
};

class SkinViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed time, a fixed screen and a scale of 1 keep sizes and timing the same on every
        // machine.
        clock = ManualClock::install(1'700'000'000.0);
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        auto bundle = NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string());
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(bundle, "en");
        UIImage::addResourcePath(testsupport::sourceDir() / "app" / "bundle");
        JVSmartHouseDefaultUISkinImpl::bindDefaultSkin();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        events = std::make_shared<SkinEvents>();
    }
    void TearDown() override
    {
        // Goes first because a test's loader may hold references to the fixture or to the test's
        // locals, which must not be reachable once the test is over.
        jvsh_setWebImageLoader(nullptr);
        // The window is released before the run loop is emptied, so work queued by its release
        // still runs while the pictures and strings are registered.
        window.reset();
        NSRunLoop::runUntilIdle();
        UIImage::setResourcePaths({});
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
        UIScreen::mainScreen()->reset();
    }
    // Time moves first, then layout runs on what the timers changed, and last the work that is
    // still queued is carried out.
    void settle(double seconds = 1)
    {
        clock->advance(seconds);
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<SkinEvents> events;
};
