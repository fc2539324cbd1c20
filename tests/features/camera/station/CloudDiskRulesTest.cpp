// The cloud-disk page's readings as tables: the plan's state, capacities in
// GB, the used bar's share with a capacity of 0 guarded, and which refusal
// a code is (any code the app does not know gets the generic text).

#include <gtest/gtest.h>

#include "features/camera/station/JVCloudDiskRules.h"

using namespace JVCloudDiskRules;

TEST(CloudDiskRules, ThePlanStateGivesItsPage)
{
    struct Case {
        Value status;
        Plan plan;
    } cases[] = {
        { Value::dict({ { "ServedStatus", "activated" } }), Plan::Active },
        { Value::dict({ { "ServedStatus", "nonactivated" } }), Plan::Expired },
        { Value::dict({ { "ServedStatus", "expired-soon" } }), Plan::None },
        { Value::dict(), Plan::None },
        { Value(), Plan::None },
    };
    for (const auto& c : cases)
        EXPECT_EQ(planOf(c.status), c.plan) << c.status.toJSON();
}

TEST(CloudDiskRules, CapacitiesReadAsGigabytesAndAnEmptyCapacityShowsNothingUsed)
{
    const double gb = 1024.0 * 1024 * 1024;
    EXPECT_EQ(gigabytes(Value(5 * gb)), "5.00GB");
    EXPECT_EQ(gigabytes(Value("2147483648")), "2.00GB") << "a text of bytes";
    EXPECT_EQ(gigabytes(Value()), "0.00GB");
    struct Case {
        Value used, capacity;
        double share;
    } cases[] = {
        { Value(1 * gb), Value(4 * gb), 0.25 },
        { Value(5 * gb), Value(4 * gb), 1.0 }, // over the plan: a full bar
        { Value(1 * gb), Value(0), 0.0 },      // no division by 0
        { Value(1 * gb), Value(), 0.0 },
        { Value(-1.0), Value(4 * gb), 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(usedShare(c.used, c.capacity), c.share) << c.used.toJSON() << " of " << c.capacity.toJSON();
}

TEST(CloudDiskRules, OnlyKnownCodesGetTheirOwnText)
{
    EXPECT_EQ(refusalOf("CAMERA_STORAGE_ORDER_NOT_EXISTED"), Refusal::NoPlan);
    EXPECT_EQ(refusalOf("DEVICE_OVERRUN"), Refusal::Overrun);
    for (const char* code : { "", "PARAM_ERROR", "device_overrun", "SOMETHING_NEW" })
        EXPECT_EQ(refusalOf(code), Refusal::Other) << code;
}
