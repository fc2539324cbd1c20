#include <gtest/gtest.h>

#include "features/sweeper/laser/JVRCTSweeperAppointView.h"
#include "features/sweeper/laser/JVRCTSweeperMarkView.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/TestSupport.h"

namespace {

struct SweeperMarkFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
};

TEST_F(SweeperMarkFixture, TheDiscBreathesFromFourFifthsWhileItFades)
{
    auto robot = std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Robot);
    robot->setBgColor(Value("#802374CC"));
    robot->setRate(1.6);
    robot->setDuration(1);
    robot->setShowBreathing(true);
    robot->startAnimation();
    ASSERT_TRUE(robot->isBreathing());
    auto disc = robot->discLayer();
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
    double now = 0;
    for (const auto& m : moments) {
        clock->advance(m.at - now);
        now = m.at;
        auto state = disc->presentationState();
        EXPECT_NEAR(state.transform.a, m.scale, 1e-3) << m.at;
        EXPECT_NEAR(state.opacity, m.opacity, 1e-3) << m.at;
    }
    robot->setShowBreathing(false);
    robot->stopAnimation();
    EXPECT_FALSE(robot->isBreathing());
    EXPECT_TRUE(disc->isHidden());
}

TEST_F(SweeperMarkFixture, TheChargersRingIsAOneAndAHalfPointDashedCircle)
{
    auto pile = std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Pile);
    pile->setRadius(10);
    pile->setShowBorder(true);
    pile->setBorderColor(Value("#FFFFFFFF"));
    pile->showBroderLayer();
    auto ring = pile->ringLayer();
    EXPECT_FALSE(ring->isHidden());
    EXPECT_DOUBLE_EQ(ring->lineWidth(), 1.5);
    EXPECT_EQ(ring->lineDashPattern(), (std::vector<double> { 5, 2 }));
    // At zoom 2 the ring spans twice its map size while the mark keeps its screen size.
    pile->setZoomTransform(CGAffineTransform::makeScale(0.5, 0.5), 2, false);
    ASSERT_TRUE(ring->path());
    EXPECT_NEAR(ring->path()->bounds().size.width, 40, 1e-6);
    EXPECT_DOUBLE_EQ(ring->lineWidth(), 1.5) << "its line stays 1.5 points on screen";
}

} // namespace

namespace {

TEST_F(SweeperMarkFixture, TheAppointmentPinsTipIsItsPointAndItDropsOntoIt)
{
    UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
    auto window = std::make_shared<UIWindow>();
    window->setFrame({ 0, 0, 300, 300 });
    auto pin = std::make_shared<JVRCTSweeperAppointView>();
    window->addSubview(pin);
    pin->setup();
    auto kit = jvrct_imageNamed("jv_panel_sweeper_laser_appoint");
    ASSERT_TRUE(kit);
    EXPECT_EQ(pin->bounds().size, (CGSize { double(kit->pixelWidth() / 3), double(kit->pixelHeight() / 3) }));
    JVRCTSweeperAreaInfo record;
    record.areaId = "appoint_0";
    pin->setAreaInfo(record);
    EXPECT_EQ(pin->areaInfo().areaId, "appoint_0");
    // Two drops: one pin, at the second place, each from above the map.
    for (CGPoint at : { CGPoint { 80, 120 }, CGPoint { 150, 60 } }) {
        pin->placeAt(at, true, CGAffineTransform::makeScale(0.5, 0.5));
        EXPECT_NEAR(pin->layer()->presentationState().position.y, -10, 1e-6);
        clock->advance(0.3);
        EXPECT_EQ(pin->center(), at);
        // Half its size under a double zoom, its tip still on the point.
        CGRect shown = pin->frame();
        EXPECT_NEAR(shown.size.width, pin->bounds().size.width / 2, 1e-9);
        EXPECT_NEAR(shown.origin.y + shown.size.height, at.y, 1e-9);
        EXPECT_NEAR(shown.origin.x + shown.size.width / 2, at.x, 1e-9);
    }
    EXPECT_EQ(window->subviews().size(), 1u);
}

} // namespace
