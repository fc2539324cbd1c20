// The cache's change notices: what each poster sends and when it sends
// nothing, and the home id a removal carries when no home listed the item.

#include <gtest/gtest.h>

#include <functional>

#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

class DeviceUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { devicekit::resetKit(); }
    void TearDown() override { devicekit::resetKit(); }
};

TEST_F(DeviceUtilsTest, EachPosterSendsItsKeysOrNothingWithoutAnId)
{
    const Value dps = Value::dict({ { "1", true } });
    struct Case {
        const char* what;
        std::function<void()> post;
        const char* name;
        Value payload; // nil: nothing is posted
    };
    const Case cases[] = {
        { "gateway added", [] { JVDeviceUtils::gatewayAdded("gw1"); }, kNotificationGatewayListAdded,
            Value::dict({ { "gwId", "gw1" } }) },
        { "gateway added without id", [] { JVDeviceUtils::gatewayAdded(""); }, kNotificationGatewayListAdded, Value() },
        { "gateway removed from no home", [] { JVDeviceUtils::gatewayRemoved("gw1", ""); }, kNotificationGatewayRemoved,
            Value::dict({ { "gwId", "gw1" }, { "homeId", "" } }) },
        { "gateway removed without id", [] { JVDeviceUtils::gatewayRemoved("", "7"); }, kNotificationGatewayRemoved,
            Value() },
        { "gateway info", [] { JVDeviceUtils::gatewayInfoUpdate("gw1"); }, kNotificationGatewayInfoUpdate,
            Value::dict({ { "gwId", "gw1" } }) },
        { "gateway info without id", [] { JVDeviceUtils::gatewayInfoUpdate(""); }, kNotificationGatewayInfoUpdate,
            Value() },
        { "device points", [dps] { JVDeviceUtils::deviceDpsUpdate("gw1", "dev1", dps); }, kNotificationDeviceDpsUpdate,
            Value::dict({ { "gwId", "gw1" }, { "devId", "dev1" }, { "dps", dps } }) },
        { "device points without device id", [dps] { JVDeviceUtils::deviceDpsUpdate("gw1", "", dps); },
            kNotificationDeviceDpsUpdate, Value() },
        { "device points without gateway id", [dps] { JVDeviceUtils::deviceDpsUpdate("", "dev1", dps); },
            kNotificationDeviceDpsUpdate, Value() },
        { "group created", [] { JVDeviceUtils::groupAdded("501"); }, KNotificationCreateGroup,
            Value::dict({ { "groupId", "501" } }) },
        { "group created without id", [] { JVDeviceUtils::groupAdded(""); }, KNotificationCreateGroup, Value() },
        { "group removed", [] { JVDeviceUtils::groupRemoved("501", "0"); }, kNotificationGroupRemoved,
            Value::dict({ { "groupId", "501" }, { "homeId", "0" } }) },
        { "group changed", [] { JVDeviceUtils::groupUpdate("501"); }, kNotificationGroupUpdate,
            Value::dict({ { "groupId", "501" } }) },
        { "group panel changed", [] { JVDeviceUtils::groupUpdate_panelChanged("501", true); }, kNotificationGroupUpdate,
            Value::dict({ { "groupId", "501" }, { "panelChanged", true } }) },
        { "group changed without id", [] { JVDeviceUtils::groupUpdate_panelChanged("", false); },
            kNotificationGroupUpdate, Value() },
        { "group points", [dps] { JVDeviceUtils::groupDpsUpdate("501", dps); }, kNotificationGroupDpsUpdate,
            Value::dict({ { "groupId", "501" }, { "dps", dps } }) },
        { "group points, none reported", [] { JVDeviceUtils::groupDpsUpdate("501", Value::dict()); },
            kNotificationGroupDpsUpdate, Value::dict({ { "groupId", "501" }, { "dps", Value::dict() } }) },
        { "group points, nil", [] { JVDeviceUtils::groupDpsUpdate("501", Value()); }, kNotificationGroupDpsUpdate,
            Value() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        devicekit::NotificationRecorder seen({ c.name });
        c.post();
        NSRunLoop::runUntilIdle();
        if (c.payload.isNil()) {
            EXPECT_EQ(seen.count(c.name), 0u);
            continue;
        }
        ASSERT_EQ(seen.count(c.name), 1u);
        EXPECT_EQ(seen.last(c.name)->payload, c.payload);
    }
}

TEST_F(DeviceUtilsTest, RemovingWhatNoHomeListsNamesNoHome)
{
    auto cache = JVHomeCacheService::sharedInstance();
    // Shared with the user: cached, but in no home's lists.
    cache->updateSharedDeviceList({ devicekit::device("loose-1") });
    cache->updateSharedGroupList({ JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", "777" }, { "name", "Loose" } })) });
    cache->drain();
    NSRunLoop::runUntilIdle();
    devicekit::NotificationRecorder seen({ kNotificationGatewayRemoved, kNotificationGroupRemoved });
    cache->removeDeviceWithDevId("loose-1");
    cache->removeGroupWithGroupId(777);
    cache->drain();
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(seen.count(kNotificationGatewayRemoved), 1u);
    EXPECT_EQ(seen.last(kNotificationGatewayRemoved)->payload, Value::dict({ { "gwId", "loose-1" }, { "homeId", "" } }));
    ASSERT_EQ(seen.count(kNotificationGroupRemoved), 1u);
    EXPECT_EQ(seen.last(kNotificationGroupRemoved)->payload, Value::dict({ { "groupId", "777" }, { "homeId", "0" } }));
}

} // namespace
