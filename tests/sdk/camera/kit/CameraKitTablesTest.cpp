// The camera kit's rules without a camera: the pending table as request
// sequences, the configuration reader's tables, the factory's choice, what
// signalling leaves in the log, and the record cache's bounds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/helpers/JVFileUtils.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/camera/framework/JVCameraSDKManager.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraConfigReader.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraPending.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraFactory.h"
#include "sdk/camera/kit/p2p/JVCameraSignalling.h"
#include "sdk/camera/kit/p2p/JarvoSmartCameraPpcsImpl.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/camera/kit/util/JVCameraUtil.h"
#include "sdk/camera/kit/storage/JarvoSmartPlaybackDate.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

// What each request of a sequence heard: "ok", a failure's code, or nothing yet.
struct Answers {
    std::map<std::string, std::vector<std::string>> heard;
    JarvoSmartCameraPending::Success success(const std::string& who)
    {
        return [this, who] { heard[who].push_back("ok"); };
    }
    JarvoSmartCameraPending::Failure failure(const std::string& who)
    {
        return [this, who](const NSError& e) { heard[who].push_back(std::to_string(e.code())); };
    }
};

} // namespace

TEST(CameraPendingTable, EveryRequestEndsInExactlyOneAnswerOnTheMainQueue)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    using P = JarvoSmartCameraPending;
    const std::string superseded = std::to_string(P::kSuperseded), stopped = std::to_string(P::kStopped),
                      disconnected = std::to_string(P::kDisconnected);
    struct Step {
        char op; // s set, j join, + succeed, - fail, d drop (stopped), D drop all (disconnected)
        const char* key;
        const char* who;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::map<std::string, std::vector<std::string>> expected;
    } cases[] = {
        { "a newer request supersedes the older, which is told so",
            { { 's', "mute", "a" }, { 's', "mute", "b" }, { '+', "mute", "" } },
            { { "a", { superseded } }, { "b", { "ok" } } } },
        { "a second connect shares the first one's answer",
            { { 's', "connect", "a" }, { 'j', "connect", "b" }, { '-', "connect", "" } },
            { { "a", { "7" } }, { "b", { "7" } } } },
        { "a stop answers the stopped request", { { 's', "preview", "a" }, { 'd', "preview", "" }, { '+', "preview", "" } },
            { { "a", { stopped } } } },
        { "the link's end answers all", { { 's', "talk", "a" }, { 's', "HD", "b" }, { 'D', "", "" } },
            { { "a", { disconnected } }, { "b", { disconnected } } } },
        { "an answer for nobody does nothing", { { '+', "snapShot", "" }, { 's', "snapShot", "a" } }, {} },
        { "kinds do not touch each other", { { 's', "talk", "a" }, { 's', "mute", "b" }, { '+', "mute", "" } },
            { { "b", { "ok" } } } },
    };
    for (const auto& c : cases) {
        P pending;
        Answers answers;
        for (const auto& s : c.steps) {
            switch (s.op) {
            case 's': pending.set(s.key, answers.success(s.who), answers.failure(s.who)); break;
            case 'j': pending.join(s.key, answers.success(s.who), answers.failure(s.who)); break;
            case '+': pending.succeed(s.key); break;
            case '-': pending.fail(s.key, NSError::errorWithDomain("d", 7, "x")); break;
            case 'd': pending.drop(s.key, P::kStopped); break;
            case 'D': pending.dropAll(P::kDisconnected); break;
            }
        }
        EXPECT_TRUE(answers.heard.empty()) << c.what << ": answers wait for the main queue";
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers.heard, c.expected) << c.what;
    }
}

TEST(CameraPendingTable, OverlappingMonthQueriesFailTogetherButAnswerApart)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    JarvoSmartCameraPending pending;
    Answers answers;
    pending.set("recordDay:202612", answers.success("dec"), answers.failure("dec"));
    pending.set("recordDay:202611", answers.success("nov"), answers.failure("nov"));
    pending.succeed("recordDay:202611");
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(answers.heard["nov"], std::vector<std::string> { "ok" });
    EXPECT_TRUE(answers.heard["dec"].empty()) << "December still waits for its own month";
    pending.failPrefix("recordDay:", NSError::errorWithDomain("d", 14, "x"));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(answers.heard["dec"], std::vector<std::string> { "14" });
}

TEST(CameraErrorSteps, EachStepFailsItsOwnRequestWithItsMessage)
{
    using S = JarvoSmartCameraErrorStep;
    // The message is what a panel shows the user for that step.
    struct Case {
        S step;
        const char* key;
        const char* text;
    } cases[] = { { S::Connect, "connect", "ipc_errmsg_device_unavailable" },
        { S::ConnectCheck, "connect", "ipc_errmsg_device_unavailable" }, { S::Step3, "", "fail" },
        { S::Preview, "preview", "ipc_errmsg_preview_failed" }, { S::Playback, "playback", "ipc_errmsg_record_play_failed" },
        { S::PausePlayback, "pause", "ipc_errmsg_record_pause_failed" },
        { S::ResumePlayback, "resume", "ipc_errmsg_record_play_failed" }, { S::Mute, "mute", "ipc_errmsg_speaker_failed" },
        { S::Talk, "talk", "ipc_errmsg_mic_failed" }, { S::Snapshot, "snapShot", "fail" },
        { S::Record, "record", "ipc_errmsg_record_failed" }, { S::SetDefinition, "HD", "ipc_errmsg_change_definition_failed" },
        { S::GetDefinition, "", "fail" }, { S::RecordDays, "recordDay", "ipc_errmsg_playback_list_failed" },
        { S::TimeSlices, "timeslice", "ipc_errmsg_playback_list_failed" } };
    for (const auto& c : cases) {
        EXPECT_EQ(JarvoSmartCamera::keyOfStep(c.step), c.key) << int(c.step);
        NSError e = JarvoSmartCamera::errorOfStep(c.step, -3);
        EXPECT_EQ(e.domain(), JarvoSmartCameraErrorDomain);
        EXPECT_EQ(e.code(), -3);
        EXPECT_FALSE(e.message().empty());
        EXPECT_EQ(e.message(), jv_localized(c.text)) << int(c.step);
    }
}

class CameraConfigReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        JVSLKVOperator::createKVInstance();
        JarvoSmartCameraService::sharedService().clearCaches();
    }
    void TearDown() override { JarvoSmartCameraService::sharedService().clearCaches(); }
};

TEST_F(CameraConfigReader, SecretsNeverStayAndChannelsAndFisheyeAreRead)
{
    Value result = Value::fromJSON(R"({"id": "cam1", "p2pId": "A,B", "password": "pw", "p2pConfig": {"p2pKey": "k"},
        "p2pSpecifiedType": 2, "skill": "{\"video_num\": 3}",
        "panoramicInfo": "[{\"clarity\": 4, \"param\": \"p4\"}, {\"clarity\": 2}, {\"param\": \"x\"}]"})")
                       .value();
    auto read = JarvoSmartCameraConfigReader::read(result, "cam1", JarvoSmartCameraService::sharedService());
    for (const char* secret : { "password", "p2pConfig", "p2pId" })
        EXPECT_TRUE(read.configInfoData[secret].isNil()) << secret;
    EXPECT_EQ(read.configInfoData["id"].stringValue(), "cam1");
    EXPECT_EQ(read.configInfoData.toJSON().find("pw"), std::string::npos);
    EXPECT_EQ(read.videoNum, 3);
    EXPECT_EQ(read.panoramicInfoDic.toJSON(), R"({"panoramicInfo":{"4":"p4"}})");

    auto plain = JarvoSmartCameraConfigReader::read(Value::dict({ { "skill", "not json" } }), "cam1",
        JarvoSmartCameraService::sharedService());
    EXPECT_FALSE(plain.videoNum);
    EXPECT_TRUE(plain.panoramicInfoDic.isNil());
}

TEST_F(CameraConfigReader, AudioAttributesMarkSoundAndTalkAndStoreTheMode)
{
    struct Case {
        const char* attributes;
        int rememberedMode;
        bool sound, talk;
        std::int64_t storedMode;
        bool couldChange;
    } cases[] = {
        { "null", 0, false, false, 0, false },
        { R"({"hardwareCapability": [1, 2], "callMode": []})", 0, false, false, 0, false },
        { R"({"hardwareCapability": [], "callMode": [1]})", 0, false, false, 0, false },
        { R"({"hardwareCapability": [1, 2], "callMode": [2, 1]})", 0, true, true, 2, true },
        { R"({"hardwareCapability": [1], "callMode": [1]})", 0, true, false, 1, false },
        { R"({"hardwareCapability": [2], "callMode": [1]})", 2, false, true, 2, false },
        { R"({"hardwareCapability": [2], "callMode": [7]})", 0, false, true, 0, false },
    };
    auto& service = JarvoSmartCameraService::sharedService();
    for (const auto& c : cases) {
        service.clearCaches();
        if (c.rememberedMode)
            service.setAudioMode_forCamera(c.rememberedMode, "cam1");
        Value result = Value::dict({ { "audioAttributes", Value::fromJSON(c.attributes).value_or(Value()) } });
        auto read = JarvoSmartCameraConfigReader::read(result, "cam1", service);
        EXPECT_EQ(read.supportSound, c.sound) << c.attributes;
        EXPECT_EQ(read.supportTalk, c.talk) << c.attributes;
        EXPECT_EQ(service.audioModeForCamera("cam1"), c.storedMode) << c.attributes;
        EXPECT_EQ(service.couldChangeAudioMode("cam1"), c.couldChange) << c.attributes;
    }
}

TEST_F(CameraConfigReader, TheRememberedDefinitionWinsThenTheConfigsThenHD)
{
    struct Case {
        std::int64_t remembered;
        const char* clarity; // JSON or "" for none
        bool hd;
    } cases[] = { { 2, "4", false }, { 4, "2", true }, { 0, "4", true }, { 0, "2", false }, { 0, "", true } };
    auto& service = JarvoSmartCameraService::sharedService();
    for (const auto& c : cases) {
        service.clearCaches();
        if (c.remembered)
            service.setDefinition_forCamera(c.remembered, "cam1");
        Value result = Value::dict({});
        if (*c.clarity)
            result.set("vedioClarity", Value::fromJSON(c.clarity).value());
        EXPECT_EQ(JarvoSmartCameraConfigReader::read(result, "cam1", service).HD, c.hd) << c.remembered << c.clarity;
    }
}

namespace {

// Each of a camera's four remembered preferences: its table in the store,
// the value a test gives it, how it is set and whether it reads as set.
struct CameraPreference {
    const char* what;
    const char* storeKey;
    Value stored;
    std::function<void(JarvoSmartCameraService&, const std::string&)> set;
    std::function<bool(JarvoSmartCameraService&, const std::string&)> isSet;
};

std::vector<CameraPreference> cameraPreferences()
{
    using S = JarvoSmartCameraService;
    return {
        { "talk mode", S::kTalkModeKey, Value(std::int64_t(2)),
            [](S& s, const std::string& id) { s.setAudioMode_forCamera(2, id); },
            [](S& s, const std::string& id) { return s.audioModeForCamera(id) != 0; } },
        { "could change the talk mode", S::kCouldChangeKey, Value(true),
            [](S& s, const std::string& id) { s.setCouldChangedAudioMode_forCamera(true, id); },
            [](S& s, const std::string& id) { return s.couldChangeAudioMode(id); } },
        { "definition", S::kDefinitionKey, Value(std::int64_t(4)),
            [](S& s, const std::string& id) { s.setDefinition_forCamera(4, id); },
            [](S& s, const std::string& id) { return s.definitionForCamera(id) != 0; } },
        { "outline", S::kOutlineKey, Value(true),
            [](S& s, const std::string& id) { s.setStateOutLineOfMode_forCamera(true, id); },
            [](S& s, const std::string& id) { return s.stateOutLineOfMode(id); } },
    };
}

Value storedTable(const char* storeKey)
{
    return JVSLKVOperator::objectValueForKey_objectClass(storeKey, "NSDictionary");
}

} // namespace

TEST_F(CameraConfigReader, PreferencesOutliveARelaunchAndAreKeyedByTheIdsDigest)
{
    auto& service = JarvoSmartCameraService::sharedService();
    EXPECT_EQ(service.definitionForCamera("never-seen"), 0);
    EXPECT_FALSE(service.stateOutLineOfMode("never-seen"));
    service.setDefinition_forCamera(4, "cam-relaunch");
    service.setStateOutLineOfMode_forCamera(true, "cam-relaunch");
    service.setDefinition_forCamera(4, "");
    service.reload();
    EXPECT_EQ(service.definitionForCamera("cam-relaunch"), 4);
    EXPECT_TRUE(service.stateOutLineOfMode("cam-relaunch"));
    Value stored = JVSLKVOperator::objectValueForKey_objectClass(JarvoSmartCameraService::kDefinitionKey, "NSDictionary");
    EXPECT_EQ(stored[JVCameraUtil::md5WithString("cam-relaunch")].intValue(), 4);
    EXPECT_TRUE(stored["cam-relaunch"].isNil());
    service.clearCaches();
    service.reload();
    EXPECT_EQ(service.definitionForCamera("cam-relaunch"), 0);

    // Clearing the caches forgets all four, at once and after a relaunch.
    const std::string key = JVCameraUtil::md5WithString("cam-relaunch");
    for (const auto& p : cameraPreferences())
        p.set(service, "cam-relaunch");
    service.reload();
    for (const auto& p : cameraPreferences())
        ASSERT_TRUE(p.isSet(service, "cam-relaunch")) << p.what;
    service.clearCaches();
    for (const auto& p : cameraPreferences()) {
        SCOPED_TRACE(p.what);
        EXPECT_FALSE(p.isSet(service, "cam-relaunch")) << "kept in memory";
        EXPECT_TRUE(storedTable(p.storeKey)[key].isNil()) << "kept in the store";
    }
    service.reload();
    for (const auto& p : cameraPreferences())
        EXPECT_FALSE(p.isSet(service, "cam-relaunch")) << p.what << " back after a relaunch";
}

// An empty id names no camera: setting under it stores nothing, and what
// the store holds under the empty id's digest is never read.
TEST_F(CameraConfigReader, AnEmptyIdSetsNothingAndReadsNothing)
{
    auto& service = JarvoSmartCameraService::sharedService();
    const std::string emptyKey = JVCameraUtil::md5WithString(""), seededKey = JVCameraUtil::md5WithString("cam-seeded");
    for (const auto& p : cameraPreferences()) {
        SCOPED_TRACE(p.what);
        p.set(service, "");
        EXPECT_TRUE(storedTable(p.storeKey)[emptyKey].isNil()) << "stored under the empty id";

        JVSLKVOperator::setObjectValue(Value::dict({ { emptyKey, p.stored }, { seededKey, p.stored } }), p.storeKey);
        service.reload();
        EXPECT_TRUE(p.isSet(service, "cam-seeded")) << "the seeded table is read";
        EXPECT_FALSE(p.isSet(service, "")) << "read under the empty id";
    }
}

// What an older version kept in the standard user defaults is read while
// the key-value store holds none of it; the store's own table wins.
TEST_F(CameraConfigReader, PreferencesAnOlderVersionLeftInTheUserDefaultsAreRead)
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    struct PutBack {
        std::shared_ptr<NSUserDefaults> defaults;
        ~PutBack() { defaults->removeObjectForKey(JarvoSmartCameraService::kDefinitionKey); }
    } putBack { defaults };
    auto& service = JarvoSmartCameraService::sharedService();
    ASSERT_TRUE(defaults->setObject(Value::dict({ { JVCameraUtil::md5WithString("cam-older"), 2 } }),
        JarvoSmartCameraService::kDefinitionKey));
    service.reload();
    EXPECT_EQ(service.definitionForCamera("cam-older"), 0) << "the store's own table, empty, wins";
    JVSLKVOperator::removeValueForKey(JarvoSmartCameraService::kDefinitionKey);
    service.reload();
    EXPECT_EQ(service.definitionForCamera("cam-older"), 2) << "read from the user defaults";
    service.setDefinition_forCamera(4, "cam-newer");
    service.reload();
    EXPECT_EQ(service.definitionForCamera("cam-newer"), 4);
    EXPECT_EQ(service.definitionForCamera("cam-older"), 2) << "the store took over the older table";
}

TEST(CameraService, TheFrameworksLogEventsReachTheLogCallback)
{
    auto& service = JarvoSmartCameraService::sharedService();
    std::vector<std::pair<std::string, Value>> heard;
    service.setLogCallback([&](const std::string& event, const Value& info) { heard.emplace_back(event, info); });
    // A second listener can chain the first.
    auto first = service.logCallback();
    ASSERT_TRUE(first);
    std::vector<std::string> chained;
    service.setLogCallback([&, first](const std::string& event, const Value& info) {
        chained.push_back(event);
        first(event, info);
    });
    auto& framework = JVCameraSDKManager::sharedInstance();
    framework.putLogWithEvent("connectState", Value::dict({ { "jarvo.connectRetCode", -3 } }));
    framework.putLogWithEvent("error", Value());     // no info: not relayed
    framework.putLogWithEvent(std::nullopt, Value::dict({ { "a", 1 } }));
    service.setLogCallback(nullptr);
    EXPECT_FALSE(service.logCallback());
    framework.putLogWithEvent("error", Value::dict({ { "after", true } }));
    EXPECT_EQ(chained, std::vector<std::string> { "connectState" });
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, "connectState");
    EXPECT_EQ(heard[0].second["jarvo.connectRetCode"].intValue(), -3);
}

TEST(CameraFactory, TypesAboveOneAreServedAndTheConfigIsReadExactly)
{
    JarvoSmartCameraPpcsImpl::Maker maker;
    struct Case {
        std::optional<std::int64_t> type;
        bool served;
    } cases[] = { { std::nullopt, false }, { 0, false }, { 1, false }, { 2, true }, { 3, true }, { 4, true }, { -1, true } };
    for (const auto& c : cases)
        EXPECT_EQ(maker.handleP2PType(c.type), c.served) << c.type.value_or(99);

    Value data = Value::fromJSON(R"({"id": "cam1", "p2pId": "JVCS-1,JVCS-2", "password": "pw",
        "p2pConfig": {"initStr": "127.0.0.1,16199", "p2pKey": "key"}})").value();
    auto config = JarvoSmartCameraFactory::ipcConfigWithUid("u1", "lk", data);
    EXPECT_EQ(config.devId, "cam1");
    EXPECT_EQ(config.uid, "u1");
    EXPECT_EQ(config.localKey, "lk");
    EXPECT_EQ(config.p2pSpecifiedType, 0) << "absent type is 0";
    EXPECT_EQ(JarvoSmartCameraPpcsImpl::serverStringOf(config.p2pConfig), "127.0.0.1,16199:key");
    EXPECT_EQ(JarvoSmartCameraPpcsImpl::serverStringOf(Value::dict({ { "initStr", "x" } })), "");
    EXPECT_EQ(JarvoSmartCameraPpcsImpl::p2pTokenWithConfig(Value::dict({})), "");
    // The link's credential (the published vector of the handshake).
    EXPECT_EQ(JarvoSmartCameraPpcsImpl::credentialOf("pw-std", "0123456789abcdef"), "da30a400047389d3f256cbcd1d17a76c");
    EXPECT_EQ(JarvoSmartCameraFactory::jarvoSmartCameraVersion(), "3.13.3");
}

TEST(CameraRecordDays, EachSetBitOfTheMonthsMaskIsADayInOrder)
{
    const struct Case {
        std::uint32_t mask;
        std::vector<int> days;
    } cases[] = {
        { 0, {} },
        { 1, { 0 } },
        { 0x80008002u, { 1, 15, 31 } },
        { 0x6u, { 1, 2 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JarvoSmartCameraPpcsImpl::recordDaysOfMask(c.mask), c.days) << std::hex << c.mask;
    std::vector<int> all(32);
    for (int n = 0; n < 32; ++n)
        all[std::size_t(n)] = n;
    EXPECT_EQ(JarvoSmartCameraPpcsImpl::recordDaysOfMask(0xFFFFFFFFu), all);
}

TEST(CameraSignalling, OnlyDictionariesArePublishedAndTextsNeverReachTheLog)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    std::vector<std::pair<std::string, Value>> published;
    JVCameraSignalling::setPublisher([&](const std::string& devId, const Value& data, auto done) {
        published.emplace_back(devId, data);
        done(std::nullopt);
    });
    std::vector<std::string> logged;
    auto owner = std::make_shared<int>(0);
    auto observer = NSNotificationCenter::defaultCenter().addObserver(owner, kJVCameraAPMLogNotification,
        [&](const NSNotification& n) { logged.push_back(n.userInfo.toJSON()); });
    const std::string offer = R"({"from": "u1", "sid": "0a0b0c0d", "t": "offer"})";
    for (const std::string& text : { offer, std::string(R"(["sid-in-array-0a0b0c0d"])"), std::string("not json 0a0b0c0d"),
             std::string() })
        JVCameraSignalling::send("cam_door", text);
    NSNotificationCenter::defaultCenter().removeObserver(observer);
    JVCameraSignalling::setPublisher(nullptr);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].first, "cam_door");
    EXPECT_EQ(published[0].second["sid"].stringValue(), "0a0b0c0d");
    ASSERT_FALSE(logged.empty());
    bool sawIllegal = false, sawOk = false;
    for (const auto& line : logged) {
        EXPECT_EQ(line.find("0a0b0c0d"), std::string::npos) << line;
        sawIllegal = sawIllegal || line.find("p2p_3_0_mqtt_signal_illegal") != std::string::npos;
        sawOk = sawOk || line.find("\"ok\"") != std::string::npos;
    }
    EXPECT_TRUE(sawIllegal);
    EXPECT_TRUE(sawOk);
    EXPECT_EQ(JVCameraSignalling::logSummary(offer, Value::fromJSON(offer).value()).toJSON(),
        R"({"length":)" + std::to_string(offer.size()) + R"(,"t":"offer"})");
    EXPECT_FALSE(JVCameraSignalling::receive(Value::array({ 1 })));
}

TEST(CameraRecordCache, TheCacheIsItsOwnFolderAndCleaningStaysInside)
{
    std::string folder = JVCameraUtil::recordCacheDirectory();
    EXPECT_EQ(std::filesystem::path(folder).filename(), "recordCaches");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::string outside = JV_CacheDirectory() + "/keep-me.txt";
    std::ofstream(outside) << "x";
    std::ofstream(folder + "/a.mp4") << "x";
    EXPECT_FALSE(JVCameraUtil::removeRecordCacheFile(outside));
    EXPECT_FALSE(JVCameraUtil::removeRecordCacheFile(folder + "/../keep-me.txt"));
    std::ofstream(folder + "/jarvo_Record_7.mp4") << "x";
    JVCameraUtil::removeAllRecordCacheFiles();
    EXPECT_FALSE(std::filesystem::exists(folder + "/jarvo_Record_7.mp4"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/a.mp4")) << "only recordings are cleaned";
    EXPECT_TRUE(std::filesystem::exists(outside));
    std::filesystem::remove(outside);
    std::filesystem::remove(folder + "/a.mp4");
}

// Two recordings begun in one second get a file each, whether the first
// has written anything yet or not; a name let go is free again.
TEST(CameraRecordCache, RecordingsBegunInOneSecondKeepAFileEach)
{
    auto clock = ManualClock::install(1'700'000'000.0);
    std::string first = JVCameraUtil::newRecordCachePath();
    std::string second = JVCameraUtil::newRecordCachePath();
    EXPECT_EQ(std::filesystem::path(first).filename(), "jarvo_Record_1700000000.mp4");
    EXPECT_EQ(std::filesystem::path(first).parent_path(), JVCameraUtil::recordCacheDirectory());
    EXPECT_NE(first, second) << "nothing on disk yet";
    std::ofstream(second) << "x";
    JVCameraUtil::removeRecordCacheFile(first);
    EXPECT_EQ(JVCameraUtil::newRecordCachePath(), first) << "let go";
    std::string third = JVCameraUtil::newRecordCachePath();
    EXPECT_NE(third, first);
    EXPECT_NE(third, second) << "on disk";
    for (const auto& path : { first, second, third })
        JVCameraUtil::removeRecordCacheFile(path);
    EXPECT_FALSE(std::filesystem::exists(second));
}

// A record cache that cannot be made (a plain file where the folder goes)
// leaves recordings in the caches folder, and its clean-up there takes
// recordings only.
TEST(CameraRecordCache, AFolderThatCannotBeMadeFallsBackToTheCaches)
{
    namespace fs = std::filesystem;
    std::string folder = JVCameraUtil::recordCacheDirectory();
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    fs::remove(folder);
    std::ofstream(folder) << "in the way";
    struct PutBack {
        std::string folder;
        ~PutBack()
        {
            fs::remove(folder);
            fs::create_directories(folder);
        }
    } putBack { folder };
    EXPECT_EQ(JVCameraUtil::recordCacheDirectory(), JV_CacheDirectory());
    std::string kept = JV_CacheDirectory() + "/keep-me.txt", recording = JV_CacheDirectory() + "/jarvo_Record_9.mp4";
    std::ofstream(kept) << "x";
    std::ofstream(recording) << "x";
    JVCameraUtil::removeAllRecordCacheFiles();
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(recording));
    EXPECT_TRUE(fs::exists(folder)) << "the file in the way is not the kit's to remove";
    fs::remove(kept);
}

// A recording cut short (the app ended, the link lost) gets no stop that
// takes its file: the next recording's start clears such files, never one
// still being written; recordings an older version left in the caches
// folder itself go the first time only.
TEST(CameraRecordCache, RecordingsCutShortGoBeforeTheNextOneAndOldOnesOnce)
{
    namespace fs = std::filesystem;
    auto defaults = NSUserDefaults::standardUserDefaults();
    ASSERT_TRUE(defaults);
    defaults->removeObjectForKey("removeRecordCaches");
    std::string folder = JVCameraUtil::recordCacheDirectory(), caches = JV_CacheDirectory();
    struct Case {
        std::string path;
        bool kept;
    } cases[] = {
        { folder + "/jarvo_Record_1.mp4", false },
        { folder + "/tutk_Record_2.mp4", false },
        { folder + "/notes.txt", true },
        { caches + "/jarvo_Record_3.mp4", false },
        { caches + "/keep-me.txt", true },
    };
    for (const auto& c : cases)
        std::ofstream(c.path) << "x";
    std::string running = JVCameraUtil::newRecordCachePath();
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(c.path), c.kept) << c.path;
    EXPECT_EQ(defaults->stringForKey("removeRecordCaches"), "1");

    std::ofstream(running) << "frames still coming";
    std::string again = folder + "/jarvo_Record_4.mp4", older = caches + "/jarvo_Record_5.mp4";
    std::ofstream(again) << "x";
    std::ofstream(older) << "x";
    std::string next = JVCameraUtil::newRecordCachePath();
    EXPECT_FALSE(fs::exists(again));
    EXPECT_TRUE(fs::exists(older)) << "the caches folder is cleaned once";
    EXPECT_TRUE(fs::exists(running)) << "a recording still being written stays";
    JVCameraUtil::removeAllRecordCacheFiles();
    EXPECT_TRUE(fs::exists(running)) << "also for a clean-up asked for";
    for (const auto& path : { running, next })
        JVCameraUtil::removeRecordCacheFile(path);
    for (const auto& c : cases)
        fs::remove(c.path);
    fs::remove(older);
}

TEST(CameraPlaybackDate, DaysAreCalendarValuesInTheCurrentZone)
{
    auto clock = ManualClock::install(1'614'902'400.0 + 23 * 3600); // 2021-03-05 23:00 UTC
    struct Case {
        const char* zone;
        JarvoSmartPlaybackDate today;
    } cases[] = {
        { "UTC", { 2021, 3, 5 } },
        { "Asia/Tokyo", { 2021, 3, 6 } },        // already 08:00 the next day
        { "America/New_York", { 2021, 3, 5 } },  // 18:00
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(c.zone));
        auto today = JarvoSmartPlaybackDate::today();
        EXPECT_EQ(today, c.today);
        EXPECT_TRUE(JarvoSmartPlaybackDate::isToday(c.today));
        EXPECT_FALSE(JarvoSmartPlaybackDate::isToday({ c.today.year, c.today.month, c.today.day - 1 }));
    }
    NSTimeZone::setDefaultTimeZone(std::nullopt);
    EXPECT_EQ(JarvoSmartPlaybackDate::playbackDateWithYear_month_day(2021, 3, 5).description(), "2021-3-5");
    EXPECT_EQ(JarvoSmartPlaybackDate::playbackDateWithYear_month_day(2021, 12, 31).description(), "2021-12-31");
}
