// The local cloud's side of Bluetooth devices: the factory records and the
// bind status it tells signed-in users, through the SDK's own request road.

#include <gtest/gtest.h>

#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/ble/CloudBleCalls.h"

namespace {

// Checks when the bind-status call says a uuid is bound: it needs a factory record for the uuid, a
// matching product id and a device in the cloud's store under the record's devId. Records and the
// device are put into the cloud directly, while the questions go through the request road, first
// signed out and then signed in. At the end the node records are read from the same cloud, and
// their bound flag has to agree with those answers.
class BLECloudTest : public ApiCloudFixture {
protected:
    // An empty devId makes the record of a device nobody has bound.
    void putRecord(const std::string& uuid, const std::string& devId)
    {
        ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, Value::dict({ { "uuid", uuid }, { "productId", "blelamp1" },
            { "family", "base" }, { "factoryKey", "a1b2c3d4e5f60718" }, { "mac", "dc:23:4d:00:01:02" },
            { "devId", devId } })));
    }
};

} // namespace

TEST_F(BLECloudTest, BindStatusTellsSignedInUsersWhetherAUuidIsBound)
{
    CloudDevice bound;
    bound.devId = "ble-bound-1";
    bound.homeId = 1;
    bound.name = "Lamp";
    bound.productId = "blelamp1";
    ASSERT_TRUE(cloud->store().putDevice(bound));
    putRecord("klvbound0001", "ble-bound-1");
    putRecord("klvfree00001", "");
    // No device "ble-removed" is ever put into the store, so this record names a device that is
    // gone and has to count as not bound.
    putRecord("klvgone00001", "ble-removed");

    Outcome anonymous = call("jarvo.m.device.bind.status.get",
        Value::dict({ { "uuid", "klvbound0001" }, { "encryptValue", "blelamp1" } }));
    EXPECT_TRUE(anonymous.error) << "only signed-in users are told";

    signIn();
    struct Case {
        const char* uuid;
        const char* product;
        bool bound;
    };
    // A wrong product for a bound uuid and a uuid without a record are both answered false, not
    // with an error.
    const Case cases[] = {
        { "klvbound0001", "blelamp1", true },
        { "klvfree00001", "blelamp1", false },
        { "klvgone00001", "blelamp1", false },
        { "klvbound0001", "otherprod", false },
        { "klvunknown01", "blelamp1", false },
    };
    for (const auto& c : cases) {
        Outcome o = call("jarvo.m.device.bind.status.get", Value::dict({ { "uuid", c.uuid }, { "encryptValue", c.product } }));
        ASSERT_FALSE(o.error) << c.uuid << " " << o.error->description();
        ASSERT_TRUE(o.result && o.result->isBool()) << c.uuid;
        EXPECT_EQ(o.result->boolValue(), c.bound) << c.uuid << " " << c.product;
    }
    Outcome noUuid = call("jarvo.m.device.bind.status.get", Value::dict({ { "encryptValue", "blelamp1" } }));
    ASSERT_TRUE(noUuid.error);
    EXPECT_EQ(noUuid.error->stringCode(), "PARAM_ERROR");

    Value nodes = CloudBleCalls::nodeRecords(*cloud);
    // The record whose device is gone is still listed, but unbound like the free one.
    ASSERT_EQ(nodes.count(), 3u);
    for (const Value& n : nodes.arrayValue())
        EXPECT_EQ(n["bound"].boolValue(), n["uuid"].stringValue() == "klvbound0001") << n["uuid"].stringValue();
    EXPECT_FALSE(CloudBleCalls::putFactoryRecord(*cloud, Value::dict({ { "uuid", "" }, { "productId", "p" } })));
}
