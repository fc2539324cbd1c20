// The video player on files encoded here with GStreamer's own elements (a
// red test picture as Motion JPEG in AVI): the first picture arrives on the
// main queue when paused, and a file that is no video fails once.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/media/AVPlayer.h"
#include "tests/platform/media/EncodedVideo.h"
#include "tests/support/TestSupport.h"

namespace {

// The limit handed to the waits below that expect something from the player; each wait has a
// condition of its own, so the tests don't rest on a fixed delay.
constexpr double kWait = 20;

// Compares the three low bytes one by one and ignores whatever lies above bit 23. The slack of 40
// is there because JPEG is lossy and pure red does not come back exact: against 0xFF0000 a red
// byte of 0xD7 (40 less) passes and 0xD6 (41 less) does not.
bool near(std::uint32_t pixel, std::uint32_t rgb)
{
    for (int shift : { 0, 8, 16 })
        if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 40)
            return false;
    return true;
}

// GoogleTest builds a new fixture for each test, so each one writes its videos into a directory
// object of its own.
struct AVPlayerTest : ::testing::Test {
    testsupport::TempDir dir;
};

} // namespace

TEST_F(AVPlayerTest, ThePausedPlayerShowsTheFirstPicture)
{
    ASSERT_TRUE(media_test::encodeVideo(dir / "red.avi", "red", 3)) << "GStreamer's base and good plugins must be installed";
    auto player = AVPlayer::playerWithURL("file://" + (dir / "red.avi").string());
    ASSERT_TRUE(player);
    std::vector<UIImagePtr> frames;
    int errors = 0;
    // Both handlers are set before pause(), so they are in place when the first picture or error
    // comes.
    player->onFrame = [&](const UIImagePtr& frame) {
        EXPECT_TRUE(DispatchQueue::isMainThread());
        frames.push_back(frame);
    };
    player->onError = [&](const NSError&) { ++errors; };
    player->pause();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !frames.empty(); }, kWait));
    auto first = player->currentFrame();
    ASSERT_TRUE(first);
    // 64 × 48 is the size encodeVideo asks for, and (32, 24) is the middle of it.
    EXPECT_EQ(first->pixelWidth(), 64);
    EXPECT_EQ(first->pixelHeight(), 48);
    EXPECT_TRUE(near(first->pixelAt(32, 24), 0xFF0000)) << std::hex << first->pixelAt(32, 24);
    EXPECT_EQ(errors, 0);
}

TEST_F(AVPlayerTest, AFileThatIsNoVideoFailsOnce)
{
    testsupport::writeFile(dir / "notes.avi", "these are words, not pictures");
    // One file exists but holds plain words, the other was never written. Both URLs still give a
    // player, so the failure has to come through onError and not from playerWithURL.
    for (const std::string& url : { "file://" + (dir / "notes.avi").string(), "file://" + (dir / "missing.avi").string() }) {
        SCOPED_TRACE(url);
        auto player = AVPlayer::playerWithURL(url);
        ASSERT_TRUE(player);
        int frames = 0;
        std::vector<NSError> errors;
        player->onFrame = [&](const UIImagePtr&) { ++frames; };
        player->onError = [&](const NSError& e) { errors.push_back(e); };
        player->play();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !errors.empty(); }, kWait));
        // The wait ends at the first error. Running the queued work after it gives a second error
        // or a stray picture the chance to arrive and be counted.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_FALSE(errors.front().message().empty());
        EXPECT_EQ(frames, 0);
        EXPECT_TRUE(player->failed());
    }
}

TEST_F(AVPlayerTest, ALoopingVideoStartsAgainAtItsEndAndAPlainOneEndsOnce)
{
    ASSERT_TRUE(media_test::encodeVideo(dir / "short.avi", "red", 3));
    for (bool loops : { true, false }) {
        SCOPED_TRACE(loops ? "looping" : "once");
        auto player = AVPlayer::playerWithURL("file://" + (dir / "short.avi").string());
        ASSERT_TRUE(player);
        player->setMuted(true);
        player->setLoops(loops);
        EXPECT_TRUE(player->isMuted());
        int frames = 0, ends = 0;
        player->onFrame = [&](const UIImagePtr&) { ++frames; };
        player->onEnd = [&] { ++ends; };
        player->play();
        if (loops) {
            // Only three pictures were encoded, so after two restarts a count above 3 means that
            // some were delivered again.
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return player->restarts() >= 2; }, kWait));
            EXPECT_EQ(ends, 0) << "a looping video never ends";
            EXPECT_GT(frames, 3) << "its pictures come again";
        } else {
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return ends > 0; }, kWait));
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(ends, 1);
            EXPECT_EQ(player->restarts(), 0);
        }
        EXPECT_FALSE(player->failed());
    }
}

TEST_F(AVPlayerTest, AnOpenedFileIsInHandWholeAndSaysSoOnceAsItOpens)
{
    ASSERT_TRUE(media_test::encodeVideo(dir / "red.avi", "red", 3)) << "GStreamer's base and good plugins must be installed";
    auto player = AVPlayer::playerWithURL("file://" + (dir / "red.avi").string());
    ASSERT_TRUE(player);
    // This must be asked before pause(), which is what sets the stream opening here.
    EXPECT_TRUE(player->loadedTimeRanges().empty()) << "nothing is in hand before the stream opens";
    int told = 0;
    std::vector<AVPlayer::TimeRange> seen;
    player->onLoadedTimeRanges = [&] {
        ++told;
        seen = player->loadedTimeRanges();
    };
    player->pause();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return told > 0; }, kWait));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(told, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].start, 0, 0.05);
    // Three pictures at 25 a second last about 0.12 s, so the 0.05 s slack is too small to let an
    // empty range pass for the whole clip.
    EXPECT_NEAR(seen[0].start + seen[0].duration, player->duration(), 0.05);
    EXPECT_GT(player->duration(), 0);
}
