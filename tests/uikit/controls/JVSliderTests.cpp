// JVSlider: snapping to the step, taps, the filled track image, the
// track height and the thumb's picture.
#include <gtest/gtest.h>

#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/controls/ControlsTestSupport.h"
#include "uikit/controls/JVSlider.h"

using namespace controls_test;

namespace {

// Keeps the two callbacks in separate lists, so a test can tell a value change from the end of a
// slide and read the latest entry with back().
struct Reports : JVSliderDelegate {
    void onSliderValueChanged(JVSlider& s) override { changed.push_back(s.value()); }
    void onSlidingComplete(JVSlider& s) override { completed.push_back(s.value()); }
    std::vector<float> changed, completed;
};

struct SliderTest : ControlsTest {
    void SetUp() override
    {
        ControlsTest::SetUp();
        slider = std::make_shared<JVSlider>(CGRectMake(0, 100, 200, 31));
        window->addSubview(slider);
        // The tests work on a range of 0 to 100, so a value reads as a percentage of the track: 25
        // fills a quarter of it.
        slider->setMaximumValue(100);
        reports = std::make_shared<Reports>();
        slider->setDelegate(reports);
    }
    std::shared_ptr<JVSlider> slider;
    std::shared_ptr<Reports> reports;
};

} // namespace

TEST_F(SliderTest, SnappingTable)
{
    // With step 10, 44.9 is 4.49 steps and reports 40, while 45 is exactly 4.5 steps and goes up
    // to 50. A step of 0, or one wider than the range such as 200, leaves the value alone. With
    // step 30 the maximum itself is not reachable: 100 is 3.33 steps and reports 90.
    struct Case {
        float step;
        float raw;
        float reported;
    } cases[] = {
        { 10, 44.9f, 40 }, { 10, 45, 50 }, { 10, 99, 100 }, { 200, 44.9f, 44.9f }, { 0, 44.9f, 44.9f }, { 30, 100, 90 },
    };
    for (const auto& c : cases) {
        slider->setStep(c.step);
        slider->setValue(c.raw);
        // Passing true lands in the change list and leaves the completion list empty, which the
        // check after the loop relies on.
        slider->sendSliderEvent(true);
        EXPECT_FLOAT_EQ(reports->changed.back(), c.reported) << c.step << " " << c.raw;
    }
    EXPECT_TRUE(reports->completed.empty());
}

TEST_F(SliderTest, TapJumpsAndReportsOnceUnlessDisabled)
{
    slider->setStep(10);
    // The slider covers x 0 to 200 and y 100 to 131 in the window, so this point is its middle and
    // stands for 50, already a multiple of the step.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 115 }));
    clock->advance(0.5);
    ASSERT_FALSE(reports->completed.empty());
    EXPECT_FLOAT_EQ(slider->value(), 50);
    EXPECT_FLOAT_EQ(reports->completed.back(), 50);
    // The platform's own touch tracking reports its end as well; the tap adds one.
    const auto before = reports->completed.size();
    // The handler is called directly here, so its own check of the enabled state is what keeps the
    // completion count unchanged.
    slider->setEnabled(false);
    UITapGestureRecognizer tap;
    slider->sliderTap(tap);
    EXPECT_EQ(reports->completed.size(), before);
}

TEST_F(SliderTest, FilledTrackImageAndTrackHeight)
{
    // The picture is 180 wide in a 200-point slider, so it starts at (200 - 180) / 2 = 10, and at
    // value 25 the fill is 180 * 0.25 = 45 wide.
    auto image = UIImage::imageWithColor(UIColor::redColor(), CGSizeMake(180, 4), 1);
    slider->setMaximumTrackImage(UIImage::imageWithColor(UIColor::grayColor(), CGSizeMake(180, 4), 1));
    slider->setMinimumTrackImage(image);
    slider->setValue(25);
    EXPECT_DOUBLE_EQ(slider->minimumTrackImageView()->frame().size.width, 45);
    EXPECT_DOUBLE_EQ(slider->minimumTrackImageView()->frame().origin.x, 10);
    // Above the whole track, below the thumb.
    EXPECT_EQ(slider->subviews()[1], slider->minimumTrackImageView());
    // Minimum and maximum are now both 100. The range is empty, and the fill must come out as 0
    // wide instead of the result of a division by zero.
    slider->setMinimumValue(100);
    EXPECT_DOUBLE_EQ(slider->minimumTrackImageView()->frame().size.width, 0);
    slider->removeAllTrackImage();
    EXPECT_EQ(slider->minimumTrackImage(), nullptr);
    EXPECT_TRUE(slider->subviews().empty() || slider->subviews()[0] != slider->minimumTrackImageView());

    // The qualified call bypasses the override and gives the platform's own rectangle to compare
    // with. A track height of 4 changes the height and keeps that origin; a height of 0 means no
    // override and gives the whole rectangle back.
    const CGRect platform = slider->UISlider::trackRectForBounds(slider->bounds());
    slider->setTrackHeight(4);
    const CGRect r = slider->trackRectForBounds(slider->bounds());
    EXPECT_EQ(r.origin, platform.origin);
    EXPECT_EQ(r.size.height, 4);
    slider->setTrackHeight(0);
    EXPECT_EQ(slider->trackRectForBounds(slider->bounds()), platform);
}

TEST_F(SliderTest, AThumbPictureIsDrawnWhereTheThumbSitsAndGoesAgain)
{
    slider->setValue(50);
    // Takes a fresh snapshot on each call, so it sees the current thumb picture. At scale 1 a
    // point in the slider is one pixel, and pixels read as 0xAARRGGBB.
    auto centre = [&] {
        auto shot = ViewRenderer::snapshot(*slider, 1);
        CGRect thumb = slider->thumbRect();
        return shot->pixelAt(int(thumb.midX()), int(thumb.midY()));
    };
    const std::uint32_t round = centre();
    EXPECT_EQ(round, 0xffffffffu) << "the plain thumb is white";
    slider->setThumbImage(UIImage::imageWithColor(UIColor::redColor(), CGSizeMake(12, 12), 1));
    EXPECT_EQ(centre(), 0xffff0000u);
    // Outside the picture, but inside the round thumb, the track shows.
    auto shot = ViewRenderer::snapshot(*slider, 1);
    // The picture is 12 points square and reaches 6 points from the thumb's centre, so a sample 10
    // points right and 10 up lies outside it.
    CGRect thumb = slider->thumbRect();
    EXPECT_NE(shot->pixelAt(int(thumb.midX()) + 10, int(thumb.midY()) - 10), 0xffff0000u);
    slider->setThumbImage(nullptr);
    EXPECT_EQ(centre(), round);
}

// Over track pictures the thumb picture still shows, and follows the value.
TEST_F(SliderTest, AThumbPictureRidesAboveTheTrackPictures)
{
    slider->setThumbImage(UIImage::imageWithColor(UIColor::redColor(), CGSizeMake(12, 12), 1));
    slider->setMaximumTrackImage(UIImage::imageWithColor(UIColor::grayColor(), CGSizeMake(180, 12), 1));
    slider->setMinimumTrackImage(UIImage::imageWithColor(UIColor::blueColor(), CGSizeMake(180, 12), 1));
    for (float value : { 50.0f, 10.0f, 90.0f }) {
        SCOPED_TRACE(value);
        slider->setValue(value);
        auto shot = ViewRenderer::snapshot(*slider, 1);
        CGRect thumb = slider->thumbRect();
        EXPECT_EQ(shot->pixelAt(int(thumb.midX()), int(thumb.midY())), 0xffff0000u);
        // Twelve points left of the centre is past the thumb picture's 6-point half width, so the
        // blue fill must show there. At value 10 the fill is just 18 points wide, which makes that
        // the tightest case.
        EXPECT_EQ(shot->pixelAt(int(thumb.midX()) - 12, int(thumb.midY())), 0xff0000ffu) << "the filled track left of it";
    }
    slider->removeAllTrackImage();
    // The thumb picture is still set at this point, so the check also requires that it is not
    // shown through an image view of its own.
    for (const auto& view : slider->subviews())
        EXPECT_FALSE(std::dynamic_pointer_cast<UIImageView>(view)) << "no picture views left without tracks";
}
