/*
 * Checks the view that draws a virtual wall as a dashed line with a handle on each end, from the
 * geometry a record gives it to played touches. WallFixture puts a wall in a plain parent view,
 * and its tests feed it records through setAreaInfo and read back points, handles, label and line.
 * WallTouchFixture puts the wall in a window instead, since drags and taps are played at screen
 * positions, and counts what the delegate hears.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "features/sweeper/laser/JVRCTSweeperCropView.h"
#include "features/sweeper/laser/JVRCTSweeperVWallView.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tests/support/TestSupport.h"

namespace {

// Sets no origin and no factor, so a wall given this record stays at the start point it was built
// with and shows no length label.
JVRCTSweeperAreaInfo wallRecord(double width, double angle, float lineWidth)
{
    JVRCTSweeperAreaInfo info;
    info.type = JVRCTSweeperAreaInfo::VirtualWall;
    info.width = width;
    info.angle = angle;
    info.line = JVRCTSweeperAreaLine { std::string("#FFE0533D"), lineWidth };
    return info;
}

struct WallFixture : ::testing::Test {
    std::shared_ptr<UIView> parent = std::make_shared<UIView>(CGRect { 0, 0, 400, 400 });
    std::shared_ptr<JVRCTSweeperVWallView> wall = std::make_shared<JVRCTSweeperVWallView>(CGPoint { 50, 80 });
    void SetUp() override { parent->addSubview(wall); }
};

TEST_F(WallFixture, ARecordGivesABandAlongTheWallWithAHandleOnEachEnd)
{
    wall->setAreaInfo(wallRecord(100, 0, 2));
    // The line runs along the middle of a 14-point band, so the start (50, 80) in the parent is
    // (0, 7) in the wall's own bounds. At angle 0 the end is 50 + 100 = 150 across.
    EXPECT_EQ(wall->bounds(), (CGRect { 0, 0, 100, 14 }));
    EXPECT_EQ(wall->startPoint(), (CGPoint { 50, 80 }));
    EXPECT_EQ(wall->endPoint(), (CGPoint { 150, 80 }));
    // Each handle just past its end, half a handle out.
    EXPECT_EQ(wall->closeHandle()->center(), (CGPoint { -14, 7 }));
    EXPECT_EQ(wall->rotateHandle()->center(), (CGPoint { 114, 7 }));
    EXPECT_EQ(wall->closeHandle()->bounds().size, (CGSize { 28, 28 }));
    CGRect line = wall->line()->path()->bounds();
    EXPECT_EQ(line, (CGRect { 0, 7, 100, 0 })) << "one segment from (0, 7) to (100, 7)";
    EXPECT_DOUBLE_EQ(wall->line()->lineWidth(), 2);
    EXPECT_EQ(wall->line()->lineDashPattern(), (std::vector<double> { 5, 2 }));
}

// The wall's end both stretches and turns it: it shows the stretch
// picture, as the zone's resize corner does; only the zone's own turn
// handle shows the turn picture.
TEST_F(WallFixture, EachHandleShowsThePictureOfWhatItDoes)
{
    // The picture search paths are shared by the whole process, so they are saved here and put
    // back at the end for the tests that run after this one.
    auto folders = UIImage::resourcePaths();
    UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
    // Made once the kit's pictures can be found, whatever ran before.
    auto wall = std::make_shared<JVRCTSweeperVWallView>(CGPoint { 50, 80 });
    auto zone = std::make_shared<JVRCTSweeperCropView>(CGRect { 0, 0, 100, 60 }, 3);
    struct Case {
        const char* handle;
        std::shared_ptr<UIView> view;
        const char* picture;
    };
    const Case cases[] = {
        { "wall end", wall->rotateHandle(), "jv_panel_sweeper_laser_resize" },
        { "wall start", wall->closeHandle(), "jv_panel_sweeper_laser_close" },
        { "zone corner", zone->resizeHandle(), "jv_panel_sweeper_laser_resize" },
        { "zone turn", zone->rotateHandle(), "jv_panel_sweeper_laser_rotate" },
        { "zone close", zone->closeHandle(), "jv_panel_sweeper_laser_close" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        auto shown = std::dynamic_pointer_cast<UIImageView>(c.view);
        ASSERT_TRUE(shown && shown->image());
        auto expected = jvrct_imageNamed(c.picture);
        ASSERT_TRUE(expected) << c.picture << " is in the bundle";
        EXPECT_EQ(shown->image()->pngData().value(), expected->pngData().value());
    }
    UIImage::setResourcePaths(folders);
}

TEST_F(WallFixture, TheLineKeepsItsScreenWidthAndDashesFromZoomOneUp)
{
    wall->setAreaInfo(wallRecord(100, 0, 2));
    // The cases run in order on one wall, so a refused scale must show the values of the case
    // before it. Accepted scales divide the record's own 2-point width and the 5, 2 dashes, not
    // the last result: zoom 4 gives 2 / 4 = 0.5 and 5 / 4 = 1.25, and going back to 1 restores 2
    // and 5, 2.
    struct Case {
        double zoom, width, on, off;
    };
    // Scales below 1, and not a number, keep what was there.
    for (auto c : { Case { 2, 1, 2.5, 1 }, Case { 0.5, 1, 2.5, 1 }, Case { NAN, 1, 2.5, 1 }, Case { 4, 0.5, 1.25, 0.5 },
             Case { 1, 2, 5, 2 } }) {
        wall->setZoomScale(c.zoom);
        EXPECT_DOUBLE_EQ(wall->line()->lineWidth(), c.width) << c.zoom;
        EXPECT_EQ(wall->line()->lineDashPattern(), (std::vector<double> { c.on, c.off })) << c.zoom;
    }
    // Handles counter the parent's zoom.
    parent->setTransform(CGAffineTransform::makeScale(3, 3));
    // The changed parent transform is taken up here; at scale 3 a handle scaled by 1 / 3 keeps its
    // size on screen.
    wall->refresh();
    EXPECT_NEAR(wall->closeHandle()->transform().a, 1.0 / 3, 1e-12);
}

TEST_F(WallFixture, AFactorShowsTheLengthInMetresAboveTheMiddle)
{
    auto info = wallRecord(100, 0, 2);
    // The first number is metres per point: 100 points × 0.05 = 5.0m, and 40 points give 2.0m.
    info.factor = JVRCTSweeperAreaFactor { 0.05f, std::string("#FF1B2430"), 11 };
    wall->setAreaInfo(info);
    ASSERT_TRUE(wall->factorLabel());
    EXPECT_EQ(wall->factorLabel()->text(), "5.0m");
    EXPECT_EQ(wall->factorLabel()->center(), (CGPoint { 50, -9 }));
    EXPECT_FALSE(wall->factorLabel()->isHidden());
    wall->setLength(40);
    EXPECT_EQ(wall->factorLabel()->text(), "2.0m") << "the read-out follows the length";
    wall->setViewUserEnabled(false);
    EXPECT_TRUE(wall->factorLabel()->isHidden()) << "only while the wall is editable";
    info.factor.reset();
    wall->setAreaInfo(info);
    EXPECT_FALSE(wall->factorLabel());
    EXPECT_EQ(JVRCTSweeperVWallView::factorText(100, 0.05f), "5.0m");
}

TEST_F(WallFixture, TurningSpinsAboutTheStart)
{
    wall->setAreaInfo(wallRecord(50, std::numbers::pi / 2, 2));
    EXPECT_EQ(wall->startPoint(), (CGPoint { 50, 80 }));
    // Angles are radians and y grows downwards, so a quarter turn points the 50-point wall down:
    // 80 + 50 = 130.
    EXPECT_NEAR(wall->endPoint().x, 50, 1e-9);
    EXPECT_NEAR(wall->endPoint().y, 130, 1e-9);
    // From the start (50, 80) this is 30 across and 40 up, a 3-4-5 triangle, so the length stays
    // 50 and just the angle changes.
    wall->setEndPoint({ 80, 40 });
    EXPECT_NEAR(wall->length(), 50, 1e-9);
    EXPECT_NEAR(wall->angle(), std::atan2(-40.0, 30.0), 1e-12);
    wall->storageWallInfo();
    EXPECT_EQ(wall->areaInfo().origin, (CGPoint { 50, 80 })) << "the record places the wall again from its start";
    EXPECT_NEAR(wall->areaInfo().width, 50, 1e-9);
    EXPECT_NEAR(wall->areaInfo().angle, std::atan2(-40.0, 30.0), 1e-9);
}

TEST_F(WallFixture, TheFingerTurnsTheWallByItsChangeOfDirectionFromTheStart)
{
    CGPoint c { 0, 0 };
    // The wall's angle before the touch is 0.25, and the turn between the two finger directions is
    // added to it. Distance from the centre plays no part, so moving from (10, 0) to (20, 0) adds
    // nothing. From (0, 10) to (-10, 0) the direction goes from π / 2 to π, which adds π / 2.
    struct Case {
        CGPoint from, to;
        double turn;
    };
    for (auto t : { Case { { 10, 0 }, { 0, 10 }, std::numbers::pi / 2 }, Case { { 10, 0 }, { 0, -10 }, -std::numbers::pi / 2 },
             Case { { 10, 0 }, { 20, 0 }, 0 }, Case { { 0, 10 }, { -10, 0 }, std::numbers::pi / 2 } })
        EXPECT_NEAR(JVRCTSweeperVWallView::turnedAngle(c, t.from, t.to, 0.25), 0.25 + t.turn, 1e-12)
            << t.to.x << "," << t.to.y;
}

TEST_F(WallFixture, HandlesOutsideTheBandStayTouchableWhileShown)
{
    wall->setAreaInfo(wallRecord(100, 0, 2));
    // 12 points below the line: outside the 14-point band, inside the end handle.
    CGPoint below = wall->convertPoint_fromView({ 162, 92 }, parent.get());
    // The end handle's box covers x 150 to 178 and y 66 to 94 in the parent, so (162, 92) falls in
    // it. Plain hit testing stops at a view's own bounds, so the wall has to offer touches outside
    // its band to the handles itself.
    EXPECT_EQ(wall->hitTest(below, nullptr), wall->rotateHandle());
    EXPECT_EQ(wall->hitTest(wall->convertPoint_fromView({ 45, 70 }, parent.get()), nullptr), wall->closeHandle());
    EXPECT_EQ(wall->hitTest({ 50, 7 }, nullptr), wall) << "the band itself";
    wall->hideEditingHandles();
    EXPECT_EQ(wall->hitTest(below, nullptr), nullptr);
    EXPECT_EQ(wall->hitTest({ 50, 7 }, nullptr), wall) << "still touchable, to be picked again";
    wall->setViewUserEnabled(false);
    EXPECT_EQ(wall->hitTest({ 50, 7 }, nullptr), nullptr);
    EXPECT_TRUE(wall->rotateHandle()->isHidden());
}

TEST_F(WallFixture, ARecordWithoutColourOrWidthKeepsTheLinesLook)
{
    wall->setAreaInfo(wallRecord(100, 0, 3));
    auto before = wall->line()->strokeColor();
    JVRCTSweeperAreaInfo bare;
    bare.width = 60;
    wall->setAreaInfo(bare);
    EXPECT_EQ(wall->line()->strokeColor(), before);
    EXPECT_DOUBLE_EQ(wall->line()->lineWidth(), 3);
    EXPECT_DOUBLE_EQ(wall->length(), 60);
}

} // namespace

namespace {

// However short and turned a wall is, its whole line shows between its
// handles, and the handles stand upright (the close mark stays a cross).
TEST_F(WallFixture, AShortTurnedWallShowsBetweenItsUprightHandles)
{
    for (double zoom : { 1.0, 2.0 }) {
        parent->setTransform(CGAffineTransform::makeScale(zoom, zoom));
        wall->setAreaInfo(wallRecord(10, std::numbers::pi / 4, 2));
        wall->showEditingHandles();
        // On screen (the parent's parent is the screen here): the line's ends and each handle's box.
        auto onScreen = [&](const UIView& view, CGPoint p) {
            // Scaling the parent about its middle also shifts everything by a fixed amount, which
            // is left out here because the checks below use differences between points.
            CGPoint inParent = view.convertPoint_toView(p, parent.get());
            return CGPoint { inParent.x * zoom, inParent.y * zoom };
        };
        CGPoint a = onScreen(*wall, { 0, 7 }), b = onScreen(*wall, { 10, 7 });
        for (const auto& handle : { wall->closeHandle(), wall->rotateHandle() }) {
            CGSize side = handle->bounds().size;
            // Two corners of the handle's top edge level with each other rule out a tilt, and the
            // positive 28 from left to right rules out a handle on its head.
            CGPoint left = onScreen(*handle, { 0, 0 }), right = onScreen(*handle, { side.width, 0 });
            EXPECT_NEAR(right.y - left.y, 0, 1e-9) << "upright at zoom " << zoom;
            EXPECT_NEAR(right.x - left.x, 28, 1e-9) << "28 screen points at zoom " << zoom;
            // The handle's disc (11 of its 14 points' half) keeps clear of both ends of the line.
            CGPoint middle = onScreen(*handle, { side.width / 2, side.height / 2 });
            for (CGPoint end : { a, b })
                EXPECT_GE(std::hypot(end.x - middle.x, end.y - middle.y), 14 - 1e-9) << "at zoom " << zoom;
        }
    }
}

} // namespace

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// Counts the callbacks so a test can tell one call from two. The respondsTo_ answers say that both
// optional callbacks are implemented.
struct ClosesHeard : JVRCTSweeperEditViewDelegate {
    int closes { 0 };
    int ends { 0 };
    bool respondsTo_sweeperEditViewDidClose() const override { return true; }
    void sweeperEditViewDidClose(UIView&) override { ++closes; }
    bool respondsTo_sweeperEditViewDidEndEditing() const override { return true; }
    void sweeperEditViewDidEndEditing(UIView&) override { ++ends; }
};

// Played with touches in a window: the end handle never pulls the wall
// shorter than a point, and the close handle takes the wall off once.
struct WallTouchFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVRCTSweeperVWallView> wall = std::make_shared<JVRCTSweeperVWallView>(CGPoint { 100, 200 });
    std::shared_ptr<ClosesHeard> heard = std::make_shared<ClosesHeard>();
    void SetUp() override
    {
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setFrame({ 0, 0, 400, 400 });
        window->makeKeyAndVisible();
        window->addSubview(wall);
        wall->setAreaInfo(wallRecord(100, 0, 2));
        wall->setDelegate(heard);
        // Hidden handles take no touches, so they must be showing before a test drags or taps one.
        wall->showEditingHandles();
    }
    CGPoint onScreen(const std::shared_ptr<UIView>& handle)
    {
        return handle->convertPoint_toView({ handle->bounds().size.width / 2, handle->bounds().size.height / 2 }, nullptr);
    }
};

TEST_F(WallTouchFixture, TheEndHandlePulledBackToTheStartStopsAtOnePoint)
{
    // The handle sits past the wall's end: pulled 113 points back, the
    // finger stops a point short of the start, the wall would be -13 long.
    CGPoint end = onScreen(wall->rotateHandle());
    // The handle's middle starts at 100 + 100 + 14 = 214 and goes to 101. A length of 100 - 113
    // would point the wall the other way, so it is held at 1.
    ASSERT_TRUE(UITestDriver::drag(end, { wall->startPoint().x + 1, end.y }, 20, 0.4));
    EXPECT_DOUBLE_EQ(wall->length(), 1);
    EXPECT_EQ(wall->startPoint(), (CGPoint { 100, 200 })) << "the start stays";
    EXPECT_EQ(heard->ends, 1);
}

TEST_F(WallTouchFixture, TheCloseHandleTakesTheWallOffAndSaysSoOnce)
{
    ASSERT_TRUE(UITestDriver::tapAtPoint(onScreen(wall->closeHandle())));
    clock->advance(0.5);
    EXPECT_EQ(wall->superview(), nullptr);
    EXPECT_EQ(heard->closes, 1);
}

} // namespace
