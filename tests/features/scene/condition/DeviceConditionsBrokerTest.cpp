// Device conditions made by taps in the real editor, stored by the local
// cloud and fired by simulated devices over mosquitto: a metering plug's
// rising power and a climate sensor's rising temperature cross their lines
// once, a motion sensor sees someone, a plug's power-on state changes on
// the device, and the climate sensor's humidity falls below its line. The pickers name every point and value as the product
// does ("Power", "Someone moves"), never by its code.

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/condition/JVConditionSelectDpValueView.h"
#include "features/scene/condition/JVSelectDPTimeWindowViewController.h"
#include "features/scene/condition/JVSelectTimeWindowView.h"
#include "tests/features/scene/condition/ConditionPickersFixture.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/devicesim/DeviceSimReadings.h"

namespace {

constexpr const char* kMeterPlug = "meter-plug-1";
constexpr const char* kMotion = "motion-1";
constexpr const char* kClimate = "climate-1";

Value namedPoint(int id, const char* code, const char* name, Value property, const char* mode = "ro")
{
    return Value::dict({ { "id", id }, { "code", code }, { "name", name }, { "mode", mode }, { "type", "obj" }, { "property", property } });
}

Value valueProperty(int min, int max, int scale, const char* unit)
{
    return Value::dict({ { "type", "value" }, { "min", min }, { "max", max }, { "step", 1 }, { "scale", scale }, { "unit", unit } });
}

Value enumProperty(Value range) { return Value::dict({ { "type", "enum" }, { "range", std::move(range) } }); }

class DeviceConditionsBroker : public conditiontest::ConditionPickers {
protected:
    void configureCloud(LocalCloudOptions& options) override
    {
        brokerOptions.dir = dir / "broker";
        brokerOptions.port = DeviceSimBroker::freePort();
        options.broker = brokerOptions;
    }

    void SetUp() override
    {
        ConditionPickers::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(addSensors());
        ASSERT_TRUE(cloud->brokerAccess()->refresh());
        broker = startCloudBroker(*cloud->brokerAccess(), dir / "broker-run", brokerOptions.port);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->publisher() && cloud->publisher()->isConnected(); }, 60.0))
            << broker->log();
        lamp = startSim(kLamp, Value::dict({ { "1", false } }));
        plug = startSim(kMeterPlug, plugDps);
        motion = startSim(kMotion, motionDps);
        climate = startSim(kClimate, climateDps);
        ASSERT_TRUE(lamp && plug && motion && climate);
    }

    void TearDown() override
    {
        for (auto* sim : { &lamp, &plug, &motion, &climate })
            if (*sim)
                (*sim)->stop();
        lamp.reset();
        plug.reset();
        motion.reset();
        climate.reset();
        ConditionPickers::TearDown();
        broker.reset();
    }

    // A metering plug, a motion sensor and a climate sensor in the home,
    // named by their schemas and language packs, in the kit's cache.
    void addSensors()
    {
        CloudHomeStore homes(cloud->store());
        Value meter = Value::array({ namedPoint(1, "switch_1", "Switch", Value::dict({ { "type", "bool" } }), "rw"),
            namedPoint(19, "cur_power", "Power", valueProperty(0, 50000, 1, "W")),
            namedPoint(20, "cur_voltage", "Voltage", valueProperty(0, 2500, 1, "V")),
            namedPoint(18, "cur_current", "Current", valueProperty(0, 30000, 0, "mA")),
            namedPoint(38, "relay_status", "", enumProperty(Value::array({ "power_off", "power_on", "memory" })), "rw") });
        Value meterTexts = Value::dict({ { "en", Value::dict({ { "dp_relay_status", "Power-on state" },
                                                     { "dp_relay_status_memory", "Last state" } }) } });
        Value pir = Value::array({ namedPoint(1, "pir", "Motion", enumProperty(Value::array({ "pir", "none" }))) });
        Value pirTexts = Value::dict({ { "en", Value::dict({ { "dp_pir_pir", "Someone moves" }, { "dp_pir_none", "No one" } }) } });
        Value th = Value::array({ namedPoint(1, "temp_current", "Temperature", valueProperty(-200, 600, 1, "\u2103")),
            namedPoint(2, "humidity_value", "Humidity", valueProperty(0, 100, 0, "%")) });
        for (const auto& [id, schema, texts] : { std::tuple { "meter.p", meter, meterTexts }, std::tuple { "pir.p", pir, pirTexts },
                 std::tuple { "th.p", th, Value::dict() } })
            ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", id }, { "name", id },
                { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) }, { "i18n", texts } })));
        for (const auto& [devId, name, product, dps] : { std::tuple { kMeterPlug, "Kitchen plug", "meter.p", plugDps },
                 std::tuple { kMotion, "Hall motion sensor", "pir.p", motionDps },
                 std::tuple { kClimate, "Bedroom climate sensor", "th.p", climateDps } }) {
            CloudDevice device;
            device.devId = devId;
            device.homeId = homeId;
            device.name = name;
            device.productId = product;
            device.localKey = kKey;
            device.online = true;
            device.dps = dps;
            ASSERT_TRUE(cloud->store().putDevice(device));
            ASSERT_NO_FATAL_FAILURE(sync(devId));
        }
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
    }

    std::unique_ptr<DeviceSimMqttDevice> startSim(const std::string& devId, const Value& dps)
    {
        DeviceSimProfile profile;
        profile.gwId = devId;
        profile.localKey = kKey;
        profile.dps = dps;
        DeviceSimMqttDevice::Options options;
        options.host = brokerOptions.address;
        options.port = brokerOptions.port;
        options.caFile = (dir / "ca.pem").string();
        testsupport::writeFile(options.caFile, cloud->caCertificatePem());
        std::tie(options.userName, options.password) = cloud->brokerAccess()->deviceLogin(devId);
        options.clientId = "sim_" + devId;
        auto sim = std::make_unique<DeviceSimMqttDevice>(profile, options);
        EXPECT_TRUE(sim->start());
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return sim->isReady(); }, 60.0)) << devId << "\n" << broker->log();
        return sim;
    }

    // The device reports what changed; the cloud holds it and has run what
    // it fired once the lamp got `wanted` commands.
    void reportAndWait(DeviceSimMqttDevice& sim, const std::string& devId, const Value& change, std::size_t wanted)
    {
        ASSERT_TRUE(sim.publishReport(change));
        ASSERT_TRUE(until([&] {
            auto held = cloud->store().device(devId);
            for (const auto& [id, value] : change.dictionaryValue())
                if (!held || held->dps[id] != value)
                    return false;
            return true;
        })) << change.toJSON();
        settle();
        ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0 && lamp->commands().size() >= wanted; }))
            << change.toJSON() << ": the lamp had " << lamp->commands().size() << " commands of " << wanted;
    }

    testsupport::TempDir dir;
    CloudBrokerOptions brokerOptions;
    std::unique_ptr<DeviceSimBroker> broker;
    std::unique_ptr<DeviceSimMqttDevice> lamp, plug, motion, climate;
    // What the devices hold at first: the plug switched on with nothing
    // drawn yet, no one in the hall, 21.5 degrees in the bedroom.
    Value plugDps = Value::dict({ { "1", true }, { "18", 0 }, { "19", 0 }, { "20", 2300 }, { "38", "power_off" } });
    Value motionDps = Value::dict({ { "1", "none" } });
    Value climateDps = Value::dict({ { "1", 215 }, { "2", 62 } });
};

} // namespace

TEST_F(DeviceConditionsBroker, EachKindMadeInTheEditorFiresOnceFromTheSimulatedDevicesReports)
{
    struct Case {
        const char* device;
        const char* devId;
        const char* point;
        // A value row by its text, or an operator and a shown value.
        const char* row;
        std::size_t op;
        double shown;
        std::int64_t entityType;
        const char* expr;
        const char* text;
        // The devices' own readings (ticks of their meters and sensors), or
        // reports of their own; the lamp's commands after each.
        const char* readings;
        std::vector<Value> reports;
        std::vector<std::size_t> fired;
        // The value input's text, with its unit, when the condition is reopened.
        const char* label = "";
    } cases[] = {
        // 40, 75, then 120 W crosses 100 W; 180 and 240 W stay above.
        { "Kitchen plug", kMeterPlug, "Power", nullptr, 2, 100.0, 1, R"([["$dp19",">",1000]])", "Power : above 100.0W", "meter", {},
            { 0, 0, 1, 1, 1 }, "100.0W" },
        // 22.0, 22.5, 23.0 (not above), then 23.5 and 24.0.
        { "Bedroom climate sensor", kClimate, "Temperature", nullptr, 2, 23.0, 1, R"([["$dp1",">",230]])",
            "Temperature : above 23.0\u2103", "climate", {}, { 0, 0, 0, 1, 1 }, "23.0\u2103" },
        // Someone passes on every third tick, then the hall is quiet again.
        { "Hall motion sensor", kMotion, "Motion", "Someone moves", 0, 0, 7, R"([["$dp1","==","pir"]])", "Motion : Someone moves",
            "motion", {}, { 0, 0, 1, 1 } },
        // Set on the plug itself: the same state again is no change.
        { "Kitchen plug", kMeterPlug, "Power-on state", "Last state", 0, 0, 1, R"([["$dp38","==","memory"]])",
            "Power-on state : Last state", nullptr,
            { Value::dict({ { "38", "power_on" } }), Value::dict({ { "38", "memory" } }), Value::dict({ { "38", "memory" } }),
                Value::dict({ { "38", "power_off" } }) },
            { 0, 1, 1, 1 } },
        // From 24.0 degrees on, the air dries: 48, 45, then 43 % falls below
        // 44 %; 40 and, as it cools again, 43 % stay below. A point of whole
        // percent, stored as shown.
        { "Bedroom climate sensor", kClimate, "Humidity", nullptr, 0, 44.0, 1, R"([["$dp2","<",44]])", "Humidity : below 44%",
            "climate", {}, { 0, 0, 1, 1, 1 }, "44%" },
    };
    openEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        ASSERT_TRUE(top<JVEditSceneViewController>());
        ASSERT_TRUE(tap("setauto_addcondition"));
        ASSERT_TRUE(tapText("When a device changes"));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(c.device) != nullptr; })) << UITestDriver::viewDump();
        ASSERT_TRUE(tapText(c.device));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(c.point) != nullptr; })) << UITestDriver::viewDump();
        // Points by their names only.
        for (const char* code : { "cur_power", "relay_status", "pir", "temp_current" })
            EXPECT_FALSE(UITestDriver::findViewWithText(code)) << code;
        ASSERT_TRUE(tapText(c.point));
        std::optional<std::int64_t> chosenRow;
        auto choose = [&] {
            auto picker = top<JVConditionSelectDPViewController>();
            ASSERT_TRUE(picker && until([&] { return picker->loaded(); })) << UITestDriver::viewDump();
            settle();
            if (c.row) {
                ASSERT_TRUE(tapText(c.row));
                chosenRow = picker->model().selectedRow;
            } else {
                ASSERT_TRUE(tap("condition_operator_" + std::to_string(c.op)));
                ASSERT_TRUE(picker->valueView());
                picker->valueView()->handleUserSelectValue(Value(c.shown));
                settle();
                ASSERT_TRUE(tap("autoset_next"));
            }
            ASSERT_TRUE(until([&] { return top<JVEditSceneViewController>() != nullptr; })) << UITestDriver::viewDump();
        };
        ASSERT_NO_FATAL_FAILURE(choose());
        ASSERT_EQ(session()->conditions.size(), 1u);
        // Reopened, the picker starts where the condition stands, and the
        // choice made again replaces it in place.
        ASSERT_TRUE(tap("scene_condition_0"));
        auto reopened = top<JVConditionSelectDPViewController>();
        ASSERT_TRUE(reopened && until([&] { return reopened->loaded(); })) << UITestDriver::viewDump();
        settle();
        if (c.row) {
            ASSERT_GE(chosenRow.value_or(-1), 0);
            EXPECT_EQ(reopened->model().selectedRow, *chosenRow);
        } else
            EXPECT_EQ(reopened->valueView()->valueDisplay(), c.label);
        ASSERT_NO_FATAL_FAILURE(choose());
        ASSERT_EQ(session()->conditions.size(), 1u);
        EXPECT_EQ(session()->conditions[0]->entityType, c.entityType);
        EXPECT_EQ(session()->conditions[0]->expr.toJSON(), c.expr);
        EXPECT_TRUE(UITestDriver::findViewWithText(c.text)) << UITestDriver::viewDump();

        ASSERT_NO_FATAL_FAILURE(pickLampOnAction());
        std::string name = std::string("Watch ") + c.point;
        ASSERT_NO_FATAL_FAILURE(saveEnabled(name));
        auto stored = cloudRuleNamed(name);
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored)["conditions"][0]["expr"].toJSON(), c.expr);
        EXPECT_EQ((*stored)["conditions"][0]["entityId"].stringValue(), c.devId);

        std::size_t before = lamp->commands().size();
        DeviceSimMqttDevice& sim = *(c.devId == std::string(kMeterPlug) ? plug : c.devId == std::string(kMotion) ? motion : climate);
        Value& held = c.devId == std::string(kMeterPlug) ? plugDps : c.devId == std::string(kMotion) ? motionDps : climateDps;
        std::optional<DeviceSimReadings> readings;
        if (c.readings) {
            Value pointsOfReadings = std::string(c.readings) == "meter"
                ? Value::dict({ { "switch", "1" }, { "current", "18" }, { "power", "19" }, { "voltage", "20" } })
                : std::string(c.readings) == "motion" ? Value::dict({ { "point", "1" } })
                                                      : Value::dict({ { "temperature", "1" }, { "humidity", "2" } });
            readings.emplace(Value::dict({ { c.readings, pointsOfReadings } }));
        }
        for (std::size_t step = 0; step < c.fired.size(); ++step) {
            SCOPED_TRACE(step);
            Value change = readings ? readings->tick(held) : c.reports[step];
            for (const auto& [id, value] : change.dictionaryValue())
                held.set(id, value);
            if (change.isEmpty())
                continue;
            ASSERT_NO_FATAL_FAILURE(reportAndWait(sim, c.devId, change, before + c.fired[step]));
            EXPECT_EQ(lamp->commands().size(), before + c.fired[step]);
        }
        ASSERT_GT(lamp->commands().size(), before);
        EXPECT_EQ(lamp->commands().back().body["dps"], Value::dict({ { "1", true } }));
        // The next case starts from a new automation's editor.
        ASSERT_NO_FATAL_FAILURE(openEditor());
    }
}

// The plug's switch held on for a minute, made in the editor, fires once
// from the simulated plug's own reports and the cloud's clock: not while it
// is off, not at once when it goes on, once when the minute is up, and not
// again while it stays on.
TEST_F(DeviceConditionsBroker, ASwitchHeldOnForAMinuteFiresOnceFromTheSimulatedPlugsReports)
{
    openEditor();
    ASSERT_TRUE(top<JVEditSceneViewController>());
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("When a device changes"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Kitchen plug") != nullptr; })) << UITestDriver::viewDump();
    ASSERT_TRUE(tapText("Kitchen plug"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Switch") != nullptr; })) << UITestDriver::viewDump();
    ASSERT_TRUE(tapText("Switch"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("\"On\" Lasts for") != nullptr; })) << UITestDriver::viewDump();
    ASSERT_TRUE(tapText("\"On\" Lasts for"));
    auto held = top<JVSelectDPTimeWindowViewController>();
    ASSERT_TRUE(held) << UITestDriver::viewDump();
    settle();
    // Hours, minutes, seconds: the minutes wheel turned to one.
    held->wheel()->timerPickerView()->selectRow_inComponent_animated(1, 1, false);
    settle();
    ASSERT_EQ(held->selectedSeconds(), 60);
    ASSERT_TRUE(tap("held_next"));
    ASSERT_TRUE(top<JVEditSceneViewController>());
    ASSERT_EQ(session()->conditions.size(), 1u);
    EXPECT_EQ(session()->conditions[0]->entityType, 13);
    ASSERT_NO_FATAL_FAILURE(pickLampOnAction());
    ASSERT_NO_FATAL_FAILURE(saveEnabled("Plug held on"));
    auto stored = cloudRuleNamed("Plug held on");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["conditions"][0]["expr"].toJSON(), R"([[[["$dp1","==",true],"condCalculate","$calObj"],"==",true]])");
    EXPECT_EQ((*stored)["conditions"][0]["entityId"].stringValue(), kMeterPlug);
    EXPECT_EQ((*stored)["conditions"][0]["extraInfo"]["timeWindow"].intValue(), 60);

    std::size_t before = lamp->commands().size();
    auto report = [&](bool on) {
        ASSERT_TRUE(plug->publishReport(Value::dict({ { "1", on } })));
        ASSERT_TRUE(until([&] {
            auto device = cloud->store().device(kMeterPlug);
            return device && device->dps["1"] == Value(on);
        }));
        settle();
    };
    auto tick = [&](double seconds, std::size_t fired) {
        settle(seconds);
        cloud->scenes().conditionTickNow();
        settle();
        // The lamp hears a command a moment after the cloud's run.
        ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0 && lamp->commands().size() >= before + fired; }))
            << "after " << seconds << " s the lamp had " << lamp->commands().size() - before << " commands of " << fired;
        EXPECT_EQ(lamp->commands().size(), before + fired) << "after " << seconds << " s";
    };
    ASSERT_NO_FATAL_FAILURE(report(false));
    ASSERT_NO_FATAL_FAILURE(tick(61, 0));
    ASSERT_NO_FATAL_FAILURE(report(true));
    ASSERT_NO_FATAL_FAILURE(tick(0, 0));
    ASSERT_NO_FATAL_FAILURE(tick(61, 1));
    ASSERT_NO_FATAL_FAILURE(tick(61, 1));
    ASSERT_EQ(lamp->commands().size(), before + 1);
    EXPECT_EQ(lamp->commands().back().body["dps"], Value::dict({ { "1", true } }));
}
