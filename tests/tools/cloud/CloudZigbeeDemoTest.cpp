// The demo's Zigbee hub: in the holiday flat with its panel, left out of the
// device simulator's list, and handed to the pairing simulator with its key
// and the nodes still waiting to join it.
#include <gtest/gtest.h>

#include "platform/foundation/NSFileManager.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/cloud/CloudZigbeeDemo.h"

namespace {

class CloudZigbeeDemoTest : public CloudTestFixture {
protected:
    Value gatewayFile()
    {
        auto path = files.path() / "zigbee-gateways.json";
        EXPECT_TRUE(CloudZigbeeDemo::writeGatewayFile(cloud, path));
        auto bytes = NSFileManager::defaultManager()->contentsAtPath(path.string());
        return bytes ? Value::fromJSON(std::string(bytes->begin(), bytes->end())).value_or(Value()) : Value();
    }

    testsupport::TempDir files;
};

} // namespace

TEST_F(CloudZigbeeDemoTest, TheHubIsThePairingSimulatorsWithTheLightThatHasNotJoinedYet)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    std::size_t simulated = CloudDemo::deviceList(cloud).count();
    // Twice: a store that holds them keeps them, key and all.
    ASSERT_TRUE(CloudZigbeeDemo::seed(cloud));
    auto hub = cloud.store().device(CloudZigbeeDemo::kHub);
    ASSERT_TRUE(hub);
    ASSERT_TRUE(CloudZigbeeDemo::seed(cloud));
    EXPECT_EQ(cloud.store().device(CloudZigbeeDemo::kHub)->localKey, hub->localKey);

    CloudHomeStore homes(cloud.store());
    auto flat = cloud.store().home(hub->homeId);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->name, CloudDemo::kSecondHome);
    EXPECT_EQ(homes.deviceJSON(*hub)["uiId"], Value(CloudZigbeeDemo::kHubPanel));
    EXPECT_EQ(CloudDemo::deviceList(cloud).count(), simulated) << "the device simulator does not play the hub";

    Value list = gatewayFile();
    ASSERT_EQ(list.count(), 1u) << list.toJSON();
    EXPECT_EQ(list[0]["gwId"], Value(CloudZigbeeDemo::kHub));
    EXPECT_EQ(list[0]["localKey"], Value(hub->localKey));
    EXPECT_EQ(list[0]["waiting"], *Value::fromJSON(R"([{"uuid": "zlight0001", "nodeId": "2a"}])"));

    // Once the light joined (on an earlier run), nothing waits any more.
    CloudDevice light { CloudPairingCalls::deviceIdFor(CloudZigbeeDemo::kLightUuid), hub->homeId, "Zigbee light",
        CloudZigbeeDemo::kLightProduct, hub->localKey, true, Value::dict() };
    ASSERT_TRUE(cloud.store().putDevice(light));
    EXPECT_EQ(gatewayFile()[0]["waiting"], Value::array());
}
