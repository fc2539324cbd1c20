/*
 * Checks how JVEnvConfig settles on a region code, along with the calling-code mapping and
 * phone-code list that belong to it, and how it recognises the maker's own app key. The region
 * cases set several sources at once, so the expected value reveals which one won: session, area
 * code, calling code, SIM country, then "EU" when none answers. The tests of the mapping and the
 * list need no SdkTestState, as they set nothing.
 */
#include <gtest/gtest.h>

#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/sdk/base/entry/SdkTestState.h"

namespace {

struct RegionCase {
    const char* name;
    const char* simCountry;
    const char* areaCode;
    const char* countryCode;
    // An empty string is not the same as nullptr: it signs in with a blank region, which must fall
    // through to the next source.
    const char* sessionRegion; // nullptr: signed out
    const char* expected;
};

class RegionTest : public ::testing::TestWithParam<RegionCase> {
protected:
    SdkTestState state;
};

TEST_P(RegionTest, FirstSourceThatAnswersWins)
{
    const RegionCase& c = GetParam();
    // The SIM gives "cn" in lower case while the list holds codes such as "AF", so the lookup has
    // to bridge the difference in case.
    state.setSimCountry(c.simCountry);
    JVEnvConfig::sharedInstance()->setAreaCode(c.areaCode);
    JVEnvConfig::sharedInstance()->setCountryCode(c.countryCode);
    if (c.sessionRegion)
        JarvoUser::resetWithUserInfo(
            Value::dict({ { "sid", "s1" }, { "domain", Value::dict({ { "regionCode", c.sessionRegion } }) } }), 6);
    EXPECT_EQ(JVEnvConfig::regionCode(), c.expected);
}

// CountryCodeWithoutRow sets two sources that disagree: the SIM "cn" alone would give "AY", but
// calling code 594 comes first and gives "AZ".
INSTANTIATE_TEST_SUITE_P(Sources, RegionTest,
    ::testing::Values(
        // The SIM country is looked up in the phone-code list; the rows' own
        // "r" values are not consulted (Italy's row says "EU" anyway).
        RegionCase { "SimChina", "cn", "", "", nullptr, "AY" },
        RegionCase { "SimUSA", "us", "", "", nullptr, "AZ" },
        RegionCase { "SimGermany", "de", "", "", nullptr, "EU" },
        RegionCase { "SimNicaraguaRowSaysEU", "ni", "", "", nullptr, "EU" },
        RegionCase { "SimUnknown", "zz", "", "", nullptr, "EU" },
        RegionCase { "NothingKnown", "", "", "", nullptr, "EU" },
        // A calling code of the last account request beats the SIM.
        RegionCase { "CountryCodeBeatsSim", "us", "", "86", nullptr, "AY" },
        RegionCase { "CountryCodeWithoutRow", "cn", "", "594", nullptr, "AZ" },
        // An area code is a region code, taken as it is.
        RegionCase { "AreaCode", "cn", "AZ", "86", nullptr, "AZ" },
        RegionCase { "AreaCodeOutsideTable", "cn", "XX", "", nullptr, "XX" },
        // The session's endpoint record beats everything.
        RegionCase { "SessionRegion", "cn", "AZ", "86", "IN", "IN" },
        RegionCase { "EmptySessionRegionFallsThrough", "cn", "AZ", "", "", "AZ" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CallingCodeTest, MapsTheChinaCodeTheAmericasAsiaListAndTheRest)
{
    EXPECT_EQ(JVEnvConfig::getCountryNumWithCountryCode("86"), "AY");
    for (const char* code : { "1", "61", "594", "1787", "886", "55" })
        EXPECT_EQ(JVEnvConfig::getCountryNumWithCountryCode(code), "AZ") << code;
    // The whole code has to match, not a part of it: "8" and "860" are not "86", and "11" is not
    // "1".
    for (const char* code : { "", "49", "44", "8", "860", "11" })
        EXPECT_EQ(JVEnvConfig::getCountryNumWithCountryCode(code), "EU") << code;
}

TEST(PhoneCodeListTest, HoldsTheShippedRows)
{
    Value list = JVEnvConfig::getDefaultPhoneCodeList();
    // An assertion that stops the test, because list[179] below relies on the count.
    ASSERT_EQ(list.count(), 180u);
    std::size_t withRegion = 0;
    for (const Value& row : list.arrayValue()) {
        EXPECT_TRUE(row["a"].isString() && row["c"].isString() && row["n"].isString()) << row.toJSON();
        // Adds 1 for a row with an "r" entry and 0 otherwise; "r" is optional, while the three
        // text fields above are required in each row. Adding or removing rows means updating both
        // totals and, at either end, the first and last row checked below.
        withRegion += row.contains("r");
    }
    EXPECT_EQ(withRegion, 32u);
    EXPECT_EQ(list[0], Value::dict({ { "a", "AF" }, { "c", "93" }, { "n", "Afghanistan" } }));
    EXPECT_EQ(list[179]["a"].stringValue(), "ZW");
    // Each call parses anew: changing one answer leaves the next intact.
    list.asArray()->clear();
    EXPECT_EQ(JVEnvConfig::getDefaultPhoneCodeList().count(), 180u);
}

TEST(JarvoAppTest, OnlyTheMakersKeysCount)
{
    SdkTestState state;
    auto env = JVEnvConfig::sharedInstance();
    EXPECT_FALSE(JVEnvConfig::isJarvoApp());
    for (auto key : { JVEnvConfig::kJarvoAppShortKey, JVEnvConfig::kJarvoAppKey }) {
        env->setAppKey(std::string(key));
        EXPECT_TRUE(JVEnvConfig::isJarvoApp()) << key;
    }
    // Set after a key that matched, to show that the answer follows the current key and does not
    // stick.
    env->setAppKey("brandkey0000000000001");
    EXPECT_FALSE(JVEnvConfig::isJarvoApp());
}

} // namespace
