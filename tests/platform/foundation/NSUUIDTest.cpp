/*
 * Checks that new UUIDs are distinct and of version 4, and that text is parsed in either letter
 * case, printed in upper case and refused unless it has the exact 8-4-4-4-12 hex layout.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/foundation/NSUUID.h"

TEST(NSUUIDTest, RandomUUIDsAreUpperCaseVersion4AndDistinct)
{
    // The 4 that opens the third group is the version. The fourth group opens with 8, 9, A or B
    // because its top two bits are the fixed variant 10.
    static const std::regex form("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        NSUUID uuid;
        std::string text = uuid.UUIDString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        EXPECT_EQ(uuid.version(), 4);
        seen.insert(text);
    }
    // The set drops duplicates, so a single repeat would leave fewer than 200.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(NSUUIDTest, ParsesBothCasesAndRoundTrips)
{
    auto lower = NSUUID::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->UUIDString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // Bytes follow the order of the text: the first pair, e6, is byte 0 and the last, 5f, is byte
    // 15.
    EXPECT_EQ(lower->bytes()[0], 0xE6);
    EXPECT_EQ(lower->bytes()[15], 0x5F);
    auto upper = NSUUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    ASSERT_TRUE(upper);
    EXPECT_EQ(*lower, *upper);

    NSUUID fresh;
    // Compares an optional with a plain value, so a failed parse counts as unequal and fails the
    // test too.
    EXPECT_EQ(NSUUID::fromString(fresh.UUIDString()), fresh);
}

TEST(NSUUIDTest, RejectsMalformedText)
{
    const char* bad[] = {
        "",
        "E621E1F8C36C495A93FC0C247A3E6E5F",      // no hyphens
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5",    // short
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",  // long
        "E621E1F8-C36C-495A-93FC_0C247A3E6E5F",   // wrong separator
        "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",   // not hex
        "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}", // braces
        "E621E1F-8C36C-495A-93FC-0C247A3E6E5F",   // hyphen misplaced
    };
    for (const char* text : bad)
        EXPECT_FALSE(NSUUID::isValidUUIDString(text)) << text;
}
