// The camera's data points through mosquitto: a write answered by the
// device's report, a report of several points answering each its own
// request, two writes of one point, time-outs on the manual clock, and the
// calls that fail at once.

#include <gtest/gtest.h>

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSLocale.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/storage/JarvoSmartCameraStorage.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/AppResources.h"
#include "tests/tools/cloud/BrokerRawSubscriber.h"
#include "tests/tools/devicesim/Eventually.h"

namespace {

constexpr const char* kKey = "0123456789abcdef";

// `readOnly`: a point the app may read but not write.
Value cameraSchema(int readOnly = 0)
{
    Value schema = Value::array({});
    auto point = [&](int id, const char* code, Value property) {
        schema.append(Value::dict({ { "id", id }, { "code", code }, { "mode", id == readOnly ? "ro" : "rw" }, { "type", "obj" },
            { "property", property } }));
    };
    Value boolean = Value::dict({ { "type", "bool" } });
    Value number = Value::dict({ { "type", "value" }, { "min", -1 }, { "max", 1000 }, { "scale", 0 } });
    Value text = Value::dict({ { "type", "string" }, { "maxlen", 64 } });
    point(101, "basic_indicator", boolean);
    point(103, "ipc_flip", boolean);
    point(132, "ptz_calibration", boolean);
    point(111, "sd_format", boolean);
    point(117, "sd_format_state", number);
    point(109, "sd_storge", text);
    point(110, "sd_status", number);
    point(200, "supported_storage", number);
    point(201, "current_storage", number);
    return schema;
}

struct Answer {
    std::optional<Value> value;
    std::optional<long> code;
    int calls { 0 };
    JarvoSmartCameraDPManager::Success success()
    {
        return [this](const Value& v) { value = v, ++calls; };
    }
    JarvoSmartCameraDPManager::Failure failure()
    {
        return [this](const NSError& e) { code = e.code(), ++calls; };
    }
};

class Reports : public JarvoSmartCameraDPObserver {
public:
    std::vector<std::string> seen;
    void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps) override { seen.push_back(dps.toJSON()); }
};

class CameraDPManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        resetRecord();
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_camera_dp", "cam_dp"));
        dp = JarvoSmartCameraDPManager::initWithDeviceId("cam_dp");
        dp->addObserver(reports);
    }
    void TearDown() override
    {
        dp.reset();
        NSRunLoop::runUntilIdle();
        devices.clear();
        channel->close();
        jvSetDeviceKitChannel(nullptr);
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
    }
    // The camera on the broker; a second one with the same id stands in for
    // a camera that comes back.
    // The app's record of the camera as the cloud gave it.
    // `storage`: the station's kind points, "200" supported and "201" current.
    void resetRecord(int readOnly = 0, Value storage = Value::dict({ { "200", 3 }, { "201", 2 } }))
    {
        Value json = devicekit::deviceJSON("cam_dp", 2.2, kKey);
        json.set("schema", cameraSchema(readOnly).toJSON());
        Value dps = Value::dict({ { "101", false }, { "103", false }, { "132", false }, { "109", "32000|1200|30800" },
            { "110", 1 }, { "111", false }, { "117", 0 } });
        for (const auto& [id, value] : storage.dictionaryValue())
            dps.set(id, value);
        json.set("dps", dps);
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, 1);
        cache->drain();
    }
    // `formatState`: what the camera's format-state point keeps answering.
    DeviceSimMqttDevice& startCamera(std::optional<int> formatState = std::nullopt)
    {
        DeviceSimProfile profile;
        profile.gwId = "cam_dp";
        profile.localKey = kKey;
        profile.pv = 2.2;
        profile.dps = Value::dict({ { "101", false }, { "103", false }, { "132", false }, { "111", false } });
        if (formatState) {
            profile.dps.set("117", *formatState);
            profile.stuckPoints = { "117" };
        }
        auto device = devicekit::simulatedDevice(broker, profile);
        EXPECT_TRUE(device->start());
        EXPECT_TRUE(eventually([&] { return device->isReady(); }));
        devices.push_back(std::move(device));
        return *devices.back();
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::vector<std::unique_ptr<DeviceSimMqttDevice>> devices;
    std::shared_ptr<JarvoSmartCameraDPManager> dp;
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
};

} // namespace

TEST_F(CameraDPManagerTest, AWriteSucceedsWithTheDevicesReport)
{
    auto& camera = startCamera();
    Answer write;
    dp->setValue_forDP(Value(true), JarvoSmartCameraBasicIndicatorDPName, write.success(), write.failure());
    ASSERT_TRUE(eventually([&] { return write.calls == 1; }));
    ASSERT_TRUE(write.value) << write.code.value_or(0);
    EXPECT_EQ(*write.value, Value(true));
    ASSERT_FALSE(camera.commands().empty());
    EXPECT_EQ(camera.commands().back().protocol, 5);
    EXPECT_TRUE(eventually([&] { return dp->valueForDP("101") == Value(true); }));
    EXPECT_FALSE(reports->seen.empty());
    // By code, through the schema.
    Answer byCode;
    dp->setValue_forDPCode(Value(true), "ipc_flip", byCode.success(), byCode.failure());
    ASSERT_TRUE(eventually([&] { return byCode.calls == 1; }));
    EXPECT_EQ(byCode.value, Value(true));
    auto device = JarvoSmartDevice::deviceWithDeviceId("cam_dp");
    EXPECT_EQ(JarvoSmartCameraDPManager::convertDPIDToDPCodewithDPID_withDevice("103", device), "ipc_flip");
    EXPECT_EQ(JarvoSmartCameraDPManager::convertDPCodeToDPIDwithDPCode_withDevice("ipc_flip", device), "103");
    EXPECT_EQ(JarvoSmartCameraDPManager::convertDPCodeToDPIDwithDPCode_withDevice("ipc_flop", device), std::nullopt);
    EXPECT_EQ(JarvoSmartCameraDPManager::convertDPCodeToDPIDwithDPCode_withDevice("ipc_flip", nullptr), std::nullopt);
    EXPECT_TRUE(dp->isSupportDPCode("ipc_flip"));
    // The two spellings of the support test agree, on points there and not.
    for (const char* point : { "101", "103", "999", "" })
        EXPECT_EQ(dp->isSurpportDP(point), dp->isSupportDP(point)) << point;
    EXPECT_FALSE(dp->isSupportDP("999"));

    ASSERT_EQ(dp->observers().size(), 1u);
    {
        auto gone = std::make_shared<Reports>();
        dp->addObserver(gone);
        dp->addObserver(gone);
        EXPECT_EQ(dp->observers().size(), 2u) << "added once";
    }
    EXPECT_EQ(dp->observers().size(), 1u) << "a released observer drops out";

    // A manager made from a device object writes to that device.
    auto fromDevice = JarvoSmartCameraDPManager::initWithDevice(device);
    EXPECT_EQ(fromDevice->deviceId(), "cam_dp");
    Answer again;
    fromDevice->setValue_forDP(Value(false), JarvoSmartCameraBasicIndicatorDPName, again.success(), again.failure());
    ASSERT_TRUE(eventually([&] { return again.calls == 1; }));
    EXPECT_EQ(again.value, Value(false));
}

TEST_F(CameraDPManagerTest, EachPointOfOneReportAnswersItsOwnRequest)
{
    // Written while the camera is away; it reports both points at once when back.
    Answer indicator, flip;
    dp->setValue_forDP(Value(true), "101", indicator.success(), indicator.failure());
    dp->setValue_forDP(Value(true), "103", flip.success(), flip.failure());
    auto& camera = startCamera();
    ASSERT_TRUE(camera.publishReport(Value::dict({ { "101", true }, { "103", true } })));
    ASSERT_TRUE(eventually([&] { return indicator.calls == 1 && flip.calls == 1; }));
    EXPECT_EQ(indicator.value, Value(true));
    EXPECT_EQ(flip.value, Value(true));
}

// The device refuses to send what its schema does not allow: the caller hears
// that refusal, not a time-out later, and no request is left behind for the
// next report to answer.
TEST_F(CameraDPManagerTest, AWriteTheDeviceRefusesFailsAtOnceAndLeavesNothingQueued)
{
    auto& camera = startCamera();
    auto clock = ManualClock::install();
    Answer refused;
    dp->setValue_forDP(Value("on"), JarvoSmartCameraBasicIndicatorDPName, refused.success(), refused.failure());
    ASSERT_TRUE(eventually([&] { return refused.calls == 1; })) << "the clock stands still";
    EXPECT_EQ(refused.code, JVSDKErrorIllegalDpData);
    EXPECT_EQ(dp->pendingCount(), 0u);
    EXPECT_TRUE(camera.commands().empty()) << "nothing reached the camera";

    Answer next;
    dp->setValue_forDP(Value(true), JarvoSmartCameraBasicIndicatorDPName, next.success(), next.failure());
    ASSERT_TRUE(eventually([&] { return next.calls == 1; }));
    EXPECT_EQ(next.value, Value(true));
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("101") + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.value.has_value()) << "the report answered the refused write";
    EXPECT_EQ(next.calls, 1);
    EXPECT_EQ(dp->pendingCount(), 0u);
}

TEST_F(CameraDPManagerTest, RequestsTimeOutEachOnItsOwnClock)
{
    auto clock = ManualClock::install();
    // What the camera would hear: the writes must have passed before it is back.
    BrokerRawSubscriber commands("127.0.0.1", broker.broker->port(), broker.caFile, MqttTestBroker::kDeviceUser,
        MqttTestBroker::kDevicePassword, "smart/mb/out/cam_dp");
    ASSERT_TRUE(eventually([&] { return commands.granted() >= 0; }));
    Answer first, second, calibration, slow;
    dp->setValue_forDP(Value(true), "101", first.success(), first.failure());
    dp->setValue_forDP(Value(true), "132", calibration.success(), calibration.failure());
    dp->setValue_forDP(Value(true), "117", slow.success(), slow.failure());
    clock->advance(5);
    dp->setValue_forDP(Value(false), "101", second.success(), second.failure());
    ASSERT_TRUE(eventually([&] { return commands.payloads().size() == 4; })) << commands.payloads().size();
    // The broker's own answers wait on the held clock too: past their 10 s
    // unanswered, the writes would read as never sent.
    ASSERT_TRUE(eventually([&] { return channel->unansweredPublishCount() == 0; }));
    // The camera comes back and reports the point once: the first write has its answer.
    auto& camera = startCamera();
    ASSERT_TRUE(camera.publishReport(Value::dict({ { "101", true } })));
    ASSERT_TRUE(eventually([&] { return first.calls == 1; }));
    EXPECT_EQ(first.value, Value(true));
    clock->advance(5.5);
    EXPECT_EQ(second.calls, 0) << "10.5 s in, the second write is 5.5 s old";
    clock->advance(5);
    EXPECT_EQ(second.code, JarvoSmartCameraDPErrorTimeout) << "the second write keeps its own 10 s";
    EXPECT_EQ(calibration.calls, 0);
    clock->advance(20);
    EXPECT_EQ(calibration.code, JarvoSmartCameraDPErrorTimeout) << "calibration waits 35 s";
    EXPECT_EQ(slow.calls, 0);
    clock->advance(85);
    EXPECT_EQ(slow.code, JarvoSmartCameraDPErrorTimeout) << "117 has a long bound, not none";
    EXPECT_EQ(dp->pendingCount(), 0u);
    for (const Answer* a : { &first, &second, &calibration, &slow })
        EXPECT_EQ(a->calls, 1);
}

// Each failure of the manager reaches pages as it is: it reads in the
// user's language under its own code.
TEST_F(CameraDPManagerTest, WhatCannotBeSentFailsAtOnceInTheUsersLanguage)
{
    enum class Road { NoDevice, NoSuchCode, Abandoned, SecondFormat };
    struct Case {
        Road road;
        long expected;
        const char* english;
        const char* chinese;
    } cases[] = {
        { Road::NoDevice, JarvoSmartCameraDPErrorNoDevice, "The camera is not in this home", "该摄像机不在当前家庭中" },
        { Road::NoSuchCode, JarvoSmartCameraDPErrorNoSuchCode, "The camera does not have this setting",
            "该摄像机没有此设置项" },
        { Road::Abandoned, JarvoSmartCameraDPErrorAbandoned, "The request was dropped before the camera answered",
            "请求在摄像机应答前已取消" },
        { Road::SecondFormat, JarvoSmartCameraStorageErrorFormatBusy, "A format is already running", "正在格式化，请稍候" },
    };
    for (const bool chinese : { false, true }) {
        NSLocale::setPreferredLanguages(std::vector<std::string> { chinese ? "zh-Hans" : "en" });
        testsupport::ScopedAppResources resources;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << int(c.road) << (chinese ? " zh-Hans" : " en"));
            std::optional<NSError> error;
            int calls = 0;
            auto failed = [&](const NSError& e) { error = e, ++calls; };
            auto succeeded = [&](const Value&) { ++calls; };
            auto manager = JarvoSmartCameraDPManager::initWithDeviceId(c.road == Road::NoDevice ? "no-such-camera" : "cam_dp");
            std::shared_ptr<JarvoSmartCameraStorage> sd;
            switch (c.road) {
            case Road::NoDevice:
                manager->setValue_forDP(Value(true), "101", succeeded, failed);
                break;
            case Road::NoSuchCode:
                manager->setValue_forDPCode(Value(true), "no_such_code", succeeded, failed);
                break;
            case Road::Abandoned:
                manager->setValue_forDP(Value(true), "101", succeeded, failed);
                manager->removeAllRequest();
                break;
            case Road::SecondFormat:
                sd = JarvoSmartCameraStorage::make(manager, JarvoSmartCameraStorage::kSDCard);
                sd->format(nullptr, nullptr, nullptr);
                sd->format([&] { ++calls; }, failed, nullptr);
                break;
            }
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(calls, 1);
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->code(), c.expected);
            EXPECT_EQ(error->localizedDescription(), chinese ? c.chinese : c.english);
            sd.reset();
            manager.reset();
            NSRunLoop::runUntilIdle();
        }
    }
    NSLocale::setPreferredLanguages(std::nullopt);
}

TEST_F(CameraDPManagerTest, TheSDCardsCapacityAndKindsAreReadFromItsPoints)
{
    auto sd = JarvoSmartCameraStorage::make(dp, JarvoSmartCameraStorage::kSDCard);
    EXPECT_TRUE(sd->isSupport());
    EXPECT_EQ(sd->status(), 1u);
    EXPECT_EQ(sd->storageInfo().toJSON(), R"({"freeSpace":30800,"totalSpace":32000,"usedSpace":1200})");
    EXPECT_TRUE(sd->existStorageDevice()) << "supported 3, current 2";
    struct Case {
        const char* text;
        const char* json;
    } cases[] = { { "32000|1200|30800", R"({"freeSpace":30800,"totalSpace":32000,"usedSpace":1200})" },
        { "32000|1200", "{}" }, { "", "{}" }, { "1|2|3|4", "{}" },
        // Not a count of kilobytes: a sign, a letter, a gap, or more than a number holds.
        { "-5|1|2", "{}" }, { "32000|12a0|30800", "{}" }, { "32000||30800", "{}" },
        { "9223372036854775807|0|9223372036854775807",
            R"({"freeSpace":9223372036854775807,"totalSpace":9223372036854775807,"usedSpace":0})" },
        { "9223372036854775808|0|0", "{}" } };
    for (const auto& c : cases)
        EXPECT_EQ(JarvoSmartCameraStorage::capacityOf(Value(c.text)).toJSON(), c.json) << c.text;
    auto station = JarvoSmartCameraStorage::make(dp, JarvoSmartCameraStorage::kStation);
    EXPECT_FALSE(station->isSupport()) << "the camera has no station points";
}

// Storage is there when a kind in use is one the device supports (1 SD card,
// 2 hard disk); without the point of the kind in use there is none.
TEST_F(CameraDPManagerTest, StorageIsThereWhenTheKindInUseIsASupportedOne)
{
    struct Case {
        Value kinds; // "200" supported, "201" current
        bool exists;
    } cases[] = {
        { Value::dict({ { "200", 3 }, { "201", 2 } }), true },
        { Value::dict({ { "200", 1 }, { "201", 2 } }), false },
        { Value::dict({ { "200", 2 }, { "201", 1 } }), false },
        { Value::dict({ { "200", 1 }, { "201", 1 } }), true },
        { Value::dict({ { "200", 3 }, { "201", 0 } }), false },
        { Value::dict({ { "200", 3 } }), false },
        { Value::dict({ { "201", 2 } }), false },
        { Value::dict({}), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds.toJSON());
        resetRecord(0, c.kinds);
        for (auto points : { JarvoSmartCameraStorage::kSDCard, JarvoSmartCameraStorage::kStation })
            EXPECT_EQ(JarvoSmartCameraStorage::make(dp, points)->existStorageDevice(), c.exists);
    }
}

// States 0 to 99 are progress and the polls go on; 100 is done; anything
// else ends the format as failed.
TEST_F(CameraDPManagerTest, AFormatPollsEveryTwoSecondsUntilTheStateLeavesTheProgressRange)
{
    constexpr int kPollsInProgress = 3;
    struct Case {
        int state;
        std::optional<bool> ok; // none: still formatting after the polls
    } cases[] = {
        { 0, std::nullopt },
        { 99, std::nullopt },
        { 100, true },
        { 101, false },
        { 255, false },
    };
    NSLocale::setPreferredLanguages(std::vector<std::string> { "en" });
    testsupport::ScopedAppResources resources;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        devices.clear();
        // Each case's camera counts its reports from 1 again, as a new one would.
        JVAntiReplayService::sharedInstance()->reset();
        resetRecord();
        auto& camera = startCamera(c.state);
        auto clock = ManualClock::install();
        auto sd = JarvoSmartCameraStorage::make(dp, JarvoSmartCameraStorage::kSDCard);
        std::optional<bool> ended;
        long code = 0;
        std::string why;
        std::vector<int> progress;
        sd->format([&] { ended = true; },
            [&](const NSError& e) { ended = false, code = e.code(), why = e.localizedDescription(); },
            [&](int percent) { progress.push_back(percent); });
        // Each poll is one query the camera answers; the next comes 2 s later.
        for (int poll = 1; poll <= kPollsInProgress && !ended; ++poll) {
            ASSERT_TRUE(eventually([&] { return ended.has_value() || progress.size() >= std::size_t(poll); }))
                << "poll " << poll << " commands " << camera.commands().size() << " pending " << dp->pendingCount()
                << " dps " << camera.dps().toJSON();
            // No move after the last: a fourth query's answer would race the count.
            if (ended || poll == kPollsInProgress)
                break;
            clock->advance(JarvoSmartCameraStorage::kPollInterval);
        }
        EXPECT_EQ(ended, c.ok);
        if (c.ok == false) {
            EXPECT_EQ(code, JarvoSmartCameraStorageErrorFormatFailed);
            EXPECT_EQ(why, "The storage could not be formatted");
        }
        // The camera's value, once per poll, the same each time.
        EXPECT_EQ(progress, std::vector<int>(c.ok ? 0 : kPollsInProgress, c.state));
        EXPECT_EQ(sd->isFormatting(), !c.ok.has_value());
        // The start, then one query the camera answered per poll.
        EXPECT_GE(camera.commands().size(), progress.size() + 1);
        // A format still running leaves its next query waiting; the next
        // camera's first report is not for it.
        sd.reset();
        dp->removeAllRequest();
        NSRunLoop::runUntilIdle();
    }
    NSLocale::setPreferredLanguages(std::nullopt);
}

// A format the camera never starts reports the start's own failure and
// asks nothing more.
TEST_F(CameraDPManagerTest, AFormatWhoseStartFailsNeverAsksForItsState)
{
    enum class Start { Unanswered, Refused };
    struct Case {
        Start start;
        long code;
    } cases[] = { { Start::Unanswered, JarvoSmartCameraDPErrorTimeout }, { Start::Refused, JVSDKErrorIllegalDpData } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.start));
        BrokerRawSubscriber commands("127.0.0.1", broker.broker->port(), broker.caFile, MqttTestBroker::kDeviceUser,
            MqttTestBroker::kDevicePassword, "smart/mb/out/cam_dp");
        ASSERT_TRUE(eventually([&] { return commands.granted() >= 0; }));
        // The refused start: the app may only read the camera's format point.
        resetRecord(c.start == Start::Refused ? 111 : 0);
        auto clock = ManualClock::install();
        auto sd = JarvoSmartCameraStorage::make(dp, JarvoSmartCameraStorage::kSDCard);
        std::optional<long> failed;
        int calls = 0;
        sd->format([&] { ++calls; }, [&](const NSError& e) { failed = e.code(), ++calls; }, [&](int) { ++calls; });
        if (c.start == Start::Unanswered) {
            ASSERT_TRUE(eventually([&] { return commands.payloads().size() == 1; }));
            ASSERT_TRUE(eventually([&] { return channel->unansweredPublishCount() == 0; }));
            clock->advance(JarvoSmartCameraDPManager::timeOutFor(JarvoSmartCameraSDCardFormatDPCode) + 1);
        }
        ASSERT_TRUE(eventually([&] { return calls > 0; }));
        EXPECT_EQ(failed, c.code);
        EXPECT_FALSE(sd->isFormatting());
        for (int poll = 0; poll < 3; ++poll)
            clock->advance(JarvoSmartCameraStorage::kPollInterval);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(dp->pendingCount(), 0u) << "a state query waits";
        EXPECT_EQ(commands.payloads().size(), c.start == Start::Refused ? 0u : 1u) << "only the start went out";
    }
}

TEST_F(CameraDPManagerTest, AFormatInProgressPollsPastFiveMinutesAndEachQueryWaitsFiveMinutes)
{
    auto& camera = startCamera(35);
    auto clock = ManualClock::install();
    auto sd = JarvoSmartCameraStorage::make(dp, JarvoSmartCameraStorage::kSDCard);
    std::optional<bool> ended;
    long code = 0;
    std::vector<int> progress;
    sd->format([&] { ended = true; }, [&](const NSError& e) { ended = false, code = e.code(); },
        [&](int percent) { progress.push_back(percent); });
    // 200 polls 2 s apart: 400 s of a disk still formatting is no failure.
    for (int poll = 1; poll <= 200; ++poll) {
        ASSERT_TRUE(eventually([&] { return ended.has_value() || progress.size() >= std::size_t(poll); }))
            << "poll " << poll;
        ASSERT_FALSE(ended.has_value()) << "poll " << poll;
        if (poll < 200)
            clock->advance(JarvoSmartCameraStorage::kPollInterval);
    }
    EXPECT_TRUE(sd->isFormatting());
    for (int p : progress)
        EXPECT_EQ(p, 35);
    // The camera goes quiet: the next query waits its 300 s, not the point's usual bound.
    camera.stop();
    clock->advance(JarvoSmartCameraStorage::kPollInterval);
    ASSERT_TRUE(eventually([&] { return dp->pendingCount() == 1; }));
    // The broker's answer to the publish, before its own wait runs out on the held clock.
    ASSERT_TRUE(eventually([&] { return channel->unansweredPublishCount() == 0; }));
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("117") + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(ended.has_value()) << "the point's own time-out ended the query";
    clock->advance(JarvoSmartCameraStorage::kStateQueryLimit - JarvoSmartCameraDPManager::timeOutFor("117") - 2);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(ended.has_value());
    clock->advance(2);
    ASSERT_TRUE(eventually([&] { return ended.has_value(); }));
    EXPECT_FALSE(*ended);
    EXPECT_EQ(code, JarvoSmartCameraDPErrorTimeout);
    EXPECT_FALSE(sd->isFormatting());
}
