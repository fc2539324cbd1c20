// Every text the pairing screens name reads in both languages: a key left
// out of a table shows the key itself to the user.

#include <gtest/gtest.h>

#include "tests/support/TextKeyCoverage.h"

TEST(PairingTextKeys, EveryKeyThePairingScreensNameIsInBothTables)
{
    for (const char* language : { "en", "zh-Hans" }) {
        SCOPED_TRACE(language);
        std::string missing;
        for (const auto& key : testsupport::keysMissingFrom(language, "features/pairing"))
            missing += key + " ";
        EXPECT_EQ(missing, "");
    }
}
