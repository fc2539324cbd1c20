// The general upgrade's cloud queries against the local cloud: the
// firmware list of a product's catalogue sorted by type, the signal limit,
// and the progress the cloud keeps from the device's reports.

#include <gtest/gtest.h>

#include "features/ota/general/JVOTAGeneralRequest.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tools/cloud/CloudFirmwareCalls.h"

namespace {

class OTAGeneralRequestTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, because the cloud whose store is changed below
        // comes from it.
        DeviceCloudFixture::SetUp();
        // A Wi-Fi module that names its version takes the newer firmware calls.
        CloudHomeStore homes(cloud->store());
        ASSERT_TRUE(homes.putDeviceExtras(kLamp, Value::dict({ { "moduleMap", Value::dict({ { "wifi",
            Value::dict({ { "isOnline", true }, { "pv", "2.2" }, { "verSw", "1.0.0" }, { "cadv", "1.0.0" } }) } }) } })));
        // The record was changed in the cloud's store, so the device is synchronised again before
        // the request reads it.
        sync(kLamp);
        request = std::make_shared<JVOTAGeneralRequest>();
    }

    void TearDown() override
    {
        request.reset();
        DeviceCloudFixture::TearDown();
    }

    // The bytes climb by 7 from the seed, so seed 1 gives 1, 8, 15. Different seeds and sizes keep
    // the two images and their digests apart.
    Bytes file(std::size_t size, std::uint8_t seed)
    {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = std::uint8_t(seed + i * 7);
        return bytes;
    }

    // The firmware is published for the lamp's product and not for one device. A failed assertion
    // here leaves this helper but not the test that called it.
    void publish(std::int64_t type, const std::string& version, const Bytes& bytes)
    {
        ASSERT_TRUE(cloud->firmware().publishFirmware("lamp.p", Value::dict({ { "type", type }, { "version", version },
            { "fromVersion", "1.0.0" }, { "typeDesc", "Module " + std::to_string(type) }, { "desc", "Faster" },
            { "upgradeType", 0 }, { "controlType", false } }), bytes));
    }

    std::vector<JarvoSmartFirmwareUpgradeModel> firmwareList()
    {
        std::vector<JarvoSmartFirmwareUpgradeModel> list;
        Answer a = wait([&](auto done, auto failed) {
            // The list is copied before done() is called, because that call is what ends the wait.
            request->getSortFirmwareUpgradeInfoWithDevice(kLamp, [&, done](const auto& l) { list = l; done(); }, failed);
        });
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        return list;
    }

    // A failed query is recorded as a test failure and an empty value is returned, so the caller's
    // own checks still run.
    Value progress(std::int64_t type)
    {
        Value out;
        Answer a = wait([&](auto done, auto failed) {
            request->getUpgradeProgressWithDevice(kLamp, type, [&, done](const Value& v) { out = v; done(); }, failed);
        });
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        return out;
    }

    std::shared_ptr<JVOTAGeneralRequest> request;
};

TEST_F(OTAGeneralRequestTest, AProductsCatalogueIsOfferedSortedByType)
{
    Bytes mcu = file(3000, 1), module = file(1500, 9);
    // Type 9 is published before type 0, so the expected order cannot come from the order of
    // publishing.
    publish(9, "2.0.0", mcu);
    publish(0, "1.2.0", module);
    auto list = firmwareList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].type, 0);
    EXPECT_EQ(list[1].type, 9);
    EXPECT_EQ(list[0].upgradeStatus, 1);
    EXPECT_EQ(list[0].currentVersion, "1.0.0");
    EXPECT_EQ(list[0].version, "1.2.0");
    EXPECT_EQ(list[0].md5, jvsdk_md5String(module));
    EXPECT_EQ(list[0].fileSize, "1500");
    EXPECT_EQ(list[1].md5, jvsdk_md5String(mcu));
    // The 9 is the length of "/storage/", so what remains of the address is the name under which
    // the cloud keeps the file.
    EXPECT_EQ(cloud->storedObject(list[1].url.substr(list[1].url.find("/storage/") + 9)), std::optional<Bytes>(mcu))
        << "the file lies in the cloud's storage under its address";

    // The plug is of another product: nothing is offered to it.
    EXPECT_TRUE(cloud->firmware().modulesOf(kPlug).arrayValue().empty());
}

// The status goes from 1, on offer, to 2 once the upgrade is asked for. A reported failure brings
// it back to 1 with the old version, and a reported success sets it to 0 with the new version as
// the current one.
TEST_F(OTAGeneralRequestTest, ProgressFollowsTheDevicesReports)
{
    publish(0, "1.2.0", file(100, 3));
    EXPECT_EQ(progress(0)["upgradeStatus"].intValue(), 1);
    ASSERT_EQ(wait([&](auto d, auto f) { device(kLamp)->upgradeFirmware(0, d, f); }).successes, 1);
    Value started = progress(0);
    EXPECT_EQ(started["upgradeStatus"].intValue(), 2);
    EXPECT_EQ(started["progress"].intValue(), 0);

    auto& firmware = cloud->firmware();
    firmware.hearDevice(kLamp, 16, Value::dict({ { "firmwareType", 0 }, { "progress", 40 } }));
    EXPECT_EQ(progress(0)["progress"].intValue(), 40);
    firmware.hearDevice(kLamp, 16, Value::dict({ { "firmwareType", 9 }, { "progress", 80 } }));
    EXPECT_EQ(progress(0)["progress"].intValue(), 40) << "a report applies to the firmware type it names";
    // Event 16 carried a percentage; event 9 carries an outcome, where 4 leads to the failed state
    // here and 3 to the finished one below.
    firmware.hearDevice(kLamp, 9, Value::dict({ { "firmwareType", 0 }, { "status", 4 } }));
    Value failed = progress(0);
    EXPECT_EQ(failed["upgradeStatus"].intValue(), 1) << "a failure offers the firmware again";
    EXPECT_EQ(firmwareList()[0].currentVersion, "1.0.0");

    // The failed attempt has ended, so the upgrade has to be asked for again before a success can
    // be reported.
    ASSERT_EQ(wait([&](auto d, auto f) { device(kLamp)->upgradeFirmware(0, d, f); }).successes, 1);
    firmware.hearDevice(kLamp, 9, Value::dict({ { "firmwareType", 0 }, { "status", 3 } }));
    auto list = firmwareList();
    EXPECT_EQ(list[0].currentVersion, "1.2.0");
    EXPECT_EQ(list[0].upgradeStatus, 0);

    // No firmware of type 5 was published, and the query is expected to fail instead of answering
    // with empty progress.
    Answer unknownType = wait([&](auto d, auto f) {
        request->getUpgradeProgressWithDevice(kLamp, 5, [d](const Value&) { d(); }, f);
    });
    EXPECT_EQ(unknownType.failures, 1);
}

TEST_F(OTAGeneralRequestTest, TheSignalLimitOfADevice)
{
    struct Case {
        std::optional<std::pair<bool, std::int64_t>> set;
        bool supported;
        std::int64_t limit;
    };
    // The row without a setting must come first: the later rows write a limit to the same cloud,
    // and nothing takes it out again.
    const Case cases[] = { { std::nullopt, true, CloudFirmwareCalls::kDefaultSignalLimit },
        { std::pair<bool, std::int64_t> { true, -50 }, true, -50 }, { std::pair<bool, std::int64_t> { false, 0 }, false, 0 } };
    for (const auto& c : cases) {
        if (c.set)
            cloud->firmware().setSignalLimit(kLamp, c.set->first, c.set->second);
        JVOTAGeneralRSSIModel got;
        Answer a = wait([&](auto d, auto f) {
            request->getRSSILimitWithDevice(kLamp, [&, d](const JVOTAGeneralRSSIModel& m) { got = m; d(); }, f);
        });
        ASSERT_EQ(a.successes, 1);
        EXPECT_EQ(got.supported, c.supported);
        EXPECT_EQ(got.rssiLimit, c.limit);
    }
    // Switching the account affects every later request, so this check comes after the owner's
    // cases.
    signInAs(member, "member-uid");
    Answer refused = wait([&](auto d, auto f) {
        request->getRSSILimitWithDevice(kLamp, [d](const JVOTAGeneralRSSIModel&) { d(); }, f);
    });
    EXPECT_EQ(refused.failures, 1) << "firmware belongs to the home's owner";
}

} // namespace
