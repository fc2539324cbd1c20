// Reading advertisements into discovered-device records: which services
// count, the device UUID's fields, quick provisioning from the type's
// first digit, and identities matched against the known nodes only.

#include <gtest/gtest.h>

#include "platform/bluetooth/CBCentralManager.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDiscoverDeviceInfo.h"
#include "tests/sdk/mesh/MeshTestSupport.h"

using meshtest::hx;

namespace {

Value advertisement(const char* service, const Bytes& data)
{
    Bytes uuid = hx(service);
    std::swap(uuid[0], uuid[1]);
    Bytes adv { 0x02, 0x01, 0x06, 0x03, 0x03, uuid[0], uuid[1], std::uint8_t(data.size() + 3), 0x16, uuid[0], uuid[1] };
    adv.insert(adv.end(), data.begin(), data.end());
    return CBCentralManager::parseAdvertisingData(adv);
}

MeshState sampleState()
{
    MeshState state;
    state.netKey = meshtest::kSampleNetKey;
    state.appKeys = { { "JVAppKey", meshtest::kSampleAppKey } };
    state.provisionedNodes = { { hx("1201"), meshtest::kSampleDevKey } };
    return state;
}

Bytes deviceUUID(const char* type) { return hx(std::string("dc234d0000d1") + type + "7369676c30303031" + "0000"); }

} // namespace

TEST(MeshDiscoverDeviceInfoTest, UnprovisionedDevicesAndTheirUUIDFields)
{
    auto info = JarvoSmartSIGMeshDiscoverDeviceInfo::classify(advertisement("1827", deviceUUID("0101")), -40, sampleState());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->provisionType, 1u);
    EXPECT_EQ(info->mac, "dc234d0000d1");
    EXPECT_EQ(info->type, "0101");
    EXPECT_EQ(info->productId, "sigl0001");

    struct Digit {
        char first;
        std::uint64_t activator;
    };
    for (Digit d : { Digit { '0', 0 }, Digit { '3', 0 }, Digit { '4', 1 }, Digit { '7', 1 }, Digit { '8', 0 },
             Digit { 'b', 0 }, Digit { 'c', 1 }, Digit { 'f', 1 } }) {
        std::string type = std::string(1, d.first) + "101";
        auto quick = JarvoSmartSIGMeshDiscoverDeviceInfo::classify(advertisement("7FDD", deviceUUID(type.c_str())), -40,
            sampleState());
        ASSERT_TRUE(quick) << type;
        EXPECT_EQ(quick->activatorType, d.activator) << type;
    }

    // Without a whole device UUID a device is not reported, whichever service it shows.
    const Bytes uuid = deviceUUID("0101");
    const Bytes fifteen(uuid.begin(), uuid.begin() + 15);
    for (const char* service : { "1827", "7FDD" }) {
        for (const Bytes& data : { hx("dc234d"), fifteen, Bytes {} })
            EXPECT_FALSE(JarvoSmartSIGMeshDiscoverDeviceInfo::classify(advertisement(service, data), -40, sampleState()))
                << service << " with " << data.size() << " bytes";
        const Bytes sixteen(uuid.begin(), uuid.begin() + 16);
        auto whole = JarvoSmartSIGMeshDiscoverDeviceInfo::classify(advertisement(service, sixteen), -40, sampleState());
        ASSERT_TRUE(whole) << service;
        EXPECT_EQ(whole->productId, "sigl0001");
    }
    Value noData = advertisement("1827", deviceUUID("0101"));
    noData.set("kCBAdvDataServiceData", Value());
    EXPECT_FALSE(JarvoSmartSIGMeshDiscoverDeviceInfo::classify(noData, -40, sampleState())) << "no service data";
    EXPECT_FALSE(JarvoSmartSIGMeshDiscoverDeviceInfo::classify(advertisement("1827", deviceUUID("0101")), 0, sampleState()))
        << "a non-negative RSSI is no real advertisement";
    EXPECT_FALSE(JarvoSmartSIGMeshDiscoverDeviceInfo::classify(advertisement("1910", deviceUUID("0101")), -40, sampleState()));
    Value two = advertisement("1827", deviceUUID("0101"));
    two.set("kCBAdvDataServiceUUIDs", Value::array({ "1827", "1828" }));
    EXPECT_FALSE(JarvoSmartSIGMeshDiscoverDeviceInfo::classify(two, -40, sampleState())) << "exactly one service";
}

TEST(MeshDiscoverDeviceInfoTest, NodesAreKnownByNodeIdentityOrByTheNetworkIdentity)
{
    const Bytes nodeIdentity = hx("01" "00861765aefcc57b" "34ae608fbbc1f2c6");
    auto node = JarvoSmartSIGMeshDiscoverDeviceInfo::classify(advertisement("1828", nodeIdentity), -40, sampleState());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->provisionType, 2u);
    EXPECT_EQ(node->nodeId, "1201");

    MeshState other = sampleState();
    other.provisionedNodes = { { hx("1202"), meshtest::kSampleDevKey } };
    EXPECT_FALSE(JarvoSmartSIGMeshDiscoverDeviceInfo::classify(advertisement("1828", nodeIdentity), -40, other))
        << "the node identity of a node not in the list";

    auto network = JarvoSmartSIGMeshDiscoverDeviceInfo::classify(advertisement("1828", hx("003ecaff672f673370")), -40,
        sampleState());
    ASSERT_TRUE(network);
    EXPECT_EQ(network->provisionType, 3u);
    EXPECT_TRUE(network->nodeId.empty());
    EXPECT_FALSE(JarvoSmartSIGMeshDiscoverDeviceInfo::classify(advertisement("1828", hx("003ecaff672f673371")), -40,
        sampleState())) << "another network";
    EXPECT_FALSE(JarvoSmartSIGMeshDiscoverDeviceInfo::classify(advertisement("1828", hx("003ecaff672f673370")), -40,
        MeshState {})) << "no network key, no identity";
}
