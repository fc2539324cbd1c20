#include <gtest/gtest.h>

#include "sdk/activator/JVRegisterString.h"

TEST(JVRegisterString, OnlyFourteenLettersAndDigitsParse)
{
    struct Case {
        std::string text;
        bool parses;
        std::string token;
    } cases[] = {
        { "AYabcd1234wxyz", true, "abcd1234" },
        { "EU00000000zzzz", true, "00000000" },
        { "AYabcd1234wxy", false, "" },
        { "AYabcd1234wxyz0", false, "" },
        // The poll still takes characters 2 to 9 of any 14 characters.
        { "AYabcd-234wxyz", false, "abcd-234" },
        { "AYabcd 234wxyz", false, "abcd 234" },
        { std::string("AYabcd\0" "234wxyz", 14), false, std::string("abcd\0" "234", 8) },
        { "", false, "" },
    };
    for (const auto& c : cases) {
        auto parsed = JVRegisterString::parse(c.text);
        EXPECT_EQ(parsed.has_value(), c.parses) << c.text;
        EXPECT_EQ(JVRegisterString::tokenOf(c.text), c.token) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->token, c.token);
            EXPECT_EQ(parsed->text(), c.text);
        }
    }
}

TEST(JVRegisterString, PartsOfTheWrongSizeMakeNoText)
{
    EXPECT_EQ(JVRegisterString::fromParts("AY", "abcd1234", "wxyz")->text(), "AYabcd1234wxyz");
    EXPECT_FALSE(JVRegisterString::fromParts("A", "abcd1234", "wxyz"));
    EXPECT_FALSE(JVRegisterString::fromParts("AY", "abcd123", "wxyz1"));
    EXPECT_FALSE(JVRegisterString::fromParts("AY", "abcd1234", ""));
    EXPECT_FALSE(JVRegisterString::fromParts("A!", "abcd1234", "wxyz"));
}
