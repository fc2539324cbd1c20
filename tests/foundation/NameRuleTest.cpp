#include <gtest/gtest.h>

#include "foundation/helpers/JVNameRule.h"

TEST(NameRuleTest, BidiControlsLeaveANameAndNothingElseDoes)
{
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        // Right-to-left override: "Lamp" would read "pmaL" after it.
        { "\u202ELamp", "Lamp" },
        { "Desk \u202Dlamp\u202C", "Desk lamp" },
        { "\u202A\u202B\u202C\u202D\u202E", "" },
        { "\u2066Hall\u2069 \u2067one\u2068", "Hall one" },
        // Marks, joiners and scripts written right to left stay.
        { "\u200Fשלום\u200E", "\u200Fשלום\u200E" },
        { "客厅 \u200D灯", "客厅 \u200D灯" },
        { "Lamp \u2028x", "Lamp \u2028x" },
        // Neighbours of the controls stay.
        { "\u2029\u202F\u2065\u206A", "\u2029\u202F\u2065\u206A" },
        // A truncated sequence at the end is left as it is.
        { "Lamp\xE2\x80", "Lamp\xE2\x80" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(JVNameRule::withoutBidiControls(c.typed), c.kept) << c.typed;
}
