// The dispatcher's cloud refreshes answered by the real services against
// the local cloud: a home message that adds a device or a group brings its
// record into the cache, a user message reloads the shared lists.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "sdk/base/mqtt/JarvoSmartResponseMessageModel.h"
#include "sdk/base/settings/JVSDKSettings.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKit.h"
#include "sdk/device/Service/JVDeviceKitCloud.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVDpStandardizeService.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "sdk/device/Service/JVSocketService.h"
#include "tools/cloud/CloudHomeStore.h"

namespace {

class JVDeviceKitCloudTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        service->setCloud(std::make_shared<JVDeviceKitCloud>());
    }
    void TearDown() override
    {
        service->setCloud(nullptr);
        DeviceCloudFixture::TearDown();
    }

    void dispatch(std::int64_t protocol, const std::string& topic, Value body, const std::string& type,
        const std::string& devId = {})
    {
        JarvoSmartResponseMessageModel message;
        message.setProtocol(protocol);
        message.setMessage(std::move(body));
        message.setType(type);
        message.setDevId(devId);
        service->handleMessage(message, topic);
    }

    bool eventually(const std::function<bool()>& done)
    {
        return NSRunLoop::runUntil([&] {
            JVHomeCacheService::sharedInstance()->drain();
            return done();
        }, 20.0);
    }

    std::shared_ptr<JVMessageHandleService> service = JVMessageHandleService::sharedInstance();
};

TEST_F(JVDeviceKitCloudTest, AnAddedDeviceIsFetchedWithItsProduct)
{
    addCloudDevice("new-1", "lamp.p", true);
    dispatch(0, "m/ug/" + std::to_string(homeId), Value::dict(), "add", "new-1");
    auto cache = JVHomeCacheService::sharedInstance();
    ASSERT_TRUE(eventually([&] { return cache->getDeviceInfoWithDevId("new-1") != nullptr; }));
    auto record = cache->getDeviceInfoWithDevId("new-1");
    EXPECT_EQ(record->homeId(), homeId);
    EXPECT_EQ(record->schemaArray().size(), devicekit::schemaJSON().count());
    EXPECT_EQ(record->localKey(), kKey);
}

TEST_F(JVDeviceKitCloudTest, AnAddedGroupIsReadFromTheCloud)
{
    CloudHomeStore homes(cloud->store());
    auto id = homes.createGroup(Value::dict({ { "name", "Made elsewhere" }, { "productId", "lamp.p" }, { "homeId", homeId },
        { "devIds", Value::array({ kLamp }) }, { "type", 0 } }));
    ASSERT_TRUE(id);
    dispatch(37, "m/ug/" + std::to_string(homeId), Value::dict({ { "id", *id } }), "add");
    auto cache = JVHomeCacheService::sharedInstance();
    ASSERT_TRUE(eventually([&] { return cache->getGroupInfoWithGroupId(std::stoll(*id)) != nullptr; }));
    EXPECT_EQ(cache->getGroupInfoWithGroupId(std::stoll(*id))->name(), "Made elsewhere");
    EXPECT_FALSE(cache->getGroupProductWithProductId("lamp.p").isNil()) << "its product came along";
}

TEST_F(JVDeviceKitCloudTest, AUserMessageReloadsTheSharedLists)
{
    CloudHome other;
    other.ownerUid = "friend";
    std::int64_t otherHome = *cloud->store().createHome(other);
    CloudDevice lent;
    lent.devId = "lent-1";
    lent.homeId = otherHome;
    lent.name = "Lent";
    lent.productId = "plug.p";
    lent.localKey = kKey;
    ASSERT_TRUE(cloud->store().putDevice(lent));
    CloudHomeStore(cloud->store()).shareDevice("lent-1", "owner-uid");

    devicekit::NotificationRecorder notes({ kNotificationSharedListUpdate });
    dispatch(0, "smart/mb/owner-uid", Value::dict(), "");
    ASSERT_TRUE(eventually([&] { return notes.count(kNotificationSharedListUpdate) == 1; }));
    auto shared = JVHomeCacheService::sharedInstance()->getSharedDeviceList();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0]->devId(), "lent-1");
    EXPECT_TRUE(shared[0]->isShare());
}

// A product with a standard mapping: what the cloud keeps under "sSchema"
// reaches the device record, and standard codes go out as the product's own
// data points and come back as standard codes.
TEST_F(JVDeviceKitCloudTest, AProductsStandardMappingTravelsWithItsDevices)
{
    auto rule = [](const char* from, const char* to) {
        return Value::dict({ { from, to }, { "strategyCode", "default" }, { "standardType", "Boolean" } });
    };
    Value publish = rule("standardCode", "switch");
    publish.set("strategyValue", Value::dict({ { "switch_led", "$" } }).toJSON());
    Value report = rule("dpCode", "switch_led");
    report.set("strategyValue", Value::dict({ { "switch", "$" } }).toJSON());
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", "mapped.p" }, { "name", "Mapped lamp" },
        { "schemaInfo", Value::dict({ { "schema", devicekit::schemaJSON().toJSON() } }) },
        { "sSchema", Value::dict({ { "functionSchemaList", Value::array({ publish }) }, { "statusSchemaList", Value::array({ report }) } }) } })));
    addCloudDevice("mapped-1", "mapped.p", true);
    sync("mapped-1");
    auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("mapped-1");
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->standSchemaModel().isProductCompatibled());

    std::optional<NSError> error;
    EXPECT_EQ(JVDpStandardizeService::standardizePublishWithDpCodes(Value::dict({ { "switch", true } }), *record, &error),
        Value::dict({ { "1", true } }));
    EXPECT_FALSE(error);
    EXPECT_EQ(JVDpStandardizeService::standardizeReportWithDps(Value::dict({ { "1", false } }), *record, &error),
        Value::dict({ { "switch", false } }));
    EXPECT_FALSE(error);

    sync(kLamp);
    EXPECT_FALSE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kLamp)->standSchemaModel().isProductCompatibled())
        << "a product without a mapping";
}

} // namespace

namespace {

TEST_F(JVDeviceKitCloudTest, ALanLinkThatOpensSendsThePhonesPositionForItsDevice)
{
    JVDeviceKit::start();
    auto hook = JVSocketService::sharedInstance()->linkOpenedHook();
    ASSERT_TRUE(hook) << "the kit's start installs it";
    auto settings = JVSDKSettings::sharedInstance();
    settings->updateLatitude(52.52, 13.40);
    hook(kLamp);
    // A second link opening while the position is on its way sends nothing more.
    hook(kLamp);
    ASSERT_TRUE(eventually([&] { return cloud->receivedCount("s.m.gw.location.update") >= 1; }));
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(cloud->receivedCount("s.m.gw.location.update"), 1u);
    Value extras = CloudHomeStore(cloud->store()).deviceExtras(kLamp);
    EXPECT_EQ(extras["lat"].stringValue(), "52.520000");
    EXPECT_EQ(extras["lon"].stringValue(), "13.400000");
    // The same position again is not sent twice.
    hook(kLamp);
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(cloud->receivedCount("s.m.gw.location.update"), 1u);
    settings->updateLatitude(0, 0);
    // The kit's start left its services listening for sign-in: not for the next test.
    JVSocketService::sharedInstance()->setLinkOpenedHook(nullptr);
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(JVSocketService::sharedInstance().get());
    center.removeObserver(JVHomeCacheService::sharedInstance().get());
    center.removeObserver(JVMessageHandleService::sharedInstance().get());
}

} // namespace

namespace {

// Commands by standard code: mapped ones go out as the product's own points;
// a command the mapping does not know fails the whole call and nothing,
// not even the mapped rest, is sent.
TEST_F(JVDeviceKitCloudTest, StandardCommandsGoOutAsTheProductsPointsOrNotAtAll)
{
    Value publish = Value::dict({ { "standardCode", "switch" }, { "strategyCode", "default" },
        { "standardType", "Boolean" }, { "strategyValue", Value::dict({ { "switch_led", "$" } }).toJSON() } });
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", "mapped.p" }, { "name", "Mapped lamp" },
        { "schemaInfo", Value::dict({ { "schema", devicekit::schemaJSON().toJSON() } }) },
        { "sSchema", Value::dict({ { "functionSchemaList", Value::array({ publish }) } }) } })));
    addCloudDevice("mapped-1", "mapped.p", true);
    sync("mapped-1");
    auto device = JarvoSmartDevice::deviceWithDeviceId("mapped-1");
    ASSERT_TRUE(device);
    struct Case {
        const char* what;
        Value commands;
        std::optional<std::int64_t> errorCode; // none: published
        Value sent;
    };
    const Case cases[] = {
        { "a mapped command", Value::dict({ { "switch", true } }), std::nullopt, Value::dict({ { "1", true } }) },
        { "an unknown command", Value::dict({ { "dim", 3 } }), 1507, Value() },
        { "a mapped and an unknown command", Value::dict({ { "switch", true }, { "dim", 3 } }), 1507, Value() },
        { "no command", Value::dict(), 1507, Value() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cloud->clearReceived();
        Answer a = wait([&](auto done, auto failed) { device->publishDpWithCommands(c.commands, done, failed); });
        EXPECT_EQ(a.calls(), 1);
        auto calls = cloud->receivedCalls("jarvo.m.device.dp.publish");
        if (c.errorCode) {
            ASSERT_TRUE(a.error);
            EXPECT_EQ(a.error->code(), *c.errorCode);
            EXPECT_TRUE(calls.empty()) << "nothing is sent";
            continue;
        }
        ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].params["devId"].stringValue(), "mapped-1");
        EXPECT_EQ(Value::fromJSON(calls[0].params["dps"].stringValue()).value_or(Value()), c.sent);
    }
}

} // namespace
