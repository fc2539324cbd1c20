// The stream under faults camsim plays: lost packets recover at the next
// key frame without a torn picture, and a camera gone silent ends the
// session after 5 s of the platform clock; and a recording is a whole MP4
// file that starts at a key frame.

#include <cstdio>
#include <cstring>
#include <fstream>

#include "tests/sdk/camera/framework/CameraLinkFixture.h"
#include "tests/support/ClockWaits.h"

namespace {

std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

} // namespace

TEST_F(CameraLinkTest, LostPacketsRecoverAtTheNextKeyFrameWithoutTornPictures)
{
    for (double loss : { 0.1, 0.3 }) {
        SCOPED_TRACE(loss);
        auto o = open("JVCS-000001", "pw-std");
        ASSERT_EQ(o.code, 0);
        ASSERT_EQ(await([&](auto done) { o.camera->startPreviewWithClarityMode(4, done); }), 0);
        ASSERT_TRUE(waitFrames(*o.recorder, 2));
        s_camsim->control("cam_std", Value::dict({ { "loss", loss } }));
        std::size_t before = o.recorder->frameCount();
        std::size_t sent = s_camsim->reports("frame").size();
        auto lostSinceBefore = [&] {
            auto frames = o.recorder->frames();
            for (std::size_t i = std::max<std::size_t>(before, 1); i < frames.size(); ++i)
                if (frames[i].info.frameNumber != frames[i - 1].info.frameNumber + 1)
                    return true;
            return false;
        };
        // Two seconds of the camera's frames under loss, longer while luck
        // (the loss also falls on packets coming in) has spared every frame.
        ASSERT_TRUE(s_camsim->pump([&] {
            std::size_t played = s_camsim->reports("frame").size() - sent;
            return played >= 20 && (played >= 200 || lostSinceBefore());
        }));
        std::size_t played = s_camsim->reports("frame").size() - sent;
        s_camsim->control("cam_std", Value::dict({ { "loss", 0.0 } }));
        ASSERT_TRUE(waitFrames(*o.recorder, o.recorder->frameCount() + 5));
        auto frames = o.recorder->frames();
        EXPECT_LT(frames.size() - before, played + 5u + 5u) << "frames were not lost";
        std::uint64_t last = 0;
        for (std::size_t i = before; i < frames.size(); ++i) {
            ASSERT_TRUE(frames[i].code.has_value()) << "torn picture at frame " << frames[i].info.frameNumber;
            EXPECT_EQ(frames[i].code->timeMs, frames[i].info.timeMs);
            EXPECT_GT(frames[i].info.timeMs, last);
            last = frames[i].info.timeMs;
        }
        // A gap in frame numbers is only ever closed by a key frame.
        bool gap = false;
        for (std::size_t i = std::max<std::size_t>(before, 1); i < frames.size(); ++i)
            if (frames[i].info.frameNumber != frames[i - 1].info.frameNumber + 1) {
                gap = true;
                EXPECT_EQ(frames[i].info.keyFrame, 1) << "frame " << frames[i].info.frameNumber;
            }
        EXPECT_TRUE(gap) << "no frame was lost";
        o.camera->disconnect();
    }
}

TEST_F(CameraLinkTest, SilenceEndsTheSessionOnThePlatformClock)
{
    auto clock = ManualClock::install();
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    ASSERT_EQ(await([&](auto done) { o.camera->startPreviewWithClarityMode(4, done); }), 0);
    ASSERT_TRUE(waitFrames(*o.recorder, 2));
    s_camsim->control("cam_std", Value::dict({ { "disconnect", true } }));
    const double quietSince = clock->monotonicNow();
    clock->advance(4.0);
    testsupport::settleWork();
    EXPECT_TRUE(o.recorder->statuses().empty()) << "lost before 5 s of silence";
    // What the camera sent before it went quiet may land while the clock
    // moves (a loaded machine reads it late); silence counts from there.
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !o.recorder->statuses().empty(); }, 0.25, 60));
    const double silentFor = clock->monotonicNow() - quietSince;
    EXPECT_GE(silentFor, 5.0);
    EXPECT_LE(silentFor, 10.0) << "the last packet on its way was heard by the 4 s mark";
    EXPECT_EQ(o.recorder->statuses(), std::vector<int> { JVLinkCode::kClosed });
    EXPECT_FALSE(o.camera->isLiving());
    // The session is gone: calls answer at once.
    EXPECT_EQ(await([&](auto done) { o.camera->setMute(true, done); }), JVLinkCode::kClosed);
}

// Silence counts on the clock the link runs on: what it heard while a
// test's clock stood in (installed, then removed) is no silence measured
// on its own; it counts from the link's next look.
TEST_F(CameraLinkTest, WhatWasHeardOnAnotherClockIsNoSilence)
{
    auto clock = ManualClock::install();
    clock->advance(100);
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    ASSERT_EQ(await([&](auto done) { o.camera->startPreviewWithClarityMode(4, done); }), 0);
    ASSERT_TRUE(waitFrames(*o.recorder, 2));
    {
        // 100 s behind the link's clock, whose timers stand still meanwhile.
        auto standIn = ManualClock::install();
        ASSERT_TRUE(waitFrames(*o.recorder, o.recorder->frameCount() + 2));
        s_camsim->control("cam_std", Value::dict({ { "disconnect", true } }));
        testsupport::settleWork();
    }
    const double back = clock->monotonicNow();
    testsupport::advanceSettled(*clock, 4.0, 0.25);
    EXPECT_TRUE(o.recorder->statuses().empty()) << "a span across two clocks was taken for silence";
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !o.recorder->statuses().empty(); }, 0.25, 60));
    EXPECT_GE(clock->monotonicNow() - back, 5.0) << "silence counts from the link's first look";
    EXPECT_EQ(o.recorder->statuses(), std::vector<int> { JVLinkCode::kClosed });
}

// A link the app gives up on for silence still says bye: when only the way
// back was slow, the camera frees that viewer's slot at once instead of
// holding it for its own 10 s, and the next viewer is let in.
TEST_F(CameraLinkTest, ASessionEndedForSilenceTellsTheCameraBye)
{
    auto clock = ManualClock::install();
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    ASSERT_EQ(await([&](auto done) { o.camera->startPreviewWithClarityMode(4, done); }), 0);
    ASSERT_TRUE(waitFrames(*o.recorder, 2));
    std::size_t before = s_camsim->reports("session").size();
    // The camera still hears the app; what it sends takes 10 s to arrive.
    s_camsim->control("cam_std", Value::dict({ { "delay", 10.0 } }));
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !o.recorder->statuses().empty(); }, 0.25, 60));
    EXPECT_EQ(o.recorder->statuses(), std::vector<int> { JVLinkCode::kClosed });
    std::string why;
    ASSERT_TRUE(s_camsim->pump([&] {
        auto reports = s_camsim->reports("session");
        for (std::size_t i = before; i < reports.size(); ++i)
            if (reports[i]["state"].stringValue() == "closed")
                why = reports[i]["why"].stringValue();
        return !why.empty();
    }, 30));
    EXPECT_EQ(why, "bye") << "the camera held the slot until it gave up on the app";
    s_camsim->control("cam_std", Value::dict({ { "delay", 0.0 } }));
}

// What a shorter delay sends does not wait behind what a longer one still
// holds: the link, silent past its 5 s otherwise, plays on.
TEST_F(CameraLinkTest, AShorterDelaysPacketsGoBeforeALongerOnesStillHeld)
{
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    s_camsim->control("cam_std", Value::dict({ { "delay", 10.0 } }));
    std::size_t held = s_camsim->reports("request").size();
    o.camera->setMute(true, [](int) { });
    ASSERT_TRUE(s_camsim->pump([&] { return s_camsim->reports("request").size() > held; }, 30));
    s_camsim->control("cam_std", Value::dict({ { "delay", 0.2 } }));
    ASSERT_EQ(await([&](auto done) { o.camera->startPreviewWithClarityMode(4, done); }), 0);
    EXPECT_TRUE(waitFrames(*o.recorder, 2));
    EXPECT_TRUE(o.recorder->statuses().empty()) << "the link ended while the answers waited";
    s_camsim->control("cam_std", Value::dict({ { "delay", 0.0 } }));
    o.camera->disconnect();
}

TEST_F(CameraLinkTest, ARecordingIsAWholeMp4FromAKeyFrame)
{
    testsupport::TempDir dir;
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    ASSERT_EQ(await([&](auto done) { o.camera->startPreviewWithClarityMode(4, done); }), 0);
    ASSERT_TRUE(waitFrames(*o.recorder, 3));
    EXPECT_EQ(o.camera->startRecordWithFolderPath(dir.path().string(), "../escape.mp4"), JVLinkCode::kBadData);
    std::size_t atStart = o.recorder->frameCount();
    ASSERT_EQ(o.camera->startRecordWithFolderPath(dir.path().string(), "clip.mp4"), 0);
    EXPECT_TRUE(o.camera->isRecording());
    ASSERT_TRUE(waitFrames(*o.recorder, atStart + 25));
    ASSERT_EQ(o.camera->stopRecord(), 0);
    EXPECT_FALSE(o.camera->isRecording());
    auto frames = o.recorder->frames();
    // The first key frame after the start is where the file begins.
    std::optional<std::uint64_t> firstKey;
    for (std::size_t i = atStart; i < frames.size() && !firstKey; ++i)
        if (frames[i].info.keyFrame)
            firstKey = frames[i].info.timeMs;
    ASSERT_TRUE(firstKey.has_value());
    EXPECT_LT(*firstKey, frames[atStart].info.timeMs + 1000) << "the recording asked for a key frame";
    std::uint64_t lastMs = frames.back().info.timeMs;

    std::string file = (dir.path() / "clip.mp4").string();
    auto probe = Value::fromJSON(run("ffprobe -v error -show_streams -show_format -of json '" + file + "'"));
    ASSERT_TRUE(probe.has_value());
    std::map<std::string, Value> streams;
    for (const auto& s : (*probe)["streams"].arrayValue())
        streams[s["codec_type"].stringValue()] = s;
    EXPECT_EQ(streams["video"]["codec_name"].stringValue(), "h264");
    EXPECT_EQ(streams["video"]["width"].intValue(), 640);
    EXPECT_EQ(streams["audio"]["codec_name"].stringValue(), "opus");
    double duration = std::stod(streams["video"]["duration"].stringValue().empty() ? "0"
                                                                                   : streams["video"]["duration"].stringValue());
    // Frames delivered after stopRecord was asked may be one or two more
    // than the file holds; the file holds every one before.
    double expected = double(lastMs - *firstKey + 100) / 1000.0;
    EXPECT_NEAR(duration, expected, 0.3);

    std::string discovered = run("gst-discoverer-1.0 '" + file + "' 2>&1");
    EXPECT_NE(discovered.find("H.264"), std::string::npos) << discovered;
    EXPECT_NE(discovered.find("Opus"), std::string::npos) << discovered;

    // The file's first picture shows the key frame's time code.
    std::string raw = (dir.path() / "first.nv12").string();
    run("ffmpeg -v error -i '" + file + "' -frames:v 1 -f rawvideo -pix_fmt nv12 -y '" + raw + "'");
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 640u * 360u * 3 / 2);
    auto picture = PixelBuffer::create(640, 360, 640, 640);
    std::memcpy(picture->lumaPlane(), bytes.data(), 640 * 360);
    std::memcpy(picture->chromaPlane(), bytes.data() + 640 * 360, 640 * 180);
    auto code = readTimeCode(*picture);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->timeMs, *firstKey);

    // The framework's picture of that key frame and ffmpeg's agree within 2
    // in every sample of both planes.
    auto ours = std::find_if(frames.begin(), frames.end(), [&](const auto& f) { return f.info.timeMs == *firstKey; });
    ASSERT_NE(ours, frames.end());
    int worst = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x)
            worst = std::max(worst, std::abs(int(ours->picture->lumaRow(y)[x]) - int(picture->lumaRow(y)[x])));
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 640; ++x)
            worst = std::max(worst, std::abs(int(ours->picture->chromaRow(y)[x]) - int(picture->chromaRow(y)[x])));
    EXPECT_LE(worst, 2);
    o.camera->disconnect();
}

TEST_F(CameraLinkTest, ConnectToACameraThatNeverAnswersEndsAtTenSeconds)
{
    auto clock = ManualClock::install();
    s_camsim->control("cam_std", Value::dict({ { "disconnect", true } }));
    auto camera = JVCamera::initWithDID("JVCS-000001", "pid");
    std::string credential = CamSimProcess::credential("pw-std", kLocalKey);
    std::string token = Value::array({ "udp:127.0.0.1:" + s_camsim->cameraPorts("cam_std")["udp"].stringValue() }).toJSON();
    std::size_t unanswered = s_camsim->reports("unanswered").size();
    auto future = std::async(std::launch::async, [&] { return camera->connectWithUserName("admin", credential, token, "t"); });
    // The first Hello reaches the camera, which stays silent; resent ones
    // keep coming as the clock moves, and at 9.5 s connect still waits.
    ASSERT_TRUE(s_camsim->pump([&] { return s_camsim->reports("unanswered").size() > unanswered; }));
    for (int step = 0; step < 19; ++step)
        clock->advance(0.5);
    ASSERT_TRUE(s_camsim->pump([&] { return s_camsim->reports("unanswered").size() > unanswered + 5; }));
    testsupport::settleWork();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    clock->advance(0.6);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60));
    EXPECT_EQ(future.get(), JVLinkCode::kTimeout);
}

TEST_F(CameraLinkTest, ARequestTheCameraIsWorkingOnWaitsPastTheRetriesForItsAnswer)
{
    auto clock = ManualClock::install();
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    ASSERT_EQ(await([&](auto done) { o.camera->startPreviewWithClarityMode(4, done); }), 0);
    ASSERT_TRUE(waitFrames(*o.recorder, 2));
    // Moves the clock while the pictures keep coming, so the session is
    // never silent however far it goes.
    auto moveHearing = [&](double seconds) {
        for (double moved = 0; moved < seconds; moved += 0.5) {
            std::size_t frames = o.recorder->frameCount();
            clock->advance(0.5);
            if (!waitFrames(*o.recorder, frames + 1))
                return false;
        }
        testsupport::settleWork();
        return true;
    };
    struct Case {
        const char* name;
        double heldFor;
        bool letGo;
        Value release;
        int code;
    };
    const Case cases[] = {
        { "answered long after the retries would have ended", 10.0, true, true, 0 },
        { "refused once let go", 3.0, true, -7, -7 },
        // Let go only once the app gave up: the late refusal changes nothing.
        { "never answered", JVLinkClient::kWorkingSeconds + 0.5, false, -7, JVLinkCode::kTimeout },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t held = s_camsim->reports("held").size();
        s_camsim->control("cam_std", Value::dict({ { "holdAnswers", "audio" } }));
        auto calls = std::make_shared<std::atomic<int>>(0);
        auto code = std::make_shared<std::atomic<int>>(1);
        o.camera->setMute(true, [calls, code](int answer) {
            ++*calls;
            *code = answer;
        });
        ASSERT_TRUE(s_camsim->pump([&] { return s_camsim->reports("held").size() > held; }));
        // camsim said it works on the request before it reported the hold,
        // on the socket its pictures come by: a picture sent after that
        // reaches the app after the word did.
        ASSERT_TRUE(waitFrames(*o.recorder, o.recorder->frameCount() + 2));
        testsupport::settleWork();
        ASSERT_TRUE(moveHearing(c.heldFor));
        EXPECT_EQ(s_camsim->reports("held").size(), held + 1) << "not sent again once the camera said it works on it";
        EXPECT_EQ(calls->load(), c.letGo ? 0 : 1) << "waiting for the camera only while its time lasts";
        s_camsim->control("cam_std", Value::dict({ { "releaseAnswers", c.release } }));
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return calls->load() > 0; }, 60));
        testsupport::settleWork();
        EXPECT_EQ(calls->load(), 1);
        EXPECT_EQ(code->load(), c.code);
    }
    o.camera->disconnect();
}

TEST_F(CameraLinkTest, ADelayedLinkAnswersEachRequestOnceThoughItWasSentAgain)
{
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    // Answers come 0.5 s late: each request goes out again (every 0.3 s)
    // and the camera answers the repeats from what it answered first.
    s_camsim->control("cam_std", Value::dict({ { "delay", 0.5 } }));
    std::size_t requestsBefore = s_camsim->reports("request").size();
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto last = std::make_shared<std::atomic<int>>(1);
    o.camera->startPreviewWithClarityMode(4, [calls, last](int code) { ++*calls; *last = code; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return calls->load() > 0; }, 60));
    ASSERT_TRUE(waitFrames(*o.recorder, 2));
    EXPECT_EQ(calls->load(), 1);
    EXPECT_EQ(last->load(), 0);
    // The camera ran the request once, whatever the repeats.
    auto requests = s_camsim->reports("request");
    std::size_t starts = 0;
    for (std::size_t i = requestsBefore; i < requests.size(); ++i)
        starts += requests[i]["op"].stringValue() == "preview.start";
    EXPECT_EQ(starts, 1u);
    o.camera->disconnect();
}
