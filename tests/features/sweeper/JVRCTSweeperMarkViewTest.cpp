/*
 * Checks the mark view used for robot and charger, and the appointment pin, by stepping a manual
 * clock and reading what the layers present at that moment. A mark is made of a breathing disc, a
 * ring and a picture, and the tests pin down which of them follows a turn, a zoom or a new
 * picture. Colours, rates and sizes are set first and take effect when the animation is started or
 * the ring is shown, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include "features/sweeper/laser/JVRCTSweeperAppointView.h"
#include "features/sweeper/laser/JVRCTSweeperMarkView.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"

namespace {

struct SweeperMarkFixture : ::testing::Test {
    // A member, so each test has its own clock in place before its body makes a view.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
};

TEST_F(SweeperMarkFixture, TheDiscBreathesFromFourFifthsWhileItFades)
{
    auto robot = std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Robot);
    robot->setBgColor(Value("#802374CC"));
    robot->setRate(1.6);
    robot->setDuration(1);
    // Asking for the breath comes before starting it, as a mark breathes only when asked.
    robot->setShowBreathing(true);
    robot->startAnimation();
    ASSERT_TRUE(robot->isBreathing());
    auto disc = robot->discLayer();
    // The layer holds the very group the mark keeps, so stopping the one also ends the other.
    EXPECT_EQ(disc->animationForKey(JVRCTSweeperMarkView::kGroupAnimation), robot->groups())
        << "one group carries the breath";
    EXPECT_FALSE(disc->isHidden());
    EXPECT_DOUBLE_EQ(disc->opacity(), 0) << "seen only through the breath";
    struct Moment {
        double at;
        double scale;
        double opacity;
    };
    // Grows and fades for one second, then back for one, without end.
    const Moment moments[] = { { 0, 0.8, 0.8 }, { 0.5, 1.2, 0.45 }, { 1.0, 1.6, 0.1 }, { 1.5, 1.2, 0.45 },
        { 2.0, 0.8, 0.8 }, { 10.5, 1.2, 0.45 } };
    // Both values move evenly between their ends. Halfway out, at 0.5 seconds, the scale is (0.8 +
    // 1.6) / 2 = 1.2 and the opacity (0.8 + 0.1) / 2 = 0.45. A whole breath takes two seconds, so
    // 10.5 is five breaths and a half second, the same as 0.5.
    double now = 0;
    for (const auto& m : moments) {
        // The clock takes a step, not a time, hence the difference from the last moment.
        clock->advance(m.at - now);
        now = m.at;
        auto state = disc->presentationState();
        EXPECT_NEAR(state.transform.a, m.scale, 1e-3) << m.at;
        EXPECT_NEAR(state.opacity, m.opacity, 1e-3) << m.at;
    }
    // A new rate reaches the running breath's parts at the next start.
    robot->setRate(2);
    robot->startAnimation();
    clock->advance(1);
    // The restarted breath begins anew, so one second in it is at its widest, which is the new
    // rate.
    EXPECT_NEAR(disc->presentationState().transform.a, 2, 1e-3);
    robot->setShowBreathing(false);
    robot->stopAnimation();
    EXPECT_FALSE(robot->isBreathing());
    EXPECT_FALSE(robot->groups()) << "dropped";
    EXPECT_TRUE(disc->isHidden());
}

// The mark takes its picture's size (the placeholder's when the load
// fails), its disc a circle of that size; it breathes only when asked.
TEST_F(SweeperMarkFixture, AMarkTakesItsPicturesSizeAndBreathesOnlyWhenAsked)
{
    for (bool breathing : { true, false }) {
        SCOPED_TRACE(breathing);
        auto robot = std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Robot);
        robot->setBgColor(Value("#FF2374CC"));
        robot->setShowBreathing(breathing);
        robot->setImageWithURLString("", UIImage::imageWithColor(UIColor::whiteColor(), { 24, 24 }));
        // The size arrives later than the call, so the work is allowed to settle before anything
        // is measured.
        ASSERT_TRUE(testsupport::settleWorkAnd([&] { return robot->bounds().size.width == 24; }));
        EXPECT_EQ(robot->bounds().size, (CGSize { 24, 24 }));
        EXPECT_EQ(robot->discLayer()->bounds().size, (CGSize { 24, 24 }));
        EXPECT_DOUBLE_EQ(robot->discLayer()->cornerRadius(), 12);
        // Nobody calls startAnimation here: taking up the picture starts the breath by itself, if
        // it was asked for.
        EXPECT_EQ(robot->isBreathing(), breathing);
        EXPECT_EQ(robot->discLayer()->isHidden(), !breathing);
    }
}

// A turn moves the picture only; the disc and the ring keep still.
TEST_F(SweeperMarkFixture, ATurnMovesThePictureOnly)
{
    auto robot = std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Robot);
    // For a turn by 90 degrees the transform has cosine 0 in a and sine 1 in b, and b is positive
    // for a clockwise turn where y runs downwards.
    robot->setDegrees(90);
    auto turn = robot->imageView()->transform();
    EXPECT_NEAR(turn.b, 1, 1e-9) << "a quarter turn clockwise on screen";
    EXPECT_NEAR(turn.a, 0, 1e-9);
    EXPECT_TRUE(robot->discLayer()->affineTransform().isIdentity());
    EXPECT_TRUE(robot->ringLayer()->affineTransform().isIdentity());
    EXPECT_TRUE(robot->transform().isIdentity());
}

// The charger's ring grows with the map while its line and dashes keep
// their screen size; a ring of radius 0 ignores the zoom.
TEST_F(SweeperMarkFixture, TheChargersRingGrowsWithTheMapItsLineDoesNot)
{
    struct Case {
        double radius;
        double zoom;
        double lineWidth;
        std::vector<double> dashes;
    };
    // At zoom 2 the line is 1.5 / 2 = 0.75 and the dashes 5 / 2 and 2 / 2; the map then doubles
    // them back to 1.5, 5 and 2 on screen. With radius 0 the undivided values stay.
    const Case cases[] = {
        { 10, 1, 1.5, { 5, 2 } },
        { 10, 2, 0.75, { 2.5, 1 } },
        { 0, 2, 1.5, { 5, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " at zoom " << c.zoom);
        auto pile = std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Pile);
        pile->setRadius(c.radius);
        pile->setShowBorder(true);
        pile->setBgColor(Value("#3300FF00"));
        pile->setBorderColor(Value("#FFFFFFFF"));
        pile->showBroderLayer();
        // The inverse of the map's zoom: a picture inside a map drawn twice as large is halved to
        // look the same.
        auto zoom = CGAffineTransform::makeScale(1 / c.zoom, 1 / c.zoom);
        pile->setZoomTransform(zoom, c.zoom, false);
        auto ring = pile->ringLayer();
        EXPECT_FALSE(ring->isHidden());
        EXPECT_TRUE(pile->transform().isIdentity()) << "the mark itself grows with the map";
        EXPECT_EQ(pile->imageView()->transform(), zoom) << "its picture keeps its screen size";
        // The ring is measured in map points, so it is 20 wide for radius 10 at either zoom; the
        // map enlarges it.
        EXPECT_EQ(ring->bounds().size, (CGSize { 2 * c.radius, 2 * c.radius }));
        EXPECT_EQ(ring->position(), (CGPoint { pile->bounds().size.width / 2, pile->bounds().size.height / 2 }));
        EXPECT_EQ(ring->lineWidth(), c.lineWidth);
        EXPECT_EQ(ring->lineDashPattern(), c.dashes);
        if (c.radius > 0) {
            ASSERT_TRUE(ring->path());
            EXPECT_NEAR(ring->path()->bounds().size.width, 2 * c.radius, 1e-6) << "in map points";
            EXPECT_TRUE(ring->fillColor()) << "filled in the disc's colour";
        }
    }
    // Hidden unless asked.
    auto pile = std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Pile);
    pile->setRadius(10);
    // A radius alone is not enough: without setShowBorder the ring stays hidden even when told to
    // show.
    pile->showBroderLayer();
    EXPECT_TRUE(pile->ringLayer()->isHidden());
}

} // namespace

namespace {

TEST_F(SweeperMarkFixture, TheAppointmentPinsTipIsItsPointAndItDropsOntoIt)
{
    // Has to come before setup, which takes the pin's size from the picture in this bundle.
    UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
    auto window = std::make_shared<UIWindow>();
    window->setFrame({ 0, 0, 300, 300 });
    auto pin = std::make_shared<JVRCTSweeperAppointView>();
    window->addSubview(pin);
    pin->setup();
    auto kit = jvrct_imageNamed("jv_panel_sweeper_laser_appoint");
    ASSERT_TRUE(kit);
    // The picture's points are its pixels over 3.
    EXPECT_EQ(pin->bounds().size, (CGSize { double(kit->pixelWidth() / 3), double(kit->pixelHeight() / 3) }));
    JVRCTSweeperAreaInfo record;
    record.areaId = "appoint_0";
    pin->setAreaInfo(record);
    EXPECT_EQ(pin->areaInfo().areaId, "appoint_0");
    // Two drops: one pin, at the second place, each from above the map.
    for (CGPoint at : { CGPoint { 80, 120 }, CGPoint { 150, 60 } }) {
        pin->placeAt(at, true, CGAffineTransform::makeScale(0.5, 0.5));
        // The drop starts 10 points above the top edge, whatever the target. This is the presented
        // position; the pin's own centre is read only after 0.3 seconds, when the drop is over.
        EXPECT_NEAR(pin->layer()->presentationState().position.y, -10, 1e-6);
        clock->advance(0.3);
        EXPECT_EQ(pin->center(), at);
        // Half its size under a double zoom, its tip still on the point.
        CGRect shown = pin->frame();
        // Scaling works around the anchor at the tip, so the pin shrinks towards its point. At
        // (80, 120) the frame still ends at y 120 and starts half a picture height above it.
        EXPECT_NEAR(shown.size.width, pin->bounds().size.width / 2, 1e-9);
        EXPECT_NEAR(shown.origin.y + shown.size.height, at.y, 1e-9);
        EXPECT_NEAR(shown.origin.x + shown.size.width / 2, at.x, 1e-9);
    }
    // Placing the pin twice moved it and added no second view.
    EXPECT_EQ(window->subviews().size(), 1u);
}

} // namespace
