// A light's points end to end over the simulated air: the mesh device
// publishes them through the logged-in link, the light codec makes the
// command, meshnode's light takes it and reports its status, and the
// report reaches the cache. Points no codec turns into a command, and
// values outside the light's schema, fail with 1507 and reach no node.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "tests/sdk/mesh/blemesh/MeshAirCentral.h"
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"

namespace {

constexpr unsigned kNode = 9;

class BLEMeshLightPointsAir : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        // The light's colour temperature too (0-100, the warm share).
        CloudHomeStore homes(cloud->store());
        Value product = homes.product(kLightProduct).value_or(Value());
        Value schema = Value::fromJSON(product["schemaInfo"]["schema"].stringValue()).value_or(Value::array());
        schema.append(Value::dict({ { "id", 4 }, { "code", "temp_value" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 100 } }) } }));
        product.set("schemaInfo", Value::dict({ { "schema", schema.toJSON() } }));
        ASSERT_TRUE(homes.putProduct(product));
        world = std::make_unique<meshairtest::MeshAirWorld>();
        ASSERT_NO_FATAL_FAILURE(meshairtest::startCentral(manager));
        Value light = meshairtest::node("lamp-p", 0xAA000009);
        light.set("node", kNode);
        light.set("mesh", meshModel->code());
        light.set("password", meshModel->password());
        world->addNodes({ light });
        Joined joined = join(kNode, "lamp-p");
        ASSERT_FALSE(joined.error);
        lightId = joined.devId;
        manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
        ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
        clock->advance(0.5);
        ASSERT_TRUE(bleairtest::until([&] { return record()->isMeshBleOnline(); })) << "the online report came through";
    }

    void TearDown() override
    {
        manager->reset();
        NSRunLoop::runUntilIdle();
        world.reset();
        MeshCloudFixture::TearDown();
    }

    std::shared_ptr<JarvoSmartDeviceModel> record()
    {
        return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(lightId);
    }

    bool shows(const Value& expected)
    {
        Value dps = record()->dps();
        for (const auto& [key, value] : expected.dictionaryValue())
            if (dps[key] != value)
                return false;
        return true;
    }

    std::unique_ptr<meshairtest::MeshAirWorld> world;
    std::shared_ptr<JVBLEMeshManager> manager;
    std::string lightId;
};

} // namespace

TEST_F(BLEMeshLightPointsAir, EachPointReachesTheLightAndItsReportTheCache)
{
    struct Case {
        const char* what;
        Value dps;
        Value reported;
    };
    // In order: each case starts from the light the one before left.
    const Case cases[] = {
        { "switched on at full brightness", Value::dict({ { "1", true } }), Value::dict({ { "1", true }, { "3", 255 } }) },
        { "brightness at its low edge", Value::dict({ { "3", 1 } }), Value::dict({ { "1", true }, { "3", 1 } }) },
        { "brightness at its high edge", Value::dict({ { "3", 255 } }), Value::dict({ { "1", true }, { "3", 255 } }) },
        { "brightness 0 is off", Value::dict({ { "3", 0 } }), Value::dict({ { "1", false }, { "3", 0 } }) },
        { "brightness again", Value::dict({ { "3", 200 } }), Value::dict({ { "1", true }, { "3", 200 } }) },
        { "all cool", Value::dict({ { "4", 0 } }), Value::dict({ { "104", 0 }, { "105", 255 }, { "109", "white" } }) },
        { "half warm", Value::dict({ { "4", 50 } }), Value::dict({ { "104", 127 }, { "105", 128 } }) },
        { "all warm", Value::dict({ { "4", 100 } }), Value::dict({ { "104", 255 }, { "105", 0 }, { "3", 200 } }) },
        { "a colour", Value::dict({ { "101", 255 }, { "102", 0 }, { "103", 16 } }),
            Value::dict({ { "101", 255 }, { "102", 0 }, { "103", 16 }, { "109", "colour" } }) },
        { "switched off", Value::dict({ { "1", false } }), Value::dict({ { "1", false }, { "3", 0 } }) },
    };
    auto device = JarvoSmartDevice::deviceWithDeviceId(lightId);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clock->advance(JVBLEMeshManager::kCommandSpacing);
        auto sent = waitFor<bool>([&](auto done, auto failed) {
            device->publishDps(c.dps, 0, [done] { done(true); }, failed);
        });
        ASSERT_TRUE(sent.value) << (sent.error ? sent.error->message() : "");
        EXPECT_EQ(sent.calls, 1);
        EXPECT_TRUE(bleairtest::until([&] { return shows(c.reported); })) << record()->dps().toJSON();
    }
}

TEST_F(BLEMeshLightPointsAir, PointsNoCodecTurnsIntoACommandFailAndReachNoNode)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(lightId);
    int changes = 0;
    auto owner = std::make_shared<int>(0);
    // The login's own status reports may still come: count the brightness
    // the last command sets, which no refused one could have set.
    NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationMeshDeviceDpsChange, [&](const NSNotification& n) {
        Value payload = JVNotificationPayload::valueOf(n);
        if (payload["devId"].stringValue() == lightId && payload["dps"]["3"] == Value(77))
            changes++;
    });
    const Value refused[] = {
        Value::dict({ { "999", 1 } }),                                  // no codec knows it
        Value::dict({ { "121", 1 }, { "122", 2 }, { "123", 3 } }),     // the actuator codec's three points
        Value::dict({ { "3", 300 } }),                                  // past the schema's 255
        Value::dict({ { "3", -1 } }),
    };
    for (const auto& dps : refused) {
        SCOPED_TRACE(dps.toJSON());
        clock->advance(JVBLEMeshManager::kCommandSpacing);
        auto sent = waitFor<bool>([&](auto done, auto failed) {
            device->publishDps(dps, 0, [done] { done(true); }, failed);
        });
        ASSERT_TRUE(sent.error);
        EXPECT_EQ(sent.error->code(), 1507);
        EXPECT_EQ(sent.calls, 1);
        EXPECT_EQ(manager->queuedCount(), 0u) << "nothing waits to be sent";
    }
    // The road itself works: the next point is carried and reported once.
    clock->advance(JVBLEMeshManager::kCommandSpacing);
    auto sent = waitFor<bool>([&](auto done, auto failed) {
        device->publishDps(Value::dict({ { "3", 77 } }), 0, [done] { done(true); }, failed);
    });
    ASSERT_TRUE(sent.value);
    ASSERT_TRUE(bleairtest::until([&] { return shows(Value::dict({ { "1", true }, { "3", 77 } })); }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(changes, 1);
}
