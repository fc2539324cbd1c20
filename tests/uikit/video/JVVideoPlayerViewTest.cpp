// The video player on album MP4s recorded from camsim's pictures: the first
// picture's time code, the total time, a seek that lands within one group
// of pictures, the end with and without repeat, a truncated file failing
// once, pause and foreground, the back control and full screen by turning
// the device.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <unistd.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/controls/UIImageView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "tests/uikit/video/VideoTestSupport.h"
#include "platform/uikit/controls/UIButton.h"
#include "uikit/video/JVPlayerControlButton.h"
#include "uikit/video/JVPlayerControlView.h"
#include "uikit/video/JVPlayerSlider.h"
#include "uikit/video/JVVideoPlayerView.h"
#include "uikit/video/JVPlayableAddress.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "tests/support/AppResources.h"

using namespace video_test;

namespace {

// GStreamer plays on its own clock and threads: the wait is real time.
constexpr double kMediaWait = 30.0;

struct Player : WindowTest {
    void SetUp() override
    {
        WindowTest::SetUp();
        UIDevice::currentDevice()->reset();
        if (!AVPlayer::isAvailable())
            GTEST_SKIP() << "GStreamer's playbin is not installed";
        // The player opens only the cloud's addresses and the album's files.
        album = JVPlayableAddress::albumDirectory();
        std::filesystem::create_directories(album);
        clip = album / "player-test-album.mp4";
        ASSERT_TRUE(recordAlbumVideo(clip, 256, 144, 5)) << "x264 and libavformat must be installed";
        player = std::make_shared<JVVideoPlayerView>(CGRect::make(0, 0, 0, 0));
    }
    void TearDown() override
    {
        if (player)
            player->hide();
        player.reset();
        // The failure alert has a window of its own that would take later touches.
        if (auto alert = JXProgressUtils::lastErrorAlert())
            alert->dismiss();
        // Its showing and closing animations run on the platform clock.
        for (int step = 0; step < 10; ++step)
            clock->advance(0.1);
        UIDevice::currentDevice()->reset();
        std::error_code ec;
        for (const char* name : { "player-test-album.mp4", "player-test-cut.mp4" })
            std::filesystem::remove(album / name, ec);
        WindowTest::TearDown();
    }

    std::string url(const std::filesystem::path& file) { return "file://" + file.string(); }
    bool until(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, kMediaWait); }
    std::optional<std::uint64_t> shownTime() { return readTimeCode(player->pictureView()->image()); }

    void playClip()
    {
        player->setShouldautoPlay(true);
        player->setVideoUrl(url(clip));
        player->showInView(window);
        ASSERT_TRUE(until([&] { return player->player() && player->player()->isReady(); }));
        ASSERT_TRUE(until([&] { return shownTime().has_value(); }));
    }

    std::filesystem::path album;
    std::filesystem::path clip;
    std::shared_ptr<JVVideoPlayerView> player;
};

} // namespace

TEST_F(Player, AnAlbumVideoOpensAtItsFirstPictureWithItsLengthAndTicksEverySecond)
{
    player->setVideoUrl(url(clip));
    EXPECT_FALSE(player->isPlaying()) << "without auto play the address is only kept";
    ASSERT_NO_FATAL_FAILURE(playClip());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->isPlayerRunning());
    EXPECT_FALSE(player->isPaused());
    EXPECT_EQ(player->controlView()->totalTime(), 5);
    EXPECT_FLOAT_EQ(player->controlView()->bufferProgress(), 1.0f) << "a file is in hand whole";
    auto first = shownTime();
    ASSERT_TRUE(first);
    EXPECT_GE(*first, kFirstFrameMs);
    EXPECT_LT(*first, kFirstFrameMs + 5000);
    EXPECT_EQ((*first - kFirstFrameMs) % 100, 0u) << "a picture camsim drew";

    // The elapsed time is read on the platform clock's seconds, whole.
    ASSERT_TRUE(until([&] { return player->player()->currentTime() >= 1.2; }));
    clock->advance(1);
    EXPECT_GE(player->controlView()->currentTime(), 1);
    EXPECT_EQ(player->controlView()->currentTime(), std::trunc(player->controlView()->currentTime()));
}

TEST_F(Player, ASeekLandsWithinOneGroupOfPictures)
{
    ASSERT_NO_FATAL_FAILURE(playClip());
    player->controlView()->startButtonTapped();
    EXPECT_TRUE(player->isPaused());
    EXPECT_FALSE(player->isPlayerRunning());
    // The user drags to 3.5 s of 5: the event's whole seconds are sought.
    player->controlView()->videoSlider()->setValue(0.7f);
    player->controlView()->sliderValueChanged();
    ASSERT_TRUE(until([&] {
        auto shown = shownTime();
        return shown && *shown >= kFirstFrameMs + 1000 && *shown <= kFirstFrameMs + 3000 && player->player()->currentTime() > 0.5;
    })) << (shownTime() ? std::to_string(*shownTime() - kFirstFrameMs) : "no picture");
    // A key picture every 2 s: 3 s lands at or after the one at 2 s.
    EXPECT_GE(*shownTime(), kFirstFrameMs + 2000);
}

TEST_F(Player, TheEndShowsRepeatOrStartsAgain)
{
    ASSERT_TRUE(recordAlbumVideo(clip, 256, 144, 1));
    ASSERT_NO_FATAL_FAILURE(playClip());
    ASSERT_TRUE(until([&] { return player->controlView()->isFinished(); }));
    EXPECT_FALSE(player->controlView()->repeatButton()->isHidden());
    EXPECT_TRUE(player->isPlaying()) << "the run is still on";
    player->controlView()->repeatButtonTapped();
    EXPECT_EQ(player->repeats(), 1);
    EXPECT_FALSE(player->controlView()->isFinished());

    player->setAutoRepeat(true);
    ASSERT_TRUE(until([&] { return player->repeats() >= 2; }));
    EXPECT_FALSE(player->controlView()->isFinished()) << "auto repeat never shows the repeat button";
}

TEST_F(Player, AFinishedVideoBackFromTheBackgroundRestsOneSecondBeforeItsEnd)
{
    ASSERT_TRUE(recordAlbumVideo(clip, 256, 144, 3));
    ASSERT_NO_FATAL_FAILURE(playClip());
    ASSERT_TRUE(until([&] { return player->controlView()->isFinished(); }));
    ASSERT_EQ(player->controlView()->totalTime(), 3);
    auto& center = NSNotificationCenter::defaultCenter();
    center.post(UIApplicationDidEnterBackgroundNotification);
    center.post(UIApplicationWillEnterForegroundNotification);
    // Two seconds in: a key picture, so the seek lands on it.
    ASSERT_TRUE(until([&] {
        auto shown = shownTime();
        return shown && *shown >= kFirstFrameMs + 1900 && *shown <= kFirstFrameMs + 2100;
    })) << (shownTime() ? std::to_string(*shownTime() - kFirstFrameMs) : "no picture");
    EXPECT_FALSE(player->player()->isPlaying()) << "it stays still";
    EXPECT_TRUE(player->controlView()->isFinished()) << "the repeat button stays";
}

TEST_F(Player, ATruncatedFileFailsOnceAndRepeatTriesAgain)
{
    testsupport::ScopedAppTexts texts;
    auto cut = album / "player-test-cut.mp4";
    {
        std::ifstream in(clip, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    // The stream's error, or, when GStreamer neither opens nor refuses it in
    // a while, the load watch on the platform clock: either way one failure.
    auto failsAs = [&](int count) {
        if (!NSRunLoop::runUntil([&] { return player->failures() >= count; }, 5.0))
            clock->advance(JVVideoPlayerView::kLoadTimeout);
        return player->failures() == count;
    };
    player->setShouldautoPlay(true);
    player->setVideoUrl(url(cut));
    player->showInView(window);
    ASSERT_TRUE(failsAs(1));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->controlView()->isFinished());
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "The network is not reachable. Please try again");
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(player->failures(), 1) << "once";
    player->controlView()->repeatButtonTapped();
    EXPECT_TRUE(player->isPlaying()) << "a new run";
    ASSERT_TRUE(failsAs(2)) << "failing again";
    // A late answer of the run that failed by the watch changes nothing.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(player->failures(), 2);

    auto empty = std::make_shared<JVVideoPlayerView>(CGRect::make(0, 0, 0, 0));
    empty->setShouldautoPlay(true);
    empty->setVideoUrl("");
    EXPECT_FALSE(empty->player()) << "no item without an address";
    EXPECT_EQ(empty->failures(), 1);
    EXPECT_TRUE(empty->controlView()->isFinished());
}

TEST_F(Player, AVideoThatNeitherOpensNorFailsFailsAfterTheLoadTimeout)
{
    // A server that takes the connection and never answers.
    testsupport::SilentPort silent;
    ASSERT_GT(silent.port(), 0);
    // On the cloud's host, which takes the connection and never answers.
    std::string host = "https://127.0.0.1:" + std::to_string(silent.port());
    std::string before = JVEnvConfig::sharedInstance()->baseApiUrl();
    JVEnvConfig::sharedInstance()->setBaseApiUrl(host);
    struct Restore {
        std::string url;
        ~Restore() { JVEnvConfig::sharedInstance()->setBaseApiUrl(url); }
    } restore { before };
    player->setShouldautoPlay(true);
    player->setVideoUrl(host + "/album.mp4");
    player->showInView(window);
    NSRunLoop::runUntilIdle();
    clock->advance(JVVideoPlayerView::kLoadTimeout - 1);
    EXPECT_TRUE(player->isPlaying()) << "still loading";
    EXPECT_EQ(player->failures(), 0);
    clock->advance(1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->failures(), 1);
    EXPECT_TRUE(player->controlView()->isFinished());
    player->hide();
    player.reset();
}

TEST_F(Player, BackgroundPausesAndTheForegroundGoesOnUnlessTheUserPaused)
{
    ASSERT_NO_FATAL_FAILURE(playClip());
    auto& center = NSNotificationCenter::defaultCenter();
    center.post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(player->didEnterBackground());
    // Turning the phone in the background changes nothing.
    UIDevice::currentDevice()->turnDevice(UIDeviceOrientation::LandscapeLeft);
    EXPECT_FALSE(player->isFullScreen());
    center.post(UIApplicationWillEnterForegroundNotification);
    EXPECT_FALSE(player->didEnterBackground());

    UIDevice::currentDevice()->turnDevice(UIDeviceOrientation::LandscapeLeft);
    EXPECT_TRUE(player->isFullScreen());
    EXPECT_FALSE(player->playerView()->transform().isIdentity()) << "the player turns, not the app";
    EXPECT_EQ(player->playerView()->bounds().width(), UIScreen::mainScreen()->bounds().height());
    // Back in full screen only returns to portrait; again closes the player.
    auto closed = std::make_shared<int>(0);
    center.addObserver(player, kNotificationMessageViewShowTopBar, [closed](const NSNotification&) { ++*closed; });
    player->controlView()->backButtonTapped();
    EXPECT_FALSE(player->isFullScreen());
    EXPECT_TRUE(player->playerView()->transform().isIdentity());
    EXPECT_TRUE(player->superview());
    EXPECT_EQ(*closed, 0);
    player->controlView()->backButtonTapped();
    EXPECT_FALSE(player->superview());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(*closed, 1);
    // The closed player does not come back with its sound in the foreground.
    center.post(UIApplicationDidEnterBackgroundNotification);
    center.post(UIApplicationWillEnterForegroundNotification);
    EXPECT_FALSE(player->isPlaying());
    ASSERT_TRUE(player->player());
    EXPECT_FALSE(player->player()->isPlaying()) << "nothing plays";
}

TEST_F(Player, PlayWithMuteAfterTheUsersPauseOnlyMutesAndOnlyPortraitIgnoresTheDevice)
{
    player->setOnlyPortrait(true);
    ASSERT_NO_FATAL_FAILURE(playClip());
    player->controlView()->startButtonTapped();
    ASSERT_TRUE(player->isPaused());
    player->playWithMute(true);
    EXPECT_TRUE(player->player()->isMuted());
    EXPECT_FALSE(player->isPlayerRunning());
    EXPECT_FALSE(player->controlView()->isShowing());
    UIDevice::currentDevice()->turnDevice(UIDeviceOrientation::LandscapeRight);
    EXPECT_FALSE(player->isFullScreen());
    // The full-screen button still turns it.
    player->controlView()->fullScreenButtonTapped();
    EXPECT_TRUE(player->isFullScreen());
    EXPECT_FALSE(player->playerView()->transform().isIdentity());
    // The turn is animated over 0.3 s of the platform clock.
    EXPECT_FALSE(player->playerView()->layer()->animationKeys().empty());
    clock->advance(JVVideoPlayerView::kRotationDuration + 0.05);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(player->playerView()->layer()->animationKeys().empty());
    EXPECT_EQ(player->controlView()->bounds().width(), UIScreen::mainScreen()->bounds().height());

    player->controlView()->startButtonTapped();
    EXPECT_TRUE(player->isPlayerRunning());
    player->jv_pause();
    EXPECT_FALSE(player->isPlayerRunning());
    EXPECT_TRUE(player->controlView()->startButton()->isOn()) << "the overlay still shows playing";
    player->playWithMute(false);
    EXPECT_TRUE(player->isPlayerRunning());
    EXPECT_FALSE(player->player()->isMuted());
}

// A pause tapped while the video loads is overruled when it opens; the
// overlay still counts itself paused, so the next tap sends "play". The
// phone turned before any run, or to a face or upside down, changes nothing.
TEST_F(Player, APauseTappedWhileLoadingIsOverruledWhenTheVideoOpensAndTheNextTapSendsPlay)
{
    UIDevice::currentDevice()->turnDevice(UIDeviceOrientation::LandscapeLeft);
    EXPECT_FALSE(player->isFullScreen()) << "no run yet";
    UIDevice::currentDevice()->turnDevice(UIDeviceOrientation::Portrait);

    player->setShouldautoPlay(true);
    player->setVideoUrl(url(clip));
    player->showInView(window);
    ASSERT_TRUE(player->isPlaying());
    ASSERT_EQ(player->controlView()->totalTime(), 0) << "still loading";
    player->controlView()->startButtonTapped();
    EXPECT_TRUE(player->isPaused());
    ASSERT_TRUE(until([&] { return player->controlView()->totalTime() == 5; })) << "the video opens";
    EXPECT_FALSE(player->isPaused()) << "the opening plays anyway";
    EXPECT_TRUE(player->isPlayerRunning());

    struct Heard {
        std::vector<std::string> events;
        void on(const Value& params) { events.push_back(params[kActionParamUserInfo][kActionParamEvent].stringValue()); }
    };
    auto heard = std::make_shared<Heard>();
    player->controlView()->addTarget(heard, "on:", &Heard::on, JVPlayerControlEventPlay | JVPlayerControlEventPause);
    player->controlView()->startButtonTapped();
    EXPECT_EQ(heard->events, std::vector<std::string> { "play" });
    EXPECT_FALSE(player->isPaused());
    EXPECT_TRUE(player->isPlayerRunning());

    for (auto turned : { UIDeviceOrientation::PortraitUpsideDown, UIDeviceOrientation::FaceUp, UIDeviceOrientation::FaceDown,
             UIDeviceOrientation::Unknown }) {
        SCOPED_TRACE(int(turned));
        UIDevice::currentDevice()->turnDevice(turned);
        EXPECT_FALSE(player->isFullScreen());
        EXPECT_TRUE(player->playerView()->transform().isIdentity());
    }
}

TEST_F(Player, APlayerLetGoWhileItPlaysStopsItsVideoAndHearsNoMoreNotices)
{
    ASSERT_NO_FATAL_FAILURE(playClip());
    auto media = player->player();
    ASSERT_TRUE(media->isPlaying());
    player->removeFromSuperview();
    player.reset();
    EXPECT_FALSE(media->isPlaying()) << "the run ends with the view";
    // Its notices go nowhere now.
    auto& center = NSNotificationCenter::defaultCenter();
    center.post(UIApplicationDidEnterBackgroundNotification);
    center.post(UIApplicationWillEnterForegroundNotification);
    UIDevice::currentDevice()->turnDevice(UIDeviceOrientation::LandscapeLeft);
    EXPECT_FALSE(media->isPlaying());
}

// Placed on a page, the player starts in full screen exactly when the
// interface shows landscape, whether it is shown there or just added to the
// page before anything else is asked of it (the media viewer's way).
TEST(PlacedPlayer, APlayerPlacedWhileTheInterfaceIsLandscapeStartsInFullScreen)
{
    auto device = UIDevice::currentDevice();
    struct Restore {
        ~Restore() { UIDevice::currentDevice()->reset(); }
    } restore;
    const std::pair<UIInterfaceOrientation, bool> orientations[] = {
        { UIInterfaceOrientation::Portrait, false },
        { UIInterfaceOrientation::LandscapeRight, true },
        { UIInterfaceOrientation::LandscapeLeft, true },
        { UIInterfaceOrientation::PortraitUpsideDown, false },
    };
    using Place = std::function<void(const std::shared_ptr<JVVideoPlayerView>&, const std::shared_ptr<UIView>&)>;
    const std::pair<const char*, Place> placings[] = {
        { "shown in the page", [](const auto& player, const auto& page) { player->showInView(page); } },
        { "added to the page", [](const auto& player, const auto& page) { page->addSubview(player); } },
    };
    for (const auto& [placing, place] : placings)
        for (const auto& [shown, full] : orientations) {
            SCOPED_TRACE(std::string(placing) + ", interface " + std::to_string(int(shown)));
            device->setInterfaceOrientation(shown);
            auto page = std::make_shared<UIView>(CGRect::make(0, 0, 375, 667));
            auto player = std::make_shared<JVVideoPlayerView>(CGRect::make(0, 0, 0, 0));
            place(player, page);
            EXPECT_EQ(player->superview(), page);
            EXPECT_EQ(player->isFullScreen(), full);
            ASSERT_TRUE(player->controlView());
            EXPECT_EQ(player->controlView()->isFullScreen(), full) << "the overlay lays itself out for it";
            player->hide();
        }
}

TEST(PagePlayer, APagesPlayerIsMutedAndItsOverlayTakesASecondTapOfItsOwn)
{
    auto page = JVVideoPlayerView::jv_viewWithFrame(CGRect::make(0, 0, 320, 180));
    ASSERT_TRUE(page->pageTap());
    const auto& taps = page->controlView()->gestureRecognizers();
    EXPECT_EQ(taps.size(), 2u) << "the overlay's own tap and the page's";
    EXPECT_NE(std::find(taps.begin(), taps.end(), page->pageTap()), taps.end());
    EXPECT_EQ(page->frame().size.width, 0) << "the caller lays the outer view out";
    EXPECT_EQ(page->playerView()->frame().size.width, 320);
    auto plain = std::make_shared<JVVideoPlayerView>(CGRect::make(0, 0, 320, 180));
    EXPECT_FALSE(plain->pageTap());
}

TEST_F(Player, AnAddressNeitherTheCloudsNorTheAlbumsIsNeverOpened)
{
    // The clip exists outside the album, and one host is no cloud's.
    testsupport::TempDir elsewhere;
    std::filesystem::copy_file(clip, elsewhere / "outside.mp4");
    for (const std::string& url : { "file://" + (elsewhere / "outside.mp4").string(), (elsewhere / "outside.mp4").string(),
             std::string("https://media.example.test/clip.mp4"), std::string("rtsp://127.0.0.1/stream"),
             "file://" + (album / ".." / ".." / "outside.mp4").string() }) {
        SCOPED_TRACE(url);
        auto refused = std::make_shared<JVVideoPlayerView>(CGRect::make(0, 0, 0, 0));
        refused->setShouldautoPlay(true);
        refused->setVideoUrl(url);
        EXPECT_FALSE(refused->player()) << "no player is handed the address";
        EXPECT_EQ(refused->failures(), 1);
    }
    // The same clip in the album plays.
    ASSERT_NO_FATAL_FAILURE(playClip());
}

TEST(PlayerBuffer, TheSeekBarShowsTheFirstLoadedRangesEndOverTheLength)
{
    struct Case {
        const char* name;
        std::vector<AVPlayer::TimeRange> loaded;
        double total;
        float share;
    } cases[] = {
        { "nothing yet", {}, 60, 0 },
        { "the first quarter", { { 0, 15 } }, 60, 0.25f },
        { "a range after a seek counts from the stream's start", { { 30, 15 } }, 60, 0.75f },
        { "only the first range counts", { { 0, 6 }, { 30, 30 } }, 60, 0.1f },
        { "never past the end", { { 0, 61 } }, 60, 1 },
        { "no length: whatever came is all of it", { { 0, 2 } }, 0, 1 },
        { "no length and nothing came", {}, 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(JVVideoPlayerView::bufferShare(c.loaded, c.total), c.share) << c.name;
}
