// The kit against the simulated radio: the air and base nodes run as child
// processes and the platform's central reaches them over loopback.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <set>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PeerActivity.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLEBaseFrame.h"
#include "sdk/ble/codec/JVBLETransmitter.h"
#include "sdk/ble/kit/JVBLENotifications.h"
#include "sdk/ble/kit/JVBluetoothStateManager.h"
#include "sdk/ble/kit/JarvoSmartBLEDevice.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/sdk/ble/BLEAirWorld.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

using namespace bleairtest;

namespace {

// The uuids of the last unpaired list the kit posted.
class UnpairedListWatch {
public:
    // Both observers capture this and are registered under one owner, which lets the destructor
    // take them off together before the members they write to are gone.
    UnpairedListWatch()
    {
        NSNotificationCenter::defaultCenter().addObserver(m_owner, kNotificationBLEUnActiveDeviceUpdate,
            [this](const NSNotification& n) {
                // A post carries the whole list, so the set is replaced. The records are not
                // cleared: they keep the last advertisement of a device that has since left the
                // list.
                uuids.clear();
                Value list = JVNotificationPayload::valueOf(n);
                for (const Value& adv : list.arrayValue()) {
                    uuids.insert(adv["uuid"].stringValue());
                    records[adv["uuid"].stringValue()] = adv;
                }
                ++posts;
            });
        NSNotificationCenter::defaultCenter().addObserver(m_owner, kNotificationBLEPoweredOff,
            [this](const NSNotification&) { ++poweredOff; });
    }
    ~UnpairedListWatch() { NSNotificationCenter::defaultCenter().removeObserver(m_owner.get()); }
    std::set<std::string> uuids;
    std::map<std::string, Value> records;
    int posts { 0 };
    int poweredOff { 0 };

private:
    // Serves only as the identity the observers are registered under. Its value is never read.
    std::shared_ptr<int> m_owner = std::make_shared<int>(0);
};

// The kit's services are shared instances, so they are reset before and after a test to keep one
// test's devices out of the next. The AirWorld is a local of the test body and is gone before
// TearDown runs.
class BLEAirTest : public ::testing::Test {
protected:
    void SetUp() override { devicekit::resetKit(); }
    void TearDown() override { devicekit::resetKit(); }

    // Waits until the kit has heard the node and lists it as unpaired. On a time-out it records a
    // failure and returns null. It cannot use ASSERT, which needs a function that returns nothing.
    std::shared_ptr<JVBLEPeripheral> unpairedPeripheral(AirWorld& world, const std::string& uuid)
    {
        std::shared_ptr<JVBLEPeripheral> p;
        EXPECT_TRUE(until([&] { return (p = JVBLEStatusService::sharedInstance()->getUnactivedDeviceWithKey(uuid)) != nullptr; }))
            << uuid << " was not heard; " << world.kitRadio();
        return p;
    }

    // Connects the kit's channel to `uuid`; a refusal ends the wait with its reason.
    static ::testing::AssertionResult connect(JVBLEBaseService& base, const std::string& uuid)
    {
        bool up = false;
        std::optional<NSError> refused;
        base.connectPeripheral(uuid, "blelamp1", [&] { up = true; }, [&](const NSError& e) { refused = e; });
        // Either answer ends the wait, so a refusal is reported with its code at once instead of
        // as a time-out.
        if (!until([&] { return up || refused; }))
            return ::testing::AssertionFailure() << "no answer to the connection";
        if (refused)
            return ::testing::AssertionFailure() << "refused: " << refused->code() << " " << refused->message();
        return ::testing::AssertionSuccess();
    }
};

} // namespace

TEST_F(BLEAirTest, UnpairedListFollowsNodesRangeAndTheRadio)
{
    AirWorld world;
    UnpairedListWatch watch;
    JarvoSmartBLEManager::sharedInstance()->startListening(true);
    // The number of this batch is kept to stop both lamps together later. The bound node goes into
    // a batch of its own and stays on the air after that.
    std::size_t first = world.addNodes({ record("klvlamp0001", false), record("klvlamp0002", false) });
    world.addNodes({ record("klvlamp0009", true) });
    const std::set<std::string> both { "klvlamp0001", "klvlamp0002" };
    ASSERT_TRUE(until([&] { return watch.uuids == both; })) << "a bound node is not unpaired";

    std::string central = AirWorld::centralAddress();
    // Range 0 takes the node out of the central's hearing while its process keeps running, so
    // range=1 is enough to bring it back into the list.
    ASSERT_TRUE(world.control("link " + central + " klvlamp0002 range=0"));
    EXPECT_TRUE(until([&] { return watch.uuids == std::set<std::string> { "klvlamp0001" }; }));
    ASSERT_TRUE(world.control("link " + central + " klvlamp0002 range=1"));
    EXPECT_TRUE(until([&] { return watch.uuids == both; }));

    CBRadioSettings::setPoweredOn(false);
    // The emptied list and the powered-off notice are separate posts. Waiting for both avoids
    // relying on which one comes first.
    EXPECT_TRUE(until([&] { return watch.uuids.empty() && watch.poweredOff > 0; }));
    CBRadioSettings::setPoweredOn(true);
    EXPECT_TRUE(until([&] { return watch.uuids == both; })) << "listening goes on when the radio comes back";

    world.stopNodes(first);
    EXPECT_TRUE(until([&] { return watch.uuids.empty(); })) << "nodes that leave the air leave the list";
    EXPECT_FALSE(world.control("link " + central + " " + central + " range=0")) << "a link needs two ends";
    // A verb the air does not know is refused, and control returns false.
    EXPECT_FALSE(world.control("hop a b"));
}

TEST_F(BLEAirTest, EveryFamilyAdvertisesItselfAndALossyLinkHidesANode)
{
    AirWorld world;
    UnpairedListWatch watch;
    JarvoSmartBLEManager::sharedInstance()->startListening(true);
    struct Family {
        const char* uuid;
        const char* family;
        int bleType;
        bool fiveG;
    };
    // What each family's advertisement must be read as: the types run from 2 to 6, and only the
    // two wifi families report 5G support.
    const Family families[] = { { "klvbase00001", "base", 2, false }, { "klvplus00001", "plus", 3, false },
        { "klvplusw0001", "plus-wifi", 4, true }, { "klvsecu00001", "secure", 5, false },
        { "klvsecw00001", "secure-wifi", 6, true } };
    // A node the central cannot hear: every report on its link is lost.
    std::string central = AirWorld::centralAddress();
    ASSERT_TRUE(until([] { return JVBLEAgentHub::centralForKey(JV_BLE_AGENT_SIGEL_BLE)->state() == CBManagerState::PoweredOn; }));
    // Set before the node is added, so not even its first advertisement gets through.
    ASSERT_TRUE(world.control("link " + central + " klvlossy0001 loss=1"));
    std::vector<Value> records { record("klvlossy0001", false) };
    for (const auto& f : families)
        records.push_back(record(f.uuid, false, f.family));
    world.addNodes(records);
    // The size is five once each family is listed. The lossy node is checked by name below, since
    // a size alone does not say who is in the set.
    ASSERT_TRUE(until([&] { return watch.uuids.size() == std::size(families); }));
    for (const auto& f : families) {
        const Value& adv = watch.records[f.uuid];
        EXPECT_EQ(adv["bleType"].intValue(), f.bleType) << f.family;
        EXPECT_EQ(adv["isSupport5G"].boolValue(), f.fiveG) << f.family;
        EXPECT_EQ(adv["productId"].stringValue(), "blelamp1") << f.family;
        EXPECT_EQ(adv["mac"].stringValue(), "dc:23:4d:00:01:02") << f.family;
    }
    EXPECT_FALSE(watch.uuids.count("klvlossy0001"));
    ASSERT_TRUE(world.control("link " + central + " klvlossy0001 loss=0"));
    EXPECT_TRUE(until([&] { return watch.uuids.count("klvlossy0001") == 1; })) << "heard at its next advertisement";
}

TEST_F(BLEAirTest, AgentConnectsNotifiesAndWritesBothWays)
{
    AirWorld world;
    world.addNodes({ record("klvlamp0003", false) });
    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIGEL_BLE);
    std::shared_ptr<JVBLEPeripheral> found;
    // The service filter is empty, so the predicate on the advertised local name alone decides
    // which peripheral is handed over.
    agent->discoverServiceUUID({}, [](const Value& adv, int) { return adv["kCBAdvDataLocalName"].stringValue() == "blelamp1"; },
        [&](const std::shared_ptr<JVBLEPeripheral>& p) { found = p; });
    ASSERT_TRUE(until([&] { return found != nullptr; }));
    agent->stopDiscovering();
    EXPECT_EQ(found->UUIDString(), "klvlamp0003");
    EXPECT_TRUE(found->advertisingData()["kCBAdvDataManufacturerData"].isData());

    int connects = 0;
    std::optional<NSError> connectError;
    // Calls are counted instead of noted in a flag, so that a second completion could be told from
    // the first.
    agent->connectPeripheral(found, "", "", 10, [&](const auto&, const std::optional<NSError>& e) {
        ++connects;
        connectError = e;
    });
    ASSERT_TRUE(until([&] { return connects == 1; }));
    // The text after the assertion is evaluated only when it fails, that is, when there is an
    // error to dereference.
    ASSERT_FALSE(connectError) << connectError->description();
    ASSERT_TRUE(found->characteristic("1910", "2b11")) << "UUIDs compare without regard to case";
    EXPECT_TRUE(found->characteristic("1920", "2B24"));
    EXPECT_EQ(found->cbPeripheral()->maximumWriteValueLengthForType(CBCharacteristicWriteType::WithoutResponse), 20u);

    std::vector<Bytes> notified;
    // The handler stays in place for the rest of the test and gets each notified value. It is set
    // before the first write, so the answer to that write is not missed.
    agent->notifyData(true, found, "2B10", "1910", [&](const Bytes& v, const std::optional<NSError>& e) {
        if (!e)
            notified.push_back(v);
    });
    // One device-information frame written with response, one without.
    for (bool withResponse : { true, false }) {
        // Emptied in each round, otherwise the second round would find the first round's answer
        // and pass without one of its own.
        notified.clear();
        // The request carries sequence 7 and no data. It fits the first subpackage, so a single
        // call of next gives all there is to write.
        JVBLESubpackageEncoder encoder(JVBLEBaseFrame::encode({ 7, JVBLEBaseCommand::DeviceInfo, {} }), 0, 7);
        auto sub = encoder.next();
        ASSERT_TRUE(sub);
        int written = 0;
        std::optional<NSError> writeError;
        // In the second round there is no completion at all: written stays 0, and the node's
        // notification is the only sign that the write arrived.
        agent->writeData(*sub, found, "2B11", "1910",
            withResponse ? JVBLEAgent::ErrorCompletion([&](const std::optional<NSError>& e) {
                ++written;
                writeError = e;
            })
                         : nullptr);
        JVBLESubpackageDecoder decoder;
        ASSERT_TRUE(until([&] {
            return std::any_of(notified.begin(), notified.end(),
                [&](const Bytes& b) { return decoder.decode(b) == JVBLESubpackageDecoder::Complete; });
        })) << withResponse;
        auto answer = JVBLEBaseFrame::decode(decoder.frame());
        ASSERT_TRUE(answer);
        // The answer repeats the sequence of the request, which is what ties the two together.
        EXPECT_EQ(answer->sequence, 7);
        EXPECT_EQ(answer->data.size(), 43u);
        if (withResponse) {
            // The completion of the write and the notified answer arrive independently, so having
            // the answer does not mean that written is already set.
            EXPECT_TRUE(until([&] { return written == 1; }));
            EXPECT_FALSE(writeError);
        }
    }

    ASSERT_TRUE(world.control("link " + AirWorld::centralAddress() + " klvlamp0003 rssi=-71"));
    std::optional<int> rssi;
    // An error is stored as 1, which can never equal the negative strength expected below, so a
    // failed read cannot pass for a good one.
    found->readRSSIValueCompletion([&](int value, const std::optional<NSError>& e) { rssi = e ? 1 : value; });
    ASSERT_TRUE(until([&] { return rssi.has_value(); }));
    EXPECT_EQ(*rssi, -71);

    std::optional<NSError> readError;
    bool read = false;
    agent->readDataFromPeriphreral(found, "2B10", "1910", [&](const Bytes&, const std::optional<NSError>& e) {
        read = true;
        readError = e;
    });
    ASSERT_TRUE(until([&] { return read; }));
    EXPECT_TRUE(readError) << "the node refuses reads";

    // Radio lengths: one write carries at most 20 bytes without response
    // and 512 with.
    std::optional<NSError> tooLong;
    bool refused = false;
    // 513 bytes is one more than a write with response may carry. The refusal comes through the
    // completion and not as a return value.
    agent->writeData(Bytes(513, 0), found, "2B11", "1910", [&](const std::optional<NSError>& e) {
        refused = true;
        tooLong = e;
    });
    ASSERT_TRUE(until([&] { return refused; }));
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->code(), JVBLEAgentError::WriteFailed);

    std::optional<NSError> missing;
    bool answered = false;
    agent->writeData({ 1 }, found, "2B99", "1910", [&](const std::optional<NSError>& e) {
        answered = true;
        missing = e;
    });
    ASSERT_TRUE(until([&] { return answered; }));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code(), JVBLEAgentError::NoCharacteristic);

    int disconnects = 0;
    // The sum shows how it ended: 1 is a single end without error, 2 would be two of them, and 100
    // or more means that an error was reported.
    agent->disconnectPeripheral(found, [&](const auto&, const std::optional<NSError>& e) { disconnects += e ? 100 : 1; }, 10);
    ASSERT_TRUE(until([&] { return disconnects > 0; }));
    EXPECT_EQ(disconnects, 1);
    NSRunLoop::runUntilIdle();
    std::optional<NSError> afterwards;
    answered = false;
    // The peripheral object outlives its link and still names the characteristic, so what fails
    // here is the missing connection.
    agent->writeData({ 1 }, found, "2B11", "1910", [&](const std::optional<NSError>& e) {
        answered = true;
        afterwards = e;
    });
    ASSERT_TRUE(until([&] { return answered; }));
    ASSERT_TRUE(afterwards);
    EXPECT_EQ(afterwards->code(), JVBLEAgentError::NotConnected);

    // No platform peripheral, or no radio: 399, once each.
    struct Refusal {
        const char* why;
        std::shared_ptr<JVBLEPeripheral> peripheral;
        bool radioOn;
    };
    // The first row has a radio but nothing to connect to. The second has a peripheral that was
    // connected earlier in the test, but no radio.
    const Refusal refusals[] = { { "no peripheral", nullptr, true }, { "radio off", found, false } };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.why);
        CBRadioSettings::setPoweredOn(r.radioOn);
        int ends = 0;
        std::optional<NSError> refusal;
        agent->connectPeripheral(r.peripheral, "", "", 10, [&](const auto&, const std::optional<NSError>& e) {
            ++ends;
            refusal = e;
        });
        ASSERT_TRUE(until([&] { return ends > 0; }));
        // The wait ends at the first completion. Draining the queue lets a second one arrive
        // before the count is checked.
        NSRunLoop::runUntilIdle();
        // Switched back on before the assertions, so a failing one does not leave the radio off
        // for whatever runs next.
        CBRadioSettings::setPoweredOn(true);
        EXPECT_EQ(ends, 1);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->code(), JVBLEAgentError::NoPeripheral);
        EXPECT_EQ(refusal->domain(), JVBLEAgentError::kDomain);
    }
}

TEST_F(BLEAirTest, BaseNodeIsPairedThenPublishedToAndReportsBack)
{
    AirWorld world;
    world.addNodes({ record("klvlamp0004", false) });
    auto base = JVBLEBaseService::sharedInstance();
    base->startListening(true);
    // Only the wait matters here: the connection below names the node by its uuid, so the kit must
    // have heard it first.
    unpairedPeripheral(world, "klvlamp0004");

    int connected = 0;
    // A failure adds 100, so the value 1 stands for exactly one success and no refusal.
    base->connectPeripheral("klvlamp0004", "blelamp1", [&] { ++connected; }, [&](const NSError&) { connected += 100; });
    ASSERT_TRUE(until([&] { return connected > 0; }));
    ASSERT_EQ(connected, 1);

    std::optional<JVBLEDevInfo> info;
    // The failure handler does nothing, so a refused request shows up as the wait running out.
    base->getDevInfo("klvlamp0004", [&](const JVBLEDevInfo& i) { info = i; }, [](const NSError&) {});
    ASSERT_TRUE(until([&] { return info.has_value(); }));
    EXPECT_EQ(info->sv, "1.0");
    EXPECT_EQ(info->pv, "2.0");
    EXPECT_FALSE(info->isBound);

    // The blocking pairing runs off the main queue.
    struct Pairing {
        const char* pwd;
        bool accepted;
    };
    // The wrong password comes first, so the test also shows that a refused attempt does not keep
    // the right one from succeeding on the same connection.
    const Pairing pairings[] = { { "zzzzzz", false }, { "a1b2c3", true } };
    // Uses the password that is accepted further down, so the refusal is due to the queue it is
    // called on.
    EXPECT_FALSE(base->activeBLE("klvlamp0004", "ble-dev-4", "a1b2c3", false)) << "never on the main queue";
    for (const auto& pairing : pairings) {
        // Written on the worker and read on the main thread, hence atomic. The value -1 means that
        // the call has not returned yet, which keeps a refusal (0) apart from no result.
        std::atomic<int> result { -1 };
        // The call blocks its worker while the main thread goes on turning the run loop inside
        // until. The locals captured by reference stay alive because the test waits for the
        // result.
        DispatchQueue::global()->async([&, pwd = std::string(pairing.pwd)] {
            result = base->activeBLE("klvlamp0004", "ble-dev-4", pwd, false) ? 1 : 0;
        });
        ASSERT_TRUE(until([&] { return result >= 0; }));
        EXPECT_EQ(result == 1, pairing.accepted) << pairing.pwd;
    }
    EXPECT_TRUE(JVBLEOnlineStatus::sharedInstance()->isOnline("ble-dev-4"));
    ASSERT_TRUE(JVBLEStatusService::sharedInstance()->getActivedDeviceWithKey("klvlamp0004"));

    // The record the cloud would now send; the device reports into it.
    Value json = devicekit::deviceJSON("ble-dev-4");
    // Links the cached record to the node: the publish names ble-dev-4, while the radio side knows
    // the device as klvlamp0004.
    json.set("uuid", "klvlamp0004");
    json.set("capability", 1024);
    JVHomeCacheService::sharedInstance()->addDeviceModelList({ JarvoSmartDeviceModel::fromJSON(json) }, 1);
    // Waits until the cache has taken in the new record, so the publish below finds it.
    JVHomeCacheService::sharedInstance()->drain();
    int published = 0;
    base->publishDps("ble-dev-4", Value::dict({ { "1", true }, { "2", 420 } }), [&] { ++published; },
        [&](const NSError& e) { ADD_FAILURE() << e.description(); });
    // The success callback and the node's report are two separate events. Both are awaited, since
    // the callback alone does not show that the cache has the new values.
    ASSERT_TRUE(until([&] {
        auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("ble-dev-4");
        return published == 1 && record && record->dps()["1"] == Value(true) && record->dps()["2"].intValue() == 420;
    })) << "the node's report updates the cache";

    std::optional<NSError> refused;
    // Data point 1 took a boolean above, so the text \"on\" has the wrong type for it.
    base->publishDps("ble-dev-4", Value::dict({ { "1", "on" } }), [] {}, [&](const NSError& e) { refused = e; });
    ASSERT_TRUE(until([&] { return refused.has_value(); })) << "a value its type does not allow fails";

    // While upgrade data goes, a command fails at once instead of waiting.
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService("klvlamp0004");
    // The flag is set by hand and no upgrade data is sent. It has to be cleared again, or later
    // commands would go on failing.
    wns->setIsSendOTAData(true);
    int upgrading = 0;
    base->publishDps("ble-dev-4", Value::dict({ { "1", false } }), [&] { upgrading += 100; }, [&](const NSError&) { ++upgrading; });
    NSRunLoop::runUntilIdle();
    // A success would add 100, so 1 means that the publish failed once and did not succeed as
    // well.
    EXPECT_EQ(upgrading, 1);
    wns->setIsSendOTAData(false);

    // The device leaves the home: its service goes and it reads unreachable.
    auto status = JVBLEStatusService::sharedInstance();
    // Marks an upgrade as running with status 1. Removing the service below must turn that into 3
    // instead of leaving it at 1.
    status->addOtaStatusDevice(1, "klvlamp0004");
    JVHomeCacheService::sharedInstance()->reset();
    // The removal goes by the device models in the cache, so the emptied cache must have settled
    // before it is called.
    JVHomeCacheService::sharedInstance()->drain();
    status->removeBLEServiceThatDeviceModelHasRemoved();
    EXPECT_FALSE(status->getActivedDeviceWithKey("klvlamp0004"));
    EXPECT_FALSE(JVBLEOnlineStatus::sharedInstance()->isOnline("ble-dev-4"));
    EXPECT_EQ(status->getOTAStatus("klvlamp0004"), 3) << "an upgrade under way ends";
    // wns was fetched before the removal and still gives access to the peripheral. The link goes
    // down a little later, so this is a wait and not a check.
    EXPECT_TRUE(until([&] { return !wns->peripheral() || !wns->peripheral()->isConnected(); }));
}

TEST_F(BLEAirTest, DisconnectMidRequestFailsItOnceAndOfflinePublishFailsAtOnce)
{
    AirWorld world;
    world.addNodes({ record("klvlamp0005", false) });
    auto base = JVBLEBaseService::sharedInstance();
    base->startListening(true);
    unpairedPeripheral(world, "klvlamp0005");
    ASSERT_TRUE(connect(*base, "klvlamp0005"));

    // Set only after connecting. The delay keeps the request under way long enough for the cut to
    // come before its answer.
    ASSERT_TRUE(world.control("link " + AirWorld::centralAddress() + " klvlamp0005 delay=300"));
    int successes = 0, failures = 0;
    std::optional<NSError> error;
    base->getDevInfo("klvlamp0005", [&](const JVBLEDevInfo&) { ++successes; }, [&](const NSError& e) {
        ++failures;
        error = e;
    });
    ASSERT_TRUE(world.control("cut " + AirWorld::centralAddress() + " klvlamp0005"));
    // Ends on either outcome, so a wrong success shows up in the counts below and not as a
    // time-out.
    ASSERT_TRUE(until([&] { return failures + successes > 0; }));
    // Whatever was still on its way stays unanswered: the air is held
    // until the link's delayed frames have come.
    ASSERT_TRUE(until([] { return PeerActivity::runningCount(PeerLink::Air) == 0; }));
    // The counts are compared only after the last callbacks have run, so a second failure or a
    // late success would be seen.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), JVBLEAgentError::NotConnected);
    // The node was never paired, and with its link its service is gone from the status service as
    // well.
    EXPECT_FALSE(JVBLEStatusService::sharedInstance()->getWriteNotifyService("klvlamp0005"));

    // Turned off first, so that the check for listening at the end can only be met by the failed
    // publish turning it on again.
    base->stopListening(false);
    int offline = 0;
    base->publishDps("nobody", Value::dict({ { "1", true } }), [] {}, [&](const NSError&) { ++offline; });
    EXPECT_EQ(offline, 1) << "fails at once, here on the main queue";
    NSRunLoop::runUntilIdle();
    // The failure has already been reported inside the call. This makes sure that the queue does
    // not bring a second one.
    EXPECT_EQ(offline, 1);
    EXPECT_TRUE(base->isListening()) << "an unreachable device is listened for";
}

TEST_F(BLEAirTest, TheAirTellsWhoScansAndWhoIsConnectedNow)
{
    AirWorld world;
    world.addNodes({ record("klvlamp0006", false) });
    // An empty text means nobody. Asked before the kit starts listening, so the central's name
    // further down is a change and not a leftover.
    EXPECT_EQ(world.scanners(), "") << "nothing scans yet";
    EXPECT_EQ(world.connections(), "");
    auto base = JVBLEBaseService::sharedInstance();
    base->startListening(true);
    unpairedPeripheral(world, "klvlamp0006");
    std::string central = AirWorld::centralAddress();
    EXPECT_EQ(world.scanners(), central);
    ASSERT_TRUE(connect(*base, "klvlamp0006"));
    // The air names the two ends of a connection in sorted order, so the expected text is built
    // with min and max and does not depend on how the central's address compares with the node's.
    std::string pair = std::min(central, std::string("klvlamp0006")) + " " + std::max(central, std::string("klvlamp0006"));
    EXPECT_EQ(world.connections(), pair);

    // Scanning and the connection are independent: stopping one leaves the other, so both are
    // ended and the wait asks for both lists to be empty.
    base->stopListening(false);
    base->disconnectDevice("klvlamp0006");
    EXPECT_TRUE(until([&] { return world.scanners().empty() && world.connections().empty(); }))
        << world.scanners() << " / " << world.connections();
    EXPECT_FALSE(world.control("scanners now")) << "a line with more than its verb is no question";
}

TEST(BLEStateManager, ReadsOnlyThreeFourAndFive)
{
    // Only 3 and 5 come through as themselves; anything else, negative numbers included, reads as
    // 4. So 2 and 6 both give 4.
    const std::pair<std::int64_t, std::int64_t> cases[] = { { 0, 4 }, { 1, 4 }, { 2, 4 }, { 3, 3 }, { 4, 4 }, { 5, 5 },
        { 6, 4 }, { -1, 4 } };
    for (auto [raw, state] : cases)
        EXPECT_EQ(JVBluetoothStateManager::stateOf(raw), state) << raw;
}

TEST(BLEStateManager, FollowsTheSwitchThePermissionAndAMissingRadio)
{
    class Delegate : public JVBluetoothStateManagerDelegate {
    public:
        void stateManager_didChangeState(JVBluetoothStateManager&, std::int64_t s) override { states.push_back(s); }
        std::vector<std::int64_t> states;
    };
    {
        // The port is set before the hub is reset, so that the central made next finds no air to
        // join.
        CBRadioSettings::setAirPort(0);
        JVBLEAgentHub::reset();
        auto manager = std::make_shared<JVBluetoothStateManager>();
        EXPECT_EQ(manager->state(), 4) << "no radio reads as powered off here";
        // Asked again while the run loop turns: the first answer was given at once, and the
        // central's own report must not change it.
        ASSERT_TRUE(until([&] { return manager->state() == 4; }));
        // The central itself says Unsupported. The manager folds that into 4, so its state alone
        // does not tell a missing radio from one that is switched off.
        EXPECT_EQ(JVBLEAgentHub::centralForKey(JV_BLE_AGENT_SIGEL_BLE)->state(), CBManagerState::Unsupported);
        // Drops the central that was made without a radio, so the part below starts with a new one
        // inside the AirWorld.
        JVBLEAgentHub::reset();
    }
    AirWorld world;
    auto manager = std::make_shared<JVBluetoothStateManager>();
    auto delegate = std::make_shared<Delegate>();
    manager->setDelegate(delegate);
    // The delegate hears each change as the central sees it.
    auto heard = [&](std::int64_t state) {
        // Looks at the last state only. Each change is awaited before the next one is made, so no
        // state is skipped.
        return until([&] { return !delegate->states.empty() && delegate->states.back() == state; });
    };
    ASSERT_TRUE(heard(5));
    CBRadioSettings::setAuthorization(CBManagerAuthorization::Denied);
    // state() gives the new value right after the change, before the run loop has turned. The
    // delegate is told later, hence the wait that follows.
    EXPECT_EQ(manager->state(), 3);
    ASSERT_TRUE(heard(3));
    CBRadioSettings::setAuthorization(CBManagerAuthorization::AllowedAlways);
    ASSERT_TRUE(heard(5));
    CBRadioSettings::setPoweredOn(false);
    EXPECT_EQ(manager->state(), 4);
    ASSERT_TRUE(heard(4));
    CBRadioSettings::setPoweredOn(true);
    ASSERT_TRUE(heard(5));
    // Compares the full history, so a repeated or an additional report fails here even though each
    // wait above was met.
    EXPECT_EQ(delegate->states, (std::vector<std::int64_t> { 5, 3, 5, 4, 5 }));
    EXPECT_NE(std::find(delegate->states.begin(), delegate->states.end(), 3), delegate->states.end());
}

TEST_F(BLEAirTest, BeaconChannelCarriesRequestsAndRepliesOfAConnectedDevice)
{
    AirWorld world;
    world.addNodes({ record("klvlamp0006", false) });
    auto base = JVBLEBaseService::sharedInstance();
    auto manager = JarvoSmartBLEManager::sharedInstance();
    base->startListening(true);
    unpairedPeripheral(world, "klvlamp0006");
    // Being heard is not enough: the node is already in the unpaired list, yet the channel needs a
    // connection and the request is turned down with false.
    EXPECT_FALSE(manager->isBLEChannelDeviceConnect("klvlamp0006")) << "not connected yet";
    EXPECT_FALSE(manager->appApplyLaunch("klvlamp0006"));
    ASSERT_TRUE(connect(*base, "klvlamp0006"));

    std::vector<std::string> replies;
    // The block belongs to this one uuid and is called for each reply, so the list keeps the
    // replies in the order they came.
    manager->setCompletionBlock([&](const std::string& reply) { replies.push_back(reply); }, "klvlamp0006");
    ASSERT_TRUE(manager->isBLEChannelDeviceConnect("klvlamp0006"));
    ASSERT_TRUE(manager->appApplyLaunch("klvlamp0006"));
    // The first reply is awaited before the second request goes out, which makes the index of each
    // reply certain.
    ASSERT_TRUE(until([&] { return replies.size() == 1; }));
    EXPECT_EQ(replies[0], "1launch");
    ASSERT_TRUE(manager->appMandatoryTrans("klvlamp0006"));
    ASSERT_TRUE(until([&] { return replies.size() == 2; }));
    EXPECT_EQ(replies[1], "1trans");
    // 21 characters are one more than the 20 bytes a write without response can carry. The request
    // is refused and not split.
    EXPECT_FALSE(manager->sendChannelRequest("klvlamp0006", std::string(21, 'x'))) << "a request fits one write";

    ASSERT_TRUE(world.control("link " + AirWorld::centralAddress() + " klvlamp0006 rssi=-64"));
    std::optional<int> rssi;
    // As in a direct read, a failure is stored as 1, which no expected strength here can equal.
    manager->readPeripheralRSSI("klvlamp0006", [&](int v) { rssi = v; }, [&](const NSError&) { rssi = 1; });
    ASSERT_TRUE(until([&] { return rssi.has_value(); }));
    EXPECT_EQ(*rssi, -64);
    // Returns the value of the read that just finished, without asking the node again.
    EXPECT_EQ(manager->getPeripheralRSSI("klvlamp0006"), -64);
    std::optional<NSError> noDevice;
    manager->readPeripheralRSSI("nobody", [](int) {}, [&](const NSError& e) { noDevice = e; });
    // Checked without a wait: the failure handler has run before the call returned.
    EXPECT_TRUE(noDevice) << "an unknown device fails at once";

    // Signing out lets the account's paired devices go.
    auto status = JVBLEStatusService::sharedInstance();
    auto wns = status->getWriteNotifyService("klvlamp0006");
    ASSERT_TRUE(wns);
    // Puts the connected node among the paired devices by hand, without a pairing exchange: it
    // gets a device id and moves from the unstable list to the active one under the same key.
    wns->setDevId("ble-dev-6");
    status->removeUnstableDeviceWithKey("klvlamp0006");
    status->addActivedDevice(wns, "klvlamp0006");
    JVBLEKit::signedOut();
    EXPECT_FALSE(status->getWriteNotifyService("klvlamp0006"));
    // The service is taken off the list at once, while the link ends only after the run loop has
    // turned. The wns held here keeps the peripheral within reach for the check.
    EXPECT_TRUE(until([&] { return !wns->peripheral()->isConnected(); }));
}
