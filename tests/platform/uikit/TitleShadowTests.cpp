// A label's shadow: a copy of its text in the shadow's colour, drawn under
// it at the shadow's offset, and nothing without a colour; a button's title
// shadow colour per state reaches its plain title's label.

#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/view/UIScreen.h"

namespace {

// Draws labels into a bitmap and reads the shadow back from the pixels: inkOf counts those of one
// colour and finds their centre, so black text and its red shadow can be measured apart. The label
// test compares these centres with those of a label without a shadow. The button test looks at no
// pixels and reads the colour that the button hands to its title label. An Ink with a count of 0
// keeps its centre at (0, 0), which is then no real position.
struct Ink {
    int count { 0 };
    double x { 0 };
    double y { 0 };
};

// Pixels of the label drawn on white that read as `kind` (dark or red), and
// their centre.
enum class Kind { Dark, Red };
// Calls drawRect by hand with the bitmap pushed as the current context, so no window or compositor
// takes part. Blended edges count as neither kind: black covering half of a white pixel leaves
// about 127 in each channel, too light for dark and too grey for red.
Ink inkOf(UILabel& label, Kind kind)
{
    CGSize size = label.bounds().size;
    auto context = CGContext::bitmap(size, 1);
    context->setFillColor(UIColor::whiteColor());
    context->fillRect(CGRect::make(0, 0, size.width, size.height));
    UIGraphicsPushContext(context.get());
    label.drawRect(label.bounds());
    UIGraphicsPopContext();
    cairo_surface_t* surface = context->surface();
    // Cairo may still hold drawing back, so the flush has to come before the bytes are read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    Ink ink;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            // Rows lie stride bytes apart, which may be more than 4 * width. Read as one native
            // 32-bit word, the pixel has red in bits 16 to 23 whatever the machine's byte order.
            std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
            int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            bool hit = kind == Kind::Dark ? (r < 60 && g < 60 && b < 60) : (r > 200 && g < 60 && b < 60);
            if (hit) {
                ++ink.count;
                ink.x += x;
                ink.y += y;
            }
        }
    if (ink.count) {
        ink.x /= ink.count;
        ink.y /= ink.count;
    }
    return ink;
}

std::shared_ptr<UILabel> blackLabel()
{
    auto label = std::make_shared<UILabel>(CGRect::make(0, 0, 120, 40));
    label->setFont(UIFont::boldSystemFontOfSize(24));
    label->setTextColor(UIColor::blackColor());
    label->setTextAlignment(NSTextAlignment::Center);
    label->setText("HD HD");
    return label;
}

} // namespace

TEST(TitleShadow, ALabelsShadowIsItsTextInTheShadowsColourAtTheOffset)
{
    // Pixels counted at one per point; the screen's own scale comes back after.
    struct ScreenScale {
        // Initialised before the constructor's body sets 1, so it holds the old scale. The
        // destructor puts that back even when a failed ASSERT leaves the test early.
        double kept = UIScreen::mainScreen()->scale();
        ScreenScale() { UIScreen::mainScreen()->setScale(1); }
        ~ScreenScale() { UIScreen::mainScreen()->setScale(kept); }
    } onePerPoint;
    auto plain = blackLabel();
    EXPECT_FALSE(plain->shadowColor()) << "no shadow until one is given";
    EXPECT_EQ(plain->shadowOffset(), (CGSize { 0, -1 }));
    Ink text = inkOf(*plain, Kind::Dark);
    ASSERT_GT(text.count, 50);
    EXPECT_EQ(inkOf(*plain, Kind::Red).count, 0);

    const struct {
        double dx, dy;
    } offsets[] = { { 4, 3 }, { -3, -4 }, { 0, 5 } };
    for (const auto& o : offsets) {
        SCOPED_TRACE(std::to_string(o.dx) + ", " + std::to_string(o.dy));
        auto label = blackLabel();
        label->setShadowColor(UIColor::redColor());
        label->setShadowOffset({ o.dx, o.dy });
        Ink shadow = inkOf(*label, Kind::Red);
        Ink over = inkOf(*label, Kind::Dark);
        ASSERT_GT(shadow.count, 10) << "the shadow shows beside the letters";
        EXPECT_NEAR(over.count, text.count, text.count / 10) << "the text itself is drawn over it";
        // What shows of the shadow lies on its side of the letters.
        if (o.dx != 0) {
            // The two factors must share a sign: with dx = -3 the visible red has to lie left of
            // the text's centre. An offset of 0 would make the product 0 and fail, so that axis is
            // skipped.
            EXPECT_GT((shadow.x - text.x) * o.dx, 0);
        }
        if (o.dy != 0) {
            EXPECT_GT((shadow.y - text.y) * o.dy, 0);
        }
    }

    // Taken away, it is gone.
    auto label = blackLabel();
    label->setShadowColor(UIColor::redColor());
    label->setShadowOffset({ 3, 3 });
    ASSERT_GT(inkOf(*label, Kind::Red).count, 0);
    label->setShadowColor(nullptr);
    EXPECT_EQ(inkOf(*label, Kind::Red).count, 0);
}

TEST(TitleShadow, AButtonsTitleShadowFollowsItsStateAndSparesAttributedTitles)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRect::make(0, 0, 80, 30));
    button->setTitle("HD", UIControlStateNormal);
    EXPECT_FALSE(button->titleShadowColorForState(UIControlStateNormal));
    EXPECT_FALSE(button->titleLabel()->shadowColor()) << "a button draws no shadow until given one";

    auto white = UIColor::whiteColor();
    auto blue = UIColor::blueColor();
    button->setTitleShadowColor(white, UIControlStateNormal);
    button->setTitleShadowColor(blue, UIControlStateHighlighted);
    const struct {
        const char* name;
        bool enabled;
        bool highlighted;
        UIColorPtr expected;
    } states[] = {
        { "normal", true, false, white },
        { "highlighted", true, true, blue },
        { "disabled falls back to normal", false, false, white },
        { "normal again", true, false, white },
    };
    // One button goes through the rows in order, so the last row shows that normal comes back
    // after disabled.
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        button->setEnabled(s.enabled);
        button->setHighlighted(s.highlighted);
        EXPECT_EQ(button->currentTitleShadowColor(), s.expected);
        EXPECT_EQ(button->titleLabel()->shadowColor(), s.expected);
    }

    button->setAttributedTitle(NSAttributedString("HD"), UIControlStateNormal);
    EXPECT_FALSE(button->titleLabel()->shadowColor()) << "an attributed title carries its own look";
    // The colours per state stay stored under the attributed title, so white returns without being
    // set again.
    button->setAttributedTitle(std::nullopt, UIControlStateNormal);
    EXPECT_EQ(button->titleLabel()->shadowColor(), white);
    // Blue is still set for highlighted, but the normal state does not borrow it.
    button->setTitleShadowColor(nullptr, UIControlStateNormal);
    EXPECT_FALSE(button->titleLabel()->shadowColor());
}
