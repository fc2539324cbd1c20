/*
 * Measures strings at different font sizes, lengths and width limits and mostly compares the
 * results with one another, so no exact glyph sizes are fixed here.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/helpers/NSStringJVMeasure.h"

namespace {

const std::string kLongText = "Pair the device by holding its button until the light blinks quickly, then tap Next.";

TEST(StringMeasureTest, WidthGrowsWithTextAndFont)
{
    auto small = UIFont::systemFontOfSize(12);
    auto large = UIFont::systemFontOfSize(24);
    double scan = jv_boundingWidthWithFont("Scan", small);
    EXPECT_GT(scan, 0);
    EXPECT_GT(jv_boundingWidthWithFont("Scan the code", small), scan);
    // Doubling the point size only has to widen the text by more than half, which leaves room for
    // metrics that do not scale exactly.
    EXPECT_GT(jv_boundingWidthWithFont("Scan", large), scan * 1.5);
    EXPECT_EQ(jv_boundingWidthWithFont("", small), 0);
}

TEST(StringMeasureTest, HeightWrapsWithinWidth)
{
    auto font = UIFont::systemFontOfSize(14);
    double oneLine = jv_boundingHeightWithFont("Scan", font, 1000);
    double wide = jv_boundingHeightWithFont(kLongText, font, 2000);
    double narrow = jv_boundingHeightWithFont(kLongText, font, 120);
    EXPECT_GT(oneLine, 0);
    // At 2000 the whole sentence stays on one line, so it is as tall as the single short word.
    EXPECT_DOUBLE_EQ(wide, oneLine);
    EXPECT_GE(narrow, oneLine * 3);
    // Every wrapped line fits the width it was given.
    CGSize size = jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(kLongText, font,
        CGSizeMake(120, 10000), NSLineBreakMode::ByWordWrapping);
    EXPECT_LE(size.width, 120);
}

TEST(StringMeasureTest, CharWrappingBreaksLongWordsAndNoFontIsZero)
{
    auto font = UIFont::systemFontOfSize(14);
    // Sixty letters without a space offer no word boundary, so only breaks between characters can
    // keep each line within 100.
    const std::string word(60, 'w');
    double oneLine = jv_boundingHeightWithFont("w", font, 1000);
    CGSize wrapped = jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(word, font, CGSizeMake(100, 10000),
        NSLineBreakMode::ByCharWrapping);
    EXPECT_GE(wrapped.height, oneLine * 3);
    EXPECT_LE(wrapped.width, 100);
    // A null font gives a zero size even for text that is not empty.
    CGSize none = jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(kLongText, nullptr,
        CGSizeMake(120, 10000), NSLineBreakMode::ByWordWrapping);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}

}
