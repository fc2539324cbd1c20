// The device object's firmware operations against the local cloud: the
// record decides between the older calls and the calls by device id; each
// operation answers once, on the main queue, also when cancelled.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include <set>

#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "tools/cloud/CloudFirmwareCalls.h"

namespace {

// Runs the device object's firmware calls against the fixture's local cloud, with both devices
// holding the same two offers, types 0 and 9. SetUp leaves the lamp's record as the base fixture
// made it and replaces the plug's, so one device stands for each family of calls. The tests then
// go through info(), which waits for the module list and hands it back with the answer, and read
// the cloud's own counters and module states to see what a call did there.
class JarvoSmartDeviceFirmwareTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        // Both devices get identical offers, so the tests can hold one set of expected modules
        // against either family of calls.
        for (const char* devId : { kLamp, kPlug })
            cloud->firmware().offerFirmware(devId, Value::array({
                Value::dict({ { "type", 0 }, { "version", "1.2.0" }, { "currentVersion", "1.1.0" }, { "upgradeStatus", 1 } }),
                Value::dict({ { "type", 9 }, { "version", "2.1.0" }, { "currentVersion", "2.0.0" }, { "upgradeStatus", 1 } }),
            }));
        // The plug's Wi-Fi module names a version: it takes the calls by device id.
        addCloudDevice(kPlug, "plug.p", true, Value::dict({ { "moduleMap", Value::dict({ { "wifi",
            Value::dict({ { "isOnline", true }, { "pv", "2.2" }, { "bv", "40.00" }, { "cadv", "1.0.1" } }) } }) } }));
        // The changed plug record has to reach the home cache before a test asks for the device,
        // since the record there picks the calls. The drain lets queued cache work finish first.
        sync(kPlug);
        JVHomeCacheService::sharedInstance()->drain();
    }

    // The success handler fills the local list before it calls done, so the list is complete when
    // the wait ends. It holds that list by reference and must not run after this returns. On a
    // failure the list stays empty and the answer carries the error.
    std::pair<std::vector<JarvoSmartFirmwareUpgradeModel>, Answer> info(JarvoSmartDevice& device)
    {
        std::vector<JarvoSmartFirmwareUpgradeModel> modules;
        Answer a = wait([&](auto done, auto failed) {
            device.getFirmwareUpgradeInfo([&modules, done](const auto& m) { modules = m; done(); }, failed);
        });
        return { modules, a };
    }
};

TEST_F(JarvoSmartDeviceFirmwareTest, TheRecordChoosesTheFamilyOfCalls)
{
    struct Case {
        const char* devId;
        const char* infoApi;
        const char* confirmApi;
    };
    // Each device names the pair of calls it must use, and the two pairs share no name, so a
    // device that took the other family would leave its own counters unchanged.
    const Case cases[] = {
        { kLamp, "s.m.upgrade.info", "s.m.upgrade.confirm" },
        { kPlug, "jarvo.m.device.upgrade.info", "jarvo.m.device.upgrade.confirm" },
    };
    for (const auto& c : cases) {
        auto object = device(c.devId);
        ASSERT_TRUE(object);
        // Counted before the question, because the check below is for exactly one more call,
        // whatever was received earlier.
        std::size_t infos = cloud->receivedCount(c.infoApi);
        auto [modules, asked] = info(*object);
        EXPECT_EQ(asked.successes, 1) << c.devId << ": " << (asked.error ? asked.error->message() : "");
        EXPECT_TRUE(asked.onMain);
        EXPECT_EQ(cloud->receivedCount(c.infoApi), infos + 1) << c.devId;
        ASSERT_EQ(modules.size(), 2u) << c.devId << ": both modules offer firmware";
        // A set, so the order in which the cloud lists the modules does not matter.
        std::set<std::int64_t> types { modules[0].json["type"].intValue(), modules[1].json["type"].intValue() };
        EXPECT_EQ(types, (std::set<std::int64_t> { 0, 9 })) << c.devId;

        Answer confirmed = wait([&](auto d, auto f) { object->upgradeFirmware(9, d, f); });
        EXPECT_EQ(confirmed.successes, 1) << c.devId << ": " << (confirmed.error ? confirmed.error->message() : "");
        EXPECT_EQ(cloud->receivedCalls(c.confirmApi).size(), 1u) << c.devId;
        bool upgrading = false;
        Value started = cloud->firmware().modulesOf(c.devId);
        // Status 2 marks a started upgrade here; the offers began at 1. One module in that state
        // is enough.
        for (const auto& module : started.arrayValue())
            upgrading = upgrading || module["upgradeStatus"].intValue() == 2;
        EXPECT_TRUE(upgrading) << c.devId << ": the cloud started the upgrade";

        Answer reported = wait([&](auto d, auto f) { object->updateDeviceVersion("2.1.0", 9, d, f); });
        EXPECT_EQ(reported.successes, 1);
        // Read afresh from the cloud: the earlier list was taken before the version was reported.
        Value after = cloud->firmware().modulesOf(c.devId);
        for (const auto& module : after.arrayValue())
            if (module["type"].intValue() == 9) {
                EXPECT_EQ(module["currentVersion"], Value("2.1.0")) << c.devId;
            }
    }
}

TEST_F(JarvoSmartDeviceFirmwareTest, RefusalsAndCancellingEndInOneFailure)
{
    // The lamp object is made while a plain member is signed in and kept for the whole test, so
    // the same object is first refused and later served.
    signInAs(member, "member-uid");
    auto lamp = device(kLamp);
    ASSERT_TRUE(lamp);
    auto [none, refused] = info(*lamp);
    EXPECT_EQ(refused.calls(), 1);
    ASSERT_TRUE(refused.error) << "firmware is the owner's business";
    EXPECT_EQ(refused.error->stringCode(), "PERMISSION_DENIED");
    Answer notStarted = wait([&](auto d, auto f) { lamp->upgradeFirmware(0, d, f); });
    ASSERT_TRUE(notStarted.error);
    EXPECT_EQ(notStarted.failures, 1);

    signInAs(owner, "owner-uid");
    lamp->cancelFirmwareRequest(); // nothing to cancel: nothing happens
    // The cancel follows in the same block as the request, before the wait begins. The handlers
    // for success and failure both lead to the same answer, so a second call from either side
    // would show in the count.
    Answer cancelled = wait([&](auto d, auto f) {
        lamp->getFirmwareUpgradeInfo([d](const auto&) { d(); }, f);
        lamp->cancelFirmwareRequest();
    });
    EXPECT_EQ(cancelled.calls(), 1) << "a cancelled call still answers, once";
    EXPECT_TRUE(cancelled.onMain);
    auto [modules, again] = info(*lamp);
    EXPECT_EQ(again.successes, 1) << "the next operation makes a new service";
    EXPECT_EQ(modules.size(), 2u);

    // A device that left the cache answers at once with an error.
    JVHomeCacheService::sharedInstance()->removeDeviceWithDevId(kLamp);
    // The removal must have taken effect before the upgrade is asked for, or the object might
    // still find its record.
    JVHomeCacheService::sharedInstance()->drain();
    Answer gone = wait([&](auto d, auto f) { lamp->upgradeFirmware(0, d, f); });
    ASSERT_TRUE(gone.error);
    EXPECT_EQ(gone.failures, 1);
}

} // namespace
