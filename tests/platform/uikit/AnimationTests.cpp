/*
 * Checks animations from both sides: the UIView block calls and the CAAnimation objects added to
 * layers by key. A change sets the model value at once, while presentationState() gives what shows
 * at the current time, so the tests advance a manual clock and read the presentation between
 * steps. The clock has to be installed before an animation begins, as start times and completions
 * follow it. The later tests cover rendering of the animated state, the display link, and the
 * process-wide count of animations that still have an end to come.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/animation/CAAnimationGroup.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/animation/CAKeyframeAnimation.h"
#include "platform/uikit/animation/CASpringAnimation.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/layer/CALayerActivity.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/platform/uikit/GeometryPrinters.h"

namespace {

// Reads the position from the presentation state; view.frame() would give the model value, which
// is already at its end.
double shownX(const UIView& v) { return v.layer()->presentationState().frame().origin.x; }
double shownAlpha(const UIView& v) { return v.layer()->presentationState().opacity; }

} // namespace

TEST(ViewAnimation, ModelJumpsPresentationMovesCompletionOnTheClock)
{
    auto clock = ManualClock::install();
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    std::vector<bool> done;
    // The arguments are duration 0.3 and delay 0. The linear curve makes the half-way values
    // exact: x is 150 of 300 and alpha 0.5 after 0.15 s.
    UIView::animateWithDuration_delay_options_animations_completion(0.3, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            view->setFrame(CGRectMake(300, 0, 100, 100));
            view->setAlpha(0);
        },
        [&](bool finished) { done.push_back(finished); });
    EXPECT_DOUBLE_EQ(view->frame().origin.x, 300) << "the model value is the end value at once";
    EXPECT_DOUBLE_EQ(shownX(*view), 0) << "what shows has not moved yet";
    clock->advance(0.15);
    EXPECT_NEAR(shownX(*view), 150, 1e-6) << "half way, linear";
    EXPECT_NEAR(shownAlpha(*view), 0.5, 1e-6);
    EXPECT_TRUE(done.empty());
    clock->advance(0.15);
    EXPECT_EQ(done, (std::vector<bool> { true }));
    EXPECT_DOUBLE_EQ(shownX(*view), 300);
    // A finished animation is taken off the layer, so what shows is the model value again.
    EXPECT_FALSE(view->layer()->hasAnimations());
}

TEST(ViewAnimation, DelaysCurvesAndOverlappingAnimationsBlend)
{
    auto clock = ManualClock::install();
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    // 0.1 s of delay and then 0.2 s of movement, taking the centre's x from 5 to 105.
    UIView::animateWithDuration_delay_options_animations_completion(0.2, 0.1, UIViewAnimationOptionCurveEaseIn,
        [&] { view->setCenter({ 105, 5 }); }, nullptr);
    clock->advance(0.05);
    EXPECT_DOUBLE_EQ(view->layer()->presentationState().position.x, 5) << "held during the delay";
    // Now at 0.2 s, which is 0.1 s into the movement and half its time. A linear curve would have
    // moved 50 points.
    clock->advance(0.15);
    double eased = view->layer()->presentationState().position.x - 5;
    EXPECT_GT(eased, 0);
    EXPECT_LT(eased, 50) << "ease-in is slower than linear at half time";

    // A second animation while the first runs blends from where it shows.
    UIView::animateWithDuration_delay_options_animations_completion(0.2, 0, UIViewAnimationOptionCurveLinear,
        [&] { view->setCenter({ 5, 5 }); }, nullptr);
    // The clock has not moved since the second call. The model already says 5, so a start from the
    // model would show as a jump back by the eased distance.
    double before = view->layer()->presentationState().position.x;
    EXPECT_NEAR(before, 5 + eased, 1e-9) << "no jump when the second starts";
    // Longer than what is left of both animations, so neither still adds to the position.
    clock->advance(0.5);
    EXPECT_DOUBLE_EQ(view->layer()->presentationState().position.x, 5);
}

TEST(ViewAnimation, SpringsSettleOnTheTargetAndCompletionsOfNothingStillRun)
{
    auto clock = ManualClock::install();
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    bool finished = false;
    double peak = 0;
    // Duration 0.5, no delay, damping 0.3, no initial velocity and no options. The low damping is
    // what makes the scale swing past 2.
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        0.5, 0, 0.3, 0, 0, [&] { view->setTransform(CGAffineTransform::makeScale(2, 2)); }, [&](bool f) { finished = f; });
    // Steps of 1/64 s add up to 0.5 exactly.
    for (int i = 0; i < 32; ++i) {
        clock->advance(1.0 / 64);
        // The peak is sampled at each step because the overshoot lies inside the run; the final
        // value of 2 would not show it.
        peak = std::max(peak, view->layer()->presentationState().transform.a);
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(peak, 2.05) << "a loose spring overshoots";
    EXPECT_DOUBLE_EQ(view->layer()->presentationState().transform.a, 2);

    int calls = 0;
    // Adding the flag counts just the calls that report true, so the final 1 means one completion,
    // and a finished one.
    UIView::animateWithDuration_animations_completion(0.3, [] {}, [&](bool f) { calls += f; });
    EXPECT_EQ(calls, 0);
    // The clock does not move here: an empty animation block waits for a turn of the run loop and
    // not for its 0.3 s.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(calls, 1) << "nothing to animate: done on the next turn";
}

TEST(ViewAnimation, KeyframesRunTheirPartsInTurn)
{
    auto clock = ManualClock::install();
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    bool done = false;
    // Start times and lengths inside are fractions of the whole 1.0 s, so the two parts run from 0
    // to 0.5 and from 0.5 to 1. Alpha ends at the 1 it began with, so the dip to 0.2 can come from
    // the keyframes alone.
    UIView::animateKeyframesWithDuration(1.0, 0, 0,
        [&] {
            UIView::addKeyframeWithRelativeStartTime(0, 0.5, [&] { view->setAlpha(0.2); });
            UIView::addKeyframeWithRelativeStartTime(0.5, 0.5, [&] { view->setAlpha(1); });
        },
        [&](bool f) { done = f; });
    auto alpha = [&] { return view->layer()->presentationState().opacity; };
    EXPECT_NEAR(alpha(), 1, 1e-9);
    clock->advance(0.5);
    EXPECT_NEAR(alpha(), 0.2, 1e-6) << "the first part done";
    clock->advance(0.25);
    // Bounds are enough here: the test does not fix which curve the second part follows.
    EXPECT_GT(alpha(), 0.2);
    EXPECT_LT(alpha(), 1);
    clock->advance(0.25);
    EXPECT_TRUE(done);
    EXPECT_NEAR(alpha(), 1, 1e-9);
}

TEST(LayerAnimation, ShakeRepeatsThereAndBackThenStops)
{
    auto clock = ManualClock::install();
    auto view = std::make_shared<UIView>(CGRectMake(0, 100, 50, 50));
    auto shake = CABasicAnimation::animationWithKeyPath("position.y");
    // 125 is also the model value, since a view 50 high at y 100 has its centre there. The shake
    // thus begins and ends without a jump.
    shake->setFromValue(125.0);
    shake->setToValue(115.0);
    shake->setDuration(0.1);
    shake->setRepeatCount(2);
    // With autoreverse a single repeat is 0.1 s there and 0.1 s back, so two repeats last 0.4 s,
    // the sum of the four advances below.
    shake->setAutoreverses(true);
    std::vector<bool> stops;
    shake->setDidStop([&](bool f) { stops.push_back(f); });
    view->layer()->addAnimation(shake, "positonAnimation");
    auto y = [&] { return view->layer()->presentationState().position.y; };
    clock->advance(0.1);
    EXPECT_NEAR(y(), 115, 1e-9) << "up";
    clock->advance(0.1);
    EXPECT_NEAR(y(), 125, 1e-9) << "and back";
    clock->advance(0.15);
    EXPECT_NEAR(y(), 120, 1e-9) << "half way up again";
    clock->advance(0.05);
    EXPECT_EQ(stops, (std::vector<bool> { true }));
    EXPECT_NEAR(y(), 125, 1e-9) << "the model value shows again";

    // A second shake replaces a running one, which stops unfinished.
    auto first = CABasicAnimation::animationWithKeyPath("position.y");
    first->setToValue(0.0);
    first->setDidStop([&](bool f) { stops.push_back(f); });
    view->layer()->addAnimation(first, "positonAnimation");
    // Using the same key again is what replaces the first shake. Its stop callback runs during
    // this call, with false, and needs no clock advance.
    view->layer()->addAnimation(CABasicAnimation::animationWithKeyPath("position.y"), "positonAnimation");
    EXPECT_EQ(stops, (std::vector<bool> { true, false }));
    view->layer()->removeAllAnimations();
}

// A breath: growing while fading, then back, for good. The members move
// on the group's clock, so reversing the group reverses both.
TEST(LayerAnimationGroup, MembersFollowTheGroupsTimingAndLeaveWithIt)
{
    auto clock = ManualClock::install();
    // The count is shared by the whole process, so the test compares against its value at the
    // start and not against zero.
    const std::size_t ending = CAEndingAnimationCount();
    auto layer = CALayer::layer();
    // The model opacity of 0 is outside the animated range of 0.8 to 0.1, so any of those values
    // must come from the group, and a 0 after removal shows the model is back.
    layer->setOpacity(0);
    // Each member lasts as long as the group and has no repeat or autoreverse of its own; those
    // are set on the group alone.
    auto part = [](const char* path, double from, double to) {
        auto a = CABasicAnimation::animationWithKeyPath(path);
        a->setFromValue(from);
        a->setToValue(to);
        a->setDuration(1);
        a->setFillMode(CAAnimation::FillMode::Forwards);
        return a;
    };
    auto group = CAAnimationGroup::animation();
    group->setAnimations({ part("transform.scale", 0.8, 1.6), part("opacity", 0.8, 0.1) });
    group->setDuration(1);
    group->setAutoreverses(true);
    // The value is finite, about 9.2e18 as a float, but it is treated like an endless repeat and
    // so stays out of the count checked below.
    group->setRepeatCount(float(INT64_MAX));
    group->setRemovedOnCompletion(false);
    group->setFillMode(CAAnimation::FillMode::Forwards);
    std::vector<bool> stops;
    group->setDidStop([&](bool f) { stops.push_back(f); });
    layer->addAnimation(group, "breath");
    EXPECT_EQ(CAEndingAnimationCount(), ending) << "a count of the largest integer loops for good";
    struct Case {
        double at;
        double scale;
        double opacity;
    };
    // A round takes 2 s, 1 s out and 1 s back. At 1.25 the way back is a quarter done: 1.6 - 0.25
    // x 0.8 = 1.4 for the scale and 0.1 + 0.25 x 0.7 = 0.275 for the opacity. At 1000.5 there are
    // 500 whole rounds behind it, so the values match those at 0.5.
    const Case cases[] = {
        { 0, 0.8, 0.8 },
        { 0.5, 1.2, 0.45 },
        { 1, 1.6, 0.1 },
        { 1.25, 1.4, 0.275 }, // on its way back
        { 2, 0.8, 0.8 },
        { 1000.5, 1.2, 0.45 },
    };
    double now = 0;
    for (const auto& c : cases) {
        // advance() takes a step and not a point in time, so the cases must stay in rising order
        // of time.
        clock->advance(c.at - now);
        now = c.at;
        auto shown = layer->presentationState();
        // Reading a key path gives a variant; std::get throws if it holds something other than a
        // double.
        EXPECT_NEAR(std::get<double>(CALayer::readKeyPath(shown, "transform.scale")), c.scale, 1e-6) << c.at;
        EXPECT_NEAR(shown.opacity, c.opacity, 1e-6) << c.at;
    }
    EXPECT_EQ(layer->animationForKey("breath"), group);
    layer->removeAnimationForKey("breath");
    EXPECT_EQ(stops, (std::vector<bool> { false })) << "the group stops once, as one";
    EXPECT_EQ(layer->presentationState().opacity, 0) << "both members went with it";
    EXPECT_NEAR(std::get<double>(CALayer::readKeyPath(layer->presentationState(), "transform.scale")), 1, 1e-9);
}

// A member starts at its beginTime inside the group and is cut where the
// group ends, whatever its own length.
TEST(LayerAnimationGroup, AMemberStartsLateAndIsCutAtTheGroupsEnd)
{
    auto clock = ManualClock::install();
    auto layer = CALayer::layer();
    auto slide = CABasicAnimation::animationWithKeyPath("position.x");
    slide->setFromValue(0.0);
    slide->setToValue(100.0);
    slide->setDuration(1);
    // The member begins 0.5 s into the group and would need until 1.5 s, but the group ends at 1
    // s, so it gets no further than 50 of its 100 points.
    slide->setBeginTime(0.5);
    auto group = CAAnimationGroup::animation();
    group->setAnimations({ slide });
    group->setDuration(1);
    std::vector<bool> stops;
    group->setDidStop([&](bool f) { stops.push_back(f); });
    // The model value 7 differs from what the slide gives at the checked times, so each reading
    // tells whether the member or the model shows.
    layer->setPosition({ 7, 0 });
    layer->addAnimation(group, "slide");
    auto x = [&] { return layer->presentationState().position.x; };
    clock->advance(0.25);
    EXPECT_DOUBLE_EQ(x(), 7) << "not begun: the model shows";
    // 0.75 s into the group is 0.25 s into the member: a quarter of the way from 0 to 100.
    clock->advance(0.5);
    EXPECT_NEAR(x(), 25, 1e-9) << "a quarter into the member";
    // This goes to 1.05 s, just past the group's end. The group is removed on completion, so its
    // stop reports true and the key finds nothing.
    clock->advance(0.3);
    EXPECT_DOUBLE_EQ(x(), 7) << "the group ended half way through the member";
    EXPECT_EQ(stops, (std::vector<bool> { true }));
    EXPECT_FALSE(layer->animationForKey("slide"));
}

TEST(LayerAnimation, KeyframeValuesAndSpringsFollowTheirCurves)
{
    auto clock = ManualClock::install();
    auto layer = CALayer::layer();
    auto path = CAKeyframeAnimation::animationWithKeyPath("opacity");
    path->setValues({ 0.0, 1.0, 0.5 });
    // Key times are fractions of the duration. At 0.125 s the value is half way from 0 to 1, so
    // 0.5; at 0.625 s it is half way between the keys at 0.25 and 1, so 0.75, half way from 1.0 to
    // 0.5.
    path->setKeyTimes({ 0, 0.25, 1 });
    path->setDuration(1);
    layer->addAnimation(path, "fade");
    clock->advance(0.125);
    EXPECT_NEAR(layer->presentationState().opacity, 0.5, 1e-9);
    clock->advance(0.125 + 0.375);
    EXPECT_NEAR(layer->presentationState().opacity, 0.75, 1e-9);

    // This spring is never added to a layer: its curve is worked out from the parameters and needs
    // no clock.
    CASpringAnimation spring;
    spring.setDamping(10);
    spring.setStiffness(100);
    double settle = spring.settlingDuration();
    EXPECT_GT(settle, 0.5);
    EXPECT_LT(settle, 2.0);
    // A spring value of 1 means on target. Half a second past the settling time it may differ by
    // no more than a thousandth.
    EXPECT_NEAR(spring.springValue(settle + 0.5), 1, 1e-3);
}

TEST(LayerAnimation, ActivityIndicatorSpinsUntilStopped)
{
    auto clock = ManualClock::install();
    auto spinner = std::make_shared<UIActivityIndicatorView>();
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    // One turn takes a second. The angle read from the matrix drops whole turns, so 10.25 s shows
    // as a quarter turn, or pi / 2.
    clock->advance(10.25);
    EXPECT_NEAR(std::atan2(spinner->layer()->presentationState().transform.b, spinner->layer()->presentationState().transform.a),
        M_PI / 2, 1e-6)
        << "a quarter turn past ten whole turns";
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_FALSE(spinner->layer()->hasAnimations());
}

TEST(LayerAnimation, RenderingShowsTheAnimatedState)
{
    auto clock = ManualClock::install();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 20, 10));
    root->setBackgroundColor(UIColor::whiteColor());
    auto block = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    block->setBackgroundColor(UIColor::blackColor());
    root->addSubview(block);
    UIView::animateWithDuration_delay_options_animations_completion(1, 0, UIViewAnimationOptionCurveLinear,
        [&] { block->setFrame(CGRectMake(10, 0, 10, 10)); }, nullptr);
    // At scale 1 a point is a pixel. The model frame is already on the right when this is taken,
    // so black at x = 2 shows that drawing uses the presentation state.
    auto start = ViewRenderer::snapshot(*root, 1);
    EXPECT_EQ(start->pixelAt(2, 5), 0xFF000000u);
    EXPECT_EQ(start->pixelAt(17, 5), 0xFFFFFFFFu);
    clock->advance(1);
    auto end = ViewRenderer::snapshot(*root, 1);
    EXPECT_EQ(end->pixelAt(2, 5), 0xFFFFFFFFu);
    EXPECT_EQ(end->pixelAt(17, 5), 0xFF000000u);
}

TEST(CADisplayLink, TicksPerFrameOnTheClockUntilPaused)
{
    auto clock = ManualClock::install();
    int frames = 0;
    double last = 0;
    auto link = CADisplayLink::displayLink([&](CADisplayLink& l) {
        ++frames;
        last = l.timestamp();
    });
    clock->advance(1);
    EXPECT_EQ(frames, 0) << "links start paused";
    link->setPaused(false);
    // The extra nanosecond keeps rounding in the sum of sixtieths from pushing the sixtieth tick
    // past the end of the step.
    clock->advance(1.0 + 1e-9);
    EXPECT_EQ(frames, 60);
    EXPECT_NEAR(last, CACurrentMediaTime(), 1.0 / 60);
    link->setPaused(true);
    clock->advance(1);
    EXPECT_EQ(frames, 60);
    // Resumed before it is dropped; a paused link would be silent anyway and the last check would
    // prove nothing.
    link->setPaused(false);
    link.reset();
    clock->advance(1);
    EXPECT_EQ(frames, 60) << "a dropped link never fires";
}

// The count of animations with an end to come: each way an animation
// leaves (it ends, kept or dropped; it is replaced, removed, or its layer
// goes) takes it off, and one that repeats for ever is never counted.
TEST(LayerAnimation, EndingAnimationsAreCountedUntilTheyLeave)
{
    auto clock = ManualClock::install();
    // Taken as the reference for each check below, because animations left by other tests in the
    // process would be in the count too.
    const std::size_t base = CAEndingAnimationCount();
    auto fade = [](double duration, float repeats = 0) {
        auto a = CABasicAnimation::animationWithKeyPath("opacity");
        a->setToValue(0.0);
        a->setDuration(duration);
        a->setRepeatCount(repeats);
        return a;
    };
    struct Case {
        const char* what;
        // Takes the test's own pointer by reference, so the last case can drop the layer itself.
        std::function<void(std::shared_ptr<CALayer>&)> leave;
    };
    const Case cases[] = {
        { "ends on the clock", [&](auto&) { clock->advance(0.3); } },
        { "ends and is kept on the layer",
            [&](auto& layer) {
                // Removes the animation the loop added, so the count of base + 1 below is that of
                // the kept one alone.
                layer->removeAnimationForKey("fade");
                auto kept = fade(0.2);
                // Once its time is over such an animation stays on the layer under its key but
                // leaves the count, as it has no end left to come.
                kept->setRemovedOnCompletion(false);
                layer->addAnimation(kept, "fade");
                EXPECT_EQ(CAEndingAnimationCount(), base + 1);
                clock->advance(0.3);
                EXPECT_TRUE(layer->animationForKey("fade")) << "still held, but at rest";
            } },
        { "is replaced by one that repeats for ever", [&](auto& layer) { layer->addAnimation(fade(0.2, INFINITY), "fade"); } },
        { "is removed", [&](auto& layer) { layer->removeAnimationForKey("fade"); } },
        { "goes with all the layer's animations", [&](auto& layer) { layer->removeAllAnimations(); } },
        { "goes with its layer", [&](auto& layer) { layer.reset(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto layer = CALayer::layer();
        layer->addAnimation(fade(0.2), "fade");
        EXPECT_EQ(CAEndingAnimationCount(), base + 1);
        c.leave(layer);
        // Each way of leaving takes off one and no more: a second decrement would put the count
        // below base.
        EXPECT_EQ(CAEndingAnimationCount(), base);
    }
    // A spinner alone leaves the screen at rest; a push across it does not.
    auto spinner = std::make_shared<UIActivityIndicatorView>();
    // The spinner repeats until it is stopped, so it adds nothing, and the count then rises by one
    // for the view's movement alone.
    spinner->startAnimating();
    EXPECT_EQ(CAEndingAnimationCount(), base);
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    UIView::animateWithDuration_animations(0.35, [&] { view->setCenter({ 200, 5 }); });
    EXPECT_EQ(CAEndingAnimationCount(), base + 1);
    // Exactly the duration given above; the animation has ended when the clock reaches that time,
    // not at some later step.
    clock->advance(0.35);
    EXPECT_EQ(CAEndingAnimationCount(), base);
    spinner->stopAnimating();
}
