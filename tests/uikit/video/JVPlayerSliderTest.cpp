// The seek bar: clamped shares, the thumb's two shapes, a drag only from
// the thumb with its events in order, and the bar's redraws.
#include <gtest/gtest.h>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/video/VideoTestSupport.h"
#include "uikit/video/JVPlayerProgressView.h"
#include "uikit/video/JVPlayerSlider.h"

namespace {

// Puts a slider in the window and logs its control events by name, so a test can compare their
// exact order.
struct Slider : video_test::WindowTest {
    void SetUp() override
    {
        WindowTest::SetUp();
        // Touches are given in window points, so the tests write x as 50 plus the place on the
        // slider, and 310 is its middle height.
        slider = std::make_shared<JVPlayerSlider>(CGRect::make(50, 300, 200, 20));
        window->addSubview(slider);
        for (auto [event, name] : { std::pair { UIControlEventTouchDown, "down" }, std::pair { UIControlEventValueChanged, "changed" },
                 std::pair { UIControlEventTouchUpInside, "up-inside" }, std::pair { UIControlEventTouchUpOutside, "up-outside" },
                 std::pair { UIControlEventTouchCancel, "cancel" } })
            slider->addTarget([this, name = std::string(name)](UIControl&) { events.push_back(name); }, event);
        // Touches are matched against the thumb's frame, so the first layout has to be done before
        // a test begins.
        window->layoutIfNeeded();
    }
    std::shared_ptr<JVPlayerSlider> slider;
    std::vector<std::string> events;
};

} // namespace

// Setting a value places the thumb as a square of the full height, so it travels 200 - 20 = 180
// and 0.5 lands at 90. A layout then makes it 10 wide with a travel of 190, and the same 0.5 lands
// at 95.
TEST_F(Slider, SharesClampAndTheThumbIsASquareUntilTheNextLayout)
{
    struct Case {
        float value;
        float share;
        double thumbX;
    } cases[] = { { 0.5f, 0.5f, 90 }, { 2.0f, 1.0f, 180 }, { -1.0f, 0.0f, 0 } };
    for (const auto& c : cases) {
        slider->setValue(c.value);
        EXPECT_FLOAT_EQ(slider->progressView()->value(), c.share) << c.value;
        EXPECT_EQ(slider->thumbView()->frame(), CGRect::make(c.thumbX, 0, 20, 20)) << c.value;
        slider->setBufferValue(c.value);
        EXPECT_FLOAT_EQ(slider->progressView()->bufferValue(), c.share) << c.value;
    }
    slider->setValue(0.5f);
    // Without this mark layoutIfNeeded would have nothing to do, and the thumb would stay square.
    slider->setNeedsLayout();
    slider->layoutIfNeeded();
    EXPECT_EQ(slider->thumbView()->frame(), CGRect::make(0.5 * (200 - 10), 5, 10, 10)) << "a centred circle of half the height";
    EXPECT_EQ(slider->progressView()->frame(), CGRect::make(0, 9, 200, 2));

    int before = slider->progressView()->redraws();
    slider->setValue(0.5f);
    EXPECT_EQ(slider->progressView()->redraws(), before) << "the same value draws nothing";
}

TEST_F(Slider, OnlyADragFromTheThumbSeeksAndItsReleaseReportsTwice)
{
    slider->setValue(0);
    // Brings the thumb to its laid-out shape, covering 0 to 10 across and 5 to 15 down. The touch
    // points below rely on that.
    slider->setNeedsLayout();
    window->layoutIfNeeded();
    // Off the thumb: nothing at all.
    auto off = UITestDriver::touchDown({ 50 + 150, 310 });
    // The touch does land on the slider; it is the place, 140 past the thumb, that keeps it from
    // becoming a drag.
    ASSERT_TRUE(off);
    UITestDriver::touchMove(*off, { 50 + 160, 310 });
    UITestDriver::touchUp(*off);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(slider->value(), 0);

    // From the thumb (at 0..10) past the right end.
    auto drag = UITestDriver::touchDown({ 50 + 5, 310 });
    ASSERT_TRUE(drag);
    UITestDriver::touchMove(*drag, { 50 + 100, 310 });
    // The value follows the distance moved: from 5 to 100 is 95, over a travel of 200 - 10 = 190,
    // which is 0.5.
    EXPECT_NEAR(slider->value(), 95.0 / 190.0, 1e-5);
    UITestDriver::touchMove(*drag, { 50 + 400, 310 });
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    UITestDriver::touchMove(*drag, { 50 + 150, 310 });
    UITestDriver::touchUp(*drag);
    // Three changes come from the moves, the one past the end included. The fourth comes from the
    // release, just before up-inside.
    EXPECT_EQ(events, (std::vector<std::string> { "down", "changed", "changed", "changed", "changed", "up-inside" }));
    EXPECT_FALSE(slider->isDragging());
}

// The bar draws the whole in its background colour, then the buffered and
// the played share over it; the slider hands its colours on only when it
// makes the bar. The thumb is a filled circle of the thumb colour.
TEST_F(Slider, TheBarDrawsBufferedAndPlayedOverItsBackgroundAndTheThumbIsACircle)
{
    auto bar = std::make_shared<JVPlayerProgressView>();
    bar->setFrame(CGRect::make(0, 0, 100, 4));
    bar->setProgressColor(UIColor::colorWithHex(0x0000FF));
    bar->setBufferColor(UIColor::colorWithHex(0x00FF00));
    // Mind the names: the track colour paints the played share, and the progress colour is the
    // background behind everything.
    bar->setTrackColor(UIColor::colorWithHex(0xFF0000));
    bar->setBufferValue(0.6f);
    bar->setValue(0.25f);
    auto drawn = ViewRenderer::snapshot(*bar, 1);
    ASSERT_TRUE(drawn);
    // At scale 1 the bar is 100 pixels wide: played up to 25, buffered up to 60, background after
    // that. The samples sit two or three pixels from each border, clear of its edge.
    struct Sample {
        int x;
        std::uint32_t argb;
    } samples[] = { { 2, 0xFFFF0000 }, { 23, 0xFFFF0000 }, { 27, 0xFF00FF00 }, { 58, 0xFF00FF00 }, { 62, 0xFF0000FF }, { 97, 0xFF0000FF } };
    for (const auto& s : samples)
        EXPECT_EQ(drawn->pixelAt(s.x, 2), s.argb) << s.x;
    int before = bar->redraws();
    // The same colour again still counts as a change, unlike a repeated value, which draws
    // nothing.
    bar->setTrackColor(UIColor::colorWithHex(0xFF0000));
    EXPECT_EQ(bar->redraws(), before + 1) << "a colour always redraws";

    auto made = slider->progressView()->redraws();
    slider->setTrackColor(UIColor::colorWithHex(0xFF00FF));
    EXPECT_EQ(slider->progressView()->redraws(), made) << "the bar keeps the colours it was made with";

    auto thumb = JVPlayerSlider::imageWithColor(UIColor::colorWithHex(0xFFFFFF), CGSize { 20, 20 }, 10);
    ASSERT_TRUE(thumb);
    // Pixels are read in the picture's own scale, so the centre point (10, 10) has to be
    // multiplied.
    int scale = int(thumb->scale());
    EXPECT_EQ(thumb->pixelAt(10 * scale, 10 * scale), 0xFFFFFFFFu) << "filled at the centre";
    // The top byte is alpha. A radius of 10 on a 20 x 20 picture leaves the corner outside the
    // circle.
    EXPECT_EQ(thumb->pixelAt(0, 0) >> 24, 0u) << "clear at the corner";
}

TEST_F(Slider, ADragLetGoOutsideEndsUpOutsideAndACancelledOneSaysSo)
{
    slider->setValue(0);
    slider->setNeedsLayout();
    window->layoutIfNeeded();
    auto drag = UITestDriver::touchDown({ 50 + 5, 310 });
    ASSERT_TRUE(drag);
    // Far below the slider, which ends at 320. The drag goes on and only x counts: (60 - 5) / 190.
    UITestDriver::touchMove(*drag, { 50 + 60, 400 });
    UITestDriver::touchUp(*drag);
    EXPECT_EQ(events, (std::vector<std::string> { "down", "changed", "changed", "up-outside" }));
    EXPECT_NEAR(slider->value(), 55.0 / 190.0, 1e-5) << "the release's own step";
    EXPECT_FALSE(slider->isDragging());

    // The platform takes a drag away: a cancel, and its touch's end says nothing more.
    slider->setValue(0);
    // Puts the thumb back under the touch point at 5; after the first drag it lies further right,
    // and the touch would miss it.
    slider->setNeedsLayout();
    window->layoutIfNeeded();
    events.clear();
    auto taken = UITestDriver::touchDown({ 50 + 5, 310 });
    ASSERT_TRUE(taken);
    UITestDriver::touchMove(*taken, { 50 + 40, 310 });
    slider->touchesCancelled({ *taken }, nullptr);
    EXPECT_FALSE(slider->isDragging());
    // The drag is already over, so this release adds neither a change nor an up event.
    UITestDriver::touchUp(*taken);
    EXPECT_EQ(events, (std::vector<std::string> { "down", "changed", "cancel" }));
}
