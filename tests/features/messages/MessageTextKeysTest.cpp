// Every text the message centre's screens name reads in both languages: a
// key left out of a table shows the key itself, and a key only English has
// leaves a Chinese user with an English line.

#include <gtest/gtest.h>

#include "tests/support/TextKeyCoverage.h"

TEST(MessageTextKeys, EveryKeyTheMessageScreensNameIsInBothTables)
{
    for (const char* language : { "en", "zh-Hans" }) {
        SCOPED_TRACE(language);
        std::string missing;
        for (const auto& key : testsupport::keysMissingFrom(language, "features/messages"))
            missing += key + " ";
        EXPECT_EQ(missing, "");
    }
}
