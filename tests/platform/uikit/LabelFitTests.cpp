// A one-line label that shrinks its text to fit: a text a little too wide
// is drawn in the font it fits, one far too wide shrinks only to the floor
// (and is then shortened), and a label that does not shrink keeps its font.

#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/CGContext.h"

namespace {

struct Ink {
    int right { -1 };  // the rightmost inked column
    int top { 1000 };
    int bottom { -1 };
};

Ink inkOf(UILabel& label)
{
    CGSize size = label.bounds().size;
    auto context = CGContext::bitmap(size, 1);
    UIGraphicsPushContext(context.get());
    label.drawRect(label.bounds());
    UIGraphicsPopContext();
    cairo_surface_t* surface = context->surface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    Ink ink;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
            if ((*reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x) >> 24) > 100) {
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

std::shared_ptr<UILabel> label(double widthShare, bool adjusts)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(20));
    l->setTextColor(UIColor::blackColor());
    l->setText("HHHHHH");
    double natural = l->sizeThatFits({ 0, 0 }).width;
    l->setFrame(CGRect::make(0, 0, std::floor(natural * widthShare), 40));
    l->setAdjustsFontSizeToFitWidth(adjusts);
    l->setMinimumScaleFactor(0.8);
    return l;
}

} // namespace

TEST(UILabelFit, ATextTooWideShrinksAsFarAsItsFloor)
{
    auto whole = label(2, true);
    Ink full = inkOf(*whole);
    ASSERT_GT(full.right, 0);
    int fullHeight = full.bottom - full.top;

    auto fitted = label(0.9, true);
    Ink small = inkOf(*fitted);
    EXPECT_LT(small.right, fitted->bounds().size.width) << "shrunk, the text ends inside the label";
    EXPECT_NEAR(small.bottom - small.top, fullHeight * 0.9, 2) << "in the font it fits";
    EXPECT_NEAR((small.top + small.bottom) / 2.0, (full.top + full.bottom) / 2.0, 1.5) << "and stays centred";

    auto floor = label(0.5, true);
    Ink floored = inkOf(*floor);
    EXPECT_NEAR(floored.bottom - floored.top, fullHeight * 0.8, 2) << "at the floor's size";

    auto fixed = label(0.9, false);
    Ink cut = inkOf(*fixed);
    EXPECT_EQ(cut.bottom - cut.top, fullHeight) << "a label that does not shrink keeps its font";
}
