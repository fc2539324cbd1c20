// A gateway activating the nodes that joined it: the cloud keeps one live
// node per node id of a gateway, since the gateway's messages name a node
// by that id alone.
#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/cloud/CloudZigbeeDemo.h"

namespace {

class CloudSubDeviceActivationTest : public CloudTestFixture {
protected:
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(cloud));
        ASSERT_TRUE(CloudZigbeeDemo::seed(cloud));
        auto hub = cloud.store().device(CloudZigbeeDemo::kHub);
        ASSERT_TRUE(hub);
        hubKey = hub->localKey;
        for (const char* uuid : { "zsubnode01", "zsubnode02" })
            ASSERT_TRUE(CloudPairingCalls::manufacture(cloud, uuid, CloudZigbeeDemo::kLightProduct));
    }

    // The gateway's answer: the node's device id, or the refusal's code.
    std::string activate(const std::string& uuid, const std::string& cid)
    {
        auto t = std::int64_t(cloud.now());
        std::string text = "cid=" + cid + "&gwId=" + CloudZigbeeDemo::kHub + "&t=" + std::to_string(t) + "&uuid=" + uuid;
        Value body = Value::dict({ { "gwId", CloudZigbeeDemo::kHub }, { "uuid", uuid }, { "cid", cid }, { "t", t },
            { "sign", hexEncode(CloudCrypto::hmac(bytesFromString(hubKey), bytesFromString(text))) } });
        CloudHttpRequest request;
        request.method = "POST";
        request.path = CloudPairingCalls::kActivateSubPath;
        request.body = body.toJSON();
        auto answer = Value::fromJSON(CloudPairingCalls::activateSubDevice(cloud, request).body).value_or(Value());
        return answer["success"].boolValue() ? answer["result"]["devId"].stringValue()
                                             : "refused " + answer["errorCode"].stringValue();
    }

    std::string hubKey;
};

} // namespace

TEST_F(CloudSubDeviceActivationTest, ANodeIdAnotherLiveNodeOfTheGatewayHoldsIsRefused)
{
    const std::string first = CloudPairingCalls::deviceIdFor("zsubnode01");
    const std::string second = CloudPairingCalls::deviceIdFor("zsubnode02");
    EXPECT_EQ(activate("zsubnode01", "3c"), first);
    EXPECT_EQ(activate("zsubnode02", "3c"), "refused NODE_ID_TAKEN");
    EXPECT_FALSE(cloud.store().device(second));
    // The node that has the id may activate again, and the other takes another id.
    EXPECT_EQ(activate("zsubnode01", "3c"), first);
    EXPECT_EQ(activate("zsubnode02", "3d"), second);
    CloudHomeStore homes(cloud.store());
    EXPECT_EQ(homes.deviceExtras(first)["nodeId"], Value("3c"));
    EXPECT_EQ(homes.deviceExtras(second)["nodeId"], Value("3d"));

    // Once the cloud no longer lists a node, its id is free again.
    ASSERT_TRUE(homes.removeDevice(first));
    ASSERT_TRUE(CloudPairingCalls::manufacture(cloud, "zsubnode03", CloudZigbeeDemo::kLightProduct));
    EXPECT_EQ(activate("zsubnode03", "3c"), CloudPairingCalls::deviceIdFor("zsubnode03"));
}
