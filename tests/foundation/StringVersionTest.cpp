/*
 * Runs one table of version pairs through two entry points, compareToVersion and compare, then
 * checks how a version behaves as plain text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/helpers/JVVersionString.h"

TEST(StringVersionTest, ComparisonTable)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Parts compare as numbers, so 1.10 is above 1.9, and missing or non-numeric parts count as
    // zero. A pre-release sorts below its release, and its number decides, not its label: rc.2 is
    // below beta.3.
    const std::vector<Case> cases = {
        { "1.2", "1.2.0", 0 },
        { "1.2.0", "1.2", 0 },
        { "1.10", "1.9", 1 },
        { "1.9", "1.10", -1 },
        { "2.0-beta.1", "2.0", -1 },
        { "2.0", "2.0-beta.1", 1 },
        { "2.0-rc.2", "2.0-beta.3", -1 },
        { "1.0-RC.1", "1.0-rc.1", 0 },
        { "1.0-a-b", "1.0", 0 },
        { "1.0.1", "1.0.0", 1 },
        { "1.a.3", "1.0.3", 0 },
        { "3.10.2", "3.9.20", 1 },
        { "", "0", 0 },
        { "1", "", 1 },
        { "2.0-beta.10", "2.0-beta.9", 1 },
        { "10", "9.99", 1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JVVersionString::versionWithString(c.a).compareToVersion(c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(JVVersionString(c.a).compare(c.b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(StringVersionTest, BehavesAsItsText)
{
    JVVersionString version("1.2\xC3\xA9");
    EXPECT_EQ(version.string(), "1.2\xC3\xA9");
    // The accented letter takes two UTF-8 bytes but one UTF-16 unit, so five bytes give length 4.
    EXPECT_EQ(version.length(), 4u);
    EXPECT_EQ(version.characterAtIndex(3), u'\u00e9');
    EXPECT_EQ(version.characterAtIndex(9), u'\0');
    EXPECT_TRUE(version.isEqual("1.2\xC3\xA9"));
    EXPECT_FALSE(version.isEqual("1.2.0"));
    EXPECT_TRUE(version.isEqual(version));

    // A number is not turned into its digits; it gives empty text.
    EXPECT_EQ(JVVersionString(Value(12)).string(), "");
    EXPECT_EQ(JVVersionString(Value()).length(), 0u);
    EXPECT_EQ(JVVersionString(std::u16string_view(u"2.0")).compareToVersion(JVVersionString("2.0.0")), 0);
}
