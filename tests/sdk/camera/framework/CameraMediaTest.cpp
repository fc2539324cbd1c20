// What a connected JVCamera does with the camera's streams: a held
// picture, definition, mute, talk-back the camera hears, SD days, spans and
// playback from a time with pause and finish.

#include <cmath>
#include <ctime>

#include "platform/audio/JVFileAudioSource.h"
#include "platform/audio/MemoryAudioPlayback.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "tests/support/ClickWav.h"
#include "tests/support/ReferenceImage.h"
#include "tests/sdk/camera/framework/CameraLinkFixture.h"
#include "tests/support/ClockWaits.h"

namespace {

std::string utcText(std::int64_t seconds, const char* format)
{
    std::time_t t = std::time_t(seconds);
    std::tm tm {};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

} // namespace

TEST_F(CameraLinkTest, AHeldCameraShowsFrameTAndDefinitionChangesThePicture)
{
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    const std::uint64_t held = 1'766'000'123'456;
    s_camsim->control("cam_std", Value::dict({ { "hold", std::int64_t(held) } }));
    ASSERT_EQ(await([&](auto done) { o.camera->startPreviewWithClarityMode(4, done); }), 0);
    ASSERT_TRUE(waitFrames(*o.recorder, 3));
    for (const auto& frame : o.recorder->frames()) {
        ASSERT_TRUE(frame.code.has_value());
        EXPECT_EQ(frame.code->timeMs, held);
        EXPECT_EQ(frame.info.timeMs, held);
        EXPECT_EQ(frame.info.timeSeconds, held / 1000);
    }
    PixelBufferRef heldPicture = o.recorder->frames().front().picture;

    auto clarity = std::make_shared<std::atomic<int>>(-100);
    o.camera->setVideoClarity(2, [clarity](int value, int code) { *clarity = code == 0 ? value : code; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return *clarity != -100; }, 60));
    EXPECT_EQ(clarity->load(), 2);
    auto read = std::make_shared<std::atomic<int>>(-100);
    o.camera->getVideoClarity([read](int value, int, int code) { *read = code == 0 ? value : code; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return *read != -100; }, 60));
    EXPECT_EQ(read->load(), 2);
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        auto frames = o.recorder->frames();
        return !frames.empty() && frames.back().info.width == 320;
    }, 60));
    auto last = o.recorder->frames().back();
    EXPECT_EQ(last.info.height, 180);
    ASSERT_TRUE(last.code.has_value());
    EXPECT_EQ(last.code->timeMs, held);
    EXPECT_EQ(last.code->pan, 0);

    // A PTZ pose set on the camera is what it films from the next frame.
    s_camsim->control("cam_std", Value::dict({ { "pan", -45 }, { "tilt", 30 }, { "zoom", 2 } }));
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        auto frames = o.recorder->frames();
        return frames.back().code && frames.back().code->pan == -45;
    }, 60));
    auto turned = *o.recorder->frames().back().code;
    EXPECT_EQ(turned.tilt, 30);
    EXPECT_EQ(turned.zoom, 2);

    auto refused = std::make_shared<std::atomic<int>>(-100);
    o.camera->setVideoClarity(3, [refused](int, int code) { *refused = code; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return *refused != -100; }, 60));
    EXPECT_EQ(refused->load(), JVLinkCode::kRefused);
    o.camera->disconnect();
    {
        // The camera view shows the held frame: the clock and band of T. (After
        // the session: the manual clock drawing it would read as its silence.)
        auto clock = ManualClock::install();
        double scale = UIScreen::mainScreen()->scale();
        UIScreen::mainScreen()->setScale(1);
        auto view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 320, 180 });
        view->layoutSubviews();
        view->setPaused(false);
        view->displayPixelBuffer(heldPicture);
        clock->advance(1.0 / 30 + 1e-5);
        auto image = view->presentedImage();
        view->destroy();
        UIScreen::mainScreen()->setScale(scale);
        ASSERT_TRUE(image);
        EXPECT_TRUE(testsupport::matchesReference(image, "tests/sdk/camera/framework/reference", "held_frame"));
    }
}

TEST_F(CameraLinkTest, MuteStopsTheCamerasSoundAndUnmutePlaysIt)
{
    auto sinks = MemoryAudioPlayback::installAsDefault();
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    o.camera->setMuteFlag(true);
    ASSERT_EQ(await([&](auto done) { o.camera->startPreviewWithClarityMode(4, done); }), 0);
    ASSERT_TRUE(waitFrames(*o.recorder, 5));
    EXPECT_TRUE(o.recorder->audio().empty()) << "a muted preview asked for no sound";

    ASSERT_EQ(await([&](auto done) { o.camera->setMute(false, done); }), 0);
    EXPECT_FALSE(o.camera->mute());
    ASSERT_TRUE(s_camsim->pump([&] {
        auto reports = s_camsim->reports("audio");
        return !reports.empty() && reports.back()["on"].boolValue();
    }));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return o.recorder->audio().size() >= 10; }, 60));
    auto info = o.recorder->audio().front();
    EXPECT_EQ(info.sampleRate, 16000);
    EXPECT_EQ(info.samples, 320);
    ASSERT_FALSE(sinks->sinks().empty());
    EXPECT_FALSE(sinks->sinks().front()->chunks().empty());

    ASSERT_EQ(await([&](auto done) { o.camera->setMute(true, done); }), 0);
    ASSERT_TRUE(s_camsim->pump([&] { return !s_camsim->reports("audio").back()["on"].boolValue(); }));
    std::size_t heard = o.recorder->audio().size();
    std::size_t frames = o.recorder->frameCount();
    ASSERT_TRUE(waitFrames(*o.recorder, frames + 5));
    // Packets already on their way when the camera heard the mute are not played.
    EXPECT_EQ(o.recorder->audio().size(), heard);
    o.camera->disconnect();
}

TEST_F(CameraLinkTest, TheCameraHearsTheClicksOfTalkBackAtTheirTimes)
{
    // The talk packets carry the platform clock's time: held still, it is
    // the verdict's exact reference, however late the machine runs.
    auto clock = ManualClock::install(1797796800);
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.camera->sendAudioDataWithPCM(nullptr, 0, 16000), JVLinkCode::kBadData);
    ASSERT_EQ(await([&](auto done) { o.camera->startAudioTalk(done); }), 0);
    EXPECT_TRUE(o.camera->isTalking());
    // One second of quiet with clicks (10 ms of 1 kHz) at 200 ms and 700 ms.
    std::vector<std::int16_t> pcm(16000, 0);
    for (int at : { 200, 700 })
        for (int i = 0; i < 160; ++i)
            pcm[std::size_t(at * 16 + i)] = std::int16_t(25000 * std::sin(2 * M_PI * 1000 * i / 16000.0));
    EXPECT_EQ(o.camera->sendAudioDataWithPCM(reinterpret_cast<const std::uint8_t*>(pcm.data()), 100, 0),
        JVLinkCode::kBadData);
    std::size_t before = s_camsim->reports("talk-click").size();
    double sentAt = Clock::current().wallNow();
    ASSERT_EQ(o.camera->sendAudioDataWithPCM(reinterpret_cast<const std::uint8_t*>(pcm.data()), int(pcm.size() * 2),
                  16000), 0);
    ASSERT_TRUE(s_camsim->pump([&] { return s_camsim->reports("talk-click").size() >= before + 2; }));
    auto clicks = s_camsim->reports("talk-click");
    std::int64_t first = clicks[before]["ms"].intValue(), second = clicks[before + 1]["ms"].intValue();
    // Opus shifts a click by its few milliseconds of look-ahead at most.
    EXPECT_NEAR(double(second - first), 500.0, 5.0);
    EXPECT_NEAR(double(first), (sentAt - 1.0) * 1000 + 200, 10.0) << "Opus's look-ahead at most";

    // A microphone at 8 kHz is heard the same, in two pieces as it comes.
    std::vector<std::int16_t> slow(8000, 0);
    for (int at : { 200, 700 })
        for (int i = 0; i < 80; ++i)
            slow[std::size_t(at * 8 + i)] = std::int16_t(25000 * std::sin(2 * M_PI * 1000 * i / 8000.0));
    before = s_camsim->reports("talk-click").size();
    for (std::size_t half : { 0u, 4000u })
        ASSERT_EQ(o.camera->sendAudioDataWithPCM(reinterpret_cast<const std::uint8_t*>(slow.data() + half), 8000, 8000), 0);
    ASSERT_TRUE(s_camsim->pump([&] { return s_camsim->reports("talk-click").size() >= before + 2; }));
    clicks = s_camsim->reports("talk-click");
    EXPECT_NEAR(double(clicks[before + 1]["ms"].intValue() - clicks[before]["ms"].intValue()), 500.0, 5.0);
    o.camera->stopAudioTalk();
    EXPECT_FALSE(o.camera->isTalking());
    o.camera->disconnect();
}

TEST_F(CameraLinkTest, SdDaysSpansAndPlaybackFromATime)
{
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    // camsim records today and every one of the 34 days before but those
    // whose day of the month is a multiple of 5; look at a day 3 days back.
    std::int64_t now = std::int64_t(Clock::current().wallNow());
    std::int64_t day = now - now % 86400 - 3 * 86400;
    while (std::atoi(utcText(day, "%d").c_str()) % 5 == 0)
        day -= 86400;
    std::string month = utcText(day, "%Y%m");
    auto mask = std::make_shared<std::atomic<std::int64_t>>(-1);
    o.camera->getSDRecordDaysWithMonth(month, [mask](std::uint32_t m, int code) { *mask = code == 0 ? m : code; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return *mask != -1; }, 60));
    int dayOfMonth = std::atoi(utcText(day, "%d").c_str());
    EXPECT_TRUE((*mask >> dayOfMonth) & 1) << std::hex << mask->load();
    const bool thisMonth = month == utcText(now, "%Y%m");
    const int today = std::atoi(utcText(now, "%d").c_str());
    for (int d = 5; d <= 30; d += 5)
        if (!thisMonth || d != today) {
            EXPECT_FALSE((*mask >> d) & 1) << "day " << d;
        }

    std::vector<JVCamera::RecordFragment> fragments;
    int fragmentCode = 1;
    o.camera->getSDRecordFragmentsWithDay(utcText(day, "%Y%m%d"),
        [&](const std::vector<JVCamera::RecordFragment>& f, int code) {
            DispatchQueue::main()->async([&, f, code] { fragments = f; fragmentCode = code; });
        });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return fragmentCode != 1; }, 60));
    ASSERT_EQ(fragmentCode, 0);
    ASSERT_EQ(fragments.size(), 3u);
    EXPECT_EQ(fragments[0].startTime, day + 8 * 3600);
    EXPECT_EQ(fragments[0].endTime, day + 8 * 3600 + 600);

    // Playing from T shows the recorded time T.
    std::int64_t t = fragments[0].startTime + 60;
    // No link status is this low: the finish has not come.
    constexpr int kNotFinished = -1000;
    auto finished = std::make_shared<std::atomic<int>>(kNotFinished);
    ASSERT_EQ(await([&](auto done) {
        o.camera->startPlayBackWithStartTime(fragments[0].startTime, t + 30, t, done,
            [finished](int status) { *finished = status; });
    }), 0);
    EXPECT_TRUE(o.camera->isPlaybacking());
    ASSERT_TRUE(waitFrames(*o.recorder, 3));
    auto frames = o.recorder->frames();
    ASSERT_TRUE(frames.front().code.has_value());
    EXPECT_EQ(frames.front().code->timeMs, std::uint64_t(t) * 1000);
    EXPECT_EQ(frames.front().info.playback, 1);
    EXPECT_EQ(frames.front().info.timeSeconds, std::uint64_t(t));

    ASSERT_EQ(await([&](auto done) { o.camera->pausePlayBackWithResponse(done); }), 0);
    std::size_t atPause = o.recorder->frameCount();
    std::uint64_t pausedAt = o.recorder->frames().back().info.timeMs;
    // Sound keeps the clock: half a second of the camera's packets, no pictures.
    std::size_t sound = o.recorder->audio().size();
    NSRunLoop::runUntil([&] { return o.recorder->audio().size() >= sound + 25; }, 2);
    EXPECT_LE(o.recorder->frameCount(), atPause + 2) << "frames on their way when paused";
    ASSERT_EQ(await([&](auto done) { o.camera->resumePlayBackWithResponse(done); }), 0);
    ASSERT_TRUE(waitFrames(*o.recorder, o.recorder->frameCount() + 2));
    EXPECT_GT(o.recorder->frames().back().info.timeMs, pausedAt);
    EXPECT_LT(o.recorder->frames().back().info.timeMs, pausedAt + 2000) << "resumed where it paused";
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    o.camera->stopPlayBackWithResponse([stopped] { *stopped = true; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return stopped->load(); }, 60));
    EXPECT_FALSE(o.camera->isPlaybacking());
    EXPECT_EQ(finished->load(), kNotFinished) << "a stopped playback does not finish";

    // A short span plays to its end and finishes with status 1.
    ASSERT_EQ(await([&](auto done) {
        o.camera->startPlayBackWithStartTime(t, t + 1, t, done, [finished](int status) { *finished = status; });
    }), 0);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return *finished != kNotFinished; }, 60));
    EXPECT_EQ(finished->load(), 1);
    EXPECT_FALSE(o.camera->isPlaybacking());

    // Nothing recorded at 03:00.
    EXPECT_EQ(await([&](auto done) {
        o.camera->startPlayBackWithStartTime(day, day + 86399, day + 3 * 3600, done, [](int) { });
    }), JVLinkCode::kRefused);
    o.camera->disconnect();
}

TEST_F(CameraLinkTest, TalkingSendsTheMicrophonesWavClicksAtTheirTimes)
{
    // The microphone plays a WAV file on the manual clock: quiet with two
    // clicks (10 ms of 1 kHz) 600 ms apart.
    testsupport::TempDir dir;
    ASSERT_TRUE(click_wav::write((dir / "clicks.wav").string()));
    auto clock = ManualClock::install();
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    std::string path = (dir / "clicks.wav").string();
    JVAudioSources::setMicrophoneFactory([path](double, int) { return JVFileAudioSource::fromFile(path, 320); });
    struct Heard : CameraRecorder {
        std::atomic<int> pcmBytes { 0 };
        void device_didAudioRecordDataReceiveWithPCM(JVCamera&, const std::uint8_t*, int length, int rate) override
        {
            if (rate == 16000)
                pcmBytes += length;
        }
    };
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    auto heard = std::make_shared<Heard>();
    o.camera->setDelegate(heard);
    std::size_t before = s_camsim->reports("talk-click").size();
    double start = Clock::current().wallNow();
    ASSERT_EQ(await([&](auto done) { o.camera->startAudioTalk(done); }), 0);
    testsupport::advanceSettled(*clock, 1.5, 0.02);
    ASSERT_GE(heard->pcmBytes.load(), 2 * 16000) << "the delegate hears the microphone too";
    ASSERT_TRUE(s_camsim->pump([&] { return s_camsim->reports("talk-click").size() >= before + 2; }, 10));
    auto clicks = s_camsim->reports("talk-click");
    std::int64_t first = clicks[before]["ms"].intValue(), second = clicks[before + 1]["ms"].intValue();
    EXPECT_NEAR(double(second - first), 600.0, 5.0);
    EXPECT_NEAR(double(first), start * 1000 + 300, 60.0);
    o.camera->stopAudioTalk();
    JVAudioSources::setMicrophoneFactory(nullptr);
    o.camera->disconnect();
}

// Let go before the camera answered the start: its late answer opens no
// microphone, and the camera is told to stop once more after the start it
// ran last.
TEST_F(CameraLinkTest, ATalkStoppedBeforeTheCameraAnsweredOpensNoMicrophone)
{
    std::atomic<int> opened { 0 };
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    testsupport::TempDir dir;
    ASSERT_TRUE(click_wav::write((dir / "clicks.wav").string()));
    std::string path = (dir / "clicks.wav").string();
    JVAudioSources::setMicrophoneFactory([path, &opened](double, int) {
        ++opened;
        return JVFileAudioSource::fromFile(path, 320);
    });
    auto o = open("JVCS-000001", "pw-std");
    ASSERT_EQ(o.code, 0);
    std::size_t held = s_camsim->reports("held").size();
    auto stopsAsked = [] {
        std::size_t n = 0;
        for (const auto& r : s_camsim->reports("request"))
            n += r["op"].stringValue() == "talk.stop" ? 1 : 0;
        return n;
    };
    std::size_t stops = stopsAsked();
    s_camsim->control("cam_std", Value::dict({ { "holdAnswers", "talk.start" } }));
    std::atomic<int> answered { 0 };
    std::atomic<int> code { -1 };
    o.camera->startAudioTalk([&](int c) {
        code = c;
        ++answered;
    });
    ASSERT_TRUE(s_camsim->pump([&] { return s_camsim->reports("held").size() > held; }));
    o.camera->stopAudioTalk();
    s_camsim->control("cam_std", Value::dict({ { "releaseAnswers", true } }));
    ASSERT_TRUE(s_camsim->pump([&] { return answered.load() == 1; }));
    EXPECT_EQ(code.load(), 0) << "the camera ran the start";
    EXPECT_FALSE(o.camera->isTalking());
    EXPECT_EQ(opened.load(), 0) << "no microphone after the user let go";
    EXPECT_TRUE(s_camsim->pump([&] { return stopsAsked() >= stops + 2; }))
        << "stopped again after the late start";
    JVAudioSources::setMicrophoneFactory(nullptr);
    o.camera->disconnect();
}
