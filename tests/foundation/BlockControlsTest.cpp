/*
 * Drives the block helpers for controls and views with simulated touches. A control keeps its
 * handlers in a table under the exact event mask they were added with, while a view keeps one tap
 * block that the next call replaces. Each tap call still adds a recognizer, so much of the
 * checking is about which recognizer wins and how often the block runs. The manual clock decides
 * when a pending double tap is given up.
 */
#include <gtest/gtest.h>

#include "foundation/blocks/JVControlWrapper.h"
#include "foundation/blocks/UIControlBlocksKit.h"
#include "foundation/blocks/UIViewBlocksKit.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// Members are initialised in the order they are declared, so the manual clock is in place before
// the window is created. A new window and clock are made for each test.
struct OnScreen : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window = [] {
        UIScreen::mainScreen()->reset();
        auto w = std::make_shared<UIWindow>();
        w->makeKeyAndVisible();
        return w;
    }();

    // Creates a view of the given type in the window and lays it out at once, so that a simulated
    // touch can find it at its frame.
    template<class V> std::shared_ptr<V> put(CGRect frame)
    {
        auto view = std::make_shared<V>(frame);
        window->addSubview(view);
        window->layoutIfNeeded();
        return view;
    }
};

} // namespace

TEST_F(OnScreen, ControlHandlersAreKeptPerExactEventMask)
{
    auto control = put<UIControl>(CGRectMake(20, 100, 200, 44));
    std::vector<std::string> heard;
    bk_addEventHandler(*control, [&](UIControl& sender) {
        // Compares addresses to prove that the handler is given the touched control itself.
        heard.push_back(&sender == control.get() ? "down" : "down from elsewhere");
    }, UIControlEventTouchDown);
    bk_addEventHandler(*control, [&](UIControl&) { heard.push_back("up 1"); }, UIControlEventTouchUpInside);
    bk_addEventHandler(*control, [&](UIControl&) { heard.push_back("up 2"); }, UIControlEventTouchUpInside);

    ASSERT_TRUE(UITestDriver::tapView(*control));
    // Touch down comes before touch up, and handlers that share a mask run in the order they were
    // added.
    EXPECT_EQ(heard, (std::vector<std::string> { "down", "up 1", "up 2" }));

    struct Case {
        unsigned mask;
        bool has;
    } before[] = {
        { UIControlEventTouchDown, true },
        { UIControlEventTouchUpInside, true },
        { UIControlEventTouchDown | UIControlEventTouchUpInside, false },
        { UIControlEventValueChanged, false },
    };
    // The combined mask reads false although each of its events has handlers: the lookup matches
    // the whole mask, not single bits.
    for (const auto& c : before)
        EXPECT_EQ(bk_hasEventHandlersForControlEvents(*control, c.mask), c.has) << c.mask;

    // A mask that combines both was never added, so it removes nothing.
    bk_removeEventHandlersForControlEvents(*control, UIControlEventTouchDown | UIControlEventTouchUpInside);
    heard.clear();
    ASSERT_TRUE(UITestDriver::tapView(*control));
    EXPECT_EQ(heard, (std::vector<std::string> { "down", "up 1", "up 2" }));

    bk_removeEventHandlersForControlEvents(*control, UIControlEventTouchDown);
    EXPECT_FALSE(bk_hasEventHandlersForControlEvents(*control, UIControlEventTouchDown));
    EXPECT_TRUE(bk_hasEventHandlersForControlEvents(*control, UIControlEventTouchUpInside));
    heard.clear();
    ASSERT_TRUE(UITestDriver::tapView(*control));
    // Removal takes all handlers of that one mask and leaves the others in their order.
    EXPECT_EQ(heard, (std::vector<std::string> { "up 1", "up 2" }));
    EXPECT_EQ(control->allControlEvents(), unsigned(UIControlEventTouchUpInside)) << "the targets went too";
}

TEST_F(OnScreen, RemovingHandlersReleasesWhatTheyCaptured)
{
    auto control = put<UIControl>(CGRectMake(20, 100, 200, 44));
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> weak = captured;
    bk_addEventHandler(*control, [captured](UIControl&) { ++*captured; }, UIControlEventValueChanged);
    // Drops the test's own reference, so from here only the stored handler keeps the integer
    // alive.
    captured.reset();
    ASSERT_FALSE(weak.expired()) << "the control's table keeps the handler";
    control->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(*weak.lock(), 1);
    bk_removeEventHandlersForControlEvents(*control, UIControlEventValueChanged);
    // Removing the handler frees its captures at once, with no later event or clock step needed.
    EXPECT_TRUE(weak.expired());
    // Sending the event with no handler left must pass without effect; the integer the handler
    // used is already gone.
    control->sendActionsForControlEvents(UIControlEventValueChanged);

    // A null handler adds nothing.
    bk_addEventHandler(*control, nullptr, UIControlEventValueChanged);
    EXPECT_FALSE(bk_hasEventHandlersForControlEvents(*control, UIControlEventValueChanged));
}

TEST(BlockControlWrapperTest, ACopyIsAnEqualWrapper)
{
    int calls = 0;
    auto control = std::make_shared<UIControl>();
    // Adds 1 only when the sender is the expected control, so the total of 2 proves that both the
    // copy and the original passed it on correctly.
    auto wrapper = JVControlWrapper::make([&](UIControl& sender) { calls += &sender == control.get(); },
        UIControlEventEditingChanged);
    auto copy = wrapper->copy();
    ASSERT_NE(copy, wrapper);
    EXPECT_EQ(copy->controlEvents(), unsigned(UIControlEventEditingChanged));
    copy->invoke(*control);
    wrapper->invoke(*control);
    EXPECT_EQ(calls, 2);
    JVControlWrapper empty;
    // A default-made wrapper has no handler, and invoking it must do nothing rather than call an
    // empty function.
    empty.invoke(*control);
    // The class must also be creatable by its name through the registry.
    EXPECT_TRUE(ClassRegistry::shared().createAs<JVControlWrapper>("JVControlWrapper"));
}

TEST_F(OnScreen, ATapRunsTheLatestBlockOnce)
{
    auto view = put<UIView>(CGRectMake(40, 200, 100, 100));
    std::vector<std::string> ran;
    bk_whenTapped(*view, [&] { ran.push_back("first"); });
    ASSERT_TRUE(UITestDriver::tapView(*view));
    EXPECT_EQ(ran, (std::vector<std::string> { "first" }));

    bk_whenTapped(*view, [&] { ran.push_back("latest"); });
    ASSERT_EQ(view->gestureRecognizers().size(), 2u) << "each call adds a recognizer";
    ran.clear();
    ASSERT_TRUE(UITestDriver::tapView(*view));
    // Two recognizers now sit on the view, but one tap gives one entry: the older recognizer
    // neither runs its old block nor repeats the new one.
    EXPECT_EQ(ran, (std::vector<std::string> { "latest" }));

    // A double tap is two single taps, each running the block once.
    ran.clear();
    // Converting with a null view gives window coordinates: the centre {50, 50} of a view at {40,
    // 200} becomes {90, 250}.
    ASSERT_TRUE(UITestDriver::tapAtPoint(view->convertPoint_toView({ 50, 50 }, nullptr), 2));
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(OnScreen, ATapWaitsForAnEarlierSingleTapRecognizerOnly)
{
    // The view's own single tap waits out a double tap, so it decides late;
    // the block's recognizer must still wait for it and then give way.
    auto view = put<UIView>(CGRectMake(40, 200, 100, 100));
    int singles = 0;
    int doubles = 0;
    auto doubleTap = std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) { ++doubles; });
    doubleTap->setNumberOfTapsRequired(2);
    auto single = std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) { ++singles; });
    // Builds a chain: the single tap waits for the double tap to fail, and the block's recognizer
    // waits for the single tap.
    single->requireGestureRecognizerToFail(doubleTap);
    view->addGestureRecognizer(doubleTap);
    view->addGestureRecognizer(single);
    int blockRuns = 0;
    bk_whenTapped(*view, [&] { ++blockRuns; });
    ASSERT_TRUE(UITestDriver::tapView(*view));
    EXPECT_EQ(blockRuns, 0) << "still waiting for the earlier single tap";
    // Just past the longest gap allowed between two taps, the double tap fails, the single tap
    // fires, and the block's recognizer gives way to it.
    clock->advance(UITapGestureRecognizer::kMaximumTapGap + 0.05);
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(blockRuns, 0) << "the earlier single tap won";

    // A double-tap recognizer alone is not waited for.
    auto other = put<UIView>(CGRectMake(200, 200, 100, 100));
    auto otherDouble = std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) { ++doubles; });
    otherDouble->setNumberOfTapsRequired(2);
    other->addGestureRecognizer(otherDouble);
    int otherRuns = 0;
    bk_whenTapped(*other, [&] { ++otherRuns; });
    ASSERT_TRUE(UITestDriver::tapView(*other));
    // The block runs at once, with no clock step, although a double tap could still follow.
    EXPECT_EQ(otherRuns, 1);
    // Both double-tap recognizers add to this counter, so zero covers the two views.
    EXPECT_EQ(doubles, 0);

    bk_whenTapped(*other, nullptr);
    // The earlier tap left this at 1; the recognizer stays on the view, so a zero after the next
    // tap shows that the block itself was cleared.
    otherRuns = 0;
    clock->advance(1);
    ASSERT_TRUE(UITestDriver::tapView(*other));
    EXPECT_EQ(otherRuns, 0) << "a null block clears the stored one";
}
