// The playback pages' zoomable video area at the screen's width with real
// touches: it zooms to the fit where the picture spans the area, a pinch
// zooms between the fit and 2 about the fingers, a drag never shows past
// the picture's edges, a double tap fills around the tapped point and fits
// again, full screen starts unzoomed between 1 and 2, and the portrait zoom
// and position come back after it; a single tap waits for the double tap.

#include <gtest/gtest.h>

#include "features/camera/cloud/views/JVPlaybackVideoArea.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// A real scroll view in a test window is driven with synthetic pinches, drags and taps, and the
// outcome is read back as geometry. The fixture builds the area, lays it out and zooms it to the
// fit, so its tests start from the same state. Gestures take window points, while shown() and
// visible() work in the area's own coordinates, and settle() must run after a gesture before
// anything is measured. The first test needs no window and checks the size arithmetic the others
// rest on.
constexpr double kWidth = 375;
// At width 375 the area is 375 * 9 / 16 = 210.9375 high and starts 64 down.
const CGRect kPortrait { 0, 64, kWidth, kWidth * 9 / 16 };

struct PlaybackVideoAreaTest : alert_test::AlertTest {
    void SetUp() override
    {
        // The base class comes first because the window used below is its own.
        AlertTest::SetUp();
        area = JVPlaybackVideoArea::make(kPortrait);
        area->setOnTap([this] { ++taps; });
        area->setVideoResized([this](const std::shared_ptr<UIView>& view) { resizedTo = view->bounds().size; });
        window->addSubview(area->videoViewContainerScrollView());
        // As a page lays out first, then starts its stream.
        area->resetVideoFrame(true);
        // With a width of 375 the zoomed view is 535 wide, so the fit is 375 / 535, about 0.70.
        // The tests take this as their starting zoom.
        area->zoomToFit();
        settle();
    }
    void TearDown() override
    {
        // The full-screen test turns the screen, and a failed ASSERT there would leave it turned,
        // so portrait is put back here in any case.
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        window->setFrame(CGRect::make(0, 0, 375, 667));
        scroll()->removeFromSuperview();
        AlertTest::TearDown();
    }
    UIScrollView* scroll() const { return area->videoViewContainerScrollView().get(); }
    CGPoint centre() const
    {
        // The frame is in window coordinates, as the touches need: in portrait the middle is x
        // 187.5, y 64 + 105.47 = 169.47.
        CGRect f = scroll()->frame();
        return { f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2 };
    }
    // A window point in the area's visible frame.
    CGPoint visible(CGPoint p) const { return { p.x - scroll()->frame().origin.x, p.y - scroll()->frame().origin.y }; }
    // Where the picture shows inside the area.
    CGRect shown() const
    {
        // The gesture view's frame already carries the zoom. Taking off the content offset gives
        // its place in the visible area, so a picture scrolled 100 to the right's content starts
        // at x -100.
        CGRect f = area->videoGestureView()->frame();
        CGPoint o = scroll()->contentOffset();
        return { f.origin.x - o.x, f.origin.y - o.y, f.size.width, f.size.height };
    }
    // True when no side of the area shows a gap beside the picture, with a hair of slack for
    // rounding.
    bool covers() const
    {
        CGRect f = shown();
        CGSize a = scroll()->bounds().size;
        return f.origin.x <= 1e-6 && f.origin.y <= 1e-6 && f.maxX() >= a.width - 1e-6 && f.maxY() >= a.height - 1e-6;
    }
    // Turns the screen and the window alone. The area follows when the test calls
    // resetVideoFrame() afterwards.
    void turn(double w, double h)
    {
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, w, h));
        window->setFrame(CGRect::make(0, 0, w, h));
    }

    std::shared_ptr<JVPlaybackVideoArea> area;
    int taps { 0 };
    // Holds the last reported size, so a check must come before the next layout.
    CGSize resizedTo;
};

void expectRect(const CGRect& a, const CGRect& b, const char* what)
{
    EXPECT_NEAR(a.origin.x, b.origin.x, 1e-6) << what;
    EXPECT_NEAR(a.origin.y, b.origin.y, 1e-6) << what;
    EXPECT_NEAR(a.size.width, b.size.width, 1e-6) << what;
    EXPECT_NEAR(a.size.height, b.size.height, 1e-6) << what;
}

} // namespace

TEST(PlaybackVideoAreaGeometry, TheZoomedViewIsThePictureWithTheBarAndTheStripAndTheFitSpansTheWidth)
{
    struct Case {
        double width;
    } cases[] = { { 320 }, { 375 }, { 414 } };
    for (auto c : cases) {
        CGSize original = JVPlaybackVideoArea::originalVideoSize(c.width);
        CGSize host = JVPlaybackVideoArea::defaultVideoSize(c.width);
        EXPECT_DOUBLE_EQ(original.height, c.width * 9 / 16);
        // Worked at width 320: the picture is 180 high, the view 180 + 44 + 46 = 270 high and 480
        // wide, and the fit is 320 / 480, two thirds.
        EXPECT_DOUBLE_EQ(host.height, original.height + 44 + 46);
        EXPECT_DOUBLE_EQ(host.width, host.height * 16 / 9);
        double fit = JVPlaybackVideoArea::fitScale(c.width);
        EXPECT_NEAR(host.width * fit, c.width, 1e-9) << "at the fit the picture spans the screen";
    }
}

TEST_F(PlaybackVideoAreaTest, ItFitsThePictureToTheAreaAndNeverZoomsItPastTwiceOrBelowTheFit)
{
    double fit = JVPlaybackVideoArea::fitScale(kWidth);
    ASSERT_NEAR(area->zoomScale(), fit, 1e-9);
    expectRect(shown(), scroll()->bounds(), "at the fit the picture is the area");
    EXPECT_EQ(resizedTo, JVPlaybackVideoArea::defaultVideoSize(kWidth)) << "the presenter's picture takes the view's size";

    // Fingers going from 60 to 90 apart ask for 1.5 times the zoom. The bounds of 1.3 and 1.7
    // leave room for how the recognizer picks the pinch up.
    ASSERT_TRUE(UITestDriver::pinch(centre(), 60, 90, 10, 0.3));
    settle();
    EXPECT_GT(area->zoomScale(), fit * 1.3);
    EXPECT_LT(area->zoomScale(), fit * 1.7);
    EXPECT_TRUE(covers());
    // Five times the spread asks for far more than 2, so the result must be the limit exactly.
    ASSERT_TRUE(UITestDriver::pinch(centre(), 40, 200, 10, 0.3));
    settle();
    EXPECT_DOUBLE_EQ(area->zoomScale(), JVPlaybackVideoArea::kMaxZoom);
    EXPECT_NEAR(shown().size.width, JVPlaybackVideoArea::defaultVideoSize(kWidth).width * 2, 1e-6);

    // At zoom 2 the view is 1070 by about 602, so the offset can run to 695 across and about 391
    // down. This drag heads for the top left corner, and the one after it, 900 by 700, is longer
    // than the whole range.
    ASSERT_TRUE(UITestDriver::drag(centre(), { centre().x + 500, centre().y + 400 }, 10, 0.3));
    settle();
    EXPECT_TRUE(covers()) << "never past the picture's edges";
    EXPECT_NEAR(shown().origin.x, 0, 1e-6);
    EXPECT_NEAR(shown().origin.y, 0, 1e-6);
    ASSERT_TRUE(UITestDriver::drag(centre(), { centre().x - 900, centre().y - 700 }, 10, 0.3));
    settle();
    EXPECT_TRUE(covers());
    EXPECT_NEAR(shown().maxX(), scroll()->bounds().size.width, 1e-6) << "the right edge stops at the area's";

    // A tenth of the spread asks for 0.2, well under the fit of about 0.70.
    ASSERT_TRUE(UITestDriver::pinch(centre(), 200, 20, 10, 0.3));
    settle();
    EXPECT_NEAR(area->zoomScale(), fit, 1e-9) << "never below the fit";
    expectRect(shown(), scroll()->bounds(), "the picture is the area again");
}

TEST_F(PlaybackVideoAreaTest, APinchZoomsAboutTheFingersMiddle)
{
    // Fingers right of the centre: the content under them stays under them.
    CGPoint fingers { centre().x + 100, centre().y + 20 };
    CGPoint inArea = visible(fingers);
    double before = area->zoomScale();
    // The content point is kept in unzoomed units, so it can be found again at another zoom. Here
    // x is 287.5 / 0.70, about 410.
    CGPoint content { (inArea.x - shown().origin.x) / before, (inArea.y - shown().origin.y) / before };
    // One and a half times the fit is about 1.05, short of the limit of 2, so no clamping disturbs
    // the point under the fingers.
    ASSERT_TRUE(UITestDriver::pinch(fingers, 40, 60, 10, 0.3));
    settle();
    double after = area->zoomScale();
    // Without a real change of zoom the two position checks would hold by themselves.
    ASSERT_GT(after, before * 1.2);
    EXPECT_NEAR(shown().origin.x + content.x * after, inArea.x, 2);
    EXPECT_NEAR(shown().origin.y + content.y * after, inArea.y, 2);
}

TEST_F(PlaybackVideoAreaTest, ADoubleTapFillsAroundTheTapAndASecondFitsAgain)
{
    double fit = JVPlaybackVideoArea::fitScale(kWidth);
    // The tap lies just 40 off the middle, so its content can be centred without meeting an edge:
    // x is about 324.6 in the view, which needs an offset of 324.6 - 187.5 = 137.1 out of at most
    // 535 - 375 = 160.
    CGPoint tap { centre().x + 40, centre().y };
    CGPoint inArea = visible(tap);
    // At the fit the picture starts at the area's corner, so dividing by the zoom is enough.
    CGPoint content { inArea.x / fit, inArea.y / fit };
    ASSERT_TRUE(UITestDriver::tapAtPoint(tap, 2));
    settle();
    EXPECT_DOUBLE_EQ(area->zoomScale(), 1.0) << "the fill: the whole view's height in the area";
    EXPECT_DOUBLE_EQ(area->videoScaled(), 1.0);
    EXPECT_TRUE(covers());
    CGSize a = scroll()->bounds().size;
    EXPECT_NEAR(shown().origin.x + content.x, a.width / 2, 1e-6) << "the tapped point comes to the middle";
    EXPECT_NEAR(shown().origin.y + content.y, a.height / 2, 1e-6);

    ASSERT_TRUE(UITestDriver::tapAtPoint(centre(), 2));
    settle();
    EXPECT_NEAR(area->zoomScale(), fit, 1e-9);
    EXPECT_NEAR(area->videoScaled(), fit, 1e-9);
    expectRect(shown(), scroll()->bounds(), "fitted again");
    EXPECT_EQ(taps, 0) << "double taps are not single taps";

    // The single tap is counted after settle(), which has to outlast the wait for a possible
    // second tap.
    ASSERT_TRUE(UITestDriver::tapAtPoint(centre()));
    settle();
    EXPECT_EQ(taps, 1);
}

TEST_F(PlaybackVideoAreaTest, FullScreenStartsUnzoomedAndThePortraitZoomAndPositionComeBack)
{
    ASSERT_TRUE(UITestDriver::pinch(centre(), 60, 100, 10, 0.3));
    settle();
    // The drag moves the picture off the place the pinch left it, so that a merely recentred
    // picture would not pass for the restored one.
    ASSERT_TRUE(UITestDriver::drag(centre(), { centre().x + 30, centre().y + 10 }, 10, 0.3));
    settle();
    double scale = area->zoomScale();
    CGPoint offset = scroll()->contentOffset();
    // A zoom still at the fit would make the return from full screen prove nothing.
    ASSERT_GT(scale, JVPlaybackVideoArea::fitScale(kWidth) * 1.2);

    turn(667, 375);
    area->resetVideoFrame(false);
    // Laid out twice in landscape: the portrait zoom is still the one kept.
    area->resetVideoFrame(false);
    EXPECT_DOUBLE_EQ(area->zoomScale(), 1.0);
    expectRect(scroll()->frame(), CGRect::make(0, 0, 667, 375), "the area is the screen");
    expectRect(shown(), CGRect::make(0, 0, 667, 375), "the picture is the screen, unzoomed");
    EXPECT_EQ(resizedTo, CGSizeMake(667, 375));
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 333, 187 }, 2));
    settle();
    EXPECT_DOUBLE_EQ(area->zoomScale(), 2.0) << "in full screen a double tap doubles";
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 333, 187 }, 2));
    settle();
    EXPECT_DOUBLE_EQ(area->zoomScale(), 1.0) << "and a second goes back to the screen";
    // The landscape zoom is pushed to both its limits and ends at 1, so the portrait zoom found
    // later cannot be a leftover of these gestures.
    ASSERT_TRUE(UITestDriver::pinch({ 333, 187 }, 60, 200, 10, 0.3));
    settle();
    EXPECT_DOUBLE_EQ(area->zoomScale(), 2.0) << "never past twice";
    ASSERT_TRUE(UITestDriver::pinch({ 333, 187 }, 160, 20, 10, 0.3));
    settle();
    EXPECT_DOUBLE_EQ(area->zoomScale(), 1.0) << "and never below the screen";

    turn(375, 667);
    area->resetVideoFrame(true);
    expectRect(scroll()->frame(), kPortrait, "back under the bar");
    EXPECT_DOUBLE_EQ(area->zoomScale(), scale) << "the same zoom as before";
    // The offset is compared exactly, without slack: it has to come back as it was, not nearly so.
    EXPECT_EQ(scroll()->contentOffset(), offset) << "and the same position";
}
