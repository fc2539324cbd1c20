// The stroke attribute: text filled and outlined reads bolder, outlined
// alone leaves its glyphs hollow, and only the stroked characters change.

#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/text/TextLayout.h"

namespace {

struct Inked {
    int left { 0 };
    int right { 0 };
};

// Inked pixels in the left and right halves of the text drawn black on clear.
Inked ink(const NSAttributedString& text)
{
    auto font = UIFont::boldSystemFontOfSize(30);
    TextLayout layout(text, { .numberOfLines = 1, .font = font, .color = UIColor::blackColor() });
    auto context = CGContext::bitmap({ 300, 60 }, 1);
    layout.draw(*context, CGRect::make(0, 0, 300, 60));
    cairo_surface_t* surface = context->surface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int width = cairo_image_surface_get_width(surface);
    double split = layout.size().width / 2;
    Inked out;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
            if ((pixel >> 24) > 128)
                (x < split ? out.left : out.right) += 1;
        }
    return out;
}

} // namespace

TEST(TextStrokeTest, AStrokeWidensTheInkOfItsCharactersOnly)
{
    const std::string text = "MMMMMMMM";
    Inked plain = ink(NSAttributedString(text));
    ASSERT_GT(plain.left, 100);

    NSAttributedString bolder(text);
    bolder.addAttributes({ .strokeWidth = -6.0 }, { 0, 4 });
    Inked stroked = ink(bolder);
    EXPECT_GT(stroked.left, plain.left * 11 / 10) << "the stroked half reads bolder";
    EXPECT_NEAR(stroked.right, plain.right, plain.right / 20 + 5) << "the other half is as it was";

    // Outlined alone: the glyphs' insides stay empty, so less ink than filled.
    Inked hollow = ink(NSAttributedString(text, { .strokeWidth = 3.0 }));
    EXPECT_LT(hollow.left, plain.left);
    EXPECT_GT(hollow.left, 0);
}
