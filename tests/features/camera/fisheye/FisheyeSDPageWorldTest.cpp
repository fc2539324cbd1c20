// The fisheye SD-card page turned on its side, against camsim's card and
// the local cloud: its full-screen button turns it to landscape, where the
// picture fills the screen under the playback mask and the day's bar is a
// 46 pt strip along the bottom; the mask's controls follow what plays and
// stay on screen, and its back control returns to the portrait bars.

#include "features/camera/fisheye/JVSingleHalfFisheyePlayBackViewController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/fisheye/FisheyeWorldFixture.h"
#include "tests/support/ReferenceImage.h"

class FisheyeSDPageWorldTest : public FisheyeWorldFixture {
protected:
    void openSDPage()
    {
        ASSERT_NO_FATAL_FAILURE(openPage());
        ASSERT_TRUE(until([&] { return page->surface()->renderer() && page->playBackBtn()->isEnabled(); }));
        ASSERT_TRUE(UITestDriver::tapView(*page->playBackBtn()));
        settle();
        sd = std::dynamic_pointer_cast<JVSingleHalfFisheyePlayBackViewController>(nav->topViewController());
        ASSERT_TRUE(sd) << "the SD page is on top";
        ASSERT_TRUE(until([&] {
            auto r = sd->surface()->renderer();
            return r && r->lastPicture() && sd->statusView()->isHidden() && sd->snapBtn()->isEnabled();
        }));
    }
    std::shared_ptr<EPSingleFishRendererSDK> sdRenderer() { return sd->surface()->renderer(); }

    std::shared_ptr<JVSingleHalfFisheyePlayBackViewController> sd;
};

TEST_F(FisheyeSDPageWorldTest, InLandscapeTheMaskAndTheStripStandInForTheBars)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto mask = sd->fsControlView();
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->isHidden());
    EXPECT_FALSE(sd->fullScreenBtn()->isHidden());

    ASSERT_TRUE(UITestDriver::tapView(*sd->fullScreenBtn()));
    ASSERT_NO_FATAL_FAILURE(turn(*sd, true));
    ASSERT_FALSE(sd->isPortrait());
    EXPECT_FALSE(mask->isHidden());
    EXPECT_EQ(mask->frame(), CGRect::make(0, 0, 667, 375));
    EXPECT_TRUE(sd->controlBar()->isHidden()) << "the bottom bar gives way";
    EXPECT_TRUE(sd->dateLabel()->isHidden());
    EXPECT_TRUE(sd->fullScreenBtn()->isHidden());
    EXPECT_EQ(sd->timeLineView()->frame(), CGRect::make(0, 375 - 46, 667, 46)) << "the bar is a strip at the foot";
    EXPECT_FALSE(mask->allControlsHidden());
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlTypeSnapshot)->isEnabled());
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlTypePause)->isEnabled());
    // The picture fills the turned screen.
    ASSERT_TRUE(until([&] { return sdRenderer()->lastPicture()->width == 667; }));
    EXPECT_EQ(sdRenderer()->lastPicture()->height, 375);

    // A tap on the picture is the renderer's: the mask and the strip stay.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 300, 200 }));
    settle();
    EXPECT_FALSE(mask->allControlsHidden());
    EXPECT_EQ(sd->timeLineView()->frame().origin.y, 375 - 46);

    // Pausing from the mask holds snapshot, sound and record until playback resumes.
    ASSERT_TRUE(UITestDriver::tapView(*mask->buttonForControl(JVCameraControlTypePause)));
    ASSERT_TRUE(until([&] { return sd->presenter()->isPlaybackPaused(); }, 20));
    settle();
    EXPECT_FALSE(mask->buttonForControl(JVCameraControlTypeSnapshot)->isEnabled());
    EXPECT_FALSE(mask->buttonForControl(JVCameraControlTypeSound)->isEnabled());
    EXPECT_FALSE(mask->buttonForControl(JVCameraControlTypeRecord)->isEnabled());
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlTypePause)->isEnabled());
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlTypePause)->isSelected()) << "it shows play";
    // The page around the picture; the picture itself is checked above.
    sd->glBGview()->setHidden(true);
    sd->timeLineView()->setCurrentTime(12 * 3600);
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1),
        "tests/features/camera/fisheye/reference", "fisheye_sd_landscape"));
    sd->glBGview()->setHidden(false);
    ASSERT_TRUE(UITestDriver::tapView(*mask->buttonForControl(JVCameraControlTypePause)));
    ASSERT_TRUE(until([&] { return !sd->presenter()->isPlaybackPaused(); }, 20));
    settle();
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlTypeSnapshot)->isEnabled());

    // The mask's back control returns to portrait and the bars.
    ASSERT_TRUE(UITestDriver::tapView(*mask->backButton()));
    ASSERT_NO_FATAL_FAILURE(turn(*sd, false));
    EXPECT_TRUE(sd->isPortrait());
    EXPECT_TRUE(mask->isHidden());
    EXPECT_FALSE(sd->controlBar()->isHidden());
    EXPECT_FALSE(sd->dateLabel()->isHidden());
    EXPECT_EQ(sd->timeLineView()->frame().size.height, 64);
    EXPECT_EQ(sd->glBGview()->frame().size.width, 375);
    sd->jv_naviBackItemAction(nullptr);
    settle();
}
