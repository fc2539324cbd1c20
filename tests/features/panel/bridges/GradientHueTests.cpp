// The conic gradient and the hue ring: pixels, picks and pictures.
#include <cmath>

#include "features/panel/bridges/JVHueCircleView.h"
#include "features/panel/bridges/JVRCTConicGradientLayer.h"
#include "features/panel/bridges/JVRCTConicGradientView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"

namespace {

constexpr const char* kGradientReferences = "tests/features/panel/bridges/reference";

// Keeps the reports in arrival order, so a test can tell no report from one and compare the colour
// and the hue of each.
class HueLog : public JVHueCircleViewDelegate {
public:
    std::vector<std::pair<std::array<int, 3>, double>> picks;
    void circleView_colorDidChange_hud(JVHueCircleView&, std::array<int, 3> rgb, double hue) override
    {
        picks.push_back({ rgb, hue });
    }
};

} // namespace

TEST(ConicGradient, SpreadsColoursEvenlyOrAtTheirStops)
{
    // Each colour word holds its alpha in the lowest byte, and the output pixels use the same
    // order. pixelAt on a snapshot differs: there alpha is the top byte. Without stops the three
    // colours sit at t = 0, 0.5 and 1.
    const std::vector<std::uint32_t> rgb = { 0xFF0000FF, 0x00FF00FF, 0x0000FFFF };
    std::vector<std::uint32_t> px(4 * 4);
    // Without stops, t = 0.5 (straight left of the centre) is the middle colour.
    JVRCTConicGradientLayer::angleGradient(px.data(), 4, 4, rgb, {});
    // Rows are four pixels wide, so the index is y * 4 + x. The offsets in the messages put the
    // centre at (2, 2).
    EXPECT_EQ(px[2 * 4 + 0], 0x00FF00FFu) << "x 0, y 2: dx -2, dy 0";
    EXPECT_EQ(px[2 * 4 + 3], 0xFF0000FFu) << "x 3, y 2: dx 1, dy 0, t = 0 is the first colour";
    // Stops whose count differs are refused by angleGradient itself.
    std::vector<std::uint32_t> untouched(16, 7);
    // The buffer is filled with 7 beforehand, so a single written pixel would break the comparison
    // below.
    JVRCTConicGradientLayer::angleGradient(untouched.data(), 4, 4, rgb, { 0, 1 });
    EXPECT_EQ(untouched, std::vector<std::uint32_t>(16, 7));
    // With stops, beyond the last stop the last colour holds.
    JVRCTConicGradientLayer::angleGradient(px.data(), 4, 4, rgb, { 0, 0.1f, 0.2f });
    // The same pixel at t = 0.5 was green without stops; now 0.5 lies past the last stop, 0.2, so
    // it turns blue.
    EXPECT_EQ(px[2 * 4 + 0], 0x0000FFFFu);
    // Premultiplied: half-transparent white.
    JVRCTConicGradientLayer::angleGradient(px.data(), 4, 4, { 0xFFFFFF80 }, {});
    // Each colour channel is scaled by the alpha: 255 * 128 / 255 = 128, which is 0x80, the same
    // value as the alpha byte itself.
    EXPECT_EQ(px[0], 0x80808080u);
    // An empty colour list only has to return; nothing is expected of the pixels.
    JVRCTConicGradientLayer::angleGradient(px.data(), 4, 4, {}, {});
}

TEST(ConicGradient, TurnsClockwiseAndCutsAHoleOnScreen)
{
    auto view = UIView::make<JVRCTConicGradientView>();
    view->setFrame(CGRect::make(0, 0, 200, 100));
    view->setColors({ UIColor::redColor(), UIColor::blueColor() });
    view->setStops({});
    // The radius is a fraction, not points: 0.5 clears a hole of radius 50 around (100, 50). The
    // pixel at x 10 is 90 points from the centre and so still painted.
    view->setInnerRadius(0.5);
    auto image = ViewRenderer::snapshot(*view, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(100, 50) >> 24, 0u) << "the hole 100 points across is clear";
    EXPECT_EQ(image->pixelAt(10, 50) >> 24, 0xFFu);
    // This pixel lies 3 points above the horizontal through the centre, just past 3 o'clock going
    // counter-clockwise, so t is near 0 and red wins. If t grew clockwise, t would be near 1 here
    // and blue would win.
    std::uint32_t right = image->pixelAt(195, 47);
    EXPECT_GT((right >> 16) & 0xFF, (right & 0xFF)) << "t = 0 (red) lies at 3 o'clock and t grows counter-clockwise";
    view->setInnerRadius(1.5);
    auto only = ViewRenderer::snapshot(*view, 1);
    EXPECT_EQ(only->pixelAt(10, 50) >> 24, 0u) << "above 1 only the (clear) background shows";
    // The hole has to go first: at 1.5 nothing of the gradient is painted, and the pixel read
    // below would be clear.
    view->setInnerRadius(0);
    view->setFromDegree(M_PI / 2);
    auto turned = ViewRenderer::snapshot(*view, 1);
    // Four points right of 6 o'clock is a small step counter-clockwise from the turned start, so t
    // is again just above 0.
    std::uint32_t below = turned->pixelAt(104, 97);
    EXPECT_GT((below >> 16) & 0xFF, (below & 0xFF)) << "a quarter turn clockwise puts t = 0 at 6 o'clock";
}

TEST(HueCircle, PicksHuesCounterClockwiseFromTheRightAndReportsOnlyTheEnd)
{
    auto view = JVHueCircleView::make();
    auto log = std::make_shared<HueLog>();
    view->setDelegate(log);
    struct Case {
        CGPoint at;
        double hue;
        std::array<int, 3> rgb;
    };
    // Halves are cut off, not rounded: hue 0.25 lies midway between yellow and green, where red is
    // 127.5 and comes out as 127. The last case is the centre itself, which has no direction and
    // counts as hue 0.
    for (auto c : { Case { { 250, 128 }, 0.0, { 255, 0, 0 } }, Case { { 128, 5 }, 0.25, { 127, 255, 0 } },
             Case { { 5, 128 }, 0.5, { 0, 255, 255 } }, Case { { 128, 250 }, 0.75, { 127, 0, 255 } },
             Case { { 128, 128 }, 0.0, { 255, 0, 0 } } }) {
        EXPECT_NEAR(JVHueCircleView::hueAtPoint(c.at, 256, 256), c.hue, 1e-9) << c.at.x << "," << c.at.y;
        log->picks.clear();
        view->huePanOrTap(c.at, false);
        EXPECT_TRUE(log->picks.empty()) << "a drag reports only at its end";
        view->huePanOrTap(c.at, true);
        ASSERT_EQ(log->picks.size(), 1u);
        EXPECT_EQ(log->picks[0].first, c.rgb) << c.hue;
    }
    log->picks.clear();
    EXPECT_TRUE(view->hueThumbImageView());
    auto rgb = view->positionHueCircle(0.25);
    EXPECT_EQ(rgb, (std::array<int, 3> { 127, 255, 0 }));
    EXPECT_TRUE(log->picks.empty()) << "placing by code sends nothing";
    CGRect thumb = view->hueThumbImageView()->frame();
    // The thumb's circle is centred on 130, not on the 128 of the touch square, and has a radius
    // of 122.5, so the top is at y 7.5.
    EXPECT_NEAR(thumb.midX(), 130, 1e-9);
    EXPECT_NEAR(thumb.midY(), 130 - 122.5, 1e-9) << "hue 0.25 at the top";
    // The hue was 0.25 before this call, so the 0 shows that a NaN resets the hue instead of
    // leaving the old one.
    view->positionHueCircle(std::nan(""));
    EXPECT_EQ(view->hueValue(), 0);
}

// The ring is the app's picture, and it shows under a touch the hue the
// touch picks; its corners and middle are clear.
TEST(HueCircle, TheRingIsTheBundlesPictureWhoseColoursMatchThePicks)
{
    // Declared before the view, so it is destroyed after it and the app's resources stay in place
    // for the view's whole life.
    testsupport::ScopedAppResources resources;
    auto view = JVHueCircleView::make();
    auto ring = std::dynamic_pointer_cast<UIImageView>(view->hueCircleView());
    ASSERT_TRUE(ring);
    auto picture = ring->image();
    ASSERT_TRUE(picture) << "jv_lamp_hsl_circle is in the bundle";
    EXPECT_EQ(picture->size(), (CGSize { 256, 256 }));
    EXPECT_TRUE(ring->isUserInteractionEnabled());
    double scale = picture->scale();
    // Takes points and reads pixels: at a scale of 2, point (128, 8) would be pixel (256, 16).
    auto at = [&](double x, double y) { return picture->pixelAt(int(x * scale), int(y * scale)); };
    // The points lie 120 to 122 from the centre (128, 128), on the painted band. The last is 85
    // right and 85 up, an eighth of a turn, so its hue is 0.125.
    for (CGPoint p : { CGPoint { 250, 128 }, CGPoint { 128, 8 }, CGPoint { 8, 128 }, CGPoint { 128, 248 }, CGPoint { 213, 43 } }) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        double hue = JVHueCircleView::hueAtPoint(p, 256, 256);
        auto rgb = view->positionHueCircle(hue);
        std::uint32_t shown = at(p.x, p.y);
        EXPECT_EQ(shown >> 24, 0xFFu);
        // The shown colour is stored in the picture while the pick is computed, so the channels
        // may differ by up to 12 levels of 255.
        EXPECT_NEAR(int((shown >> 16) & 0xFF), rgb[0], 12);
        EXPECT_NEAR(int((shown >> 8) & 0xFF), rgb[1], 12);
        EXPECT_NEAR(int(shown & 0xFF), rgb[2], 12);
    }
    EXPECT_EQ(at(4, 4) >> 24, 0u) << "a ring: the corners are clear";
    EXPECT_EQ(at(128, 128) >> 24, 0u) << "and so is the middle";
}

TEST(GradientAndHue, ReferencePictures)
{
    auto gradient = UIView::make<JVRCTConicGradientView>();
    gradient->setFrame(CGRect::make(0, 0, 200, 200));
    gradient->setColors({ UIColor::redColor(), UIColor::yellowColor(), UIColor::greenColor(), UIColor::blueColor() });
    gradient->setStops({});
    gradient->setInnerRadius(0.4);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*gradient, 1), kGradientReferences, "conic_gradient"));
    testsupport::ScopedAppResources resources;
    auto hue = JVHueCircleView::make();
    // The ring's picture is clear at its corners and middle, so the background decides what the
    // reference shows there.
    hue->setBackgroundColor(UIColor::whiteColor());
    hue->positionHueCircle(0.125);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*hue, 1), kGradientReferences, "hue_ring"));
}
