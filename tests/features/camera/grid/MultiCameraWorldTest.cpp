// The grid against camsim and the local cloud: five cameras, four on the
// first page. Only the page shown links to its cameras and streams; a
// swipe keeps the first page's links but stops their pictures; a double
// tap shows one camera. The live tiles held at one time are the
// reference pictures of both views and of the landscape mask. The sound
// button spins, held, while camsim keeps the camera's answer.

#include "features/camera/grid/JVCameraPlayViewCollectionViewCell.h"
#include "features/camera/grid/JVMultiCameraViewController.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/camera/grid/MultiCameraWorldFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// 2026-12-28 10:00:00 UTC: what the held pictures' clocks show.
constexpr std::int64_t kHeldMs = 1798452000000;

class MultiCameraWorldTest : public MultiCameraWorldFixture {
protected:
    void SetUp() override
    {
        MultiCameraWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        openWindow();
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (grid)
            grid->disconnectAll();
        grid.reset();
        UIDevice::currentDevice()->reset(); // a turned test leaves the phone upright
        closeWindow();
        MultiCameraWorldFixture::TearDown();
    }
    // The camera of tile i.
    std::size_t cameraOf(std::size_t tile)
    {
        const auto& id = grid->deviceList()[tile]->devId();
        for (std::size_t i = 0; i < cameras.size(); ++i)
            if (cameras[i].devId == id)
                return i;
        ADD_FAILURE() << id;
        return 0;
    }
    bool tilePlays(std::size_t tile)
    {
        auto camera = grid->cameraAtIndex(long(tile));
        return camera && camera->isPreviewing() && grid->playViewAtIndex(long(tile))->statusView()->isHidden();
    }
    // Waits until each listed camera has sent `count` more frames.
    bool framesFlow(const std::vector<std::size_t>& tiles, std::size_t count)
    {
        std::vector<std::size_t> before;
        for (auto t : tiles)
            before.push_back(framesOf(cameraOf(t)));
        return camsim->pump([&] {
            for (std::size_t k = 0; k < tiles.size(); ++k)
                if (framesOf(cameraOf(tiles[k])) < before[k] + count)
                    return false;
            return true;
        });
    }

    // The phone on its side: the screen and the window turn, then the page
    // hears the interface turn (once more when a control turned it first).
    void turn(bool landscape)
    {
        CGRect bounds = landscape ? CGRect::make(0, 0, 667, 375) : CGRect::make(0, 0, 375, 667);
        UIScreen::mainScreen()->setBounds(bounds);
        window->setFrame(bounds);
        window->layoutIfNeeded();
        if (landscape != grid->isFullScreen())
            grid->fullscreenAction();
        else
            grid->statusBarOrientationChanged();
        settle();
    }

    std::shared_ptr<JVMultiCameraViewController> grid;
};

} // namespace

TEST_F(MultiCameraWorldTest, OnlyThePageShownLinksAndPlays)
{
    for (const auto& c : cameras)
        camsim->control(c.devId, Value::dict({ { "hold", kHeldMs } }));
    grid = std::make_shared<JVMultiCameraViewController>();
    grid->setHomeId(homeId);
    ASSERT_EQ(grid->deviceList().size(), 5u);
    nav->pushViewController(grid, false);
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return tilePlays(0) && tilePlays(1) && tilePlays(2) && tilePlays(3);
    }));
    EXPECT_TRUE(grid->soundButton()->isEnabled()) << "the selected tile plays";
    EXPECT_TRUE(UITestDriver::findViewWithText(grid->deviceList()[0]->name()));
    for (std::size_t tile = 0; tile < 4; ++tile)
        EXPECT_EQ(sessions(cameraOf(tile)), 1) << "tile " << tile;
    EXPECT_EQ(sessions(cameraOf(4)), 0) << "the second page stays unlinked";
    EXPECT_FALSE(grid->cameraAtIndex(4)->isConnected());
    ASSERT_TRUE(framesFlow({ 0, 1, 2, 3 }, 10));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/grid/reference",
        "grid_four_held", testsupport::kVideoPictureLevels));

    // The second page: its tile links and plays; the first page's links stay.
    CGRect f = grid->collectionView()->frame();
    double y = f.origin.y + f.size.height / 2;
    ASSERT_TRUE(UITestDriver::drag({ f.size.width - 20, y }, { 20, y }, 10, 0.2));
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return grid->currentPage() == 1 && tilePlays(4);
    }));
    EXPECT_EQ(grid->selectedIndex(), 4u);
    EXPECT_TRUE(UITestDriver::findViewWithText(grid->deviceList()[4]->name()));
    ASSERT_TRUE(until([&] {
        for (std::size_t tile = 0; tile < 4; ++tile)
            if (grid->cameraAtIndex(long(tile))->isPreviewing())
                return false;
        return true;
    })) << "the first page's pictures stop";
    for (std::size_t tile = 0; tile < 5; ++tile)
        EXPECT_EQ(sessions(cameraOf(tile)), 1) << "tile " << tile;

    // A double tap on the tile: one camera on the page.
    auto cell = std::dynamic_pointer_cast<JVCameraPlayViewCollectionViewCell>(
        grid->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(4, 0)));
    ASSERT_TRUE(cell);
    cell->doubleTapAction();
    settle();
    EXPECT_EQ(grid->pageSize(), 1u);
    EXPECT_TRUE(tilePlays(4));
    ASSERT_TRUE(framesFlow({ 4 }, 10));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/grid/reference",
        "grid_one_held", testsupport::kVideoPictureLevels));
}

TEST_F(MultiCameraWorldTest, SoundAndRecordingActOnTheSelectedTileOnly)
{
    grid = std::make_shared<JVMultiCameraViewController>();
    grid->setHomeId(homeId);
    nav->pushViewController(grid, false);
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return tilePlays(0) && tilePlays(1) && grid->soundButton()->isEnabled();
    }));
    auto first = grid->cameraAtIndex(0), second = grid->cameraAtIndex(1);
    auto shows = [](const std::shared_ptr<JVCameraFuncLoadingButton>& button, const char* picture) {
        return button->imageForState(UIControlStateNormal) == jv_ipc_panel_imageNamed(picture);
    };
    EXPECT_TRUE(first->isMuted());
    EXPECT_TRUE(shows(grid->soundButton(), "jv_camera_tool_soundoff_normal"));
    EXPECT_TRUE(shows(grid->snapButton(), "jv_camera_tool_snapshoot_normal"));
    EXPECT_TRUE(shows(grid->micButton(), "jv_camera_oneWay_mic"));
    EXPECT_TRUE(shows(grid->recordButton(), "jv_camera_tool_recordoff_normal"));
    ASSERT_TRUE(UITestDriver::tapView(*grid->soundButton()));
    // The button follows the camera's answer.
    ASSERT_TRUE(until([&] { return !first->isMuted() && grid->soundButton()->accessibilityIdentifier() == "jarvo_ipc_unmute"; }));
    EXPECT_TRUE(shows(grid->soundButton(), "jv_camera_tool_soundon_normal"));

    // Another tile: the first falls silent, the button shows the new one muted.
    auto cell = grid->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(1, 0));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(UITestDriver::tapView(*cell));
    ASSERT_TRUE(until([&] { return first->isMuted(); }));
    EXPECT_EQ(grid->selectedIndex(), 1u);
    EXPECT_EQ(grid->soundButton()->accessibilityIdentifier(), "jarvo_ipc_mute");
    EXPECT_TRUE(second->isMuted());

    // A recording holds the tiles and the other tools until it stops.
    ASSERT_TRUE(UITestDriver::tapView(*grid->recordButton()));
    ASSERT_TRUE(until([&] { return second->isRecording() && grid->recordButton()->isEnabled(); }));
    EXPECT_FALSE(grid->snapButton()->isEnabled());
    EXPECT_FALSE(grid->collectionView()->isUserInteractionEnabled());
    EXPECT_TRUE(grid->playViewAtIndex(1)->recordingView()->isShowing());
    EXPECT_TRUE(shows(grid->recordButton(), "jv_camera_tool_recordon_normal"));
    EXPECT_TRUE(grid->fullScreenButton()->isEnabled()) << "a recording may still turn to full screen";
    ASSERT_TRUE(framesFlow({ 1 }, 10));
    ASSERT_TRUE(UITestDriver::tapView(*grid->recordButton()));
    ASSERT_TRUE(until([&] { return !second->isRecording() && grid->recordButton()->isEnabled(); }));
    EXPECT_TRUE(shows(grid->recordButton(), "jv_camera_tool_recordoff_normal"));
    EXPECT_TRUE(grid->snapButton()->isEnabled());
    EXPECT_TRUE(grid->collectionView()->isUserInteractionEnabled());
    EXPECT_FALSE(grid->playViewAtIndex(1)->recordingView()->isShowing());
    ASSERT_TRUE(second->lastAlbumRecording()) << "the recording went to the album";
}

// Asked before a recording ends: "Confirm" answers yes only once the file
// is closed, "cancel" no with the recording going on; with nothing
// recording the answer is yes at once.
TEST_F(MultiCameraWorldTest, TheRecordingAlertAnswersOnlyOnceTheFileIsClosed)
{
    grid = std::make_shared<JVMultiCameraViewController>();
    grid->setHomeId(homeId);
    nav->pushViewController(grid, false);
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return tilePlays(0) && grid->recordButton()->isEnabled();
    }));
    auto camera = grid->currentCamera();
    struct Case {
        const char* name;
        bool recording;
        const char* tap; // the alert's button, none when no alert is due
        bool answer;
    };
    const Case cases[] = {
        { "nothing records", false, nullptr, true },
        { "recording, cancelled", true, "cancel", false },
        { "recording, confirmed", true, "Confirm", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.recording && !camera->isRecording()) {
            ASSERT_TRUE(UITestDriver::tapView(*grid->recordButton()));
            ASSERT_TRUE(until([&] { return camera->isRecording() && grid->recordButton()->isEnabled(); }));
            ASSERT_TRUE(framesFlow({ 0 }, 5));
        }
        std::optional<bool> answer;
        bool recordingAtAnswer = false;
        grid->showRecordingAlert([&](bool goOn) {
            answer = goOn;
            recordingAtAnswer = camera->isRecording();
        });
        if (!c.tap) {
            ASSERT_TRUE(answer);
            EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")));
        } else {
            EXPECT_FALSE(answer) << "the user decides first";
            ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("Stop the recording and save it?")); }));
            settle();
            ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized(c.tap)));
            ASSERT_TRUE(until([&] { return answer.has_value(); }, 10));
        }
        EXPECT_EQ(*answer, c.answer);
        EXPECT_FALSE(recordingAtAnswer && c.answer) << "yes comes after the file is closed";
        EXPECT_EQ(camera->isRecording(), c.recording && !c.answer);
    }
    ASSERT_TRUE(camera->lastAlbumRecording()) << "the confirmed stop kept the file";
}

TEST_F(MultiCameraWorldTest, TheLandscapeMaskActsOnTheSelectedTile)
{
    for (const auto& c : cameras)
        camsim->control(c.devId, Value::dict({ { "hold", kHeldMs } }));
    grid = std::make_shared<JVMultiCameraViewController>();
    grid->setHomeId(homeId);
    nav->pushViewController(grid, false);
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return tilePlays(0) && tilePlays(1) && tilePlays(2) && tilePlays(3) && grid->soundButton()->isEnabled();
    }));
    ASSERT_NO_FATAL_FAILURE(turn(true));
    auto mask = grid->fsControlView();
    ASSERT_FALSE(mask->isHidden());
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return tilePlays(0) && mask->buttonForControl(JVCameraControlSound)->isEnabled();
    }));
    ASSERT_TRUE(framesFlow({ 0, 1, 2, 3 }, 10));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/grid/reference",
        "grid_landscape_held", testsupport::kVideoPictureLevels));

    // Sound on the selected tile's camera, and back off.
    auto first = grid->cameraAtIndex(0);
    ASSERT_TRUE(first->isMuted());
    ASSERT_TRUE(UITestDriver::tapView(*mask->buttonForControl(JVCameraControlSound)));
    ASSERT_TRUE(until([&] { return !first->isMuted() && mask->buttonForControl(JVCameraControlSound)->isEnabled(); }));
    EXPECT_EQ(grid->soundButton()->accessibilityIdentifier(), "jarvo_ipc_unmute") << "the bar follows";

    // A recording from the mask holds the other tools and the tiles.
    auto record = mask->buttonForControl(JVCameraControlRecord);
    ASSERT_TRUE(UITestDriver::tapView(*record));
    ASSERT_TRUE(until([&] { return first->isRecording() && record->isEnabled(); }));
    EXPECT_EQ(record->accessibilityIdentifier(), "jarvo_ipc_record_on");
    for (unsigned control : { JVCameraControlSound, JVCameraControlMic, JVCameraControlSnapshot })
        EXPECT_FALSE(mask->buttonForControl(control)->isEnabled()) << "control " << control;
    EXPECT_FALSE(grid->collectionView()->isUserInteractionEnabled());
    ASSERT_TRUE(framesFlow({ 0 }, 10));
    ASSERT_TRUE(UITestDriver::tapView(*record));
    ASSERT_TRUE(until([&] { return !first->isRecording() && record->isEnabled(); }));
    EXPECT_EQ(record->accessibilityIdentifier(), "jarvo_ipc_record_off");
    for (unsigned control : { JVCameraControlSound, JVCameraControlMic, JVCameraControlSnapshot })
        EXPECT_TRUE(mask->buttonForControl(control)->isEnabled()) << "control " << control;
    EXPECT_TRUE(first->lastAlbumRecording()) << "the recording went to the album";

    // The mask's back control returns to the portrait grid.
    ASSERT_TRUE(UITestDriver::tapView(*mask->backButton()));
    ASSERT_NO_FATAL_FAILURE(turn(false));
    EXPECT_FALSE(grid->isFullScreen());
    EXPECT_TRUE(mask->isHidden());
    EXPECT_FALSE(grid->soundButton()->superview()->isHidden());
}

// A camera that falls silent: its tile says the link failed and offers a
// retry, the selected tile's tools go; the retry links it again and the
// picture and the tools come back. The other tiles play on throughout.
TEST_F(MultiCameraWorldTest, ASilentCameraOffersARetryThatBringsItsPictureBack)
{
    grid = std::make_shared<JVMultiCameraViewController>();
    grid->setHomeId(homeId);
    nav->pushViewController(grid, false);
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return tilePlays(0) && tilePlays(1) && grid->soundButton()->isEnabled();
    }));
    const std::string silent = cameras[cameraOf(0)].devId;
    camsim->control(silent, Value::dict({ { "disconnect", true } }));
    auto status = [&] { return grid->playViewAtIndex(0)->statusView(); };
    ASSERT_TRUE(until([&] {
        settle();
        return !status()->isHidden() && status()->status() == JVCameraStatusViewStatusFailed;
    }, 30)) << "the camera's silence ends its link";
    EXPECT_EQ(status()->textLabel()->text(), "The camera could not be reached");
    EXPECT_FALSE(grid->soundButton()->isEnabled()) << "the selected tile has no picture";
    EXPECT_FALSE(grid->recordButton()->isEnabled());
    EXPECT_TRUE(tilePlays(1)) << "the others play on";

    camsim->control(silent, Value::dict({ { "reconnect", true } }));
    ASSERT_TRUE(UITestDriver::tapView(*status()->button()));
    ASSERT_TRUE(until([&] {
        settle();
        return tilePlays(0) && grid->soundButton()->isEnabled();
    }, 30)) << "the retry brings the picture back";
    EXPECT_TRUE(grid->recordButton()->isEnabled());
    EXPECT_EQ(sessions(cameraOf(0)), 1) << "one link: the new one";
}

// The selected camera holds its answer to the sound switch until the test
// lets it go: meanwhile the sound button spins in place of its picture;
// the answer gives it back, flipped, or, refused, as it was with the
// refusal said.
TEST_F(MultiCameraWorldTest, TheSoundButtonSpinsHeldUntilTheSelectedCameraAnswers)
{
    struct Case {
        const char* name;
        Value release;
        bool flips;
    };
    const Case cases[] = {
        { "answered", true, true },
        { "refused", -7, false },
    };
    grid = std::make_shared<JVMultiCameraViewController>();
    grid->setHomeId(homeId);
    nav->pushViewController(grid, false);
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return tilePlays(0) && grid->soundButton()->isEnabled();
    }));
    auto camera = grid->cameraAtIndex(0);
    auto sound = grid->soundButton();
    auto toast = JVCameraToastView::sharedToastView();
    const std::string devId = camera->devId();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = camera->isMuted();
        auto picture = sound->imageForState(UIControlStateNormal);
        camsim->control(devId, Value::dict({ { "holdAnswers", "audio" } }));
        ASSERT_TRUE(UITestDriver::tapView(*sound));
        ASSERT_TRUE(until([&] { return camsim->control(devId, Value::dict())["held"].intValue() == 1; }))
            << "the switch reaches the camera";
        settle();
        EXPECT_TRUE(sound->indecator()->isAnimating());
        EXPECT_FALSE(sound->indecator()->isHidden());
        EXPECT_FALSE(sound->imageForState(UIControlStateNormal)) << "the spinner stands in for the picture";
        EXPECT_EQ(camera->isMuted(), before);
        // Frames flow on while the answer is held, and the page looks at
        // the selected camera again (as a report of its points makes it):
        // the spinning button stays off.
        ASSERT_TRUE(until([&] { return tilePlays(0); }));
        grid->updateUIForFocusDevice();
        settle();
        EXPECT_FALSE(sound->isEnabled()) << "a second tap would switch again";
        UITestDriver::tapView(*sound);
        settle();
        EXPECT_EQ(camsim->control(devId, Value::dict())["held"].intValue(), 1) << "nothing more reaches the camera";

        camsim->control(devId, Value::dict({ { "releaseAnswers", c.release } }));
        ASSERT_TRUE(until([&] { return !sound->indecator()->isAnimating(); })) << "the answer stops the spinner";
        settle();
        EXPECT_TRUE(sound->isEnabled());
        EXPECT_EQ(camera->isMuted(), c.flips ? !before : before);
        EXPECT_EQ(sound->accessibilityIdentifier(), camera->isMuted() ? "jarvo_ipc_mute" : "jarvo_ipc_unmute");
        if (c.flips)
            EXPECT_NE(sound->imageForState(UIControlStateNormal), picture);
        else
            EXPECT_EQ(sound->imageForState(UIControlStateNormal), picture) << "its own picture is back";
        bool told = UITestDriver::findViewWithText(jv_localized("ipc_errmsg_speaker_failed")) != nullptr;
        EXPECT_EQ(told, !c.flips) << "a refusal is said, an answer is not";
        toast->hide();
        settle();
    }
}
