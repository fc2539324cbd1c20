/*
 * Checks the ready-made view animations (fades, slides, a shake, photo zooms and a card press) by
 * running each on one view in a window and sampling the presented layer on a held clock. A typical
 * test checks the start value right after the call, a point on the way, and the end value once the
 * duration has passed. Some tests reuse the view for several animations, so each run has to
 * finish, or the frame be set again, before the next. Completion blocks write to locals that the
 * tests read after stepping time.
 */
#include <gtest/gtest.h>

#include "modulekit/transition/UIViewJVAnimation.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// These read what is on screen at the clock's time. view.frame() may already hold the end value
// while the animation is still under way.
CGRect shownFrame(const UIView& view) { return view.layer()->presentationState().frame(); }
double shownAlpha(const UIView& view) { return view.layer()->presentationState().opacity; }

// Offers a 200 by 100 view at (10, 500) on a 375 by 812 screen. Its centre lies at y 550, the
// point the shake test counts from.
class UIViewJVAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        UIApplication::setSharedApplication(nullptr);
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 812));
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        view = std::make_shared<UIView>(CGRect::make(10, 500, 200, 100));
        // The view joins the window before any animation, because the slides and the card press
        // depend on its surroundings.
        window->addSubview(view);
    }
    void TearDown() override
    {
        window->setHidden(true);
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> view;
};

TEST_F(UIViewJVAnimationTest, FadesStartFromTheirEndAndTakeTheirTime)
{
    std::optional<bool> finished;
    jv_fadeIn(*view);
    EXPECT_DOUBLE_EQ(shownAlpha(*view), 0) << "a visible view first turns transparent";
    clock->advance(0.15);
    // Halfway through the default 0.3 s; the wide bounds leave room for the easing curve.
    EXPECT_GT(shownAlpha(*view), 0.2);
    EXPECT_LT(shownAlpha(*view), 0.8);
    // Durations are single precision: 0.3 is a hair longer.
    clock->advance(0.15);
    EXPECT_NEAR(shownAlpha(*view), 1, 1e-6);

    // The view's alpha is set to 0.3, yet the fade out is expected to start from 1: it ignores the
    // current value.
    view->setAlpha(0.3);
    jv_fadeOutWithDuration(*view, 0.5f, [&](bool f) { finished = f; });
    EXPECT_NEAR(shownAlpha(*view), 1, 1e-9);
    clock->advance(0.4);
    EXPECT_GT(shownAlpha(*view), 0);
    // The optional is still empty here, which shows that the block has not run. Its value is
    // checked after the end.
    EXPECT_FALSE(finished);
    // The extra microsecond keeps rounding in 0.4 + 0.1 from stopping just short of the end.
    clock->advance(0.1 + 1e-6);
    EXPECT_DOUBLE_EQ(shownAlpha(*view), 0);
    EXPECT_EQ(finished, true);

    // This one animates the background colour and not the view's alpha: black from fully clear to
    // 0.6.
    jv_fadeInWithAlpha(*view);
    EXPECT_DOUBLE_EQ(view->layer()->presentationState().backgroundColor->alpha(), 0);
    clock->advance(0.3);
    auto shade = view->layer()->presentationState().backgroundColor;
    EXPECT_NEAR(shade->alpha(), 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(shade->red(), 0);
}

TEST_F(UIViewJVAnimationTest, SlidesMoveOneCoordinateOnTheDefaultCurve)
{
    // Each case gives the expected frame right after the call and at the end. The frame the view
    // had before is the same for all.
    struct Case {
        const char* name;
        std::function<void(UIView&)> run;
        CGRect start;
        CGRect end;
    };
    // Ends follow from the screen and the view: a push goes from x 375 to 0, and a present rises
    // from 812 to 812 - 100 = 712. The dismissal starts at 712 even though the view stands at 500.
    const Case cases[] = {
        { "push", [](UIView& v) { jv_push(v); }, CGRect::make(375, 500, 200, 100), CGRect::make(0, 500, 200, 100) },
        { "present", [](UIView& v) { jv_present(v); }, CGRect::make(10, 812, 200, 100), CGRect::make(10, 712, 200, 100) },
        { "dismiss from anywhere", [](UIView& v) { jv_dismissModal(v); }, CGRect::make(10, 712, 200, 100),
            CGRect::make(10, 812, 200, 100) },
        { "present in the superview", [](UIView& v) { jv_presentFromSuperView(v); }, CGRect::make(10, 812, 200, 100),
            CGRect::make(10, 712, 200, 100) },
    };
    for (const auto& c : cases) {
        // Resets the view, since the previous case left it at its own end frame.
        view->setFrame(CGRect::make(10, 500, 200, 100));
        c.run(*view);
        EXPECT_EQ(shownFrame(*view), c.start) << c.name;
        clock->advance(0.075);
        // Ease in and out: a quarter of the time covers less than a quarter of the way.
        CGRect quarter = shownFrame(*view);
        // Only one coordinate changes, so adding both differences gives the distance covered. A
        // push has 375 points to go and must be under 93.75 here; the vertical slides have 100 and
        // must be under 25.
        double done = std::abs(quarter.minX() - c.start.minX()) + std::abs(quarter.minY() - c.start.minY());
        double whole = std::abs(c.end.minX() - c.start.minX()) + std::abs(c.end.minY() - c.start.minY());
        EXPECT_GT(done, 0) << c.name;
        EXPECT_LT(done, whole / 4) << c.name;
        clock->advance(0.225);
        EXPECT_EQ(shownFrame(*view), c.end) << c.name;
        // The view's own frame must match too, so that it stays in place once the animation is
        // gone.
        EXPECT_EQ(view->frame(), c.end) << c.name;
    }
}

TEST_F(UIViewJVAnimationTest, VerticalMoveWaitsForItsDelay)
{
    std::optional<bool> finished;
    // The arguments are 0.5 s of movement, 40 points up and a delay of 0.2 s. The view's frame
    // jumps to 500 - 40 = 460 at once, while the screen still shows 500.
    jv_verticalMoveWithDuration_distance_delay_completion(*view, 0.5f, 40, 0.2f, [&](bool f) { finished = f; });
    EXPECT_DOUBLE_EQ(view->frame().minY(), 460);
    clock->advance(0.2);
    EXPECT_DOUBLE_EQ(shownFrame(*view).minY(), 500) << "held during the delay";
    // The clock reads 0.45 s, so half of the movement's 0.5 s has passed after the delay.
    clock->advance(0.25);
    EXPECT_LT(shownFrame(*view).minY(), 500);
    EXPECT_GT(shownFrame(*view).minY(), 460);
    clock->advance(0.25 + 1e-6);
    EXPECT_DOUBLE_EQ(shownFrame(*view).minY(), 460);
    EXPECT_EQ(finished, true);

    jv_verticalMoveWithDuration_distance_delay(*view, 0.5f, -40, 0);
    clock->advance(0.5 + 1e-6);
    EXPECT_DOUBLE_EQ(shownFrame(*view).minY(), 500) << "a negative distance moves down";
}

TEST_F(UIViewJVAnimationTest, ShakeGoesUpAndBackPerRepeat)
{
    // A round trip takes twice the 0.1 s passed in. A count of 0 still plays once, giving 0.2 s,
    // and 3 gives 0.6 s.
    struct Case {
        long repeatCount;
        double total;
    };
    for (const auto& c : { Case { 0, 0.2 }, Case { 3, 0.6 } }) {
        jv_shakeWithDistance(*view, 6, c.repeatCount, 0.1f);
        auto shake = std::dynamic_pointer_cast<CABasicAnimation>(view->layer()->animationForKey("positonAnimation"));
        ASSERT_TRUE(shake);
        EXPECT_EQ(shake->keyPath(), "position.y");
        EXPECT_TRUE(shake->autoreverses());
        // The animation works on the centre, 500 + 100 / 2 = 550, and moves up by the distance of
        // 6 to 544.
        EXPECT_DOUBLE_EQ(std::get<double>(*shake->fromValue()), 550);
        EXPECT_DOUBLE_EQ(std::get<double>(*shake->toValue()), 544);
        clock->advance(0.1);
        EXPECT_NEAR(view->layer()->presentationState().position.y, 544, 1e-6);
        // Stops 0.01 s before the expected end, where the animation must still exist; the next
        // step goes 0.01 s past it.
        clock->advance(c.total - 0.1 - 0.01);
        EXPECT_TRUE(view->layer()->animationForKey("positonAnimation")) << c.repeatCount;
        clock->advance(0.02);
        EXPECT_FALSE(view->layer()->animationForKey("positonAnimation")) << c.repeatCount;
        // The layer's own position was never changed, so the view shows at 550 again once the
        // animation is removed.
        EXPECT_DOUBLE_EQ(view->layer()->presentationState().position.y, 550);
    }
    // A second shake replaces the first.
    jv_shakeWithDistance(*view, 6, 5, 0.1f);
    jv_shakeWithDistance(*view, 10, 1, 0.1f);
    // Both shakes use the same key, so just one animation remains, with the second distance: 550 -
    // 10 = 540.
    EXPECT_EQ(view->layer()->animationKeys().size(), 1u);
    EXPECT_DOUBLE_EQ(std::get<double>(*std::dynamic_pointer_cast<CABasicAnimation>(
                         view->layer()->animationForKey("positonAnimation"))->toValue()), 540);
}

TEST_F(UIViewJVAnimationTest, PhotoAppearStopsShortThenSettles)
{
    // The middle is where the first stage stops before the view settles on its end frame.
    struct Case {
        CGRect start;
        CGRect end;
        CGRect middle;
    };
    // The middle is always 10 points smaller each way, 290 by 190 for an end of 300 by 200. Its
    // origin depends on the start: a wider start shifts x by 5, from 20 to 15, and a narrower one
    // by 10, to 10.
    const Case cases[] = {
        // Wide from the left, high up: x -5, y unchanged.
        { CGRect::make(0, 0, 400, 300), CGRect::make(20, 100, 300, 200), CGRect::make(15, 100, 290, 190) },
        // Small from far below on the right: x -10, y -10.
        { CGRect::make(300, 700, 20, 20), CGRect::make(20, 100, 300, 200), CGRect::make(10, 90, 290, 190) },
        // Tall, starting just above the end's top: y -5.
        { CGRect::make(0, 95, 400, 300), CGRect::make(20, 100, 300, 200), CGRect::make(15, 95, 290, 190) },
    };
    for (const auto& c : cases) {
        // A counter and not a flag, so that a completion called twice would show.
        int completed = 0;
        jv_photoViewAppearAnimateWithStartFrame(*view, c.start, c.end, [&] { ++completed; });
        EXPECT_EQ(shownFrame(*view), c.start);
        // The first stage lasts 0.3 s and the settling another 0.1 s; the completion belongs to
        // the end of the second.
        clock->advance(0.3);
        EXPECT_EQ(shownFrame(*view), c.middle);
        EXPECT_EQ(completed, 0);
        clock->advance(0.1);
        EXPECT_EQ(shownFrame(*view), c.end);
        EXPECT_EQ(completed, 1);
    }

    bool closed = false;
    // The disappearance has a single stage: after the given 0.25 s the view is at its end frame
    // and the block has run.
    jv_photoDisappearAnimateWithStartFrame(*view, CGRect::make(0, 0, 375, 812), CGRect::make(50, 50, 10, 10), 0.25f,
        [&] { closed = true; });
    clock->advance(0.25);
    EXPECT_EQ(shownFrame(*view), CGRect::make(50, 50, 10, 10));
    EXPECT_TRUE(closed);
}

TEST_F(UIViewJVAnimationTest, CardPressBlocksTouchesUntilAfterItsSpring)
{
    std::vector<std::string> log;
    // The start block runs inside the call, before it returns. It logs "start" only if the view's
    // own touch flag is on; the blocking is done on the window.
    jv_cardClickedAnimatedWithStart(
        *view, [&](UIView& v) { log.push_back(v.isUserInteractionEnabled() ? "start" : "?"); },
        [&](UIView&) { log.push_back("done"); });
    EXPECT_FALSE(window->isUserInteractionEnabled());
    EXPECT_EQ(log, (std::vector<std::string> { "start" }));
    clock->advance(0.15);
    // The a component of the transform is the horizontal scale, so the press shows as a slight
    // shrink.
    double pressed = view->layer()->presentationState().transform.a;
    EXPECT_LT(pressed, 0.99);
    EXPECT_GT(pressed, 0.9);
    clock->advance(0.23);
    EXPECT_EQ(log, (std::vector<std::string> { "start", "done" }));
    EXPECT_DOUBLE_EQ(view->layer()->presentationState().transform.a, 1);
    EXPECT_FALSE(window->isUserInteractionEnabled());
    // The clock reads 0.67 s here and 0.69 s after the next step, so touches return between the
    // two.
    clock->advance(0.29);
    EXPECT_FALSE(window->isUserInteractionEnabled());
    clock->advance(0.02);
    EXPECT_TRUE(window->isUserInteractionEnabled()) << "touches come back 0.3 s after the completion";

    // Without blocks it still animates.
    jv_cardClickedAnimatedWithStart(*view, nullptr, nullptr);
    clock->advance(0.15);
    EXPECT_LT(view->layer()->presentationState().transform.a, 0.99);
    // Runs past the delayed restore as well, which must happen even when no completion block was
    // given.
    clock->advance(1);
    EXPECT_TRUE(window->isUserInteractionEnabled());
}

} // namespace
