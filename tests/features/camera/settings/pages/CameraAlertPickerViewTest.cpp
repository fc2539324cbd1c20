// The settings pages' wheel panel: its parts laid out once from the frame it
// is made with (title bar, wheel area, cancel left and confirm right along
// the bottom), in the settings theme's colours, and left where they are
// when the frame changes afterwards.

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartCameraAlertPickerView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/pickers/UIPickerView.h"

namespace {

// Gives the view's frame in the panel's coordinates by adding the origin of each superview below
// the panel. The walk stops before the panel, so where the panel itself sits is left out; a view
// with no panel above it would get the sum up to its topmost superview.
CGRect inPanel(const UIView& view)
{
    CGRect f = view.frame();
    for (auto parent = view.superview(); parent && !dynamic_cast<JarvoSmartCameraAlertPickerView*>(parent.get());
         parent = parent->superview()) {
        f.origin.x += parent->frame().origin.x;
        f.origin.y += parent->frame().origin.y;
    }
    return f;
}

} // namespace

TEST(CameraAlertPickerView, ItsPartsAreLaidOutFromTheFrameItIsMadeWith)
{
    struct Case {
        const char* name;
        double width, height;
    } cases[] = {
        { "the pages' 265-pt panel", 375, 265 },
        { "a panel below 261 pt: the buttons overlap the wheel", 320, 200 },
    };
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double W = c.width, H = c.height;
        // The panel starts at y 600, yet the rectangles expected below count from its own top left
        // corner.
        JarvoSmartCameraAlertPickerView panel(CGRect::make(0, 600, W, H));
        EXPECT_TRUE(panel.backgroundColor()->isEqual(*config->contentColor()));
        EXPECT_EQ(inPanel(*panel.titleLabel()), CGRect::make(0, 0, W, 48));
        EXPECT_EQ(panel.titleLabel()->text(), "");
        EXPECT_EQ(panel.titleLabel()->textAlignment(), NSTextAlignment::Center);
        EXPECT_TRUE(panel.titleLabel()->textColor()->isEqual(*config->textColor()));
        // Only the width follows the panel (375 gives 355); the top and the height of 164 are
        // fixed, so the wheel ends at 213 in both cases.
        EXPECT_EQ(inPanel(*panel.pickerView()), CGRect::make(10, 49, W - 20, 164));
        EXPECT_EQ(inPanel(*panel.cancelButton()), CGRect::make(0, H - 48, W / 2, 48));
        EXPECT_EQ(inPanel(*panel.confirmButton()), CGRect::make(W / 2, H - 48, W / 2, 48));
        for (const auto& button : { panel.cancelButton(), panel.confirmButton() }) {
            EXPECT_TRUE(button->titleColorForState(UIControlStateNormal)->isEqual(*config->textColor()));
            EXPECT_TRUE(button->clipsToBounds());
            EXPECT_EQ(button->titleLabel()->font()->pointSize(), 20);
        }
        // Compares two truths, so a tall panel must also be free of overlap. At height 265 the
        // buttons start at 217, below the wheel; at 200 they start at 152, inside it.
        EXPECT_EQ(panel.cancelButton()->frame().origin.y < 49 + 164, H < 261) << "overlap only below 261 pt";

        // Layout is forced after doubling the frame, and the old W and H are still expected: the
        // first case keeps its confirm button at (187.5, 217), where a new layout would give (375,
        // 482).
        panel.setFrame(CGRect::make(0, 0, W * 2, H * 2));
        panel.layoutIfNeeded();
        EXPECT_EQ(inPanel(*panel.confirmButton()), CGRect::make(W / 2, H - 48, W / 2, 48)) << "not laid out again";
    }
}
