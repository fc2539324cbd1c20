// The device object against the local cloud: its publish roads, its
// operations with the cloud's answers and refusals, the Bluetooth kinds
// that fail until their kits exist, and its delegate fan-out.

#include <algorithm>
#include <span>

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/support/TestSupport.h"
#include "sdk/device/Objects/JVPendingBluetoothDevice.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/base/settings/JVSDKSettings.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVDeviceService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "tests/support/LogLinesCapture.h"

namespace {

// A LAN service stand-in: which ids are linked, and how sends end.
class FakeLan : public JVLanDeviceLink {
public:
    // Tests fill linked directly, and both lookups read it on the spot, so an id becomes reachable
    // or unreachable between two sends without installing a new link.
    bool isLinked(const std::string& devId) const override { return linked.contains(devId); }
    double protocolVersion(const std::string& devId) const override { return linked.contains(devId) ? 3.4 : 0; }
    void publish(const std::string& gwId, const std::string& devId, const Value& dps, SuccessBlock success,
        FailureBlock failure) override
    {
        // The send is recorded before its outcome is known, so a send that ends in failure still
        // counts in sent. The fall-back and request tests rely on this.
        sent.push_back(Value::dict({ { "gwId", gwId }, { "devId", devId }, { "dps", dps } }));
        // The answer comes in a later turn of the main queue, not inside the call. The block reads
        // fails when it runs, so a test must set the flag before sending and leave it alone until
        // the answer is in. It also holds a bare this, so the link has to outlive the queued
        // block.
        DispatchQueue::main()->async([this, success, failure] {
            if (fails) failure(NSError("lan", 1, "no answer")); else success();
        });
    }
    void request(const std::string& devId, int type, const Value& body, RequestSuccess success,
        FailureBlock failure) override
    {
        // Requests share the sent list with publishes but have another shape: type and body here,
        // gwId and dps there. A test that indexes sent must know which road it took.
        sent.push_back(Value::dict({ { "devId", devId }, { "type", type }, { "body", body } }));
        DispatchQueue::main()->async([this, success, failure] {
            if (fails) failure(NSError("lan", 1, "no answer")); else success(Value::dict());
        });
    }
    std::set<std::string> linked;
    bool fails { false };
    std::vector<Value> sent;
};

// Turns each callback into one line of text, so a test can compare the content, the order and the
// absence of duplicates of a whole run of events with a single vector comparison.
class DelegateLog : public JarvoSmartDeviceDelegate {
public:
    void deviceInfoUpdate(JarvoSmartDevice&) override { events.push_back("info"); }
    void deviceRemoved(JarvoSmartDevice&) override { events.push_back("removed"); }
    void device_dpsUpdate(JarvoSmartDevice&, const Value& dps) override { events.push_back("dps " + dps.toJSON()); }
    // The codes themselves are dropped. Tests see that the callback came and where it stood in the
    // order, not what it carried.
    void device_dpCommandsUpdate(JarvoSmartDevice&, const Value&) override { events.push_back("codes"); }
    void device_type_upgradeStatus(JarvoSmartDevice&, std::int64_t type, std::int64_t status) override
    {
        events.push_back("status " + std::to_string(type) + " " + std::to_string(status));
    }
    void deviceFirmwareUpgrading_type(JarvoSmartDevice&, std::int64_t type) override
    {
        events.push_back("upgrading " + std::to_string(type));
    }
    void deviceFirmwareUpgradeSuccess_type(JarvoSmartDevice&, std::int64_t type) override
    {
        events.push_back("upgraded " + std::to_string(type));
    }
    void device_firmwareUpgradeProgress_progress(JarvoSmartDevice&, std::int64_t type, double progress) override
    {
        // The cast to int keeps the line short: a progress of 40.0 is written as "40", where
        // std::to_string on the double would give "40.000000".
        events.push_back("progress " + std::to_string(type) + " " + std::to_string(int(progress)));
    }
    void device_signal(JarvoSmartDevice&, const std::string& signal) override { events.push_back("signal " + signal); }
    void device_didReceiveCustomMessage(JarvoSmartDevice& d, const JarvoSmartMQTTMessageModel& m) override
    {
        // Both the id of the device object that called and the id inside the message are written
        // down. A message handed to the wrong object would show as two different ids, such as
        // "custom lamp-1 23 plug-1".
        events.push_back("custom " + d.devId() + " " + std::to_string(m.protocol) + " " + m.devId);
    }
    std::vector<std::string> events;
};

// Posts a notification as the service layer would, with the object wrapped as a payload. userInfo
// travels beside it unwrapped; the custom message cases need it, because their device id stands
// there and not in the payload.
void post(const char* name, Value object, Value userInfo = Value())
{
    NSNotificationCenter::defaultCenter().post(name, JVNotificationPayload::make(std::move(object)), userInfo);
}

class JarvoSmartDeviceTest : public DeviceCloudFixture { };

TEST_F(JarvoSmartDeviceTest, ARecordFromTheCloudCarriesItsProductsSchema)
{
    auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kLamp);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->homeId(), homeId);
    EXPECT_EQ(record->schemaArray().size(), devicekit::schemaJSON().count());
    EXPECT_EQ(record->localKey(), kKey);
    // An unknown id and an empty id both give a null object, which is why the other tests check
    // the result of device() before using it when they added the device themselves.
    EXPECT_EQ(device("no-such-device"), nullptr);
    EXPECT_EQ(device(""), nullptr);
}

// With no LAN link installed here and no MQTT, the publish has one road left. The test follows it
// from the log line through the cloud's stored value to the delayed notification.
TEST_F(JarvoSmartDeviceTest, PublishingWithoutMqttGoesOverHttpAndRefreshesASecondLater)
{
    // The recorder and the log capture both stand before the publish, so nothing the publish sets
    // off can slip past them.
    devicekit::NotificationRecorder notes({ kNotificationDeviceDpsUpdate });
    testsupport::LogLinesCapture capture;
    auto lamp = device(kLamp);
    Answer a = wait([&](auto done, auto failed) { lamp->publishDps(Value::dict({ { "1", true } }), done, failed); });
    auto logLines = capture.entries();
    // The matching lines are counted instead of searched for, so logging the same publish twice
    // fails the test just as not logging it does.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(), [](const Value& line) {
        return line["level"].intValue() == 1
            && line["message"].stringValue() == std::string("publish dps from http devId: ") + kLamp + " dps : {\"1\":true}";
    }), 1) << "the road taken, with what it sent";
    EXPECT_EQ(a.successes, 1);
    // One success alone would not rule out a failure arriving as well. The total of calls being
    // one shows that exactly one of the two blocks ran, and that it ran once.
    EXPECT_EQ(a.calls(), 1);
    EXPECT_TRUE(a.onMain);
    EXPECT_EQ(cloudDevice(kLamp).dps["1"], Value(true));
    auto calls = cloud->receivedCalls("jarvo.m.device.dp.publish");
    ASSERT_EQ(calls.size(), 1u);

    // The success has already been reported, yet no update has been posted: the refresh hangs on
    // the test clock. Moving that clock by 1.0 makes it due, and the run loop then gets up to 20.0
    // to deliver it, so the test does not wait through the delay in real time.
    EXPECT_EQ(notes.count(kNotificationDeviceDpsUpdate), 0u);
    clock->advance(1.0);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return notes.count(kNotificationDeviceDpsUpdate) > 0; }, 20.0));
    EXPECT_EQ(notes.last(kNotificationDeviceDpsUpdate)->payload["dps"]["1"], Value(true));
}

// Runs publishes that must fail, and checks for each how far it got. The first group uses a table;
// the last case, a record gone from the cache, needs its own steps.
TEST_F(JarvoSmartDeviceTest, PublishRefusals)
{
    addCloudDevice("off-1", "lamp.p", false);
    // Adding a device changes the cloud alone. The sync brings its record into the cache, where
    // device() and the later storedOnline() check look for it.
    sync("off-1");
    struct Case {
        const char* name;
        std::string devId;
        Value dps;
        long code;
        std::size_t cloudCalls;
    };
    // cloudCalls tells where a publish stopped. The offline refusal comes from the cloud, so one
    // request must have gone out. The value 5000 for data point 2 and the empty dictionary are
    // turned down on the phone, so the count stays 0.
    const Case cases[] = {
        { "the cloud says offline", "off-1", Value::dict({ { "1", true } }), JVSDKErrorGatewayOffline, 1 },
        { "a value the schema refuses", kLamp, Value::dict({ { "2", 5000 } }), JVSDKErrorIllegalDpData, 0 },
        { "nothing to publish", kLamp, Value::dict(), JVSDKErrorIllegalDpData, 0 },
    };
    for (const auto& c : cases) {
        // The received calls are cleared for each row, so that the one request of the offline row
        // is not counted against the rows that expect none.
        cloud->clearReceived();
        auto d = device(c.devId);
        ASSERT_TRUE(d) << c.name;
        Answer a = wait([&](auto done, auto failed) { d->publishDps(c.dps, done, failed); });
        EXPECT_EQ(a.failures, 1) << c.name;
        EXPECT_EQ(a.calls(), 1) << c.name;
        EXPECT_TRUE(a.onMain) << c.name;
        ASSERT_TRUE(a.error) << c.name;
        EXPECT_EQ(a.error->code(), c.code) << c.name;
        EXPECT_EQ(cloud->receivedCount("jarvo.m.device.dp.publish"), c.cloudCalls) << c.name;
    }
    EXPECT_FALSE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("off-1")->storedOnline())
        << "an offline answer marks the device offline";

    // The object is fetched while the record still exists and the record is then removed beneath
    // it. This shows that a device object may outlive its record, and that publishing then ends in
    // a failure block instead of a silent return.
    auto lamp = device(kLamp);
    JVHomeCacheService::sharedInstance()->removeDeviceWithDevId(kLamp);
    Answer gone = wait([&](auto done, auto failed) { lamp->publishDps(Value::dict({ { "1", true } }), done, failed); });
    ASSERT_TRUE(gone.error);
    EXPECT_EQ(gone.error->code(), JVSDKErrorNotExists);
}

// First a working link takes the publish and the cloud hears nothing. Then the link fails, and the
// record's pv decides whether the cloud gets a second try.
TEST_F(JarvoSmartDeviceTest, TheLanRoadAndItsFallBackToTheCloud)
{
    auto lan = std::make_shared<FakeLan>();
    JVLanDeviceLink::install(lan);
    lan->linked = { kLamp };
    auto lamp = device(kLamp);
    EXPECT_EQ(lamp->onlineMode(), 0u);

    Answer linked = wait([&](auto done, auto failed) { lamp->publishDps(Value::dict({ { "1", true } }), done, failed); });
    EXPECT_EQ(linked.successes, 1);
    ASSERT_EQ(lan->sent.size(), 1u);
    // The lamp has no parent here, so the gateway id of the send is the lamp's own id.
    EXPECT_EQ(lan->sent[0]["gwId"].stringValue(), kLamp);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.dp.publish"), 0u);

    struct Case { double pv; int successes; std::size_t cloudCalls; };
    // At pv 2.1 the failed LAN send is followed by one cloud publish, and that one's success is
    // the answer. At 2.2 there is no second try: no cloud call, no success, and the single call
    // counted below is the failure.
    const Case cases[] = { { 2.1, 1, 1 }, { 2.2, 0, 0 } };
    lan->fails = true;
    for (const auto& c : cases) {
        cloud->clearReceived();
        // The pv is set on the cached record while the same lamp object is used throughout, so the
        // object has to read the record at publish time and not keep a copy from before.
        JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kLamp)->setPv(c.pv);
        Answer a = wait([&](auto done, auto failed) { lamp->publishDps(Value::dict({ { "1", false } }), 0, done, failed); });
        EXPECT_EQ(a.successes, c.successes) << c.pv;
        EXPECT_EQ(a.calls(), 1) << c.pv;
        EXPECT_EQ(cloud->receivedCount("jarvo.m.device.dp.publish"), c.cloudCalls) << c.pv;
    }
}

TEST_F(JarvoSmartDeviceTest, BluetoothKindsFailClearlyUntilTheirKitsExist)
{
    // Without its kit a single Bluetooth LE device still leaves the cloud
    // (its removal goes last here, since it takes the plug away).
    struct Case { std::uint64_t capability; const char* kit; bool removes; };
    // Each row sets one capability bit: 1u << 11 is 2048, 1u << 15 is 32768 and 1u << 10 is 1024.
    // The rows share one plug record, so their order matters: the row that succeeds in removing it
    // must stay last.
    const Case cases[] = { { 1u << 11, "Bluetooth mesh", false }, { 1u << 15, "SIG mesh", false },
        { 1u << 10, "Bluetooth LE", true } };
    for (const auto& c : cases) {
        auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kPlug);
        record->setCapability(c.capability);
        // The device type has to agree with the capability: 1 goes with bit 10, 6 with bit 11, and
        // the remaining bit 15 falls through to 12. Both are written in every round, so nothing of
        // the row before is left in the record.
        record->setDeviceType(c.capability == (1u << 10) ? 1 : c.capability == (1u << 11) ? 6 : 12);
        JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId(kPlug, true);
        // A SIG mesh node takes its mesh while its gateway is away.
        record->setIsMeshBleOnline(true);
        // The object is taken after the record has been changed, so it sees this row's kind
        // whether it picks its Bluetooth part when made or later.
        auto plug = device(kPlug);
        ASSERT_TRUE(plug->batchedDevice());
        EXPECT_TRUE(plug->batchedDevice()->isKindOfClass("JVPendingBluetoothDevice"));
        Answer published = wait([&](auto done, auto failed) { plug->publishDps(Value::dict({ { "1", true } }), done, failed); });
        Answer removed = wait([&](auto done, auto failed) { plug->remove(done, failed); });
        const Answer* failing[] = { &published, &removed };
        // The span decides how many of the two answers must be failures. For Bluetooth LE it
        // covers one element, the publish, as the removal is expected to succeed; for both mesh
        // kinds it covers publish and removal.
        for (const Answer* a : std::span(failing, c.removes ? 1 : 2)) {
            EXPECT_EQ(a->failures, 1) << c.kit;
            EXPECT_EQ(a->calls(), 1) << c.kit;
            ASSERT_TRUE(a->error);
            // The message is searched for the kit's sentence and not compared whole, so other
            // words around it are allowed. The kit's name must match, which keeps one kind from
            // failing in another kind's name.
            EXPECT_NE(a->error->message().find(std::string(c.kit) + " kit is not available yet"), std::string::npos)
                << a->error->message();
        }
        if (c.removes) {
            EXPECT_EQ(removed.successes, 1) << c.kit;
            EXPECT_EQ(removed.calls(), 1) << c.kit;
            EXPECT_FALSE(cloud->store().device(kPlug)) << "the cloud lets the device go";
        } else {
            EXPECT_TRUE(cloud->store().device(kPlug)) << "a failed Bluetooth removal leaves the cloud's device";
        }
    }
    // The received calls are not cleared inside the loop, so this one check covers the publishes
    // of all three rows: none of them fell back to the cloud.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.dp.publish"), 0u);
}

// The same lamp object is used under two accounts. What changes between refusal and success is the
// signed-in account, so the decision has to be the cloud's.
TEST_F(JarvoSmartDeviceTest, RenamingAndRemovingNeedTheOwnerOrAnAdmin)
{
    auto recorder = std::make_shared<DelegateLog>();
    auto lamp = device(kLamp);
    lamp->setDelegate(recorder);

    signInAs(member, "member-uid");
    Answer refused = wait([&](auto done, auto failed) { lamp->updateName("Hall", done, failed); });
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->stringCode(), "PERMISSION_DENIED");
    Answer notRemoved = wait([&](auto done, auto failed) { lamp->remove(done, failed); });
    ASSERT_TRUE(notRemoved.error);
    EXPECT_EQ(notRemoved.error->stringCode(), "PERMISSION_DENIED");
    EXPECT_EQ(cloudDevice(kLamp).name, kLamp);
    // A refused rename or removal must leave the delegate silent. This also gives the comparison
    // after the rename an empty log to start from.
    EXPECT_TRUE(recorder->events.empty());

    signInAs(owner, "owner-uid");
    Answer renamed = wait([&](auto done, auto failed) { lamp->updateName("Hall", done, failed); });
    EXPECT_EQ(renamed.successes, 1);
    EXPECT_EQ(cloudDevice(kLamp).name, "Hall");
    EXPECT_EQ(lamp->deviceModel()->name(), "Hall");
    // The whole log is compared, so the rename must give one info event and not two, for instance
    // one for the answer and another for the cache change.
    EXPECT_EQ(recorder->events, std::vector<std::string> { "info" });

    Answer removed = wait([&](auto done, auto failed) { lamp->remove(done, failed); });
    EXPECT_EQ(removed.successes, 1);
    EXPECT_FALSE(cloud->store().device(kLamp));
    // The device object survives the removal, but its model is now null. Code that holds a device
    // object must check deviceModel() before reading from it.
    EXPECT_EQ(lamp->deviceModel(), nullptr);
}

TEST_F(JarvoSmartDeviceTest, ASubDeviceIsRenamedThroughItsGateway)
{
    addCloudDevice("gw-1", "plug.p", true);
    // parentId is what makes this a sub-device. Its cached record must carry it, or the rename
    // would have no gateway to name to the cloud.
    addCloudDevice("sub-1", "lamp.p", true, Value::dict({ { "parentId", "gw-1" }, { "nodeId", "n1" } }));
    sync("gw-1");
    sync("sub-1");
    auto sub = device("sub-1");
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->deviceModel()->parentId(), "gw-1");
    signInAs(owner, "owner-uid");
    // Drops the calls made while setting up, so the counts below belong to the rename alone.
    cloud->clearReceived();

    Answer renamed = wait([&](auto done, auto failed) { sub->updateName("Porch", done, failed); });
    ASSERT_EQ(renamed.successes, 1) << (renamed.error ? renamed.error->description() : "");
    EXPECT_TRUE(renamed.onMain);
    auto calls = cloud->receivedCalls("jarvo.m.device.sub.name.update");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].version, "1.0");
    // The gateway's id travels as meshId and the sub-device's as devId. If the two were swapped
    // the cloud would be asked about the wrong pair.
    EXPECT_EQ(calls[0].params["meshId"].stringValue(), "gw-1");
    EXPECT_EQ(calls[0].params["devId"].stringValue(), "sub-1");
    EXPECT_EQ(calls[0].params["name"].stringValue(), "Porch");
    // A sub-device must not go by the ordinary rename call as well; the two names checked next
    // show that the gateway kept its own.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.name.update"), 0u);
    EXPECT_EQ(cloudDevice("sub-1").name, "Porch");
    EXPECT_EQ(cloudDevice("gw-1").name, "gw-1");
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("sub-1")->name(), "Porch");

    // A gateway that is not the parent: the cloud refuses and the cache keeps the name.
    struct Case {
        const char* what;
        std::string gateway;
        std::string name;
    };
    // The first id is one this test never added; the second belongs to a real device that is not
    // the parent. Being known to the cloud is therefore not enough, the parent link has to match.
    const Case refusals[] = { { "another gateway", "gw-other", "Attic" }, { "the lamp as gateway", kLamp, "Attic" } };
    for (const Case& c : refusals) {
        Answer refused = wait([&](auto done, auto failed) {
            // Goes to the service directly because updateName takes no gateway, so a wrong one
            // cannot be passed through the device object.
            sub->deviceService()->updateSubDeviceNameWithGatewayId(c.gateway, "sub-1", c.name, done, failed);
        });
        ASSERT_TRUE(refused.error) << c.what;
        EXPECT_EQ(cloudDevice("sub-1").name, "Porch") << c.what;
        EXPECT_EQ(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("sub-1")->name(), "Porch") << c.what;
    }

    // A member may not rename it.
    signInAs(member, "member-uid");
    Answer denied = wait([&](auto done, auto failed) { sub->updateName("Shed", done, failed); });
    ASSERT_TRUE(denied.error);
    EXPECT_EQ(denied.error->stringCode(), "PERMISSION_DENIED");
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("sub-1")->name(), "Porch");
}

TEST_F(JarvoSmartDeviceTest, AGatewaysSubDevicesComeFromTheCloudIntoTheCache)
{
    addCloudDevice("gw-1", "plug.p", true);
    addCloudDevice("sub-1", "lamp.p", true, Value::dict({ { "parentId", "gw-1" }, { "nodeId", "n1" } }));
    addCloudDevice("sub-2", "lamp.p", false, Value::dict({ { "parentId", "gw-1" }, { "nodeId", "n2" } }));
    sync("gw-1");
    auto cache = JVHomeCacheService::sharedInstance();
    // Only the gateway was synced. If a sub-device were already cached, the checks after the
    // listing would prove nothing about where the records came from.
    ASSERT_FALSE(cache->getDeviceInfoWithDevId("sub-1"));
    auto gateway = device("gw-1");
    ASSERT_TRUE(gateway);

    std::vector<std::string> listed;
    Answer list = wait([&](auto done, auto failed) {
        gateway->getSubDeviceListFromCloudWithSuccess(
            [&listed, done](const auto& models) {
                for (const auto& m : models)
                    listed.push_back(m->devId() + "<" + m->parentId());
                done();
            },
            failed);
    });
    ASSERT_EQ(list.successes, 1) << (list.error ? list.error->description() : "");
    EXPECT_TRUE(list.onMain);
    // The order of the list is not part of what is tested, so it is sorted first. The pairs read
    // child<parent, and sub-2 must be among them although it was added as offline.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string> { "sub-1<gw-1", "sub-2<gw-1" }));
    for (const char* id : { "sub-1", "sub-2" }) {
        auto cached = cache->getDeviceInfoWithDevId(id);
        ASSERT_TRUE(cached) << id;
        EXPECT_EQ(cached->homeId(), homeId) << id << " stands in the gateway's home";
    }

    // One sub-device's record again, after the cloud renamed it.
    CloudDevice renamed = cloudDevice("sub-1");
    renamed.name = "Hall";
    // Writes the new name straight into the cloud's store, past the device object, so the cache
    // still has the old name until the sync below.
    ASSERT_TRUE(cloud->store().putDevice(renamed));
    cloud->clearReceived();
    Answer one = wait([&](auto done, auto failed) {
        JarvoSmartDevice::syncSubDeviceInfoWithGatewayId("gw-1", "sub-1", done, failed);
    });
    ASSERT_EQ(one.successes, 1) << (one.error ? one.error->description() : "");
    EXPECT_TRUE(one.onMain);
    auto calls = cloud->receivedCalls("jarvo.m.device.sub.get");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params["meshId"].stringValue(), "gw-1");
    EXPECT_EQ(cache->getDeviceInfoWithDevId("sub-1")->name(), "Hall");
    EXPECT_EQ(cache->getDeviceInfoWithDevId("sub-1")->parentId(), "gw-1");

    // Asked through a gateway that is not its parent: refused, the record kept.
    Answer wrong = wait([&](auto done, auto failed) {
        // The plug exists but is not the parent of sub-2. A refused sync must neither remove the
        // cached record nor rewrite its parent.
        JarvoSmartDevice::syncSubDeviceInfoWithGatewayId(kPlug, "sub-2", done, failed);
    });
    EXPECT_EQ(wrong.failures, 1);
    EXPECT_EQ(wrong.calls(), 1);
    EXPECT_EQ(cache->getDeviceInfoWithDevId("sub-2")->parentId(), "gw-1");
}

TEST_F(JarvoSmartDeviceTest, LanRequestsGoToTheGatewayAndAnyLanFailureIsASystemError)
{
    addCloudDevice("sub-1", "lamp.p", true, Value::dict({ { "parentId", kPlug }, { "nodeId", "n7" } }));
    sync("sub-1");
    // The active query depends on this attribute of the gateway's record, not of the sub-device's.
    // Without it the query ends in a refusal before anything is sent, as the last test of this
    // group shows.
    JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kPlug)->setDevAttribute(2);
    auto lan = std::make_shared<FakeLan>();
    JVLanDeviceLink::install(lan);
    lan->linked = { kPlug, kLamp };
    struct Case {
        const char* what;
        const char* devId;
        // Held as a function so that one loop can drive a raw message and an active query, which
        // have different arguments and success blocks.
        std::function<void(JarvoSmartDevice&, JarvoSmartDevice::SuccessBlock, JarvoSmartDevice::FailureBlock)> send;
        const char* target;
        int type;
    };
    auto raw = [](JarvoSmartDevice& d, auto done, auto failed) {
        d.publishMessageInLanWithBody(Value::dict({ { "k", 1 } }), 40, [done](const Value&) { done(); }, failed);
    };
    auto query = [](JarvoSmartDevice& d, auto done, auto failed) {
        d.getInitiativeQueryDpsInfoWithDpsArray(Value::array({ "1" }), done, failed);
    };
    // target is the id the LAN send must name: the lamp speaks for itself, while both sends for
    // sub-1 go to the plug, its parent. Type 40 is the caller's own number passed through; 18 is
    // set by the query, whose caller gives no type.
    const Case cases[] = {
        { "raw body of a device", kLamp, raw, kLamp, 40 },
        { "raw body of a sub-device", "sub-1", raw, kPlug, 40 },
        { "active query of a sub-device", "sub-1", query, kPlug, 18 },
    };
    for (bool fails : { false, true }) {
        lan->fails = fails;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fails ? ", failing" : ""));
            lan->sent.clear();
            auto object = device(c.devId);
            ASSERT_TRUE(object);
            Answer a = wait([&](auto done, auto failed) { c.send(*object, done, failed); });
            EXPECT_EQ(a.calls(), 1);
            EXPECT_TRUE(a.onMain);
            ASSERT_EQ(lan->sent.size(), 1u);
            EXPECT_EQ(lan->sent[0]["devId"].stringValue(), c.target);
            EXPECT_EQ(lan->sent[0]["type"].intValue(), c.type);
            if (!fails) {
                EXPECT_EQ(a.successes, 1);
                continue;
            }
            ASSERT_TRUE(a.error);
            // The fake fails with code 1 and "no answer". The caller must see the common code and
            // the localized system_error text instead, for raw messages and queries alike.
            EXPECT_EQ(a.error->code(), JVSDKErrorCommon);
            EXPECT_NE(a.error->message(), "no answer") << "the link's own failure is not passed on";
            EXPECT_EQ(a.error->message(), jvsdk_localizedStringForKey("system_error"));
        }
    }
}

TEST_F(JarvoSmartDeviceTest, TheDeviceIsToldThePhonesPositionOnceItIsKnown)
{
    auto settings = JVSDKSettings::sharedInstance();
    auto lamp = device(kLamp);
    struct Case {
        const char* what;
        double lat, lon;
        std::size_t sent;
    };
    // sent is a running total, since the received calls are not cleared between rows: 0, then 1,
    // still 1 for the repeated position, then 2. The rows therefore depend on their order, and a
    // row that sends nothing must still report success.
    const Case cases[] = {
        { "position unknown", 0, 0, 0 },
        { "a position", 52.52, 13.40, 1 },
        { "the same position again", 52.52, 13.40, 1 },
        { "a new position", 48.85, 2.35, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings->updateLatitude(c.lat, c.lon);
        Answer a = wait([&](auto done, auto failed) { lamp->syncLocationToDeviceWithSucecess(done, failed); });
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->description() : "");
        EXPECT_EQ(a.calls(), 1);
        EXPECT_EQ(cloud->receivedCount("s.m.gw.location.update"), c.sent);
    }
    // The settings object is shared by the whole process. Putting the position back to unknown
    // keeps it from leaking into tests that run later.
    settings->updateLatitude(0, 0);
    auto calls = cloud->receivedCalls("s.m.gw.location.update");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].params["gwId"].stringValue(), kLamp);
    // The coordinates go out as text with six decimals, so 48.85 becomes "48.850000".
    EXPECT_EQ(calls[1].params["lat"].stringValue(), "48.850000");
    EXPECT_EQ(calls[1].params["lon"].stringValue(), "2.350000");
}

TEST_F(JarvoSmartDeviceTest, AnotherAccountsDeviceIsNotTold)
{
    CloudHome other;
    other.ownerUid = "stranger";
    std::int64_t otherHome = *cloud->store().createHome(other);
    CloudDevice theirs;
    theirs.devId = "theirs-1";
    theirs.homeId = otherHome;
    theirs.name = "Theirs";
    theirs.productId = "lamp.p";
    ASSERT_TRUE(cloud->store().putDevice(theirs));
    // The account names its own home for a device that stands in another one. That must not let it
    // in, and the answer reads as a device that does not exist, not as a permission refusal.
    Answer a = wait([&](auto done, auto failed) { JarvoSmartDevice::syncDeviceInfoWithDevId("theirs-1", homeId, done, failed); });
    ASSERT_TRUE(a.error);
    EXPECT_EQ(a.error->code(), JVSDKErrorNotExists);
    EXPECT_FALSE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("theirs-1"));

    // Sharing is the one thing that changes between the two syncs; the call that follows repeats
    // the refused one word for word.
    CloudHomeStore(cloud->store()).shareDevice("theirs-1", "owner-uid");
    Answer shared = wait([&](auto done, auto failed) { JarvoSmartDevice::syncDeviceInfoWithDevId("theirs-1", homeId, done, failed); });
    EXPECT_EQ(shared.successes, 1) << "a device shared with the account is seen";
    EXPECT_TRUE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("theirs-1")->isShare());
}

TEST_F(JarvoSmartDeviceTest, TheDelegateHearsOnlyItsDevice)
{
    auto recorder = std::make_shared<DelegateLog>();
    auto lamp = device(kLamp);
    lamp->setDelegate(recorder);
    // Setting the same delegate twice must not make it hear events twice; the exact comparison at
    // the end would show each line doubled.
    lamp->setDelegate(recorder);
    // This one is for the plug and leaves no trace in the expected list. The next, for the lamp,
    // gives two lines: the values, then the codes.
    post(kNotificationDeviceDpsUpdate, Value::dict({ { "devId", kPlug }, { "dps", Value::dict({ { "1", true } }) } }));
    post(kNotificationDeviceDpsUpdate, Value::dict({ { "devId", kLamp }, { "dps", Value::dict({ { "1", true } }) } }));
    post(kNotificationGatewayRemoved, Value::dict({ { "gwId", kLamp } }));
    // The two ways of naming the firmware are read differently. A "type" of 2 reaches the delegate
    // as 9, and 1 as 0, while a "firmwareType" of 4 arrives unchanged. Status 2 adds an upgrading
    // event and 3 an upgraded event; status 5 gives the plain status line alone.
    post(kNotificationFirmwareUpgrade, Value::dict({ { "devId", kLamp }, { "type", 2 }, { "status", 2 } }));
    post(kNotificationFirmwareUpgrade, Value::dict({ { "gwId", kLamp }, { "firmwareType", 4 }, { "status", 3 } }));
    post(kNotificationFirmwareUpgrade, Value::dict({ { "devId", kLamp }, { "type", 1 }, { "status", 5 } }));
    // The devId names something else, but the gwId is the lamp's, and that is enough for the event
    // to arrive. No type is given, and the delegate is told 9.
    post(kNotificationFirmwareUpgradeProgress, Value::dict({ { "devId", "x" }, { "gwId", kLamp }, { "progress", 40 } }));
    post(kNotificationCustomMessage, Value::dict({ { "reqType", "sigQry" }, { "data", Value::dict({ { "signal", -61 } }) } }),
        Value::dict({ { "devId", kLamp } }));
    // A request type other than the signal query has no delegate event, so nothing is added for
    // it.
    post(kNotificationCustomMessage, Value::dict({ { "reqType", "other" } }), Value::dict({ { "devId", kLamp } }));
    const std::vector<std::string> expected { "dps {\"1\":true}", "codes", "removed", "status 9 2", "upgrading 9",
        "status 4 3", "upgraded 4", "status 0 5", "progress 9 40", "signal -61" };
    // The log is compared right after the posts, with no turn of the run loop between, so the
    // delegate has to be called within each post.
    EXPECT_EQ(recorder->events, expected);
    EXPECT_FALSE(lamp->deviceModel()->upgrading());
}

TEST_F(JarvoSmartDeviceTest, CustomMessagesReachTheirOwnDevicesDelegatesForTheProtocol)
{
    auto lamp = device(kLamp);
    auto plug = device(kPlug);
    auto a = std::make_shared<DelegateLog>();
    auto b = std::make_shared<DelegateLog>();
    lamp->addDelegate(a, 23);
    lamp->addDelegate(a, 23);
    plug->addDelegate(b, 23);
    // The plain delegate is set as well, to show that it does not bring custom messages: b must
    // hear its message once, through the registration for protocol 23. Adding and removing 24 must
    // leave that registration in place.
    plug->setDelegate(b);
    plug->addDelegate(b, 24);
    plug->removeDelegate(b, 24);
    // Six messages, two of which have a listener: 23 for the lamp reaches a, and 23 for the plug
    // reaches b. Protocol 24 has none left, and neither the unknown id nor the empty one may be
    // taken as meant for everybody.
    const std::pair<std::int64_t, std::string> messages[] = { { 23, "elsewhere" }, { 23, kLamp }, { 24, kLamp },
        { 23, kPlug }, { 24, kPlug }, { 23, "" } };
    for (const auto& [protocol, devId] : messages) {
        JarvoSmartResponseMessageModel message;
        message.setProtocol(protocol);
        message.setDevId(devId);
        // These carry a message object of their own type and not a dictionary payload, so the post
        // helper above cannot send them.
        NSNotificationCenter::defaultCenter().post(kNotificationMQTTMessage, std::make_shared<JVMQTTMessageObject>(message));
    }
    EXPECT_EQ(a->events, std::vector<std::string> { "custom lamp-1 23 lamp-1" });
    EXPECT_EQ(b->events, std::vector<std::string> { "custom plug-1 23 plug-1" });
}

TEST_F(JarvoSmartDeviceTest, AnIconIsStoredThenNamedAndAStorageRefusalFails)
{
    auto lamp = device(kLamp);
    const Bytes png { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    Answer stored = wait([&](auto done, auto failed) { lamp->updateIcon(png, done, failed); });
    ASSERT_EQ(stored.successes, 1) << (stored.error ? stored.error->message() : "");
    std::string url = lamp->deviceModel()->iconUrl();
    ASSERT_NE(url.find("/storage/DEVICE_ICON/"), std::string::npos) << url;
    // "/storage/" is nine characters long, so the cut leaves the storage key:
    // ".../storage/DEVICE_ICON/a" gives "DEVICE_ICON/a".
    std::string key = url.substr(url.find("/storage/") + 9);
    EXPECT_EQ(cloud->storedObject(key), png) << "the icon the cloud names is the uploaded one";

    cloud->injectFault(CloudFault::httpStatus("/storage/", 500, "full"));
    Answer refused = wait([&](auto done, auto failed) { lamp->updateIcon(png, done, failed); });
    EXPECT_EQ(refused.failures, 1) << "an HTTP error status is no stored icon";
    EXPECT_EQ(refused.calls(), 1);
    EXPECT_EQ(lamp->deviceModel()->iconUrl(), url);
    // The count runs from the start of the test. Its single call belongs to the first, successful
    // icon, which shows that a failed upload stops before the cloud is asked to name it.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.update"), 1u);

    cloud->clearFaults();
    Answer unknown = wait([&](auto done, auto failed) {
        // Skips the upload and asks the cloud to name a key that was never stored. The fault must
        // be cleared first, so that the refusal is the cloud's own answer.
        lamp->deviceService()->updateDeviceIcon("never-uploaded.png", kLamp, "x", [done](const Value&) { done(); }, failed);
    });
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->stringCode(), "PARAM_ERROR");
}

TEST_F(JarvoSmartDeviceTest, TheWakeUpMessageIsTheKeysChecksumBigEndian)
{
    // The expected bytes are written with the most significant first, so a change of byte order
    // fails here even if the checksum itself stays right.
    EXPECT_EQ(JarvoSmartDevice::awakeMessage(kKey), (Bytes { 0x68, 0xc4, 0xf0, 0x33 }));
    EXPECT_EQ(JarvoSmartDevice::awakeMessage("").size(), 4u);
}

TEST_F(JarvoSmartDeviceTest, TheActiveQueryAsksTheGatewaysAttribute)
{
    addCloudDevice("sub-1", "lamp.p", true, Value::dict({ { "parentId", kPlug }, { "nodeId", "n7" } }));
    sync("sub-1");
    auto lan = std::make_shared<FakeLan>();
    JVLanDeviceLink::install(lan);
    lan->linked = { kPlug };
    auto sub = device("sub-1");
    // The refusal reads in the user's words, from the kit's own texts.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    // An ASSERT leaves the test function at once, and a plain line at the end would then be
    // skipped. The destructor runs on every way out, so the main bundle is put back for the tests
    // that follow.
    struct BundleBack {
        ~BundleBack() { NSBundle::setMainBundle(nullptr); }
    } bundleBack;
    // The link to the plug is already up, so the refusal comes from the missing attribute and not
    // from a missing connection.
    Answer refused = wait([&](auto done, auto failed) { sub->getInitiativeQueryDpsInfoWithDpsArray(Value(), done, failed); });
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->message(), "This device cannot do that.");

    JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kPlug)->setDevAttribute(2);
    Answer asked = wait([&](auto done, auto failed) { sub->getInitiativeQueryDpsInfoWithDpsArray(Value(), done, failed); });
    EXPECT_EQ(asked.successes, 1);
    // sent is never cleared in this test, so one entry also proves that the refused query did not
    // reach the LAN.
    ASSERT_EQ(lan->sent.size(), 1u);
    EXPECT_EQ(lan->sent[0]["devId"].stringValue(), kPlug);
    EXPECT_EQ(lan->sent[0]["type"].intValue(), 18);
    // The sub-device is named by its node id inside the body, while the send itself is addressed
    // to the gateway. The empty Value passed as data points becomes an empty list, not a null.
    EXPECT_EQ(lan->sent[0]["body"].toJSON(), "{\"cid\":[\"n7\"],\"dpId\":[]}");
}

} // namespace
