// The live page ends a running recording itself, and says so with the
// album entrance, when the link is lost, when it goes from the screen and
// when the app goes to the background; and a camera without a siren point
// shows no siren item, whatever the page's controls are set to.

#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "tests/features/camera/live/CameraHeadlessFixture.h"
#include "tests/features/camera/live/CameraLivePageWorld.h"

namespace {

// The camera object keeps recording until it is told to stop, so each way
// off the live picture must stop the file itself: otherwise the recording
// runs on (a lost link) or ends without the page saying it was saved.
class CameraLiveRecordingEndsTest : public CameraLivePageWorld {
protected:
    void SetUp() override
    {
        CameraLivePageWorld::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this check is
        // what keeps the storage and permission changes from running on a half-built world.
        if (HasFatalFailure())
            return;
        // The storage and the photo permission outlive a single test. Recordings go to this test's
        // own directory, and TearDown puts both settings back.
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory(documents.path().string());
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    }
    void TearDown() override
    {
        // Pairs with the background notification that one of the tests posts. It goes out after
        // every test, and before the base class takes its world down.
        NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
        CameraLivePageWorld::TearDown();
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        // Cleared last, so anything the base TearDown still writes goes to the temporary
        // directory.
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({});
    }
    // Starts a recording from the page's own button, runs take as the event that should end it,
    // then waits for the stop and the album entrance. Nothing here taps stop, so the ending has to
    // come from the event.
    void recordThen(const std::function<void()>& take)
    {
        ASSERT_NO_FATAL_FAILURE(openLive());
        ASSERT_TRUE(UITestDriver::tapView(*page->recordButton()));
        ASSERT_TRUE(until([&] { return page->presenter()->isRecording(); }));
        // The event must interrupt a stream that is delivering video, hence the wait for at least
        // ten frame reports.
        ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= 10; }));
        settle();
        // With no entrance queued beforehand, one found after take must belong to this recording's
        // end.
        ASSERT_TRUE(page->flashViewQueue().empty());
        take();
        // Both conditions must hold in the same poll: a recording that stops silently fails, and
        // so does an entrance shown while recording goes on.
        ASSERT_TRUE(until([&] {
            settle();
            return !page->presenter()->isRecording() && !page->flashViewQueue().empty();
        })) << "recording " << page->presenter()->isRecording() << ", entrances " << page->flashViewQueue().size();
        EXPECT_EQ(page->albumFlash()->flashTitleLabel()->text(), "Recording saved to the album");
        EXPECT_FALSE(page->recordingView()->isShowing()) << "the badge goes with the recording";
    }

    testsupport::TempDir documents;
};

} // namespace

TEST_F(CameraLiveRecordingEndsTest, ALostLinkStopsTheRecording)
{
    recordThen([&] { page->presenter()->setConnectState(JVCameraConnectStateDisconnected); });
}

TEST_F(CameraLiveRecordingEndsTest, LeavingTheScreenStopsTheRecording)
{
    // The live page stays in the navigation stack under the new controller, so the stop can't
    // depend on the page being destroyed.
    recordThen([&] { nav->pushViewController(std::make_shared<UIViewController>(), false); });
}

TEST_F(CameraLiveRecordingEndsTest, TheBackgroundStopsTheRecording)
{
    recordThen([&] { NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification); });
}

namespace {

struct CameraLiveSirenItem : CameraHeadlessFixture {
    void releasePage() override { page.reset(); }
    // Stores the camera under the same id each time. Only the point values differ: without a
    // siren, "159" is taken out of dps while the schema stays the same.
    void putCameraWithSiren(bool siren)
    {
        Value json = devicekit::deviceJSON("live-cam");
        json.set("name", "Porch camera");
        json.set("schema", cameralive::ptzSchema().toJSON());
        Value dps = cameralive::ptzPoints();
        if (!siren)
            dps.remove("159");
        json.set("dps", dps);
        json.set("skills", Value::dict({ { "p2pType", 2 } }));
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, 4);
        // The device list update is drained before the caller asks for a page for this id.
        cache->drain();
    }
    std::shared_ptr<JVCameraViewController> page;
};

} // namespace

TEST_F(CameraLiveSirenItem, OnlyACameraWithTheSirenPointHasTheSirenItem)
{
    // The camera with the siren comes first, so the second round also shows that its item does not
    // linger once the point is gone.
    for (bool siren : { true, false }) {
        SCOPED_TRACE(siren ? "with the siren point" : "without it");
        putCameraWithSiren(siren);
        page = std::dynamic_pointer_cast<JVCameraViewController>(
            JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId("live-cam", "commonCamera2"));
        ASSERT_TRUE(page);
        nav->pushViewController(page, false);
        settle();
        auto items = jv_topBarRightItems(*page);
        // A fatal check, because front() and back() below need a list that isn't empty.
        ASSERT_EQ(items.size(), siren ? 2u : 1u);
        EXPECT_EQ(items.back(), page->moreItem()) << "the more item is always there, last";
        EXPECT_EQ(bool(page->sirenItem()), siren);
        if (siren) {
            EXPECT_EQ(items.front(), page->sirenItem());
        }
        const unsigned moreStatus = page->moreItem()->status();
        // Ends on true to show that disabling can be undone: the siren item's status runs 0, 2, 0,
        // while the more item keeps the status read before the loop.
        for (bool enabled : { true, false, true }) {
            page->enableAllControl(enabled);
            // Read again after each switch, since enabling the controls must not bring a siren
            // item into the one-item bar.
            items = jv_topBarRightItems(*page);
            ASSERT_EQ(items.size(), siren ? 2u : 1u);
            EXPECT_EQ(page->moreItem()->status(), moreStatus) << "the more item keeps its look";
            if (siren) {
                EXPECT_EQ(items.front()->status(), enabled ? 0u : 2u) << "the siren item follows the controls";
            }
        }
        nav->popViewControllerAnimated(false);
        settle();
        // The camera is torn down through the page's presenter, so this has to come before the
        // page is released and the next round opens the same id.
        page->presenter()->destoryCamera();
        page.reset();
        settle();
    }
}
