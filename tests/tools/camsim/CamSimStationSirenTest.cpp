// A station's siren on 114: booleans are kept, anything else leaves it as
// it was, and no other point is the siren's.

#include <gtest/gtest.h>

#include "tools/camsim/CamSimStationSiren.h"

TEST(CamSimStationSiren, KeepsBooleansAndReportsTheOldValueForAnythingElse)
{
    CamSimStationSiren siren;
    EXPECT_EQ(siren.initialPoints().toJSON(), R"({"114":false})");
    struct Case {
        Value sent;
        bool reported;
    } cases[] = {
        { Value(true), true },
        { Value("00:00|23:59"), true },
        { Value(std::int64_t(0)), true },
        { Value(), true },
        { Value(false), false },
        { Value("1"), false },
    };
    for (const auto& c : cases) {
        auto answer = siren.answer("114", c.sent);
        ASSERT_TRUE(answer) << c.sent.toJSON();
        EXPECT_EQ(answer->toJSON(), Value(c.reported).toJSON()) << c.sent.toJSON();
        EXPECT_EQ(siren.sounding(), c.reported) << c.sent.toJSON();
    }
}

TEST(CamSimStationSiren, OtherPointsAreNotTheSirens)
{
    CamSimStationSiren siren;
    for (const char* dp : { "159", "115", "1140", "" })
        EXPECT_FALSE(siren.answer(dp, Value(true))) << dp;
    EXPECT_FALSE(siren.sounding());
}
