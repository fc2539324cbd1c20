// The demo's front door bell sells face recognition (attribute bit 15) and
// has not bought it: the face page asks to buy it, and the store page the
// app opens for it is the store domain's root with the service it sells.
#include <gtest/gtest.h>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSettingsCalls.h"

namespace {

// Seeds the demo home and its cameras, signs in as the demo account and follows what the app would
// ask about a paid service: the device's attribute bits, the service's state, the purchase record
// and then the store page. The first test also seeds a second time to check that an older store is
// brought up to date. The second publishes the pages first, then looks up the store's domain and
// fetches its root.
constexpr const char* kBell = "camsim-door-01";

class CloudPaidFaceDemoTest : public CloudTestFixture {
protected:
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(cloud));
        ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17299, 17300 }));
        auto account = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        ASSERT_TRUE(account);
        auto session = cloud.openSession(account->uid, app.appKey);
        client->setSession(session->sid, session->ecode);
    }
};

} // namespace

TEST_F(CloudPaidFaceDemoTest, TheBellSellsFaceRecognitionNotYetBought)
{
    CloudHomeStore homes(cloud.store());
    // The porch camera is the counterexample: the bit must be set for the bell alone, not for each
    // seeded camera. Shifting the bit down to place 0 and masking with 1 reads just that bit.
    for (const auto& camera : { std::pair { kBell, true }, std::pair { "camsim-porch-01", false } }) {
        auto device = cloud.store().device(camera.first);
        ASSERT_TRUE(device);
        Value json = homes.deviceJSON(*device);
        EXPECT_EQ(bool((json["attribute"].intValue() >> CloudCameraDemo::kPaidFaceBit) & 1), camera.second) << camera.first;
    }
    auto state = client->call("jarvo.m.ipc.serve.status.get", "1.0", Value::dict({ { "devId", kBell }, { "type", "face" } }));
    ASSERT_TRUE(state.envelope["success"].boolValue()) << state.body;
    EXPECT_EQ(state.envelope["result"]["serveStatus"].stringValue(), "inactive");
    auto bought = client->call("jarvo.customer.serve.type.instance.served.get", "1.0",
        Value::dict({ { "clientId", "camsim.doorbell" }, { "instanceId", kBell }, { "serveType", "ai_vision" } }));
    ASSERT_TRUE(bought.envelope["success"].boolValue()) << bought.body;
    // Not bought is a successful answer with an empty dictionary, so both the type and the
    // emptiness are checked.
    EXPECT_TRUE(bought.envelope["result"].isDictionary() && bought.envelope["result"].isEmpty()) << bought.body;
    // A store seeded before the bell sold it gets the bit at the next start, once.
    Value extras = homes.deviceExtras(kBell);
    // Overwrites the whole attribute with one bit, which removes the paid bit and leaves the
    // record as an older store would hold it.
    extras.set("attribute", std::int64_t(1) << CloudCameraDemo::kFaceRecognitionBit);
    ASSERT_TRUE(homes.putDeviceExtras(kBell, extras));
    ASSERT_TRUE(CloudCameraDemo::seed(cloud, { 17299, 17300 }));
    // Compares the whole number, so seeding again must keep the existing bit, add the paid one and
    // set nothing else.
    EXPECT_EQ(homes.deviceExtras(kBell)["attribute"].intValue(),
        (std::int64_t(1) << CloudCameraDemo::kFaceRecognitionBit) | (std::int64_t(1) << CloudCameraDemo::kPaidFaceBit));
}

TEST_F(CloudPaidFaceDemoTest, TheStoreIsTheStoreDomainsRootWithTheServiceItSells)
{
    // Has to come before the domain query and the page requests, which read what it publishes.
    CloudSettingsCalls::publishPages(cloud, "AZ");
    auto domains = client->call("jarvo.m.app.domain.query", "2.0", Value::dict({ { "bizCode", "cloud_camera_store" } }));
    ASSERT_TRUE(domains.envelope["success"].boolValue()) << domains.body;
    const Value& entries = domains.envelope["result"]["cloud_camera_store"];
    ASSERT_EQ(entries.count(), 1u) << domains.body;
    EXPECT_EQ(entries[0]["key"].stringValue(), "ipc_device_service");
    // The entry points at this cloud's own port, so the page fetched below comes from the same
    // server.
    EXPECT_EQ(entries[0]["appPort"].intValue(), cloud.port());
    auto page = client->raw("GET", cloud.url("/?deviceId=camsim-door-01&serveType=ai_vision&homeId=1"), "");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Face recognition service"), std::string::npos) << page.body;
    // Same path as above but no query: the service named in the query decides whether the root
    // answers with a page.
    EXPECT_NE(client->raw("GET", cloud.url("/"), "").status, 200) << "the root without a service is no page";
}
