// Where the view looks after a user's touches: drags move the picture with
// the finger at the view's own angle per point, a pinch's total change and
// a double tap's ±2500 set the zoom from where the gesture began, limits
// hold, and a cancelled drag (no touch up) pans no further once a new
// touch begins.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/vision/FisheyeViewControl.h"

namespace {

using Step = std::function<void(FisheyeViewControl&)>;

Step down(int x, int y) { return [=](FisheyeViewControl& c) { c.touchDown(x, y); }; }
Step move(int x, int y) { return [=](FisheyeViewControl& c) { c.touchMove(x, y); }; }
Step up() { return [](FisheyeViewControl& c) { c.touchUp(); }; }
Step zoom(double v) { return [=](FisheyeViewControl& c) { c.zoom(v); }; }
Step mount(int m) { return [=](FisheyeViewControl& c) { c.setMount(m); }; }

struct Case {
    const char* name;
    std::vector<Step> steps;
    FisheyeViewState expected;
};

} // namespace

TEST(FisheyeViewControl, FollowsTouchesAndZoomSteps)
{
    // A 400-point video area at zoom 1 sees 80°: 5 points a degree.
    const Case cases[] = {
        { "drag right turns the view left", { down(100, 100), move(150, 100), up() }, { -10, 0, 1, 0 } },
        { "drag down looks up", { down(100, 100), move(100, 120), move(100, 125), up() }, { 0, 5, 1, 0 } },
        { "a move without a touch down pans nothing", { move(300, 300), move(10, 10) }, { 0, 0, 1, 0 } },
        { "after touch up moves pan nothing", { down(0, 0), move(5, 0), up(), move(400, 0) }, { -1, 0, 1, 0 } },
        { "the wall view stops 60° out", { down(0, 0), move(-1000, 1000) }, { 60, 60, 1, 0 } },
        { "a pinch sends its total change", { move(200, 100), zoom(250), zoom(500) }, { 0, 0, 2, 0 } },
        { "a pinch back below its start", { move(200, 100), zoom(500), zoom(-500) }, { 0, 0, 0.5, 0 } },
        { "double tap in reaches the top", { move(10, 10), zoom(2500) }, { 0, 0, 4, 0 } },
        { "double tap in then out", { move(10, 10), zoom(2500), move(10, 10), zoom(-2500) }, { 0, 0, 0.5, 0 } },
        { "a zoomed view pans slower", { move(0, 0), zoom(500), down(0, 0), move(20, 0), up() }, { -2, 0, 2, 0 } },
        { "ceiling: a drag turns about the lens axis", { mount(1), down(0, 0), move(-1000, 0), up() },
            { -160, 0, 1, 1 } },
        { "ceiling: the tilt stops short of the horizon", { mount(1), down(0, 0), move(0, 1000) }, { 0, 40, 1, 1 } },
        { "ceiling: tilting toward the axis stops at it", { mount(1), down(0, 0), move(0, -1000) }, { 0, -45, 1, 1 } },
        { "a new mount starts from its own direction", { down(0, 0), move(50, 50), mount(1) }, { 0, 0, 1, 1 } },
        { "a cancelled drag leaves no jump for the next", { down(0, 0), move(10, 0), down(300, 300), move(300, 300) },
            { -2, 0, 1, 0 } },
        { "not-a-number zoom is ignored", { zoom(std::nan("")) }, { 0, 0, 1, 0 } },
    };
    for (const auto& c : cases) {
        FisheyeViewControl control;
        control.setViewWidth(400);
        control.setZoomLimits(0.5, 4.0, 1.0);
        for (const auto& step : c.steps)
            step(control);
        const auto& s = control.state();
        EXPECT_NEAR(s.yawDegrees, c.expected.yawDegrees, 1e-9) << c.name;
        EXPECT_NEAR(s.pitchDegrees, c.expected.pitchDegrees, 1e-9) << c.name;
        EXPECT_NEAR(s.zoom, c.expected.zoom, 1e-9) << c.name;
        EXPECT_EQ(s.mount, c.expected.mount) << c.name;
    }
}

TEST(FisheyeViewControl, ZoomLimitsSetTheStartAndTheRange)
{
    FisheyeViewControl control;
    control.setZoomLimits(0.5, 4.0, 1.0);
    EXPECT_DOUBLE_EQ(control.fieldOfViewDegrees(), 80);
    control.zoom(-2500);
    EXPECT_DOUBLE_EQ(control.state().zoom, 0.5);
    EXPECT_DOUBLE_EQ(control.fieldOfViewDegrees(), 150); // the widest a flat view goes
    control.setZoomLimits(1.0, 2.0, 9.0);
    EXPECT_DOUBLE_EQ(control.state().zoom, 2.0);
    control.setZoomLimits(3.0, 1.0, 1.0); // upside-down limits are refused
    EXPECT_DOUBLE_EQ(control.state().zoom, 2.0);
}
