// A JVCamera connects to camsim by each rendezvous road and transport,
// and each refusal gives its own code.

#include "tests/sdk/camera/framework/CameraLinkFixture.h"
#include "sdk/camera/framework/JVLinkClient.h"
#include "tests/support/ClockWaits.h"

namespace {

struct Road {
    const char* name;
    const char* devId;
    const char* p2pId;
    const char* password;
    bool token; // the "ices" token form, else the server string
    bool expectTcp;
};

// Each signalling form is paired with each transport, four cases in all. The password must match
// the one the camera was given in the simulator's list, as it goes into the credential.
const Road kRoads[] = {
    { "type 2 over UDP by server string", "cam_std", "JVCS-000001", "pw-std", false, false },
    { "type 2 over TCP by server string", "cam_tcp", "JVCS-000002", "pw-tcp", false, true },
    { "type 3 over UDP by ices token", "cam_ices", "JVCS-000003", "pw-ices", true, false },
    { "type 3 over TCP by ices token", "cam_ices_tcp", "JVCS-000006", "pw-ices-tcp", true, true },
};

} // namespace

TEST_F(CameraLinkTest, EveryRoadDeliversDecodedFramesWithTheirTimeCode)
{
    for (const auto& road : kRoads) {
        SCOPED_TRACE(road.name);
        // A road without a token passes an empty string and so connects by server string. For the
        // token roads the transport flag is the reverse of expectTcp, so the table row decides
        // both what is asked for and what is checked.
        auto o = open(road.p2pId, road.password, road.token ? icesToken(road.devId, !road.expectTcp) : std::string());
        ASSERT_EQ(o.code, 0);
        EXPECT_EQ(o.camera->usesTcp(), road.expectTcp);
        ASSERT_EQ(await([&](auto done) { o.camera->startPreviewWithClarityMode(4, done); }), 0);
        EXPECT_TRUE(o.camera->isLiving());
        ASSERT_TRUE(waitFrames(*o.recorder, 3));
        for (const auto& frame : o.recorder->frames()) {
            EXPECT_TRUE(frame.onFrameworkThread);
            EXPECT_EQ(frame.info.width, 640);
            EXPECT_EQ(frame.info.height, 360);
            // Whole seconds, rounded down: 5999 ms must be reported as 5.
            EXPECT_EQ(frame.info.timeSeconds, frame.info.timeMs / 1000);
            ASSERT_TRUE(frame.code.has_value()) << "frame " << frame.info.frameNumber << " has no readable band";
            // The band was drawn into the picture by the camera while timeMs travelled beside it,
            // so equality shows that each decoded picture is delivered with its own time and not a
            // neighbour's.
            EXPECT_EQ(frame.code->timeMs, frame.info.timeMs);
        }
        // The first picture of a preview is a key frame.
        EXPECT_EQ(o.recorder->frames().front().info.keyFrame, 1);
        o.camera->disconnect();
    }
}

// The grid opens a type-4 camera beside the type-2 ones: the MQTT
// signalling module is up then, and a type-2 camera without candidates
// sent it an offer nobody answers instead of asking the rendezvous server.
TEST_F(CameraLinkTest, ARendezvousCameraKeepsItsRoadWhileMqttSignallingIsUp)
{
    std::atomic<int> offers { 0 };
    // The module has to be up before the camera opens, or the test would pass without trying
    // anything. The callback only counts offers; none is answered, so a connect that relied on one
    // could not succeed.
    JVCameraSdk::initP2pModuleV2WithLocalId("uid-1", [&](const std::string&, const std::string&) { ++offers; });
    auto o = open("JVCS-000001", "pw-std", {}, false);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(offers.load(), 0);
    ASSERT_EQ(await([&](auto done) { o.camera->startPreviewWithClarityMode(4, done); }), 0);
    EXPECT_TRUE(waitFrames(*o.recorder, 2));
    o.camera->disconnect();
    // The module belongs to the process and not to the camera, so it is taken down here to keep it
    // out of the tests that follow.
    JVCameraSdk::deinitP2pModuleV2();
}

TEST_F(CameraLinkTest, RefusalsGiveTheirOwnCodes)
{
    // The log module (set once per process) hears each connect's outcome.
    static std::mutex lock;
    // Static, because the log callback stays installed after this test returns and must not refer
    // to its stack. The lock is needed since connects run on other threads than the one that reads
    // the list.
    static std::vector<Value> events;
    JVCameraSdk::initLogModuleWithApmLogSender(
        [](const std::string& event, const std::string& json) {
            std::lock_guard guard(lock);
            if (event == "jv_link_connect")
                events.push_back(Value::fromJSON(json).value_or(Value()));
        },
        nullptr, nullptr);
    auto codesHeard = [] {
        std::lock_guard guard(lock);
        std::vector<std::int64_t> codes;
        for (const auto& e : events)
            codes.push_back(e["code"].intValue());
        return codes;
    };
    // Events are kept for the life of the process, so the count at the end is taken as a
    // difference from here.
    std::size_t heardBefore = codesHeard().size();
    // The connect's deadline runs on the platform clock the test moves.
    auto clock = ManualClock::install(1797796800);
    struct Case {
        const char* name;
        Value fault;
        const char* password;
        int code;
    };
    const Case cases[] = {
        // A Challenge keyed by another credential is all a stranger could
        // send too, as often: nothing proves a wrong password, so the
        // connect runs into its deadline.
        { "a camera that believes another password", Value::dict({ { "wrongPassword", true } }), "pw-bat",
            JVLinkCode::kTimeout },
        { "the app holding another password", Value::dict(), "not-the-password", JVLinkCode::kTimeout },
        { "a busy camera", Value::dict({ { "busy", true } }), "pw-bat", JVLinkCode::kBusy },
        { "a sleeping camera", Value::dict({ { "sleep", true } }), "pw-bat", JVLinkCode::kSleeping },
        { "a healthy camera", Value::dict(), "pw-bat", JVLinkCode::kOk },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three flags are sent each time, with false for those a case does not name. The
        // second case therefore sends wrongPassword false and clears what the first one set; the
        // healthy camera at the end relies on this too.
        Value fault = c.fault;
        fault.set("wrongPassword", c.fault["wrongPassword"].boolValue());
        fault.set("busy", c.fault["busy"].boolValue());
        fault.set("sleep", c.fault["sleep"].boolValue());
        // A nil answer means the command timed out. Waiting for the answer makes sure the fault is
        // in place before the connect starts.
        ASSERT_FALSE(s_camsim->control("cam_bat", fault).isNil());
        auto camera = JVCamera::initWithDID("JVCS-000004", "pid");
        std::string credential = CamSimProcess::credential(c.password, kLocalKey);
        double started = clock->monotonicNow();
        // The connect blocks its thread until it has an outcome, so it runs on another one while
        // this thread moves the clock. The captured locals stay alive because the future is
        // finished before the loop body ends.
        auto future = std::async(std::launch::async,
            [&] { return camera->connectWithUserNameServerString("admin", credential, serverString(), "trace"); });
        // A wait of zero only asks whether the connect is done and never holds up the clock.
        auto ready = [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
        ASSERT_TRUE(testsupport::waitMovingClock(*clock, ready, 0.25, 60));
        EXPECT_EQ(future.get(), c.code);
        // Anyone who sees the clear session id could send a Challenge that
        // does not check: the connect waits for the camera's own.
        if (c.code == JVLinkCode::kTimeout) {
            EXPECT_GE(clock->monotonicNow() - started, JVLinkClient::kConnectSeconds) << "not before the deadline";
        }
        camera->disconnect();
        auto heard = codesHeard();
        ASSERT_FALSE(heard.empty());
        // The logged code must equal the returned one, so the outcome is already in the log when
        // the connect returns.
        EXPECT_EQ(heard.back(), c.code);
    }
    // Five cases must add exactly five events: a connect that logs twice, or not at all, fails
    // here even when its last code was right.
    EXPECT_EQ(codesHeard().size() - heardBefore, std::size(cases));
}

TEST_F(CameraLinkTest, AnUnknownCameraOrServerKeyIsNotFound)
{
    auto unknown = open("JVCS-999999", "pw-std");
    // The server does not know this id, which is told apart from a server that turns the app
    // itself away, as the wrong key does below.
    EXPECT_EQ(unknown.code, JVLinkCode::kNotFound);

    auto camera = JVCamera::initWithDID("JVCS-000001", "pid");
    // The server string is host, comma, port, colon, key. Only the key is wrong here; id and
    // password are valid, so the refusal can come from nothing else.
    std::string badKey = "127.0.0.1," + std::to_string(s_camsim->rendezvousPort()) + ":wrong-key";
    int code = connectOffMain([&] {
        return camera->connectWithUserNameServerString("admin", CamSimProcess::credential("pw-std", kLocalKey), badKey,
            "trace");
    });
    EXPECT_EQ(code, JVLinkCode::kRefused);
    // Without a host and port in the string there is no server to ask, and the result is the same
    // code as for an unknown camera.
    int malformed = connectOffMain([&] {
        return camera->connectWithUserNameServerString("admin", "x", "no server here", "trace");
    });
    EXPECT_EQ(malformed, JVLinkCode::kNotFound);
}

TEST_F(CameraLinkTest, AStationChannelIsACameraOfItsOwn)
{
    auto camera = JVCamera::initWithSubdeviceNodeId("2", "JVCS-000005", "pid");
    auto recorder = std::make_shared<CameraRecorder>();
    camera->setDelegate(recorder);
    std::string credential = CamSimProcess::credential("pw-station", kLocalKey);
    ASSERT_EQ(connectOffMain([&] { return camera->connectWithUserNameServerString("admin", credential, serverString(), "t"); }), 0);
    // Clarity 2 is expected to give a picture 320 wide, where the other tests ask for 4 and get
    // 640.
    ASSERT_EQ(await([&](auto done) { camera->startPreviewWithClarityMode(2, done); }), 0);
    ASSERT_TRUE(waitFrames(*recorder, 1));
    auto frame = recorder->frames().front();
    EXPECT_EQ(frame.info.width, 320); // standard definition
    ASSERT_TRUE(frame.code.has_value());
    // The station, fifth in the list after four cameras, plays channel 2 as index 5 + 2.
    EXPECT_EQ(frame.code->cameraIndex, 5 + 2);

    // Same station and same credential as the connect that just worked, so the channel number
    // alone causes the failure.
    auto beyond = JVCamera::initWithSubdeviceNodeId("3", "JVCS-000005", "pid");
    EXPECT_EQ(connectOffMain([&] { return beyond->connectWithUserNameServerString("admin", credential, serverString(), "t"); }),
        JVLinkCode::kNotFound);
}

TEST_F(CameraLinkTest, CallsWithoutASessionAnswerOnceWithNotConnected)
{
    auto camera = JVCamera::initWithDID("JVCS-000001", "pid");
    std::atomic<int> answers { 0 };
    std::atomic<int> last { 1 };
    camera->startPreviewWithClarityMode(4, [&](int code) { ++answers; last = code; });
    camera->getSDRecordDaysWithMonth("202612", [&](std::uint32_t, int code) { ++answers; last = code; });
    // The answers arrive through the run loop, so the test has to run it; a plain sleep on this
    // thread would hold them back.
    NSRunLoop::runUntil([&] { return answers == 2; }, 60);
    EXPECT_EQ(answers.load(), 2);
    EXPECT_EQ(last.load(), JVLinkCode::kNotConnected);
    // Recording has no callback and gives its code as the return value.
    EXPECT_EQ(camera->startRecordWithFolderPath("/tmp", "x.mp4"), JVLinkCode::kNotConnected);
}

TEST_F(CameraLinkTest, ACameraReleasedWithCallsInFlightAnswersEachOnce)
{
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    // The callbacks share ownership of the counter, the list and the mutex named codes that guards
    // the list, so an answer that comes after the test has ended still writes to live memory.
    auto answers = std::make_shared<std::atomic<int>>(0);
    auto codes = std::make_shared<std::mutex>();
    auto seen = std::make_shared<std::vector<int>>();
    auto note = [answers, codes, seen](int code) {
        std::lock_guard lock(*codes);
        seen->push_back(code);
        ++*answers;
    };
    o.camera->startPreviewWithClarityMode(4, note);
    o.camera->getSDRecordDaysWithMonth("202612", [note](std::uint32_t, int code) { note(code); });
    o.camera->getVideoClarity([note](int, int, int code) { note(code); });
    // Drops the test's reference while three calls are still open. Each of them must be answered
    // even though nobody holds the camera here any more.
    o.camera.reset();
    // Waiting for three or more and then letting the remaining work settle gives a second answer
    // to any call time to arrive, which the exact count after it would catch.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return *answers >= 3; }, 60));
    testsupport::settleWork();
    EXPECT_EQ(answers->load(), 3) << "one answer per call";
}
