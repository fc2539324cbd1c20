// The station's rules as tables: the battery indicator for each level and
// power source, and the channel order of recorders and other stations.

#include <gtest/gtest.h>

#include "features/camera/station/JVBaseStationRules.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

using namespace JVBaseStationRules;

TEST(BaseStationRules, TheBatteryShowsTensAndFivePercentWhenNearlyEmpty)
{
    struct Case {
        std::int64_t level;
        const char* power;
        const char* text;
        const char* image;
        const char* textKey = "";
    } cases[] = {
        { 0, "0", "", "jv_camera_battery_plug", "ipc_electric_power_charging" }, // 0 is charging, not empty
        { 1, "0", "5%", "jv_camera_battery3" },
        { 5, "0", "5%", "jv_camera_battery3" },
        { 6, "0", "10%", "jv_camera_battery3" },
        { 15, "0", "10%", "jv_camera_battery3" },
        { 16, "0", "20%", "jv_camera_battery3" },
        { 35, "0", "30%", "jv_camera_battery3" },
        { 36, "0", "40%", "jv_camera_battery2" },
        { 65, "0", "60%", "jv_camera_battery2" },
        { 66, "0", "70%", "jv_camera_battery1" },
        { 96, "0", "100%", "jv_camera_battery1" },
        { 100, "0", "100%", "jv_camera_battery1" },
        { 100, "1", "100%", "jv_camera_battery_plug" }, // on external power
        { 0, "1", "", "jv_camera_battery_plug", "ipc_electric_power_charging" },
        { -3, "0", "", "jv_camera_battery_plug", "ipc_electric_power_charging" },
        { 250, "", "100%", "jv_camera_battery1" },
    };
    for (const auto& c : cases) {
        auto b = battery(c.level, c.power);
        EXPECT_EQ(b.text, c.text) << c.level << " " << c.power;
        EXPECT_EQ(b.image, c.image) << c.level << " " << c.power;
        EXPECT_EQ(b.textKey, c.textKey) << c.level << " " << c.power;
        EXPECT_EQ(b.charging, std::string(c.power) == "1" || c.level <= 0) << c.level << " " << c.power;
    }
}

TEST(BaseStationRules, RecordersListChannelsByNodeIdAsText)
{
    auto channel = [](const std::string& devId, const std::string& nodeId) {
        return JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", devId }, { "nodeId", nodeId } }));
    };
    Devices cloud = { channel("c", "2"), channel("a", "10"), channel("d", "B"), channel("b", "a"), channel("e", "2") };
    auto ids = [](const Devices& d) {
        std::vector<std::string> out;
        for (const auto& x : d)
            out.push_back(x->devId());
        return out;
    };
    // Text order without case: "10" before "2", "a" before "B"; ties keep the cloud's order.
    for (const char* recorder : { "nvr", "dvr" })
        EXPECT_EQ(ids(orderedChannels(cloud, recorder)), (std::vector<std::string> { "a", "c", "e", "b", "d" })) << recorder;
    EXPECT_EQ(ids(orderedChannels(cloud, "sp")), (std::vector<std::string> { "c", "a", "d", "b", "e" }));
    EXPECT_FALSE(canAddChannel("nvr"));
    EXPECT_TRUE(canAddChannel("dvr"));
    EXPECT_TRUE(canAddChannel("sp"));
}
