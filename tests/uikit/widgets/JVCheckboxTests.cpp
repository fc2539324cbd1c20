// The checkbox: its ring, its tick in the tint colour, its fixed side, and
// taps that leave its state to the owner.

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/widgets/JVCheckbox.h"

using namespace alert_test;

// Walks one checkbox through its visible states and checks ring, tick and tint after each change.
// Selection swaps the ring border for the tick, and the tint colour reaches the tick picture both
// before and during selection. The tap goes through the test driver, so the box must first be in
// the fixture's window.
TEST_F(AlertTest, CheckboxShowsRingOrTickAndKeepsItsSide)
{
    // Registered before the box is built, so that the tick picture can be found when line-up with
    // the bundle is checked further down.
    UIImage::addResourcePath(testsupport::sourceDir() / "app" / "bundle");
    auto box = std::make_shared<JVCheckbox>(CGRect::make(40, 50, 100, 100));
    EXPECT_EQ(box->frame(), CGRect::make(40, 50, 22, 22)) << "any size becomes the 22-point side";
    EXPECT_FALSE(box->isSelected());
    EXPECT_TRUE(box->imageView()->isHidden());
    EXPECT_DOUBLE_EQ(box->roundView()->layer()->borderWidth(), JV_ScreenAdaptionLength(1));
    ASSERT_NE(box->imageView()->image(), nullptr) << "the tick picture is in the bundle";

    box->setTintColor(UIColor::redColor());
    box->setSelected(true);
    EXPECT_FALSE(box->imageView()->isHidden());
    EXPECT_DOUBLE_EQ(box->roundView()->layer()->borderWidth(), 0);
    EXPECT_TRUE(box->roundView()->backgroundColor()->isEqual(*UIColor::whiteColor()));
    EXPECT_TRUE(box->imageView()->tintColor()->isEqual(*UIColor::redColor()));
    box->setTintColor(UIColor::blueColor());
    EXPECT_TRUE(box->imageView()->tintColor()->isEqual(*UIColor::blueColor())) << "recoloured at once";

    window->addSubview(box);
    // The box is selected at this point, so a toggling tap would leave it unselected and fail the
    // next check.
    ASSERT_TRUE(UITestDriver::tapView(*box));
    EXPECT_TRUE(box->isSelected()) << "a tap does not toggle it";
    box->setSelected(false);
    EXPECT_TRUE(box->imageView()->isHidden());
    EXPECT_EQ(JVCheckbox::checkbox()->frame().size, (CGSize { 22, 22 }));
}
