// The live page against camsim and the local cloud, made by the panel
// factory for "commonCamera2": the live picture held at one time (the
// reference picture), the pad's right button turning the camera, the
// sound button, and the back item leaving only once a recording's file
// is closed, and one-way talk while the microphone is held.
// Two-way talk: a tap to start and stop, its refusals said over the picture.

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "features/camera/live/cruise/JVCameraCruiseSettingViewController.h"
#include "features/camera/live/cruise/JVCameraCruiseSheets.h"
#include "features/camera/live/cruise/JVCameraCruiseWindow.h"
#include "features/camera/live/page/JVCameraPTZFocusPointEditViewController.h"
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/live/views/JVCameraDirectionGuideControlView.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "uikit/core/alert/JVAlertViewTextField.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/audio/JVFileAudioSource.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/app/UIApplication.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "tests/features/camera/CellularTipScene.h"
#include "tests/features/camera/ScopedCameraAlbum.h"
#include "tests/features/camera/live/CameraLivePageWorld.h"
#include "tests/features/camera/live/CameraLiveWorldFixture.h"
#include "tools/cloud/CloudFault.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "tests/features/camera/live/CameraPanelDelegateRecorder.h"
#include "tests/sdk/camera/PictureTimeCode.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClickWav.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/camera/toolbar/JVCameraOneWayTalkAnimatingView.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindowObserver.h"
#include "tests/support/ClockWaits.h"

namespace {

// 2026-12-28 10:00:00 UTC: what the held picture's clock shows.
constexpr std::int64_t kHeldMs = 1798452000000;

// Adds to the page world a way to stop the page halfway into its start: pushHoldingThePreview()
// leaves the page waiting for the preview's answer, and a ReleaseAnswers in the test's scope sends
// that answer on at the latest when the test body ends. Tests that want a playing page call
// openLive() instead.
class CameraLivePageWorldTest : public CameraLivePageWorld {
protected:
    // What camsim holds back, let go of when the test ends either way.
    struct ReleaseAnswers {
        // Borrowed from the fixture, not owned, so the guard belongs in the test's body: locals go
        // before TearDown() runs, while the fixture still has its camsim.
        CamSimProcess& camsim;
        // Runs on a failed ASSERT as well, since that leaves the test body by a plain return.
        // Otherwise the page's teardown would meet a camera that still keeps an answer back.
        ~ReleaseAnswers() { camsim.control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } })); }
    };
    // The live page pushed, camsim keeping its preview's start unanswered.
    void pushHoldingThePreview()
    {
        // The hold goes in before the page is pushed, because the push makes the page ask for its
        // preview; set afterwards, it could come too late for that one request.
        ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "holdAnswers", "preview.start" } })).isNil());
        // The page is kept in the fixture's member and not in a local, so that TearDown()
        // disconnects it and drops its camera even when a later step fails.
        page = std::dynamic_pointer_cast<JVCameraViewController>(
            JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(kCamera, "commonCamera2"));
        // Null when the factory gave no controller or one of another class, as the dynamic cast
        // then yields nothing; the push below needs a real page.
        ASSERT_TRUE(page);
        nav->pushViewController(page, false);
        // Cleared just as openLive() clears it: from here on the tests reach the page's own
        // presenter through `page`.
        presenter = nullptr;
        // A control call with an empty dictionary changes nothing and returns camsim's state.
        // "held" being 1 means that the request has arrived and its answer is parked, so the page
        // is known to be waiting, not merely about to ask.
        ASSERT_TRUE(until([&] { return camsim->control(kCamera, Value::dict())["held"].intValue() == 1; }))
            << "the page asks for the preview";
    }
};

} // namespace

TEST_F(CameraLivePageWorldTest, TheLivePictureShowsUnderTheCamerasName)
{
    // The camera's time is frozen before the page opens, so that the pictures it receives show
    // kHeldMs. With a running clock the drawn time would differ from run to run and no stored
    // picture could match.
    camsim->control(kCamera, Value::dict({ { "hold", kHeldMs } }));
    ASSERT_NO_FATAL_FAILURE(openLive());
    EXPECT_TRUE(UITestDriver::findViewWithText("Garden PTZ camera"));
    EXPECT_FALSE(page->ptzControlView()->isHidden());
    // Frames of the held time for a while, then the picture on screen.
    auto frames = camsim->reports("frame").size();
    // The reports add up over the test, so the wait is for 15 more than were counted a line
    // earlier: with 8 counted it ends at 23. A bare `>= 15` could be met by frames sent before
    // this point.
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= frames + 15; }));
    settle();
    // The whole window is compared, so the name, the controls and the strip below belong to the
    // reference as much as the video does; a changed layout fails here too.
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/live/reference",
        "live_page_held", testsupport::kVideoPictureLevels));
}

// The siren item is made disabled and enabled once the picture comes; the
// bar drew it disabled for good when the change went to the kept item only.
TEST_F(CameraLivePageWorldTest, TheSirenIsLiveOnAConnectedCameraAndSoundsIt)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    settle();
    // Looked up in the window's view tree and not through the page's kept item, because the two
    // can disagree: what counts is that the control on screen is enabled and takes the tap.
    auto siren = std::dynamic_pointer_cast<UIControl>(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_siren"));
    ASSERT_TRUE(siren);
    EXPECT_TRUE(siren->isEnabled());
    ASSERT_TRUE(UITestDriver::tapView(*siren));
    // The tap on the siren does not sound it yet; it brings a question first, and the camera is
    // told after "Confirm".
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Sound the camera's siren?") != nullptr; }));
    // The condition itself taps: an alert that is still coming in refuses the tap, so it is tried
    // again after each settle. The wait ends with the first tap that lands, so the question is
    // confirmed once.
    ASSERT_TRUE(until([&] {
        settle();
        return bool(UITestDriver::tapViewWithText("Confirm"));
    }));
    ASSERT_TRUE(until([&] { return ptz()["siren"].boolValue(); })) << ptz().toJSON();
    // That the camera sounds its siren does not mean the page has heard of it. The label is
    // therefore a second wait, after the camera's own state, with a layout pass before each look.
    ASSERT_TRUE(until([&] {
        settle();
        return UITestDriver::findViewWithAccessibilityLabel("Siren on") != nullptr;
    }));
}

TEST_F(CameraLivePageWorldTest, ThePadsRightButtonTurnsTheCamera)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    // The position is taken as the camera reports it, so the checks below are relative and hold
    // wherever the head happens to stand at the start.
    int pan0 = int(ptz()["pan"].intValue());
    auto right = page->ptzControlView()->directionButtons();
    std::shared_ptr<UIButton> button;
    // `right` holds the pad's buttons for all directions; the one to the right is told by its tag
    // 1.
    for (const auto& b : right)
        if (b->tag() == 1)
            button = b;
    ASSERT_TRUE(button);
    // Taken as a point in the window and pressed as a touch, not by calling the button's action,
    // so the press goes through hit testing like a finger's.
    auto point = UITestDriver::tapPointOfView(*button);
    ASSERT_TRUE(point);
    auto touch = UITestDriver::touchDown(*point);
    ASSERT_TRUE(touch);
    ASSERT_TRUE(until([&] { return ptz()["moving"].boolValue(); }));
    // The finger stays down while the head travels. The comparison is `>=` because the position
    // moves on between two looks: from 0, looks that read 8 and then 13 end the wait at 13, where
    // a test for exactly 10 would miss it.
    ASSERT_TRUE(until([&] { return ptz()["pan"].intValue() >= pan0 + 10; }));
    UITestDriver::touchUp(*touch);
    // Lifting the finger has to stop the head. The position is compared after it rests, so a late
    // move back would show.
    ASSERT_TRUE(until([&] { return !ptz()["moving"].boolValue(); }));
    EXPECT_GT(ptz()["pan"].intValue(), pan0);
}

// The head's answer to a move: at the end of its range it says so, while
// calibrating it says that, and a free move says nothing.
TEST_F(CameraLivePageWorldTest, TheHeadsLimitAndCalibrationAreToldOnAPress)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    std::shared_ptr<UIButton> right;
    for (const auto& b : page->ptzControlView()->directionButtons())
        if (b->tag() == 1)
            right = b;
    ASSERT_TRUE(right);
    {
        // The free move comes before the two cases below, while no toast of theirs can be on
        // screen to spoil the check that nothing is said.
        auto touch = UITestDriver::touchDown(*UITestDriver::tapPointOfView(*right));
        ASSERT_TRUE(touch);
        // The wait for the move to begin matters: a press released before the camera moved would
        // also show no toast, and would prove nothing about a free move.
        ASSERT_TRUE(until([&] { return ptz()["moving"].boolValue(); }));
        UITestDriver::touchUp(*touch);
        ASSERT_TRUE(until([&] { return !ptz()["moving"].boolValue(); }));
        settle();
        for (const char* toast : { "ipc_gambal_toast_limit", "ipc_gambal_toast_calibrating" })
            EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized(toast))) << "a free move says nothing";
    }
    // One situation of the head and the toast it must bring. `control` is handed to camsim as it
    // stands, so a row carries everything its case needs. The second row sets the pan back to 0,
    // since at 180 the limit could answer in place of the calibration.
    struct Case {
        const char* name;
        Value control;
        const char* toast;
    } cases[] = {
        { "at the right end", Value::dict({ { "pan", 180 }, { "tilt", 0 } }), "ipc_gambal_toast_limit" },
        { "calibrating", Value::dict({ { "pan", 0 }, { "calibrating", true } }), "ipc_gambal_toast_calibrating" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camsim->control(kCamera, c.control);
        auto point = UITestDriver::tapPointOfView(*right);
        ASSERT_TRUE(point);
        auto touch = UITestDriver::touchDown(*point);
        ASSERT_TRUE(touch);
        // The toast is awaited with the finger still down: it answers the press, not the release.
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized(c.toast)) != nullptr; }));
        UITestDriver::touchUp(*touch);
        // In both rows the camera refuses the move, so besides the toast its own state must show a
        // head at rest.
        EXPECT_FALSE(ptz()["moving"].boolValue()) << "the head stays";
    }
    camsim->control(kCamera, Value::dict({ { "calibrating", false } }));
}

TEST_F(CameraLivePageWorldTest, SoundTurnsOnAndTheBackItemWaitsForTheRecording)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    // The page opens muted, and the speaker button's identifier follows the state. The identifier
    // is used again below to see the answer arrive.
    EXPECT_EQ(page->soundButton()->accessibilityIdentifier(), "jarvo_ipc_speaker_off");
    ASSERT_TRUE(UITestDriver::tapView(*page->soundButton()));
    // The button changes when the camera has answered and not on the tap, hence a wait and not a
    // direct comparison.
    ASSERT_TRUE(until([&] { return page->soundButton()->accessibilityIdentifier() == "jarvo_ipc_speaker_on"; }));
    EXPECT_FALSE(page->presenter()->mutedForLive());

    // Checked before the recording as the counterpart to the check further down: a page that could
    // not turn at all would pass that one for the wrong reason.
    EXPECT_TRUE(page->shouldAutorotate());
    ASSERT_TRUE(UITestDriver::tapView(*page->recordButton()));
    ASSERT_TRUE(until([&] { return page->presenter()->isRecording(); }));
    settle();
    // The sound button stays out of this check. What rests during a recording is tested on the
    // snapshot button and on the entries that lead away from the page.
    EXPECT_FALSE(page->snapButton()->isEnabled()) << "a recording holds the other tools";
    // An empty bar would let the loop below pass without looking at a single entry.
    ASSERT_FALSE(page->entryBar()->subviews().empty());
    for (const auto& entry : page->entryBar()->subviews())
        EXPECT_FALSE(std::dynamic_pointer_cast<UIButton>(entry)->isEnabled()) << "and the ways out";
    (void)UITestDriver::tapViewWithText("Alarms");
    settle();
    EXPECT_EQ(nav->topViewController(), page) << "a tap on a resting entry leaves nothing";
    // The badge and the presenter are separate: isRecording() was true above, and the page must
    // also have put its badge on its own view.
    EXPECT_TRUE(page->recordingView()->isShowing()) << "the badge says a recording runs";
    EXPECT_EQ(page->recordingView()->superview(), page->view());
    // The zero text is looked for before more frames are pumped, while the badge can still show
    // its first time.
    EXPECT_TRUE(UITestDriver::findViewWithText(JVCameraRecordingView::timeText(0)));
    EXPECT_FALSE(page->shouldAutorotate()) << "a recording started in portrait stays there";
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= 20; }));
    // Called with no sender, as the method behind the navigation bar's back item. With a recording
    // running it must open the question and leave the stack as it is.
    page->jv_naviBackItemAction(nullptr);
    settle();
    EXPECT_EQ(nav->topViewController(), page) << "it asks before it leaves";
    // The question is awaited separately, after the check that the page is still on top, so a page
    // that leaves first and asks later fails.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")) != nullptr; }))
        << UITestDriver::viewDump();
    // The alert takes its taps once it has come in.
    ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText("Confirm").has_value(); }));
    // Leaving is not immediate after "Confirm": the recording is closed first and the pop follows
    // from its end. The checks below therefore see the finished state.
    ASSERT_TRUE(until([&] { return nav->topViewController() != page; }));
    // The page left after the file was whole: the album holds it with a length.
    EXPECT_FALSE(page->presenter()->isRecording());
    EXPECT_FALSE(page->recordingView()->isShowing());
    // One recording gives one entrance in the queue; the title and the frame are read from that
    // entrance although the page is no longer on top, as the fixture still holds the page.
    ASSERT_EQ(page->flashViewQueue().size(), 1u);
    EXPECT_EQ(page->albumFlash()->flashTitleLabel()->text(), "Recording saved to the album");
    EXPECT_TRUE(page->albumFlash()->flashImageView()->image()) << "a frame of the recording";
    // The page that left has given its camera up, so a page that is merely kept alive by a pointer
    // holds no link.
    ASSERT_TRUE(page->presenter()->camera() == nullptr);
}

// The definition switches on the camera, one request at a time: while
// the camera has not answered, neither the button nor its landscape twin
// sends another; the answer brings the other definition's picture. The
// sound's landscape twin waits for its answer the same way.
TEST_F(CameraLivePageWorldTest, TheDefinitionAndTheSoundSwitchOneRequestAtATimeInEitherLayout)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    // With a single definition there would be nothing to switch to, and the waits below would run
    // out without saying why.
    ASSERT_GE(page->presenter()->camera()->videoNum(), 2) << "camsim films in HD and SD";
    // The picture has come and the page has said what the camera films in.
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= 10; }));
    settle();
    // Number of answers camsim keeps back at the moment; as the request is sent by a tap, it is
    // also the number of requests that have reached the camera and wait.
    auto held = [&] { return camsim->control(kCamera, Value::dict())["held"].intValue(); };
    // Sends the kept answers on at every way out of the test, a failed ASSERT included, so the
    // page is not torn down while its request waits.
    struct LetGo {
        CamSimProcess* camsim;
        ~LetGo() { camsim->control(kCamera, Value::dict({ { "releaseAnswers", true } })); }
    } letGo { camsim.get() };
    // One switch in its two layouts. `op` names the request camsim is to hold, `control` finds the
    // landscape twin, and `button` and `state` are functions because both are asked again after
    // each step, not read once here.
    struct Case {
        const char* op;
        unsigned control;
        std::function<std::shared_ptr<UIButton>()> button;
        std::function<bool()> state;
    } cases[] = {
        { "clarity.set", JVCameraControlHD, [&] { return std::shared_ptr<UIButton>(page->hdButton()); },
            [&] { return page->presenter()->isHD(); } },
        { "audio", JVCameraControlSound, [&] { return std::shared_ptr<UIButton>(page->soundButton()); },
            [&] { return !page->presenter()->isMuted(); } },
    };
    // Each control is switched twice, once per layout, so it ends where it began: HD goes to SD
    // upright and back to HD in landscape. The check is against the state before each tap, so
    // either may be the starting one.
    for (const auto& c : cases) {
        for (bool landscape : { false, true }) {
            SCOPED_TRACE(std::string(c.op) + (landscape ? " in landscape" : " upright"));
            // Turns the page only when it does not lie as wanted. Upright, isPortrait() is true
            // and its negation false: for landscape, true != false turns it; for the upright
            // round, false != false leaves it.
            if (landscape != !page->isPortrait()) {
                page->fullscreenAction();
                settle();
            }
            // The button that gets the tap depends on the layout, while both buttons are checked
            // in either one, as they show the same pending request.
            auto button = landscape ? std::shared_ptr<UIButton>(page->fsControlView()->buttonForControl(c.control)) : c.button();
            // The switch before may still be finishing. Tapping a resting button would send
            // nothing, and the wait for a held request would fail for that reason alone.
            ASSERT_TRUE(until([&] { return button->isEnabled(); }));
            const bool before = c.state();
            // The hold is set before the tap, so the answer cannot slip through between the two
            // and end the pending state that the next checks look at.
            camsim->control(kCamera, Value::dict({ { "holdAnswers", c.op } }));
            ASSERT_TRUE(UITestDriver::tapView(*button));
            ASSERT_TRUE(until([&] { return held() == 1; }));
            EXPECT_FALSE(c.button()->isEnabled()) << "the bar's button spins";
            EXPECT_FALSE(page->fsControlView()->buttonForControl(c.control)->isEnabled()) << "and so does its twin";
            if (c.control == JVCameraControlHD) {
                // The picture of the switch before comes at its new size
                // late on a busy machine, and that size reads the definition
                // again: the read's answer is no answer to the switch.
                struct DefinitionHeard : JarvoSmartCameraObserver {
                    int states = 0;
                    void camera_didReceiveDefinitionState(JarvoSmartCamera&, bool) override { ++states; }
                };
                // Held here as a shared pointer for as long as it is registered, and removed again
                // before it goes; it counts the definition reports that reach the camera's
                // observers.
                auto heard = std::make_shared<DefinitionHeard>();
                auto camera = page->presenter()->camera();
                camera->addObserver(heard);
                // Asks for the definition straight at the camera, past the page. The switch's
                // answer is held, this read's is not, so a definition report arrives in the middle
                // of a pending switch, which is the situation under test.
                camera->camera()->getHD();
                ASSERT_TRUE(until([&] { return heard->states > 0; }));
                camera->removeObserver(heard);
                // Gives the page its turn to react to the same report. Looking at once could find
                // the buttons still resting merely because the page had not got round to it.
                settle();
                EXPECT_FALSE(c.button()->isEnabled()) << "still waiting for the switch";
                EXPECT_FALSE(page->fsControlView()->buttonForControl(c.control)->isEnabled());
                // The report named the old definition, since the switch is unanswered; the
                // presenter must not have changed its mind.
                EXPECT_EQ(c.state(), before);
            }
            // The page enabling its tools meanwhile (a picture that plays
            // again) leaves the spinning ones off.
            page->enableAllControl(true);
            // enableAllControl(true) is the general "tools on"; a control whose request is pending
            // is the exception, and stays off until its own answer.
            EXPECT_FALSE(c.button()->isEnabled());
            EXPECT_FALSE(page->fsControlView()->buttonForControl(c.control)->isEnabled());
            (void)UITestDriver::tapView(*button);
            // A wrongly sent second request would leave here, so that camsim has it when it is
            // counted next.
            settle();
            // Still 1: had the tap gone through, the count would be 2.
            EXPECT_EQ(held(), 1) << "a second tap sent nothing";
            camsim->control(kCamera, Value::dict({ { "releaseAnswers", true } }));
            // Both parts are needed. The state may change before the spinner stops, and a button
            // that merely came back, without a new state, would be a switch that failed.
            ASSERT_TRUE(until([&] { return c.state() != before && button->isEnabled(); }));
            if (c.control == JVCameraControlHD) {
                // The identifier names the definition now in use, not the one a tap would bring.
                EXPECT_EQ(page->hdButton()->accessibilityIdentifier(), c.state() ? "jarvo_ipc_hd" : "jarvo_ipc_sd");
                auto picture = jv_ipc_panel_imageNamed(c.state() ? "jv_camera_control_hd_normal" : "jv_camera_control_sd_normal");
                auto shown = page->hdButton()->imageForState(UIControlStateNormal);
                ASSERT_TRUE(picture && shown);
                // Compared by their encoded bytes, because the button need not hold the same image
                // object as the one looked up here.
                EXPECT_EQ(*shown->pngData(), *picture->pngData());
            }
        }
        // The inner loop ends in landscape, so this turns the page back; the next control again
        // starts with its upright round.
        page->fullscreenAction();
        settle();
        ASSERT_TRUE(page->isPortrait());
    }
}

// The cloud page plays from the cloud: the live link stays while the page
// slides in and goes a moment later, ending the camera's session.
TEST_F(CameraLivePageWorldTest, TheCloudPageTakesOverAndTheLiveLinkGoesAMomentLater)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    // Counts the sessions that camsim has reported as closed; the comparison's true adds 1. The
    // reports are read afresh on each call.
    auto closed = [&] {
        long n = 0;
        for (const auto& r : camsim->reports("session"))
            n += r["state"].stringValue() == "closed";
        return n;
    };
    // Sessions closed earlier stay in the reports, so the test looks for an increase over this
    // number and not for any closed session.
    const long closedBefore = closed();
    // Called directly, and the link is examined before the run loop turns again. That makes the
    // next line a real check of "not at once", as nothing delayed can have run in between.
    page->cloudAction();
    EXPECT_EQ(page->presenter()->connectState(), JVCameraConnectStateConnected) << "not at once";
    // First the cloud page is on top, then the live link goes: the order of these waits follows
    // the handover from one page to the other.
    ASSERT_TRUE(until([&] { return nav->topViewController() != page; }));
    EXPECT_STREQ(nav->topViewController()->className(), "JVCameraCloudViewController");
    ASSERT_TRUE(until([&] { return page->presenter()->connectState() != JVCameraConnectStateConnected; }));
    // The presenter's state tells the phone's side only; this waits for the camera's side of the
    // same ending.
    EXPECT_TRUE(camsim->pump([&] { return closed() > closedBefore; })) << "the camera's session ends";
}

// A recording asked for as the link goes leaves the record button resting
// with the other tools.
TEST_F(CameraLivePageWorldTest, ARecordingAskedForOnALostLinkLeavesTheRecordButtonResting)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    // With access to the photo library granted, a recording that does not start is refused for the
    // lost link and not for want of permission.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    page->presenter()->disConnect();
    settle();
    ASSERT_NE(page->presenter()->connectState(), JVCameraConnectStateConnected);
    // The state before the action, so that the same check after it means the button has come back
    // to rest, not that it was changed for the first time.
    EXPECT_FALSE(page->recordButton()->isEnabled());
    // The action is called directly because the button is off and takes no tap; it stands for a
    // press that was under way as the link went.
    page->recordAction();
    settle();
    EXPECT_FALSE(page->presenter()->isRecording());
    EXPECT_FALSE(page->recordButton()->isEnabled()) << "no link, no recording";
    // The status belongs to the process and not to this page, so it is put back for the tests that
    // follow.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
}

TEST_F(CameraLivePageWorldTest, ASnapshotFlashesTheVideoAndItsEntranceOpensTheAlbumWithIt)
{
    // The album gets a folder of its own, empty at the start. That is what allows the exact count
    // of two snapshots at the end.
    testsupport::TempDir documents;
    JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory(documents.path().string());
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= 10; }));
    ASSERT_TRUE(UITestDriver::tapView(*page->snapButton()));
    // The entrance is queued after the snapshot has been saved, so its appearance stands for a
    // picture that is already in the album.
    ASSERT_TRUE(until([&] { return !page->flashViewQueue().empty(); }));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_snapshot_flash")) << "the video flashes white";
    EXPECT_TRUE(UITestDriver::findViewWithText("Snapshot saved to the album"));
    // The save has two ways to be announced, the entrance and a toast; showing both would say the
    // same thing twice.
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_snapshot_saved"))) << "the entrance, not a toast";
    EXPECT_TRUE(page->snapButton()->imageForState(UIControlStateNormal)) << "the button keeps its picture after the snapshot";
    auto entrance = page->flashViewQueue().front();
    ASSERT_TRUE(page->albumFlash()->flashImageView()->image()) << "with the snapshot's thumbnail";
    CGRect video = page->videoArea()->frame();
    // Bottom edges are compared, not origins, so the entrance sits on the video's foot whatever
    // the video's height: with the video ending at 300 and 64 pt of height it begins at 236.
    EXPECT_EQ(entrance->frame().maxY(), video.maxY()) << "over the video's lower edge";
    EXPECT_EQ(entrance->frame().size.height, 64);
    {
        // The whole sentence shows between the thumbnail and the button.
        entrance->layoutIfNeeded();
        const auto& title = *page->albumFlash()->flashTitleLabel();
        // The very wide limit makes the label measure its sentence as one line. The width it has
        // on screen is `room`, and the two together give the lines it needs.
        CGSize room = title.bounds().size, line = title.sizeThatFits({ 10000, 100 });
        ASSERT_GT(room.width, 0);
        // Rounded up: a sentence 300 pt long in a room of 200 pt gives 1.5 and so needs 2 lines.
        // The height must then hold two line heights.
        int needed = int(std::ceil(line.width / room.width));
        // In UIKit 0 lines means no limit, so it passes whatever is needed; any other number has
        // to reach it.
        EXPECT_TRUE(title.numberOfLines() == 0 || title.numberOfLines() >= needed)
            << needed << " lines needed, " << title.numberOfLines() << " shown";
        EXPECT_GE(room.height, needed * line.height);
    }

    // A second snapshot replaces the first entrance at once.
    ASSERT_TRUE(until([&] { return page->snapButton()->isEnabled(); }));
    auto first = page->flashViewQueue().front();
    ASSERT_TRUE(UITestDriver::tapView(*page->snapButton()));
    // Told apart by identity and not by count: the queue holds one entrance before and after, and
    // only a different object shows that the second snapshot arrived.
    ASSERT_TRUE(until([&] { return !page->flashViewQueue().empty() && page->flashViewQueue().front() != first; }));
    // No wait here: the old entrance must be out of the view tree by the time the new one is
    // queued, or the two would lie over each other.
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(page->flashViewQueue().size(), 1u);

    // Its button takes the tap once it has faded in.
    auto shown = page->flashViewQueue().front();
    ASSERT_TRUE(until([&] {
        settle();
        return shown->alpha() >= 1;
    }));
    std::shared_ptr<UIButton> albumButton;
    // The button is searched among the entrance's direct subviews; its title is checked next,
    // which confirms that the right one was found.
    for (const auto& part : shown->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(part))
            albumButton = button;
    ASSERT_TRUE(albumButton);
    EXPECT_EQ(albumButton->titleForState(UIControlStateNormal).value_or(""), "Album");
    auto recorder = std::make_shared<EntryRecorder>();
    // The SDK is one object for the whole process, so its delegate is kept here and put back after
    // the tap.
    auto before = JVCameraPanelSDK::sharedInstance()->delegate();
    JVCameraPanelSDK::sharedInstance()->setDelegate(recorder);
    ASSERT_TRUE(UITestDriver::tapView(*albumButton));
    settle();
    // The whole list is compared: exactly one request, for the album, with this camera's id.
    EXPECT_EQ(recorder->asked, std::vector<std::string> { std::string("album ") + kCamera }) << "the album opens";
    JVCameraPanelSDK::sharedInstance()->setDelegate(before);
    // Summed over the days because the album is grouped by day: a test that runs across midnight
    // has one snapshot in each of two groups, and 1 + 1 is still 2.
    std::size_t saved = 0;
    for (const auto& day : JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera)))
        saved += day.dataItems.size();
    EXPECT_EQ(saved, 2u) << "both snapshots are in the camera's album";
    // The storage is shared, so it lets go of the folder before `documents` goes out of scope and
    // the folder with it.
    JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({});
}

TEST_F(CameraLivePageWorldTest, HoldingTheMicrophoneTalksAndTheCameraHearsTheClicks)
{
    // The microphone plays quiet with two clicks (10 ms of 1 kHz) 600 ms apart.
    std::string path = (dir / "clicks.wav").string();
    ASSERT_TRUE(click_wav::write(path));
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    // The path is captured by value because the factory is called later, when a talk starts, and
    // stays registered until it is replaced.
    JVAudioSources::setMicrophoneFactory([path](double, int) { return JVFileAudioSource::fromFile(path, 320); });
    ASSERT_NO_FATAL_FAILURE(openLive());
    // The rest of the test holds the button down, which is how one-way talk works. In two-way mode
    // a tap would start and stop it instead.
    ASSERT_FALSE(page->presenter()->isTwoWayTalk());
    // Reports from before the talk are left out by index: the clicks of this talk are the ones at
    // `before` and `before + 1`.
    std::size_t before = camsim->reports("talk-click").size();
    auto point = UITestDriver::tapPointOfView(*page->micButton());
    ASSERT_TRUE(point);
    // The user had the sound on: talking one way turns it off, so they do
    // not hear themselves, and letting go turns it on.
    ASSERT_TRUE(UITestDriver::tapView(*page->soundButton()));
    ASSERT_TRUE(until([&] { return !page->presenter()->isMuted(); }));
    auto touch = UITestDriver::touchDown(*point);
    ASSERT_TRUE(touch);
    // Looked at directly after the touch, with no turn of the run loop in between: the spinner is
    // there at once, while the talk itself waits for the press to last.
    EXPECT_TRUE(page->micLoadingView()) << "starting";
    EXPECT_FALSE(page->presenter()->isTalking()) << "not before half a second";
    ASSERT_TRUE(until([&] { return page->presenter()->isTalking(); }));
    // The speaker's change is a request of its own with its own answer, so it is awaited after the
    // talk and not assumed to come with it.
    ASSERT_TRUE(until([&] { return page->presenter()->isMuted(); }));
    ASSERT_TRUE(page->talkBadge()) << "the pulse shows while held";
    // The badge is the same holder for both kinds of talk. Finding this class inside it shows that
    // the one-way picture was put there.
    std::shared_ptr<JVCameraOneWayTalkAnimatingView> pulse;
    for (const auto& part : page->talkBadge()->subviews())
        if (auto oneWay = std::dynamic_pointer_cast<JVCameraOneWayTalkAnimatingView>(part))
            pulse = oneWay;
    ASSERT_TRUE(pulse) << "the one-way microphone's badge, not the two-way one";
    // Both layers are asked, as the pulse consists of two and a single moving one would be half of
    // it.
    EXPECT_TRUE(pulse->animateLayer1()->hasAnimations() && pulse->animateLayer2()->hasAnimations()) << "and it pulses";
    EXPECT_EQ(pulse->center(), (CGPoint { page->talkBadge()->bounds().midX(), page->talkBadge()->bounds().midY() }))
        << "in the middle of the video";
    EXPECT_FALSE(page->micLoadingView());
    EXPECT_FALSE(page->recordButton()->isEnabled()) << "a one-way talk holds the other tools";
    // Two reported clicks mean that sound went the whole way, from the file played as microphone
    // to the camera's ear.
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("talk-click").size() >= before + 2; }));
    auto clicks = camsim->reports("talk-click");
    // The distance between the clicks is compared, not their times, so the delay of the link drops
    // out. Clicks reported at 2100 and 2702 ms give 602 and pass; 590 would mean that sound was
    // lost.
    EXPECT_NEAR(double(clicks[before + 1]["ms"].intValue() - clicks[before]["ms"].intValue()), 600.0, 5.0);
    UITestDriver::touchUp(*touch);
    // The talk ends within the release itself: there is no wait between the touch and these
    // checks.
    EXPECT_FALSE(page->presenter()->isTalking());
    EXPECT_FALSE(page->talkBadge());
    EXPECT_FALSE(pulse->animateLayer1()->hasAnimations()) << "the pulse stops as the badge goes";
    ASSERT_TRUE(until([&] { return !page->presenter()->isMuted(); })) << "the sound is back";
    // Waits for the camera's last talk report to be "off" before the next talk, so the reports of
    // the two do not mix. The empty check comes first because back() on an empty list is not
    // allowed.
    ASSERT_TRUE(camsim->pump([&] {
        auto talk = camsim->reports("talk");
        return !talk.empty() && !talk.back()["on"].boolValue();
    }));

    // Turning the phone while holding ends the talk (once the camera has
    // answered its start; before, the answer ends it).
    touch = UITestDriver::touchDown(*point);
    ASSERT_TRUE(touch);
    // Both the talk and its badge must be up before the turn, or the checks after it would hold
    // without anything having ended.
    ASSERT_TRUE(until([&] { return page->presenter()->isTalking() && page->talkBadge(); }));
    // The layout change is called directly, so the phone's turning is left out and what follows
    // comes from the page's own switch to landscape.
    page->layoutForLandscap();
    EXPECT_FALSE(page->presenter()->isTalking());
    EXPECT_FALSE(page->talkBadge());
    // The page's own note of the press must go too. If it stayed, the finger that is still down
    // would count as talking after the turn.
    EXPECT_FALSE(page->isTalkPressed());
    // The finger lifts after its talk is already over; this late release must start nothing and
    // stop nothing.
    UITestDriver::touchUp(*touch);
    page->layoutForPortrait();
    settle();
    ASSERT_TRUE(camsim->pump([&] {
        auto talk = camsim->reports("talk");
        return !talk.empty() && !talk.back()["on"].boolValue();
    }));
    // The factory is shared by the process and refers to a file in this test's folder, so later
    // tests must not get it.
    JVAudioSources::setMicrophoneFactory(nullptr);
}

TEST_F(CameraLivePageWorldTest, TheStripListsTheCamerasPointsAndATapGoesThere)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    // The two tabs share one place below the video; the points' strip is there from the start but
    // hidden behind the pad.
    EXPECT_TRUE(page->focusView()->isHidden()) << "the pad's tab comes first";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Memory points"));
    settle();
    EXPECT_FALSE(page->focusView()->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithText("No memory points yet. Add one with the + beside the pad"));
    camsim->control(kCamera, Value::dict({ { "pan", 70 }, { "tilt", 15 } }));
    // Stands for the name dialog's "Save". The point takes the position the camera has now, which
    // is why the camera was moved to 70 and 15 first.
    page->didAddFocusPointWithName("Gate");
    ASSERT_TRUE(until([&] { return page->focusPoints().size() == 1; })) << "the strip follows the camera's answer";
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return UITestDriver::findViewWithText("Gate") != nullptr;
    }));
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_live_pag_memory_point_no_data")));
    // Moves the camera away from the stored position, so that a return to 70 and 15 can come from
    // nothing but the tap.
    camsim->control(kCamera, Value::dict({ { "pan", -30 }, { "tilt", 0 } }));
    ASSERT_EQ(page->focusView()->cells().size(), 1u);
    // The gesture guide would lie over the page and take the tap meant for the strip.
    ASSERT_FALSE(UITestDriver::findViewWithText("Tap anywhere to close"));
    settle();
    // A cell that is not laid out has an empty image view, and the middle of that would be a point
    // outside the strip.
    ASSERT_GT(page->focusView()->cells()[0]->imageView()->frame().size.width, 0);
    // The snapshot's button takes the tap.
    auto& snapshot = *page->focusView()->cells()[0]->imageView();
    // The middle of the picture is converted to the window's coordinates, since taps are given
    // there; a null target view means the window in UIKit.
    ASSERT_TRUE(UITestDriver::tapAtPoint(snapshot.convertPoint_toView(snapshot.bounds().center(), nullptr)));
    // Both axes must match together. The wait goes on while one of them is still on its way.
    ASSERT_TRUE(until([&] { return ptz()["pan"].intValue() == 70 && ptz()["tilt"].intValue() == 15; }));

    // While the camera cruises the points stay as they are.
    std::optional<Value> on;
    page->presenter()->dpManager()->setValue_forDP(Value(true), "174", [&](const Value& v) { on = v; }, nullptr);
    // Two things are awaited: the camera's answer to the write, and the presenter having taken the
    // cruise in. Without the second the refusal tested next might not yet apply.
    ASSERT_TRUE(until([&] { return on.has_value() && page->presenter()->cruiseState() == 0; }));
    EXPECT_FALSE(page->presenter()->couldOperateFocusPoint());
    // The last value of data point 178, kept to compare with afterwards. A command sent by the add
    // would bring a new answer and change it.
    const Value answered = page->presenter()->dpManager()->valueForDP("178");
    page->didAddFocusPointWithName("Shed");
    // Nothing happening cannot be awaited directly. A request sent after the add and answered
    // shows that anything the add had sent would have been answered as well.
    ASSERT_NO_FATAL_FAILURE(roundTrip());
    EXPECT_EQ(page->presenter()->dpManager()->valueForDP("178"), answered) << "no command went to the camera";
    // The camera's own list is asked too, not just the page's.
    EXPECT_EQ(ptz()["points"].count(), 1u);
    // A point still sends the camera there while it cruises: going to a
    // point changes no point.
    camsim->control(kCamera, Value::dict({ { "tilt", -40 } }));
    // -40 is not the point's 15, so the return is visible. The pan is left out of these two waits,
    // as the camera is cruising.
    ASSERT_TRUE(until([&] { return ptz()["tilt"].intValue() == -40; }));
    ASSERT_TRUE(UITestDriver::tapAtPoint(snapshot.convertPoint_toView(snapshot.bounds().center(), nullptr)));
    ASSERT_TRUE(until([&] { return ptz()["tilt"].intValue() == 15; })) << "the camera went to the point";
    std::optional<Value> off;
    page->presenter()->dpManager()->setValue_forDP(Value(false), "174", [&](const Value& v) { off = v; }, nullptr);
    // The cruise is ended and its answer awaited while `off`, which the callback writes to, still
    // exists.
    ASSERT_TRUE(until([&] { return off.has_value(); }));
}

TEST_F(CameraLivePageWorldTest, TheFirstPictureBringsTheGestureGuideOncePerInstall)
{
    // SetUp() marks the guide as already seen, so the mark is taken away here. It has to happen
    // before the page opens, as the first picture decides about the guide.
    JVSLKVOperator::removeValueForKey("jv_camera_show_guide");
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Tap anywhere to close") != nullptr; }));
    // The mark is set as the guide appears and not when it is closed: this check stands before the
    // tap that closes it.
    EXPECT_TRUE(JVSLKVOperator::boolValueForKey("jv_camera_show_guide").boolValue()) << "shown once per install";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Tap anywhere to close"));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText("Tap anywhere to close"));
    // The next picture brings no guide.
    page->presenter()->stopLive();
    // Stopping and starting the preview gives the page another first picture without opening a new
    // page, so the test sees that the mark holds and not just a flag on the page.
    page->startLive();
    ASSERT_TRUE(until([&] { return page->statusView()->isHidden(); }));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText("Tap anywhere to close"));
}

TEST_F(CameraLivePageWorldTest, APictureThatComesWhileTheMoreMenuIsOpenLeavesTheGuideForTheNext)
{
    // Opened with the mark still set, so this start brings no guide; the mark is removed
    // afterwards, which leaves the decision to the next picture.
    ASSERT_NO_FATAL_FAILURE(openLive());
    JVSLKVOperator::removeValueForKey("jv_camera_show_guide");
    // The menu has to be open before the preview starts again, because the page looks for it when
    // the picture comes.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_more"));
    settle();
    ASSERT_FALSE(page->moreMenu()->isHidden());
    ASSERT_FALSE(page->menuView()->items().empty());
    for (const auto& item : page->menuView()->items())
        EXPECT_TRUE(item.image) << item.title << " shows its icon";
    page->presenter()->stopLive();
    page->startLive();
    // The status overlay is hidden once the picture plays, so from here on the page has had its
    // chance to show the guide.
    ASSERT_TRUE(until([&] { return page->statusView()->isHidden(); }));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText("Tap anywhere to close")) << "the guide covered the open menu";
    // The mark must still be missing: a picture that skipped the guide does not use it up, or the
    // user would not get to see it at all.
    EXPECT_FALSE(JVSLKVOperator::boolValueForKey("jv_camera_show_guide").boolValue());
    // The menu closed, the next picture brings it.
    page->moreMenu()->setHidden(true);
    page->presenter()->stopLive();
    page->startLive();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Tap anywhere to close") != nullptr; }));
    std::shared_ptr<JVCameraGuideView> guide;
    // Climbs from the label to the guide that contains it. The walk ends at the first guide view,
    // or at null above the topmost view, which the next assertion catches.
    for (auto at = UITestDriver::findViewWithText("Tap anywhere to close"); at && !guide; at = at->superview())
        guide = std::dynamic_pointer_cast<JVCameraGuideView>(at);
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->guideImageView()->image()) << "the guide pictures the gestures";
}

TEST_F(CameraLivePageWorldTest, APointIsRenamedFromTheStripAndDeletedFromItsSheet)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Memory points"));
    page->didAddFocusPointWithName("Gate");
    ASSERT_TRUE(until([&] { return page->focusView()->cells().size() == 1; }));
    settle();

    // The name opens the dialog with the name in it; too long a name is refused before any request.
    auto rename = [&](const std::string& name) {
        // The helper goes through the dialog as a user does: tap the name, wait, clear the field,
        // type, save. It asserts inside a lambda, so a failure leaves the lambda alone; the
        // callers wrap it to stop the test.
        ASSERT_TRUE(UITestDriver::tapView(*page->focusView()->cells()[0]->editNameButton()));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized("ipc_memory_point_name_update")) != nullptr; }));
        // A tap on the dialog's title has no effect of its own. It is accepted once the alert has
        // finished coming in, so it serves as the sign that the field and buttons take taps.
        ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText("Rename the memory point").has_value(); }));
        auto alert = JVAlertViewWindowObserver::sharedInstance()->lastWindow();
        ASSERT_TRUE(alert);
        // The field is found by the name it holds. The cast tells it from the label in the strip,
        // which says the same, and a dialog that opened with an empty field fails here.
        auto field = std::dynamic_pointer_cast<JVAlertViewTextField>(
            UITestDriver::findViewWithText(page->focusView()->focusPoints()[0].name));
        ASSERT_TRUE(field) << "the field holds the point's name";
        ASSERT_TRUE(UITestDriver::tapView(*field));
        // The length is read once, before the loop: text() gets shorter with every deletion, and a
        // bound read anew would stop halfway. "Gate" gives 4 deletions. The names are plain ASCII,
        // so bytes and characters are the same number.
        for (std::size_t i = 0, n = field->text().size(); i < n; ++i)
            ASSERT_TRUE(UITestDriver::deleteBackward());
        ASSERT_TRUE(UITestDriver::typeText(name));
        ASSERT_TRUE(UITestDriver::tapViewWithText("Save"));
    };
    // 16 characters, more than the dialog accepts; the message about the length must come and the
    // name stay.
    ASSERT_NO_FATAL_FAILURE(rename("Gate at the lane"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized("ipc_memory_point_name_length_limit")) != nullptr; }));
    // Takes the refused dialog away. It has to be hidden before the next rename, since the helper
    // would otherwise find the old title and type into a dialog that is leaving.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    ASSERT_TRUE(until([&] {
        auto alert = JVAlertViewWindowObserver::sharedInstance()->lastWindow();
        return !alert || alert->isHidden();
    }));
    EXPECT_EQ(page->focusView()->focusPoints()[0].name, "Gate");
    ASSERT_NO_FATAL_FAILURE(rename("Porch"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Porch") != nullptr; }));
    // "Porch" shows in the dialog's field as soon as it is typed: the cloud's
    // list is asked again until the rename's answer has come.
    std::optional<std::vector<JVCameraFocusPointModel>> listed;
    // One list request at a time: set as one goes out and cleared by its answer. The next look
    // then compares the list and, if the old name is still in it, asks once more.
    bool asking = false;
    ASSERT_TRUE(until([&] {
        if (listed && listed->size() == 1 && listed->front().name == "Porch")
            return true;
        if (!asking) {
            asking = true;
            // The list is stored before the flag is cleared, so a look that sees no request
            // running also sees its result.
            page->presenter()->requestFocusPoints([&](const auto& points) { listed = points, asking = false; }, nullptr);
        }
        return false;
    })) << "the cloud keeps the new name";

    // The sheet deletes on the camera; once the last point went it closes and the strip says so.
    // Once the rename's HUD has gone.
    // A user finds the edit button by its picture and its label.
    ASSERT_TRUE(page->focusView()->editButton()->imageForState(UIControlStateNormal)) << "the pencil is drawn";
    auto edit = UITestDriver::findViewWithAccessibilityLabel("Edit memory points");
    // The label must lead to the button the strip itself uses, and not to another view that
    // carries the same words.
    ASSERT_EQ(edit, page->focusView()->editButton());
    // The rename's HUD lies over the page for a moment and refuses taps below it, so the tap is
    // repeated until one is taken.
    ASSERT_TRUE(until([&] { return UITestDriver::tapView(*edit).has_value(); })) << UITestDriver::tapView(*edit).error().description();
    std::shared_ptr<JVCameraPTZFocusPointEditViewController> sheet;
    // Being presented is not enough: the sheet fills its table afterwards, and the steps below
    // reach for its first row.
    ASSERT_TRUE(until([&] {
        sheet = std::dynamic_pointer_cast<JVCameraPTZFocusPointEditViewController>(page->presentedViewController());
        return sheet && sheet->cells().size() == 1;
    }));
    settle();
    // There is one point, yet the table has the height of four rows: short lists do not shrink the
    // sheet.
    EXPECT_EQ(sheet->tableView()->frame().size.height, 4 * JVCameraPTZFocusPointEditCell::kHeight) << "four rows high at least";

    // The sheet's pencil renames through the cloud; its row shows the new
    // name. A rename the cloud refuses leaves the row and says why.
    auto renameOnSheet = [&](const std::string& name) {
        // Once the last dialog has gone from over the sheet.
        ASSERT_TRUE(until([&] { return UITestDriver::tapView(*sheet->cells()[0]->editButton()).has_value(); }));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized("ipc_memory_point_name_update")) != nullptr; }));
        ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText("Rename the memory point").has_value(); }));
        std::shared_ptr<JVAlertViewTextField> field;
        // The row's label and the dialog's field show the same name, so all views with that text
        // are gone through and the one that is a text field is taken.
        for (const auto& view : UITestDriver::findViewsWithText(sheet->cells()[0]->titleLabel()->text()))
            if (auto text = std::dynamic_pointer_cast<JVAlertViewTextField>(view))
                field = text;
        ASSERT_TRUE(field) << "the field holds the row's name";
        ASSERT_TRUE(UITestDriver::tapView(*field));
        for (std::size_t i = 0, n = field->text().size(); i < n; ++i)
            ASSERT_TRUE(UITestDriver::deleteBackward());
        ASSERT_TRUE(UITestDriver::typeText(name));
        ASSERT_TRUE(UITestDriver::tapViewWithText("Save"));
    };
    ASSERT_NO_FATAL_FAILURE(renameOnSheet("Shed"));
    ASSERT_TRUE(until([&] { return sheet->cells().size() == 1 && sheet->cells()[0]->titleLabel()->text() == "Shed"; }))
        << "the row reloads with the cloud's answer";
    std::optional<std::vector<JVCameraFocusPointModel>> kept;
    // Asked anew from the cloud, because the row alone would also look right if the sheet had
    // merely changed its own text.
    page->presenter()->requestFocusPoints([&](const auto& points) { kept = points; }, nullptr);
    ASSERT_TRUE(until([&] { return kept.has_value(); }));
    ASSERT_EQ(kept->size(), 1u);
    EXPECT_EQ(kept->front().name, "Shed") << "the cloud keeps it";
    // The next rename call is answered with an error. The message in it is what the page has to
    // show, word for word.
    cloud.injectFault(CloudFault::serverError("jarvo.m.ipc.memory.point.rename", "SYSTEM_ERROR", "the cloud is busy"));
    ASSERT_NO_FATAL_FAILURE(renameOnSheet("Barn"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("the cloud is busy") != nullptr; })) << "the refusal is said";
    settle();
    // The row changes with the cloud's answer and not with the typing, so after a refusal it still
    // has the name of the last rename that succeeded.
    EXPECT_EQ(sheet->cells()[0]->titleLabel()->text(), "Shed");

    ASSERT_TRUE(until([&] { return UITestDriver::tapView(*sheet->cells()[0]->deleteButton()).has_value(); }));
    // The waits follow the deletion outwards: first the camera has no point left, then the sheet
    // closes, then the strip is empty.
    ASSERT_TRUE(until([&] { return ptz()["points"].count() == 0; }));
    ASSERT_TRUE(until([&] { return page->presentedViewController() == nullptr; }));
    ASSERT_TRUE(until([&] { return page->focusView()->focusPoints().empty(); }));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("No memory points yet. Add one with the + beside the pad"));
}

TEST_F(CameraLivePageWorldTest, TheCruiseTabSwitchesTheCruiseAndItsSheetNamesAFailedWrite)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cruise"));
    settle();
    auto cruise = page->cruiseSetting();
    ASSERT_TRUE(cruise);
    // The cruise must be off at the start, since a tap on the switch turns it round. The mode cell
    // belongs to a running cruise and is hidden until then.
    ASSERT_FALSE(cruise->isPTZCruiseOn());
    EXPECT_TRUE(cruise->modeCell()->isHidden());
    auto switched = UITestDriver::tapView(*cruise->cruiseRow()->switchButton());
    ASSERT_TRUE(switched) << switched.error().description();
    auto dp = page->presenter()->dpManager();
    // Data point 174 is the camera's side of the switch and the cell the page's; the sheets below
    // need both.
    ASSERT_TRUE(until([&] { return dp->valueForDP("174").boolValue() && !cruise->modeCell()->isHidden(); }));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Panoramic"));
    EXPECT_TRUE(UITestDriver::findViewWithText("All day"));

    // The mode sheet confirmed at once still tells the camera its mode: a
    // camera deaf to it makes the write fail, and the sheet stays for a retry.
    camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array({ "175" }) } }));
    // From here time stands unless the test moves it, so the write's time limit runs out when
    // timeOut() lets it and not while a slow camsim is still answering. Waits use held() from now
    // on. TearDown() lets the clock go.
    ASSERT_NO_FATAL_FAILURE(holdClock());
    ASSERT_TRUE(UITestDriver::tapView(*cruise->modeCell()->cruiseMode()));
    std::shared_ptr<JVCameraCruiseModeSettingViewController> modeSheet;
    // The sheet is presented by the cruise controller and not by the page, so it is looked for
    // there.
    ASSERT_TRUE(held([&] {
        modeSheet = std::dynamic_pointer_cast<JVCameraCruiseModeSettingViewController>(cruise->presentedViewController());
        return modeSheet != nullptr;
    }));
    // Lets the sheet finish its rise on the held clock, so that its buttons are where the taps go.
    ASSERT_TRUE(settleHeld());
    ASSERT_TRUE(held([&] { return UITestDriver::tapView(*modeSheet->confirmButton()).has_value(); }));
    // Moves the clock past the time limit of the one write the camera does not hear. The failure
    // below is thus the end of a real write, which proves that confirming without a change still
    // sends one.
    ASSERT_NO_FATAL_FAILURE(timeOut("175"));
    ASSERT_TRUE(held([&] { return UITestDriver::findViewWithText(jv_localized("ipc_dp_save_fail")) != nullptr; }))
        << "a write went to the camera";
    // The sheet is compared by identity: it must be the same one still open, with the user's
    // choice in it.
    EXPECT_EQ(cruise->presentedViewController(), modeSheet);
    camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array() } }));
    // The message about the failure would lie over the sheet and take the tap on its button.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    ASSERT_TRUE(held([&] { return UITestDriver::tapView(*modeSheet->confirmButton()).has_value(); }));
    ASSERT_TRUE(held([&] { return cruise->presentedViewController() == nullptr; })) << "written, it closes";
    // The value is still "0", as the sheet was confirmed without another choice: what mattered was
    // that it was written.
    EXPECT_EQ(dp->valueForDP("175").stringValue(), "0") << "the mode is unchanged";

    // The schedule 22:00 to 06:00; the camera stops hearing the time mode.
    camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array({ "176" }) } }));
    ASSERT_TRUE(UITestDriver::tapView(*cruise->modeCell()->cruiseTimeMode()));
    std::shared_ptr<JVCameraCruiseTimeModeSettingViewController> sheet;
    // The sheet counts as ready with its two rows, all day and schedule; the second is tapped by
    // its text next.
    ASSERT_TRUE(held([&] {
        sheet = std::dynamic_pointer_cast<JVCameraCruiseTimeModeSettingViewController>(cruise->presentedViewController());
        return sheet && sheet->rows().size() == 2;
    }));
    ASSERT_TRUE(settleHeld());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Schedule"));
    ASSERT_TRUE(settleHeld());
    // The wheels belong to the schedule alone, so having a parent view shows that the row was
    // chosen. A time set before that would go to a picker that is not on screen.
    ASSERT_TRUE(sheet->timePicker()->superview()) << "the schedule shows the wheels";
    sheet->timePicker()->setBeginTime_endTime("22:00", "06:00");
    ASSERT_TRUE(UITestDriver::tapView(*sheet->confirmButton()));
    // The window is heard; only the time mode's write is left to time out.
    ASSERT_NO_FATAL_FAILURE(timeOut("176"));
    // This sheet writes two settings, so its message begins with the name of the one that failed.
    // The mode sheet has one and shows the bare text.
    std::string named = jv_localized("ipc_cruise_time_mode_settings") + ": ";
    ASSERT_TRUE(held([&] { return UITestDriver::findViewWithText(named + jv_localized("ipc_dp_save_fail")) != nullptr; }))
        << UITestDriver::viewDump();
    // Unlike the mode sheet above, this one closes after the failure has been said.
    ASSERT_TRUE(held([&] { return cruise->presentedViewController() == nullptr; })) << "said, it closes";
    // Data point 177 holds the window and 176 the time mode. The window is stored although the
    // mode's write failed, so it did not wait for the mode.
    EXPECT_EQ(JVCameraCruiseWindow::fromDPValue(dp->valueForDP("177")), (JVCameraCruiseWindow { "22:00", "06:00" }))
        << "the window went first";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    // The message must be gone before the sheet is opened again, as it would catch the tap on the
    // row.
    ASSERT_TRUE(held([&] {
        auto alert = JVAlertViewWindowObserver::sharedInstance()->lastWindow();
        return !alert || alert->isHidden();
    }));

    // Heard again: the same schedule is written whole, and the sheet closes.
    camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array() } }));
    // Tapped until it is accepted, as the row may still be covered while the last sheet and
    // message leave.
    ASSERT_TRUE(held([&] { return UITestDriver::tapView(*cruise->modeCell()->cruiseTimeMode()).has_value(); }));
    ASSERT_TRUE(held([&] {
        sheet = std::dynamic_pointer_cast<JVCameraCruiseTimeModeSettingViewController>(cruise->presentedViewController());
        return sheet && sheet->rows().size() == 2;
    }));
    ASSERT_TRUE(settleHeld());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Schedule"));
    sheet->timePicker()->setBeginTime_endTime("22:00", "06:00");
    ASSERT_TRUE(UITestDriver::tapView(*sheet->confirmButton()));
    ASSERT_TRUE(held([&] { return cruise->presentedViewController() == nullptr; }));
    // 1 stands for the schedule; together with the window stored before, the camera now has both
    // halves.
    EXPECT_EQ(JVCameraCruiseTimeMode::fromDPValue(dp->valueForDP("176")), 1);
    std::string shown = JVCameraPTZCruiseModeCell::timeStringWithCruiseTime("22:00-06:00");
    // 06:00 is earlier than 22:00, so the end can only lie on the following day, and the text has
    // to say so.
    EXPECT_NE(shown.find("next day "), std::string::npos) << "the end is the next day's";
    ASSERT_TRUE(held([&] {
        window->layoutIfNeeded();
        return UITestDriver::findViewWithText(shown) != nullptr;
    })) << cruise->modeCell()->cruiseTimeMode()->subTextLabel()->text();
}

TEST_F(CameraLivePageWorldTest, TheFirstPictureAsksTheCameraForItsSignalAndShowsIt)
{
    // Set before the page opens, because the page asks for the signal when its first picture
    // comes; a later change would not be in that answer.
    camsim->control(kCamera, Value::dict({ { "signal", -58 } }));
    ASSERT_NO_FATAL_FAILURE(openLive());
    std::string shown = jv_localized("ipc_panel_netstatus_signal") + " : -58dBm";
    // The overlay of openLive() ends with the picture, the signal comes as the answer to a
    // separate request after it, so it needs its own wait.
    ASSERT_TRUE(until([&] { return page->wifiSignalLabel()->text() == shown; })) << page->wifiSignalLabel()->text();
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(shown));

    // The next start asks again; a full signal shows nothing.
    camsim->control(kCamera, Value::dict({ { "signal", 100 } }));
    // Background and foreground together stop the preview and start it again, which makes the page
    // ask once more.
    NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
    NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
    // The label still holds the -58 text until the new answer comes, so its becoming empty shows
    // both that the page asked and that 100 is not printed.
    ASSERT_TRUE(until([&] { return page->wifiSignalLabel()->text().empty(); })) << page->wifiSignalLabel()->text();
}

TEST_F(CameraLivePageWorldTest, OverTheCellularNetworkTheTipShowsOnceAPage)
{
    // The network is cellular before the page exists, since the tip is decided at the page's first
    // start.
    auto cellular = std::make_shared<ManualReachabilitySource>(NetworkState::viaWWAN(kRadioAccessTechnologyLTE));
    Reachability::setSource(cellular);
    // The source is set for the whole process; the destructor puts the usual one back on a failed
    // ASSERT too.
    struct Restore {
        ~Restore() { Reachability::setSource(nullptr); }
    } restore;
    ASSERT_NO_FATAL_FAILURE(openLive());
    auto tip = page->mobileNetWorkTipView();
    ASSERT_FALSE(tip->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithText("You are watching over mobile data"));
    CGRect video = page->videoArea()->frame();
    // The tip is 44 pt high and ends with the video: a video ending at 300 puts it from 256 to
    // 300, over the screen's full 375 pt of width.
    EXPECT_EQ(tip->frame(), CGRect::make(0, video.maxY() - 44, 375, 44)) << "along the video's bottom";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_network_tip_close"));
    settle();
    EXPECT_TRUE(tip->isHidden());

    // The picture starts again on the same page: no second tip.
    NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
    // The page takes its turn in the background before it returns, so the preview has really
    // stopped.
    settle();
    NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
    // Shows that the old picture is over. Without it the wait below could be met at once by the
    // state from before, and no second start would have been tested.
    ASSERT_FALSE(page->soundButton()->isEnabled()) << "the preview starts again";
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return page->statusView()->isHidden() && page->soundButton()->isEnabled();
    }));
    // The network is still cellular, so the tip stays away because the page has offered it before,
    // not for a lack of reason.
    EXPECT_TRUE(tip->isHidden());
}

// The cellular tip is decided at the page's first start, upright or in
// full screen (turned while camsim holds the preview's start). In full
// screen it lies full width along the picture's foot, over the landscape
// controls, which leave that edge free; upright, along the video's foot.
// A tip that is up moves with each turn, its close button at its right
// end and free to be tapped; it closes 3 s after the start on the
// platform clock, or at once by its button, and no turn shows it again.
// A start over Wi-Fi uses the page's one offer up.
TEST_F(CameraLivePageWorldTest, TheCellularTipLiesAlongThePicturesFootInFullScreenAndMovesWithEachTurn)
{
    // Supplies the network state the rounds change and the checks shared with other cellular
    // tests; it lives as long as the test, over all the rounds.
    CellularTipScene scene;
    constexpr auto inWindow = &CellularTipScene::inWindow;
    constexpr auto touches = &CellularTipScene::touches;
    // The phone's screen is 375 by 667 pt upright; turned, the sides change places. The tip's
    // place in full screen follows from it: 44 pt high from 375 - 44 = 331 down to the lower edge.
    const double W = 667, H = 375;
    const CGRect turned = CGRect::make(0, H - 44, W, 44);
    // Each round opens a page of its own, because a page decides about the tip once, and a second
    // start on the same page could not test a first one again.
    for (const auto& c : CellularTipScene::kFirstStarts) {
        SCOPED_TRACE(c.what);
        // Set before the page is pushed. The Wi-Fi round begins without a reason for the tip and
        // gets its cellular network later.
        scene.net->setState(c.cellular ? NetworkState::viaWWAN(kRadioAccessTechnologyLTE) : NetworkState::viaWiFi());
        // Inside the loop, so each round lets its own kept answer go before the next round sets
        // the hold again.
        ReleaseAnswers release { *camsim };
        ASSERT_NO_FATAL_FAILURE(pushHoldingThePreview());
        // Empty until the page has been pushed and turned; orient() looks at it to know whether
        // time runs by itself or has to be moved.
        std::shared_ptr<ManualClock> clock;
        // Waits while moving the manual clock, with a layout pass before each look, because the
        // conditions read frames and an old layout would answer for the last orientation.
        auto onClock = [&](const std::function<bool()>& done) {
            return testsupport::waitMovingClock(*clock, [&] {
                window->layoutIfNeeded();
                return done();
            }, 0.05, 60.0, 0.01);
        };
        // Turns the phone and returns when the turn is over, both before the manual clock is in
        // place and after. The two checks at its end make sure that the page and the screen have
        // turned together.
        auto orient = [&](bool landscape) {
            CellularTipScene::turnPhone(landscape ? UIInterfaceOrientation::LandscapeRight : UIInterfaceOrientation::Portrait);
            if (clock) {
                // The turn and the controls' slide in; the page has spinners that never end.
                const double from = clock->monotonicNow();
                // The time waited is the turn's length and a little more. It is measured from
                // `from`, as the clock has already moved by a different amount in each round.
                ASSERT_TRUE(onClock([&] { return clock->monotonicNow() >= from + UIScreenTurner::kTurnSeconds + 0.05; }));
            } else {
                testsupport::settleQueues();
                window->layoutIfNeeded();
            }
            ASSERT_EQ(page->isPortrait(), !landscape);
            ASSERT_EQ(UIScreen::mainScreen()->bounds(), landscape ? CGRect::make(0, 0, W, H) : CGRect::make(0, 0, 375, 667));
        };
        auto tip = page->mobileNetWorkTipView();
        // Upright the picture's area ends where the function bar begins.
        const CGRect upright = CGRect::make(0, inWindow(*page->funcBarContainerView()).minY() - 44, 375, 44);
        // Where a tip that is up lies, and that the user reaches it there.
        auto upAt = [&](bool landscape) {
            // The expected frame depends on the orientation alone, so the same checks serve after
            // every turn.
            const CGRect want = landscape ? turned : upright;
            EXPECT_EQ(inWindow(*tip), want) << (landscape ? "along the full-screen picture's foot" : "along the video's foot");
            EXPECT_TRUE(inWindow(*page->videoArea()).contains(inWindow(*tip))) << "over the picture";
            EXPECT_EQ(inWindow(*page->videoArea()).maxY(), want.maxY());
            // The button is 44 pt square and ends 12 pt before the tip's right edge: 667 - 12 - 44
            // = 611 in full screen, 375 - 12 - 44 = 319 upright.
            EXPECT_EQ(inWindow(*tip->closeButton()), CGRect::make(want.maxX() - 12 - 44, want.minY(), 44, 44))
                << "its close at the right end";
            // A frame in the right place says nothing about what lies above it; this asks which
            // view a touch in the middle would reach.
            EXPECT_TRUE(touches(*window, { want.midX(), want.midY() }, *tip)) << "nothing lies over it";
            CGRect close = inWindow(*tip->closeButton());
            EXPECT_TRUE(touches(*window, { close.midX(), close.midY() }, *tip->closeButton()))
                << "and its close is free to be tapped";
            if (landscape) {
                const auto& mask = page->fsControlView();
                EXPECT_FALSE(mask->isHidden()) << "the landscape controls under it stay";
                // The loop goes through the landscape controls one by one. Hidden ones are passed
                // over, since they have a frame but neither cover anything nor take a tap.
                for (const std::shared_ptr<UIView>& control : { std::shared_ptr<UIView>(mask->backButton()),
                         std::shared_ptr<UIView>(mask->soundButton()), std::shared_ptr<UIView>(mask->hdButton()),
                         std::shared_ptr<UIView>(mask->recordButton()), std::shared_ptr<UIView>(mask->micButton()),
                         std::shared_ptr<UIView>(mask->shotButton()), std::shared_ptr<UIView>(mask->controlView()),
                         std::shared_ptr<UIView>(mask->zoominBtn()), std::shared_ptr<UIView>(mask->zoomoutBtn()) }) {
                    if (control->isHidden())
                        continue;
                    CGRect at = inWindow(*control);
                    // Two things have to hold for a visible control: it keeps clear of the tip's
                    // band, and a touch in its middle still reaches it.
                    EXPECT_FALSE(at.intersects(want)) << "it covers none of the landscape controls";
                    EXPECT_TRUE(touches(*window, { at.midX(), at.midY() }, *control));
                }
            }
        };
        // The way to turn, the check for a tip that is up and the two expected frames, bundled for
        // the shared steps below so that they need not know this page.
        const CellularTipScene::Turns turns { orient, upAt, turned, upright };
        // The turn happens while the preview's answer is held, so the page is already in full
        // screen when it decides about the tip.
        if (c.startTurned) {
            ASSERT_NO_FATAL_FAILURE(orient(true));
        }
        EXPECT_TRUE(tip->isHidden()) << "nothing played yet";
        EXPECT_FALSE(tip->hasDisplayed());

        // Installed with the current wall time, after the page was pushed and turned, and before
        // the answer is let go. The tip's 3 s therefore run on this clock from their beginning.
        clock = ManualClock::install(Clock::current().wallNow());
        ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } })).isNil());
        // The clock stands once the start has answered: the tip's 3 s count from there.
        ASSERT_TRUE(onClock([&] { return tip->hasDisplayed(); })) << "decided at the first start";
        // Read as soon as the decision is seen. The later checks measure the tip's 3 s from here.
        const double shownAt = clock->monotonicNow();
        ASSERT_EQ(page->isPortrait(), !c.startTurned);
        // hasDisplayed() is true in both kinds of round: it says that the offer was used, and the
        // network decides whether anything was shown.
        ASSERT_EQ(tip->isHidden(), !c.cellular);
        if (c.cellular) {
            ASSERT_NO_FATAL_FAILURE(
                CellularTipScene::upThroughTurnsThenClosed(*tip, *clock, shownAt, c.startTurned, c.byButton, turns));
        } else {
            // The preview starts again, now over cellular: the offer is spent.
            scene.net->setState(NetworkState::viaWWAN(kRadioAccessTechnologyLTE));
            NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
            // Waits until the tools are off, so that the next wait sees the new picture and is not
            // satisfied by the one that was playing.
            ASSERT_TRUE(onClock([&] { return !page->soundButton()->isEnabled(); })) << "the preview stops";
            NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
            ASSERT_TRUE(onClock([&] { return page->statusView()->isHidden() && page->soundButton()->isEnabled(); }))
                << "and starts again";
            EXPECT_TRUE(tip->isHidden()) << "no tip after the first start";
        }
        // Starts with the orientation the round ended in, and turns the phone again: a tip that is
        // gone must stay gone.
        ASSERT_NO_FATAL_FAILURE(CellularTipScene::downThroughTurns(*tip, !page->isPortrait(), turns));
        // Upright, the page leaves; what it scheduled on the clock ends with it.
        ASSERT_NO_FATAL_FAILURE(orient(false));
        // Done by hand for each round, since TearDown() sees just the page that is left at the
        // end. The link goes before the page leaves the stack and the pointer is dropped.
        page->presenter()->disConnect();
        page->presenter()->destoryCamera();
        nav->popViewControllerAnimated(false);
        page.reset();
        // Lets the work that the closed page left behind finish while this round's clock still
        // exists; the next round begins with nothing under way.
        testsupport::waitMovingClock(*clock, [] { return testsupport::workQuiet(); }, 0.05, 10.0, 0.01);
    }
}

// The first picture over cellular comes while the More menu is open: the
// tip shows, but under the menu, whose last row (over the tip with a fifth
// row) still takes its tap; the tip stays up for its 3 s.
TEST_F(CameraLivePageWorldTest, ATipThatShowsWhileTheMoreMenuIsOpenLiesUnderIt)
{
    CellularTipScene scene;
    constexpr auto inWindow = &CellularTipScene::inWindow;
    constexpr auto touches = &CellularTipScene::touches;
    cameralive::ScopedEntryRecorder recorder;
    scene.net->setState(NetworkState::viaWWAN(kRadioAccessTechnologyLTE));
    ReleaseAnswers release { *camsim };
    // The first picture is kept back so that the menu can be opened before it. That order is the
    // whole point: the tip has to arrive under a menu that is already there.
    ASSERT_NO_FATAL_FAILURE(pushHoldingThePreview());
    testsupport::settleQueues();
    window->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_more"));
    testsupport::settleQueues();
    ASSERT_FALSE(page->moreMenu()->isHidden());
    const auto& items = page->menuView()->items();
    // The last of five rows or more reaches down to the tip. A shorter menu would end above it,
    // and the question of which lies in front would not arise.
    ASSERT_GE(items.size(), 5u) << "with sleep or the multi-view, the menu reaches over the tip";
    auto last = UITestDriver::findViewWithAccessibilityIdentifier(items.back().accessibilityIdentifier);
    ASSERT_TRUE(last);
    auto tip = page->mobileNetWorkTipView();
    // Nothing has played yet, so the tip seen later belongs to the first picture.
    ASSERT_TRUE(tip->isHidden());

    // The clock is held before the answer is let go, so the tip's 3 s cannot pass in real time
    // while the menu is being checked.
    holdClock();
    ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } })).isNil());
    // Waits for the decision about the tip and for usable tools: the tip's state is final then,
    // and the picture is there.
    ASSERT_TRUE(held([&] { return tip->hasDisplayed() && page->soundButton()->isEnabled(); })) << "the first picture";
    window->layoutIfNeeded();
    ASSERT_FALSE(tip->isHidden()) << "over cellular the tip shows";
    ASSERT_FALSE(page->moreMenu()->isHidden()) << "the menu stays open";
    // Where the last row and the tip's band meet.
    const CGRect over = inWindow(*last).intersection(inWindow(*tip));
    // An empty overlap would make its middle meaningless, and the tap below would test nothing.
    ASSERT_GT(over.size.height, 0) << "the last row reaches into the tip's band";
    const CGPoint middle = over.center();
    // In the overlap both views have a claim on the touch; the one in front gets it, and that must
    // be the menu's row.
    EXPECT_TRUE(touches(*window, middle, *last)) << "the menu is in front of the tip";
    ASSERT_TRUE(UITestDriver::tapAtPoint(middle));
    ASSERT_TRUE(held([&] { return page->moreMenu()->isHidden(); }, 10)) << "the row took the tap";
    // The row did its own work: the settings were asked for once, for this camera.
    EXPECT_EQ(recorder->asked, (std::vector<std::string> { "settings " + std::string(kCamera) }));
    EXPECT_FALSE(tip->isHidden()) << "the tap was not the tip's";
    // 3.1 s from here are more than the tip's 3 s, whatever time had passed on the clock since it
    // appeared.
    heldClock->advance(3.1);
    // Advancing the clock makes the timer due; the run loop has to turn for it to run.
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(tip->isHidden()) << "it closes after its 3 s";
}

TEST_F(CameraLivePageWorldTest, ATapOnACruiseRowOutsideItsSwitchSwitchesItOnce)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cruise"));
    settle();
    auto cruise = page->cruiseSetting();
    ASSERT_TRUE(cruise);
    // The row depends on what the camera can do. Hidden, it could not be tapped.
    ASSERT_FALSE(cruise->motionTrackingRow()->isHidden());
    ASSERT_FALSE(cruise->isMotionTrackingOn());
    auto dp = page->presenter()->dpManager();
    // The title is part of the row and not of the switch, so this tap has to be taken by the row.
    ASSERT_TRUE(UITestDriver::tapView(*cruise->motionTrackingRow()->titleLabel()));
    // Data point 161 is what the camera holds, isMotionTrackingOn() what the page shows; the tap
    // is complete when both have changed.
    ASSERT_TRUE(until([&] { return dp->valueForDP("161").boolValue() && cruise->isMotionTrackingOn(); }));
    settle();
    EXPECT_TRUE(cruise->motionTrackingRow()->switchButton()->isOn()) << "the camera's report turns the switch";

    // On the switch itself only the switch acts: one write, back to off.
    ASSERT_TRUE(UITestDriver::tapView(*cruise->motionTrackingRow()->switchButton()));
    ASSERT_TRUE(until([&] { return !dp->valueForDP("161").boolValue() && !cruise->isMotionTrackingOn(); }));
    // If the switch and the row had both acted on this tap, a second write would be on its way and
    // put the value back to on. After the round trip it would have been answered, so the next
    // check would see it.
    ASSERT_NO_FATAL_FAILURE(roundTrip());
    EXPECT_FALSE(dp->valueForDP("161").boolValue()) << "no second write switched it on again";
}

TEST_F(CameraLivePageWorldTest, AnAddedPointShowsWhatTheCameraSawThere)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Memory points"));
    // The camera is moved before the point is added, so that the snapshot must show this position
    // and not the one the page opened with.
    camsim->control(kCamera, Value::dict({ { "pan", 70 }, { "tilt", 15 } }));
    page->didAddFocusPointWithName("Gate");
    ASSERT_TRUE(until([&] { return page->focusPoints().size() == 1; }));
    // A copy, because it is used again for the deletion further down and must not depend on the
    // strip's list staying as it is.
    JVCameraFocusPointModel point = page->focusPoints()[0];
    EXPECT_FALSE(point.pic.empty()) << "the cloud names the camera's snapshot";
    // The snapshot is stored sealed; without what this field carries the strip could not open it.
    EXPECT_FALSE(point.encryption.empty()) << "sealed under the camera's key";
    ASSERT_EQ(page->focusView()->cells().size(), 1u);
    auto thumbnail = page->focusView()->cells()[0]->imageView();
    std::optional<TimeCode> seen;
    ASSERT_TRUE(until([&] {
        // camsim writes its position into the picture, so reading it back from the thumbnail
        // proves three things in one: the right snapshot, opened correctly, and decoded to a
        // picture.
        seen = pictureTimeCode(thumbnail->image());
        return seen.has_value();
    })) << "the strip opens the sealed snapshot";
    EXPECT_EQ(seen->pan, 70) << "filmed where the point looks";
    EXPECT_EQ(seen->tilt, 15);

    // A deleted point's snapshot goes from the cloud with it.
    std::optional<std::optional<NSError>> gone;
    // The outer optional says whether the answer has come, the inner one whether it was an error.
    // Waiting on the outer alone keeps "not yet" apart from "no error".
    page->presenter()->deleteFocusPoints({ point }, [&](const std::optional<NSError>& e) { gone = e; });
    ASSERT_TRUE(until([&] { return gone.has_value(); }));
    ASSERT_FALSE(*gone);
    // The snapshot goes in a step of its own, after the deletion has been answered, hence a wait
    // here; the point itself is gone by then and is checked directly.
    ASSERT_TRUE(until([&] { return cloud.store().documents(CloudMemoryPointCalls::kPictures).empty(); }));
    EXPECT_TRUE(cloud.store().documents(CloudMemoryPointCalls::kPoints).empty());
}

TEST_F(CameraLivePageWorldTest, SixPointsFillTheStripAndTheAddButtonThenOnlySaysSo)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    // Six different positions, from -60 to -60 + 20 * 5 = 40, so that no two points are the same
    // place.
    for (int i = 0; i < 6; ++i) {
        camsim->control(kCamera, Value::dict({ { "pan", -60 + 20 * i }, { "tilt", 0 } }));
        page->didAddFocusPointWithName("Spot " + std::to_string(i + 1));
        // One after another: the list has to show this point before the next is added, so a lost
        // one is noticed at its own number.
        ASSERT_TRUE(until([&] { return page->focusPoints().size() == std::size_t(i + 1); })) << i;
        // The next add waits for the HUD of this one to go.
        ASSERT_TRUE(until([&] { return page->presentedViewController() == nullptr; }));
    }
    settle();
    // Here the real button is tapped and not the method behind the dialog, because the button
    // decides whether a name is asked for at all.
    ASSERT_TRUE(UITestDriver::tapView(*page->ptzControlView()->addButton()));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("The camera holds as many memory points as it can")) << "the full strip says so";
    // There may be no alert window yet, or a hidden one left from before; both mean that no dialog
    // is open.
    auto alert = JVAlertViewWindowObserver::sharedInstance()->lastWindow();
    EXPECT_TRUE(!alert || alert->isHidden()) << "no name is asked for a seventh point";
    EXPECT_EQ(page->focusPoints().size(), 6u);
}

TEST_F(CameraLivePageWorldTest, APointAddedOrDeletedElsewhereReachesTheStripByTheCamerasReport)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(page->focusPoints().empty());
    // Straight through the presenter, as another phone on the same camera
    // would: only the camera's report tells the page.
    std::optional<std::optional<NSError>> added;
    // The callback keeps the error or its absence, so the wait can tell an answer from none. The
    // page itself is not called here, and has no part in this add.
    page->presenter()->addFocusPointWithName("Lane", [&](const std::optional<NSError>& error) { added = error; });
    ASSERT_TRUE(until([&] { return added.has_value(); }));
    ASSERT_FALSE(*added) << (*added)->description();
    // The presenter's answer and the page's list are separate: the list follows when the camera's
    // report has made the page ask the cloud again.
    ASSERT_TRUE(until([&] { return page->focusPoints().size() == 1; })) << "the add's report reloads the strip";
    EXPECT_EQ(page->focusPoints()[0].name, "Lane");

    std::optional<std::optional<NSError>> deleted;
    // The page's own list is handed over, so what is deleted is exactly what the report brought.
    page->presenter()->deleteFocusPoints(page->focusPoints(), [&](const std::optional<NSError>& error) { deleted = error; });
    ASSERT_TRUE(until([&] { return deleted.has_value(); }));
    ASSERT_FALSE(*deleted) << (*deleted)->description();
    ASSERT_TRUE(until([&] { return page->focusPoints().empty(); })) << "the delete's report reloads the strip";
}

TEST_F(CameraLivePageWorldTest, ThePointSheetClosesOnItsCoverAndInTheBackground)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Memory points"));
    page->didAddFocusPointWithName("Gate");
    ASSERT_TRUE(until([&] { return page->focusView()->cells().size() == 1; }));
    // The HUD is presented like a sheet. While it is there the edit button takes no tap, and
    // presentedViewController() would not be the sheet.
    ASSERT_TRUE(until([&] { return page->presentedViewController() == nullptr; })) << "the add's HUD has gone";
    settle();
    // Opens the sheet and waits for its row. It uses EXPECT because it returns a value, and a
    // failing ASSERT returns without one, which the compiler refuses here; the caller asserts on
    // the sheet instead.
    auto openSheet = [&] {
        std::shared_ptr<JVCameraPTZFocusPointEditViewController> sheet;
        EXPECT_TRUE(until([&] { return UITestDriver::tapView(*page->focusView()->editButton()).has_value(); }));
        EXPECT_TRUE(until([&] {
            sheet = std::dynamic_pointer_cast<JVCameraPTZFocusPointEditViewController>(page->presentedViewController());
            return sheet && sheet->cells().size() == 1;
        }));
        settle();
        return sheet;
    };
    // The ways to close the sheet without choosing anything in it. Each gets the open sheet, and
    // the checks after it are the same.
    const struct {
        const char* name;
        std::function<void(JVCameraPTZFocusPointEditViewController&)> close;
    } ways[] = {
        { "a tap on the dimmed cover above the list",
            [](JVCameraPTZFocusPointEditViewController& sheet) {
                // The cover spans the area behind the list too; the tap goes to its middle at 40
                // pt from the top, which is free of the list.
                auto& cover = *sheet.converBtn();
                // Above the list, where the user sees the page dimmed.
                ASSERT_TRUE(UITestDriver::tapAtPoint(cover.convertPoint_toView({ cover.bounds().size.width / 2, 40 }, nullptr)));
            } },
        { "the app going to the background",
            [](JVCameraPTZFocusPointEditViewController&) {
                // The sheet closes on the way to the background. The return follows at once so
                // that the page plays again for whatever comes next.
                auto& center = NSNotificationCenter::defaultCenter();
                center.post(UIApplicationDidEnterBackgroundNotification);
                center.post(UIApplicationWillEnterForegroundNotification);
            } },
    };
    for (const auto& way : ways) {
        auto sheet = openSheet();
        ASSERT_TRUE(sheet) << way.name;
        // Has to hold before the cover is tapped: if the list began higher than 40 pt, the tap
        // would land on it and not on the cover.
        EXPECT_GT(sheet->tableView()->frame().origin.y, 40) << "the cover stands above the list";
        way.close(*sheet);
        EXPECT_TRUE(until([&] { return page->presentedViewController() == nullptr; })) << way.name;
        // Asked on both sides, page and camera, because a deletion would show in one before the
        // other.
        EXPECT_EQ(page->focusPoints().size(), 1u) << way.name << ": closing deletes nothing";
        EXPECT_EQ(ptz()["points"].count(), 1u) << way.name;
    }
}

TEST_F(CameraLivePageWorldTest, AMemoryPointCruiseTurnedOnWithFewerThanTwoPointsGoesPanoramic)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cruise"));
    settle();
    auto cruise = page->cruiseSetting();
    ASSERT_TRUE(cruise);
    auto dp = page->presenter()->dpManager();
    // The number of points grows from row to row, since the loop adds and does not delete. A new
    // row must not ask for fewer than the one before it.
    const struct {
        const char* name;
        std::size_t points; // the camera holds this many after the step
        const char* mode;   // data point 175 once the cruise is on
    } cases[] = {
        { "no point", 0, "0" },
        { "one point", 1, "0" },
        { "two points", 2, "1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Points change only while the cruise rests.
        std::optional<Value> written;
        // From the second case on the cruise still runs from the case before, and the camera takes
        // no change to its points then. It is switched off first, and the presenter must have
        // noticed.
        if (cruise->isPTZCruiseOn()) {
            dp->setValue_forDP(Value(false), "174", [&](const Value& v) { written = v; }, nullptr);
            ASSERT_TRUE(until([&] { return written.has_value() && !cruise->isPTZCruiseOn(); }));
            ASSERT_TRUE(until([&] { return page->presenter()->couldOperateFocusPoint(); }));
        }
        // Adds what is missing: nothing in the first case and one point in each of the others. The
        // position is ten times the number already there, so the first lies at 0 and the second at
        // 10.
        while (ptz()["points"].count() < c.points) {
            std::optional<std::optional<NSError>> added;
            camsim->control(kCamera, Value::dict({ { "pan", 10 * int(ptz()["points"].count()) }, { "tilt", 0 } }));
            page->presenter()->addFocusPointWithName("Spot " + std::to_string(ptz()["points"].count() + 1),
                [&](const std::optional<NSError>& error) { added = error; });
            ASSERT_TRUE(until([&] { return added.has_value(); }));
            ASSERT_FALSE(*added) << (*added)->description();
        }
        // The cruise tab keeps its own count. Tapping before it has caught up would test the
        // number of the case before.
        ASSERT_TRUE(until([&] { return cruise->focusCount() == std::int64_t(c.points); })) << "the list follows the camera's report";
        // The cruise rests in memory-point mode.
        written.reset();
        // Memory-point mode is written while the cruise is off, so the choice is there before
        // there are points enough for it. Turning the cruise on must then correct it to "0", or
        // keep "1" with two points.
        dp->setValue_forDP(Value("1"), "175", [&](const Value& v) { written = v; }, nullptr);
        ASSERT_TRUE(until([&] { return written.has_value(); }));
        settle();
        ASSERT_TRUE(UITestDriver::tapView(*cruise->cruiseRow()->switchButton()));
        // Both in one condition, because the cruise may be on a moment before the mode is
        // corrected.
        ASSERT_TRUE(until([&] { return cruise->isPTZCruiseOn() && dp->valueForDP("175").stringValue() == c.mode; }))
            << dp->valueForDP("175").stringValue();
        // The mode passes through "1" at the start, so one look is not enough: after a round trip
        // any write still on its way has been answered, and the value must be the same.
        ASSERT_NO_FATAL_FAILURE(roundTrip());
        EXPECT_EQ(dp->valueForDP("175").stringValue(), c.mode) << "and stays so";
    }
}

TEST_F(CameraLivePageWorldTest, TheSleepOverlaysButtonWakesTheCameraOrStaysAsleepSayingWhy)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    // The order matters: the camera that hears comes first, because the other case holds the
    // clock, and the waits of the first run on real time.
    const struct {
        const char* name;
        bool heard; // the camera hears the wake
    } cases[] = { { "heard", true }, { "not heard", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The camera hears everything while it is put to sleep, so that both cases start from a
        // sleep that really happened.
        camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array() } }));
        // Asleep through the more menu's privacy entry.
        page->privacyAction();
        // Asleep and shown as closed: the overlay has to be the one with the wake button before
        // that is tapped.
        ASSERT_TRUE(until([&] {
            return page->presenter()->isSleep() && page->statusView()->status() == JVCameraStatusViewStatusClosed;
        }));
        settle();
        // The camera becomes deaf to point 105 only now, after the sleep was reached, so that the
        // wake is what fails.
        if (!c.heard) {
            camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array({ "105" }) } }));
            // Last of the cases: the clock is held from here to the test's end.
            ASSERT_NO_FATAL_FAILURE(holdClock());
        }
        ASSERT_TRUE(UITestDriver::tapViewWithText("Turn the camera on"));
        if (c.heard) {
            ASSERT_TRUE(until([&] { return !page->presenter()->isSleep(); }));
            // Waking is quick, but the picture needs a new preview, so this wait is longer than
            // the usual one.
            ASSERT_TRUE(until([&] { return page->statusView()->isHidden() && page->soundButton()->isEnabled(); }, 30))
                << "the picture comes back";
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(timeOut("105"));
        // The refusal may be shown as an error text or found as a label on screen; either one
        // counts as said.
        ASSERT_TRUE(held([&] { return !JXProgressUtils::shownErrorText().empty() || UITestDriver::findViewWithText("The camera did not take the setting"); }))
            << UITestDriver::viewDump();
        // The presenter must not have taken the wake for done when it sent it. Both the state and
        // the overlay stay as they were, so the user can try again.
        EXPECT_TRUE(page->presenter()->isSleep());
        EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusClosed) << "the wake button is still there";
        EXPECT_FALSE(page->statusView()->isHidden());
    }
    camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array() } }));
}

// A lens that does not move says so over the picture, for the start and
// for the stop of a held zoom button.
TEST_F(CameraLivePageWorldTest, AZoomTheCameraDoesNotHearIsToastedOverThePicture)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    auto zoomIn = page->ptzControlView()->zoomInButton();
    ASSERT_TRUE(zoomIn && !zoomIn->isHidden());
    // A short press sends two writes, 163 for the start and 164 for the stop. Each row makes the
    // camera deaf to one of them, so the toast can be traced to that one.
    const struct {
        const char* name;
        const char* deaf;
    } cases[] = { { "start", "163" }, { "stop", "164" } };
    ASSERT_NO_FATAL_FAILURE(holdClock());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto toast = JVCameraToastView::sharedToastView();
        // There is one toast view for the whole app. Taken out of its parent here, its return to
        // one shows a new toast and not the last case's.
        toast->removeFromSuperview();
        camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array({ c.deaf }) } }));
        auto point = UITestDriver::tapPointOfView(*zoomIn);
        ASSERT_TRUE(point);
        auto touch = UITestDriver::touchDown(*point);
        ASSERT_TRUE(touch);
        // Released at once, so both the start and the stop are sent in either case.
        UITestDriver::touchUp(*touch);
        // Moves the held clock to the end of the wait for the one unheard write; the other has
        // been answered normally.
        ASSERT_NO_FATAL_FAILURE(timeOut(c.deaf));
        ASSERT_TRUE(held([&] { return toast->superview() != nullptr; })) << "the write times out unheard";
        EXPECT_EQ(toast->textLabel()->text(), jv_localized("ipc_dp_save_fail"));
        // The toast's middle in the window's coordinates, so that it can be compared with a point
        // worked out from the screen's measures.
        CGPoint shown = toast->convertRect_toView(toast->bounds(), nullptr).center();
        EXPECT_NEAR(shown.x, pictureToastPoint().x, 1);
        EXPECT_NEAR(shown.y, pictureToastPoint().y, 1);
        // The page's own idea of the place must agree with the one worked out here, not just where
        // this toast ended up.
        EXPECT_EQ(page->videoViewCenterPoint(), pictureToastPoint());
    }
    camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array() } }));
}

// Two-way talk is a tap to start and a tap to stop: a spinner on both
// microphone buttons while the camera answers, the speaker turned on, and
// one tip however often the start is refused.
TEST_F(CameraLivePageWorldTest, TwoWayTalkStartsOnATapAndSaysARefusedStartWithOneTip)
{
    std::string path = (dir / "clicks.wav").string();
    ASSERT_TRUE(click_wav::write(path));
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    JVAudioSources::setMicrophoneFactory([path](double, int) { return JVFileAudioSource::fromFile(path, 320); });
    auto& talkModes = JarvoSmartCameraService::sharedService();
    // The talk mode is kept by a shared service under the camera's id, so it outlives the page. It
    // is put back at every way out of the test.
    struct RestoreMode {
        JarvoSmartCameraService& service;
        std::int64_t mode;
        ~RestoreMode() { service.setAudioMode_forCamera(mode, kCamera); }
    } restore { talkModes, talkModes.audioModeForCamera(kCamera) };
    // Set before the page opens, so that the page finds the two-way mode when it sets its
    // microphone up.
    talkModes.setAudioMode_forCamera(2, kCamera);
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(page->presenter()->isTwoWayTalk());
    // The speaker must be off first, or its being on after the start would say nothing.
    ASSERT_TRUE(page->presenter()->isMuted());
    // Both buttons have to spin. The negation used below is therefore true as soon as one of them
    // has stopped.
    auto spinning = [&] {
        return page->micButton()->indecator()->isAnimating()
            && page->fsControlView()->buttonForControl(JVCameraControlMic)->indecator()->isAnimating();
    };
    // Labels on the page that say the tip.
    std::function<int(const UIView&)> tipsIn = [&](const UIView& v) {
        // Counts in the whole tree, going down through the subviews. It is a std::function and not
        // a plain lambda because it calls itself. A number is needed, as a second tip laid exactly
        // over the first would look like one.
        int n = 0;
        if (auto label = dynamic_cast<const UILabel*>(&v))
            n += label->text() == jv_localized("ipc_live_page_talkback_tips");
        for (const auto& part : v.subviews())
            n += tipsIn(*part);
        return n;
    };
    auto tips = [&] { return tipsIn(*page->view()); };

    camsim->control(kCamera, Value::dict({ { "holdAnswers", "talk.start" } }));
    ASSERT_TRUE(UITestDriver::tapView(*page->micButton()));
    // The start has reached the camera and its answer is kept back, so the page is certainly in
    // the middle of starting.
    ASSERT_TRUE(camsim->pump([&] { return camsim->control(kCamera, Value::dict())["held"].intValue() > 0; }));
    settle();
    EXPECT_TRUE(spinning()) << "while the camera has not answered";
    // The tip tells the user that the talk runs, so it must not be there before the camera has
    // agreed.
    EXPECT_EQ(tips(), 0);
    camsim->control(kCamera, Value::dict({ { "releaseAnswers", true } }));
    ASSERT_TRUE(until([&] { return page->presenter()->isTalking() && !spinning(); }));
    ASSERT_TRUE(until([&] { return !page->presenter()->isMuted(); })) << "a two-way talk turns the speaker on";
    EXPECT_EQ(tips(), 1);
    // Here two-way differs from one-way talk, which puts the other tools to rest as long as it
    // lasts.
    EXPECT_TRUE(page->recordButton()->isEnabled()) << "two-way talk leaves the tools usable";
    ASSERT_TRUE(UITestDriver::tapView(*page->micButton()));
    // The second tap ends the talk on the spot, and its tip with it; the camera's report is
    // awaited after that.
    EXPECT_FALSE(page->presenter()->isTalking());
    EXPECT_FALSE(page->twoWayMicTipView());
    EXPECT_EQ(tips(), 0);
    ASSERT_TRUE(camsim->pump([&] {
        auto talk = camsim->reports("talk");
        return !talk.empty() && !talk.back()["on"].boolValue();
    }));

    // Refused twice: each refusal toasted over the picture, one tip for both.
    camsim->control(kCamera, Value::dict({ { "refuseOps", Value::array({ "talk.start" }) } }));
    // Two attempts, because the fault to catch is a second tip added to the first, which one
    // attempt could not show.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        auto toast = JVCameraToastView::sharedToastView();
        toast->removeFromSuperview();
        ASSERT_TRUE(UITestDriver::tapView(*page->micButton()));
        // The toast and the end of the spinner belong together: after the refusal has been said
        // the button must be ready for the next tap.
        ASSERT_TRUE(until([&] { return toast->superview() != nullptr && !spinning(); }, 30));
        EXPECT_FALSE(toast->textLabel()->text().empty());
        CGPoint shown = toast->convertRect_toView(toast->bounds(), nullptr).center();
        EXPECT_NEAR(shown.y, pictureToastPoint().y, 1);
        EXPECT_FALSE(page->presenter()->isTalking());
        // The second attempt depends on this: a button left resting after the refusal would take
        // no tap.
        EXPECT_TRUE(page->micButton()->isEnabled());
        EXPECT_EQ(tips(), 1);
    }
    camsim->control(kCamera, Value::dict({ { "refuseOps", Value::array() } }));
}

// "Cancel" in the recording guard keeps the recording and the page, for
// each way out that asks: the back item, the settings and the cloud page.
TEST_F(CameraLivePageWorldTest, CancelInTheRecordingGuardKeepsTheRecordingAndThePage)
{
    // An album folder and a permission for this test alone, both undone at its end, so the
    // recording neither stops at a question nor ends up among another test's files.
    ScopedCameraAlbum ownAlbum;
    ScopedPhotoLibraryStatus allowed(PHAuthorizationStatus::Authorized);
    cameralive::ScopedEntryRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(UITestDriver::tapView(*page->recordButton()));
    ASSERT_TRUE(until([&] { return page->presenter()->isRecording(); }));
    settle();
    // The same question guards every way out, so it is looked up once and used for its appearing
    // and its going.
    const std::string question = jv_localized("pps_video_shift_tip");
    // One way to leave the page, called as the page's own method. What differs is where it would
    // lead; the answer "Cancel" must have the same effect on each.
    struct Way {
        const char* name;
        std::function<void()> take;
    } ways[] = {
        { "the back item", [&] { page->jv_naviBackItemAction(nullptr); } },
        { "the settings", [&] { page->pushSettingVC(); } },
        { "the cloud page", [&] { page->cloudAction(); } },
    };
    // All the ways use the one recording. Each starts from the state that "Cancel" has to
    // preserve, so a way that broke it would also upset the next.
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        w.take();
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(question) != nullptr; }));
        ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText(jv_localized("cancel")).has_value(); }));
        // The question must have left the screen before the next way is tried; otherwise the next
        // round would find the old one and tap a button that is going.
        ASSERT_TRUE(until([&] {
            settle();
            return UITestDriver::findViewWithText(question) == nullptr;
        }));
        EXPECT_EQ(nav->topViewController(), page) << "the page stays";
        // The recorder stands where the app's own pages are opened; an empty list means that
        // nothing was opened behind the question.
        EXPECT_TRUE(recorder->asked.empty()) << "nothing else is asked for";
        EXPECT_TRUE(page->presenter()->isRecording()) << "the recording goes on";
        EXPECT_TRUE(page->recordingView()->isShowing());
        EXPECT_EQ(page->presenter()->connectState(), JVCameraConnectStateConnected);
    }
    // The file still grows: the camera's frames go on into it.
    auto frames = camsim->reports("frame").size();
    // Ten more frames than before have been sent, and the recording still runs: it was not stopped
    // in silence by one of the cancelled questions.
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= frames + 10; }));
    EXPECT_TRUE(page->presenter()->isRecording());
    // Ends the recording in the regular way and waits for its entrance, so that the file is closed
    // while the test's album folder still exists.
    ASSERT_TRUE(UITestDriver::tapView(*page->recordButton()));
    ASSERT_TRUE(until([&] { return !page->presenter()->isRecording() && !page->flashViewQueue().empty(); }));
}

namespace {

// The microphone of these tests plays two clicks; the talk mode is put back.
struct TalkSetUp {
    // Declared before `mode`, because members are set up in the order of their declaration and the
    // mode is looked up with this id.
    std::string camera;
    std::int64_t mode;
    // Remembers the camera's talk mode and installs the microphone. It is created before the page
    // opens, and being a local it is undone at the end of the test body, before the page is torn
    // down.
    TalkSetUp(std::string devId, const std::string& wav)
        : camera(std::move(devId))
        , mode(JarvoSmartCameraService::sharedService().audioModeForCamera(camera))
    {
        JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
        // The path is copied into the factory, which is called long after this constructor's
        // argument is gone.
        JVAudioSources::setMicrophoneFactory([wav](double, int) { return JVFileAudioSource::fromFile(wav, 320); });
    }
    ~TalkSetUp()
    {
        JVAudioSources::setMicrophoneFactory(nullptr);
        // Written back even when the test did not change it, so a test may switch modes as it
        // likes.
        JarvoSmartCameraService::sharedService().setAudioMode_forCamera(mode, camera);
    }
};

} // namespace

// The camera heard the talk end: its last report of the talk is "off".
#define EXPECT_CAMERA_TALK_ENDS()                                                                \
    EXPECT_TRUE(camsim->pump([&] {                                                              \
        auto talk = camsim->reports("talk");                                                    \
        return !talk.empty() && !talk.back()["on"].boolValue();                                 \
    })) << "the camera hears the talk end"

// Let go while the camera is still starting a one-way talk: the talk ends
// as soon as the start is answered, and the speaker it turned off stays off.
TEST_F(CameraLivePageWorldTest, ALetGoWhileTheTalkStartsEndsItAsTheStartIsAnswered)
{
    std::string path = (dir / "clicks.wav").string();
    ASSERT_TRUE(click_wav::write(path));
    TalkSetUp talk(kCamera, path);
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_FALSE(page->presenter()->isTwoWayTalk());
    ASSERT_TRUE(UITestDriver::tapView(*page->soundButton()));
    // The speaker is on before the talk, so that its being off at the end can be put down to the
    // start of the talk.
    ASSERT_TRUE(until([&] { return !page->presenter()->isMuted(); }));
    // Keeps a failed step from leaving the talk's answer with camsim while the page is being torn
    // down.
    struct LetGo {
        CamSimProcess* camsim;
        ~LetGo() { camsim->control(kCamera, Value::dict({ { "releaseAnswers", true } })); }
    } letGo { camsim.get() };
    auto held = [&] { return camsim->control(kCamera, Value::dict())["held"].intValue(); };
    camsim->control(kCamera, Value::dict({ { "holdAnswers", "talk.start" } }));
    auto point = UITestDriver::tapPointOfView(*page->micButton());
    ASSERT_TRUE(point);
    auto touch = UITestDriver::touchDown(*point);
    ASSERT_TRUE(touch);
    // A held start means that the press has lasted long enough and the request is at the camera. A
    // release before that would not be the case this test is about.
    ASSERT_TRUE(until([&] { return held() > 0; })) << "the start waits for the camera";
    UITestDriver::touchUp(*touch);
    settle();
    // The release alone does not end the spinner: the camera has not answered yet, and there is no
    // talk to stop before it does.
    EXPECT_TRUE(page->micLoadingView()) << "still starting";
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_errmsg_request_stopped"))) << "a release is no error";
    // Counts the "on" reports so far, so that the talk of this press can be recognised as one
    // more.
    std::size_t ons = 0;
    for (const auto& r : camsim->reports("talk"))
        ons += r["on"].boolValue();
    camsim->control(kCamera, Value::dict({ { "releaseAnswers", true } }));
    ASSERT_TRUE(until([&] { return !page->micLoadingView(); }));
    EXPECT_FALSE(page->presenter()->isTalking()) << "ended as it started";
    EXPECT_FALSE(page->talkBadge());
    EXPECT_TRUE(page->micButton()->isEnabled());
    // The camera must have started this talk before its end is looked for. Otherwise the next
    // check could be met by an "off" from earlier, or hold although nothing was sent.
    ASSERT_TRUE(camsim->pump([&] {
        std::size_t now = 0;
        for (const auto& r : camsim->reports("talk"))
            now += r["on"].boolValue();
        return now > ons;
    })) << "the camera took the talk";
    EXPECT_CAMERA_TALK_ENDS();
    ASSERT_TRUE(until([&] { return page->presenter()->isMuted(); })) << "the start turned the speaker off";
    // After the round trip anything the page had sent to turn the speaker on again would have been
    // answered, so being muted is final and not a passing state.
    ASSERT_NO_FATAL_FAILURE(roundTrip());
    EXPECT_TRUE(page->presenter()->isMuted()) << "and it stays off";
    EXPECT_EQ(page->soundButton()->accessibilityIdentifier(), "jarvo_ipc_speaker_off");
}

// The sound tool during a one-way talk ends the talk first, then turns the
// speaker on.
TEST_F(CameraLivePageWorldTest, TheSoundToolDuringAOneWayTalkEndsTheTalkFirst)
{
    std::string path = (dir / "clicks.wav").string();
    ASSERT_TRUE(click_wav::write(path));
    TalkSetUp talk(kCamera, path);
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_FALSE(page->presenter()->isTwoWayTalk());
    // Muted at the start: the sound that comes on below is then the work of the tool alone.
    ASSERT_TRUE(page->presenter()->isMuted());
    auto point = UITestDriver::tapPointOfView(*page->micButton());
    ASSERT_TRUE(point);
    auto touch = UITestDriver::touchDown(*point);
    ASSERT_TRUE(touch);
    // The badge is awaited with the talk, so that its absence right after the tool was used means
    // it was taken away.
    ASSERT_TRUE(until([&] { return page->presenter()->isTalking() && page->talkBadge(); }));
    // Called directly while the finger stays on the microphone, as the press is what keeps the
    // one-way talk going.
    page->soundAction();
    EXPECT_FALSE(page->presenter()->isTalking()) << "the talk ends first";
    EXPECT_FALSE(page->talkBadge());
    // Two conditions for one change: the presenter knows the sound is on, and the button shows it.
    // The talk was already over at this point, as the check before the wait has seen.
    ASSERT_TRUE(until([&] {
        return !page->presenter()->isMuted() && page->soundButton()->accessibilityIdentifier() == "jarvo_ipc_speaker_on";
    })) << "then the speaker comes on";
    EXPECT_CAMERA_TALK_ENDS();
    // The finger lifts after the tool has ended the talk. This late release must not end it a
    // second time or put the speaker back to off.
    UITestDriver::touchUp(*touch);
    settle();
    EXPECT_FALSE(page->presenter()->isTalking());
    EXPECT_FALSE(page->presenter()->isMuted());
}

// Any talk ends when the app goes to the background; a one-way talk also
// when the camera's link is lost.
TEST_F(CameraLivePageWorldTest, ATalkEndsInTheBackgroundAndWhenTheLinkIsLost)
{
    std::string path = (dir / "clicks.wav").string();
    ASSERT_TRUE(click_wav::write(path));
    TalkSetUp talk(kCamera, path);
    ASSERT_NO_FATAL_FAILURE(openLive());
    auto& center = NSNotificationCenter::defaultCenter();
    // The way the talk is held and the way it is interrupted. The lost link comes last, because
    // after it the page is not brought back to a playing picture.
    struct Case {
        const char* name;
        std::int64_t mode;
        bool lostLink;
    } cases[] = {
        { "one-way, to the background", 1, false },
        { "two-way, to the background", 2, false },
        { "one-way, the link lost", 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JarvoSmartCameraService::sharedService().setAudioMode_forCamera(c.mode, kCamera);
        // The mode changes while the page is open, so the page has to be told to read it again;
        // otherwise the button would still work as in the case before.
        page->updateMicState();
        // Stays empty in two-way mode, where a tap has already been released. In one-way mode it
        // is the finger that is still down when the talk is interrupted.
        std::shared_ptr<UITouch> touch;
        if (c.mode == 2) {
            ASSERT_TRUE(UITestDriver::tapView(*page->micButton()));
        } else {
            auto point = UITestDriver::tapPointOfView(*page->micButton());
            ASSERT_TRUE(point);
            auto down = UITestDriver::touchDown(*point);
            ASSERT_TRUE(down);
            touch = *down;
        }
        // Talking once the camera has answered the start.
        ASSERT_TRUE(until([&] { return page->presenter()->isTalking() && (c.mode == 2 ? page->twoWayMicTipView() : page->talkBadge()); }));
        settle();
        if (c.lostLink) {
            // The camera goes silent without saying goodbye. The phone finds out by itself after a
            // while, which is why the wait below gets 30 s.
            camsim->control(kCamera, Value::dict({ { "disconnect", true } }));
            ASSERT_TRUE(until([&] {
                settle();
                return page->presenter()->connectState() != JVCameraConnectStateConnected;
            }, 30)) << "the camera's silence ends its link";
        } else {
            // No wait follows: the checks after it expect the talk to end within the notification
            // itself.
            center.post(UIApplicationDidEnterBackgroundNotification);
        }
        EXPECT_FALSE(page->presenter()->isTalking());
        // The presenter's talk and the page's pressed state are kept apart. If the second stayed,
        // the page would go on showing or resuming a talk that is over.
        EXPECT_FALSE(page->isTalkPressed()) << "the page's talk ends too, not the camera's alone";
        EXPECT_FALSE(page->talkBadge());
        EXPECT_FALSE(page->micLoadingView());
        if (c.lostLink || c.mode == 2) {
            EXPECT_FALSE(page->twoWayMicTipView());
        }
        // A camera out of reach hears no end; its session goes instead.
        if (!c.lostLink) {
            EXPECT_CAMERA_TALK_ENDS();
        }
        // The finger lifts once the talk is gone. settle() then gives a wrongly started talk the
        // time to show.
        if (touch)
            UITestDriver::touchUp(touch);
        settle();
        EXPECT_FALSE(page->presenter()->isTalking()) << "the release starts nothing";
        if (c.lostLink) {
            // Lets the camera be reached again for the teardown; no picture is awaited, as this is
            // the last case.
            camsim->control(kCamera, Value::dict({ { "reconnect", true } }));
            continue;
        }
        center.post(UIApplicationWillEnterForegroundNotification);
        // The next case begins on a playing page, so the picture and the tools must be back before
        // the mode is changed.
        ASSERT_TRUE(until([&] {
            window->layoutIfNeeded();
            return page->statusView()->isHidden() && page->soundButton()->isEnabled();
        })) << "back in front, the picture comes again";
    }
}

// A recording whose stop fails (the album cannot list the file): the
// spinner stops, the button and the other tools come back, the failure
// is toasted over the picture and no album entrance shows.
TEST_F(CameraLivePageWorldTest, ARecordingWhoseStopFailsSaysSoAndShowsNoEntrance)
{
    ScopedCameraAlbum ownAlbum;
    ScopedPhotoLibraryStatus allowed(PHAuthorizationStatus::Authorized);
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(UITestDriver::tapView(*page->recordButton()));
    // isRecording() alone can be true while the button is still busy starting, and a tap on it
    // then would not stop the recording.
    ASSERT_TRUE(until([&] { return page->presenter()->isRecording() && !page->recordButton()->isLoading(); }));
    auto frames = camsim->reports("frame").size();
    // Some frames are needed for a file worth saving, so that the stop fails for the blocked
    // catalogue and not because the recording is empty.
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= frames + 10; })) << "something recorded";
    settle();
    ASSERT_TRUE(page->recordingView()->isShowing());
    // A folder holding a file where the recording's day catalogue would be
    // written: the recording cannot be listed in the album.
    std::string day;
    // The day comes from the recording's own file name and not from today's date, which could have
    // changed since the start. The first ten characters are the date: a name beginning
    // "2026_12_28" gives the catalogue "2026-12-28" once the underscores are replaced.
    for (const auto& entry : std::filesystem::directory_iterator(album.photoDirectoryPath()))
        if (entry.path().extension() == ".mp4")
            day = entry.path().stem().string().substr(0, 10);
    // An empty string here means that no recording was found in the folder, and the block below
    // would be put in the wrong place.
    ASSERT_EQ(day.size(), 10u) << "the recording's file is in the album's folder";
    std::replace(day.begin(), day.end(), '_', '-');
    std::filesystem::path catalogue = std::filesystem::path(album.photoDirectoryPath()) / JarvoCameraPhotoStorage::kCatalogFolder / day;
    // Writing a file below the catalogue's path makes that path a folder, so the album cannot
    // write its file of the same name when the recording stops.
    testsupport::writeFile(catalogue / "blocked", "a folder where the catalogue would be");

    auto toast = JVCameraToastView::sharedToastView();
    // Takes away a toast that may be left from earlier; the one found afterwards then belongs to
    // the failed stop.
    toast->removeFromSuperview();
    ASSERT_TRUE(UITestDriver::tapView(*page->recordButton()));
    // The recording has to end although saving fails. Both the state and the button's spinner are
    // awaited, because a spinner that went on would leave the tool unusable.
    ASSERT_TRUE(until([&] { return !page->presenter()->isRecording() && !page->recordButton()->isLoading(); }, 30));
    settle();
    ASSERT_TRUE(toast->superview()) << "the failure is said";
    EXPECT_FALSE(toast->textLabel()->text().empty());
    // The toast view is also used for good news, so its being shown is not enough: it must not say
    // that the video was saved.
    EXPECT_NE(toast->textLabel()->text(), jv_localized("ipc_panel_v3_video_saved"));
    CGPoint shown = toast->convertRect_toView(toast->bounds(), nullptr).center();
    EXPECT_NEAR(shown.x, pictureToastPoint().x, 1);
    EXPECT_NEAR(shown.y, pictureToastPoint().y, 1) << "over the picture";
    EXPECT_TRUE(page->flashViewQueue().empty()) << "no album entrance";
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_panel_v3_video_saved")));
    EXPECT_TRUE(page->recordButton()->isEnabled());
    // The identifier shows the button reset to "off" from the real state, not left at the picture
    // it had while recording.
    EXPECT_EQ(page->recordButton()->accessibilityIdentifier(), "jarvo_ipc_record_off") << "the state is read again";
    EXPECT_FALSE(page->recordingView()->isShowing());
    EXPECT_TRUE(page->snapButton()->isEnabled()) << "the other tools come back";
    // The failure concerns the album alone; the link to the camera and the live picture go on.
    EXPECT_EQ(page->presenter()->connectState(), JVCameraConnectStateConnected);
}
