// Where the view looks after a user's touches: drags move the picture with
// the finger at the view's own angle per point, a pinch's total change and
// a double tap's ±2500 set the zoom from where the gesture began, limits
// hold, and a cancelled drag (no touch up) pans no further once a new
// touch begins; neither a wall nor a ceiling view looks past the lens's
// circle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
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
        // Zoomed in to 20°, the view's corners stay clear of the circle
        // however far it turns either way alone.
        { "a narrow wall view turns 60° out", { zoom(2500), down(0, 0), move(-5000, 0) }, { 60, 0, 4, 0 } },
        { "a narrow wall view tilts 60° down", { zoom(2500), down(0, 0), move(0, -5000) }, { 0, -60, 4, 0 } },
        { "a pinch sends its total change", { move(200, 100), zoom(250), zoom(500) }, { 0, 0, 2, 0 } },
        { "a pinch back below its start", { move(200, 100), zoom(500), zoom(-500) }, { 0, 0, 0.5, 0 } },
        { "double tap in reaches the top", { move(10, 10), zoom(2500) }, { 0, 0, 4, 0 } },
        { "double tap in then out", { move(10, 10), zoom(2500), move(10, 10), zoom(-2500) }, { 0, 0, 0.5, 0 } },
        { "a zoomed view pans slower", { move(0, 0), zoom(500), down(0, 0), move(20, 0), up() }, { -2, 0, 2, 0 } },
        { "ceiling: a drag turns about the lens axis", { mount(1), down(0, 0), move(-1000, 0), up() },
            { -160, 0, 1, 1 } },
        { "ceiling: tilting toward the axis stops 5° short", { mount(1), down(0, 0), move(0, 1000) },
            { 0, 40, 1, 1 } },
        // A square 80° view's bottom edge is 40° below its centre: the centre
        // stops 47° off the axis (3° inside the circle), 2° further out than
        // where it starts.
        { "ceiling: tilting out stops where the edge meets the circle", { mount(1), down(0, 0), move(0, -1000) },
            { 0, -2, 1, 1 } },
        { "a new mount starts from its own direction", { down(0, 0), move(50, 50), mount(1) }, { 0, 0, 1, 1 } },
        { "a cancelled drag leaves no jump for the next", { down(0, 0), move(10, 0), down(300, 300), move(300, 300) },
            { -2, 0, 1, 0 } },
        { "not-a-number zoom is ignored", { zoom(std::nan("")) }, { 0, 0, 1, 0 } },
    };
    for (const auto& c : cases) {
        FisheyeViewControl control;
        control.setViewSize(400, 400);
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

TEST(FisheyeViewControl, TurningThePhoneKeepsTheScaleAndWidensTheView)
{
    // The same video area upright and turned, at each end of the zoom: the
    // shorter side always spans the zoom's field, so full screen neither
    // closes in nor drags faster, and the longer side sees further.
    struct ShapeCase {
        const char* name;
        double zoom;
        double shorterField; // degrees across the shorter side
        bool turns; // a wide view zoomed all the way out fills the circle: it cannot turn
    };
    const ShapeCase cases[] = { { "at the start", 1, 80, true }, { "zoomed in", 4, 20, true },
        { "zoomed out", 0.5, 150, false } };
    for (const auto& c : cases) {
        FisheyeViewControl upright, turned;
        for (auto* control : { &upright, &turned })
            control->setZoomLimits(0.5, 4.0, c.zoom);
        upright.setViewSize(375, 530);
        turned.setViewSize(812, 375);
        EXPECT_NEAR(upright.horizontalFieldOfViewDegrees(), c.shorterField, 1e-9) << c.name;
        EXPECT_NEAR(turned.verticalFieldOfViewDegrees(), c.shorterField, 1e-9) << c.name;
        double longer = 2 * std::atan(std::tan(c.shorterField / 2 * std::numbers::pi / 180) * 812 / 375) * 180
            / std::numbers::pi;
        EXPECT_NEAR(turned.horizontalFieldOfViewDegrees(), longer, 1e-9) << c.name;
        EXPECT_GT(turned.horizontalFieldOfViewDegrees(), upright.verticalFieldOfViewDegrees()) << c.name;
        if (!c.turns)
            continue;
        for (auto* control : { &upright, &turned }) {
            control->touchDown(0, 0);
            control->touchMove(-15, 0);
            control->touchUp();
        }
        EXPECT_NEAR(turned.state().yawDegrees, upright.state().yawDegrees, 1e-9) << c.name << ": the same drag";
        EXPECT_NEAR(upright.state().yawDegrees, 15 * c.shorterField / 375, 1e-9) << c.name;
    }
}

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The farthest the middle of a view's bottom edge may look: the circle
// less its rim. Its corners reach a little further, never past the circle.
constexpr double kInside = 90 - FisheyeViewControl::kCircleMargin;

// How far off the lens axis a point of the view's bottom edge looks
// (`across` from −1 at the left corner to 0 in the middle), in degrees, from
// the pixel geometry of a pinhole view of the given size.
double bottomEdgeOffAxis(const FisheyeViewControl& control, double width, double height, double across)
{
    const auto& s = control.state();
    double focal = std::min(width, height) / 2 / std::tan(radians(control.fieldOfViewDegrees()) / 2);
    double x = across * width / 2, y = height / 2, z = focal;
    double a = radians(s.pitchDegrees - FisheyeViewControl::kCeilingTilt), yaw = radians(s.yawDegrees);
    double y1 = std::cos(a) * y - std::sin(a) * z, z1 = std::sin(a) * y + std::cos(a) * z;
    double x2 = std::cos(yaw) * x - std::sin(yaw) * y1, y2 = std::sin(yaw) * x + std::cos(yaw) * y1;
    return std::acos(z1 / std::sqrt(x2 * x2 + y2 * y2 + z1 * z1)) * 180 / std::numbers::pi;
}

} // namespace

TEST(FisheyeViewControl, CeilingViewNeverLooksPastTheCircle)
{
    struct ShapeCase {
        const char* name;
        double width, height, zoom;
    };
    // The tall one is the live page's portrait video area.
    const ShapeCase cases[] = {
        { "square", 400, 400, 1 },
        { "tall portrait", 375, 530, 1 },
        { "wide landscape", 812, 375, 1 },
        { "tall and zoomed out", 375, 530, 0.5 },
        { "tall and zoomed in", 375, 530, 4 },
    };
    for (const auto& c : cases) {
        FisheyeViewControl control;
        control.setZoomLimits(0.5, 4.0, c.zoom);
        control.setViewSize(c.width, c.height);
        control.setMount(1);
        EXPECT_LE(bottomEdgeOffAxis(control, c.width, c.height, 0), kInside + 1e-9) << c.name << " at the start";
        EXPECT_LT(bottomEdgeOffAxis(control, c.width, c.height, -1), 90) << c.name << " at the start";
        control.touchDown(0, 0);
        control.touchMove(300, -5000);
        control.touchUp();
        // As far out as it goes, the edge reaches the circle's rim: no band,
        // no tilt withheld.
        EXPECT_NEAR(bottomEdgeOffAxis(control, c.width, c.height, 0), kInside, 1e-6) << c.name << " tilted out";
        EXPECT_LT(bottomEdgeOffAxis(control, c.width, c.height, -1), 90) << c.name << " tilted out";
    }
}

TEST(FisheyeViewControl, CeilingViewStaysInsideWhenTheFieldWidens)
{
    FisheyeViewControl control;
    control.setZoomLimits(0.5, 4.0, 2.0);
    control.setViewSize(375, 375);
    control.setMount(1);
    control.touchDown(0, 0);
    control.touchMove(0, -5000); // tilted out as far as the narrow view goes
    control.touchUp();
    control.zoom(-2500);
    EXPECT_LE(bottomEdgeOffAxis(control, 375, 375, 0), kInside + 1e-9) << "zoomed out";
    EXPECT_LT(bottomEdgeOffAxis(control, 375, 375, -1), 90) << "zoomed out";
    control.setViewSize(375, 700);
    EXPECT_LE(bottomEdgeOffAxis(control, 375, 700, 0), kInside + 1e-9) << "the view grew taller";
    EXPECT_LT(bottomEdgeOffAxis(control, 375, 700, -1), 90) << "the view grew taller";
}

namespace {

// How far off the lens axis a wall view's farthest corner looks, in degrees,
// from the pixel geometry of a pinhole view of the given size.
double wallCornerOffAxis(const FisheyeViewControl& control, double width, double height)
{
    const auto& s = control.state();
    double focal = std::min(width, height) / 2 / std::tan(radians(control.fieldOfViewDegrees()) / 2);
    double pitch = radians(s.pitchDegrees), yaw = radians(s.yawDegrees);
    double farthest = 0;
    for (double x : { -width / 2, width / 2 })
        for (double y : { -height / 2, height / 2 }) {
            double y1 = std::cos(pitch) * y - std::sin(pitch) * focal;
            double z1 = std::sin(pitch) * y + std::cos(pitch) * focal;
            double z2 = -std::sin(yaw) * x + std::cos(yaw) * z1;
            double length = std::sqrt(x * x + y1 * y1 + z1 * z1);
            farthest = std::max(farthest, std::acos(z2 / length) * 180 / std::numbers::pi);
        }
    return farthest;
}

} // namespace

TEST(FisheyeViewControl, WallViewNeverLooksPastTheCircle)
{
    struct ShapeCase {
        const char* name;
        double width, height, zoom;
    };
    const ShapeCase shapes[] = {
        { "square", 400, 400, 1 },
        { "tall portrait", 375, 530, 1 },
        { "wide landscape", 812, 375, 1 },
        { "tall and zoomed out", 375, 530, 0.5 },
        { "tall and zoomed in", 375, 530, 4 },
    };
    // Points dragged: far enough to reach every limit of every shape.
    const struct {
        const char* name;
        int dx, dy;
    } drags[] = { { "up", 0, 5000 }, { "down", 0, -5000 }, { "left", 5000, 0 }, { "right", -5000, 0 },
        { "up and left", 5000, 5000 }, { "down and right", -5000, -5000 }, { "left, then up", 5000, 0 } };
    for (const auto& shape : shapes)
        for (const auto& drag : drags) {
            FisheyeViewControl control;
            control.setZoomLimits(0.5, 4.0, shape.zoom);
            control.setViewSize(shape.width, shape.height);
            control.touchDown(0, 0);
            control.touchMove(drag.dx, drag.dy);
            if (std::string(drag.name) == "left, then up")
                control.touchMove(drag.dx, 5000);
            control.touchUp();
            const auto& s = control.state();
            std::string where = std::string(shape.name) + " dragged " + drag.name;
            EXPECT_LE(wallCornerOffAxis(control, shape.width, shape.height), kInside + 1e-9) << where;
            EXPECT_LE(std::abs(s.yawDegrees), FisheyeViewControl::kWallLimit + 1e-9) << where;
            EXPECT_LE(std::abs(s.pitchDegrees), FisheyeViewControl::kWallLimit + 1e-9) << where;
            // Stopped by the circle or by the turn's own limit, never short.
            bool atTurnLimit = std::abs(std::abs(s.yawDegrees) - FisheyeViewControl::kWallLimit) < 1e-9
                || std::abs(std::abs(s.pitchDegrees) - FisheyeViewControl::kWallLimit) < 1e-9;
            if (!atTurnLimit) {
                EXPECT_NEAR(wallCornerOffAxis(control, shape.width, shape.height), kInside, 1e-6) << where;
            }
        }
}

TEST(FisheyeViewControl, WallViewStaysInsideWhenTheFieldWidensAndSlidesAlongTheRim)
{
    FisheyeViewControl control;
    control.setZoomLimits(0.5, 4.0, 4.0);
    control.setViewSize(375, 375);
    control.touchDown(0, 0);
    control.touchMove(-5000, -5000); // turned and tilted as far as the narrow view goes
    control.touchUp();
    double narrowYaw = control.state().yawDegrees;
    EXPECT_NEAR(narrowYaw, 60, 1e-9);
    control.zoom(-2500);
    EXPECT_LE(wallCornerOffAxis(control, 375, 375), kInside + 1e-9) << "zoomed out";
    EXPECT_LT(control.state().yawDegrees, narrowYaw) << "the wider view turns back";
    control.setViewSize(375, 700);
    EXPECT_LE(wallCornerOffAxis(control, 375, 700), kInside + 1e-9) << "the view grew taller";
    // At the rim a drag along it still turns the view: the tilt gives way
    // for the turn back toward the middle.
    double pitch = control.state().pitchDegrees;
    control.touchDown(0, 0);
    control.touchMove(40, 0);
    control.touchUp();
    EXPECT_LE(wallCornerOffAxis(control, 375, 700), kInside + 1e-9) << "dragged along the rim";
    EXPECT_GE(std::abs(control.state().pitchDegrees), std::abs(pitch) - 1e-9) << "the tilt is kept";
}

TEST(FisheyeViewControl, BothMountsStopAtTheRimOfTheLensTheyAreGiven)
{
    struct LensCase {
        double field; // what the lens's template says
        double halfCircle; // where the picture ends, off the axis
    };
    // 0 and 300 are no lens: the 180° circle stays.
    const LensCase lenses[] = { { 150, 75 }, { 180, 90 }, { 200, 100 }, { 0, 90 }, { 300, 90 } };
    for (const auto& lens : lenses) {
        std::string name = "a " + std::to_string(int(lens.field)) + "° lens";
        double inside = lens.halfCircle - FisheyeViewControl::kCircleMargin;

        FisheyeViewControl ceiling;
        ceiling.setZoomLimits(0.5, 4.0, 1);
        ceiling.setViewSize(375, 530);
        ceiling.setLensFieldOfView(lens.field);
        ceiling.setMount(1);
        ceiling.touchDown(0, 0);
        ceiling.touchMove(0, -5000);
        ceiling.touchUp();
        EXPECT_NEAR(bottomEdgeOffAxis(ceiling, 375, 530, 0), inside, 1e-6) << name << ", ceiling tilted out";
        EXPECT_LT(bottomEdgeOffAxis(ceiling, 375, 530, -1), lens.halfCircle) << name << ", ceiling corner";

        for (int dx : { 5000, -5000 }) {
            FisheyeViewControl wall;
            wall.setZoomLimits(0.5, 4.0, 1);
            wall.setViewSize(375, 530);
            wall.setLensFieldOfView(lens.field);
            wall.touchDown(0, 0);
            wall.touchMove(dx, 0);
            wall.touchUp();
            double corner = wallCornerOffAxis(wall, 375, 530);
            EXPECT_LE(corner, inside + 1e-9) << name << ", wall turned";
            if (std::abs(std::abs(wall.state().yawDegrees) - FisheyeViewControl::kWallLimit) > 1e-9) {
                EXPECT_NEAR(corner, inside, 1e-6) << name << ", wall stopped short of the rim";
            }
        }
    }
}

TEST(FisheyeViewControl, AViewWiderThanANarrowLensLooksStraightAlongIt)
{
    FisheyeViewControl control;
    control.setZoomLimits(0.5, 4.0, 0.5);
    control.setViewSize(375, 700);
    control.setLensFieldOfView(60);
    control.setMount(1);
    control.touchDown(0, 0);
    control.touchMove(300, -5000);
    control.touchUp();
    EXPECT_DOUBLE_EQ(control.state().pitchDegrees, FisheyeViewControl::kCeilingTilt) << "ceiling: straight down";
    control.setMount(0);
    control.touchDown(0, 0);
    control.touchMove(5000, 5000);
    control.touchUp();
    EXPECT_EQ(control.state().yawDegrees, 0) << "wall: straight out";
    EXPECT_EQ(control.state().pitchDegrees, 0) << "wall: straight out";
}
