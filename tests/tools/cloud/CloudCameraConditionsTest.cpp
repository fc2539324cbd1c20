// What the camera home's cameras and the robot offer the automation
// pickers: every point named by its product's language pack, as
// conditions only what reports something worth waiting for, and a
// camera's motion event, which the camera's upload fires.
#include <gtest/gtest.h>

#include "tests/tools/cloud/CloudSceneTestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/camsim/CamSimUploads.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraMessages.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudRobotDemo.h"
#include "tools/cloud/CloudSceneActionCalls.h"
#include "tools/cloud/CloudSceneEngine.h"

namespace st = scenetest;

namespace {

constexpr std::int64_t kEventDay = 1797796800;
constexpr const char* kPorchCamera = "camsim-porch-01";

class CloudCameraConditions : public CloudTestFixture {
protected:
    void SetUp() override
    {
        clock = ManualClock::install(double(kEventDay));
        CloudTestFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(cloud));
        ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17199, 17200 }));
        ASSERT_TRUE(CloudRobotDemo::seed(cloud));
        auto account = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        ASSERT_TRUE(account);
        auto session = cloud.openSession(account->uid, app.appKey);
        client->setSession(session->sid, session->ecode);
    }

    void TearDown() override { cloud.stop(); }

    // The condition picker's choices of a device, by name.
    std::map<std::string, Value> conditionsOf(const std::string& devId)
    {
        Value reply = client->call("jarvo.m.linkage.condition.source", "3.0", Value::dict({ { "devId", devId } })).envelope;
        EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
        std::map<std::string, Value> byName;
        for (const auto& choice : reply["result"].arrayValue())
            byName[choice["entityName"].stringValue()] = choice;
        return byName;
    }

    int postEvent(const std::string& type, std::int64_t time)
    {
        auto device = cloud.store().device(kPorchCamera);
        CamSimUploads::Event e { kPorchCamera, device->localKey, device->name, 0, type, std::uint64_t(time) * 1000, 0, std::nullopt };
        auto request = CamSimUploads::build(e, "AbCdEfGhIjKlMnOpQrStUvWx" + std::to_string(100000 + time % 100000));
        HTTPHeaderFields headers { { "Content-Type", "application/json" } };
        for (const auto& [name, value] : request.headers)
            headers[name] = value;
        return client->raw("POST", cloud.url("/ipc/device/event"), request.body, headers).status;
    }

    std::shared_ptr<ManualClock> clock;
};

} // namespace

TEST_F(CloudCameraConditions, EveryPointOfTheCamerasAndTheRobotIsNamedWithItsValues)
{
    CloudHomeStore homes(cloud.store());
    for (const char* devId : { "camsim-porch-01", "camsim-garden-01", "camsim-door-01", "camsim-garage-01", "camsim-hall-01",
             "camsim-yard-01", "camsim-yard-01-ch1", "camsim-shed-01", "camsim-bell-02", CloudRobotDemo::kRobot }) {
        SCOPED_TRACE(devId);
        auto device = cloud.store().device(devId);
        ASSERT_TRUE(device);
        Value pack = (*homes.product(device->productId))["i18n"]["en"];
        Value schema = CloudSceneActionCalls::schemaOfDevice(homes, *device);
        ASSERT_FALSE(schema.isEmpty());
        for (const auto& point : schema.arrayValue()) {
            std::string code = point["code"].stringValue();
            EXPECT_FALSE(pack["dp_" + code].stringValue().empty()) << code;
            // An enum's values are words, not the numbers the camera keeps.
            for (const auto& value : point["property"]["range"].arrayValue())
                EXPECT_FALSE(pack["dp_" + code + "_" + value.stringValue()].stringValue().empty()) << code << " " << value.toJSON();
        }
    }
}

TEST_F(CloudCameraConditions, OnlyWhatReportsSomethingIsOfferedAsACondition)
{
    struct Case {
        std::string devId;
        std::vector<std::string> offered;
    } cases[] = {
        { kPorchCamera, { "Motion detected", "Motion detection", "Privacy mode", "Siren" } },
        { "camsim-garden-01", { "Motion detected", "Motion detection", "Privacy mode", "Siren" } },
        { "camsim-shed-01", { "Motion detected" } },
        { "camsim-door-01", { "Motion detected", "Someone rings the bell" } },
        { "camsim-bell-02", { "Battery", "Humidity", "Motion detected", "Motion detection", "Privacy mode", "Siren",
                                "Someone rings the bell", "Temperature" } },
        { "camsim-yard-01-ch1", { "Battery", "Motion detected", "Privacy mode", "Siren" } },
        { CloudRobotDemo::kRobot, { "Battery", "Clean", "Status" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devId);
        auto choices = conditionsOf(c.devId);
        std::vector<std::string> names;
        for (const auto& [name, choice] : choices)
            names.push_back(name);
        EXPECT_EQ(names, c.offered);
    }
    // The motion event is a report of its own; the robot's status reads as words.
    auto porch = conditionsOf(kPorchCamera);
    EXPECT_EQ(porch["Motion detected"]["dpModel"]["type"].stringValue(), "raw");
    auto robot = conditionsOf(CloudRobotDemo::kRobot);
    EXPECT_EQ(robot["Status"]["valueRangeJson"][4], Value::array({ "charging", "Charging" }));
    EXPECT_EQ(robot["Clean"]["valueRangeJson"][0], Value::array({ true, "Cleaning" }));
    // The station itself reports no event; the devices list offers what has a choice.
    Value listed = client->call("jarvo.m.linkage.dev.list", "2.0",
        Value::dict({ { "gid", cloud.store().device(kPorchCamera)->homeId }, { "sourceType", "condition" } })).envelope;
    std::set<std::string> devices;
    for (const auto& d : listed["result"].arrayValue())
        devices.insert(d["devId"].stringValue());
    EXPECT_TRUE(devices.contains("camsim-shed-01")) << listed.toJSON();
    EXPECT_TRUE(devices.contains("camsim-yard-01")) << "its siren";
}

TEST_F(CloudCameraConditions, TheCamerasMotionFiresTheAutomationThatWaitsForIt)
{
    st::clearRules(cloud);
    auto porch = cloud.store().device(kPorchCamera);
    auto light = cloud.store().device(CloudCameraDemo::kPorchLight);
    ASSERT_TRUE(porch && light);
    Value condition = Value::dict({ { "entityType", 1 }, { "entityId", kPorchCamera }, { "entitySubIds", "115" }, { "condType", 2 },
        { "expr", Value::array({ Value::array({ "$dp115" }) }) } });
    Value saved = st::save(*client, porch->homeId, st::automation("Light on motion", Value::array({ condition }),
        Value::array({ st::switchAction(CloudCameraDemo::kPorchLight, true) })));
    ASSERT_TRUE(saved["success"].boolValue()) << saved.toJSON();
    auto lightOn = [&] { return cloud.store().device(CloudCameraDemo::kPorchLight)->dps["1"].boolValue(); };
    ASSERT_FALSE(lightOn());
    // A sound is no motion.
    ASSERT_EQ(postEvent("sound", kEventDay - 20), 200);
    EXPECT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0; }));
    EXPECT_FALSE(lightOn());
    ASSERT_EQ(postEvent("motion", kEventDay - 10), 200);
    EXPECT_TRUE(eventually(lightOn));
}

// An event uploaded in the home the camera has since left (removed and
// paired into this one meanwhile) fires none of this home's automations.
TEST_F(CloudCameraConditions, AnEventOfTheHomeTheCameraLeftFiresNothingHere)
{
    st::clearRules(cloud);
    auto porch = cloud.store().device(kPorchCamera);
    ASSERT_TRUE(porch);
    Value condition = Value::dict({ { "entityType", 1 }, { "entityId", kPorchCamera }, { "entitySubIds", "115" }, { "condType", 2 },
        { "expr", Value::array({ Value::array({ "$dp115" }) }) } });
    Value saved = st::save(*client, porch->homeId, st::automation("Light on motion", Value::array({ condition }),
        Value::array({ st::switchAction(CloudCameraDemo::kPorchLight, true) })));
    ASSERT_TRUE(saved["success"].boolValue()) << saved.toJSON();
    auto lightOn = [&] { return cloud.store().device(CloudCameraDemo::kPorchLight)->dps["1"].boolValue(); };
    auto left = cloud.store().createHome(CloudHome { .ownerUid = "someone-else", .name = "The home it left" });
    ASSERT_TRUE(left);
    CloudCameraMessages::Event event;
    event.devId = kPorchCamera;
    event.type = "motion";
    event.time = kEventDay - 10;
    event.homeId = *left;
    CloudCameraMessages::tellAutomations(cloud, event, "m-of-the-old-home");
    EXPECT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0; }));
    EXPECT_FALSE(lightOn());
    // The same event of the home it is in does.
    event.homeId = porch->homeId;
    CloudCameraMessages::tellAutomations(cloud, event, "m-of-this-home");
    EXPECT_TRUE(eventually(lightOn));
}
