/*
 * Draws small bitmaps whose colours are known by position, passes them through the image helpers
 * and reads single pixels back. Sizes and rectangles are in points while pixelAt takes pixels, so
 * a point coordinate has to be multiplied by the image's scale before it is looked up. Helpers
 * refuse unusable input by returning null, so several tests assert a result before using it. Some
 * helpers take the scale of the source image and others that of the shared screen, which those
 * tests set beforehand.
 */
#include <gtest/gtest.h>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/layer/CALayer.h"
#include "tests/uikit/core/UIKitCoreFixture.h"
#include "uikit/core/UIImageJVHelpers.h"

using namespace uikit_core_test;

namespace {

// Pixels are read as 0xAARRGGBB. Clear is zero in all four bytes, so comparing with it also
// requires the colour bytes to be empty.
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kClear = 0;

// A size × scale bitmap, red on the left half and blue on the right.
UIImagePtr halves(CGSize size, double scale)
{
    // The size is in points: { 10, 4 } at scale 2 makes a bitmap of 20 × 8 pixels, with the
    // colours meeting at column 10.
    auto ctx = CGContext::bitmap(size, scale);
    ctx->setFillColor(UIColor::redColor());
    ctx->fillRect(CGRectMake(0, 0, size.width / 2, size.height));
    ctx->setFillColor(UIColor::blueColor());
    ctx->fillRect(CGRectMake(size.width / 2, 0, size.width / 2, size.height));
    return ctx->makeImage();
}

// The value carries no alpha byte and still gives an opaque image, so 0xFF0000 reads back as kRed.
UIImagePtr solid(std::uint32_t rgb, CGSize size, double scale)
{
    return UIImage::imageWithColor(UIColor::colorWithHex(rgb), size, scale);
}

// Used where only transparency matters and not the colour bytes of the pixel.
std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }

struct ImageTest : UIKitCoreTest {};

} // namespace

TEST_F(ImageTest, ColourImagesAreOnePointAtScaleOne)
{
    auto dot = jv_imageWithColor(UIColor::redColor());
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->size(), (CGSize { 1, 1 }));
    EXPECT_EQ(dot->scale(), 1);
    EXPECT_EQ(dot->pixelAt(0, 0), kRed);
    auto bar = jv_imageWithColor_size(UIColor::blueColor(), { 4, 2 });
    EXPECT_EQ(bar->pixelWidth(), 4);
    EXPECT_EQ(bar->pixelAt(3, 1), kBlue);
    EXPECT_EQ(jv_imageWithColor_size(UIColor::blueColor(), { 0, 2 }), nullptr);
}

TEST_F(ImageTest, ResizingRefusesSizesThatAreNotPositive)
{
    auto image = halves({ 10, 4 }, 2);
    EXPECT_EQ(jv_imageApplyingScale(*image, 0), nullptr);
    EXPECT_EQ(jv_imageApplyingScale(*image, -1), nullptr);
    EXPECT_EQ(jv_imageApplyingSize(*image, { 0, 4 }), nullptr);
    // The result is 20 × 8 points at scale 2, so 40 × 16 pixels with the colours meeting at column
    // 20. Columns 2 and 37 lie well away from that seam, where interpolation could blend them.
    auto big = jv_imageApplyingScale(*image, 2);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->size(), (CGSize { 20, 8 }));
    EXPECT_EQ(big->scale(), 2) << "the image's own scale";
    EXPECT_EQ(big->pixelAt(2, 2), kRed);
    EXPECT_EQ(big->pixelAt(37, 2), kBlue);
    // 10 × 4 points already fill the width of the square, so the image keeps its size and sits 3
    // points down. At scale 2 that is pixel rows 6 to 13: row 2 is empty and row 10 is inside.
    auto fitted = jv_imageApplyingSize_withContentMode(*image, { 10, 10 }, UIViewContentMode::ScaleAspectFit);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(alphaOf(fitted->pixelAt(10, 2)), 0u) << "letterboxed above";
    EXPECT_EQ(fitted->pixelAt(2, 10), kRed);
}

TEST_F(ImageTest, CroppingCutsPixelsAtTheImagesScale)
{
    // 40 × 40 points at scale 2: red left, blue right.
    auto image = halves({ 40, 40 }, 2);
    // At scale 2 the cut starts at pixel 20 and is 40 pixels wide. The source's colours meet at
    // column 40, which is column 20 of the result, so an offset of a single pixel would be
    // noticed.
    auto cut = jv_imageApplyingCropRect(*image, CGRectMake(10, 10, 20, 20));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->size(), (CGSize { 20, 20 }));
    EXPECT_EQ(cut->scale(), 2);
    EXPECT_EQ(cut->pixelWidth(), 40);
    EXPECT_EQ(cut->pixelAt(19, 5), kRed) << "pixel column 39 of the source";
    EXPECT_EQ(cut->pixelAt(20, 5), kBlue) << "pixel column 40 of the source";
    EXPECT_EQ(jv_imageApplyingCropRect(*image, CGRectMake(10, 10, 0, 20)), nullptr);
    // The rectangle starts at pixel 60 of 80, which leaves 20 pixels, or 10 points, on each axis.
    auto edge = jv_imageApplyingCropRect(*image, CGRectMake(30, 30, 50, 50));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->size(), (CGSize { 10, 10 })) << "limited to the bitmap";
    EXPECT_EQ(jv_imageApplyingCropRect(*image, CGRectMake(50, 50, 5, 5)), nullptr) << "outside the bitmap";
}

TEST_F(ImageTest, RoundingTouchesOnlyTheCornersAskedFor)
{
    auto image = solid(0xFF0000, { 40, 40 }, 1);
    // The corner's circle is centred at (10, 10). The middle of pixel (0, 0) is about 13.4 points
    // from there, beyond the radius of 10, so it is cut away.
    auto topLeft = jv_imageApplyingRoundCornerRadius(*image, 10, UIRectCornerTopLeft, 0, nullptr, CGLineJoin::Miter);
    ASSERT_NE(topLeft, nullptr);
    EXPECT_EQ(alphaOf(topLeft->pixelAt(0, 0)), 0u) << "visible top left is rounded";
    EXPECT_EQ(topLeft->pixelAt(39, 0), kRed);
    EXPECT_EQ(topLeft->pixelAt(0, 39), kRed);
    EXPECT_EQ(topLeft->pixelAt(20, 20), kRed);

    auto all = jv_imageApplyingCornerRadius(*image, 10);
    for (auto [x, y] : { std::pair { 0, 0 }, { 39, 0 }, { 0, 39 }, { 39, 39 } })
        EXPECT_EQ(alphaOf(all->pixelAt(x, y)), 0u) << x << "," << y;

    // A 4-point line centred 4.5 points in covers 2.5 to 6.5. Pixel 4 is therefore blue, and pixel
    // 1 lies outside both the border and the image.
    auto bordered = jv_imageApplyingCornerRadius_withBorderWidth_borderColor(*image, 0, 4, UIColor::blueColor());
    EXPECT_EQ(bordered->pixelAt(4, 20), kBlue) << "the border, centred 4.5 points in";
    EXPECT_EQ(alphaOf(bordered->pixelAt(1, 20)), 0u) << "the image is drawn inside the border's width";
    EXPECT_EQ(bordered->pixelAt(20, 20), kRed);
    auto noBorder = jv_imageApplyingCornerRadius_withBorderWidth_borderColor(*image, 0, 0, UIColor::blueColor());
    EXPECT_EQ(noBorder->pixelAt(0, 20), kRed) << "width 0 draws no border";

    // A border of 20 on both sides uses up all 40 points. The result is a fully clear image of the
    // original size, not null.
    auto gone = jv_imageApplyingCornerRadius_withBorderWidth_borderColor(*image, 5, 20, UIColor::blueColor());
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->size(), image->size());
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 40; x += 3)
            ASSERT_EQ(gone->pixelAt(x, y), kClear) << "a border of half the side leaves nothing";
}

TEST_F(ImageTest, TintFlipAndAlphaKeepTheShape)
{
    // Opaque red on the left, clear on the right.
    auto ctx = CGContext::bitmap({ 10, 10 }, 1);
    ctx->setFillColor(UIColor::redColor());
    ctx->fillRect(CGRectMake(0, 0, 5, 10));
    auto image = ctx->makeImage();

    // The tint replaces the colour but is masked by the source's alpha, so the clear half stays
    // clear.
    auto tinted = jv_imageApplyingTintColor(*image, UIColor::blueColor());
    EXPECT_EQ(tinted->pixelAt(1, 1), kBlue);
    EXPECT_EQ(alphaOf(tinted->pixelAt(8, 1)), 0u) << "the image's own alpha";

    auto mirrored = jv_imageApplyingHorizontalFlip(*image);
    EXPECT_EQ(alphaOf(mirrored->pixelAt(1, 1)), 0u);
    EXPECT_EQ(mirrored->pixelAt(8, 1), kRed);
    auto stripes = halves({ 4, 4 }, 1);
    auto upside = jv_imageApplyingVerticalFlip(*solid(0x00FF00, { 4, 4 }, 1));
    EXPECT_EQ(upside->pixelAt(0, 0), 0xFF00FF00u);
    EXPECT_EQ(jv_imageApplyingVerticalFlip(*stripes)->pixelAt(0, 0), kRed) << "a vertical flip keeps left and right";
    EXPECT_EQ(jv_imageApplyingHorizontalFlip(UIImage()), nullptr) << "no bitmap";

    // The screen's scale differs from the source's 3 on purpose, so the result shows which of the
    // two was used.
    UIScreen::mainScreen()->setScale(2);
    auto faded = jv_imageApplyingAlpha(*solid(0xFF0000, { 10, 10 }, 3), 0.5);
    ASSERT_NE(faded, nullptr);
    EXPECT_EQ(faded->scale(), 2) << "the screen's scale, not the image's";
    EXPECT_EQ(faded->size(), (CGSize { 10, 10 }));
    // Half of 255 is 127.5, and the tolerance allows for rounding either way.
    EXPECT_NEAR(double(alphaOf(faded->pixelAt(5, 5))), 127.5, 1.5);
    // Red is still FF at half alpha, so pixelAt gives the colour without alpha multiplied in.
    EXPECT_EQ(faded->pixelAt(5, 5) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ImageTest, ContentModesPlaceTheImage)
{
    // The image is twice as wide as the target. Fitting takes the smaller ratio, 50 / 100, giving
    // 50 × 25 with (50 - 25) / 2 = 12.5 above. Filling takes the larger, 50 / 50, giving 100 × 50
    // with (50 - 100) / 2 = -25 on the left. The positional modes keep the image's size, so Right
    // starts at 50 - 100 = -50.
    const CGRect target = CGRectMake(0, 0, 50, 50);
    const CGSize image { 100, 50 };
    struct Case {
        UIViewContentMode mode;
        CGRect want;
    } cases[] = {
        { UIViewContentMode::ScaleToFill, target },
        { UIViewContentMode::Redraw, target },
        { UIViewContentMode::ScaleAspectFit, CGRectMake(0, 12.5, 50, 25) },
        { UIViewContentMode::ScaleAspectFill, CGRectMake(-25, 0, 100, 50) },
        { UIViewContentMode::Center, CGRectMake(-25, 0, 100, 50) },
        { UIViewContentMode::Top, CGRectMake(-25, 0, 100, 50) },
        { UIViewContentMode::Bottom, CGRectMake(-25, 0, 100, 50) },
        { UIViewContentMode::Left, CGRectMake(0, 0, 100, 50) },
        { UIViewContentMode::Right, CGRectMake(-50, 0, 100, 50) },
        { UIViewContentMode::TopLeft, CGRectMake(0, 0, 100, 50) },
        { UIViewContentMode::BottomRight, CGRectMake(-50, 0, 100, 50) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jv_contentModeRect(image, target, c.mode), c.want) << int(c.mode);
    // The negative size turns the target into (10, 30, 40, 20), whose bottom-right corner is (50,
    // 50). A 10 × 10 image placed there starts at (40, 40).
    EXPECT_EQ(jv_contentModeRect({ 10, 10 }, CGRectMake(50, 50, -40, -20), UIViewContentMode::BottomRight),
        CGRectMake(40, 40, 10, 10))
        << "the target is standardised";
    // A side this close to zero counts as empty, so the size is zero instead of being scaled up
    // from it.
    EXPECT_EQ(jv_contentModeRect({ 0.001, 10 }, target, UIViewContentMode::ScaleAspectFit).size, (CGSize { 0, 0 }));

    auto red = solid(0xFF0000, image, 1);
    for (bool clip : { false, true }) {
        auto ctx = CGContext::bitmap({ 100, 50 }, 1);
        // The drawing helper takes no context and draws into the current one, so the push must
        // come before it and the pop after it. The stack gets a raw pointer, and `ctx` has to
        // outlive the pair.
        UIGraphicsPushContext(ctx.get());
        // Filling keeps the image at 100 × 50 and centres it on the target, so it spans x 0 to 100
        // while the target spans 25 to 75. Pixel 10 is covered by the image but outside the
        // target, so only clipping clears it.
        jv_drawInRect_withContentMode_clipsToBounds(*red, CGRectMake(25, 0, 50, 50), UIViewContentMode::ScaleAspectFill, clip);
        UIGraphicsPopContext();
        auto out = ctx->makeImage();
        EXPECT_EQ(out->pixelAt(30, 25), kRed);
        EXPECT_EQ(out->pixelAt(10, 25), clip ? kClear : kRed) << (clip ? "cut at the target" : "spills over");
    }
}

TEST_F(ImageTest, LayersViewsAndGradientsSnapshotAtTheScreensScale)
{
    UIScreen::mainScreen()->setScale(2);
    // The origin is away from zero to show that a snapshot is taken in the view's own coordinates.
    // Pixel (30, 5) is point (15, 2.5), inside the child that starts at x 10.
    auto view = std::make_shared<UIView>(CGRectMake(30, 40, 20, 10));
    view->setBackgroundColor(UIColor::redColor());
    auto child = std::make_shared<UIView>(CGRectMake(10, 0, 10, 10));
    child->setBackgroundColor(UIColor::blueColor());
    view->addSubview(child);
    auto shot = jv_imageWithView(*view);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->size(), (CGSize { 20, 10 }));
    EXPECT_EQ(shot->scale(), 2);
    EXPECT_EQ(shot->pixelAt(5, 5), kRed);
    EXPECT_EQ(shot->pixelAt(30, 5), kBlue);

    auto layer = CALayer::layer();
    layer->setFrame(CGRectMake(0, 0, 4, 4));
    EXPECT_EQ(jv_imageWithLayer(*layer)->pixelAt(1, 1), kClear);
    EXPECT_EQ(jv_imageWithLayer(*layer, true)->pixelAt(1, 1), 0xFF000000u) << "an opaque snapshot has no clear pixels";

    // The entry that is not a colour is skipped, which leaves red and blue as the two stops.
    Value colors = Value::Array { Value(UIColor::redColor()), Value("not a colour"), Value(UIColor::blueColor()) };
    // At scale 2 the image is 200 pixels wide, so column 100 is the middle. With the locations 0.9
    // and 1 in effect it would still be pure red; the even mix shows stops at 0 and 1.
    auto gradient = jv_imageWithGradient("axial", colors, { 0.9, 1 }, { 0, 0.5 }, { 1, 0.5 }, { 100, 10 });
    ASSERT_NE(gradient, nullptr);
    auto left = gradient->pixelAt(1, 10), middle = gradient->pixelAt(100, 10), right = gradient->pixelAt(198, 10);
    EXPECT_GT((left >> 16) & 0xFF, 0xF0u);
    EXPECT_GT(right & 0xFF, 0xF0u);
    EXPECT_NEAR(double((middle >> 16) & 0xFF), 128, 12) << "stops spread evenly, the locations unused";
    EXPECT_NEAR(double(middle & 0xFF), 128, 12);
}

TEST_F(ImageTest, QRCodesAreSharpBlackAndWhiteSquares)
{
    auto code = jv_qrCodeWithString_width("qr-login", 200);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->scale(), 1);
    // Eight bytes fit version 1 at level M: 21 modules and a one-module
    // quiet zone, scaled by 200 / 23 and cut to whole pixels.
    const int modules = 23;
    EXPECT_EQ(code->pixelWidth(), 200);
    EXPECT_EQ(code->pixelHeight(), 200);
    double f = 200.0 / modules;
    // Takes the pixel at the centre of a module, away from its edges. A module is 200 / 23, about
    // 8.7 pixels wide, so module 1 is read at int(1.5 × 8.7) = 13. Indices count the quiet zone,
    // so the code itself runs from 1 to 21.
    auto module = [&](int mx, int my) { return code->pixelAt(int((mx + 0.5) * f), int((my + 0.5) * f)); };
    EXPECT_EQ(module(0, 0), 0xFFFFFFFFu) << "quiet zone";
    // The finder pattern in the top-left corner: dark ring, light ring, dark centre.
    EXPECT_EQ(module(1, 1), 0xFF000000u);
    EXPECT_EQ(module(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(module(4, 4), 0xFF000000u);
    // The quiet zone takes index 22, so modules - 2 = 21 is the last column of the code and the
    // outer edge of the finder's dark ring.
    EXPECT_EQ(module(modules - 2, 1), 0xFF000000u) << "top-right finder";
    EXPECT_EQ(module(1, modules - 2), 0xFF000000u) << "bottom-left finder";
    // No grey anywhere: every pixel is black or white.
    for (int y = 0; y < code->pixelHeight(); y += 3)
        for (int x = 0; x < code->pixelWidth(); x += 3) {
            auto p = code->pixelAt(x, y);
            ASSERT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu) << x << "," << y;
        }
    // An empty text and a missing source image both give null instead of a blank square.
    EXPECT_EQ(jv_qrCodeWithString_width("", 200), nullptr);
    EXPECT_EQ(_jv_createNonInterpolatedImageFromCIImage_withSize(nullptr, 100), nullptr);
}
