// The grid's hold-to-talk against camsim, with the microphone's access in
// each state the user can leave it: the talk reaches the camera only while
// the finger is down, a prompt answered after the finger has lifted starts
// nothing, and a press the system cancels (a call, a gesture taking over)
// gives the tiles and the tools back like a release. The snapshot asks
// for the photo library first.

#include "features/camera/grid/JVMultiCameraViewController.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/audio/JVFileAudioSource.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "uikit/core/alert/JVAlertView.h"
#include "tests/features/camera/grid/MultiCameraWorldFixture.h"
#include "tests/support/ClickWav.h"

namespace {

using Mic = JVMicrophonePermission::State;

class MultiCameraTalkWorldTest : public MultiCameraWorldFixture {
protected:
    void SetUp() override
    {
        MultiCameraWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::string path = (dir / "clicks.wav").string();
        ASSERT_TRUE(click_wav::write(path));
        JVAudioSources::setMicrophoneFactory([path](double, int) { return JVFileAudioSource::fromFile(path, 320); });
        openWindow();
        grid = std::make_shared<JVMultiCameraViewController>();
        grid->setHomeId(homeId);
        nav->pushViewController(grid, false);
        ASSERT_TRUE(until([&] {
            window->layoutIfNeeded();
            auto camera = grid->currentCamera();
            return camera && camera->isPreviewing() && grid->micButton()->isEnabled();
        }));
    }
    void TearDown() override
    {
        if (grid)
            grid->disconnectAll();
        grid.reset();
        closeWindow();
        JVAudioSources::setMicrophoneFactory(nullptr);
        JVMicrophonePermission::setState(Mic::Undetermined);
        JVMicrophonePermission::setPromptAnswer(true);
        MultiCameraWorldFixture::TearDown();
    }
    std::size_t talksOn()
    {
        std::size_t on = 0;
        for (const auto& r : camsim->reports("talk"))
            on += r["on"].boolValue() ? 1 : 0;
        return on;
    }
    bool cameraTalks()
    {
        auto talk = camsim->reports("talk");
        return !talk.empty() && talk.back()["on"].boolValue();
    }
    // Everything a press holds is given back (the sound button may still
    // be turning the speaker on: the round trip waits for it).
    void expectToolsBack()
    {
        EXPECT_TRUE(grid->collectionView()->isUserInteractionEnabled()) << "the tiles take touches";
        for (const auto& b : { grid->snapButton(), grid->recordButton(), grid->micButton() })
            EXPECT_TRUE(b->isEnabled()) << b->accessibilityIdentifier();
        EXPECT_TRUE(grid->fullScreenButton()->isEnabled());
        EXPECT_FALSE(grid->waitingOverlay());
        EXPECT_FALSE(grid->talkOverlay());
        EXPECT_FALSE(grid->currentCamera()->isTalking());
    }
    // A sound tap goes to the camera after anything the page sent before
    // it: once camsim reports it, a talk asked for earlier has been heard.
    void roundTrip()
    {
        std::size_t audio = camsim->reports("audio").size();
        ASSERT_TRUE(until([&] { return grid->soundButton()->isEnabled(); }));
        ASSERT_TRUE(UITestDriver::tapView(*grid->soundButton()));
        ASSERT_TRUE(camsim->pump([&] { return camsim->reports("audio").size() > audio && grid->soundButton()->isEnabled(); }));
    }
    std::shared_ptr<UITouch> press()
    {
        auto point = UITestDriver::tapPointOfView(*grid->micButton());
        EXPECT_TRUE(point);
        auto touch = point ? UITestDriver::touchDown(*point) : nullptr;
        EXPECT_TRUE(touch);
        return touch ? *touch : nullptr;
    }

    std::shared_ptr<JVMultiCameraViewController> grid;
};

} // namespace

// How the press ends, and whether the camera heard the user in between.
enum class PressEnd { LiftBeforeAnyAnswer, CancelBeforeAnyAnswer, HoldThenLift, HoldThenCancel };

struct GridTalkCase {
    const char* name;
    Mic access;
    bool promptAllows;
    PressEnd end;
    bool talks;
    // The camera's speaker as the user left it before the press.
    bool speakerOnBefore;
};

TEST_F(MultiCameraTalkWorldTest, TheCameraHearsTheUserOnlyWhileTheMicIsHeld)
{
    const GridTalkCase cases[] = {
        { "granted, speaker on, held then lifted", Mic::Granted, true, PressEnd::HoldThenLift, true, true },
        { "granted, muted, held then lifted", Mic::Granted, true, PressEnd::HoldThenLift, true, false },
        { "asked, allowed while held", Mic::Undetermined, true, PressEnd::HoldThenLift, true, false },
        { "asked, allowed after the lift", Mic::Undetermined, true, PressEnd::LiftBeforeAnyAnswer, false, true },
        { "asked, refused", Mic::Undetermined, false, PressEnd::HoldThenLift, false, false },
        { "granted, press cancelled while talking", Mic::Granted, true, PressEnd::HoldThenCancel, true, true },
        { "asked, press cancelled before the answer", Mic::Undetermined, true, PressEnd::CancelBeforeAnyAnswer, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JVMicrophonePermission::setState(c.access);
        JVMicrophonePermission::setPromptAnswer(c.promptAllows);
        if (grid->currentCamera()->isMuted() == c.speakerOnBefore) {
            ASSERT_NO_FATAL_FAILURE(roundTrip());
        }
        ASSERT_TRUE(until([&] { return grid->currentCamera()->isMuted() == !c.speakerOnBefore; }));
        std::size_t before = talksOn();
        auto touch = press();
        ASSERT_TRUE(touch);
        EXPECT_TRUE(grid->waitingOverlay()) << "the press shows the waiting overlay at once";
        auto ground = grid->micButton()->backgroundColor();
        ASSERT_TRUE(ground) << "the held mic shows its ground";
        EXPECT_DOUBLE_EQ(ground->alpha(), 0.1);
        EXPECT_FALSE(grid->collectionView()->isUserInteractionEnabled());
        for (const auto& b : { grid->soundButton(), grid->snapButton(), grid->recordButton() })
            EXPECT_FALSE(b->isEnabled()) << b->accessibilityIdentifier() << " waits for the talk";
        EXPECT_FALSE(grid->fullScreenButton()->isEnabled()) << "no turn while talking";
        if (c.end == PressEnd::LiftBeforeAnyAnswer || c.end == PressEnd::CancelBeforeAnyAnswer) {
            // The prompt's answer is still on its way when the finger lifts.
            if (c.end == PressEnd::CancelBeforeAnyAnswer)
                window->sendTouches({ touch }, UITouchPhase::Cancelled);
            else
                UITestDriver::touchUp(touch);
        } else if (c.talks) {
            ASSERT_TRUE(until([&] { return grid->talkOverlay() && cameraTalks(); }));
            EXPECT_TRUE(until([&] { return grid->currentCamera()->isMuted(); })) << "the camera's speaker is quiet while the user talks";
            EXPECT_TRUE(grid->talkOverlay()) << "still talking";
            EXPECT_FALSE(grid->shouldAutorotate()) << "the phone does not turn the page while the user talks";
            EXPECT_FALSE(grid->snapButton()->isEnabled());
            EXPECT_FALSE(grid->collectionView()->isUserInteractionEnabled());
            if (c.end == PressEnd::HoldThenCancel)
                window->sendTouches({ touch }, UITouchPhase::Cancelled);
            else
                UITestDriver::touchUp(touch);
            ASSERT_TRUE(camsim->pump([&] { return !cameraTalks(); }));
            ASSERT_TRUE(until([&] { return !grid->currentCamera()->isMuted(); })) << "the speaker is on after every talk";
        } else {
            NSRunLoop::runUntilIdle();
            EXPECT_FALSE(grid->talkOverlay());
            UITestDriver::touchUp(touch);
        }
        NSRunLoop::runUntilIdle();
        expectToolsBack();
        EXPECT_TRUE(grid->shouldAutorotate());
        auto released = grid->micButton()->backgroundColor();
        EXPECT_TRUE(!released || released->alpha() == 0) << "the ground goes with the finger";
        // A late answer of the camera or the prompt starts nothing either.
        ASSERT_NO_FATAL_FAILURE(roundTrip());
        expectToolsBack();
        EXPECT_EQ(talksOn(), before + (c.talks ? 1 : 0)) << "talks the camera heard";
        EXPECT_TRUE(camsim->pump([&] { return !cameraTalks(); })) << "the camera is left talking";
    }
}

TEST_F(MultiCameraTalkWorldTest, ACancelledPressGivesTheTilesAndToolsBackBeforeTheCameraAnswers)
{
    JVMicrophonePermission::setState(Mic::Granted);
    auto touch = press();
    ASSERT_TRUE(touch);
    // The system takes the touch away before the camera has answered.
    window->sendTouches({ touch }, UITouchPhase::Cancelled);
    expectToolsBack();
    NSRunLoop::runUntilIdle();
    ASSERT_NO_FATAL_FAILURE(roundTrip());
    expectToolsBack();
    // A start the camera took before the cancel reached it is stopped once
    // its answer comes, which may be after the sound switch's.
    EXPECT_TRUE(camsim->pump([&] { return !cameraTalks(); })) << "the camera is left talking";
    EXPECT_FALSE(UITestDriver::findViewWithText("stopped")) << "letting go is no fault to report";
}

TEST_F(MultiCameraTalkWorldTest, ADeniedMicrophoneOffersTheSettingsAndTalksNot)
{
    JVMicrophonePermission::setState(Mic::Denied);
    std::size_t before = talksOn();
    auto touch = press();
    ASSERT_TRUE(touch);
    ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("Allow the microphone in the settings to talk to the camera")); }, 5))
        << "the settings tip";
    UITestDriver::touchUp(touch);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    expectToolsBack();
    ASSERT_NO_FATAL_FAILURE(roundTrip());
    EXPECT_EQ(talksOn(), before);
}

// The snapshot asks for the photo library first: taken only when access
// allows, the settings tip when it is denied, nothing when refused.
TEST_F(MultiCameraTalkWorldTest, ASnapshotAsksForPhotoAccessFirstAndIsTakenOnlyWhenAllowed)
{
    std::filesystem::create_directories(dir / "documents");
    JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory((dir / "documents").string());
    struct Case {
        const char* name;
        PHAuthorizationStatus access, answer;
        bool taken, tip;
    };
    const Case cases[] = {
        { "allowed before", PHAuthorizationStatus::Authorized, PHAuthorizationStatus::Authorized, true, false },
        { "asked, allowed", PHAuthorizationStatus::NotDetermined, PHAuthorizationStatus::Authorized, true, false },
        { "asked, refused", PHAuthorizationStatus::NotDetermined, PHAuthorizationStatus::Denied, false, false },
        { "denied in the settings", PHAuthorizationStatus::Denied, PHAuthorizationStatus::Authorized, false, true },
        { "restricted", PHAuthorizationStatus::Restricted, PHAuthorizationStatus::Authorized, false, true },
    };
    std::string devId = grid->currentCamera()->devId();
    // A picture to take: the selected camera's frames are being drawn.
    std::size_t index = 0;
    while (index < cameras.size() && cameras[index].devId != devId)
        ++index;
    ASSERT_LT(index, cameras.size());
    ASSERT_TRUE(camsim->pump([&] { return framesOf(index) >= 5; }));
    settle();
    auto pictures = [&] {
        std::size_t n = 0;
        for (const auto& day : JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(devId))
            n += day.dataItems.size();
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        PHPhotoLibrary::setAuthorizationStatus(c.access);
        PHPhotoLibrary::setPromptAnswer(c.answer);
        std::size_t before = pictures();
        ASSERT_TRUE(UITestDriver::tapView(*grid->snapButton()));
        if (c.taken) {
            ASSERT_TRUE(until([&] { return pictures() > before; }, 10)) << "the picture is in the album";
            EXPECT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("The photo was saved to the album")); }));
        } else {
            settle();
            EXPECT_EQ(pictures(), before);
        }
        EXPECT_EQ(bool(UITestDriver::findViewWithText("Allow access to photos in the settings to save pictures and videos")), c.tip);
        if (c.tip) {
            ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
            settle();
        }
    }
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
    PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Authorized);
    JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({});
}
