// The landscape playback controls: each control number names its button
// (or none), the on state shows the right picture, enabling all leaves
// back alone, touches between the buttons fall through, and sliding all
// out and back tells the page.

#include <gtest/gtest.h>

#include "features/camera/cloud/views/JVCameraPlaybackControlMaskView.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/support/AppResources.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

namespace {

// The recorder stands where the page would, as the mask's delegate, and keeps the control numbers
// and the slide reports in the order they come. The fixture gives the tests a fresh mask and
// recorder, with the mask built after the app resources and dropped before them. The tests then
// drive the mask by direct calls, by actions sent to its buttons and by onTap(), and compare
// button states, frames and hit tests with what the recorder holds. The last test needs no
// recorder: it draws the mask into a bitmap and counts pixels.
struct Recorder : JVCameraControlViewDelegate {
    std::vector<long> actions;
    std::vector<std::pair<bool, bool>> slides;
    void controlView_didControlAction(UIView&, long control) override { actions.push_back(control); }
    void controlView_didHideAllControl_animated(UIView&, bool hidden, bool animated) override
    {
        slides.push_back({ hidden, animated });
    }
};

class PlaybackControlMaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        // The mask gets its landscape frame directly, although the screen stays portrait. The edge
        // checks below count on this 667 by 375.
        mask = std::make_shared<JVCameraPlaybackControlMaskView>(CGRect { 0, 0, 667, 375 }, recorder);
    }
    void TearDown() override
    {
        // The mask goes first, while the resources and the recorder it was built with still exist.
        mask.reset();
        UIScreen::mainScreen()->reset();
        resources.reset();
    }
    // Held as an optional so that SetUp and TearDown decide when the resources come and go, not
    // the fixture's own construction and destruction.
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<JVCameraPlaybackControlMaskView> mask;
};

} // namespace

TEST_F(PlaybackControlMaskTest, ControlNumbersNameTheirButtonsAndReportTheirActions)
{
    // A null button means the number has none. That includes 8, although the back button reports 8
    // as its action at the end of this test: the lookup and the reported numbers are not the same
    // set.
    struct Case {
        long control;
        std::shared_ptr<UIButton> button;
    } cases[] = {
        { 0, mask->soundButton() }, { 1, nullptr }, { 2, mask->recordButton() }, { 3, nullptr },
        { 4, mask->cameraButton() }, { 5, mask->pauseButton() }, { 6, nullptr }, { 7, nullptr }, { 8, nullptr },
        { 9, nullptr },
    };
    // All ten numbers are disabled, hidden and switched on, with or without a button. Afterwards
    // the four named buttons must show it, and back must be untouched even though 8 was among the
    // numbers.
    for (const auto& c : cases) {
        EXPECT_EQ(mask->buttonForControl(c.control), c.button) << c.control;
        // A number that names no button changes nothing.
        mask->enableControl_isEnabled(c.control, false);
        mask->hideControl_isHidden(c.control, true);
        mask->setOn_forControl(true, c.control);
    }
    for (const auto& b : { mask->soundButton(), mask->recordButton(), mask->cameraButton(), mask->pauseButton() }) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_TRUE(b->isHidden());
    }
    EXPECT_TRUE(mask->backButton()->isEnabled());
    EXPECT_FALSE(mask->backButton()->isHidden());
    EXPECT_TRUE(mask->recordButton()->isSelected()) << "recording picture";
    EXPECT_TRUE(mask->pauseButton()->isSelected()) << "play picture";
    EXPECT_FALSE(mask->soundButton()->isSelected()) << "sound changes its picture, not its state";

    mask->enableAllControl(true);
    for (const auto& b : { mask->soundButton(), mask->recordButton(), mask->cameraButton(), mask->pauseButton() })
        EXPECT_TRUE(b->isEnabled());
    // Disabling all must pass over back, or a user in landscape would have no button left to leave
    // with.
    mask->enableAllControl(false);
    EXPECT_TRUE(mask->backButton()->isEnabled()) << "back stays usable";

    // enableAllControl() just disabled these four, and they are still hidden from the loop at the
    // top. Both are undone before the actions are sent.
    for (const auto& b : { mask->soundButton(), mask->recordButton(), mask->cameraButton(), mask->pauseButton() }) {
        b->setEnabled(true);
        b->setHidden(false);
    }
    // A braced list in a range-for needs one element type. The four buttons share theirs, but
    // backButton() returns a plain UIButton pointer, so they are converted to match it.
    for (const auto& b : { std::shared_ptr<UIButton>(mask->soundButton()), std::shared_ptr<UIButton>(mask->recordButton()),
             std::shared_ptr<UIButton>(mask->cameraButton()), std::shared_ptr<UIButton>(mask->pauseButton()),
             mask->backButton() })
        b->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(recorder->actions, (std::vector<long> { 0, 2, 4, 5, 8 }));
}

// Sound says its state by its picture, on or off, and never by being
// selected; the other controls the other way round.
TEST_F(PlaybackControlMaskTest, SoundSwapsItsPictureForItsStateAndStaysUnselected)
{
    auto sound = mask->soundButton();
    auto on = UIImage_jv_ipc_panel_imageNamed("jv_camera_tool_soundon_normal");
    auto off = UIImage_jv_ipc_panel_imageNamed("jv_camera_tool_soundoff_normal");
    // Both pictures must load and differ, or the comparisons below would hold whatever the mask
    // showed.
    ASSERT_TRUE(on && off);
    ASSERT_NE(on, off);
    EXPECT_EQ(sound->imageForState(UIControlStateNormal), off) << "off until the page says otherwise";
    // The states run on, off, on, so both changes are seen and the picture ends at "on" for the
    // last check.
    for (bool state : { true, false, true }) {
        mask->setOn_forControl(state, JVCameraControlTypeSound);
        EXPECT_EQ(sound->imageForState(UIControlStateNormal), state ? on : off) << state;
        EXPECT_FALSE(sound->isSelected()) << state;
    }
    // Another control's state leaves the sound picture alone.
    mask->setOn_forControl(false, JVCameraControlTypeRecord);
    EXPECT_EQ(sound->imageForState(UIControlStateNormal), on);
}

TEST_F(PlaybackControlMaskTest, TouchesBetweenTheButtonsFallThroughAndSlidingOutTellsThePage)
{
    // The middle of a button's frame serves as a point in the mask, which holds for buttons placed
    // directly in it.
    auto inside = [&](const std::shared_ptr<UIButton>& b) { return CGPoint { b->frame().midX(), b->frame().midY() }; };
    EXPECT_TRUE(mask->hitTest(inside(mask->recordButton()), nullptr));
    EXPECT_TRUE(mask->hitTest(inside(mask->backButton()), nullptr));
    EXPECT_FALSE(mask->hitTest({ 333, 187 }, nullptr)) << "the video below takes it";
    // The record button anchors the right-hand column: its right edge lies at 667 - 25 = 642,
    // sound ends 58 above it and camera starts 56 below it.
    EXPECT_EQ(mask->recordButton()->frame().maxX(), 667 - 25);
    EXPECT_EQ(mask->soundButton()->frame().maxY(), mask->recordButton()->frame().minY() - 58);
    EXPECT_EQ(mask->cameraButton()->frame().minY(), mask->recordButton()->frame().maxY() + 56);

    mask->onTap();
    EXPECT_TRUE(mask->allControlsHidden());
    // Slid out means just past the edge: sound's left edge sits on the mask's right one, while
    // pause and back end at 0 on the left.
    EXPECT_EQ(mask->soundButton()->frame().minX(), 667);
    EXPECT_EQ(mask->pauseButton()->frame().maxX(), 0);
    EXPECT_EQ(mask->backButton()->frame().maxX(), 0);
    EXPECT_FALSE(mask->hitTest({ 620, 187 }, nullptr)) << "slid out, every touch passes";
    mask->onTap();
    EXPECT_FALSE(mask->allControlsHidden());
    EXPECT_EQ(mask->pauseButton()->frame().minX(), 20) << "a screen without a notch";
    EXPECT_EQ(recorder->slides, (std::vector<std::pair<bool, bool>> { { true, true }, { false, true } }));
}

// The pause and play pictures are white files; on the light disc they must
// take the dark tint, or the glyph vanishes into the disc.
TEST_F(PlaybackControlMaskTest, ThePauseDiscDrawsItsPictureDarkOnTheLightDisc)
{
    auto pause = mask->pauseButton();
    // Black behind the disc keeps both counts honest: it is far from white, and its red of 0 is 34
    // away from the tint's 0x22, outside the 16 allowed.
    mask->setBackgroundColor(UIColor::blackColor());
    for (bool play : { false, true }) {
        pause->setSelected(play);
        ASSERT_TRUE(pause->imageForState(play ? UIControlStateSelected : UIControlStateNormal)) << "the panel's picture";
        mask->layoutIfNeeded();
        // At scale 1 one pixel is one point, so the button's frame can index the bitmap directly.
        auto context = CGContext::bitmap(mask->bounds().size, 1);
        mask->layer()->renderInContext(*context);
        auto image = context->makeImage();
        ASSERT_TRUE(image);
        CGRect disc = pause->frame();
        int white = 0, dark = 0;
        for (int y = int(disc.minY()); y < int(disc.maxY()); ++y)
            for (int x = int(disc.minX()); x < int(disc.maxX()); ++x) {
                std::uint32_t p = image->pixelAt(x, y);
                int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                // White means all three channels above 192. The disc itself must stay under that
                // over the black, since the whole frame is counted and has to give zero.
                if (r > 0xC0 && g > 0xC0 && b > 0xC0)
                    ++white;
                if (std::abs(r - 0x22) < 16 && std::abs(g - 0x24) < 16 && std::abs(b - 0x2C) < 16)
                    ++dark;
            }
        EXPECT_EQ(white, 0) << (play ? "play" : "pause") << ": no white glyph on the disc";
        // No white alone would also be true of a missing picture, so some dark pixels must be
        // there as well.
        EXPECT_GT(dark, 20) << (play ? "play" : "pause") << ": the glyph in the tint";
    }
}
