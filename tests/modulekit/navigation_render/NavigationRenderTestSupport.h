/*
 * Turns what happens on screen into plain strings that tests can compare. Screens append the calls
 * they receive to a log, and the reader functions at the end translate the items built by the kit
 * back into titles. WindowFixture sets up state shared by the whole process, such as the clock,
 * the main screen and the image paths, anew for every test. A test declares a bar, pushes the
 * screen, calls settle() and only then reads.
 */
#pragma once
// Shared pieces of the navigation rendering tests: a key window on the
// default screen with the manual clock, and a screen that records what
// the kit tells it and answers the bar hooks as a test asks.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNaviTransitionProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/UIViewJVFrame.h"

namespace navrender_test {

using Log = std::vector<std::string>;

class Screen : public UIViewController, public JVNavigationBarScreenProtocol, public JVNaviTransitionProtocol {
public:
    // Without a log argument, each screen gets a new list of its own. Passing the fixture's log
    // puts several screens into one list, which keeps the order of calls between them.
    explicit Screen(std::string name, std::shared_ptr<Log> log = std::make_shared<Log>())
        : m_name(std::move(name))
        , m_log(std::move(log))
    {
    }
    const std::string& name() const { return m_name; }

    // JVNavigationBarScreenProtocol.
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override
    {
        // Logged before the veto is looked at, so a tap leaves its entry even when the screen
        // refuses to go back.
        note("back");
        if (!vetoBack)
            JVNavigationBarScreenProtocol::jv_naviBackItemAction(item);
    }
    // The three respondsTo answers come from flags that start as false. The action hooks log
    // regardless of them, so a call made in spite of a false answer would show up in the log.
    bool respondsToNaviRightItemAction() const override { return answersRight; }
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override { note("screenRight " + item->normalTitle().value_or("")); }
    bool respondsToNaviLeftItemAction() const override { return answersLeft; }
    void jv_naviLeftItemAction(const JVNavigationBarItemPtr& item) override { note("screenLeft " + item->normalTitle().value_or("")); }
    bool respondsToNaviCenterItemAction() const override { return answersCenter; }
    void jv_naviCenterItemAction(const JVNavigationBarItemPtr& item) override { note("screenCenter " + item->normalTitle().value_or("")); }
    std::optional<bool> jv_naviPopGestureShouldBegin() override { return popGestureAnswer; }

    // JVNaviTransitionProtocol.
    void jv_naviWillPushViewController(const std::shared_ptr<UIViewController>& pushed) override
    {
        // The cast gives null for a screen of another class, which is then logged as "?": a
        // PlainScreen pushed from R is written as "R.willPush ?".
        auto* s = dynamic_cast<Screen*>(pushed.get());
        note("willPush " + (s ? s->name() : std::string("?")));
    }
    // The coordinator is only tested for null, here and in the next hook. P logs
    // "P.prepare(animated)" when there is one and "P.prepare" when there is none.
    void jv_naviTransitionPrepare(UIViewControllerTransitionCoordinator* c) override { note(c ? "prepare(animated)" : "prepare"); }
    void jv_naviTransitioning(UIViewControllerTransitionCoordinatorContext* c) override { note(c ? "transitioning(animated)" : "transitioning"); }
    void jv_navitransitionFinish(UIViewControllerTransitionCoordinatorContext* c) override
    {
        // A cancelled transition is also an animated one, so the cancelled case is tested first
        // within a present context. A null context gives a bare "finish".
        note(c ? (c->isCancelled() ? "finish(cancelled)" : "finish(animated)") : "finish");
    }

    bool vetoBack { false };
    bool answersRight { false };
    bool answersLeft { false };
    bool answersCenter { false };
    // Empty leaves the decision to the kit, true lets the gesture begin and false stops it.
    std::optional<bool> popGestureAnswer;
    std::shared_ptr<Log> log() const { return m_log; }

private:
    // Adds the name and the dot, so hooks pass just the event: P and "finish" become "P.finish".
    void note(const std::string& what) { m_log->push_back(m_name + "." + what); }
    std::string m_name;
    std::shared_ptr<Log> m_log;
};

// A screen of the platform's own kind: the kit leaves its bar alone.
class PlainScreen : public UIViewController { };

struct WindowFixture : ::testing::Test {
    void SetUp() override
    {
        // Installed before the window and any controller exist, so nothing a test creates starts
        // out on a different clock.
        clock = ManualClock::install();
        UIApplication::setSharedApplication(nullptr);
        // Tests may change the bounds and insets of this shared screen, so each one begins by
        // undoing what an earlier test left.
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        // The kit's default back image.
        UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
    }
    void TearDown() override
    {
        // The controllers leave the window first, then queued work runs, and only then are the
        // image paths cleared. Work that runs late can thus still find its images.
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        UIImage::setResourcePaths({});
    }
    // Time moves before layout, so that changes made at the end of an animation are included in
    // the frames. An animation longer than the given seconds is still running on return.
    void settle(double seconds = 1)
    {
        clock->advance(seconds);
        window->layoutIfNeeded();
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    // Googletest creates a new fixture object for each test, so this list starts empty every time.
    std::shared_ptr<Log> log { std::make_shared<Log>() };
};

inline JVNavigationBarItemPtr titled(const std::string& title) { return JVNavigationBarItem::itemWithTitle(title); }

} // namespace navrender_test

#include "modulekit/navigation/render/JVNavigationBarCustomButton.h"
#include "modulekit/navigation/render/JVNavigationBarItemContainer.h"
#include "modulekit/navigation/render/JVUIBarButtonItem.h"
#include "platform/uikit/controllers/UIBarButtonItem.h"
#include "platform/uikit/controllers/UINavigationItem.h"

namespace navrender_test {

// The titles of the kit's buttons in a group of bar button items, left to right.
inline std::vector<std::string> groupTitles(const UINavigationItem::Items& items)
{
    std::vector<std::string> out;
    for (const auto& item : items) {
        // Items that hold no kit container are passed over. An empty result therefore does not
        // prove that the group has no items.
        auto container = std::dynamic_pointer_cast<JVNavigationBarItemContainer>(item->customView());
        if (!container)
            continue;
        // Titles come out in subview order. A title wins over an image, an image without a title
        // gives "<image>", and a button with neither gives an empty string.
        for (const auto& v : container->subviews())
            if (auto b = std::dynamic_pointer_cast<JVNavigationBarCustomButton>(v))
                out.push_back(b->currentTitle().value_or(b->currentImage() ? "<image>" : ""));
    }
    return out;
}

inline std::vector<std::string> rightTitles(UIViewController& screen) { return groupTitles(screen.navigationItem()->rightBarButtonItems()); }
inline std::vector<std::string> leftTitles(UIViewController& screen) { return groupTitles(screen.navigationItem()->leftBarButtonItems()); }
inline std::string centerTitle(UIViewController& screen)
{
    auto b = std::dynamic_pointer_cast<JVNavigationBarCustomButton>(screen.navigationItem()->titleView());
    // The empty string stands for three cases: no title view, a title view of another class such
    // as a label, and a button without a title.
    return b ? b->currentTitle().value_or("") : "";
}

} // namespace navrender_test
