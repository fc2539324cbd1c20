// The demo's factory-fresh BLE+Wi-Fi bulb: a plain-road node on the air
// and, under the same uuid, the pairing simulator's Wi-Fi half that hears
// its credentials from the node.
#include <gtest/gtest.h>

#include "platform/foundation/NSFileManager.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/ble/CloudBleCalls.h"
#include "tools/cloud/ble/CloudBleFreshDevices.h"

namespace {

class CloudBleFreshDevicesTest : public CloudTestFixture {
protected:
    testsupport::TempDir files;
};

// Gives the first entry with this uuid, or a nil Value when there is none, so callers test
// isDictionary for presence and isNil for absence.
Value entryOf(const Value& list, const std::string& uuid)
{
    for (const Value& entry : list.arrayValue())
        if (entry["uuid"].stringValue() == uuid)
            return entry;
    return Value();
}

} // namespace

TEST_F(CloudBleFreshDevicesTest, TheBulbIsAFreshPlainRoadNodeWithAWifiHalfToPair)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    ASSERT_TRUE(CloudBleFreshDevices::seed(cloud));
    // The node records are divided into two lists, and the bulb has to be in the fresh one and
    // missing from the steady one; checking only the first would let a bulb listed in both pass.
    auto [steady, fresh] = CloudBleFreshDevices::split(CloudBleCalls::nodeRecords(cloud), cloud);
    Value node = entryOf(fresh, CloudBleFreshDevices::kBulbUuid);
    ASSERT_TRUE(node.isDictionary()) << fresh.toJSON();
    EXPECT_EQ(node["family"].stringValue(), "plus-wifi");
    EXPECT_EQ(node["productId"].stringValue(), CloudBleFreshDevices::kBulbProduct);
    EXPECT_FALSE(node["factoryKey"].stringValue().empty());
    EXPECT_TRUE(entryOf(steady, CloudBleFreshDevices::kBulbUuid).isNil()) << "unbound: played only when asked";

    // The product is read back from the store by the id the node carries, so the node's productId
    // is known to lead to a real record.
    auto product = CloudHomeStore(cloud.store()).product(CloudBleFreshDevices::kBulbProduct);
    ASSERT_TRUE(product);
    EXPECT_EQ((*product)["name"].stringValue(), CloudBleFreshDevices::kBulbName);
    EXPECT_EQ((*product)["shortcut"]["switchDp"].stringValue(), "1");

    auto path = files.path() / "pairing-devices.json";
    // The list is written to disk, read back and parsed, so the check covers the file a separate
    // program would load rather than a value in memory.
    ASSERT_TRUE(CloudDemo::writePairingDeviceFile(cloud, path));
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(path.string());
    ASSERT_TRUE(bytes);
    auto list = Value::fromJSON(std::string(bytes->begin(), bytes->end()));
    ASSERT_TRUE(list);
    // The same uuid is looked up here as among the nodes: it is what ties the radio half and the
    // Wi-Fi half together as one bulb.
    Value half = entryOf(*list, CloudBleFreshDevices::kBulbUuid);
    ASSERT_TRUE(half.isDictionary()) << list->toJSON();
    EXPECT_TRUE(half["ble"].boolValue()) << "it hears its Wi-Fi from the node, not by EZ";
    EXPECT_FALSE(half["ap"].boolValue());
    EXPECT_EQ(half["productId"].stringValue(), CloudBleFreshDevices::kBulbProduct);
    // Only the presence of a key is checked on either half, not that the two are equal.
    EXPECT_FALSE(half["factoryKey"].stringValue().empty());
    EXPECT_EQ(half["world"][0]["ssid"].stringValue(), "Home");
}
