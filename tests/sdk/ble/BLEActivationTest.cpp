// Activating single Bluetooth LE devices end to end: the kit against nodes
// on the simulated radio and the local cloud, by road (base, secure), each
// run ending once: success, already bound, or an error with its code.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "features/diagnostics/analytics/JVAPM.h"
#include "features/diagnostics/analytics/JVAPMLocalService.h"
#include "features/diagnostics/analytics/JVAPMRemoteService.h"
#include "features/diagnostics/analytics/JVAPMStore.h"
#include "features/diagnostics/analytics/JarvoSmartAPM.h"
#include "foundation/crypto/JVInstallKey.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/log/JVLogger.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/ble/kit/JVBLEBaseMethod.h"
#include "sdk/ble/kit/JVBLELocalEncryption.h"
#include "sdk/ble/kit/JVBLETimeStamp.h"
#include "sdk/ble/kit/JVBLELogEventService.h"
#include "sdk/ble/kit/JVBLENotifications.h"
#include "sdk/ble/kit/JVSmartBLEAPMService.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLEReportService.h"
#include "sdk/ble/kit/JVBLEPlusService.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JarvoSmartBLEDevice.h"
#include "sdk/ble/kit/JarvoSmartBLEWifiActivator.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/sdk/ble/BLEAirWorld.h"
#include "tests/sdk/ble/BLEWifiJoining.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/ble/CloudBleActivationCalls.h"
#include "tools/cloud/ble/CloudBleCalls.h"
#include "tests/support/LogLinesCapture.h"

using namespace bleairtest;

namespace {

// Factory records, the cloud's product and the id cache all use this id. In the cache it follows
// the uuid directly to form the key.
constexpr const char* kActProduct = "blesec.p";

// What the two blocks of one run deliver. Counting the calls instead of setting a flag makes a
// second answer visible. A success fills the record and a failure the error, so a test reads the
// one that fits the count it has checked.
struct ActivationOutcome {
    int successes { 0 };
    int failures { 0 };
    std::shared_ptr<JarvoSmartDeviceModel> record;
    std::optional<NSError> error;
    int calls() const { return successes + failures; }
};

// Time stands still until a helper moves the manual clock, so delays and time-outs in the kit come
// due only inside a wait. A usual test adds a device, waits for its advertisement and then
// activates it, in that order: the cloud needs the factory record first, and the service takes the
// advertisement the scan collected.
class BLEActivationTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        world = std::make_unique<AirWorld>();
        JVBLEKit::start();
        // A cached id lets a pairing skip the register call, as the re-pairing test shows. Ids
        // left by an earlier test would change which calls a run makes, so the list is emptied
        // here and again in TearDown.
        JVBLEActiveService::saveBLEDevIdList(Value::dict());
        CloudHomeStore homes(cloud->store());
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", kActProduct }, { "name", "Secure lamp" },
            { "schemaInfo", Value::dict({ { "schema", activationSchema().toJSON() } }) } })));
        // From here the kit hears the nodes a test adds, and it also brings paired devices back
        // after a lost link. A test that needs a device to stay away has to stop the listening
        // first.
        JVBLEBaseService::sharedInstance()->startListening(true);
    }

    void TearDown() override
    {
        JVBLEActiveService::saveBLEDevIdList(Value::dict());
        // The radio world was made after the base fixture was up, so it goes before the base
        // fixture is taken down.
        world.reset();
        DeviceCloudFixture::TearDown();
    }

    // Point 1 is a switch, point 2 a number from 0 to 1000. Tests publish 300 and 420 to point 2
    // and read them back, so the range has to hold those values. The product stores the schema as
    // JSON text, which is why SetUp turns this list into a string.
    static Value activationSchema()
    {
        return Value::array({ Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" },
                                  { "property", Value::dict({ { "type", "bool" } }) } }),
            Value::dict({ { "id", 2 }, { "code", "bright" }, { "mode", "rw" }, { "type", "obj" },
                { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 }, { "scale", 0 } }) } }) });
    }

    // The same factory record in the cloud and on the node; `nodeKey` lets
    // the node hold another factory key than the cloud knows.
    void addDevice(const std::string& uuid, const std::string& family, const std::string& pv = "3.2",
        const std::string& nodeKey = kFactoryKey, bool showsAuthKey = true, bool asksTime = false,
        const std::vector<int>& silent = {})
    {
        Value r = Value::dict({ { "uuid", uuid }, { "productId", kActProduct }, { "family", family },
            { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:09" }, { "devId", "" }, { "pv", pv } });
        ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
        Value node = r;
        // The auth key is worked out from the record the cloud holds. The factory key is replaced
        // after that, so a node with another factory key still shows the auth key the cloud
        // expects, and the run gets as far as the pairing before it is refused.
        node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
        node.set("factoryKey", nodeKey);
        node.set("bound", false);
        // A node that shows no auth key ends a run differently by family: a base device runs into
        // the run's time-out, a plus device fails at once with the DeviceInfo code.
        node.set("noAuthKey", !showsAuthKey);
        node.set("asksTime", asksTime);
        Value quiet = Value::array();
        // The node gives no reply to the command numbers listed here. With 0x05, for example, a
        // base device leaves the password command open and the run ends with the Password code.
        for (int command : silent)
            quiet.append(command);
        node.set("silent", quiet);
        // Kept so that a test can stop this node and start it again with changed fields, as the
        // analytics test does. The next addDevice overwrites both values.
        lastNode = node;
        lastNodes = world->addNodes({ node });
    }

    // The node addDevice started last: its record and its place in the world.
    Value lastNode;
    std::size_t lastNodes { 0 };

    // Waits until the scan lists the uuid as unbound, then returns that entry. An ASSERT_ cannot
    // be used in a function that returns a value, so a device never heard gives a recorded failure
    // and an empty model, and the caller goes on with it.
    JVBLEAdvModel advertised(const std::string& uuid)
    {
        auto status = JVBLEStatusService::sharedInstance();
        EXPECT_TRUE(waitMovingClock([&] { return status->getUnactivedDeviceWithKey(uuid) != nullptr; }))
            << world->kitRadio();
        for (const auto& adv : status->getUnActivedListInfo())
            if (adv.uuid == uuid)
                return adv;
        return {};
    }

    // Moves the clock in steps of 10 ms until the condition holds. The condition is tested again
    // and again, so it may also act, for instance cut a link when the progress passes a mark. The
    // steps are small next to the fifth of a second that one test measures.
    bool waitMovingClock(const std::function<bool()>& done, double seconds = 30)
    {
        return testsupport::waitMovingClock(*clock, done, 0.01, seconds);
    }

    // Returns without waiting, for tests that have to act while the run is under way. The blocks
    // share ownership of the outcome, so an answer that comes after the test has stopped waiting
    // still has a valid place to go.
    std::shared_ptr<ActivationOutcome> start(JVBLEActiveService& service, const JVBLEAdvModel& adv)
    {
        auto out = std::make_shared<ActivationOutcome>();
        service.activeBLE(adv, homeId,
            [out](const std::shared_ptr<JarvoSmartDeviceModel>& record) {
                out->successes++;
                out->record = record;
            },
            [out](const NSError& e) {
                out->failures++;
                out->error = e;
            });
        return out;
    }

    // The result is a snapshot taken after settle(): a second answer within those 1.5 s is
    // counted, one after the return is not. A test that has to count later answers uses start()
    // and keeps the shared outcome.
    ActivationOutcome activate(JVBLEActiveService& service, const JVBLEAdvModel& adv)
    {
        auto out = start(service, adv);
        EXPECT_TRUE(waitMovingClock([&] { return out->calls() > 0; }));
        settle();
        return *out;
    }

    // Past any answer still due: a second answer would show. The clock
    // moves only once the air and the cloud are quiet.
    void settle() { testsupport::advanceInSteps(*clock, 1.5, 0.05); }

    // Follows the cloud's own link from the factory document to the device it names. An empty
    // devId means the device is bound to no home; that, an unknown uuid and a device record
    // already deleted all give nullopt.
    std::optional<CloudDevice> cloudDeviceOf(const std::string& uuid)
    {
        auto record = cloud->store().document("ble-factory", uuid);
        if (!record || (*record)["devId"].stringValue().empty())
            return std::nullopt;
        return cloud->store().device((*record)["devId"].stringValue());
    }

    std::unique_ptr<AirWorld> world;
};

} // namespace

// Covers the successful path of the three families, the secure one under two protocol versions.
// After the pairing the same id has to be found in the returned record, the cloud, the home cache
// and the online list; then a data point goes out to the device and comes back.
TEST_F(BLEActivationTest, EachRoadActivatesIntoTheHomeAndTheDeviceAnswersAfterwards)
{
    struct Road {
        const char* uuid;
        const char* family;
        const char* pv;
    };
    const Road roads[] = { { "klvbase0001", "base", "3.2" }, { "klvsec00001", "secure", "3.2" },
        { "klvsec00002", "secure", "3.3" }, { "klvplus0001", "plus", "3.2" } };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.uuid);
        addDevice(road.uuid, road.family, road.pv);
        auto service = std::make_shared<JVBLEActiveService>();
        ActivationOutcome out = activate(*service, advertised(road.uuid));
        ASSERT_EQ(out.successes, 1) << (out.error ? out.error->message() : "");
        EXPECT_EQ(out.calls(), 1);
        ASSERT_TRUE(out.record);
        std::string devId = out.record->devId();
        ASSERT_FALSE(devId.empty());
        auto cloudDevice = cloudDeviceOf(road.uuid);
        ASSERT_TRUE(cloudDevice);
        EXPECT_EQ(cloudDevice->devId, devId);
        EXPECT_EQ(cloudDevice->homeId, homeId);
        EXPECT_TRUE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId));
        EXPECT_TRUE(JVBLEOnlineStatus::sharedInstance()->isOnline(devId));

        // The paired device takes data points and its report reaches the cache.
        auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
        ASSERT_TRUE(device);
        auto published = std::make_shared<int>(0);
        device->publishDps(Value::dict({ { "2", 300 } }), [published] { ++*published; },
            [](const NSError& e) { ADD_FAILURE() << e.message(); });
        // The success block says that the command was taken; the cached 300 says that the device's
        // report came back. They arrive separately, so the wait asks for both and does not depend
        // on which is first.
        EXPECT_TRUE(waitMovingClock([&] {
            auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
            return *published == 1 && record && record->dps()["2"].intValue() == 300;
        }));
        if (std::string(road.family) != "base") {
            // The secure and plus roads forward reports to the cloud themselves.
            EXPECT_TRUE(waitMovingClock([&] { return cloud->receivedCount("jarvo.m.device.dp.report") > 0; }));
            EXPECT_TRUE(waitMovingClock([&] { return cloud->receivedCount("jarvo.m.device.update") > 0; }))
                << "the cloud hears the device's versions";
        }
        // A cancel after success changes nothing.
        service->onActiveCancel();
        settle();
        EXPECT_EQ(out.calls(), 1);
        // The cancel came after the record was handed over, so it must not roll the device back
        // out of the cloud.
        EXPECT_TRUE(cloud->store().device(devId));
    }
}

namespace {

// The kit's log lines while it lives; lines may come from any thread.
class KitLogLines {
public:
    std::vector<std::string> lines() const { return m_capture.lines(); }
    // Compares the beginning of a line, so a caller can leave out a part that varies, such as the
    // offset at the end.
    bool has(const std::string& start) const
    {
        auto all = lines();
        return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.starts_with(start); });
    }
    // The lines that begin with `start`, with their levels.
    std::vector<std::pair<std::string, std::int64_t>> starting(const std::string& start) const
    {
        std::vector<std::pair<std::string, std::int64_t>> out;
        // The entries are read instead of the plain lines because they carry the level, which the
        // packet checks compare with 0.
        for (const auto& entry : m_capture.entries())
            if (std::string line = entry["message"].stringValue(); line.starts_with(start))
                out.emplace_back(line, entry["level"].intValue());
        return out;
    }
    // No line holds `secret`.
    bool keeps(const std::string& secret) const
    {
        // True when nothing was logged at all, so this check needs a has() on the same run to show
        // that there were lines to search.
        auto all = lines();
        return std::none_of(all.begin(), all.end(), [&](const std::string& l) { return l.find(secret) != std::string::npos; });
    }

private:
    testsupport::LogLinesCapture m_capture;
};

} // namespace

// Each road's log says where a run got to, and never a key.
TEST_F(BLEActivationTest, EachRoadLogsItsHandOverAndNoKey)
{
    const struct {
        const char* uuid;
        const char* family;
        const char* handedOver;
    } roads[] = {
        { "klvbaselog01", "base", "BLE ACTIVE SUCCESS FRM_ALL_DP_QUERY" },
        { "klvpluslog01", "plus", "BLE ACTIVE SUCCESS FRM_ALL_DP_QUERY" },
        { "klvseclog001", "secure", "BLE SECRET ==> ACTIVE SUCCESS FRM_ALL_DP_QUERY" },
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.family);
        addDevice(road.uuid, road.family);
        // The capture lives for one turn of the loop. A line written for an earlier road cannot
        // satisfy the checks of this one.
        KitLogLines logged;
        auto service = std::make_shared<JVBLEActiveService>();
        ActivationOutcome out = activate(*service, advertised(road.uuid));
        ASSERT_EQ(out.successes, 1) << (out.error ? out.error->message() : "");
        settle();
        EXPECT_TRUE(logged.has(road.handedOver));
        // The start line is expected from the secure road and has to be missing for the other two,
        // so the result is compared with the family test instead of being required.
        EXPECT_EQ(logged.has("  --- ble config start"), std::string(road.family) == "secure");
        EXPECT_TRUE(logged.keeps(kFactoryKey));
        std::string localKey = out.record->localKey();
        // The password is the first six characters of the local key. The length check also keeps
        // out an empty key: an empty text is found in any line, and the check would fail for no
        // leak.
        if (localKey.size() >= 6) {
            EXPECT_TRUE(logged.keeps(localKey.substr(0, 6))) << "the pairing password";
        }
    }
}

TEST_F(BLEActivationTest, ADeviceWithoutAClockGetsTheCloudsTimeInItsFamilysCalendar)
{
    // Half an hour off the hour, so a local and a UTC calendar differ in
    // hour and minute; the zone and the stored time go back afterwards.
    struct Restore {
        // A failed ASSERT_ leaves the test at once, so the clean-up sits in a destructor.
        // Otherwise the shifted zone and the stored time would reach the tests that follow.
        ~Restore()
        {
            NSTimeZone::setDefaultTimeZone(std::nullopt);
            JVBLELocalEncryption::saveLocalEncryptionUserDefalutDouble(0, JVBLETimeStamp::kStoreKey);
        }
    } restore;
    // 5 hours and 30 minutes are 19800 s. An instant at 12:00 UTC reads 17:30 in this zone, so an
    // answer in the wrong calendar cannot match the expected bytes.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(5 * 3600 + 1800));
    struct Road {
        const char* uuid;
        const char* family;
        bool utc;
    };
    const Road roads[] = { { "klvbase0007", "base", false }, { "klvplus0007", "plus", false },
        { "klvsec00007", "secure", true } };
    // nodeLine takes a node's place in the world. One node is added per road, so the index moves
    // on with the loop, after the line has been read.
    std::size_t node = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.uuid);
        // Clears the time the previous road stored. A value above 0 later on was therefore stored
        // during this run.
        JVBLELocalEncryption::saveLocalEncryptionUserDefalutDouble(0, JVBLETimeStamp::kStoreKey);
        std::size_t asked = cloud->receivedCount("jarvo.p.time.get");
        addDevice(road.uuid, road.family, "3.2", kFactoryKey, true, true);
        auto service = std::make_shared<JVBLEActiveService>();
        ActivationOutcome out = activate(*service, advertised(road.uuid));
        ASSERT_EQ(out.successes, 1) << (out.error ? out.error->message() : "");
        std::string line;
        EXPECT_TRUE(waitMovingClock([&] {
            // Asks until a line comes, then stops asking, so the line once read is not replaced by
            // a later, empty result.
            if (line.empty())
                line = world->nodeLine(node);
            return !line.empty();
        })) << "the device's time request is answered";
        ++node;
        EXPECT_GT(cloud->receivedCount("jarvo.p.time.get"), asked) << "the time is the cloud's";
        double seconds = JVBLELocalEncryption::getLocalEncryptionUserDefalutDouble(JVBLETimeStamp::kStoreKey);
        ASSERT_GT(seconds, 0);
        // The expected bytes are built from the seconds the kit stored, not from the test's clock:
        // with offset 0 for the secure family and 19800 for the other two. The device must have
        // been told exactly that instant.
        Bytes body = JVBLETimeStamp::calendarBytes(seconds, road.utc ? 0 : 5 * 3600 + 1800);
        body.push_back(0x02);
        body.push_back(0x12);
        EXPECT_EQ(line, std::string("blenode time ") + road.uuid + " " + hexEncode(body));
    }
}

TEST_F(BLEActivationTest, ThePlusRoadHandsTheRecordOverAtOnceTheOthersAFifthOfASecondLater)
{
    struct Road {
        const char* uuid;
        const char* family;
        bool atOnce;
    };
    const Road roads[] = { { "klvbase0008", "base", false }, { "klvplus0008", "plus", true },
        { "klvsec00008", "secure", false } };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.uuid);
        addDevice(road.uuid, road.family);
        auto service = std::make_shared<JVBLEActiveService>();
        auto out = start(*service, advertised(road.uuid));
        // From the moment the refreshed record is in the home.
        std::optional<double> refreshed;
        ASSERT_TRUE(waitMovingClock([&] {
            // Tested at every 10 ms step, so this is the first step at which the record was seen
            // in the home. The wait measured from it is exact to about one step, far below the
            // delay it is compared with.
            if (!refreshed && JVBLEBaseMethod::getDeviceModelWithUUID(road.uuid))
                refreshed = clock->monotonicNow();
            return out->calls() > 0;
        }, 30));
        ASSERT_EQ(out->successes, 1) << (out->error ? out->error->message() : "");
        ASSERT_TRUE(refreshed);
        double waited = clock->monotonicNow() - *refreshed;
        // The plus road has to stay under the delay, the others have to reach it. Clock readings
        // are sums of many small steps, and the 1e-9 takes up their rounding.
        if (road.atOnce)
            EXPECT_LT(waited, JVBLEActiveService::kQueryDelaySeconds);
        else
            EXPECT_GE(waited, JVBLEActiveService::kQueryDelaySeconds - 1e-9);
        settle();
    }
}

TEST_F(BLEActivationTest, AFirstSecurePairingSaysTheDeviceIsReachableAndItsGatewayLeavingTakesItsLink)
{
    std::vector<Value> entries;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification,
        [&entries](const NSNotification& n) {
            if (n.userInfo["event"].stringValue() == kBLEAPMEvent)
                entries.push_back(n.userInfo["attributes"]);
        });
    addDevice("klvsecgw0001", "secure");
    auto service = std::make_shared<JVBLEActiveService>();
    ActivationOutcome out = activate(*service, advertised("klvsecgw0001"));
    ASSERT_EQ(out.successes, 1) << (out.error ? out.error->message() : "");
    std::string devId = out.record->devId();
    // The block writes into a local vector by reference, so the observer is removed, by its
    // owner's address, before that vector goes out of scope.
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    // Counts by entry type and by device id, so an entry about another device does not make up for
    // a missing one. Exactly one of each type is wanted: zero means the event was lost, two that
    // one pairing was told twice.
    auto typed = [&](int type) {
        return std::count_if(entries.begin(), entries.end(), [&](const Value& e) {
            return e["type"].intValue() == type && e["devId"].stringValue() == devId;
        });
    };
    EXPECT_EQ(typed(2), 1) << "the paired device is reachable";
    EXPECT_EQ(typed(1), 1) << "and activated";

    auto status = JVBLEStatusService::sharedInstance();
    ASSERT_TRUE(status->getActivedDeviceWithKey("klvsecgw0001"));
    // Held here because the registry drops its entry when the link ends, and the peripheral is
    // still needed afterwards to see that the radio link itself is down.
    auto wns = status->getActivedDeviceWithKey("klvsecgw0001");
    // Not listening, so the kit does not bring the device it lets go back at once.
    JVBLEBaseService::sharedInstance()->stopListening(false);
    // A gateway without an id is none: the device stays.
    JVBLESecurityService::sharedInstance()->gatewayRemoved("");
    settle();
    EXPECT_TRUE(status->getActivedDeviceWithKey("klvsecgw0001"));
    // The device itself leaves as a gateway: its link goes, as the
    // device tools post it.
    JVDeviceUtils::gatewayRemoved(devId, std::to_string(homeId));
    // Both have to happen: the registry forgets the device and the radio link closes. A forgotten
    // entry with a live link would leave the device occupied, and other apps could not reach it.
    EXPECT_TRUE(waitMovingClock([&] {
        return !status->getActivedDeviceWithKey("klvsecgw0001") && (!wns->peripheral() || !wns->peripheral()->isConnected());
    }));
    EXPECT_FALSE(JVBLEOnlineStatus::sharedInstance()->isOnline(devId));
}

TEST_F(BLEActivationTest, APairingAndEachReconnectCountTheDeviceReachableOnce)
{
    const std::pair<const char*, const char*> roads[] = { { "klvsecreach1", "secure" }, { "klvplureach1", "plus" } };
    for (const auto& [uuid, family] : roads) {
        SCOPED_TRACE(family);
        std::vector<Value> entries;
        auto owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification,
            [&entries](const NSNotification& n) {
                if (n.userInfo["event"].stringValue() == kBLEAPMEvent)
                    entries.push_back(n.userInfo["attributes"]);
            });
        addDevice(uuid, family);
        auto service = std::make_shared<JVBLEActiveService>();
        ActivationOutcome out = activate(*service, advertised(uuid));
        ASSERT_EQ(out.successes, 1) << (out.error ? out.error->message() : "");
        std::string devId = out.record->devId();
        // Counts over the whole life of the device, not since the last call: 1 after the pairing,
        // 2 after one reconnect. The settle inside gives a doubled entry the time to show before
        // the count is taken.
        auto reachable = [&] {
            settle();
            return std::count_if(entries.begin(), entries.end(), [&](const Value& e) {
                return e["type"].intValue() == 2 && e["devId"].stringValue() == devId;
            });
        };
        EXPECT_EQ(reachable(), 1) << "the first pairing";
        auto status = JVBLEStatusService::sharedInstance();
        EXPECT_TRUE(world->control("cut " + AirWorld::centralAddress() + " " + uuid));
        // The loss has to be seen first. Right after the cut the old entry may still stand in the
        // registry, and the wait below would then pass without a reconnect.
        ASSERT_TRUE(waitMovingClock([&] { return !JVBLEOnlineStatus::sharedInstance()->isOnline(devId); }));
        ASSERT_TRUE(waitMovingClock([&] { return status->getActivedDeviceWithKey(uuid) != nullptr; }));
        EXPECT_EQ(reachable(), 2) << "one more for the reconnect";
        NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    }
}

TEST_F(BLEActivationTest, EarlyEndsRefusalsAndBindingsEndTheRunOnceWithTheirCode)
{
    // AlreadyBound is the odd one out: it ends in the success block, with a record that carries an
    // errorCode and an empty device id. Its code of 0 in the table is not compared with anything.
    enum class How { AlreadyBound, TimeOut, RadioOff, Refused, Cancelled, PasswordLost };
    struct Case {
        const char* uuid;
        const char* family;
        How how;
        long code;
    };
    const Case cases[] = {
        { "klvsecbound1", "secure", How::AlreadyBound, 0 },
        { "klvbasbound1", "base", How::AlreadyBound, 0 },
        // A base device that shows no auth key cannot be registered: the
        // time-out ends its run.
        { "klvbastime01", "base", How::TimeOut, JVBLEActiveError::Timeout },
        { "klvsecradio1", "secure", How::RadioOff, JVBLEActiveError::BluetoothOff },
        { "klvseccanc01", "secure", How::Cancelled, JVBLEActiveError::Cancel },
        { "klvsecrefus1", "secure", How::Refused, JVBLEActiveError::Pair },
        { "klvbasrefus1", "base", How::Refused, JVBLEActiveError::Pair },
        // The password command never gets its answer: not a refusal.
        { "klvbaspwd001", "base", How::PasswordLost, JVBLEActiveError::Password },
        { "klvplsbound1", "plus", How::AlreadyBound, 0 },
        { "klvplscanc01", "plus", How::Cancelled, JVBLEActiveError::Cancel },
        // The node answers 01 to a pair request with another login key.
        { "klvplsrefus1", "plus", How::Refused, JVBLEActiveError::Pair },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        // The node is made to fit the case: a refusal is a factory key other than the cloud's, a
        // time-out is a node without an auth key, and a lost password is a node silent on command
        // 0x05. The remaining cases use an ordinary node and change something around it.
        addDevice(c.uuid, c.family, "3.2", c.how == How::Refused ? "ffffffffffffffff" : kFactoryKey,
            c.how != How::TimeOut, false, c.how == How::PasswordLost ? std::vector<int> { 0x05 } : std::vector<int> {});
        if (c.how == How::AlreadyBound) {
            // Another account's home holds the device.
            CloudHome other;
            other.ownerUid = "member-uid";
            other.name = "Elsewhere";
            std::int64_t otherHome = *cloud->store().createHome(other);
            CloudDevice held;
            held.devId = std::string("held-") + c.uuid;
            held.homeId = otherHome;
            held.name = "Their lamp";
            held.productId = kActProduct;
            ASSERT_TRUE(cloud->store().putDevice(held));
            // The devId in the factory document is what ties this uuid to the other account's
            // device. Without it the cloud would take the device as free and register it.
            Value record = *cloud->store().document("ble-factory", c.uuid);
            record.set("devId", held.devId);
            ASSERT_TRUE(cloud->store().putDocument("ble-factory", c.uuid, record));
        }
        JVBLEAdvModel adv = advertised(c.uuid);
        auto service = std::make_shared<JVBLEActiveService>();
        // In these two cases the register call is held back at the cloud. The run is then surely
        // under way, and cannot finish, when the radio goes off or the cancel comes.
        bool holds = c.how == How::RadioOff || c.how == How::Cancelled;
        if (holds)
            cloud->injectFault(CloudFault::make("jarvo.m.device.register", CloudFault::Kind::Hold));
        auto out = start(*service, adv);
        if (c.how == How::TimeOut) {
            // Up to just before the run's bound nothing ends it. The kit's
            // own steps (the connection, the device's information) run on
            // its queues: each is done before the clock moves on, or its
            // own time-out would end the run first.
            for (double moved = 0; moved < JVBLEActiveService::kTimeoutSeconds - 0.5; moved += 0.1) {
                testsupport::settleWork();
                clock->advance(0.1);
            }
            testsupport::settleWork();
            ASSERT_EQ(out->calls(), 0) << (out->error ? out->error->message() : "");
            // The loop stopped half a second before the bound. With a bound of 20 s this step goes
            // from about 19.5 s to 20.5 s, so the run's own time-out is what ends it.
            clock->advance(1);
        }
        if (holds) {
            ASSERT_TRUE(waitMovingClock([&] { return cloud->heldCount() > 0; }));
            if (c.how == How::RadioOff)
                NSNotificationCenter::defaultCenter().post(kNotificationBLEBluetoothClose);
            else
                service->onActiveCancel();
            // The clock is not moved here. The run has to end because of the event itself; an end
            // that needed a time-out would not show.
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return out->calls() > 0; }, 5.0));
            // The register call is answered after its run is over. That late answer must neither
            // reach the blocks nor leave a device behind in the home.
            cloud->releaseHeld();
        }
        ASSERT_TRUE(waitMovingClock([&] { return out->calls() > 0; }));
        settle();
        // One more cancel after the end: the count below would be 2 if the run still held its
        // blocks.
        service->onActiveCancel();
        settle();
        EXPECT_EQ(out->calls(), 1) << "a run ends once";
        if (c.how == How::AlreadyBound) {
            ASSERT_EQ(out->successes, 1);
            ASSERT_TRUE(out->record);
            EXPECT_EQ(out->record->originJson()["errorCode"].stringValue(), "DEVICE_ALREADY_BIND");
            EXPECT_EQ(out->record->devId(), "") << "another account's id is its own";
            EXPECT_EQ(out->record->name(), "Secure lamp");
            // The other account's device is looked up under its own id, because the record the run
            // returned leaves that id empty.
            EXPECT_TRUE(cloud->store().device(std::string("held-") + c.uuid)) << "nothing of theirs changes";
            continue;
        }
        ASSERT_EQ(out->failures, 1);
        ASSERT_TRUE(out->error);
        EXPECT_EQ(out->error->code(), c.code);
        // Nothing of the run stays in the home.
        EXPECT_TRUE(waitMovingClock([&] { return !cloudDeviceOf(c.uuid); }, 10)) << "rolled back";
    }
}

// A family the kit has no road for starts nothing: no block, no time-out,
// nothing kept for a later cancel, not a word to the device or the cloud.
TEST_F(BLEActivationTest, AnUnknownFamilyStartsNoRunAtAll)
{
    addDevice("klvbaseodd1", "base");
    JVBLEAdvModel adv = advertised("klvbaseodd1");
    // A base node advertises type 2. None of the types tried below is 2, so the copy differs from
    // the real advertisement in that one field.
    ASSERT_EQ(adv.bleType, 2);
    auto service = std::make_shared<JVBLEActiveService>();
    for (int bleType : { 0, 1, 4, 6, 12 }) {
        SCOPED_TRACE(bleType);
        JVBLEAdvModel odd = adv;
        odd.bleType = bleType;
        auto out = start(*service, odd);
        // 25 s is past the bound of 20 s, so a run that had started would have ended by now. No
        // answer therefore means that there was no run, not a slow one.
        testsupport::advanceInSteps(*clock, 25, 0.5);
        EXPECT_EQ(out->calls(), 0) << "past the 20 s time-out";
        service->onActiveCancel();
        settle();
        EXPECT_EQ(out->calls(), 0) << "no blocks were kept";
        EXPECT_EQ(cloud->receivedCount("jarvo.m.device.register"), 0u);
    }
    // The same device under its own family does pair: the world could tell.
    ActivationOutcome out = activate(*service, adv);
    EXPECT_EQ(out.successes, 1) << (out.error ? out.error->message() : "");
}

// One device is paired, removed and paired again with the cached id in three states. An id the
// cloud still accepts is used again without a register call. A retired id leads to one register
// call and a new id. An id the cloud does not know also leads to one register call, but the cloud
// then gives back the id the device had before.
TEST_F(BLEActivationTest, RePairingKeepsTheIdAndAStaleCachedIdRegistersAnew)
{
    addDevice("klvsecrepair", "secure");
    auto service = std::make_shared<JVBLEActiveService>();
    ActivationOutcome first = activate(*service, advertised("klvsecrepair"));
    ASSERT_EQ(first.successes, 1) << (first.error ? first.error->message() : "");
    std::string devId = first.record->devId();

    struct Case {
        const char* what;
        std::function<void()> before;
        bool sameId;
        std::size_t registers;
    };
    const Case cases[] = {
        { "the cached id", [] {}, true, 0 },
        { "reset to factory (1508)",
            [&] { ASSERT_TRUE(CloudBleActivationCalls::retireDeviceId(*cloud, "klvsecrepair")); }, false, 1 },
        { "unknown to the cloud (1520)",
            [&] {
                Value cache = JVBLEActiveService::getBLEDevIdList();
                // The key is the uuid followed by the product id with nothing between them, here
                // "klvsecrepairblesec.p".
                cache.set(std::string("klvsecrepair") + kActProduct, "ble-nosuchdevice");
                JVBLEActiveService::saveBLEDevIdList(cache);
            },
            true, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The user removes the device; it forgets its binding.
        std::string before = cloudDeviceOf("klvsecrepair") ? cloudDeviceOf("klvsecrepair")->devId : devId;
        auto device = JarvoSmartDevice::deviceWithDeviceId(before);
        ASSERT_TRUE(device);
        auto removed = std::make_shared<int>(0);
        device->remove([removed] { ++*removed; }, [](const NSError& e) { ADD_FAILURE() << e.message(); });
        ASSERT_TRUE(waitMovingClock([&] { return *removed == 1; }));
        ASSERT_FALSE(cloud->store().device(before));
        c.before();
        // The received calls are forgotten here, after the removal and the case's own preparation,
        // so the register count below belongs to this pairing alone.
        cloud->clearReceived();
        // Paired from what the device advertises after it forgot its
        // binding, not from a record the scan kept from before.
        JVBLEStatusService::sharedInstance()->removeUnactivedDeviceWithKey("klvsecrepair");
        auto again = std::make_shared<JVBLEActiveService>();
        ActivationOutcome out = activate(*again, advertised("klvsecrepair"));
        // The error's domain and code too: its message can be empty.
        ASSERT_EQ(out.successes, 1) << (out.error ? out.error->domain() + " " + std::to_string(out.error->code()) + " "
                                              + out.error->message()
                                        : "no answer");
        EXPECT_EQ(out.calls(), 1);
        EXPECT_EQ(out.record->devId() == before, c.sameId) << out.record->devId() << " vs " << before;
        EXPECT_EQ(cloud->receivedCount("jarvo.m.device.register"), c.registers);
        // Whichever way the id was found, the cache has to hold the one now in use, or the next
        // pairing would start from a stale id again.
        EXPECT_EQ(JVBLEActiveService::getBLEDevIdList()[std::string("klvsecrepair") + kActProduct].stringValue(),
            out.record->devId());
    }
}

// A command the device leaves unanswered (the node takes a network-error
// frame silently) fails on its time-out; once the kit
// lets the device go (a reset, a logout) nothing of its link stays alive.
TEST_F(BLEActivationTest, ACommandThatTimesOutLeavesNothingOfTheDeviceOnceTheKitLetsItGo)
{
    const std::string uuid = "klvsecmute01";
    addDevice(uuid, "secure");
    auto service = std::make_shared<JVBLEActiveService>();
    ActivationOutcome out = activate(*service, advertised(uuid));
    ASSERT_EQ(out.successes, 1) << (out.error ? out.error->message() : "");
    // A weak reference, so the test does not keep the link alive itself. If it has not expired at
    // the end, something in the kit still holds the link.
    std::weak_ptr<JVBLEWriteNotifyService> link = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid);
    ASSERT_FALSE(link.expired());
    auto answers = std::make_shared<int>(0);
    auto errors = std::make_shared<std::vector<long>>();
    // Taken before the command is sent. The time measured can then be longer than the command's
    // own wait but not shorter, which makes the check against the time-out a fair lower bound.
    double sent = Clock::current().monotonicNow();
    JVBLESecurityService::sharedInstance()->publishCommandWithUUID(uuid, JVBLESecureCommand::NetworkError, { 0x00 },
        [answers](const Bytes&) { ++*answers; }, [errors](const NSError& e) { errors->push_back(e.code()); });
    // The clock moves in steps with real waits between them, so the writer
    // has started the request (and its time-out) before the clock passes it.
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !errors->empty(); }, 0.1, 60));
    EXPECT_GE(Clock::current().monotonicNow() - sent, JVBLEWriteService::kTimeout) << "not before its time-out";
    settle();
    EXPECT_EQ(*answers, 0);
    EXPECT_EQ(*errors, std::vector<long> { JVBLEWriteService::kTimeoutCode }) << "ends once, on its time-out";
    JVBLEBaseService::resetShared();
    // Blocks still waiting on the run loop can hold a share of the link, so they run and go before
    // the reference is checked.
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(link.expired()) << "the failed command keeps the device's link alive";
}

// The firmware upgrade sends its commands from a worker thread while the
// main thread sends others (a query after a reconnect). The device drops a
// frame numbered below one it already took, so frames sealed on several threads
// must reach the radio in their numbers' order, or one goes unanswered.
TEST_F(BLEActivationTest, CommandsSentFromSeveralThreadsAtOnceAreAllAnswered)
{
    const std::string uuid = "klvsecboth01";
    addDevice(uuid, "secure");
    auto service = std::make_shared<JVBLEActiveService>();
    ActivationOutcome out = activate(*service, advertised(uuid));
    ASSERT_EQ(out.successes, 1) << (out.error ? out.error->message() : "");
    constexpr int kEach = 200;
    // Answers and failures come on the main queue.
    auto answers = std::make_shared<int>(0);
    auto errors = std::make_shared<std::vector<std::string>>();
    auto security = JVBLESecurityService::sharedInstance();
    auto send = [&] {
        // The blocks share ownership of the two counters, so a late answer stays valid. Everything
        // else the lambda uses is borrowed from the test, and that is why the workers have to be
        // joined before the test can end.
        security->publishCommandWithUUID(uuid, JVBLESecureCommand::DeviceInfo, {}, [answers](const Bytes&) { ++*answers; },
            [errors](const NSError& e) { errors->push_back(e.message()); });
    };
    std::atomic<bool> go { false };
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w)
        workers.emplace_back([&] {
            // The workers spin until the flag is set, so all three senders start close together
            // and compete for the frame numbers. Started one after the other, the first could be
            // done before the last began.
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                send();
        });
    go = true;
    for (int i = 0; i < kEach; ++i)
        send();
    // Joining says that the commands were handed over, not that they were answered. The answers
    // are waited for separately below.
    for (auto& w : workers)
        w.join();
    // Three senders with 200 commands each make 600 ends. Failures count as well, so a failed
    // command shows up with its text and not merely as a wait that ran out.
    ASSERT_TRUE(waitMovingClock([&] { return *answers + int(errors->size()) == 3 * kEach; }, 60))
        << *answers << " answered, " << errors->size() << " failed";
    EXPECT_EQ(*answers, 3 * kEach);
    EXPECT_EQ(*errors, std::vector<std::string> {});
}

TEST_F(BLEActivationTest, TheCloudGivesKeysOnlyForManufacturedDevicesAndActivatesOnlyIntoOwnHomes)
{
    addDevice("klvseccloud1", "secure");
    auto service = std::make_shared<JVBLEActiveService>();
    // Each entry calls one cloud method of the service directly, without a link to the device, to
    // see what the cloud itself allows. An errorCode of null means that the call has to succeed.
    struct Call {
        const char* what;
        std::function<void(JVBLEActiveService::Answer, JVBLEActiveService::Failure)> run;
        const char* errorCode;
    };
    JVBLEAdvModel unknown;
    unknown.uuid = "klvnotmade01";
    JVBLEAdvModel made;
    made.uuid = "klvseccloud1";
    made.productId = kActProduct;
    const Call calls[] = {
        { "key of an unknown device", [&](auto ok, auto failed) { service->fetchEncryptionKeyFromServe(unknown, homeId, ok, failed); },
            "NOT_EXISTS" },
        { "register with a wrong key",
            [&](auto ok, auto failed) { service->registerDevice("klvseccloud1", "0011223344556677", kActProduct, "1.0", ok, failed); },
            "PERMISSION_DENIED" },
        { "activate into a home of nobody's",
            [&](auto ok, auto failed) {
                service->activeDevice("ble-x", 987654, "k", kActProduct, "3.2", "1.0", "2.0", ok, failed);
            },
            "PERMISSION_DENIED" },
        { "name of a device", [&](auto ok, auto failed) { service->queryDeviceNameWithUUID("klvseccloud1", kActProduct, ok, failed); },
            nullptr },
        { "key of a made device", [&](auto ok, auto failed) { service->fetchEncryptionKeyFromServe(made, 0, ok, failed); },
            nullptr },
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        auto answers = std::make_shared<std::vector<Value>>();
        auto errors = std::make_shared<std::vector<NSError>>();
        c.run([answers](const Value& v) { answers->push_back(v); }, [errors](const NSError& e) { errors->push_back(e); });
        ASSERT_TRUE(waitMovingClock([&] { return answers->size() + errors->size() > 0; }));
        settle();
        // Counted after settling: one call gives one end, either an answer or an error, and not
        // both.
        EXPECT_EQ(answers->size() + errors->size(), 1u);
        if (c.errorCode) {
            ASSERT_EQ(errors->size(), 1u);
            EXPECT_EQ(errors->front().stringCode(), c.errorCode);
        } else {
            ASSERT_EQ(answers->size(), 1u);
        }
        if (std::string(c.what) == "name of a device") {
            EXPECT_EQ(answers->front()["devName"].stringValue(), "Secure lamp");
        }
        if (std::string(c.what) == "key of a made device") {
            EXPECT_EQ(answers->front()["encryptedAuthKey"].stringValue().size(), 32u);
            EXPECT_EQ(answers->front()["random"].stringValue().size(), 32u);
        }
    }
    // Signed out, nothing is told.
    JarvoUser::clearUserInfo();
    auto errors = std::make_shared<int>(0);
    service->fetchEncryptionKeyFromServe(made, homeId, [](const Value&) { ADD_FAILURE(); }, [errors](const NSError&) { ++*errors; });
    EXPECT_TRUE(waitMovingClock([&] { return *errors == 1; }));
}

namespace {

// The progress values the kit posts for an upgrade.
class UpgradeProgressWatch {
public:
    UpgradeProgressWatch()
    {
        // The block holds this object's address, so the watch must stay where it is while
        // registered. The destructor takes the observer out before the values go.
        NSNotificationCenter::defaultCenter().addObserver(m_owner, kNotificationBLEUpgradeProgress,
            [this](const NSNotification& n) { values.push_back(int(JVNotificationPayload::valueOf(n).intValue())); });
    }
    ~UpgradeProgressWatch() { NSNotificationCenter::defaultCenter().removeObserver(m_owner.get()); }
    std::vector<int> values;

private:
    // Only the address matters: it names this observer when it is removed.
    std::shared_ptr<int> m_owner = std::make_shared<int>(0);
};

// A transfer from the start logs its packets in order at the debug level,
// which the log file does not take; the first one carries the image's
// first 64 bytes.
void expectPacketLines(const KitLogLines& logged, const std::string& start, const Bytes& image)
{
    auto packets = logged.starting(start);
    // In a helper a failed ASSERT_ leaves the helper, not the test. The caller goes on with the
    // failure recorded.
    ASSERT_FALSE(packets.empty()) << start;
    const std::string& first = packets.front().first;
    EXPECT_TRUE(first.starts_with(start + "1 -- ")) << first;
    // The first packet's line has to contain the image's first 64 bytes as hex. The image must be
    // at least that long, and the node has to be set to packets of 64 bytes, as the callers do.
    EXPECT_NE(first.find(hexEncode(Bytes(image.begin(), image.begin() + 64))), std::string::npos) << first;
    if (packets.size() > 1) {
        EXPECT_TRUE(packets[1].first.starts_with(start + "2 -- ")) << packets[1].first;
    }
    for (const auto& [line, level] : packets)
        EXPECT_EQ(level, 0) << line;
}

// The bytes run 3, 10, 17 and so on, modulo 256. As 7 and 256 have no common factor, the pattern
// repeats only after 256 bytes, so four packets of 64 in a row differ from one another and a
// misplaced one among them changes the image.
Bytes upgradeImage(std::size_t size)
{
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = std::uint8_t((i * 7 + 3) & 0xFF);
    return image;
}

} // namespace

// Each node is upgraded twice. The test cuts the link during the first transfer at 30 per cent,
// and the second has to carry on from what the device already holds. The lying node claims an
// offset that its check value does not bear out, so both of its upgrades fail.
TEST_F(BLEActivationTest, SecureUpgradeResumesAfterADisconnectAndRefusesALyingNode)
{
    struct Case {
        const char* uuid;
        bool lies;
    };
    const Case cases[] = { { "klvsecota001", false }, { "klvsecota002", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        Value r = Value::dict({ { "uuid", c.uuid }, { "productId", kActProduct }, { "family", "secure" },
            { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:0a" }, { "devId", "" } });
        ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
        Value node = r;
        node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
        node.set("otaPacketSize", 64);
        node.set("lieAboutOffsets", c.lies);
        world->addNodes({ node });
        auto service = std::make_shared<JVBLEActiveService>();
        ActivationOutcome activated = activate(*service, advertised(c.uuid));
        ASSERT_EQ(activated.successes, 1) << (activated.error ? activated.error->message() : "");

        // 1297 bytes: 20 packets of 64 and a last one of 17. One packet is about 5 per cent of the
        // image, so the cut at 30 falls well inside the transfer.
        Bytes image = upgradeImage(64 * 20 + 17);
        // Runs one upgrade to its end. The block gets the progress so far at every clock step and
        // may act on it. The watch lives for this one run, so the values returned hold nothing of
        // the run before.
        auto run = [&](std::function<void(const std::vector<int>&)> during) {
            UpgradeProgressWatch progress;
            auto out = std::make_shared<ActivationOutcome>();
            JarvoSmartBLEManager::sharedInstance()->sendOTAPack(c.uuid, kActProduct, image, 0, "1.2.3",
                [out] { out->successes++; }, [out](const NSError& e) {
                    out->failures++;
                    out->error = e;
                });
            EXPECT_TRUE(waitMovingClock([&] {
                if (during)
                    during(progress.values);
                return out->calls() > 0;
            }));
            settle();
            EXPECT_EQ(out->calls(), 1);
            return std::make_pair(*out, progress.values);
        };
        // The link is cut a third of the way.
        bool cut = false;
        KitLogLines firstRun;
        auto [broken, before] = run([&](const std::vector<int>& values) {
            // The last value stays at 30 or above on later steps too, so the flag limits this to a
            // single cut.
            if (!cut && !values.empty() && values.back() >= 30) {
                cut = true;
                EXPECT_TRUE(world->control("cut " + AirWorld::centralAddress() + " " + c.uuid));
            }
        });
        EXPECT_EQ(broken.failures, 1);
        // A lying node is refused before any packet.
        if (!c.lies)
            expectPacketLines(firstRun, "BLE SECRET ==>pack: ", image);
        // A failed upgrade has to let go of what it took. A mark left behind would make the device
        // count as still upgrading, and the idle timer left disabled would keep the screen on.
        EXPECT_FALSE(JVBLEStatusService::sharedInstance()->isOTA(c.uuid));
        EXPECT_FALSE(UIApplication::sharedApplication()->isIdleTimerDisabled());
        // The device comes back by itself, paired again.
        ASSERT_TRUE(waitMovingClock([&] { return JVBLEStatusService::sharedInstance()->getActivedDeviceWithKey(c.uuid) != nullptr; }));
        KitLogLines logged;
        auto [again, after] = run(nullptr);
        EXPECT_TRUE(logged.has("JVBLE Start Firmware OTA, Version : 1.2.3"));
        EXPECT_TRUE(logged.has("BLE SECRET ==>softwareVersionHexStr 00010203"));
        // The sum is computed here from the whole image, so the line also shows that a resumed
        // transfer still announces the complete file.
        EXPECT_TRUE(logged.has("BLE SECRET ==>md5HexStr " + jvsdk_md5String(image)));
        EXPECT_TRUE(logged.has("BLE SECRET ==>【=====》 file information check success"));
        if (c.lies) {
            EXPECT_EQ(again.failures, 1) << "an offset beyond what checks is refused";
            EXPECT_TRUE(logged.has("BLE SECRET ==>【=====》 BLE SECRET OTA 2.0 upgrade fail,reason : BLE upgrade file initial "
                                   "transmission offset fail"));
            continue;
        }
        ASSERT_EQ(again.successes, 1) << (again.error ? again.error->message() : "");
        EXPECT_TRUE(logged.has("BLE SECRET ==>【=====》  BLE upgrade file initial transmission offset success, offset is "));
        ASSERT_FALSE(after.empty());
        EXPECT_GE(after.front(), 30) << "the transfer resumed where the device stopped";
        EXPECT_EQ(after.back(), 100);
        // Progress may repeat a value but must not go back.
        EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
    }
}

// The pattern of the secure test, over the plus and base families and the node's protocol and
// sealing settings. Under protocol 3 a second upgrade resumes where the device stopped; under
// protocol 2 it starts over at 0. A second start during a running upgrade is tried as well.
TEST_F(BLEActivationTest, PlusAndNewerBaseUpgradesResumeAfterADisconnectAndRefuseALyingNode)
{
    struct Case {
        const char* uuid;
        const char* family;
        int protocol;
        int encryption;
        int encryptId;
        bool lies;
    };
    const Case cases[] = {
        { "klvplusota01", "plus", 3, 0, 0, false },
        { "klvplusota02", "plus", 3, 1, 1, false }, // the file information sealed
        { "klvplusota03", "plus", 3, 1, 2, false }, // the packets sealed too
        { "klvplusota04", "plus", 3, 2, 1, true },
        { "klvplusold01", "plus", 2, 0, 0, false },
        { "klvbasenew01", "base", 3, 0, 0, false },
        { "klvbasenew02", "base", 3, 0, 0, true },
        // A base device seals under the key of its random and its password.
        { "klvbasenew03", "base", 3, 1, 1, false },
        { "klvbasenew04", "base", 3, 1, 2, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        Value r = Value::dict({ { "uuid", c.uuid }, { "productId", kActProduct }, { "family", c.family },
            { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:0d" }, { "devId", "" } });
        ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
        Value node = r;
        node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
        node.set("otaPacketSize", 64);
        node.set("otaProtocol", c.protocol);
        node.set("otaEncryption", c.encryption);
        node.set("otaEncryptId", c.encryptId);
        node.set("lieAboutOffsets", c.lies);
        world->addNodes({ node });
        auto service = std::make_shared<JVBLEActiveService>();
        ActivationOutcome activated = activate(*service, advertised(c.uuid));
        ASSERT_EQ(activated.successes, 1) << (activated.error ? activated.error->message() : "");

        // Protocol 3 gets 1297 bytes, the older one 485, which is 30 times 16 and 5 more. Neither
        // length is a multiple of 16 or 64, so both end in a short piece.
        Bytes image = upgradeImage(c.protocol >= 3 ? 64 * 20 + 17 : 16 * 30 + 5);
        auto run = [&](std::function<void(const std::vector<int>&)> during, bool twice) {
            UpgradeProgressWatch progress;
            auto out = std::make_shared<ActivationOutcome>();
            auto second = std::make_shared<ActivationOutcome>();
            // Each call is given its own outcome, so the ends of two overlapping upgrades of one
            // device can be told apart.
            auto send = [&](const std::shared_ptr<ActivationOutcome>& o) {
                JarvoSmartBLEManager::sharedInstance()->sendOTAPack(c.uuid, kActProduct, image, 0, "",
                    [o] { o->successes++; }, [o](const NSError& e) {
                        o->failures++;
                        o->error = e;
                    });
            };
            send(out);
            if (twice) {
                // A second start while one runs fails at once and leaves it alone.
                send(second);
                EXPECT_TRUE(waitMovingClock([&] { return second->calls() > 0; }));
                EXPECT_EQ(second->failures, 1);
                EXPECT_EQ(out->calls(), 0);
            }
            EXPECT_TRUE(waitMovingClock([&] {
                if (during)
                    during(progress.values);
                return out->calls() > 0;
            }));
            settle();
            EXPECT_EQ(out->calls(), 1) << "an upgrade ends once";
            return std::make_pair(*out, progress.values);
        };
        // The link is cut a third of the way.
        bool cut = false;
        KitLogLines cutLog;
        auto [broken, before] = run(
            [&](const std::vector<int>& values) {
                if (!cut && !values.empty() && values.back() >= 30) {
                    cut = true;
                    EXPECT_TRUE(world->control("cut " + AirWorld::centralAddress() + " " + c.uuid));
                }
            },
            true);
        EXPECT_EQ(broken.failures, 1);
        // A lying node is refused before the progress can reach 30, so its link is not cut and
        // there is no disconnect line to look for.
        if (cut && c.protocol >= 3) {
            EXPECT_TRUE(cutLog.has("【=====》 BLE OTA 2.0 upgrade :disconnect"));
        }
        // A lying node is refused before any packet.
        if (c.protocol >= 3 && !c.lies) {
            expectPacketLines(cutLog, "pack: ", image);
            // Every write of a subpackage, of at most 20 bytes, more of them than packets.
            auto writes = cutLog.starting("OTA writeData ");
            // A packet of 64 bytes does not fit into writes of 20 and needs at least four of them,
            // so there must be more write lines than packet lines.
            EXPECT_GT(writes.size(), cutLog.starting("pack: ").size());
            for (const auto& [line, level] : writes) {
                // The bytes are logged as hex with two characters each: 40 characters after the
                // prefix are the 20 bytes allowed.
                EXPECT_LE(line.size() - std::string("OTA writeData ").size(), 40u) << line;
                EXPECT_EQ(level, 0) << "at the debug level, which the log file does not take";
            }
        }
        EXPECT_FALSE(JVBLEStatusService::sharedInstance()->isOTA(c.uuid));
        EXPECT_FALSE(UIApplication::sharedApplication()->isIdleTimerDisabled());
        // The device comes back by itself, paired again.
        ASSERT_TRUE(waitMovingClock([&] { return JVBLEStatusService::sharedInstance()->getActivedDeviceWithKey(c.uuid) != nullptr; }));
        KitLogLines logged;
        auto [again, after] = run(nullptr, false);
        if (c.lies) {
            EXPECT_EQ(again.failures, 1) << "an offset beyond what checks is refused";
            continue;
        }
        ASSERT_EQ(again.successes, 1) << (again.error ? again.error->message() : "");
        ASSERT_FALSE(after.empty());
        if (c.protocol >= 3) {
            EXPECT_TRUE(logged.has("【=====》 file information check success"));
            EXPECT_TRUE(logged.has("【=====》  BLE upgrade file initial transmission offset success, offset is "));
        }
        if (c.protocol >= 3)
            EXPECT_GE(after.front(), 30) << "the transfer resumed where the device stopped";
        else
            EXPECT_EQ(after.front(), 0) << "the older road starts over";
        EXPECT_EQ(after.back(), 100);
        EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
    }
}

namespace {

// The device and the error are overwritten at each call, so they belong to a single report only
// while the count is 1.
class BleWifiDelegateLog : public JarvoSmartBLEWifiActivatorDelegate {
public:
    void bleWifiActivator_didReceiveBLEWifiConfigDevice_error(JarvoSmartBLEWifiActivator&,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override
    {
        calls++;
        lastError = error;
        lastDevice = device;
    }
    int calls { 0 };
    std::optional<NSError> lastError;
    std::shared_ptr<JarvoSmartDeviceModel> lastDevice;
};

} // namespace

// Two answers are followed here. The start's blocks say whether the device took the credentials;
// the delegate hears later how the joining went. Credentials can be taken and the run still fail,
// as with a wrong password, so the two expected codes stand in separate columns.
TEST_F(BLEActivationTest, BleWifiCredentialsGoOverTheSecureChannelAndTheOutcomeReachesTheDelegate)
{
    struct Case {
        const char* uuid;
        const char* ssid;
        const char* password;
        // The node's device joins its network with what it heard and
        // activates with the token at the cloud.
        bool joins;
        long startError;
        long delegateError;
        // The node's report of a wrong password.
        int report { 0x03 };
    };
    const Case cases[] = {
        // Taken and joined: the poll finds the device in the home.
        { "klvwifi00006", "Home", "kalvor-wifi", true, 0, 0 },
        // An open network is a network too.
        { "klvwifi00007", "Open", "", true, 0, 0 },
        // Taken, but the device never shows up in the cloud: the poll's time-out.
        { "klvwifi00001", "Home", "kalvor-wifi", false, 0, 1512 },
        // Names with quotes and slashes reach the device as JSON it reads.
        { "klvwifi00005", "Ho\"me \\ 5G/\n", "kalvor-wifi", false, 0, 1512 },
        // A wrong password: the device says so over Bluetooth.
        { "klvwifi00003", "Home", "not-the-password", false, 0, 3 },
        // The code is read as the digits of the report's hex: 0x12 is 12,
        // and 0x0a no code at all, so only the poll's time-out ends it.
        { "klvwifi00009", "Home", "not-the-password", false, 0, 12, 0x12 },
        { "klvwifi00010", "Home", "not-the-password", false, 0, 1512, 0x0A },
        { "klvwifi00004", "", "kalvor-wifi", false, JVBLEActiveError::WifiEmpty, JVBLEActiveError::WifiEmpty },
    };
    testsupport::TempDir dir;
    std::string caFile = (dir / "ca.pem").string();
    testsupport::writeFile(caFile, cloud->caCertificatePem());
    auto activator = JarvoSmartBLEWifiActivator::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        Value r = Value::dict({ { "uuid", c.uuid }, { "productId", kActProduct }, { "family", "secure-wifi" },
            { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:0b" }, { "devId", "" } });
        ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
        Value node = r;
        node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
        // The node's network takes "kalvor-wifi", or an empty password in the open case. A case
        // with another password makes the node send its wrong-password report, with the byte from
        // the table.
        node.set("wifiPassword", std::string(c.password).empty() ? "" : "kalvor-wifi");
        node.set("wrongPasswordReport", c.report);
        std::size_t nodes = world->addNodes({ node });
        // Called for its wait alone. The activator gets just the uuid and has to find the device
        // in the scan; one not heard yet would be refused with NoSuchDevice.
        advertised(c.uuid);

        // Plays the device's own part after the hand-over: it takes what the node heard, joins the
        // network and activates at the cloud. Without it the credentials arrive but no device ever
        // appears in the home.
        std::unique_ptr<BLEWifiJoining> joining;
        if (c.joins)
            joining = std::make_unique<BLEWifiJoining>(*cloud, c.uuid, kActProduct, c.ssid, c.password, caFile, "pwd");
        auto log = std::make_shared<BleWifiDelegateLog>();
        activator->setBleWifiDelegate(log);
        KitLogLines logged;
        auto started = std::make_shared<int>(0);
        auto refused = std::make_shared<std::optional<NSError>>();
        activator->startConfigBLEWifiDeviceWithUUID(c.uuid, homeId, kActProduct, c.ssid, c.password, 8,
            [started] { ++*started; }, [refused](const NSError& e) { *refused = e; });
        std::string heard;
        // A device that heard the credentials and never shows up leaves
        // only the poll's time-out (8 s of the clock) to wait for: its steps
        // may be coarser, still far under the poll's 2 s interval.
        bool onlyThePollLeft = false;
        // The node's output is read in one place: by the joining's step when there is one,
        // otherwise by this loop until the first line comes.
        ASSERT_TRUE(waitMovingClock([&] {
            if (joining)
                joining->step(*world, nodes);
            else if (heard.empty())
                heard = world->nodeLine(nodes);
            onlyThePollLeft = !joining && !heard.empty() && c.delegateError == 1512;
            return log->calls > 0 || onlyThePollLeft;
        }, 60)) << "device " << (joining ? joining->device().failure() : "none");
        if (onlyThePollLeft) {
            ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return log->calls > 0; }, 0.1, 60));
        }
        if (joining) {
            // The joining has read the line in this case, so it is fetched from there. The name
            // and password it decoded have to equal what the app was given, which shows that they
            // crossed the secure channel whole.
            heard = joining->line();
            EXPECT_EQ(joining->heard()["ssid"].stringValue(), c.ssid);
            EXPECT_EQ(joining->password(), c.password);
        }
        settle();
        EXPECT_EQ(log->calls, 1) << "the delegate hears once";
        if (c.delegateError) {
            ASSERT_TRUE(log->lastError);
            EXPECT_EQ(log->lastError->code(), c.delegateError);
        } else {
            EXPECT_FALSE(log->lastError) << log->lastError->message();
            ASSERT_TRUE(log->lastDevice);
            EXPECT_EQ(cloudDevice(log->lastDevice->devId()).homeId, homeId) << "the device is in the home";
        }
        // This picks the wrong-password cases: the one that ends in 3, and the two with another
        // report byte, which end in 12 and 1512.
        if (c.delegateError == 3 || c.report != 0x03) {
            EXPECT_TRUE(heard.empty()) << "a device that cannot join does not try";
        }
        if (c.startError) {
            ASSERT_TRUE(refused->has_value());
            EXPECT_EQ((*refused)->code(), c.startError);
            EXPECT_EQ(*started, 0);
        } else {
            EXPECT_EQ(*started, 1) << "the device took the credentials";
            EXPECT_FALSE(refused->has_value());
        }
        // The activator is one shared object for all the cases. Its run is stopped and the node
        // switched off, so neither can answer in the next case.
        activator->stopDiscover();
        world->stopNodes(nodes);
        // The log tells how the run went and never holds the password.
        if (c.delegateError == 0) {
            EXPECT_TRUE(logged.has(" --- dual-mode network config success"));
        }
        if (c.delegateError == 3) {
            EXPECT_TRUE(logged.has("BLESecretError : errorNetworkingReport  03"));
        }
        if (c.delegateError == 1512) {
            EXPECT_TRUE(logged.has(" --- dual-mode network config failure"));
        }
        // An empty password is skipped, since an empty text is found in any line and the check
        // would fail for the open network.
        if (*c.password) {
            EXPECT_TRUE(logged.keeps(c.password));
        }
        EXPECT_TRUE(logged.keeps(kFactoryKey));
    }
}

// The first part follows one run's link to the end: up again after the hand-over, down when the
// run fails on the poll's time-out, and still down later. The second part starts a run for a uuid
// the scan does not hold.
TEST_F(BLEActivationTest, ABleWifiRunEndsItsOwnLinkAndNeverGuessesTheRoadOfALostDevice)
{
    auto activator = JarvoSmartBLEWifiActivator::sharedInstance();
    auto status = JVBLEStatusService::sharedInstance();
    auto central = JVBLEAgentHub::centralForKey(JV_BLE_AGENT_SIGEL_BLE);
    // A device that takes the credentials but never shows up in the cloud:
    // the kit is back on its link 3 s after the hand-over, long before the
    // poll's time-out ends the run.
    const char* uuid = "klvwifi00011";
    Value r = Value::dict({ { "uuid", uuid }, { "productId", kActProduct }, { "family", "secure-wifi" },
        { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:1b" }, { "devId", "" } });
    ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
    Value node = r;
    node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
    node.set("wifiPassword", "kalvor-wifi");
    world->addNodes({ node });
    advertised(uuid);
    auto log = std::make_shared<BleWifiDelegateLog>();
    activator->setBleWifiDelegate(log);
    auto started = std::make_shared<int>(0);
    activator->startConfigBLEWifiDeviceWithUUID(uuid, homeId, kActProduct, "Home", "kalvor-wifi", 8,
        [started] { ++*started; }, [](const NSError&) {});
    // Remembers that the link was up at some step after the hand-over. When the delegate is called
    // it may be down again, so looking then would be too late.
    bool linkedAgain = false;
    ASSERT_TRUE(waitMovingClock([&] {
        auto p = central->peripheralWithUUID(uuid);
        linkedAgain = linkedAgain || (*started > 0 && status->getUnstableDeviceWithKey(uuid) && p && p->isConnected());
        return log->calls > 0;
    }, 60));
    ASSERT_TRUE(log->lastError);
    EXPECT_EQ(log->lastError->code(), 1512);
    EXPECT_TRUE(linkedAgain) << "the kit went back on the link after the hand-over";
    settle();
    // The hub may have dropped the peripheral altogether, so a null one counts as not connected
    // here and below.
    auto p = central->peripheralWithUUID(uuid);
    EXPECT_TRUE(waitMovingClock([&] { return !p || !p->isConnected(); })) << "the run's end ends its link";
    EXPECT_EQ(status->getWriteNotifyService(uuid), nullptr);
    EXPECT_EQ(status->getReconnectDeviceWithKey(uuid), nullptr);
    // Ten more seconds, so that a reconnect left over from the run would come due and show.
    clock->advance(10);
    settle();
    EXPECT_TRUE(!p || !p->isConnected()) << "nothing reconnects it later";
    EXPECT_EQ(status->getWriteNotifyService(uuid), nullptr);

    // A device the scan no longer holds: its road is unknown, so the run
    // refuses at once, before any token or link.
    auto refused = std::make_shared<std::optional<NSError>>();
    // A fresh log, so that its zero calls speak for the second start alone. The started counter is
    // shared with the first run and has to stay at 1.
    auto lostLog = std::make_shared<BleWifiDelegateLog>();
    activator->setBleWifiDelegate(lostLog);
    activator->startConfigBLEWifiDeviceWithUUID("klvwifi0gone", homeId, kActProduct, "Home", "kalvor-wifi", 8,
        [started] { ++*started; }, [refused](const NSError& e) { *refused = e; });
    ASSERT_TRUE(waitMovingClock([&] { return refused->has_value(); }));
    settle();
    EXPECT_EQ((*refused)->code(), JVBLEActiveError::NoSuchDevice);
    EXPECT_EQ(*started, 1);
    EXPECT_EQ(lostLog->calls, 0);
}

TEST_F(BLEActivationTest, APlusDeviceCutOffComesBackPairedUnderItsLoginKey)
{
    addDevice("klvplusback1", "plus");
    auto service = std::make_shared<JVBLEActiveService>();
    ActivationOutcome activated = activate(*service, advertised("klvplusback1"));
    ASSERT_EQ(activated.successes, 1) << (activated.error ? activated.error->message() : "");
    std::string devId = activated.record->devId();
    auto status = JVBLEStatusService::sharedInstance();
    ASSERT_TRUE(status->getActivedDeviceWithKey("klvplusback1"));
    EXPECT_TRUE(world->control("cut " + AirWorld::centralAddress() + " klvplusback1"));
    ASSERT_TRUE(waitMovingClock([&] { return !JVBLEOnlineStatus::sharedInstance()->isOnline(devId); }));
    // It advertises bound; the app connects it and pairs it again (device
    // information under the login key, the pair under the frame key).
    ASSERT_TRUE(waitMovingClock([&] { return status->getActivedDeviceWithKey("klvplusback1") != nullptr; }));
    EXPECT_TRUE(JVBLEOnlineStatus::sharedInstance()->isOnline(devId));
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    ASSERT_TRUE(device);
    auto published = std::make_shared<int>(0);
    device->publishDps(Value::dict({ { "2", 420 } }), [published] { ++*published; },
        [](const NSError& e) { ADD_FAILURE() << e.message(); });
    // The active entry above shows that the pairing was renewed. The publish shows that commands
    // and reports also pass on the new link: the value 420 has to come back into the cache.
    EXPECT_TRUE(waitMovingClock([&] {
        auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
        return *published == 1 && record && record->dps()["2"].intValue() == 420;
    }));
}

TEST_F(BLEActivationTest, OlderSecureUpgradeWritesBasePacketsAndTakesTheDevicesOwnVerdict)
{
    // A secure node of upgrade protocol 2 answers the start with a bare 00.
    Value r = Value::dict({ { "uuid", "klvsecold001" }, { "productId", kActProduct }, { "family", "secure" },
        { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:0c" }, { "devId", "" } });
    ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
    Value node = r;
    node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
    node.set("otaProtocol", 2);
    world->addNodes({ node });
    auto service = std::make_shared<JVBLEActiveService>();
    ActivationOutcome activated = activate(*service, advertised("klvsecold001"));
    ASSERT_EQ(activated.successes, 1) << (activated.error ? activated.error->message() : "");
    // 197 bytes, 12 times 16 and 5 more, so the last piece is a short one.
    Bytes image = upgradeImage(16 * 12 + 5);
    // The cut run comes first and the whole one after it, on the same device. The second run thus
    // also shows that a broken upgrade does not stand in the way of the next.
    for (bool cut : { true, false }) {
        SCOPED_TRACE(cut ? "cut" : "whole");
        // Each turn starts with a paired device: in the first it comes from the activation, in the
        // second the device has to have come back after the cut.
        ASSERT_TRUE(waitMovingClock([&] {
            return JVBLEStatusService::sharedInstance()->getActivedDeviceWithKey("klvsecold001") != nullptr;
        }));
        UpgradeProgressWatch progress;
        auto out = std::make_shared<ActivationOutcome>();
        JarvoSmartBLEManager::sharedInstance()->sendOTAPack("klvsecold001", kActProduct, image, 0, "",
            [out] { out->successes++; }, [out](const NSError& e) {
                out->failures++;
                out->error = e;
            });
        bool done = false;
        ASSERT_TRUE(waitMovingClock([&] {
            if (cut && !done && !progress.values.empty() && progress.values.back() >= 40) {
                done = true;
                EXPECT_TRUE(world->control("cut " + AirWorld::centralAddress() + " klvsecold001"));
            }
            return out->calls() > 0;
        }));
        settle();
        EXPECT_EQ(out->calls(), 1) << "an upgrade ends once";
        EXPECT_EQ(out->successes, cut ? 0 : 1) << (out->error ? out->error->message() : "");
        EXPECT_FALSE(JVBLEStatusService::sharedInstance()->isOTA("klvsecold001"));
        if (!cut) {
            ASSERT_FALSE(progress.values.empty());
            EXPECT_EQ(progress.values.back(), 100);
            EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
        }
    }
}

// Follows a secure upgrade whose start or end command is left unanswered. Without an answer to the
// start, the upgrade fails after 20 s. Without an answer to the end, the outcome is taken from the
// device's status in the registry, and the run fails if none arrives there.
TEST_F(BLEActivationTest, SecureUpgradeWaitsForTheStartAndTakesTheEndFromTheRegistry)
{
    // Nodes that keep quiet on the start or on the end of an upgrade.
    struct Case {
        const char* uuid;
        int silent;
        // How the registry hears the end: 0 never, 1 taken, 2 not taken.
        int verdict;
    };
    const Case cases[] = { { "klvsecq0012", 12, 0 }, { "klvsecq0016", 16, 1 }, { "klvsecq1016", 16, 2 },
        { "klvsecq2016", 16, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        Value r = Value::dict({ { "uuid", c.uuid }, { "productId", kActProduct }, { "family", "secure" },
            { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:0d" }, { "devId", "" } });
        ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
        Value node = r;
        node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
        node.set("otaPacketSize", 64);
        node.set("silent", Value::array({ c.silent }));
        world->addNodes({ node });
        auto service = std::make_shared<JVBLEActiveService>();
        ActivationOutcome activated = activate(*service, advertised(c.uuid));
        ASSERT_EQ(activated.successes, 1) << (activated.error ? activated.error->message() : "");

        UpgradeProgressWatch progress;
        auto out = std::make_shared<ActivationOutcome>();
        // 259 bytes make four packets of 64 and one of 3. The transfer itself is short, so nearly
        // all the time passes in waiting for the command left unanswered.
        JarvoSmartBLEManager::sharedInstance()->sendOTAPack(c.uuid, kActProduct, upgradeImage(64 * 4 + 3), 0, "1.2.3",
            [out] { out->successes++; }, [out](const NSError& e) {
                out->failures++;
                out->error = e;
            });
        auto status = JVBLEStatusService::sharedInstance();
        if (c.silent == 12) {
            testsupport::advanceInSteps(*clock, 15, 0.25);
            EXPECT_EQ(out->calls(), 0) << "the start may take up to 20 s";
            EXPECT_TRUE(status->isOTA(c.uuid));
            // 15 s and 6 s make 21 s, just past the 20 s allowed.
            testsupport::advanceInSteps(*clock, 6, 0.25);
            EXPECT_EQ(out->failures, 1) << "no start within 20 s ends it";
        } else {
            // Every packet is taken; the end command gets no answer.
            ASSERT_TRUE(waitMovingClock([&] { return !progress.values.empty() && progress.values.back() >= 75; }));
            // Each step once the link's work is done: the registry's look
            // every second runs on the clock, not ahead of it.
            testsupport::advanceSettled(*clock, 10, 0.25);
            EXPECT_EQ(out->calls(), 0) << "an unanswered end changes nothing: the registry tells how it went";
            EXPECT_TRUE(status->isOTA(c.uuid));
            // Brings the device's verdict into the registry by notification, as the end command
            // gave none. With verdict 0 nothing is posted.
            if (c.verdict)
                NSNotificationCenter::defaultCenter().post(kNotificationBLSecretEDeviceOTAStatus, nullptr,
                    Value::dict({ { "uuid", c.uuid }, { "status", c.verdict == 1 } }));
            // The registry is looked at every second, so 2 s are enough for a verdict to be seen.
            // With none, 62 s pass and the upgrade must have ended by itself: the checks want no
            // success and yet exactly one end.
            testsupport::advanceSettled(*clock, c.verdict ? 2 : 62, 0.25);
            EXPECT_EQ(out->successes, c.verdict == 1 ? 1 : 0) << (out->error ? out->error->message() : "");
            if (c.verdict == 1) {
                EXPECT_EQ(progress.values.back(), 100);
            }
        }
        settle();
        EXPECT_EQ(out->calls(), 1) << "an upgrade ends once";
        EXPECT_EQ(status->getOTAStatus(c.uuid), 0) << "the status goes with the end";
    }
}

TEST_F(BLEActivationTest, BaseUpgradeTakesTheImageAndEndsOnceWhenTheLinkIsCut)
{
    addDevice("klvbaseota01", "base");
    auto service = std::make_shared<JVBLEActiveService>();
    ActivationOutcome activated = activate(*service, advertised("klvbaseota01"));
    ASSERT_EQ(activated.successes, 1) << (activated.error ? activated.error->message() : "");
    Bytes image = upgradeImage(16 * 12 + 5);
    for (bool cut : { true, false }) {
        SCOPED_TRACE(cut ? "cut" : "whole");
        // Only the second turn has to wait: in the first the activation has just left the device
        // paired, in the second it has to come back after the cut.
        if (cut == false) {
            ASSERT_TRUE(waitMovingClock([&] { return JVBLEStatusService::sharedInstance()->getActivedDeviceWithKey("klvbaseota01") != nullptr; }));
        }
        UpgradeProgressWatch progress;
        auto out = std::make_shared<ActivationOutcome>();
        JarvoSmartBLEManager::sharedInstance()->sendOTAPack("klvbaseota01", kActProduct, image, 0, "",
            [out] { out->successes++; }, [out](const NSError& e) {
                out->failures++;
                out->error = e;
            });
        bool done = false;
        ASSERT_TRUE(waitMovingClock([&] {
            // The flag is needed because the last progress value stays at 40 or above on the
            // following steps; without it the cut would be sent again at each of them.
            if (cut && !done && !progress.values.empty() && progress.values.back() >= 40) {
                done = true;
                EXPECT_TRUE(world->control("cut " + AirWorld::centralAddress() + " klvbaseota01"));
            }
            return out->calls() > 0;
        }));
        settle();
        EXPECT_EQ(out->calls(), 1);
        // The cut run has to fail and the whole one to succeed; both end exactly once, even with
        // the extra time settle() gives.
        EXPECT_EQ(out->successes, cut ? 0 : 1) << (out->error ? out->error->message() : "");
        EXPECT_FALSE(JVBLEStatusService::sharedInstance()->isOTA("klvbaseota01"));
        if (!cut) {
            ASSERT_FALSE(progress.values.empty());
            EXPECT_EQ(progress.values.back(), 100);
        }
    }
}

TEST_F(BLEActivationTest, GoingToTheBackgroundStopsEachFamilysUpgradeOnce)
{
    struct Case {
        const char* uuid;
        const char* family;
        int protocol; // 0: the family's own road
    };
    // The transfers that watch the background: the secure one and the newer
    // protocol's (the older base road has no such stop).
    const Case cases[] = {
        { "klvsecbg0001", "secure", 0 },
        { "klvplusbg001", "plus", 3 },
        { "klvbasebg001", "base", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        Value r = Value::dict({ { "uuid", c.uuid }, { "productId", kActProduct }, { "family", c.family },
            { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:0e" }, { "devId", "" } });
        ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
        Value node = r;
        node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
        node.set("otaPacketSize", 64);
        // With 0 the field is left out, and the node keeps the protocol it has by default.
        if (c.protocol)
            node.set("otaProtocol", c.protocol);
        world->addNodes({ node });
        auto service = std::make_shared<JVBLEActiveService>();
        ActivationOutcome activated = activate(*service, advertised(c.uuid));
        ASSERT_EQ(activated.successes, 1) << (activated.error ? activated.error->message() : "");

        UpgradeProgressWatch progress;
        auto out = std::make_shared<ActivationOutcome>();
        JarvoSmartBLEManager::sharedInstance()->sendOTAPack(c.uuid, kActProduct, upgradeImage(64 * 20 + 17), 0,
            "1.2.3", [out] { out->successes++; }, [out](const NSError& e) {
                out->failures++;
                out->error = e;
            });
        bool backgrounded = false;
        ASSERT_TRUE(waitMovingClock([&] {
            // Posted once, at 20 per cent or later. Most of the image is still to go at that
            // point, so an upgrade that ignored the notification would run on towards 100.
            if (!backgrounded && !progress.values.empty() && progress.values.back() >= 20) {
                backgrounded = true;
                NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
            }
            return out->calls() > 0;
        }));
        settle();
        // Shows that the stop came from the background. An upgrade that failed by itself before
        // reaching 20 per cent would pass the failure check below.
        EXPECT_TRUE(backgrounded);
        EXPECT_EQ(out->calls(), 1) << "an upgrade ends once";
        EXPECT_EQ(out->failures, 1) << "a stopped upgrade is no success";
        ASSERT_FALSE(progress.values.empty());
        EXPECT_LT(progress.values.back(), 100) << "no packet went after the stop";
        EXPECT_FALSE(JVBLEStatusService::sharedInstance()->isOTA(c.uuid));
        EXPECT_FALSE(UIApplication::sharedApplication()->isIdleTimerDisabled());
    }
}

// The reset has to act on both sides. The cloud deletes the device, and the node drops its
// binding; the second shows when the scan lists the uuid as unbound again, since a device still
// bound is not offered for pairing.
TEST_F(BLEActivationTest, AFactoryResetLetsTheDeviceAndTheCloudGoOnce)
{
    const std::pair<const char*, const char*> roads[] = { { "klvbasereset", "base" }, { "klvsecreset1", "secure" },
        { "klvplusreset", "plus" } };
    for (const auto& [uuid, family] : roads) {
        SCOPED_TRACE(uuid);
        addDevice(uuid, family);
        auto service = std::make_shared<JVBLEActiveService>();
        ActivationOutcome activated = activate(*service, advertised(uuid));
        ASSERT_EQ(activated.successes, 1) << (activated.error ? activated.error->message() : "");
        std::string devId = activated.record->devId();
        auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
        ASSERT_TRUE(device);
        auto out = std::make_shared<ActivationOutcome>();
        device->resetFactory([out] { out->successes++; }, [out](const NSError& e) {
            out->failures++;
            out->error = e;
        });
        ASSERT_TRUE(waitMovingClock([&] { return out->calls() > 0; }));
        settle();
        EXPECT_EQ(out->calls(), 1);
        ASSERT_EQ(out->successes, 1) << (out->error ? out->error->message() : "");
        EXPECT_FALSE(cloud->store().device(devId)) << "the cloud lets it go";
        EXPECT_TRUE(waitMovingClock([&] { return JVBLEStatusService::sharedInstance()->getUnactivedDeviceWithKey(uuid) != nullptr; }))
            << "the device forgot its binding and offers itself again";
    }
}

TEST_F(BLEActivationTest, ReportsReachTheCloudInOrderAndWhatItMissedGoesAgain)
{
    // The cache of refused reports is one shared object. Left-overs from an earlier test would be
    // sent along and upset the counts, so it is emptied at both ends of the test.
    JVBLEDPDataCache::sharedInstance()->clear();
    auto reporter = std::make_shared<JVBLEReportService>(kLamp);
    cloud->clearReceived();
    // The cloud refuses the first report: it is kept.
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.dp.report", "JARVO_COMMON_ERROR"));
    auto done = std::make_shared<int>(0);
    reporter->reportDps(Value::dict({ { "2", 120 } }), Value(std::int64_t(1'700'000'100)), [done] { ++*done; });
    // The block is called for a refused report as well, so it says that the report was dealt with,
    // not that the cloud has it. The count of kept reports tells the two apart.
    ASSERT_TRUE(waitMovingClock([&] { return *done == 1; }));
    EXPECT_EQ(JVBLEDPDataCache::sharedInstance()->count(), 1u);
    EXPECT_EQ(cloudDevice(kLamp).dps["2"].intValue(), 100);
    // The next two go in order, then the kept one after them.
    reporter->reportDps(Value::dict({ { "2", 130 } }), Value(), [done] { ++*done; });
    reporter->reportDps(Value::dict({ { "1", true } }), Value(), [done] { ++*done; });
    ASSERT_TRUE(waitMovingClock([&] { return *done == 3; }));
    EXPECT_EQ(JVBLEDPDataCache::sharedInstance()->count(), 0u);
    // Four calls: the refused 120, then 130, then the switch, and at last 120 once more.
    // Brightness therefore ends at 120 although 130 was reported later.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.dp.report"), 4u);
    EXPECT_EQ(cloudDevice(kLamp).dps["2"].intValue(), 120) << "the kept report came last";
    EXPECT_TRUE(cloudDevice(kLamp).dps["1"].boolValue());
    // A virtual device's publish comes back as its report, and analytics
    // hears of it (entry type 6) with the points the schema knows.
    std::vector<Value> entries;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification,
        [&entries](const NSNotification& n) {
            if (n.userInfo["event"].stringValue() == kBLEAPMEvent)
                entries.push_back(n.userInfo["attributes"]);
        });
    // Point 99 is not in the schema, so the entry below has to hold point 1 alone.
    reporter->reportVirtualDeviceDps(Value::dict({ { "1", false }, { "99", 1 } }));
    EXPECT_TRUE(waitMovingClock([&] { return !cloudDevice(kLamp).dps["1"].boolValue(); }));
    settle();
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["type"].intValue(), 6);
    EXPECT_EQ(entries[0]["devId"].stringValue(), kLamp);
    EXPECT_EQ(entries[0]["dps"].toJSON(), Value::dict({ { "1", false } }).toJSON());
    EXPECT_FALSE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kLamp)->dps()["1"].boolValue());
    JVBLEDPDataCache::sharedInstance()->clear();
}

// Refused reports stay in the cache and are sent again behind the next one the cloud takes. This
// test refuses one in the middle of that replay: the replay has to stop there, with the refused
// report and those behind it still kept, oldest first.
TEST_F(BLEActivationTest, AReplayRefusedHalfWayKeepsEveryReportNotYetTaken)
{
    JVBLEDPDataCache::sharedInstance()->clear();
    auto reporter = std::make_shared<JVBLEReportService>(kLamp);
    cloud->clearReceived();
    const std::string api = "jarvo.m.device.dp.report";
    // Three reports the cloud refuses are kept, oldest first.
    cloud->injectFault(CloudFault::serverError(api, "JARVO_COMMON_ERROR").repeat(3));
    auto done = std::make_shared<int>(0);
    for (int brightness : { 110, 120, 130 })
        reporter->reportDps(Value::dict({ { "2", brightness } }), Value(), [done] { ++*done; });
    ASSERT_TRUE(waitMovingClock([&] { return *done == 3; }));
    ASSERT_EQ(JVBLEDPDataCache::sharedInstance()->count(), 3u);
    // The next report is taken and the replay begins: the first kept one
    // goes through, the second is refused.
    cloud->injectFault(CloudFault::make(api, CloudFault::Kind::Hold).repeat(3));
    reporter->reportDps(Value::dict({ { "1", true } }), Value(), [done] { ++*done; });
    // A held call enters the received count once it is released. At 3 the new report is waiting,
    // at 4 the first kept one with 110, at 5 the second with 120. Releasing one at a time lets the
    // test choose exactly which of them is refused.
    for (std::size_t answered : { 3u, 4u, 5u }) {
        ASSERT_TRUE(waitMovingClock([&] { return cloud->receivedCount(api) == answered && cloud->heldCount() == 1; }))
            << answered;
        // The refusal is put in place before the release, so the call that is let go next meets
        // it.
        if (answered == 5)
            cloud->injectFault(CloudFault::serverError(api, "JARVO_COMMON_ERROR"));
        cloud->releaseHeld();
    }
    ASSERT_TRUE(waitMovingClock([&] { return *done == 4; }));
    settle();
    // Three refused at first, the new report, 110 taken and 120 refused make 6. A replay that went
    // on to 130 would make 7.
    EXPECT_EQ(cloud->receivedCount(api), 6u) << "the replay stopped at the refusal";
    EXPECT_EQ(cloudDevice(kLamp).dps["2"].intValue(), 110);
    EXPECT_EQ(JVBLEDPDataCache::sharedInstance()->count(), 2u) << "the refused one and the one behind it stay";
    // Once the cloud takes reports again, both go, in their order.
    reporter->reportDps(Value::dict({ { "1", false } }), Value(), [done] { ++*done; });
    ASSERT_TRUE(waitMovingClock([&] { return *done == 5; }));
    EXPECT_EQ(JVBLEDPDataCache::sharedInstance()->count(), 0u);
    // The switch report goes first, then 120 and 130 from the cache. Sent the other way round, the
    // cloud would end at 120.
    EXPECT_EQ(cloudDevice(kLamp).dps["2"].intValue(), 130) << "the newest kept report came last";
    JVBLEDPDataCache::sharedInstance()->clear();
}

TEST_F(BLEActivationTest, AReportGoesToTheCloudFilteredWithRawPointsAsTheDeviceSentThem)
{
    JVBLEDPDataCache::sharedInstance()->clear();
    auto reporter = std::make_shared<JVBLEReportService>(kLamp);
    struct Case {
        const char* what;
        Value dps;
        Value dpsTime;
        Value sent;
    } cases[] = {
        // The filter turns a raw point's base64 into hex; the cloud gets the device's own text.
        { "a raw point unconverted", Value::dict({ { "6", "AQI=" }, { "2", 300 } }), Value(),
            Value::dict({ { "6", "AQI=" }, { "2", 300 } }) },
        { "points the schema does not know are dropped", Value::dict({ { "1", true }, { "99", 5 } }),
            Value(std::int64_t(1'700'000'200)), Value::dict({ { "1", true } }) },
        { "nothing left still reports, empty", Value::dict({ { "99", 5 } }), Value(), Value::dict() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud->clearReceived();
        auto done = std::make_shared<bool>(false);
        reporter->reportDps(c.dps, c.dpsTime, [done] { *done = true; });
        ASSERT_TRUE(waitMovingClock([&] { return *done; }));
        auto calls = cloud->receivedCalls("jarvo.m.device.dp.report");
        ASSERT_EQ(calls.size(), 1u);
        const Value& params = calls[0].params;
        // The points may be sent as JSON text or as a dictionary. Both are brought to one form, so
        // the comparison is about their content.
        Value dps = params["dps"].isString() ? Value::fromJSON(params["dps"].stringValue()).value_or(Value()) : params["dps"];
        EXPECT_EQ(dps.toJSON(), c.sent.toJSON());
        EXPECT_EQ(params["devId"].stringValue(), kLamp);
        // The two parameters are the points and the device id. A third would mean that a time was
        // sent although the caller gave none.
        if (c.dpsTime.isNil()) {
            EXPECT_EQ(params.count(), 2u) << "no time, no \"dpsTime\": " << params.toJSON();
        } else {
            EXPECT_EQ(params["dpsTime"].toJSON(), c.dpsTime.toJSON());
        }
    }
    EXPECT_EQ(JVBLEDPDataCache::sharedInstance()->count(), 0u) << "the cloud took every one";
}

TEST_F(BLEActivationTest, AVirtualDeviceAnswersAWriteOnlyPointOnlyWhenItIsNull)
{
    // A write-only point has no state to report back, except its clearing.
    CloudHomeStore homes(cloud->store());
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "wronly.p" }, { "name", "Reset lamp" },
        { "schemaInfo", Value::dict({ { "schema", Value::array({
            Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" },
                { "property", Value::dict({ { "type", "bool" } }) } }),
            Value::dict({ { "id", 7 }, { "code", "factory_reset" }, { "mode", "wr" }, { "type", "obj" },
                { "property", Value::dict({ { "type", "bool" } }) } }) }).toJSON() } }) } })));
    constexpr const char* kVirtual = "virtual-lamp";
    addCloudDevice(kVirtual, "wronly.p", true);
    sync(kVirtual);
    // Lets the cache finish its pending work, so the reporter finds the device and its schema
    // there.
    JVHomeCacheService::sharedInstance()->drain();
    JVBLEDPDataCache::sharedInstance()->clear();
    auto reporter = std::make_shared<JVBLEReportService>(kVirtual);
    struct Case {
        const char* what;
        Value published;
        Value answered;
    } cases[] = {
        { "a null write-only point is kept", Value::dict({ { "7", Value::null() }, { "1", true } }),
            Value::dict({ { "1", true }, { "7", Value::null() } }) },
        { "a write-only point with a value is dropped", Value::dict({ { "7", true }, { "1", false } }),
            Value::dict({ { "1", false } }) },
        { "only a write-only point with a value answers nothing", Value::dict({ { "7", false } }), Value::dict() },
    };
    auto owner = std::make_shared<int>(0);
    std::vector<Value> entries;
    NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification,
        [&entries](const NSNotification& n) {
            if (n.userInfo["event"].stringValue() == kBLEAPMEvent)
                entries.push_back(n.userInfo["attributes"]);
        });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Entries and received calls are counted per case, so both are emptied before the publish.
        entries.clear();
        cloud->clearReceived();
        reporter->reportVirtualDeviceDps(c.published);
        ASSERT_TRUE(waitMovingClock([&] { return cloud->receivedCount("jarvo.m.device.dp.report") == 1; }));
        settle();
        // One entry comes in the last case too, where no point is left: the report to the cloud
        // and the entry still go out, with nothing in them.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]["type"].intValue(), 6);
        EXPECT_EQ(entries[0]["dps"].toJSON(), c.answered.toJSON());
        Value cached = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kVirtual)->dps();
        // The cache may hold further points from earlier cases, so only the points this answer
        // carries are compared.
        for (const auto& [id, value] : c.answered.dictionaryValue())
            EXPECT_EQ(cached[id].toJSON(), value.toJSON()) << id;
        // Two of the cases write true or false to point 7. If a written value were kept as state,
        // a boolean would stand here.
        EXPECT_FALSE(cached["7"].isBool()) << "a written value never shows as the device's state";
    }
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    JVBLEDPDataCache::sharedInstance()->clear();
}

TEST_F(BLEActivationTest, AForeignBindingIsDroppedOnlyWhenTheCloudReportsTheDeviceFree)
{
    struct Case {
        const char* family;
        const char* free;
        const char* theirs;
    };
    const Case cases[] = {
        { "secure", "klvsecfree01", "klvsectheirs" },
        { "plus", "klvplusfree1", "klvplustheir" },
    };
    CloudHome other;
    other.ownerUid = "member-uid";
    other.name = "Theirs";
    std::int64_t theirHome = *cloud->store().createHome(other);
    // Received calls are not cleared between the families, so the expected number goes up by one
    // with each: 1 after the secure pair, 2 after the plus pair.
    std::size_t keysGiven = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        // Two devices advertise a binding no home of this account holds:
        // one the cloud knows as free, one another account holds.
        for (const char* uuid : { c.free, c.theirs }) {
            Value r = Value::dict({ { "uuid", uuid }, { "productId", kActProduct }, { "family", c.family },
                { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:0c" }, { "devId", "" } });
            ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
            Value node = r;
            node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
            node.set("bound", true);
            world->addNodes({ node });
        }
        // This ties the second device to the other account in the cloud, by a device in its home
        // and by the devId in the factory document. The first keeps an empty devId, which is what
        // makes it free.
        CloudDevice held;
        held.devId = std::string("held-") + c.theirs;
        held.homeId = theirHome;
        held.name = "Their lamp";
        held.productId = kActProduct;
        ASSERT_TRUE(cloud->store().putDevice(held));
        Value record = *cloud->store().document("ble-factory", c.theirs);
        record.set("devId", held.devId);
        ASSERT_TRUE(cloud->store().putDocument("ble-factory", c.theirs, record));

        auto status = JVBLEStatusService::sharedInstance();
        // The free one lets its binding go and shows up to be paired.
        EXPECT_TRUE(waitMovingClock([&] { return status->getUnactivedDeviceWithKey(c.free) != nullptr; }, 60));
        // The other account's stays bound, however long the app listens.
        testsupport::advanceInSteps(*clock, 20, 0.2);
        // Checked after 20 s of listening. The free device was let go before that, so the app has
        // had its chance to do the same here and must not have taken it.
        EXPECT_FALSE(status->getUnactivedDeviceWithKey(c.theirs));
        EXPECT_EQ(cloud->receivedCount("jarvo.m.device.auth.key.get"), ++keysGiven) << "a key only for the free device";
        EXPECT_FALSE(status->getUnstableDeviceWithKey(c.free)) << "the reset's link is let go";
    }
    // The freed plus device pairs into this account's home.
    auto service = std::make_shared<JVBLEActiveService>();
    ActivationOutcome out = activate(*service, advertised("klvplusfree1"));
    EXPECT_EQ(out.successes, 1) << (out.error ? out.error->message() : "");
    EXPECT_EQ(out.calls(), 1);
}

TEST_F(BLEActivationTest, ARefusedRePairingLeavesTheAccountsOwnDeviceInItsHome)
{
    // The account's device, already in its home, is paired again; the
    // device refuses (another factory key): the home keeps it.
    addDevice("klvsecmine01", "secure", "3.2", "ffffffffffffffff");
    CloudDevice mine;
    mine.devId = "ble-mine-01";
    mine.homeId = homeId;
    mine.name = "My lamp";
    mine.productId = kActProduct;
    mine.localKey = kFactoryKey;
    ASSERT_TRUE(cloud->store().putDevice(mine));
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(mine.devId,
        Value::dict({ { "uuid", "klvsecmine01" }, { "capability", 1 << 10 } })));
    Value record = *cloud->store().document("ble-factory", "klvsecmine01");
    // The run has to meet the device as the account's own: the factory document names it, sync
    // brings it into the home cache, and the id list below spares the run a register call. The
    // pairing then fails on the node's other factory key.
    record.set("devId", mine.devId);
    ASSERT_TRUE(cloud->store().putDocument("ble-factory", "klvsecmine01", record));
    sync(mine.devId);
    JVBLEActiveService::saveBLEDevIdList(Value::dict({ { std::string("klvsecmine01") + kActProduct, mine.devId } }));

    auto service = std::make_shared<JVBLEActiveService>();
    ActivationOutcome out = activate(*service, advertised("klvsecmine01"));
    ASSERT_EQ(out.failures, 1);
    EXPECT_EQ(out.calls(), 1);
    EXPECT_EQ(out.error->code(), JVBLEActiveError::Pair);
    settle();
    // A failed run takes back what it registered. This one registered nothing, so taking the
    // device out would remove one the user already had.
    EXPECT_TRUE(cloud->store().device(mine.devId)) << "not this run's device to take away";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.register"), 0u);
}

namespace {

// The analytics store as the sqlcipher command line reads it under the
// installation's key: one line per row, "tag|attributes".
std::vector<std::string> analyticsRows(const testsupport::TempDir& dir)
{
    // The kit lets go of its own store first, so that another program can open the file.
    JVAPMStore::resetShared();
    auto key = JVInstallKey::keyNamed(JVAPMStore::kKeyName);
    if (!key)
        return {};
    // sqlcipher takes the x'...' form as the raw key in hex and does not derive a key from a pass
    // phrase. The three tables are joined by UNION ALL, which keeps equal rows, so a row is found
    // in whichever table it stands.
    std::string sql = "PRAGMA key = \"x'" + hexEncode(*key) + "'\";\n"
        "SELECT eventTag, attributes FROM logs_origin UNION ALL SELECT eventTag, attributes FROM logs_backup"
        " UNION ALL SELECT eventTag, attributes FROM logs_request;\n";
    testsupport::writeFile(dir.path() / "rows.sql", sql);
    // Error output goes into the same pipe, so if sqlcipher cannot read the store its message
    // appears among the rows and in the failure text of the test.
    std::string command = "sqlcipher '" + documentsDirectory() + "/" + JVAPMStore::kFileName + "' < '"
        + (dir.path() / "rows.sql").string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[512];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            out.append(chunk, n);
        ::pclose(pipe);
    }
    std::vector<std::string> rows;
    std::size_t at = 0;
    // The last line counts with or without its line break: "a\nb" and "a\nb\n" both give two rows,
    // and empty output gives none.
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        rows.push_back(out.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return rows;
}

Value attributesOf(const std::string& row)
{
    // Cut at the first bar, so bars inside the JSON stay part of it. A row without a bar, or with
    // text that is not JSON, gives nil.
    auto bar = row.find('|');
    return bar == std::string::npos ? Value() : Value::fromJSON(row.substr(bar + 1)).value_or(Value());
}

} // namespace

// Pairs five devices, two of them refused, sends the three paired ones out of reach and back, and
// then reads the events from the encrypted store with an outside program. The data root is moved
// to a temporary directory for this, so the store begins empty.
TEST_F(BLEActivationTest, ActivationsAndReconnectsLeaveTheirEventsInTheEncryptedAnalyticsStore)
{
    if (std::system("command -v sqlcipher >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the sqlcipher command line is not installed (package sqlcipher)";
    testsupport::TempDir dir;
    std::string previousRoot = ProcessInfo::processInfo()->dataRoot();
    ProcessInfo::processInfo()->setDataRoot((dir / "root").string());
    auto resetAnalytics = [] {
        JVAPM::resetForTesting();
        JVAPMLocalService::defaultService().discardUnfinishedModels();
        JVAPMRemoteService::resetForTesting();
        JVAPMStore::resetShared();
    };
    resetAnalytics();
    // The cloud refuses uploads, so every row stays in the store to be read.
    cloud->injectFault(CloudFault::serverError(JarvoSmartAPM::kApiName, "SYSTEM_ERROR").repeat(-1));
    JarvoSmartAPM::startAPM();
    JVAPM::waitUntilIdle();

    // The kit tells a page how a paired device's link goes.
    // Only the case's own device: an earlier case's device may still be
    // coming back on a busy machine.
    std::vector<std::string> states;
    std::string watched;
    auto observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(observer, kNotificationBLEDeviceConnecting,
        [&states, &watched](const NSNotification& n) {
            Value payload = JVNotificationPayload::valueOf(n);
            if (payload["devId"].stringValue() == watched)
                states.push_back(payload["state"].stringValue());
        });

    struct Case {
        const char* uuid;
        const char* family;
        const char* nodeKey;
        const char* type;
        const char* step;
    } cases[] = {
        { "klvbasapm001", "base", kFactoryKey, "ble_config_ble", "" },
        { "klvsecapm001", "secure", kFactoryKey, "ble_config_ble_security", "" },
        { "klvplsapm001", "plus", kFactoryKey, "ble_config_ble_plus", "" },
        // The device refuses the pairing: the failure names its step.
        { "klvbasapm002", "base", "ffffffffffffffff", "ble_config_ble", "ble_pair" },
        { "klvplsapm002", "plus", "ffffffffffffffff", "ble_config_ble_plus", "ble_pair" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        addDevice(c.uuid, c.family, "3.2", c.nodeKey);
        auto service = std::make_shared<JVBLEActiveService>();
        ActivationOutcome out = activate(*service, advertised(c.uuid));
        EXPECT_EQ(out.successes, std::string(c.step).empty() ? 1 : 0);
        if (!out.successes)
            continue;
        auto paired = JVBLEBaseMethod::getDeviceModelWithUUID(c.uuid);
        ASSERT_TRUE(paired);
        // The observer sees this through a reference. It changes with each paired device, so
        // states collected from here on are about that device.
        watched = paired->devId();
        if (std::string(c.family) == "plus") {
            // The device comes back deaf to its information query: the
            // link comes up, the pairing cannot read the device, and the
            // kit says it broke.
            ASSERT_TRUE(waitMovingClock([&] { return JVBLEStatusService::sharedInstance()->getActivedDeviceWithKey(c.uuid) != nullptr; }));
            settle();
            Value deaf = lastNode;
            deaf.set("bound", true);
            deaf.set("silent", Value::array({ 0 }));
            world->stopNodes(lastNodes);
            ASSERT_TRUE(waitMovingClock([&] { return !JVBLEStatusService::sharedInstance()->getActivedDeviceWithKey(c.uuid); }));
            // Cleared while the device is gone and before it returns. The first state found later
            // is then that of the return, not that of the loss.
            states.clear();
            world->addNodes({ deaf });
            ASSERT_TRUE(waitMovingClock([&] { return std::find(states.begin(), states.end(), "CONNECT_BREAK") != states.end(); }, 60))
                << "states heard: " << states.size();
            EXPECT_EQ(states.front(), "CONNECTING");
            EXPECT_EQ(std::count(states.begin(), states.end(), "CONNECTED"), 0);
            continue;
        }
        if (std::string(c.family) == "secure") {
            // Back in range with a login key the device no longer takes
            // (the app's record is stale): the link comes up, the device
            // refuses the pairing on the air, and the kit says it broke.
            ASSERT_TRUE(waitMovingClock([&] { return JVBLEStatusService::sharedInstance()->getActivedDeviceWithKey(c.uuid) != nullptr; }));
            settle();
            ASSERT_TRUE(world->control("link " + AirWorld::centralAddress() + " " + c.uuid + " range=0"));
            settle();
            auto record = JVBLEBaseMethod::getDeviceModelWithUUID(c.uuid);
            ASSERT_TRUE(record);
            // The good key is saved, replaced by one the device does not take while the device is
            // out of range, and put back once the refusal has been seen.
            std::string localKey = record->localKey();
            record->setLocalKey("zzzzzzzzzzzzzzzz");
            states.clear();
            ASSERT_TRUE(world->control("link " + AirWorld::centralAddress() + " " + c.uuid + " range=1"));
            ASSERT_TRUE(waitMovingClock([&] { return std::find(states.begin(), states.end(), "CONNECT_BREAK") != states.end(); }, 60))
                << "states heard: " << states.size();
            EXPECT_EQ(states.front(), "CONNECTING");
            EXPECT_EQ(std::count(states.begin(), states.end(), "CONNECTED"), 0);
            record->setLocalKey(localKey);
            continue;
        }
        if (std::string(c.family) != "base")
            continue;
        // A paired device whose link ends comes back by itself, and says so.
        ASSERT_TRUE(waitMovingClock([&] { return JVBLEStatusService::sharedInstance()->getActivedDeviceWithKey(c.uuid) != nullptr; }));
        settle();
        states.clear();
        // Out of range and back: the link ends however it stood.
        ASSERT_TRUE(world->control("link " + AirWorld::centralAddress() + " " + c.uuid + " range=0"));
        settle();
        ASSERT_TRUE(world->control("link " + AirWorld::centralAddress() + " " + c.uuid + " range=1"));
        ASSERT_TRUE(waitMovingClock([&] { return std::find(states.begin(), states.end(), "CONNECTED") != states.end(); }))
            << "states heard: " << states.size();
        EXPECT_EQ(states.front(), "CONNECTING");
        EXPECT_EQ(std::count(states.begin(), states.end(), "CONNECTED"), 1);
    }
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
    JVAPM::waitUntilIdle();
    // The settle lets late events arrive, and the second wait lets analytics store them. Read
    // earlier, the rows could be incomplete.
    settle();
    JVAPM::waitUntilIdle();

    auto rows = analyticsRows(dir);
    auto tagged = [&](const std::string& tag) {
        std::vector<Value> out;
        // The bar is part of the comparison, so a tag that is the beginning of a longer one does
        // not match the longer one's rows.
        for (const auto& row : rows)
            if (row.starts_with(tag + "|"))
                out.push_back(attributesOf(row));
        return out;
    };
    auto activations = tagged(kBLEActivationEvent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        // A successful run is stored with an empty step, so the uuid and step together pick the
        // right row in both kinds of case.
        auto it = std::find_if(activations.begin(), activations.end(), [&](const Value& a) {
            return a["uuid"].stringValue() == c.uuid && a["step"].stringValue() == c.step;
        });
        ASSERT_NE(it, activations.end()) << testing::PrintToString(rows);
        EXPECT_EQ((*it)["type"].stringValue(), c.type);
        EXPECT_EQ((*it)["pid"].stringValue(), kActProduct);
        EXPECT_EQ((*it)["result"].stringValue(), std::string(c.step).empty() ? "success" : "failure");
        if (*c.step) {
            EXPECT_EQ((*it)["errorMsg"].stringValue(), "JARVO_BLE_PAIR_FAILURE");
        }
        EXPECT_GE((*it)["endTime"].intValue(), (*it)["beginTime"].intValue());
    }
    auto connections = tagged(kBLEConnectionEvent);
    auto reconnected = [&](const std::string& uuid, const std::string& result) {
        return std::any_of(connections.begin(), connections.end(),
            [&](const Value& a) { return a["uuid"].stringValue() == uuid && a["result"].stringValue() == result; });
    };
    EXPECT_TRUE(reconnected("klvbasapm001", "success"));
    // A reconnect that cannot read the device names that step: under a
    // stale login key, or from a device deaf to the query.
    for (const char* uuid : { "klvsecapm001", "klvplsapm001" }) {
        SCOPED_TRACE(uuid);
        auto refused = std::find_if(connections.begin(), connections.end(),
            [&](const Value& a) { return a["uuid"].stringValue() == uuid && a["result"].stringValue() == "failure"; });
        ASSERT_NE(refused, connections.end()) << testing::PrintToString(rows);
        EXPECT_EQ((*refused)["step"].stringValue(), "ble_get_devinfo");
        EXPECT_EQ((*refused)["errorMsg"].stringValue(), "JARVO_BLE_QRY_DEV_INFO_FAILURE");
    }
    // Device entries: activated (1), paired again (2), gone (3).
    auto entries = tagged(kBLEAPMEvent);
    for (int type : { 1, 2, 3 })
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const Value& a) { return a["type"].intValue() == type; }))
            << "entry type " << type;
    // Nothing secret reaches analytics.
    for (const auto& row : rows)
        EXPECT_EQ(row.find(kFactoryKey), std::string::npos) << row;

    // Analytics is reset while the data root is still the temporary one. Put back first, the old
    // root could receive what the reset still does.
    resetAnalytics();
    ProcessInfo::processInfo()->setDataRoot(previousRoot);
}

// Each failed step of a run is recorded under its own step name, or not at
// all where nothing of the activation went wrong on the air.
TEST_F(BLEActivationTest, AFailedStepIsRecordedUnderItsOwnName)
{
    // In each case one cloud call fails, or the node hides its auth key, and the activation event
    // is taken from the notification itself. No analytics store is needed for that. A null step
    // means that the run has to end with nothing recorded.
    struct Case {
        const char* uuid;
        const char* family;
        const char* failingCall;
        bool showsAuthKey;
        const char* step;
        const char* message;
    } cases[] = {
        { "klvbasreg001", "base", "jarvo.m.device.register", true, "ble_register", "JARVO_BLE_REGISTER_FAILURE" },
        { "klvbasact001", "base", "jarvo.m.device.active", true, "ble_active", "JARVO_BLE_ACTIVE_FAILTURE" },
        { "klvsecact001", "secure", "jarvo.m.device.active", true, "ble_active", "JARVO_BLE_ACTIVE_FAILTURE" },
        { "klvplsact001", "plus", "jarvo.m.device.active", true, "ble_active", "JARVO_BLE_ACTIVE_FAILTURE" },
        // The plus road asks the cloud for its key before any link.
        { "klvplskey001", "plus", "jarvo.m.device.auth.key.get", true, "ble_connect", "JARVO_BLE_NETWORK_CONNECT_FAILURE" },
        // A plus device that shows no auth key ends the run at once, unrecorded.
        { "klvplsnok001", "plus", nullptr, false, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        std::vector<Value> events;
        auto owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification,
            [&events](const NSNotification& n) {
                if (n.userInfo["event"].stringValue() == kBLEActivationEvent)
                    events.push_back(n.userInfo["attributes"]);
            });
        addDevice(c.uuid, c.family, "3.2", kFactoryKey, c.showsAuthKey);
        if (c.failingCall)
            cloud->injectFault(CloudFault::serverError(c.failingCall, "SYSTEM_ERROR"));
        auto service = std::make_shared<JVBLEActiveService>();
        ActivationOutcome out = activate(*service, advertised(c.uuid));
        // The observer goes before the checks, because a failed ASSERT_ would otherwise leave it
        // registered with a reference to a local vector.
        NSNotificationCenter::defaultCenter().removeObserver(owner.get());
        EXPECT_EQ(out.failures, 1);
        EXPECT_EQ(out.successes, 0);
        if (!c.step) {
            ASSERT_TRUE(out.error);
            EXPECT_EQ(out.error->code(), JVBLEActiveError::DeviceInfo);
            EXPECT_TRUE(events.empty()) << testing::PrintToString(events.size());
            continue;
        }
        // One failed run gives one event. A second would mean that a later step was recorded as
        // well, although the run had ended.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["result"].stringValue(), "failure");
        EXPECT_EQ(events[0]["step"].stringValue(), c.step);
        EXPECT_EQ(events[0]["errorMsg"].stringValue(), c.message);
        EXPECT_EQ(events[0]["uuid"].stringValue(), c.uuid);
    }
}

// An information query the device answers with nothing: the SDK's own
// error 1501, in the user's words, in both families that read it.
TEST_F(BLEActivationTest, AnEmptyInformationAnswerIsTheSystemErrorInTheUsersWords)
{
    auto saved = NSBundle::mainBundle();
    // The user's wording comes from the app's own string tables, so the main bundle has to be the
    // app's here. The previous one is put back by a destructor, also when a check leaves the test
    // early.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    struct Restore {
        std::shared_ptr<NSBundle> saved;
        ~Restore() { NSBundle::setMainBundle(saved); }
    } restore { saved };
    const std::pair<const char*, const char*> nodes[] = { { "klvsecempty1", "secure" }, { "klvplsempty1", "plus" } };
    for (const auto& [uuid, family] : nodes) {
        SCOPED_TRACE(family);
        Value r = Value::dict({ { "uuid", uuid }, { "productId", kActProduct }, { "family", family },
            { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:11" }, { "devId", "" }, { "pv", "3.2" } });
        ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
        Value node = r;
        node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
        node.set("bound", false);
        node.set("emptyDeviceInfo", true);
        world->addNodes({ node });
        JVBLEAdvModel adv = advertised(uuid);
        // An empty optional means that no answer has come yet. The failure block stores nil, so
        // the wait below ends at once and the recorded failure is the one that shows.
        std::optional<Value> keys;
        JVBLEActiveService::keyFetcher()->fetchEncryptionKeyFromServe(adv, homeId, [&](const Value& k) { keys = k; },
            [&](const NSError& e) { ADD_FAILURE() << e.message(); keys = Value(); });
        ASSERT_TRUE(waitMovingClock([&] { return keys.has_value(); }));
        std::string key1 = (*keys)["encryptedAuthKey"].stringValue();
        std::string random = (*keys)["random"].stringValue();
        std::optional<NSError> error;
        int ends = 0;
        auto connected = [&] { ++ends; };
        auto failed = [&](const NSError& e) {
            ++ends;
            error = e;
        };
        bool secure = std::string(family) == "secure";
        if (secure)
            JVBLESecurityService::sharedInstance()->connectPeripheral(adv, connected, failed);
        else
            JVBLEPlusService::sharedInstance()->connectPeripheral(uuid, kActProduct, key1, random, connected, failed);
        ASSERT_TRUE(waitMovingClock([&] { return ends > 0; }));
        ASSERT_FALSE(error) << error->description();
        // The counter and the error serve both steps. It starts again from 0, so the information
        // query has to end exactly once by itself.
        ends = 0;
        // The families take the cloud's key and random at different steps: the plus service was
        // given both when it connected, while the secure one gets them with the query itself.
        if (secure)
            JVBLESecurityService::sharedInstance()->getDevInfoWithUUID(uuid, key1, random,
                [&](const JVBLESecurityDevInfo&) { ++ends; }, failed);
        else
            JVBLEPlusService::sharedInstance()->getDevInfo(uuid, [&](const JVBLEPlusDevInfo&) { ++ends; }, failed);
        ASSERT_TRUE(waitMovingClock([&] { return ends > 0; }));
        settle();
        EXPECT_EQ(ends, 1);
        ASSERT_TRUE(error) << "nothing to read is no information";
        EXPECT_EQ(error->code(), 1501);
        EXPECT_EQ(error->domain(), JVSDKErrorDomain);
        // A name missing from the string tables could come back as the name itself. The first
        // check rules that out; the second ties the text to the table's entry.
        EXPECT_NE(error->localizedDescription(), "system_error");
        EXPECT_EQ(error->localizedDescription(), jvsdk_localizedStringForKey("system_error"));
        if (secure)
            JVBLESecurityService::sharedInstance()->disconnectDevice(uuid);
        else
            JVBLEPlusService::sharedInstance()->disconnectDevice(uuid);
        settle();
    }
}

// The secure connection finds its characteristics in the services a
// peripheral offers, by short or long name; what is missing is its error.
TEST_F(BLEActivationTest, TheSecureConnectionTakesItsCharacteristicsOrSaysWhichAreMissing)
{
    // The tail that Bluetooth adds to a short name: 2B11 stands for
    // 00002B11-0000-1000-8000-00805F9B34FB, so a peripheral may offer a characteristic in either
    // form.
    const std::string base = "-0000-1000-8000-00805F9B34FB";
    struct Case {
        const char* uuid;
        // Written as a service, a colon and its characteristics, each with flags after a slash; a
        // semicolon starts the next service. The link cannot stand without 2B10 or 2B11, which
        // gives 103, while a missing 2B12 only leaves it without an upgrade characteristic.
        std::string gatt;
        long code;
        bool ota;
        const char* write;
    } cases[] = {
        { "klvsecgatt01", "", 102, false, "" },
        { "klvsecgatt02", "1912:2B11/wW,2B12/W", 103, false, "" },
        { "klvsecgatt03", "1912:2B10/n,2B12/W", 103, false, "" },
        // No upgrade characteristic: the link stands without it.
        { "klvsecgatt04", "1912:2B10/n,2B11/wW", 0, false, "2B11" },
        // Long names, lower case, in another service of the family.
        { "klvsecgatt05", "00001910" + base + ":00002b10" + base + "/n,00002b11" + base + "/wW,00002b12" + base + "/W", 0, true,
            "00002B11-0000-1000-8000-00805F9B34FB" },
        // Another service's characteristics are not looked at.
        { "klvsecgatt06", "180A:2B10/n,2B11/wW", 103, false, "" },
        // Twice over (once by its long name): the later one is taken.
        { "klvsecgatt07", "1912:2B10/n,2B11/wW;1910:00002B11" + base + "/w", 0, false, "00002B11-0000-1000-8000-00805F9B34FB" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        Value r = Value::dict({ { "uuid", c.uuid }, { "productId", kActProduct }, { "family", "secure" },
            { "factoryKey", kFactoryKey }, { "mac", "dc:23:4d:00:01:10" }, { "devId", "" }, { "pv", "3.2" } });
        ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
        Value node = r;
        node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
        node.set("bound", false);
        node.set("gatt", c.gatt);
        world->addNodes({ node });
        JVBLEAdvModel adv = advertised(c.uuid);
        std::optional<NSError> error;
        int ends = 0;
        JVBLESecurityService::sharedInstance()->connectPeripheral(adv, [&] { ++ends; },
            [&](const NSError& e) {
                ++ends;
                error = e;
            });
        ASSERT_TRUE(waitMovingClock([&] { return ends > 0; }));
        settle();
        EXPECT_EQ(ends, 1);
        // After a failure nothing may be registered for the uuid, or later commands would find a
        // link that cannot carry them.
        auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(c.uuid);
        if (c.code) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), c.code);
            EXPECT_FALSE(wns) << "nothing is registered";
            continue;
        }
        ASSERT_FALSE(error) << error->description();
        ASSERT_TRUE(wns);
        ASSERT_TRUE(wns->writeCharacteristic());
        // The name comes back in the form in which the node offered it, short or long, but in
        // capitals: the fifth node offers it in lower case.
        EXPECT_EQ(wns->writeCharacteristic()->UUIDString(), c.write);
        EXPECT_EQ(wns->otaCharacteristic() != nullptr, c.ota);
        // The link is ended before the next node is added, so that one case's connection does not
        // stand beside the next one's.
        JVBLESecurityService::sharedInstance()->disconnectDevice(c.uuid);
        settle();
    }

    // A device never heard: 121 at once, before any link is tried.
    JVBLEAdvModel unheard;
    unheard.uuid = "klvsecnever1";
    unheard.productId = kActProduct;
    unheard.bleType = 5;
    std::optional<NSError> error;
    // There is no wait after this call: the failure block has to run before connectPeripheral
    // returns, and since it writes to a local, that is also what the check relies on.
    JVBLESecurityService::sharedInstance()->connectPeripheral(unheard, [] { ADD_FAILURE() << "no such device"; },
        [&](const NSError& e) { error = e; });
    ASSERT_TRUE(error) << "on the caller's thread";
    EXPECT_EQ(error->code(), 121);
}
