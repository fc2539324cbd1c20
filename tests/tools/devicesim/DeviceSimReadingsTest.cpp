// What simulated devices measure by themselves, tick by tick: the plug's
// meter follows its load only while switched on, the motion sensor sees a
// movement and goes quiet, the climate sensor drifts and turns; no switch
// ever moves.

#include <gtest/gtest.h>

#include "tools/devicesim/DeviceSimReadings.h"

namespace {

Value meterSpec()
{
    return Value::dict({ { "meter", Value::dict({ { "switch", "1" }, { "current", "18" }, { "power", "19" }, { "voltage", "20" } }) } });
}

// Applies a tick's change to the points, as the gateway does.
Value tickInto(DeviceSimReadings& readings, Value& dps)
{
    Value change = readings.tick(dps);
    for (const auto& [id, value] : change.dictionaryValue())
        dps.set(id, value);
    return change;
}

} // namespace

TEST(DeviceSimReadings, TheMeterFollowsTheLoadOnlyWhileSwitchedOn)
{
    DeviceSimReadings readings(meterSpec());
    Value dps = Value::dict({ { "1", false }, { "18", 0 }, { "19", 0 }, { "20", 2300 } });
    // Off: nothing drawn; only the voltage may wander.
    for (int i = 0; i < 3; ++i) {
        Value change = tickInto(readings, dps);
        EXPECT_FALSE(change.contains("19")) << change.toJSON();
        EXPECT_FALSE(change.contains("1")) << "a switch never moves by itself";
    }
    dps.set("1", true);
    std::vector<std::int64_t> powers;
    for (std::size_t i = 0; i < std::size(DeviceSimReadings::kLoadCycle); ++i) {
        tickInto(readings, dps);
        powers.push_back(dps["19"].intValue());
        EXPECT_TRUE(dps["1"].boolValue());
        // Current in mA is power over voltage.
        double watts = double(dps["19"].intValue()) / 10, volts = double(dps["20"].intValue()) / 10;
        EXPECT_NEAR(double(dps["18"].intValue()), watts / volts * 1000, 1.0);
        EXPECT_GE(dps["20"].intValue(), 2290);
        EXPECT_LE(dps["20"].intValue(), 2310);
    }
    EXPECT_EQ(powers, (std::vector<std::int64_t> { 400, 750, 1200, 1800, 2400, 1600, 900 }));
    dps.set("1", false);
    tickInto(readings, dps);
    EXPECT_EQ(dps["19"].intValue(), 0);
    EXPECT_EQ(dps["18"].intValue(), 0);
    // Switched on again, the load starts from the cycle's beginning.
    dps.set("1", true);
    tickInto(readings, dps);
    EXPECT_EQ(dps["19"].intValue(), 400);
}

TEST(DeviceSimReadings, SensorsMoveAndSettle)
{
    DeviceSimReadings motion(Value::dict({ { "motion", Value::dict({ { "point", "1" } }) } }));
    Value pir = Value::dict({ { "1", "none" } });
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        tickInto(motion, pir);
        seen.push_back(pir["1"].stringValue());
    }
    EXPECT_EQ(seen, (std::vector<std::string> { "none", "none", "pir", "none", "none", "pir", "none" }));

    DeviceSimReadings climate(Value::dict({ { "climate", Value::dict({ { "temperature", "1" }, { "humidity", "2" } }) } }));
    Value th = Value::dict({ { "1", 250 }, { "2", 45 } });
    std::int64_t highest = 0, lowest = 1000;
    for (int i = 0; i < 40; ++i) {
        Value before = th;
        tickInto(climate, th);
        EXPECT_EQ(std::abs(th["1"].intValue() - before["1"].intValue()), 5);
        highest = std::max(highest, th["1"].intValue());
        lowest = std::min(lowest, th["1"].intValue());
        EXPECT_GE(th["2"].intValue(), 0);
        EXPECT_LE(th["2"].intValue(), 100);
    }
    EXPECT_EQ(highest, 260);
    EXPECT_EQ(lowest, 180);
    // An unknown kind and a device without readings report nothing.
    DeviceSimReadings none(Value::dict({ { "sprinkler", Value::dict() } }));
    EXPECT_TRUE(none.tick(Value::dict({ { "1", true } })).isEmpty());
}
