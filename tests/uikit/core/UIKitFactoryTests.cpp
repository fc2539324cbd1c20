/*
 * Checks the one-call makers for buttons, labels and PingFang fonts by building objects and
 * reading their properties back. The button test compares against an untouched toolkit button, the
 * label test against measured sizes, and the font test against what the font registry reports as
 * installed. The tests share no state with each other and use plain TEST, so the fixture's reset
 * does not run around them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/uikit/graphics/FontRegistry.h"
#include "tests/uikit/core/UIKitCoreFixture.h"
#include "uikit/core/UIButtonJVHelpers.h"
#include "uikit/core/UIFontJVHelpers.h"
#include "uikit/core/UILabelJVHelpers.h"

using namespace uikit_core_test;

TEST(UIKitFactoryTests, ButtonsSetOnlyWhatTheyAreGiven)
{
    // An untouched button is the yardstick, so a change in the toolkit's own default colours or
    // font does not break the test.
    auto plainDefault = UIButton::buttonWithType(UIButtonType::Custom);
    auto bare = jv_buttonWithFont_textColor(nullptr, nullptr);
    EXPECT_EQ(bare->frame(), CGRect::zero());
    EXPECT_TRUE(UIColorEqual(bare->titleColorForState(UIControlStateNormal), plainDefault->titleColorForState(UIControlStateNormal)));
    EXPECT_TRUE(UIColorEqual(bare->backgroundColor(), plainDefault->backgroundColor()));
    EXPECT_EQ(bare->titleLabel()->font()->pointSize(), plainDefault->titleLabel()->font()->pointSize());

    auto font = UIFont::boldSystemFontOfSize(21);
    auto full = jv_buttonWithFont_textColor_backgroundColor_frame(font, UIColor::redColor(), UIColor::blueColor(),
        CGRectMake(1, 2, 30, 40));
    EXPECT_EQ(full->titleLabel()->font(), font);
    EXPECT_TRUE(UIColorEqual(full->titleColorForState(UIControlStateNormal), UIColor::redColor()));
    EXPECT_TRUE(UIColorEqual(full->backgroundColor(), UIColor::blueColor()));
    EXPECT_EQ(full->frame(), CGRectMake(1, 2, 30, 40));
    EXPECT_EQ(jv_buttonWithFont_textColor_backgroundColor(font, nullptr, UIColor::blueColor())->frame(), CGRect::zero());
}

TEST(UIKitFactoryTests, LabelsSizeToTheirTextOnlyForTheZeroRectangle)
{
    auto font = UIFont::systemFontOfSize(15);
    auto fitted = jv_labelWithText_font_textColor("Living room", font, UIColor::redColor());
    EXPECT_EQ(fitted->text(), "Living room");
    EXPECT_EQ(fitted->font(), font);
    EXPECT_TRUE(UIColorEqual(fitted->textColor(), UIColor::redColor()));
    EXPECT_EQ(fitted->frame().origin, (CGPoint { 0, 0 }));
    // Loose bounds, because the exact size depends on the metrics of the installed font.
    EXPECT_GT(fitted->frame().size.width, 40);
    EXPECT_GT(fitted->frame().size.height, 10);

    // Only the size is zero here, the origin is (5, 5), so the rectangle differs from the zero
    // rectangle and no fitting happens.
    auto placed = jv_labelWithText_font_textColor_frame("Living room", font, nullptr, CGRectMake(5, 5, 0, 0));
    EXPECT_EQ(placed->frame(), CGRectMake(5, 5, 0, 0)) << "a zero size elsewhere is kept";

    std::string text = "A sentence long enough that it cannot fit on one line of one hundred points";
    auto wrapped = jv_labelWithText_font_textColor_widthMax(text, font, nullptr, 100);
    EXPECT_EQ(wrapped->numberOfLines(), 0);
    EXPECT_EQ(wrapped->frame().origin, (CGPoint { 0, 0 }));
    EXPECT_LE(wrapped->frame().size.width, 100);
    EXPECT_GT(wrapped->frame().size.height, 2 * fitted->frame().size.height) << "several lines";
}

TEST(UIKitFactoryTests, PingFangFontsFallBackTo16Points)
{
    auto families = FontRegistry::shared().familyNames();
    // The name is taken by value because it is edited: spaces go and letters turn to lower case,
    // so "PingFang SC" and "PingFangSC" both compare as "pingfangsc".
    bool installed = std::any_of(families.begin(), families.end(), [](std::string f) {
        std::erase(f, ' ');
        std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return f == "pingfangsc";
    });
    using Maker = UIFontPtr (*)(double);
    for (Maker make : { jv_pingFangSCRegular, jv_pingFangSCSemibold, jv_pingFangSCThin, jv_pingFangSCLight,
             jv_pingFangSCMedium, jv_pingFangSCUltralight }) {
        // Zero and a negative size both count as no usable size, and each maker must replace them
        // with its fallback.
        for (double size : { 0.0, -3.0 }) {
            auto font = make(size);
            if (!installed) {
                EXPECT_EQ(font, nullptr) << "null where the system lacks the font";
                continue;
            }
            if (font) { // the light weights may still be missing
                EXPECT_EQ(font->pointSize(), 16);
            }
        }
    }
}
