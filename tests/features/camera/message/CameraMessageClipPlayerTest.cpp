// The alarm clip player against the local cloud, which keeps the sealed
// 4 s clip of camsim's own event upload: the clip starts, shows its length
// and position, pauses and resumes, plays to its end and starts again from
// its beginning; a seek plays from the chosen second; the background and a
// doorbell ring stop it; a wrong key fails with the retry cover; a ring's
// sound-only clip plays, pauses, seeks and ends with the same times; the
// reference splitter and the time texts hold their rules; and the ended
// player is the reference picture; a call stops it as the background does.

#include <gtest/gtest.h>

#include "features/camera/message/player/JVCameraMessageMediaViewController.h"
#include "features/camera/message/player/JVMessageClipReference.h"
#include "features/camera/module/media/JVMessageMediaPlayerViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/audio/JVAudioInterruption.h"
#include "platform/foundation/Base64.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tools/camsim/CamSimUploads.h"
#include "tools/cloud/CloudCameraMessages.h"
#include "tools/cloud/CloudFault.h"
#include "tests/support/ClockWaits.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

namespace clipplayer {

// The same id seeds the uploads and is set on each opened page, so the page and the stored clips
// belong to one camera.
constexpr const char* kCamera = "camsim-porch-01";
// Counted in seconds. seedClip multiplies by 1000 for the camsim event, which takes milliseconds,
// but hands plain seconds to the cloud upload.
constexpr std::int64_t kToday = 1699920000;
// Both clips are sealed with this key, and it also ends both references, so replacing the part
// after the at sign is enough to make a clip fail to open.
constexpr const char* kKey = "AbCdEfGhIjKlMnOpQrStUvWxYz012345";

// Stores one picture clip and one sound-only clip in the local cloud before each test, and gives
// the tests a window with a navigation controller to push the clip page on. Tests wait with
// until() for loading and with playUntil() for playback.
class CameraMessageClipPlayerTest : public CloudCameraFixture {
protected:
    void SetUp() override
    {
        CloudCameraFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be looked for here before anything is built on the cloud.
        if (HasFatalFailure())
            return;
        resources.emplace();
        UIScreen::mainScreen()->reset();
        // The ended player is compared with a stored picture, so the window size and scale have to
        // be the same on each run.
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        // The application object is shared by the tests in a process, and some of them send it to
        // the background, so the state is set rather than assumed.
        UIApplication::sharedApplication()->becomeActive();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        // The plain root controller stays below the clip page, so a test can pop the page and push
        // another one.
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        ASSERT_NO_FATAL_FAILURE(seedClip());
    }
    // The views go first, then the run loop is drained so that work still queued runs while the
    // resources and the cloud exist. The base fixture goes last.
    void TearDown() override
    {
        page.reset();
        // gtest calls TearDown even when SetUp failed, so the window may never have been made.
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        NSRunLoop::runUntilIdle();
        UIApplication::sharedApplication()->becomeActive();
        resources.reset();
        CloudCameraFixture::TearDown();
    }
    // Builds the uploads with camsim, unpacks the picture and clip from the JSON body and takes
    // them in as cloud messages. The ids that come back make the two references the tests open.
    void seedClip()
    {
        CamSimUploads::Event event { kCamera, "0123456789abcdef", "Front porch camera", 0, "motion",
            std::uint64_t(kToday + 3600) * 1000 };
        auto body = Value::fromJSON(CamSimUploads::build(event, kKey).body);
        ASSERT_TRUE(body);
        auto picture = base64Decode((*body)["picture"].stringValue());
        auto clip = base64Decode((*body)["clip"].stringValue());
        ASSERT_TRUE(picture && clip);
        // The last two times are 4 s apart, the length the tests later read as 0:04 and 4000.
        CloudCameraMessages::Event upload { kCamera, "motion", kToday + 3600, kKey, *picture, *clip, kToday + 3600,
            kToday + 3604 };
        auto id = CloudCameraMessages::intake(*cloud, upload);
        ASSERT_TRUE(id) << id.error().localizedDescription();
        // The page takes one string holding address and key, joined by an at sign;
        // JVMessageClipReference::split takes that form apart again.
        reference = cloud->url("/ipc/clips/" + *id) + "@" + kKey;
        // A ring whose clip is camsim's microphone alone.
        event.type = "doorbell";
        // Only the type and the clip change for the second upload; it keeps the picture, key and
        // times of the first one.
        event.soundOnly = true;
        body = Value::fromJSON(CamSimUploads::build(event, kKey).body);
        ASSERT_TRUE(body);
        auto sound = base64Decode((*body)["clip"].stringValue());
        ASSERT_TRUE(sound);
        upload.type = "doorbell";
        upload.clip = *sound;
        auto soundId = CloudCameraMessages::intake(*cloud, upload);
        ASSERT_TRUE(soundId) << soundId.error().localizedDescription();
        soundReference = cloud->url("/ipc/clips/" + *soundId) + "@" + kKey;
    }
    // Pushes a new page for the reference and lets the queued work run. The id, reference and kind
    // are set before the push, so they are in place when the page comes up. It does not wait for
    // playback.
    void open(const std::string& ref, bool video = true)
    {
        page = ClassRegistry::shared().createAs<JVCameraMessageMediaViewController>("JVCameraMessageMediaViewController");
        ASSERT_TRUE(page);
        page->setDevId(clipplayer::kCamera);
        page->setUrl(ref);
        page->setIsVideo(video);
        nav->pushViewController(page, false);
        NSRunLoop::runUntilIdle();
    }
    // The cloud keeps the clip until the test lets it go, so what shows
    // before the first frame is looked at before any frame can come.
    void openWithClipHeld(const std::string& ref)
    {
        // The hold has to be in place before the page opens, or the clip could be answered before
        // the test looks. The caller must call releaseHeld() to let loading go on.
        cloud->injectFault(CloudFault::make("/ipc/clips/", CloudFault::Kind::Hold));
        ASSERT_NO_FATAL_FAILURE(open(ref));
        ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; })) << "the clip is asked for";
        window->layoutIfNeeded();
    }
    // Runs the run loop and lays out the window before each check, so conditions that read views
    // see their current state. It does not move the test clock itself, so it suits loading, not
    // playback.
    bool until(const std::function<bool()>& done, double seconds = 30)
    {
        return NSRunLoop::runUntil([&] {
            window->layoutIfNeeded();
            return done();
        }, seconds);
    }
    // The clip plays on the clock: move it on until `done`.
    bool playUntil(const std::function<bool()>& done)
    {
        return testsupport::advanceUntil(*clock, done, 0.1, 200);
    }
    // The pause picture alone is not enough for a picture clip: the status cover must be gone too.
    // Tests of sound clips check only the button.
    bool playing() const
    {
        return page->statusView()->status() == JVCameraStatusViewStatusHidden
            && page->buttonImageName() == "jv_camera_message_video_pause";
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVCameraMessageMediaViewController> page;
    // Address, at sign and key of the clip with pictures; soundReference has the same form for the
    // ring.
    std::string reference;
    std::string soundReference;
};

} // namespace clipplayer

using clipplayer::CameraMessageClipPlayerTest;

TEST_F(CameraMessageClipPlayerTest, AClipPlaysWithItsTimesToItsEndAndStartsAgainFromZero)
{
    ASSERT_NO_FATAL_FAILURE(openWithClipHeld(reference));
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusLoading);
    EXPECT_EQ(page->slider()->maximumValue(), 6) << "before the first frame the slider runs to 6";
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return playing(); }));
    EXPECT_FALSE(page->isPaused());
    EXPECT_TRUE(page->videoSignBtn()->isHidden());
    // The slider counts milliseconds, so this waits for one second of playback. By then the real
    // length has replaced the first maximum of 6.
    ASSERT_TRUE(playUntil([&] { return page->slider()->value() >= 1000; }));
    EXPECT_EQ(page->totalTimeLabel()->text(), "0:04");
    EXPECT_EQ(page->slider()->maximumValue(), 4000);

    ASSERT_TRUE(playUntil([&] { return page->isFinish(); }));
    EXPECT_FALSE(page->videoSignBtn()->isHidden());
    EXPECT_EQ(page->buttonImageName(), "jv_camera_message_video_play");
    EXPECT_EQ(page->currentTimeLabel()->text(), "0:04");
    // The ended player: the picture cleared under the play sign.
    NSRunLoop::runUntilIdle();
    window->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/message/reference",
        "clip_player_ended"));

    // Play after the end starts the clip again at its beginning.
    page->playOrPauseBtnClicked();
    EXPECT_FALSE(page->isFinish());
    // Playing after the end is a new start that goes through loading, unlike resuming from a
    // pause, which shows the pause button at once.
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusLoading);
    ASSERT_TRUE(until([&] { return playing(); }));
    // The time text still read 0:04 at the end, so seeing 0:00 shows that the position really went
    // back.
    ASSERT_TRUE(playUntil([&] { return page->slider()->value() < 1000 && page->currentTimeLabel()->text() == "0:00"; }));
}

TEST_F(CameraMessageClipPlayerTest, PauseHoldsThePictureAndResumePlaysOn)
{
    ASSERT_NO_FATAL_FAILURE(open(reference));
    ASSERT_TRUE(until([&] { return playing(); }));
    ASSERT_TRUE(playUntil([&] { return page->slider()->value() >= 600; }));
    page->playOrPauseBtnClicked();
    EXPECT_TRUE(page->isPaused());
    EXPECT_FALSE(page->videoSignBtn()->isHidden());
    EXPECT_EQ(page->buttonImageName(), "jv_camera_message_video_play");
    // Frames already on their way may still move the slider, so they are let through before the
    // held position is read.
    NSRunLoop::runUntilIdle();
    float held = page->slider()->value();
    // Two seconds is half of the clip, so a clip that had kept running would show a clearly later
    // position.
    clock->advance(2);
    testsupport::settleWork();
    EXPECT_EQ(page->slider()->value(), held) << "a paused clip shows no new frames";
    EXPECT_FALSE(page->isFinish());

    // The pause came from the toolbar button and the resume comes from the sign over the picture,
    // so both ways to toggle are covered.
    page->videoSignBtnClicked();
    EXPECT_FALSE(page->isPaused());
    EXPECT_TRUE(page->videoSignBtn()->isHidden());
    EXPECT_EQ(page->buttonImageName(), "jv_camera_message_video_pause");
    ASSERT_TRUE(playUntil([&] { return page->slider()->value() > held; }));
    ASSERT_TRUE(playUntil([&] { return page->isFinish(); }));
}

TEST_F(CameraMessageClipPlayerTest, LettingTheSliderGoPlaysFromThatSecondEvenAfterTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(open(reference));
    ASSERT_TRUE(until([&] { return playing(); }));
    ASSERT_TRUE(playUntil([&] { return page->isFinish(); }));
    // Setting the value does not start a seek; the call after it stands for the finger letting go.
    // Seeking works in whole seconds: 2500 ms becomes second 2, so the first position may lie
    // below the one asked for.
    page->slider()->setValue(2500);
    page->sliderValueChanged();
    EXPECT_FALSE(page->isFinish());
    ASSERT_TRUE(until([&] { return playing(); }));
    // The replaced play's own end does not mark this one failed.
    EXPECT_NE(page->statusView()->status(), JVCameraStatusViewStatusFailed);
    ASSERT_TRUE(playUntil([&] { return page->slider()->value() > 0; }));
    EXPECT_GE(page->slider()->value(), 2000) << "the clip starts at second 2";
    EXPECT_LT(page->slider()->value(), 3000);
    ASSERT_TRUE(playUntil([&] { return page->isFinish(); }));
}

TEST_F(CameraMessageClipPlayerTest, TheBackgroundStopsTheClipAndTheForegroundStartsItAgain)
{
    ASSERT_NO_FATAL_FAILURE(open(reference));
    ASSERT_TRUE(until([&] { return playing(); }));
    UIApplication::sharedApplication()->enterBackground();
    // Checked without running the loop in between: the clip has to be stopped by the time
    // enterBackground returns.
    EXPECT_TRUE(page->isFinish());
    // Stopping ends the play but keeps the player object.
    EXPECT_FALSE(page->cloudManager()->videoPlayer() == nullptr);
    UIApplication::sharedApplication()->becomeActive();
    EXPECT_FALSE(page->isFinish());
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusLoading);
    ASSERT_TRUE(until([&] { return playing(); }));
    ASSERT_TRUE(playUntil([&] { return page->isFinish(); }));
}

TEST_F(CameraMessageClipPlayerTest, ACallTakesTheClipLikeTheBackgroundAndTurningFollowsTheAppsActivity)
{
    ASSERT_NO_FATAL_FAILURE(openWithClipHeld(reference));
    EXPECT_EQ(page->slider()->maximumValue(), 6) << "before the first frame";
    auto thumb = page->slider()->thumbImage();
    ASSERT_TRUE(thumb) << "the progress thumb";
    auto drawn = jv_ipc_panel_imageNamed("jv_camera_message_video_progress");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(thumb->size(), drawn->size()) << "the panel's progress picture";
    // Two different pictures can share a size, so the centre pixel is compared as well.
    EXPECT_EQ(thumb->pixelAt(thumb->pixelWidth() / 2, thumb->pixelHeight() / 2),
        drawn->pixelAt(drawn->pixelWidth() / 2, drawn->pixelHeight() / 2));
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return playing(); }));
    // Posts the audio session notice by hand. Type 1 begins an interruption and type 0 ends it;
    // type 2 must leave the stopped clip stopped.
    auto interruption = [](int type) {
        NSNotificationCenter::defaultCenter().post(kJVAudioSessionInterruptionNotificationName, nullptr,
            Value::dict({ { "AVAudioSessionInterruptionTypeKey", type } }));
    };
    interruption(1);
    EXPECT_TRUE(page->isFinish()) << "a call stops the clip";
    interruption(2);
    EXPECT_TRUE(page->isFinish()) << "another kind of interruption changes nothing";
    interruption(0);
    EXPECT_FALSE(page->isFinish());
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusLoading) << "started again from its beginning";
    ASSERT_TRUE(until([&] { return playing(); }));

    auto app = UIApplication::sharedApplication();
    // Becoming inactive is enough to block turning; the app does not have to enter the background.
    app->resignActive();
    EXPECT_FALSE(page->shouldAutorotate());
    app->becomeActive();
    EXPECT_TRUE(page->shouldAutorotate());
}

TEST_F(CameraMessageClipPlayerTest, ADoorbellRingStopsTheClipOnlyWhileTheAppIsActive)
{
    // Both doorbell types stop an active app's clip, a motion notice does not, and the last case
    // repeats a doorbell while the app is inactive.
    struct Case {
        const char* etype;
        bool background;
        bool stops;
    } cases[] = {
        { "ac_doorbell", false, true },
        { "doorbell", false, true },
        { "ipc_motion", false, false },
        { "doorbell", true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.etype) + (c.background ? " in the background" : ""));
        ASSERT_NO_FATAL_FAILURE(open(reference));
        ASSERT_TRUE(until([&] { return playing(); }));
        auto app = UIApplication::sharedApplication();
        if (c.background) {
            app->resignActive(); // inactive: the notice is ignored
            // Shows that resigning alone does not end the clip, so the check after the notice
            // measures the notice only.
            EXPECT_FALSE(page->isFinish());
        }
        // What the device kit posts for an MQTT 43 notice.
        NSNotificationCenter::defaultCenter().post(kNotificationMQTTMessageNotification,
            JVNotificationPayload::make(Value::dict({ { "etype", c.etype }, { "devId", "bell_front" } })));
        EXPECT_EQ(page->isFinish(), c.stops);
        // Runs for each case, so the next clip opens in an active app.
        app->becomeActive();
        nav->popViewControllerAnimated(false);
        // The old page is popped and released before the next case, so that the next notice meets
        // only the new page.
        page.reset();
        NSRunLoop::runUntilIdle();
    }
}

TEST_F(CameraMessageClipPlayerTest, AClipThatDoesNotOpenShowsTheRetryCoverAndASoundShowsNothing)
{
    // The address stays right and only the key is replaced, so the failure comes from opening the
    // clip and not from finding it.
    ASSERT_NO_FATAL_FAILURE(open(reference.substr(0, reference.find('@')) + "@WrongKeyWrongKeyWrongKey0123456"));
    ASSERT_TRUE(until([&] { return page->statusView()->status() == JVCameraStatusViewStatusFailed; }));
    EXPECT_FALSE(page->isFinish());
    // A clip that failed shows a different button picture from a paused or ended one, which uses
    // jv_camera_message_video_play.
    EXPECT_EQ(page->buttonImageName(), "play");
    nav->popViewControllerAnimated(false);
    page.reset();
    NSRunLoop::runUntilIdle();

    // A sound clip that does not open shows nothing.
    ASSERT_NO_FATAL_FAILURE(open(soundReference.substr(0, soundReference.find('@')) + "@WrongKeyWrongKeyWrongKey0123456", false));
    EXPECT_TRUE(page->videoViewContainer()->isHidden());
    EXPECT_FALSE(page->centerIcon()->isHidden());
    // There is no change to wait for here, so the work is left to settle before checking that
    // nothing appeared.
    testsupport::settleWork();
    EXPECT_TRUE(page->statusView()->isHidden());
    EXPECT_EQ(page->buttonImageName(), "play");
}

TEST_F(CameraMessageClipPlayerTest, ASoundClipPlaysWithItsTimesPausesSeeksAndEnds)
{
    ASSERT_NO_FATAL_FAILURE(open(soundReference, false));
    EXPECT_TRUE(page->videoViewContainer()->isHidden());
    EXPECT_FALSE(page->centerIcon()->isHidden());
    // playing() is not used because a sound page keeps its status cover out of sight; the button
    // alone tells that sound has started.
    ASSERT_TRUE(until([&] { return page->buttonImageName() == "jv_camera_message_video_pause"; }));
    ASSERT_TRUE(playUntil([&] { return page->slider()->value() >= 600; }));
    EXPECT_EQ(page->totalTimeLabel()->text(), "0:04");
    EXPECT_EQ(page->slider()->maximumValue(), 4000);

    page->playOrPauseBtnClicked();
    EXPECT_TRUE(page->isPaused());
    NSRunLoop::runUntilIdle();
    float held = page->slider()->value();
    // The clock moves in small steps with the work settled along the way, so sound that was
    // wrongly still being sent would have moved the slider.
    testsupport::advanceSettled(*clock, 1.0, 0.1);
    EXPECT_EQ(page->slider()->value(), held) << "a paused clip sends no sound";
    page->playOrPauseBtnClicked();
    EXPECT_FALSE(page->isPaused());
    ASSERT_TRUE(playUntil([&] { return page->slider()->value() > held; }));

    page->slider()->setValue(2500);
    page->sliderValueChanged();
    EXPECT_FALSE(page->isFinish());
    // The slider keeps the 2500 set by hand until playback reports a position, so any other value
    // is the first real one.
    ASSERT_TRUE(playUntil([&] { return page->slider()->value() != 2500; }));
    EXPECT_GE(page->slider()->value(), 2000) << "the clip plays on from second 2";
    // A position from 2000 up to 2500 proves the start was cut back to the whole second and not
    // taken at 2500 exactly.
    EXPECT_LT(page->slider()->value(), 2500);
    ASSERT_TRUE(playUntil([&] { return page->isFinish(); }));
    EXPECT_EQ(page->buttonImageName(), "jv_camera_message_video_play");
    EXPECT_EQ(page->currentTimeLabel()->text(), "0:04");
    EXPECT_TRUE(page->statusView()->isHidden());
}

// Opens the message viewer instead of the clip page and checks that it hands the reference to a
// clip player inside it, for type 0 with pictures and type 1 with sound only.
TEST_F(CameraMessageClipPlayerTest, TheViewerPlaysASealedClipInTheClipPlayer)
{
    struct Case {
        long type;
        std::string ref;
        bool video;
    };
    for (const auto& c : { Case { 0, reference, true }, Case { 1, soundReference, false } }) {
        SCOPED_TRACE(c.type);
        auto viewer = std::make_shared<JVMessageMediaPlayerViewController>(c.type, std::vector<std::string> { c.ref },
            "m1", "Door bell", "01:00:00");
        viewer->setDevId(clipplayer::kCamera);
        nav->pushViewController(viewer, false);
        NSRunLoop::runUntilIdle();
        auto clip = std::dynamic_pointer_cast<JVCameraMessageMediaViewController>(viewer->clipPlayer());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->url(), c.ref);
        EXPECT_EQ(clip->isVideo(), c.video);
        // The viewer must not build its own video view beside the clip player.
        EXPECT_FALSE(viewer->videoView()) << "one player for one clip";
        ASSERT_TRUE(until([&] { return clip->buttonImageName() == "jv_camera_message_video_pause"; }));
        ASSERT_TRUE(playUntil([&] { return clip->slider()->value() > 0; }));
        EXPECT_EQ(clip->totalTimeLabel()->text(), "0:04");
        nav->popViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
    }
}

// The address ends at the first at sign and the key starts after the last one, so in the third
// case "middle" belongs to neither. Without an at sign the whole text is the address and the key
// is empty.
TEST(MessageClipReference, SplitsAtTheFirstAndLastAtSignAndShowsWholeRoundedUpSeconds)
{
    struct Split {
        const char* reference;
        const char* url;
        const char* key;
    } splits[] = {
        { "https://h/ipc/clips/7@Key0123", "https://h/ipc/clips/7", "Key0123" },
        { "https://h/ipc/clips/7", "https://h/ipc/clips/7", "" },
        { "https://h/a@middle@Key", "https://h/a", "Key" },
        { "@Key", "", "Key" },
        { "https://h/a@", "https://h/a", "" },
        { "", "", "" },
    };
    for (const auto& s : splits) {
        auto ref = JVMessageClipReference::split(s.reference);
        EXPECT_EQ(ref.url, s.url) << s.reference;
        EXPECT_EQ(ref.key, s.key) << s.reference;
    }
    // A started second counts as whole: 1 ms gives 0:01 and 6400 ms gives 0:07, while an exact
    // 59000 stays 0:59. Minutes do not roll over into hours, so 3600000 ms reads 60:00.
    struct Time {
        std::uint64_t ms;
        const char* text;
    } times[] = { { 0, "0:00" }, { 1, "0:01" }, { 6400, "0:07" }, { 59000, "0:59" }, { 75000, "1:15" },
        { 3600000, "60:00" } };
    for (const auto& t : times)
        EXPECT_EQ(JVMessageClipReference::timeText(t.ms), t.text) << t.ms;
}
