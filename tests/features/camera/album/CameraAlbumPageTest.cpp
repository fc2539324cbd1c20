// The camera album screen over items saved from a real cloud play: a
// snapshot's thumbnail in the day's section (the reference picture), a
// recording that passes ffprobe listed first as the newest, selection
// mode with select all, and a delete that asks first and removes the
// files.

#include <gtest/gtest.h>

#include <filesystem>

#include "features/camera/album/JVCameraResourceItemCell.h"
#include "features/camera/album/JVPhotoPickerController.h"
#include "features/camera/cloud/presenter/JVCameraCloudPresenter.h"
#include "features/camera/panel/JVCameraPageSetters.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr const char* kCamera = "camsim-porch-01";

class CameraAlbumPageTest : public CloudCameraFixture {
protected:
    void SetUp() override
    {
        CloudCameraFixture::SetUp();
        if (HasFatalFailure())
            return;
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory(documents.path().string());
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        if (presenter)
            presenter->stopPlay(nullptr);
        presenter.reset();
        page.reset();
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        NSRunLoop::runUntilIdle();
        resources.reset();
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({});
        CloudCameraFixture::TearDown();
    }
    void settle()
    {
        NSRunLoop::runUntil([] { return false; }, 0.2);
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    void advance(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.1) {
            clock->advance(0.1);
            NSRunLoop::runUntil([] { return false; }, 0.01);
        }
    }
    // A cloud play of the porch camera's newest day, running.
    void play()
    {
        presenter = JVCameraCloudPresenter::initWithDeviceId(kCamera);
        std::optional<JarvoSmartCameraCloudState> state;
        presenter->loadCloudData([&](JarvoSmartCameraCloudState s) { state = s; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return state.has_value(); }, 30));
        std::optional<std::optional<NSError>> pieces, started;
        presenter->requestTimelineData([&](const std::optional<NSError>& e) { pieces = e; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return pieces.has_value(); }, 30));
        presenter->startPlay([&](const std::optional<NSError>& e) { started = e; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return started.has_value(); }, 30));
        ASSERT_FALSE(*started);
        advance(1);
    }
    void open()
    {
        page = ClassRegistry::shared().createAs<JVPhotoPickerController>("JVPhotoPickerController");
        ASSERT_TRUE(page);
        page->setDevId(kCamera);
        page->setIsBlackTheme(true);
        nav->pushViewController(page, false);
        settle();
    }

    testsupport::TempDir documents;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVPhotoPickerController> page;
    std::shared_ptr<JVCameraCloudPresenter> presenter;
};

} // namespace

TEST_F(CameraAlbumPageTest, SavedItemsShowByDayNewestFirstAndADeleteRemovesTheirFiles)
{
    ASSERT_NO_FATAL_FAILURE(play());
    ASSERT_TRUE(presenter->snapShootToSandBoxAlbum());
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(page->resources().size(), 1u);
    EXPECT_TRUE(page->noDataLabel()->isHidden());
    ASSERT_EQ(page->sections().size(), 1u);
    EXPECT_TRUE(UITestDriver::findViewWithText(page->sections()[0].dateString));
    auto cells = page->collectionView()->visibleCells();
    ASSERT_EQ(cells.size(), 1u);
    auto cell = std::dynamic_pointer_cast<JVCameraResourceItemCell>(cells[0]);
    ASSERT_TRUE(cell && cell->imgView()->image()) << "the snapshot's thumbnail";
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/album/reference",
        "album_porch", testsupport::kVideoPictureLevels));
    nav->popViewControllerAnimated(false);
    settle();

    presenter->startRecordToSandBoxAlbum();
    advance(6);
    std::optional<std::optional<NSError>> stopped;
    presenter->stopRecordToSandBoxAlbum([&](const std::optional<NSError>& e) { stopped = e; });
    ASSERT_TRUE(stopped && !*stopped);
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(page->resources().size(), 2u);
    const auto recording = page->resources()[0];
    EXPECT_TRUE(recording.isVideo) << "the newest item comes first";
    std::string file = JarvoCameraPhotoStorage::sharedStorage().absolutePath(recording.filePath);
    std::string probe = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(probe.c_str()), 0) << "the recording is a whole MP4";
    EXPECT_TRUE(UITestDriver::findViewWithText(recording.durationTime));

    page->jv_naviRightItemAction(nullptr);
    ASSERT_TRUE(page->isInSelectionMode());
    EXPECT_FALSE(page->bottomToolBar()->isHidden());
    page->deleteAction();
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_album_delete_hint"))) << "nothing chosen, nothing asked";
    page->jv_naviRightItemAction(nullptr);
    for (const auto& item : page->resources())
        EXPECT_TRUE(item.isSelected);
    EXPECT_EQ(page->deleteButton()->titleForState(UIControlStateNormal).value_or(""), jv_localized("jv_delete") + " (2)");
    ASSERT_TRUE(UITestDriver::tapView(*page->deleteButton()));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return UITestDriver::findViewWithText(jv_localized("ipc_album_delete_hint")) != nullptr; }, 5));
    // The alert takes taps once its animation (the platform clock) has run.
    bool tapped = false;
    for (int i = 0; i < 20 && !tapped; ++i) {
        advance(0.1);
        tapped = UITestDriver::tapViewWithText(jv_localized("jv_delete")).has_value();
    }
    ASSERT_TRUE(tapped);
    settle();
    EXPECT_TRUE(page->resources().empty());
    EXPECT_FALSE(page->isInSelectionMode());
    EXPECT_FALSE(page->noDataLabel()->isHidden());
    EXPECT_FALSE(std::filesystem::exists(file)) << "the files go with the items";
    EXPECT_TRUE(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera)).empty());
}
