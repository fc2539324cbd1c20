/*
 * Draws small view trees off screen and checks the pixels, text measurements and text dump that
 * come out. One scene builder feeds the reference-image, dump and PNG tests, so a change to its
 * frames, texts or colours can break the expected values in each of them. The other tests set up
 * their own labels and pictures, varying a size or a string case by case. Pixels are compared as
 * 0xAARRGGBB, and a point becomes a pixel by multiplying it with the snapshot's scale. Text
 * results depend on the installed fonts, which the first two tests check by family name and by
 * glyph.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/FontRegistry.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/render/ViewTreeDump.h"
#include "platform/uikit/text/TextLayout.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/ReferenceImage.h"

namespace {

// Builds a fresh tree on each call, so one test cannot disturb another's scene. Child frames are
// relative to their parent: the title at (16, 12) in a card at (20, 20) starts at (36, 32) in the
// root. The order of addSubview is the drawing order, later views on top.
std::shared_ptr<UIView> cardScene()
{
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 240, 160));
    root->setBackgroundColor(UIColor::colorWithHex(0xF2F3F5));

    auto card = std::make_shared<UIView>(CGRectMake(20, 20, 200, 120));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(12);
    card->layer()->setBorderWidth(1);
    card->layer()->setBorderColor(UIColor::colorWithHex(0xDDDDDD));
    card->layer()->setShadowColor(UIColor::blackColor());
    card->layer()->setShadowOpacity(0.3f);
    card->layer()->setShadowRadius(6);
    card->layer()->setShadowOffset({ 0, 2 });
    root->addSubview(card);

    auto title = std::make_shared<UILabel>(CGRectMake(16, 12, 168, 24));
    title->setFont(UIFont::boldSystemFontOfSize(17));
    title->setText("Living room");
    title->setAccessibilityIdentifier("title");
    card->addSubview(title);

    auto detail = std::make_shared<UILabel>(CGRectMake(16, 40, 120, 40));
    detail->setFont(UIFont::systemFontOfSize(12));
    detail->setTextColor(UIColor::colorWithHex(0x888888));
    // Zero means no limit on lines, so the text may wrap within its 120 points.
    detail->setNumberOfLines(0);
    detail->setText("3 devices on, 2 off, one offline since noon");
    card->addSubview(detail);

    // A round switch knob, and a clipped corner badge sticking out.
    auto knob = std::make_shared<UIView>(CGRectMake(150, 76, 32, 32));
    knob->setBackgroundColor(UIColor::colorWithHex(0x2374CC));
    // Half of the 32-point side, which makes the square a circle. Its middle in root coordinates
    // is (20 + 150 + 16, 20 + 76 + 16) = (186, 112), the point the pixel check reads.
    knob->layer()->setCornerRadius(16);
    card->addSubview(knob);
    auto clip = std::make_shared<UIView>(CGRectMake(150, 40, 32, 24));
    clip->setClipsToBounds(true);
    clip->layer()->setCornerRadius(6);
    clip->setBackgroundColor(UIColor::colorWithHex(0xFFCC00));
    // Wider than its parent on both sides: in the root the badge covers x 170 to 202, the stripe x
    // 160 to 220. Without clipping it would show at x 166 and 210, which the pixel checks expect
    // to be white card.
    auto stripe = std::make_shared<UIView>(CGRectMake(-10, 8, 60, 8));
    stripe->setBackgroundColor(UIColor::redColor());
    clip->addSubview(stripe);
    card->addSubview(clip);

    // Added after the card, so it also darkens the card's lowest 10 points (y 130 to 140).
    auto veil = std::make_shared<UIView>(CGRectMake(0, 130, 240, 30));
    veil->setBackgroundColor(UIColor::blackColor());
    veil->setAlpha(0.25);
    root->addSubview(veil);
    // An opaque red view over the whole scene, on top of everything: if hiding failed, the pixel
    // checks would read red.
    auto hiddenView = std::make_shared<UIView>(CGRectMake(0, 0, 240, 160));
    hiddenView->setBackgroundColor(UIColor::redColor());
    hiddenView->setHidden(true);
    root->addSubview(hiddenView);
    return root;
}

} // namespace

TEST(Rendering, FontsArePinnedForDeterministicText)
{
    EXPECT_TRUE(FontRegistry::shared().isPinned()) << "install fonts-dejavu-core (scripts/packages.txt)";
    auto families = FontRegistry::shared().familyNames();
    EXPECT_TRUE(FontRegistry::shared().hasFamily("DejaVu Sans"));
    // Only DejaVu, the Chinese and emoji fallbacks, and the generic names that stand for them.
    for (const auto& f : families) {
        bool generic = f == "Sans" || f == "Serif" || f == "Monospace" || f == "System-ui";
        // rfind with position 0 can match only at the start, so this is a prefix test: "DejaVu
        // Sans Mono" passes too.
        EXPECT_TRUE(generic || f.rfind("DejaVu", 0) == 0 || f.rfind("WenQuanYi Micro Hei", 0) == 0
            || f == "Noto Color Emoji")
            << "unexpected family " << f;
    }
}

TEST(Rendering, EveryTextTheAppShowsHasGlyphs)
{
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        { "Latin", "Back door bell 18:00:00" },
        { "a full-width colon after a label", "Length\uFF1A00:20:00" },
        { "Chinese", "\u5F55\u50CF\u65F6\u957F\uFF1A\u540E\u95E8\u95E8\u94C3" },
        { "Chinese punctuation", "\u3001\u3002\uFF0C\uFF01" },
    };
    for (const auto& c : cases) {
        // Each text is laid out in both weights, since bold may come from another face with other
        // glyphs.
        for (auto font : { UIFont::systemFontOfSize(14), UIFont::boldSystemFontOfSize(14) }) {
            TextLayout layout(NSAttributedString(c.text), { .font = font });
            EXPECT_EQ(layout.unknownGlyphCount(), 0) << c.what << " (install fonts-wqy-microhei)";
        }
    }
}

TEST(Rendering, CardSceneMatchesItsReference)
{
    auto scene = cardScene();
    auto image = ViewRenderer::snapshot(*scene, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 480);
    EXPECT_EQ(image->pixelHeight(), 320);
    // A few facts that hold whatever the reference says.
    EXPECT_EQ(image->pixelAt(4, 4), 0xFFF2F3F5u) << "background";
    // Clear of the card's content: the detail label's frame ends at y 100 and the knob and badge
    // start at x 170.
    EXPECT_EQ(image->pixelAt(2 * 100, 2 * 100), 0xFFFFFFFFu) << "inside the card";
    EXPECT_EQ(image->pixelAt(2 * 186, 2 * 112), 0xFF2374CCu) << "the knob's middle";
    // One point inside the card's frame but outside its curve: the curve's centre is (32, 32),
    // about 15.6 points away, and the radius is 12.
    EXPECT_NE(image->pixelAt(2 * 21, 2 * 21), 0xFFFFFFFFu) << "the rounded corner is cut";
    EXPECT_EQ(image->pixelAt(2 * 180, 2 * 72), 0xFFFF0000u) << "the stripe inside its badge";
    EXPECT_EQ(image->pixelAt(2 * 210, 2 * 72), 0xFFFFFFFFu) << "the stripe is clipped to its badge";
    EXPECT_EQ(image->pixelAt(2 * 166, 2 * 72), 0xFFFFFFFFu) << "on both sides";
    // Black at alpha 0.25 leaves three quarters of the background: red 0xF2 is 242, times 0.75 is
    // 181.5, cut to 181. The tolerance of 2 absorbs blending's rounding.
    std::uint32_t veiled = image->pixelAt(4, 2 * 150);
    EXPECT_NEAR(int((veiled >> 16) & 0xFF), int(0xF2 * 0.75), 2) << "a quarter-black veil";
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/platform/uikit/reference", "card_scene"));
}

TEST(Rendering, TreeDumpListsWhatTestsRead)
{
    auto scene = cardScene();
    std::string dump = ViewTreeDump::dump(*scene);
    // The search text spans three whole lines, so it checks nesting (two spaces a level), order
    // and frames in the parent's coordinates along with the label's text and identifier.
    EXPECT_NE(dump.find("UIView (0 0; 240 160)\n  UIView (20 20; 200 120)\n    UILabel (16 12; 168 24) \"Living room\" #title\n"),
        std::string::npos)
        << dump;
    EXPECT_NE(dump.find("UIView (0 0; 240 160) hidden"), std::string::npos) << dump;
    std::string visible = ViewTreeDump::dump(*scene, { .visibleOnly = true });
    EXPECT_EQ(visible.find("hidden"), std::string::npos) << visible;
}

TEST(Rendering, WritesPNGFilesThatReadBack)
{
    testsupport::TempDir dir;
    auto scene = cardScene();
    ASSERT_TRUE(ViewRenderer::writePNG(*scene, dir / "scene.png", 1));
    auto back = UIImage::imageWithContentsOfFile(dir / "scene.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 240);
    EXPECT_EQ(back->pixelAt(4, 4), 0xFFF2F3F5u);
    // A view made without a frame has no area to draw, and writePNG must report that as a failure.
    auto empty = std::make_shared<UIView>();
    EXPECT_FALSE(ViewRenderer::writePNG(*empty, dir / "empty.png"));
}

// Sizes come from devices' JSON too: whatever the size, the text measures
// as a real, positive extent, never wrapped arithmetic.
TEST(Rendering, AnyFontSizeMeasuresAsARealExtent)
{
    const double sizes[] = { 1e30, std::numeric_limits<double>::infinity(), 5e6, 2000, std::nan(""), -4, 0 };
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 120, 40));
    label->setNumberOfLines(0);
    label->setText("A very long label that has to wrap over several lines of the zone");
    for (double size : sizes) {
        auto font = UIFont::systemFontOfSize(size);
        // A NaN that got through would fail this comparison as well, because NaN is not greater
        // than anything.
        EXPECT_GT(font->pointSize(), 0) << size;
        EXPECT_LE(font->pointSize(), 1024) << size;
        label->setFont(font);
        // The height limit is far beyond need, so only the width of 120 forces wrapping. The one
        // label is reused, so each new font must also replace the previous measurement.
        CGSize fits = label->sizeThatFits({ 120, 1e6 });
        EXPECT_TRUE(std::isfinite(fits.width) && fits.width > 0) << size << ": " << fits.width;
        EXPECT_TRUE(std::isfinite(fits.height) && fits.height >= font->pointSize()) << size << ": " << fits.height;
    }
}

// A stretchable picture keeps its caps at their size and stretches only
// what lies between them; caps wider than the view shrink together.
TEST(Rendering, StretchableImagesKeepTheirCaps)
{
    constexpr std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;
    // Insets run top, left, bottom, right: the red and the blue pixel are the caps, the two green
    // ones the part that stretches.
    auto strip = UIImage::imageWithPixels(4, 1, { red, green, green, blue })->resizableImageWithCapInsets({ 0, 1, 0, 1 });
    struct Case {
        double width;
        std::vector<std::pair<int, std::uint32_t>> pixels;
    };
    // At width 20 the caps stay at x 0 and 19, and x 1 and 18 show that neither bleeds into the
    // green. At width 2 the caps fill the view and no green is left.
    const Case cases[] = {
        { 20, { { 0, red }, { 1, green }, { 3, green }, { 16, green }, { 18, green }, { 19, blue } } },
        { 2, { { 0, red }, { 1, blue } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto view = std::make_shared<UIImageView>(CGRect::make(0, 0, c.width, 1));
        view->setImage(strip);
        auto shot = ViewRenderer::snapshot(*view, 1);
        ASSERT_TRUE(shot);
        for (auto [x, colour] : c.pixels)
            EXPECT_EQ(shot->pixelAt(x, 0), colour) << x;
    }
}

// A colour emoji font holds one bitmap size: unscaled, a 17-point 🏠 drew
// five times too large and its line grew so that the row went blank.
TEST(Rendering, AColourEmojiDrawsInColourAtItsTextsSize)
{
    const std::string house = "\xF0\x9F\x8F\xA0"; // U+1F3E0
    for (double size : { 12.0, 17.0, 28.0 }) {
        SCOPED_TRACE(size);
        auto font = UIFont::systemFontOfSize(size);
        TextLayout plain(NSAttributedString("My home"), { .font = font });
        TextLayout withEmoji(NSAttributedString(house + " My home"), { .font = font });
        EXPECT_EQ(withEmoji.unknownGlyphCount(), 0) << "install fonts-noto-color-emoji";
        EXPECT_LE(withEmoji.size().height, plain.size().height * 1.25) << "the line keeps its text's height";
        // The difference covers the emoji and the space after it, hence two ems: 34 points at size
        // 17.
        EXPECT_LE(withEmoji.size().width - plain.size().width, size * 2) << "the emoji is about one em wide";

        auto root = std::make_shared<UIView>(CGRectMake(0, 0, 200, 80));
        root->setBackgroundColor(UIColor::whiteColor());
        // The height is taken from the plain text, so a line made taller by the emoji would not
        // fit.
        auto label = std::make_shared<UILabel>(CGRectMake(10, 20, 180, std::ceil(plain.size().height) + 2));
        label->setFont(font);
        label->setText(house + " My home");
        root->addSubview(label);
        auto image = ViewRenderer::snapshot(*root, 1);
        ASSERT_TRUE(image);
        // Where the house's orange roof and the text's dark ink fall.
        int coloured = 0, dark = 0, outside = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 200; ++x) {
                std::uint32_t p = image->pixelAt(x, y);
                int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // Any channel under 200 counts as ink on the white ground; paler edge pixels are
                // ignored.
                bool ink = r < 200 || g < 200 || b < 200;
                bool inLabel = x >= 10 && x < 190 && y >= 20 && y < 20 + label->frame().height();
                if (ink && !inLabel)
                    ++outside;
                if (r > 180 && g < 140 && b < 100 && x < 10 + size * 1.5)
                    ++coloured;
                // Looks only to the right of the first one and a half ems (x 35.5 at size 17), so
                // dark parts of the emoji cannot pass for text.
                if (r < 80 && g < 80 && b < 80 && x > 10 + size * 1.5)
                    ++dark;
            }
        EXPECT_GT(coloured, 0) << "the house is drawn in its colours, at the line's start";
        EXPECT_GT(dark, 0) << "the text beside it is drawn";
        EXPECT_EQ(outside, 0) << "nothing drawn beyond the label";
    }
}
