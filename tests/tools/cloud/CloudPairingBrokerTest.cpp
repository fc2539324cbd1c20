// A factory-fresh device activated with a pairing token goes online on the
// real broker with the login the activation gave it, and the cloud hears it.

#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/devicesim/DeviceSimPairingDevice.h"

class CloudPairingBrokerTest : public CloudBrokerTestFixture { };

TEST_F(CloudPairingBrokerTest, AnActivatedDeviceGoesOnlineWithItsOwnLogin)
{
    auto broker = startBroker();
    // The cloud hears devices only once its own client is on the broker.
    ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
    login();
    std::int64_t homeId = cloud.store().homes(demo.uid).at(0).homeId;
    auto token = client->call("jarvo.m.device.token.create", "1.0", Value::dict({ { "homeId", homeId } }));
    ASSERT_TRUE(token.envelope["success"].boolValue()) << token.envelope.toJSON();
    const Value& t = token.envelope["result"];
    std::string rs = t["region"].stringValue() + t["token"].stringValue() + t["secret"].stringValue();
    ASSERT_EQ(rs.size(), 14u);

    auto key = CloudPairingCalls::manufacture(cloud, "brk00001", "demo.lamp");
    ASSERT_TRUE(key);
    std::string caFile = (dir / "pairing-ca.pem").string();
    testsupport::writeFile(caFile, cloud.caCertificatePem());
    DeviceSimPairingDevice::Options options;
    options.uuid = "brk00001";
    options.productId = "demo.lamp";
    options.factoryKey = *key;
    options.world = { { "Home", "pw", "2.4" } };
    options.cloudHost = cloud.apiHost();
    options.cloudPort = cloud.port();
    options.caFile = caFile;
    options.ez = false;
    options.brokerAddress = brokerOptions.address;
    options.brokerPort = brokerOptions.port;
    options.brokerCaFile = caFile;
    DeviceSimPairingDevice device(options);
    device.hear("Home", "pw", rs);
    ASSERT_EQ(device.state(), DeviceSimPairingDevice::State::Online) << device.failure() << broker->log();
    EXPECT_EQ(device.devId(), "jvbrk00001");
    EXPECT_TRUE(eventually([&] {
        auto stored = cloud.store().device("jvbrk00001");
        return stored && stored->online;
    })) << "the cloud heard the device come online";

    // The poll, as the token's owner, lists it.
    auto listed = client->call("jarvo.m.device.list.token", "3.0", Value::dict({ { "token", t["token"] } }));
    ASSERT_TRUE(listed.envelope["success"].boolValue()) << listed.envelope.toJSON();
    ASSERT_EQ(listed.envelope["result"].arrayValue().size(), 1u);
    EXPECT_EQ(listed.envelope["result"][0]["devId"].stringValue(), "jvbrk00001");
    EXPECT_EQ(listed.envelope["result"][0]["status"].intValue(), 1);

    // The login it was given is the device's own, as the broker's files have it.
    EXPECT_EQ(access().deviceLogin("jvbrk00001").first, "dev_jvbrk00001");
}
