// The playback stream on a sound server of the test's own (null sink,
// role-cork module, a socket in the test's folder): while it plays, a
// call's stream ("phone" role, played by pacat) makes the server ask it to
// pause, which arrives as the interruption notice with type 1 on the main
// queue; the call's end asks it to play on, type 0. Waits are bounded real
// time: the server is another process.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/audio/JVAudioInterruption.h"
#include "platform/audio/PulseAudioPlayback.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr const char* kServer = "/usr/bin/pulseaudio";
constexpr const char* kPlayer = "/usr/bin/pacat";
constexpr const char* kControl = "/usr/bin/pactl";

bool waitFor(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 30); }

// Whether the server lists the camera's stream with this line ("Corked:
// yes", "Mute: no"): the notice comes from the client's side, its pause
// request reaches the server a moment later.
bool cameraStreamShows(const std::string& line)
{
    std::string listing;
    if (FILE* out = ::popen((std::string(kControl) + " list sink-inputs 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out))
            listing += buffer;
        ::pclose(out);
    }
    auto at = listing.find("camera sound");
    auto block = listing.rfind("Sink Input #", at == std::string::npos ? 0 : at);
    return at != std::string::npos && block != std::string::npos
        && listing.substr(block, at - block).find(line) != std::string::npos;
}

class PulseAudioInterruption : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kServer) || !std::filesystem::exists(kPlayer))
            GTEST_SKIP() << "pulseaudio and pacat are in scripts/packages.txt";
        NSRunLoop::adoptCurrentThreadAsMain();
        socket = (dir / "native").string();
        {
            std::ofstream script(dir / "server.pa");
            script << "load-module module-null-sink sink_name=jv_test\n"
                   << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket << "\n"
                   << "load-module module-role-cork\n";
        }
        // The server keeps its state in the test's folder, not the user's.
        home.emplace("HOME", dir.path().string());
        runtime.emplace("XDG_RUNTIME_DIR", dir.path().string());
        server.emplace("PULSE_SERVER", "unix:" + socket);
        daemon.emplace(std::vector<std::string> { kServer, "-n", "--daemonize=no", "--exit-idle-time=-1",
            "--use-pid-file=no", "--log-target=stderr", "--log-level=error", "-F", (dir / "server.pa").string() });
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(socket); })) << "the server listens";

        NSNotificationCenter::defaultCenter().addObserver(owner, kJVAudioSessionInterruptionNotificationName,
            [this](const NSNotification& note) {
                EXPECT_TRUE(DispatchQueue::isMainThread());
                types.push_back(note.userInfo[kJVAudioSessionInterruptionTypeKey].intValue());
            });

        // Ten seconds of silence in 100 ms pieces: the stream takes the
        // first piece once it is connected.
        out = std::make_shared<PulseAudioPlayback>(16000, 1);
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(out->play(piece.data(), piece.size()));
        ASSERT_TRUE(waitFor([&] { return out->queuedSeconds() < 9.95; })) << "the stream plays";
        EXPECT_TRUE(types.empty());
    }

    void TearDown() override
    {
        if (out)
            out->stop();
        out.reset();
        NSNotificationCenter::defaultCenter().removeObserver(owner.get());
        NSRunLoop::runUntilIdle();
    }

    static testsupport::ChildProgram startCall()
    {
        return testsupport::ChildProgram({ kPlayer, "--playback", "--raw", "--property=media.role=phone", "/dev/zero" });
    }

    // The server takes what is queued: the stream plays.
    bool playsOn()
    {
        double queued = out->queuedSeconds();
        return waitFor([&] { return out->queuedSeconds() < queued - 0.25; });
    }

    const std::vector<std::int64_t> beganThenEnded { kJVAudioSessionInterruptionTypeBegan,
        kJVAudioSessionInterruptionTypeEnded };
    testsupport::TempDir dir;
    std::string socket;
    std::optional<testsupport::ScopedEnv> home, runtime, server;
    std::optional<testsupport::ChildProgram> daemon;
    std::vector<std::int64_t> types;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<int16_t> piece = std::vector<int16_t>(1600, 0);
    std::shared_ptr<PulseAudioPlayback> out;
};

} // namespace

TEST_F(PulseAudioInterruption, ACallPausesThePlaybackAndItsEndLetsItPlayOn)
{
    {
        auto call = startCall();
        ASSERT_TRUE(waitFor([&] { return !types.empty(); })) << "the call pauses the camera's sound";
        EXPECT_EQ(types, (std::vector<std::int64_t> { kJVAudioSessionInterruptionTypeBegan }));
        ASSERT_TRUE(waitFor([] { return cameraStreamShows("Corked: yes"); })) << "the server holds the stream paused";
        EXPECT_TRUE(out->play(piece.data(), piece.size())) << "the stream stays open while paused";
    }
    ASSERT_TRUE(waitFor([&] { return types.size() >= 2; })) << "the call's end lets it play on";
    EXPECT_EQ(types, beganThenEnded);
    EXPECT_TRUE(playsOn());
}

TEST_F(PulseAudioInterruption, ACallThatEndsBeforeThePauseReachesTheServerLetsItPlayOn)
{
    // The server asks nothing more of a stream it never found paused.
    out->holdPauseRequests(true);
    {
        auto call = startCall();
        ASSERT_TRUE(waitFor([&] { return !types.empty(); })) << "the call asks for the pause";
    }
    ASSERT_TRUE(waitFor([] { return cameraStreamShows("Mute: no"); })) << "the server saw the call end";
    EXPECT_TRUE(cameraStreamShows("Corked: no")) << "the pause is still on its way";
    out->holdPauseRequests(false);
    ASSERT_TRUE(waitFor([&] { return types.size() >= 2; })) << "the late pause finds the call over";
    EXPECT_EQ(types, beganThenEnded);
    ASSERT_TRUE(waitFor([] { return cameraStreamShows("Corked: no"); })) << "the server lets the stream play";
    EXPECT_TRUE(playsOn());
}
