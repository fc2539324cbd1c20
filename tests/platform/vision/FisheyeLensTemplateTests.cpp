// The lens template grammar: the cameras' texts read into their fields,
// every way a text can be wrong answered with its own error, and a
// template written back reads the same.

#include <gtest/gtest.h>

#include "platform/vision/FisheyeLensTemplate.h"

namespace {

struct Good {
    const char* text;
    FisheyeLensTemplate lens;
};

struct Bad {
    const char* text;
    long code;
};

} // namespace

TEST(FisheyeLensTemplate, ReadsEveryField)
{
    const Good cases[] = {
        { "536 536 536 1072 1072 T: 7", { 536, 536, 536, 1072, 1072, 7, 180, { 0, 0, 0, 0 } } },
        { "536 536 536 1072 1072 T:7", { 536, 536, 536, 1072, 1072, 7, 180, { 0, 0, 0, 0 } } },
        { "  320.5\t180.25 179.5 640 360   T: 7  ", { 320.5, 180.25, 179.5, 640, 360, 7, 180, { 0, 0, 0, 0 } } },
        { "960 540 540 1920 1080 F: 190 T: 7", { 960, 540, 540, 1920, 1080, 7, 190, { 0, 0, 0, 0 } } },
        { "960 540 540 1920 1080 T: 7 D: -0.01 0.002 0 -1e-4",
            { 960, 540, 540, 1920, 1080, 7, 180, { -0.01, 0.002, 0, -1e-4 } } },
        { "960 540 540 1920 1080 T: 7 D:0.1 0.2 0.3 0.4 F:120",
            { 960, 540, 540, 1920, 1080, 7, 120, { 0.1, 0.2, 0.3, 0.4 } } },
        { "0 0 1 1 1 T: 7", { 0, 0, 1, 1, 1, 7, 180, { 0, 0, 0, 0 } } },
    };
    for (const auto& c : cases) {
        auto lens = FisheyeLensTemplate::parse(c.text);
        ASSERT_TRUE(lens) << c.text << ": " << lens.error().message();
        EXPECT_EQ(*lens, c.lens) << c.text;
        auto again = FisheyeLensTemplate::parse(lens->text());
        ASSERT_TRUE(again) << lens->text();
        EXPECT_EQ(*again, c.lens) << lens->text();
    }
}

TEST(FisheyeLensTemplate, AnswersEachFaultWithItsError)
{
    const Bad cases[] = {
        { "", 1 },
        { "536 536 536 1072", 1 },
        { "536 536 536 1072 1072", 1 },             // no lens type
        { "536 536 536 1072 1072 T:", 1 },
        { "536 536 536 1072 1072 T: seven", 1 },
        { "536 536 536 1072 1072 T: 7.5", 1 },
        { "536 536 536 1072.5 1072 T: 7", 1 },
        { "536 536 x 1072 1072 T: 7", 1 },
        { "536 536 536 1072 1072 T: 7 T: 7", 1 },
        { "536 536 536 1072 1072 T: 7 Q: 1", 1 },
        { "536 536 536 1072 1072 T: 7 7", 1 },
        { "536 536 536 1072 1072 T: 7 D: 0 0 0", 1 },
        { "536 536 536 1072 1072 T: 7 F: nan", 1 },
        { "536 536 536 1072 1072 T: 7 F: inf", 1 },
        { "536 536 0 1072 1072 T: 7", 2 },
        { "536 536 -5 1072 1072 T: 7", 2 },
        { "536 536 536 0 1072 T: 7", 2 },
        { "536 536 536 1072 -1 T: 7", 2 },
        { "536 536 536 20000 1072 T: 7", 2 },
        { "1073 536 536 1072 1072 T: 7", 2 },
        { "536 -1 536 1072 1072 T: 7", 2 },
        { "536 536 536 1072 1072 T: 7 F: 59", 2 },
        { "536 536 536 1072 1072 T: 7 F: 221", 2 },
        { "536 536 536 1072 1072 T: 7 D: 0 11 0 0", 2 },
        { "536 536 536 1072 1072 T: 3", 3 },
        { "536 536 536 1072 1072 T: 0", 3 },
    };
    for (const auto& c : cases) {
        auto lens = FisheyeLensTemplate::parse(c.text);
        ASSERT_FALSE(lens) << c.text;
        EXPECT_EQ(lens.error().domain(), kFisheyeLensErrorDomain) << c.text;
        EXPECT_EQ(lens.error().code(), c.code) << c.text << ": " << lens.error().message();
        EXPECT_FALSE(lens.error().message().empty()) << c.text;
    }
}

TEST(FisheyeLensTemplate, TheDefaultTemplateIsAHalfFisheyeFillingItsSquare)
{
    auto lens = FisheyeLensTemplate::parse(kFisheyeDefaultLensTemplate);
    ASSERT_TRUE(lens);
    EXPECT_EQ(lens->type, 7);
    EXPECT_EQ(lens->centreX + lens->radius, lens->width);
    EXPECT_EQ(lens->centreY + lens->radius, lens->height);
}
