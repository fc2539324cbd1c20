/*
 * Checks how a button decides whether a touch hits it when it carries an image mask. The tests
 * paint small masks through a bitmap context and probe single points, so the expected answers
 * follow from the alpha of one pixel, the ratio of button to mask size and the bitmap kept from an
 * earlier probe. The byte layout of that bitmap is pinned on its own, without a button.
 */
#include <gtest/gtest.h>

#include "modulekit/tabbar/JVTabBarCustomButton.h"
#include "platform/uikit/graphics/CGContext.h"

namespace {

// A mask of `width` × `height` points at scale 1, pixel (x, y) with alpha
// `alpha(x, y)`.
UIImagePtr mask(int width, int height, const std::function<double(int, int)>& alpha)
{
    auto context = CGContext::bitmap({ double(width), double(height) }, 1.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (double a = alpha(x, y); a > 0) {
                // Pixels with alpha zero are skipped above, so they stay as clear as the new
                // bitmap left them.
                context->setFillColor(UIColor::colorWithRed(1, 0, 0, a));
                context->fillRect(CGRect::make(x, y, 1, 1));
            }
    return context->makeImage();
}

TEST(JVTabBarCustomButtonTest, BitmapIsAlphaFirstPremultipliedOnePixelPerPoint)
{
    auto image = mask(2, 1, [](int x, int) { return x == 0 ? 1.0 : 0.5; });
    auto bytes = JVTabBarCustomButton::bitMapOfImage(image);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 8u);
    EXPECT_EQ((*bytes)[0], 255);
    EXPECT_EQ((*bytes)[1], 255);
    EXPECT_EQ((*bytes)[2], 0);
    // Half alpha is 0.5 × 255 = 127.5, so rounding either way passes with a tolerance of 1. Bytes
    // 4 and 5 are the second pixel's alpha and red.
    EXPECT_NEAR((*bytes)[4], 128, 1);
    EXPECT_NEAR((*bytes)[5], 128, 1) << "red premultiplied by its alpha";

    // An image at scale 2 still gives one pixel per point.
    auto context = CGContext::bitmap({ 3, 2 }, 2.0);
    auto doubleScale = context->makeImage();
    // 3 × 2 points at four bytes each make 24 bytes, although the image itself holds 6 × 4 pixels.
    EXPECT_EQ(JVTabBarCustomButton::bitMapOfImage(doubleScale)->size(), 3u * 2u * 4u);
    EXPECT_FALSE(JVTabBarCustomButton::bitMapOfImage(nullptr));
}

TEST(JVTabBarCustomButtonTest, HitTestFollowsTheMasksOpaquePixels)
{
    // Left half opaque, right half at alpha 254/255, bottom-right pixel clear.
    auto image = mask(10, 10, [](int x, int y) {
        if (x == 9 && y == 9)
            return 0.0;
        return x < 5 ? 1.0 : 254.0 / 255.0;
    });
    // The button is twice the size of the mask, so a point is halved to find its pixel: (15, 4)
    // lands in the right half at alpha 254, and (19.5, 19.5) lands in the clear pixel (9, 9).
    auto button = std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 20, 20));
    EXPECT_TRUE(button->pointInside({ 15, 15 }, nullptr)) << "no mask: the whole button";
    button->setJv_hitMask(image);
    struct Case {
        CGPoint point;
        bool inside;
        const char* why;
    };
    // The point (15, 0) maps to a pixel with alpha 254, which would miss by alpha alone; the rule
    // for the top edge makes it a hit.
    const Case cases[] = {
        { { 4, 4 }, true, "opaque pixel (2, 2)" },
        { { 15, 4 }, false, "alpha 254 does not hit" },
        { { 19.5, 19.5 }, false, "clear pixel" },
        { { 0, 15 }, true, "the left edge always hits" },
        { { 15, 0 }, true, "the top edge always hits" },
        { { 25, 5 }, false, "outside the button" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(button->pointInside(c.point, nullptr), c.inside) << c.why;
}

TEST(JVTabBarCustomButtonTest, OffsetPastTheBitmapMisses)
{
    // A mask half as tall as it is wide on a square button: rows below its
    // end fall past the bitmap.
    auto button = std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 10, 10));
    // Button and mask are both 10 wide, so the scale is 1. Point (5, 8) would start at byte (8 ×
    // 10 + 5) × 4 = 340 of a bitmap that has only 200.
    button->setJv_hitMask(mask(10, 5, [](int, int) { return 1.0; }));
    EXPECT_TRUE(button->pointInside({ 5, 4 }, nullptr));
    EXPECT_FALSE(button->pointInside({ 5, 8 }, nullptr));
}

TEST(JVTabBarCustomButtonTest, MaskBitmapIsKeptUntilCleared)
{
    auto button = std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 10, 10));
    button->setJv_hitMask(mask(10, 10, [](int, int) { return 1.0; }));
    // This probe builds the bitmap from the opaque mask. Without it, the clear mask set next would
    // be the first one read and the following expectation would fail.
    EXPECT_TRUE(button->pointInside({ 5, 5 }, nullptr));
    button->setJv_hitMask(mask(10, 10, [](int, int) { return 0.0; }));
    EXPECT_TRUE(button->pointInside({ 5, 5 }, nullptr)) << "a new mask alone does not rebuild the bitmap";
    // Dropping the kept bytes makes the next probe read the current mask, which is clear
    // throughout.
    button->setJv_hitMaskData(std::nullopt);
    EXPECT_FALSE(button->pointInside({ 5, 5 }, nullptr));
    EXPECT_EQ(button->jv_hitMaskData()->size(), 400u);
}

} // namespace
