/*
 * Plays simulated touches into a key window and checks what the recognizers and controls make of
 * them. The gesture tests install a manual clock, so delays and speeds come out the same on each
 * run. A target records the states it is called with, while the recognizer's own state() also
 * shows failures, which do not reach the target. The two driver tests at the end turn to the touch
 * driver itself: the errors it returns for views it cannot reach, and its return from a tap while
 * the main queue keeps refilling.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/gestures/UISwipeGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

using State = UIGestureRecognizerState;

// Collects the states a target is called with, in order. Possible and Failed do not turn up here,
// so an empty list means that the gesture did not fire.
struct Recorder {
    std::vector<State> states;
    UIGestureRecognizer::Action action()
    {
        // The closure keeps a pointer to this recorder, which must therefore stay in place for as
        // long as the recognizer can fire.
        return [this](UIGestureRecognizer& g) { states.push_back(g.state()); };
    }
};

// The view covers the window from (50, 100) to (250, 300). The touch points in the tests are
// window coordinates, so (100, 150) is (50, 50) in the view.
std::shared_ptr<UIView> pad(const std::shared_ptr<UIWindow>& window)
{
    auto v = std::make_shared<UIView>(CGRectMake(50, 100, 200, 200));
    v->setAccessibilityIdentifier("pad");
    window->addSubview(v);
    return v;
}

} // namespace

TEST(Gestures, SingleTapWaitsOutTheDoubleTapOnTheClock)
{
    auto clock = ManualClock::install();
    auto window = uikit_test::makeKeyWindow();
    auto view = pad(window);
    Recorder single, twice;
    auto one = std::make_shared<UITapGestureRecognizer>(single.action());
    auto two = std::make_shared<UITapGestureRecognizer>(twice.action());
    two->setNumberOfTapsRequired(2);
    // The wait goes one way: the single tap is held until the double tap fails, while the double
    // tap waits for nothing.
    one->requireGestureRecognizerToFail(two);
    view->addGestureRecognizer(one);
    view->addGestureRecognizer(two);

    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 150 }));
    EXPECT_TRUE(single.states.empty()) << "held back while a second tap may come";
    clock->advance(0.2);
    EXPECT_TRUE(single.states.empty());
    // This makes 0.4 s since the tap. The double tap's limit lies between this and the 0.2 s
    // checked before.
    clock->advance(0.2);
    EXPECT_EQ(single.states, (std::vector<State> { UIGestureRecognizerStateRecognized })) << "the double tap gave up";
    EXPECT_TRUE(twice.states.empty());

    single.states.clear();
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 150 }));
    clock->advance(0.1);
    // The second tap lands slightly off the first, as a finger would, and still counts as the same
    // double tap.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 102, 151 }));
    EXPECT_EQ(twice.states, (std::vector<State> { UIGestureRecognizerStateRecognized }));
    // Long enough for a held single tap to have come out late, if it were still pending.
    clock->advance(1);
    EXPECT_TRUE(single.states.empty()) << "a double tap is not also a single one";
    EXPECT_EQ(one->state(), State::Failed);
}

TEST(Gestures, ARecognizerSwitchedOffHoldsUpNoneThatWaitForItToFail)
{
    // A root screen's swipe-back recogniser is off; a pan waiting for it
    // must still pan (a page container's drag on the root of a tab).
    auto clock = ManualClock::install();
    auto window = uikit_test::makeKeyWindow();
    auto view = pad(window);
    for (bool enabled : { false, true }) {
        SCOPED_TRACE(enabled ? "the other one on" : "the other one off");
        Recorder panned, other;
        auto pan = std::make_shared<UIPanGestureRecognizer>(panned.action());
        // This recognizer is not added to a view, so it gets no touches and cannot fail by itself.
        // That leaves the enabled flag as the one thing that differs between the rounds.
        auto waitedFor = std::make_shared<UIPanGestureRecognizer>(other.action());
        waitedFor->setEnabled(enabled);
        pan->requireGestureRecognizerToFail(waitedFor);
        view->addGestureRecognizer(pan);
        auto touch = UITestDriver::touchDown({ 150, 200 });
        ASSERT_TRUE(touch);
        for (int i = 1; i <= 5; ++i) {
            clock->advance(0.02);
            // Five steps of 20 points make 100 in all, far beyond what a pan needs to begin, so a
            // silent pan can only be one that is held back.
            UITestDriver::touchMove(*touch, { 150 - 20.0 * i, 200 });
        }
        // Switched on, the other one still sees no touches here and never fails.
        EXPECT_EQ(!panned.states.empty(), !enabled);
        UITestDriver::touchUp(*touch);
        // The view serves both rounds, so this round's pan has to go before the next one is added.
        view->removeGestureRecognizer(pan.get());
    }
}

// Answers one of the two failure questions for one recognizer pair.
struct FailureDelegate : UIGestureRecognizerDelegate {
    // Both pointers are compared for identity and not followed; the test's shared pointers own the
    // recognizers.
    UIGestureRecognizer* waiter { nullptr };
    UIGestureRecognizer* awaited { nullptr };
    bool asWaiter { true };
    // Here r is the one that would wait. For other pairs the answer is nullopt, which is no
    // opinion, rather than a firm false.
    std::optional<bool> gestureRecognizer_shouldRequireFailureOfGestureRecognizer(UIGestureRecognizer& r,
        UIGestureRecognizer& other) override
    {
        return asWaiter && &r == waiter && &other == awaited ? std::optional<bool>(true) : std::nullopt;
    }
    // The same relation asked from the other side: r is now the one waited for, so the two
    // comparisons swap roles.
    std::optional<bool> gestureRecognizer_shouldBeRequiredToFailByGestureRecognizer(UIGestureRecognizer& r,
        UIGestureRecognizer& other) override
    {
        return !asWaiter && &r == awaited && &other == waiter ? std::optional<bool>(true) : std::nullopt;
    }
};

TEST(Gestures, ADelegateCanMakeATapWaitOutTheDoubleTap)
{
    for (bool asWaiter : { true, false }) {
        SCOPED_TRACE(asWaiter ? "the waiting tap's delegate asks" : "the double tap's delegate asks");
        auto clock = ManualClock::install();
        auto window = uikit_test::makeKeyWindow();
        auto view = pad(window);
        Recorder single, twice;
        auto one = std::make_shared<UITapGestureRecognizer>(single.action());
        auto two = std::make_shared<UITapGestureRecognizer>(twice.action());
        two->setNumberOfTapsRequired(2);
        auto delegate = std::make_shared<FailureDelegate>();
        delegate->waiter = one.get();
        delegate->awaited = two.get();
        // Each round gives the delegate to one recognizer and lets it answer one question, so each
        // way of asking has to work without the other. There is no requireGestureRecognizerToFail
        // call here to help.
        delegate->asWaiter = asWaiter;
        (asWaiter ? one : two)->setDelegate(delegate);
        view->addGestureRecognizer(one);
        view->addGestureRecognizer(two);

        ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 150 }));
        EXPECT_TRUE(single.states.empty()) << "held back while a second tap may come";
        clock->advance(0.4);
        EXPECT_EQ(single.states, (std::vector<State> { UIGestureRecognizerStateRecognized })) << "the double tap gave up";

        single.states.clear();
        ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 150 }));
        clock->advance(0.1);
        ASSERT_TRUE(UITestDriver::tapAtPoint({ 102, 151 }));
        EXPECT_EQ(twice.states, (std::vector<State> { UIGestureRecognizerStateRecognized }));
        clock->advance(1);
        EXPECT_TRUE(single.states.empty()) << "a double tap is not also a single one";
    }
}

// All steps run in order on a single recognizer, so each starts from the state and the clock time
// the step before it left behind.
TEST(Gestures, LongPressStateTable)
{
    struct Step {
        const char* what;
        // The touch is passed by reference because a "finger down" step stores the new touch in it
        // for later steps to move and lift.
        std::function<void(std::shared_ptr<UITouch>&, ManualClock&)> act;
        State expected;
    };
    auto clock = ManualClock::install();
    auto window = uikit_test::makeKeyWindow();
    auto view = pad(window);
    Recorder rec;
    auto press = std::make_shared<UILongPressGestureRecognizer>(rec.action());
    view->addGestureRecognizer(press);
    std::shared_ptr<UITouch> touch;
    // The press begins at 0.4 + 0.1 = 0.5 s. Movement counts differently on each side of that
    // moment: 50 points after it give Changed, while 15 points before it make the press fail.
    Step steps[] = {
        { "finger down", [](auto& t, auto&) { t = *UITestDriver::touchDown({ 100, 150 }); }, State::Possible },
        { "not long enough", [](auto&, auto& c) { c.advance(0.4); }, State::Possible },
        { "long enough", [](auto&, auto& c) { c.advance(0.1); }, State::Began },
        { "moving on", [](auto& t, auto&) { UITestDriver::touchMove(t, { 150, 150 }); }, State::Changed },
        { "lifted", [](auto& t, auto&) { UITestDriver::touchUp(t); }, State::Ended },
        { "next press", [](auto& t, auto&) { t = *UITestDriver::touchDown({ 100, 150 }); }, State::Possible },
        { "lifted early", [](auto& t, auto& c) { c.advance(0.2); UITestDriver::touchUp(t); }, State::Failed },
        { "a wobbly press", [](auto& t, auto&) { t = *UITestDriver::touchDown({ 100, 150 }); UITestDriver::touchMove(t, { 100, 165 }); },
            State::Failed },
    };
    for (auto& s : steps) {
        s.act(touch, *clock);
        EXPECT_EQ(press->state(), s.expected) << s.what;
    }
    // The last step left its finger down.
    UITestDriver::touchUp(touch);
    // Only the first press reached the target; the two that failed added nothing.
    EXPECT_EQ(rec.states, (std::vector<State> { State::Began, State::Changed, State::Ended }));
}

TEST(Gestures, PanReportsTranslationAndVelocity)
{
    auto clock = ManualClock::install();
    auto window = uikit_test::makeKeyWindow();
    auto view = pad(window);
    view->setTransform(CGAffineTransform::makeScale(2, 2));
    Recorder rec;
    CGPoint lastTranslation, lastVelocity;
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    // The values are read inside the action, so after the drag the two variables hold what the pan
    // reported at its end. The cast holds because this target is added to a pan and nothing else.
    pan->addTarget([&](UIGestureRecognizer& g) {
        rec.states.push_back(g.state());
        auto& p = static_cast<UIPanGestureRecognizer&>(g);
        lastTranslation = p.translationInView(window.get());
        lastVelocity = p.velocityInView(window.get());
    });
    view->addGestureRecognizer(pan);
    // 100 points in ten steps over 0.5 s, so each step is 10 points in 0.05 s, or 200 points a
    // second.
    ASSERT_TRUE(UITestDriver::drag({ 150, 200 }, { 250, 200 }, 10, 0.5));
    // Stops the test here if there are too few states, since front and back need a list that is
    // not empty.
    ASSERT_GE(rec.states.size(), 3u);
    EXPECT_EQ(rec.states.front(), State::Began) << "after ten points of travel";
    EXPECT_EQ(rec.states.back(), State::Ended);
    EXPECT_NEAR(lastTranslation.x, 100, 1e-9);
    EXPECT_NEAR(lastVelocity.x, 200, 1e-6) << "ten points per 0.05 s";
    // The same finger travel measured in the view's own coordinates: 100 window points are 50
    // there.
    EXPECT_NEAR(pan->translationInView(view.get()).x, 50, 1e-9) << "the view is scaled twice";

    rec.states.clear();
    // About 5.8 points of travel, short of the ten a pan needs.
    ASSERT_TRUE(UITestDriver::drag({ 150, 200 }, { 155, 203 }, 5, 0.1));
    EXPECT_TRUE(rec.states.empty()) << "too short to be a pan";
    EXPECT_EQ(pan->state(), State::Failed);
}

TEST(Gestures, SwipesNeedDirectionDistanceAndSpeed)
{
    auto clock = ManualClock::install();
    auto window = uikit_test::makeKeyWindow();
    auto view = pad(window);
    Recorder rec;
    auto swipe = std::make_shared<UISwipeGestureRecognizer>(rec.action());
    swipe->setDirection(UISwipeGestureRecognizerDirectionLeft | UISwipeGestureRecognizerDirectionUp);
    view->addGestureRecognizer(swipe);
    // Each rejected row breaks one condition. The slow row covers the same 80 points as a good
    // swipe but takes 1 s instead of 0.2, and the slanted one goes 50 points down for 60 across.
    struct Case {
        const char* name;
        CGPoint from, to;
        double seconds;
        bool recognized;
    } cases[] = {
        { "left, quick", { 240, 200 }, { 160, 205 }, 0.2, true },
        { "up, quick", { 150, 290 }, { 145, 200 }, 0.2, true },
        { "right is not allowed", { 100, 200 }, { 200, 200 }, 0.2, false },
        { "too short", { 200, 200 }, { 170, 200 }, 0.2, false },
        { "too slow", { 240, 200 }, { 160, 200 }, 1.0, false },
        { "too slanted", { 240, 200 }, { 180, 250 }, 0.2, false },
    };
    for (const auto& c : cases) {
        // The recorder is shared by all rows, so an earlier swipe left in it would make a rejected
        // row look recognized.
        rec.states.clear();
        ASSERT_TRUE(UITestDriver::drag(c.from, c.to, 8, c.seconds));
        EXPECT_EQ(!rec.states.empty(), c.recognized) << c.name;
    }
}

TEST(Gestures, PinchScalesWithTheFingers)
{
    auto clock = ManualClock::install();
    auto window = uikit_test::makeKeyWindow();
    auto view = pad(window);
    std::vector<double> scales;
    auto pinch = std::make_shared<UIPinchGestureRecognizer>();
    pinch->addTarget([&](UIGestureRecognizer& g) { scales.push_back(static_cast<UIPinchGestureRecognizer&>(g).scale()); });
    view->addGestureRecognizer(pinch);
    ASSERT_TRUE(UITestDriver::pinch({ 150, 200 }, 40, 100));
    ASSERT_FALSE(scales.empty());
    // The scale is the finger distance relative to the start: 100 / 40 = 2.5.
    EXPECT_NEAR(scales.back(), 2.5, 1e-9);
    EXPECT_EQ(pinch->state(), State::Ended);
    // The fingers only move apart, so no reported scale may be smaller than the one before.
    EXPECT_TRUE(std::is_sorted(scales.begin(), scales.end()));
}

TEST(Gestures, RecognizedTouchesAreTakenFromTheViewButNotFromControls)
{
    auto clock = ManualClock::install();
    auto window = uikit_test::makeKeyWindow();
    auto view = pad(window);
    auto button = std::make_shared<UIButton>(CGRectMake(10, 10, 80, 40));
    button->setTitle("Go", UIControlStateNormal);
    view->addSubview(button);
    int taps = 0, presses = 0, cancels = 0;
    auto tap = std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) { ++taps; });
    view->addGestureRecognizer(tap);
    button->addTarget([&](UIControl&) { ++presses; }, UIControlEventTouchUpInside);
    button->addTarget([&](UIControl&) { ++cancels; }, UIControlEventTouchCancel);

    // The button lies inside the view that has the tap recognizer, so both could claim this touch;
    // the control wins.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Go"));
    EXPECT_EQ(presses, 1) << "the button keeps its tap";
    EXPECT_EQ(taps, 0);
    // (200, 250) is (150, 150) in the view, clear of the button, which ends at (90, 50).
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 200, 250 }));
    EXPECT_EQ(taps, 1);

    // A pan over the button takes the touch and cancels the press.
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    view->addGestureRecognizer(pan);
    // The drag starts at (30, 30) in the view, on the button, and travels 100 points. The button
    // sees a cancel instead of a touch up, so presses stays at 1.
    ASSERT_TRUE(UITestDriver::drag({ 80, 130 }, { 80, 230 }));
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(presses, 1);

    // A delegate can keep a recognizer from starting.
    struct No : UIGestureRecognizerDelegate {
        // A definite false is the veto here; the tap below then ends as Failed and its action does
        // not run.
        std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return false; }
    };
    auto no = std::make_shared<No>();
    tap->setDelegate(no);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 200, 250 }));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tap->state(), State::Failed);
}

// Each kind of obstacle has its own error code, so a failed tap tells why. The obstacles are set
// up one at a time and removed again, because one left in place would hide the next.
TEST(TestDriver, ReportsWhatItCannotReach)
{
    auto window = uikit_test::makeKeyWindow();
    auto view = pad(window);
    // Added after the pad and larger than it, so it lies on top and receives the touch meant for
    // the pad.
    auto cover = std::make_shared<UIView>(CGRectMake(0, 0, 375, 812));
    window->addSubview(cover);
    auto r = UITestDriver::tapViewWithAccessibilityIdentifier("pad");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message().find("something else"), std::string::npos) << r.error().message();
    EXPECT_EQ(UITestDriver::tapViewWithAccessibilityIdentifier("nothing").error().code(), 5);
    EXPECT_EQ(UITestDriver::tapViewWithText("Nobody").error().code(), 6);
    cover->removeFromSuperview();

    // Inside a card that takes no touches yet (an alert coming in), a button
    // is out of reach though its window's root would take the touch; a label
    // inside the button passes its touch up to the button.
    auto card = std::make_shared<UIView>(CGRectMake(0, 0, 375, 400));
    auto button = std::make_shared<UIView>(CGRectMake(20, 20, 100, 40));
    auto label = std::make_shared<UIView>(CGRectMake(0, 0, 100, 40));
    // With interaction off the label cannot be hit itself. Tapping it still succeeds below,
    // because the touch lands on the button that contains it.
    label->setUserInteractionEnabled(false);
    button->addSubview(label);
    card->addSubview(button);
    view->addSubview(card);
    card->setUserInteractionEnabled(false);
    EXPECT_EQ(UITestDriver::tapView(*button).error().code(), UITestDriver::kTouchesTakenElsewhere);
    card->setUserInteractionEnabled(true);
    EXPECT_TRUE(UITestDriver::tapView(*button));
    EXPECT_TRUE(UITestDriver::tapView(*label));
    card->removeFromSuperview();

    // The view is hidden first, while its window still shows, so code 3 speaks of the view. Once
    // the window is hidden too, a tap at a bare point finds no window to go to and gives code 1.
    view->setHidden(true);
    EXPECT_EQ(UITestDriver::tapView(*view).error().code(), 3);
    window->setHidden(true);
    EXPECT_EQ(UITestDriver::tapAtPoint({ 10, 10 }).error().code(), 1);
}

// A screen that plays video posts a frame to the main queue for ever; a tap
// must still be delivered, run what it posted, and come back.
TEST(TestDriver, ATapComesBackWhileTheMainQueueNeverEmpties)
{
    auto window = uikit_test::makeKeyWindow();
    auto view = pad(window);
    int taps = 0;
    bool postedByTheTap = false;
    auto tap = std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) {
        ++taps;
        // The block sets a local through a reference, and the check after the tap expects it to
        // have run before the driver returned.
        DispatchQueue::main()->async([&] { postedByTheTap = true; });
    });
    view->addGestureRecognizer(tap);

    auto playing = std::make_shared<bool>(true);
    std::function<void()> frame;
    int frames = 0;
    // Each frame posts the next while the flag is set, so the queue has new work whenever a frame
    // has run. The closure refers to the test's locals, including the function itself, so none may
    // run after the test has ended.
    frame = [&] {
        ++frames;
        if (*playing)
            DispatchQueue::main()->async(frame);
    };
    DispatchQueue::main()->async(frame);

    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 150 }));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(postedByTheTap);
    // More than one frame shows that the queue was indeed refilled while the tap was being
    // delivered.
    EXPECT_GT(frames, 1);

    *playing = false;
    // Runs the frame that is still queued. It finds the flag cleared and posts no successor, so
    // the queue can empty while the locals it uses still exist; with the flag set it would keep
    // refilling.
    NSRunLoop::runUntilIdle();
}
