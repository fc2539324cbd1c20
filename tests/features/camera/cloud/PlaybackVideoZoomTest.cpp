// The playback pages' video zoom in a 16:9 area at the screen's width: it
// starts at the fit, a pinch zooms between the fit and 2, a pan never
// shows past the picture's edges, a double tap fills around the tapped
// point and fits again, full screen starts unzoomed between 1 and 2, and
// the portrait zoom comes back after it; a single tap waits for the
// double tap.

#include <gtest/gtest.h>

#include "features/camera/cloud/views/JVPlaybackVideoZoom.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Puts a clipping 375 by 210.9375 area, 64 points down the window, under a JVPlaybackVideoZoom and
// counts its callbacks: moves for new frames, taps for single taps. The tests drive it with
// touches given in window points, then compare scale() and the gesture view's frame, which is read
// in the area's own coordinates.
struct PlaybackVideoZoomTest : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        area = std::make_shared<UIView>(CGRect { 0, 64, 375, 375.0 * 9 / 16 });
        area->setClipsToBounds(true);
        window->addSubview(area);
        zoom = JVPlaybackVideoZoom::attach(*area, [this] { ++moves; });
        zoom->setOnTap([this] { ++taps; });
        // The argument picks the mode: true lays out the portrait page and false full screen. The
        // callbacks are set before it, so moves already counts the first layout.
        zoom->layout(true);
        settle();
    }
    void TearDown() override
    {
        area->removeFromSuperview();
        AlertTest::TearDown();
    }
    // Taken from the frame, not the bounds, because UITestDriver needs window points: (187.5,
    // about 169.5) in portrait, with the 64 points above the area included.
    CGPoint centre() const
    {
        CGRect f = area->frame();
        return { f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2 };
    }
    // The picture covers the whole area.
    bool covers() const
    {
        CGRect f = zoom->gestureView()->frame();
        CGSize a = area->bounds().size;
        // The slack of 1e-9 absorbs rounding in the scaled frame, so an edge that lands on the
        // area's edge still counts as covering it.
        return f.origin.x <= 1e-9 && f.origin.y <= 1e-9 && f.maxX() >= a.width - 1e-9 && f.maxY() >= a.height - 1e-9;
    }

    std::shared_ptr<UIView> area;
    std::shared_ptr<JVPlaybackVideoZoom> zoom;
    int moves { 0 };
    int taps { 0 };
};

} // namespace

TEST_F(PlaybackVideoZoomTest, PinchAndPanStayWithinTheFitAndTwiceTheHost)
{
    double fit = JVPlaybackVideoZoom::fitScale(375);
    ASSERT_NEAR(zoom->scale(), fit, 1e-9);
    EXPECT_EQ(zoom->gestureView()->frame(), area->bounds()) << "at the fit the picture is the area";
    EXPECT_GT(moves, 0) << "the page hears of every new frame";

    ASSERT_TRUE(UITestDriver::pinch(centre(), 60, 90, 10, 0.3));
    settle();
    // The fingers go from 60 to 90 apart, a factor of 1.5. The range of 1.3 to 1.7 leaves room for
    // the part of the pinch used up before it is recognised.
    EXPECT_GT(zoom->scale(), fit * 1.3);
    EXPECT_LT(zoom->scale(), fit * 1.7);
    EXPECT_TRUE(covers());
    ASSERT_TRUE(UITestDriver::pinch(centre(), 40, 200, 10, 0.3));
    settle();
    // A pinch from 40 to 200 asks for five times the current scale, far past the limit, so the
    // exact comparison shows the clamp and not the gesture's own result.
    EXPECT_EQ(zoom->scale(), JVPlaybackVideoZoom::kMaxZoom);
    CGSize host = JVPlaybackVideoZoom::portraitHost(375);
    EXPECT_EQ(zoom->gestureView()->frame().size.width, host.width * 2);

    ASSERT_TRUE(UITestDriver::drag(centre(), { centre().x + 500, centre().y + 400 }, 10, 0.3));
    settle();
    EXPECT_TRUE(covers()) << "never past the picture's edges";
    // Dragging right and down pulls the picture's top left corner into view, so the pan has to
    // stop with that corner on the area's corner, at 0, 0.
    EXPECT_EQ(zoom->gestureView()->frame().origin.x, 0);
    EXPECT_EQ(zoom->gestureView()->frame().origin.y, 0);

    ASSERT_TRUE(UITestDriver::pinch(centre(), 200, 20, 10, 0.3));
    settle();
    EXPECT_NEAR(zoom->scale(), fit, 1e-9) << "never below the fit";
    EXPECT_EQ(zoom->gestureView()->frame(), area->bounds());
}

TEST_F(PlaybackVideoZoomTest, ADoubleTapFillsAroundTheTapAndASecondFitsAgain)
{
    double fit = JVPlaybackVideoZoom::fitScale(375);
    // A point right of the centre stays under the finger's side after the zoom.
    CGPoint tap { centre().x + 80, centre().y };
    ASSERT_TRUE(UITestDriver::tapAtPoint(tap, 2));
    settle();
    EXPECT_EQ(zoom->scale(), 1.0);
    EXPECT_TRUE(covers());
    CGRect f = zoom->gestureView()->frame();
    EXPECT_LT(f.origin.x + f.size.width / 2, area->bounds().size.width / 2) << "the picture moved left to bring the tap in";
    ASSERT_TRUE(UITestDriver::tapAtPoint(centre(), 2));
    settle();
    EXPECT_NEAR(zoom->scale(), fit, 1e-9);
    // Checked after settle(), when a single tap still waiting for its second would have been
    // reported. The lone tap below then brings the count to exactly 1.
    EXPECT_EQ(taps, 0) << "double taps are not single taps";

    ASSERT_TRUE(UITestDriver::tapAtPoint(centre()));
    settle();
    EXPECT_EQ(taps, 1);
}

TEST_F(PlaybackVideoZoomTest, FullScreenStartsUnzoomedAndThePortraitZoomComesBack)
{
    // Tapping 60 points left of the centre gives the portrait picture an off-centre position. A
    // zoom that restored the scale but centred the picture again would then fail the last
    // comparison.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ centre().x - 60, centre().y }, 2));
    settle();
    ASSERT_EQ(zoom->scale(), 1.0);
    CGRect portrait = zoom->gestureView()->frame();

    // The turn is made by hand: screen, window and area get their new sizes first, and layout()
    // comes last so that it works from the final area.
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 667, 375));
    window->setFrame(CGRect::make(0, 0, 667, 375));
    area->setFrame({ 0, 0, 667, 375 });
    zoom->layout(false);
    // A scale of 1 means something else here: in portrait it fills the area and lies above the
    // fit, while in full screen it is the smallest zoom, with the picture exactly on the screen.
    EXPECT_EQ(zoom->scale(), 1.0);
    EXPECT_EQ(zoom->gestureView()->frame(), CGRect::make(0, 0, 667, 375)) << "the screen, unzoomed";
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 333, 187 }, 2));
    settle();
    EXPECT_EQ(zoom->scale(), 2.0) << "in full screen a double tap doubles";
    // From 2, fingers closing from 160 to 20 ask for 2 * 0.125 = 0.25, which is held at 1.
    ASSERT_TRUE(UITestDriver::pinch({ 333, 187 }, 160, 20, 10, 0.3));
    settle();
    EXPECT_EQ(zoom->scale(), 1.0) << "and never below the screen";

    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    window->setFrame(CGRect::make(0, 0, 375, 667));
    area->setFrame({ 0, 64, 375, 375.0 * 9 / 16 });
    zoom->layout(true);
    EXPECT_EQ(zoom->scale(), 1.0);
    EXPECT_EQ(zoom->gestureView()->frame(), portrait) << "the same zoom and position as before";
}
