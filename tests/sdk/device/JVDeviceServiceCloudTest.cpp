// The device cloud service against the local cloud: a gateway's sub-device
// list joined with its products, and a device refreshed with the product
// data of a cached device of the same product or, failing one, asked for.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include <set>

#include "sdk/device/Service/JVDeviceService.h"

namespace {

class JVDeviceServiceCloudTest : public DeviceCloudFixture {
protected:
    std::shared_ptr<JVDeviceService> service = std::make_shared<JVDeviceService>();
};

TEST_F(JVDeviceServiceCloudTest, SubDevicesComeWithTheirProductAndTheGatewaysHome)
{
    addCloudDevice("sub-1", "lamp.p", true, Value::dict({ { "parentId", kLamp }, { "nodeId", "n1" } }));
    addCloudDevice("sub-2", "plug.p", true, Value::dict({ { "parentId", kLamp }, { "nodeId", "n2" } }));
    // A product the cloud cannot describe: its sub-device is left out.
    addCloudDevice("sub-3", "gone.p", true, Value::dict({ { "parentId", kLamp }, { "nodeId", "n3" } }));
    addCloudDevice("other-sub", "lamp.p", true, Value::dict({ { "parentId", kPlug }, { "nodeId", "n4" } }));
    cloud->clearReceived();

    std::vector<JVDeviceService::DevicePtr> models;
    Answer a = wait([&](auto done, auto failed) {
        service->getGatewaySubDeviceListWithGwId(kLamp, [&, done](const auto& m) { models = m; done(); }, failed);
    });
    ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ref.info.list"), 1u) << "one product call for all";
    auto asked = cloud->receivedCalls("jarvo.m.device.ref.info.list").back().params["productIds"];
    EXPECT_EQ(asked.count(), 3u) << "each product once: " << asked.toJSON();
    std::set<std::string> ids;
    for (const auto& m : models) {
        ids.insert(m->devId());
        EXPECT_EQ(m->parentId(), kLamp) << m->devId();
        EXPECT_EQ(m->homeId(), homeId) << m->devId();
        EXPECT_FALSE(m->schemaArray().empty()) << m->devId() << ": the product's schema came along";
    }
    EXPECT_EQ(ids, (std::set<std::string> { "sub-1", "sub-2" }));
    JVHomeCacheService::sharedInstance()->drain();
    auto cached = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("sub-1");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->parentId(), kLamp);
    EXPECT_FALSE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("sub-3"));

    // A gateway whose products are all unknown: an empty list, stored and given.
    addCloudDevice("lonely", "lamp.p", true);
    addCloudDevice("lonely-sub", "gone.p", true, Value::dict({ { "parentId", "lonely" }, { "nodeId", "n5" } }));
    sync("lonely");
    models = { nullptr };
    Answer none = wait([&](auto done, auto failed) {
        service->getGatewaySubDeviceListWithGwId("lonely", [&, done](const auto& m) { models = m; done(); }, failed);
    });
    ASSERT_EQ(none.successes, 1);
    EXPECT_TRUE(models.empty());
}

TEST_F(JVDeviceServiceCloudTest, ARefreshTakesTheProductOfACachedDeviceOrAsksForIt)
{
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", "bulb.p" }, { "name", "Bulb" },
        { "schemaInfo", Value::dict({ { "schema", devicekit::schemaJSON().toJSON() } }) } })));
    addCloudDevice("lamp-2", "lamp.p", true);
    addCloudDevice("bulb-1", "bulb.p", true);
    struct Case {
        const char* devId;
        std::size_t productCalls;
    };
    const Case cases[] = { { "lamp-2", 0 }, { "bulb-1", 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devId);
        cloud->clearReceived();
        JVDeviceService::DevicePtr model;
        Answer a = wait([&](auto done, auto failed) {
            service->updateGatewayDataFromCloud(c.devId, [&, done](const auto& m) { model = m; done(); }, failed);
        });
        ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        ASSERT_TRUE(model);
        EXPECT_EQ(model->devId(), c.devId);
        EXPECT_FALSE(model->schemaArray().empty());
        EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ref.info.list"), c.productCalls);
    }
}

// One sub-device: its gateway becomes its parent, and a node of a cached
// gateway lives in that gateway's home.
TEST_F(JVDeviceServiceCloudTest, OneSubDeviceTakesItsGatewayAsParentAndItsHome)
{
    addCloudDevice("sub-1", "plug.p", true, Value::dict({ { "parentId", kLamp }, { "nodeId", "n1" } }));
    JVDeviceService::DevicePtr model;
    Answer a = wait([&](auto done, auto failed) {
        service->getGatewaySubDeviceInfoWithGwId(kLamp, "sub-1", [&, done](const auto& m) { model = m; done(); }, failed);
    });
    ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->parentId(), kLamp);
    EXPECT_EQ(model->homeId(), homeId);
    EXPECT_FALSE(model->schemaArray().empty());
    JVHomeCacheService::sharedInstance()->drain();
    auto cached = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("sub-1");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->homeId(), homeId);
    EXPECT_EQ(cached->parentId(), kLamp);
}

// Nothing shared with the user: the cache's shared list is emptied and no
// product is asked for.
TEST_F(JVDeviceServiceCloudTest, AnEmptySharedListIsStoredWithoutAProductCall)
{
    auto cache = JVHomeCacheService::sharedInstance();
    auto stale = devicekit::device("stale-share");
    stale->setIsShare(true);
    cache->updateSharedDeviceList({ stale });
    cache->drain();
    ASSERT_EQ(cache->getSharedDeviceList().size(), 1u);
    cloud->clearReceived();
    Answer a = wait([&](auto done, auto failed) { service->getSharedDeviceList(done, failed); });
    ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
    cache->drain();
    EXPECT_TRUE(cache->getSharedDeviceList().empty());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ref.info.list"), 0u);
}

// A mesh node's points and Bluetooth reach are what the phone heard
// itself: a sub-device list keeps the cached ones over the cloud's.
TEST_F(JVDeviceServiceCloudTest, AMeshNodeKeepsWhatThePhoneHeardOverTheCloudsPoints)
{
    const Value node = Value::dict({ { "parentId", kLamp }, { "nodeId", "ab" }, { "capability", 1u << 15 } });
    addCloudDevice("node-1", "lamp.p", true, node);
    addCloudDevice("wifi-sub", "lamp.p", true, Value::dict({ { "parentId", kLamp }, { "nodeId", "cd" } }));
    auto cache = JVHomeCacheService::sharedInstance();
    for (const char* id : { "node-1", "wifi-sub" }) {
        auto heard = devicekit::device(id);
        heard->setDps(Value::dict({ { "1", true }, { "2", 7 } }));
        heard->setIsMeshBleOnline(true);
        cache->addDeviceModel(heard, homeId);
    }
    cache->drain();
    std::vector<JVDeviceService::DevicePtr> models;
    Answer a = wait([&](auto done, auto failed) {
        service->getGatewaySubDeviceListWithGwId(kLamp, [&, done](const auto& m) { models = m; done(); }, failed);
    });
    ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
    ASSERT_EQ(models.size(), 2u);
    for (const auto& m : models) {
        SCOPED_TRACE(m->devId());
        bool meshNode = m->devId() == "node-1";
        ASSERT_EQ(m->deviceType(), meshNode ? 12u : 0u);
        EXPECT_EQ(m->dps()["2"].intValue(), meshNode ? 7 : 100) << "a mesh node keeps the points it reported";
        EXPECT_EQ(m->isMeshBleOnline(), meshNode);
    }
}

} // namespace
