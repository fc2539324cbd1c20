// The camera album screen over items saved from a real cloud play: a
// snapshot's thumbnail in the day's section (the reference picture), a
// recording that passes ffprobe listed first as the newest, selection
// mode with select all, and a delete that asks first and removes the
// files; the pager a tap opens plays the recording on its video page (its
// pictures' time codes read back), seeks to the exact picture, shares the
// file and deletes page by page until it leaves.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "features/camera/album/JVCameraResourceItemCell.h"
#include "features/camera/album/JVPhotoPickerController.h"
#include "features/camera/album/preview/JVCameraPhotoViewCell.h"
#include "features/camera/album/preview/JVCameraVideoViewCell.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "features/camera/album/preview/JVImagePreviewController.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIDevice.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "platform/uikit/share/UIActivityViewController.h"
#include "features/camera/cloud/presenter/JVCameraCloudPresenter.h"
#include "features/camera/panel/JVCameraPageSetters.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "tests/sdk/camera/PictureTimeCode.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ClockWaits.h"

namespace {

// Drives the album page, its pager and their cells over real files in a temporary folder, which
// the fixture gives to the shared photo storage. A test first fills the album, by play() and the
// presenter's snapshot and recording calls or by writing files and saving their items, and then
// calls open() to push a page that lists them. Timed things such as presses, fades and recordings
// move with advance() on the fixture's clock, while work done off the main queue is awaited with
// NSRunLoop::runUntil. The last tests need no cloud and build the cells and views directly.
constexpr const char* kCamera = "camsim-porch-01";

// Adds a window, a navigation controller and an album folder to the cloud camera fixture. The page
// and the presenter stay null until a test calls open() or play().
class CameraAlbumPageTest : public CloudCameraFixture {
protected:
    void SetUp() override
    {
        CloudCameraFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // asked for here before anything is built on the cloud.
        if (HasFatalFailure())
            return;
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory(documents.path().string());
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        // One pixel per point, the same scale the tests pass to ViewRenderer::snapshot for the
        // reference pictures.
        UIScreen::mainScreen()->setScale(1);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        // The bare root controller gives the album page something to be pushed onto and popped
        // back to.
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }
    // This runs after a SetUp that stopped early too, hence the null checks. The pages and the
    // window go first, then the run loop finishes what they left queued while the resources and
    // the album folder are still in place.
    void TearDown() override
    {
        // Alerts and loading indicators go once their fades have run.
        if (clock)
            advance(1);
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
        // The storage is shared by the whole process, so it must stop pointing at this test's
        // folder before that folder goes with the fixture.
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({});
        CloudCameraFixture::TearDown();
    }
    void settle()
    {
        testsupport::settleWork();
        if (window)
            window->layoutIfNeeded();
        // Layout can queue work of its own, so the loop is run once more after it.
        NSRunLoop::runUntilIdle();
    }
    void advance(double seconds)
    {
        testsupport::advanceSettled(*clock, seconds, 0.1);
    }
    // A cloud play of the porch camera's newest day, running.
    void play()
    {
        // The steps depend on each other: the cloud state, then the timeline, then play, each
        // awaited for up to 30 s. The assertions leave only this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        presenter = JVCameraCloudPresenter::initWithDeviceId(kCamera);
        std::optional<JarvoSmartCameraCloudState> state;
        presenter->loadCloudData([&](JarvoSmartCameraCloudState s) { state = s; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return state.has_value(); }, 30));
        // The outer optional says that the callback came, the inner one carries its error. An
        // empty inner value inside a filled outer one is therefore success.
        std::optional<std::optional<NSError>> pieces, started;
        presenter->requestTimelineData([&](const std::optional<NSError>& e) { pieces = e; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return pieces.has_value(); }, 30));
        presenter->startPlay([&](const std::optional<NSError>& e) { started = e; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return started.has_value(); }, 30));
        // Looks at the inner optional: it fails when play started with an error. For the timeline
        // above only the answer is awaited.
        ASSERT_FALSE(*started);
        advance(1);
    }
    void open()
    {
        // The page is created by its registered name, so a null here means that the name is not
        // registered for this type. Each call replaces the page of an earlier visit, and cells
        // taken from that visit no longer belong to the current one.
        page = ClassRegistry::shared().createAs<JVPhotoPickerController>("JVPhotoPickerController");
        ASSERT_TRUE(page);
        // The camera and the theme are set before the push, so the page has them by the time it
        // comes on screen.
        page->setDevId(kCamera);
        page->setIsBlackTheme(true);
        nav->pushViewController(page, false);
        settle();
    }

    // Declared before the other members here, so it is destroyed after them.
    testsupport::TempDir documents;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVPhotoPickerController> page;
    std::shared_ptr<JVCameraCloudPresenter> presenter;
};

} // namespace

// Walks one album through its whole life: one snapshot, selection by press and by tap, a second
// item recorded on a later visit, and a delete of both that is checked on the page, on disk, in
// the image cache and in the storage.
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
    // The tile is drawn from the photo off the main queue, then kept.
    std::string photo = JarvoCameraPhotoStorage::sharedStorage().absolutePath(page->resources()[0].filePath);
    // Compares the image objects, not their looks: the tile may already show some picture, and the
    // reference check below must wait until it shows the one kept in the cache.
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        auto kept = JVWebImageManager::sharedManager()->memoryCache()->image(photo);
        return kept && cell->imgView()->image() == kept;
    }, 30));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/album/reference",
        "album_porch", testsupport::kVideoPictureLevels));
    {
        // A press held 1 s chooses the item; a shorter one opens nothing.
        auto point = UITestDriver::tapPointOfView(*cell);
        ASSERT_TRUE(point);
        auto touch = UITestDriver::touchDown(*point);
        ASSERT_TRUE(touch);
        // Only the clock makes this a long press: the finger stays down while 1.1 s pass, just
        // over the second that is needed.
        advance(1.1);
        UITestDriver::touchUp(*touch);
        settle();
        EXPECT_TRUE(page->isInSelectionMode());
        EXPECT_TRUE(page->resources()[0].isSelected);
        EXPECT_EQ(nav->topViewController(), page) << "the press opened no pager";
        // In selection mode a tap on the tile flips its choice.
        auto chosen = std::dynamic_pointer_cast<JVCameraResourceItemCell>(page->collectionView()->visibleCells().at(0));
        ASSERT_TRUE(chosen);
        ASSERT_TRUE(UITestDriver::tapView(*chosen));
        settle();
        EXPECT_FALSE(page->resources()[0].isSelected);
        // Tapped a second time so that the item is chosen again, as the next reference picture
        // needs it.
        ASSERT_TRUE(UITestDriver::tapView(*chosen));
        settle();
        EXPECT_TRUE(page->resources()[0].isSelected);
        EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/album/reference",
            "album_porch_chosen", testsupport::kVideoPictureLevels));
        // Cancel and Select are the bar's own buttons, tapped.
        ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
        settle();
        EXPECT_FALSE(page->isInSelectionMode());
        EXPECT_FALSE(page->resources()[0].isSelected);
        EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_confirm_cancel"))) << "the back arrow is back";
        ASSERT_TRUE(UITestDriver::tapViewWithText("Select"));
        settle();
        EXPECT_TRUE(page->isInSelectionMode());
        ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
        settle();
        EXPECT_FALSE(page->isInSelectionMode());
    }
    // Leaves the album while the presenter plays on, so the recording is made between two visits
    // and the next open() has to find it.
    nav->popViewControllerAnimated(false);
    settle();

    presenter->startRecordToSandBoxAlbum();
    advance(6);
    std::optional<std::optional<NSError>> stopped;
    presenter->stopRecordToSandBoxAlbum([&](const std::optional<NSError>& e) { stopped = e; });
    // There is no wait here: the callback must have come by the time the stop call returns, and
    // without an error.
    ASSERT_TRUE(stopped && !*stopped);
    ASSERT_NO_FATAL_FAILURE(open());
    advance(1); // the loading indicator goes
    settle();
    ASSERT_EQ(page->resources().size(), 2u);
    // A copy, not a reference: its path is still needed after the delete has emptied the page's
    // list.
    const auto recording = page->resources()[0];
    EXPECT_TRUE(recording.isVideo) << "the newest item comes first";
    std::string file = JarvoCameraPhotoStorage::sharedStorage().absolutePath(recording.filePath);
    // The probe's output is thrown away and only its exit status counts, so ffprobe must be on the
    // path of the machine that runs the test. The quotes keep a path with spaces in one piece.
    std::string probe = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(probe.c_str()), 0) << "the recording is a whole MP4";
    EXPECT_TRUE(UITestDriver::findViewWithText(recording.durationTime));
    {
        // The recording's tile shows a frame of it, made off the main queue
        // and kept in the shared image cache under its file name.
        auto images = JVWebImageManager::sharedManager();
        // Each turn of the wait settles the page as well, so that main-queue work can carry the
        // finished frame forward.
        ASSERT_TRUE(NSRunLoop::runUntil([&] {
            settle();
            return images->memoryCache()->image(recording.filePath) != nullptr;
        }, 30));
        settle();
        // The tile is found by its key, as the snapshot's tile is visible beside it.
        std::shared_ptr<JVCameraResourceItemCell> tile;
        for (const auto& c : page->collectionView()->visibleCells())
            if (auto item = std::dynamic_pointer_cast<JVCameraResourceItemCell>(c); item && item->itemKey() == recording.filePath)
                tile = item;
        ASSERT_TRUE(tile);
        ASSERT_TRUE(tile->imgView()->image()) << "the recording has a picture";
        EXPECT_EQ(tile->imgView()->image()->size().width, 256) << "the frame at the camera's size";
        EXPECT_TRUE(images->diskCache()->data(recording.filePath)) << "and it lasts past this visit";
    }

    // The right bar item does two things in turn: the first call enters selection mode with
    // nothing chosen, and the call after the empty delete below chooses every item.
    page->jv_naviRightItemAction(nullptr);
    ASSERT_TRUE(page->isInSelectionMode());
    EXPECT_FALSE(page->bottomToolBar()->isHidden());
    // Called directly with no item chosen: the page must not ask a question about nothing.
    page->deleteAction();
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_album_delete_hint"))) << "nothing chosen, nothing asked";
    page->jv_naviRightItemAction(nullptr);
    for (const auto& item : page->resources())
        EXPECT_TRUE(item.isSelected);
    // The bar holds the bin alone, 32 pt, in its middle; it is read with
    // the count it takes.
    auto bin = page->deleteButton();
    // The button has no title, so the number of chosen items is found only in its accessibility
    // label.
    EXPECT_FALSE(bin->titleForState(UIControlStateNormal).has_value());
    auto picture = bin->imageForState(UIControlStateNormal);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (CGSize { 32, 32 }));
    CGRect bar = page->bottomToolBar()->bounds();
    // Centred both ways: in a bar 375 wide the button starts at (375 - 32) / 2 = 171.5.
    EXPECT_EQ(bin->frame(), CGRect::make((bar.size.width - 32) / 2, (bar.size.height - 32) / 2, 32, 32));
    EXPECT_EQ(bin->accessibilityLabel(), "Delete (2)");
    ASSERT_TRUE(UITestDriver::tapView(*page->deleteButton()));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return UITestDriver::findViewWithText(jv_localized("ipc_album_delete_hint")) != nullptr; }, 5));
    // The alert takes taps once its animation (the platform clock) has run.
    bool tapped = false;
    // Tries for at most 20 steps of 0.1 s, 2 s in all, and stops at the first tap that lands, so
    // the question is answered once.
    for (int i = 0; i < 20 && !tapped; ++i) {
        advance(0.1);
        tapped = UITestDriver::tapViewWithText("Delete").has_value();
    }
    ASSERT_TRUE(tapped);
    settle();
    EXPECT_TRUE(page->resources().empty());
    EXPECT_FALSE(page->isInSelectionMode());
    {
        // The bar's back item is the plain arrow again, not the selection's Cancel.
        auto back = jv_topBarBackItem(*page);
        ASSERT_TRUE(back);
        EXPECT_NE(back->normalTitle().value_or(""), "Cancel") << "the deletion ends the selection whole";
    }
    EXPECT_FALSE(page->noDataLabel()->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithText("No Photos or Videos")) << "an empty album says so";
    EXPECT_FALSE(std::filesystem::exists(file)) << "the files go with the items";
    settle();
    EXPECT_FALSE(JVWebImageManager::sharedManager()->memoryCache()->image(recording.filePath)) << "and their frames";
    // Asks the storage itself, since a page could empty its own list and still leave the items
    // saved.
    EXPECT_TRUE(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera)).empty());
}


// Follows one recording through the pager: play, pause, seek, share, scroll to the snapshot beside
// it, then both deleted. The steps build on each other, as each leaves the player's rate and the
// bars in the state the next one starts from.
TEST_F(CameraAlbumPageTest, TheRecordingPlaysAndSeeksOnTheVideoPageAndThePagerDeletesDownToNothing)
{
    ASSERT_NO_FATAL_FAILURE(play());
    ASSERT_TRUE(presenter->snapShootToSandBoxAlbum());
    // Puts a second between the snapshot and the recording, so the recording is plainly the newer
    // and comes first in the list.
    advance(1);
    presenter->startRecordToSandBoxAlbum();
    advance(6);
    std::optional<std::optional<NSError>> stopped;
    presenter->stopRecordToSandBoxAlbum([&](const std::optional<NSError>& e) { stopped = e; });
    ASSERT_TRUE(stopped && !*stopped);
    presenter->stopPlay(nullptr);
    ASSERT_NO_FATAL_FAILURE(open());
    advance(1); // the loading indicator goes
    settle();
    ASSERT_EQ(page->resources().size(), 2u);
    // Copies again: the labels are compared with them after items have been deleted from the page.
    const auto recording = page->resources()[0], snapshot = page->resources()[1];
    ASSERT_TRUE(recording.isVideo);
    std::string file = JarvoCameraPhotoStorage::sharedStorage().absolutePath(recording.filePath);
    std::string probe = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(probe.c_str()), 0) << "the recording is a whole MP4";

    auto cells = page->collectionView()->visibleCells();
    // The leftmost tile is the first of its row, so it should be the newest item; the pager's
    // index of 0 and its labels confirm it below.
    std::shared_ptr<JVCameraResourceItemCell> first;
    for (const auto& c : cells)
        if (auto cell = std::dynamic_pointer_cast<JVCameraResourceItemCell>(c); cell && cell->frame().origin.x < 10)
            first = cell;
    ASSERT_TRUE(first);
    // The album's loading indicator goes on the clock before the cell takes taps.
    for (int i = 0; i < 50 && !UITestDriver::tapPointOfView(*first); ++i)
        advance(0.1);
    auto tapped = UITestDriver::tapView(*first);
    ASSERT_TRUE(tapped) << tapped.error().localizedDescription();
    settle();
    auto pager = std::dynamic_pointer_cast<JVImagePreviewController>(nav->topViewController());
    ASSERT_TRUE(pager) << "a tap outside selection mode opens the pager";
    EXPECT_EQ(pager->currentIndex(), 0);
    EXPECT_EQ(pager->dateLabel()->text(), recording.date);
    EXPECT_EQ(pager->timeLabel()->text(), recording.time);
    std::shared_ptr<JVCameraVideoViewCell> video;
    for (const auto& c : pager->collectionView()->visibleCells())
        if (auto v = std::dynamic_pointer_cast<JVCameraVideoViewCell>(c))
            video = v;
    ASSERT_TRUE(video) << "an .mp4 shows on the video page";
    ASSERT_TRUE(video->player()) << "GStreamer's player is installed";
    EXPECT_EQ(video->progress()->rightString(), recording.durationTime) << "the file's length, as the album counted it";
    EXPECT_EQ(video->progress()->leftString(), "00:00");
    // The target of the seek below is worked out from this rate: 5 pictures a second are 200 ms
    // apart.
    EXPECT_EQ(video->timescale(), 5) << "camsim films at 5 pictures a second";
    EXPECT_TRUE(video->showsPlayImage());

    // Paused, the first picture shows; its band names when it was filmed.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return bandTimeMs(video->playerLayer()->image()).has_value(); }, 30));
    // The time read from the first picture's band, in milliseconds. Later pictures are judged by
    // their distance from it, so the test needs no wall-clock time.
    std::uint64_t start = *bandTimeMs(video->playerLayer()->image());
    ASSERT_TRUE(UITestDriver::tapView(*video->playButton()));
    EXPECT_FALSE(video->showsPlayImage());
    EXPECT_TRUE(pager->isHideNaviBar()) << "play hides the bars";
    // 1000 ms past the first picture is five pictures on, so a player that shows only one or two
    // and then stalls does not pass.
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        auto t = bandTimeMs(video->playerLayer()->image());
        return t && *t >= start + 1000;
    }, 30)) << "the video plays on";
    advance(1);
    EXPECT_GT(video->progress()->value(), 0) << "the 1 s observer moved the slider";

    // Leaving the foreground pauses it and brings the bars back.
    NSNotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    EXPECT_EQ(video->player()->rate(), 0);
    EXPECT_TRUE(video->showsPlayImage());
    EXPECT_FALSE(pager->isHideNaviBar());
    ASSERT_TRUE(UITestDriver::tapView(*video->playButton()));
    // The player has to be running here, or the rate of 0 after the seek would prove nothing.
    ASSERT_EQ(video->player()->rate(), 1);
    EXPECT_TRUE(pager->isHideNaviBar());

    // A seek to the middle pauses and shows that very picture.
    video->modifyProgressValue(0.5f);
    EXPECT_EQ(video->player()->rate(), 0);
    double length = video->player()->duration();
    // Rounds to a whole picture: a length of 6 s gives 6 * 0.5 * 5 = 15 pictures, so the target is
    // 15 * 200 = 3000 ms after the first.
    std::uint64_t target = start + std::uint64_t(std::llround(length * 0.5 * 5)) * 200;
    // Accepts one picture either side of the target. The 200 is added on both sides of the
    // comparisons rather than taken away, as these values are unsigned and a subtraction could
    // wrap.
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        auto t = bandTimeMs(video->playerLayer()->image());
        return video->showsPlayImage() && t && *t + 200 >= target && *t <= target + 200;
    }, 30)) << "the picture of " << target;
    EXPECT_TRUE(pager->isHideNaviBar()) << "a seek leaves the bars as they were";

    // Play again shows the bars; sharing offers the recording's file.
    ASSERT_TRUE(UITestDriver::tapView(*video->playButton()));
    // The bars change with each play and each pause, but not with a seek. The seek left them
    // hidden, so this play brings them up, and the pause by scrolling further down hides them
    // again.
    EXPECT_FALSE(pager->isHideNaviBar());
    ASSERT_EQ(video->player()->rate(), 1);
    ASSERT_TRUE(UITestDriver::tapView(*pager->shareBtn()));
    settle();
    // The sheet is presented over the pager, so it is looked for there and not on the navigation
    // stack.
    auto sheet = std::dynamic_pointer_cast<UIActivityViewController>(pager->presentedViewController());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->activityItems().size(), 1u);
    EXPECT_EQ(sheet->activityItems()[0]["file"].stringValue(), file);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("share_cancel"));
    advance(1);
    settle();
    EXPECT_FALSE(pager->presentedViewController());

    // Half a page on, the snapshot's page and its labels.
    ASSERT_EQ(video->player()->rate(), 1);
    double pageWidth = pager->collectionView()->bounds().size.width;
    // The offset is set directly, with no finger. 0.4 of a page still rounds to the first page,
    // yet it is movement enough to pause the video.
    pager->collectionView()->setContentOffset({ pageWidth * 0.4, 0 });
    EXPECT_EQ(pager->currentIndex(), 0) << "less than half a page keeps the index";
    EXPECT_EQ(video->player()->rate(), 0) << "scrolling pauses the video";
    pager->collectionView()->setContentOffset({ pageWidth, 0 });
    settle();
    EXPECT_EQ(pager->currentIndex(), 1);
    EXPECT_EQ(pager->timeLabel()->text(), snapshot.time);
    EXPECT_TRUE(pager->isHideNaviBar()) << "the pause hid the bars";
    std::shared_ptr<JVCameraPhotoViewCell> photo;
    for (const auto& c : pager->collectionView()->visibleCells())
        if (auto p = std::dynamic_pointer_cast<JVCameraPhotoViewCell>(c))
            photo = p;
    ASSERT_TRUE(photo) << "a .png shows on the photo page";
    EXPECT_TRUE(photo->previewView()->imageView()->image()) << "the snapshot's file";
    ASSERT_TRUE(UITestDriver::tapView(*photo->previewView()));
    advance(0.5); // a single tap waits for the double tap to fail
    settle();
    EXPECT_FALSE(pager->isHideNaviBar()) << "a tap on a photo shows the bars";

    // Deletes whatever page the pager shows, through the button and the question it raises. Its
    // assertions return only from the lambda, so each call is wrapped in ASSERT_NO_FATAL_FAILURE.
    auto deleteShown = [&] {
        ASSERT_TRUE(UITestDriver::tapView(*pager->deleteBtn()));
        // The question's delete is drawn destructive, its cancel is not.
        auto buttonWith = [](const std::string& text) {
            auto view = UITestDriver::findViewWithText(text);
            // The text is found on a view inside the button, so the search climbs to the button
            // around it, and gives null if there is none.
            while (view && !std::dynamic_pointer_cast<UIButton>(view))
                view = view->superview();
            return std::dynamic_pointer_cast<UIButton>(view);
        };
        auto sure = buttonWith(jv_localized("jv_delete"));
        auto cancel = buttonWith(jv_localized("action_cancel"));
        ASSERT_TRUE(sure && cancel);
        EXPECT_TRUE(sure->titleColorForState(UIControlStateNormal)->isEqual(*JVAlertAction::destructiveColor()));
        EXPECT_FALSE(cancel->titleColorForState(UIControlStateNormal)->isEqual(*JVAlertAction::destructiveColor()));
        bool tapped = false;
        for (int i = 0; i < 20 && !tapped; ++i) {
            advance(0.1);
            tapped = UITestDriver::tapViewWithText("Delete").has_value();
        }
        ASSERT_TRUE(tapped);
        advance(1);
        settle();
    };
    // The last page goes: the index stays inside the list.
    ASSERT_NO_FATAL_FAILURE(deleteShown());
    // Index 1 of two pages was deleted, so the index has to fall back to 0, where the recording
    // and its labels are.
    ASSERT_EQ(pager->photos().size(), 1u);
    EXPECT_EQ(pager->currentIndex(), 0);
    EXPECT_EQ(pager->dateLabel()->text(), recording.date);
    EXPECT_EQ(pager->timeLabel()->text(), recording.time);
    ASSERT_NO_FATAL_FAILURE(deleteShown());
    advance(1);
    settle();
    EXPECT_EQ(nav->topViewController(), page) << "the empty pager leaves";
    // The album page below was not opened again, so its list must have followed the pager's
    // deletions.
    EXPECT_TRUE(page->resources().empty());
    EXPECT_FALSE(page->noDataLabel()->isHidden());
    EXPECT_FALSE(std::filesystem::exists(file));
}

namespace {

// Mean difference per channel between two pictures of one size, sampled.
double meanDifference(const UIImage& a, const UIImage& b)
{
    double sum = 0;
    int n = 0;
    // The sizes come from the first picture, so the second must be at least as large. Every third
    // pixel of every third row is read.
    for (int y = 0; y < a.pixelHeight(); y += 3)
        for (int x = 0; x < a.pixelWidth(); x += 3) {
            std::uint32_t p = a.pixelAt(x, y), q = b.pixelAt(x, y);
            // Red, green and blue only, alpha is left out. The mean is between 0 and 255, and a
            // picture without pixels gives 0.
            for (int shift : { 16, 8, 0 }) {
                sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
                ++n;
            }
        }
    return n ? sum / n : 0;
}

} // namespace

// Saves a photo beside a very coarse thumbnail of the same size, so that the tile's pixels tell
// which of the two it was drawn from.
TEST_F(CameraAlbumPageTest, ASnapshotsTileIsDrawnFromThePhotoAndItsStoredThumbnailStaysAsItIs)
{
    // A detailed picture saved as the camera kit saves a snapshot: the photo
    // as PNG, the thumbnail as JPEG of quality 0.05.
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    auto item = album.makePhotoItemForCamera(kCamera, false);
    constexpr int kW = 960, kH = 540;
    std::vector<std::uint32_t> pixels(std::size_t(kW * kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Squares of 24 pixels in turn: x = 0, y = 0 adds up to 0, even, and gets the strong
            // red; x = 24, y = 0 adds up to 1 and gets the weak one. Sharp edges over smooth green
            // and blue ramps are what a low JPEG quality spoils.
            bool stripe = (x / 24 + y / 24) % 2 == 0;
            std::uint32_t r = stripe ? 0xE0 : 0x20, g = std::uint32_t(y * 255 / kH), b = std::uint32_t(x * 255 / kW);
            pixels[std::size_t(y * kW + x)] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    auto photo = UIImage::imageWithPixels(kW, kH, pixels);
    auto png = photo->pngData();
    auto coarse = photo->jpegData(0.05);
    ASSERT_TRUE(png && coarse);
    // The item so far only names its files. Both are written before saveItem puts it in the album,
    // so the page never lists an item whose files are not there.
    testsupport::writeFile(album.absolutePath(item.filePath), std::string(png->begin(), png->end()));
    std::string thumbnail(coarse->begin(), coarse->end());
    testsupport::writeFile(album.absolutePath(item.thumbnail), thumbnail);
    ASSERT_TRUE(album.saveItem(item));

    ASSERT_NO_FATAL_FAILURE(open());
    auto cells = page->collectionView()->visibleCells();
    ASSERT_EQ(cells.size(), 1u);
    auto cell = std::dynamic_pointer_cast<JVCameraResourceItemCell>(cells[0]);
    ASSERT_TRUE(cell);
    // Reads the image anew at each call, because the page replaces it when the small picture is
    // ready.
    auto tile = [&] { return cell->imgView()->image(); };
    // The width tells the pictures apart: the stored thumbnail is 960 wide like the photo, and
    // only the one made for the grid has this width.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return tile() && tile()->pixelWidth() == int(kGridPictureSide); }, 30))
        << "the tile is the photo made small";
    EXPECT_EQ(tile()->pixelHeight(), int(kGridPictureSide * kH / kW)) << "in the photo's shape";

    CGSize small { kGridPictureSide, kGridPictureSide * kH / kW };
    auto expected = photo->imageByResizingToSize(small);
    // The thumbnail goes through the same resizing to the same size, so the pixels line up and the
    // difference left is the loss of the JPEG.
    auto stored = UIImage::imageWithData(*coarse)->imageByResizingToSize(small);
    ASSERT_TRUE(expected && stored);
    double drawn = meanDifference(*tile(), *expected), blocky = meanDifference(*stored, *expected);
    EXPECT_LT(drawn, 4) << "the tile shows the photo";
    // Keeps the check above meaningful: if the tile is off by 2 on average, the thumbnail must be
    // off by more than 6. Were the two alike, a tile drawn from the thumbnail would pass as well.
    EXPECT_GT(blocky, drawn * 3) << "the stored thumbnail is the coarse one the tile no longer shows";
    EXPECT_EQ(testsupport::readFile(album.absolutePath(item.thumbnail)), thumbnail) << "what the kit stored stays";

    // Back again, the tile comes from the kept picture at once.
    nav->popViewControllerAnimated(false);
    settle();
    page.reset();
    ASSERT_NO_FATAL_FAILURE(open());
    auto again = std::dynamic_pointer_cast<JVCameraResourceItemCell>(page->collectionView()->visibleCells().at(0));
    // No wait this time: the picture must be there as soon as open() returns, and its width shows
    // that it is the small one and not the 960-wide thumbnail.
    ASSERT_TRUE(again && again->imgView()->image());
    EXPECT_EQ(again->imgView()->image()->pixelWidth(), int(kGridPictureSide));
}

// Held for a second, a tile starts the selection with itself chosen.
TEST_F(CameraAlbumPageTest, ASecondsPressOnATileSelectsIt)
{
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    auto small = UIImage::imageWithColor(UIColor::redColor(), { 64, 36 })->pngData();
    ASSERT_TRUE(small);
    for (int i = 0; i < 2; ++i) {
        auto item = album.makePhotoItemForCamera(kCamera, false);
        testsupport::writeFile(album.absolutePath(item.filePath), std::string(small->begin(), small->end()));
        testsupport::writeFile(album.absolutePath(item.thumbnail), std::string(small->begin(), small->end()));
        ASSERT_TRUE(album.saveItem(item));
        advance(1.1); // a second apart: names of their own
    }
    ASSERT_NO_FATAL_FAILURE(open());
    advance(1); // the loading indicator goes before the tiles take touches
    ASSERT_EQ(page->resources().size(), 2u);
    auto cells = page->collectionView()->visibleCells();
    ASSERT_EQ(cells.size(), 2u);
    // The second tile is pressed, so a page that simply chose the first item would fail.
    auto pressed = std::dynamic_pointer_cast<JVCameraResourceItemCell>(cells[1]);
    ASSERT_TRUE(pressed);
    // Up to 5 s of clock time for the tile to become reachable by a touch. The point is then read
    // once more, and its error is reported if there is still none.
    for (int i = 0; i < 50 && !UITestDriver::tapPointOfView(*pressed); ++i)
        advance(0.1);
    auto at = UITestDriver::tapPointOfView(*pressed);
    ASSERT_TRUE(at) << at.error().localizedDescription();
    auto hold = [&](double seconds) {
        auto touch = UITestDriver::touchDown(*at);
        ASSERT_TRUE(touch);
        advance(seconds);
        UITestDriver::touchUp(*touch);
        settle();
    };
    // Read before the press, since selection mode may render another item into this cell.
    const std::string key = pressed->itemKey();
    // Just over the second that a press needs. Afterwards the item with this key must be chosen
    // and the other must not.
    ASSERT_NO_FATAL_FAILURE(hold(1.2));
    ASSERT_TRUE(page->isInSelectionMode());
    EXPECT_FALSE(page->bottomToolBar()->isHidden());
    for (const auto& resource : page->resources())
        EXPECT_EQ(resource.isSelected, resource.filePath == key) << resource.filePath;
}

// Checks the pager twice over: its look against a reference picture, and the orders it gives to
// the device each time it appears.
TEST_F(CameraAlbumPageTest, ThePagerShowsASnapshotUnderItsDayAndTime)
{
    // A snapshot of a fixed picture, saved as the camera pages save one.
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    auto item = album.makePhotoItemForCamera(kCamera, false);
    // A fixed pattern, red growing to the right and green downwards over a constant blue, so the
    // reference picture does not depend on a camera's frame.
    std::vector<std::uint32_t> pixels(320 * 180);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            pixels[std::size_t(y * 320 + x)] = 0xFF000000u | std::uint32_t(x * 255 / 320) << 16 | std::uint32_t(y * 255 / 180) << 8 | 0x60;
    auto png = UIImage::imageWithPixels(320, 180, pixels)->pngData();
    ASSERT_TRUE(png);
    testsupport::writeFile(album.absolutePath(item.filePath), std::string(png->begin(), png->end()));
    testsupport::writeFile(album.absolutePath(item.thumbnail), std::string(png->begin(), png->end()));
    ASSERT_TRUE(album.saveItem(item));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(page->resources().size(), 1u);
    // Opens the pager directly by index; the way through a tap on the tile belongs to the test of
    // the recording.
    page->openPreview(0);
    settle();
    auto pager = std::dynamic_pointer_cast<JVImagePreviewController>(nav->topViewController());
    ASSERT_TRUE(pager);
    advance(1);
    settle();
    EXPECT_EQ(pager->dateLabel()->text(), item.date);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/album/reference",
        "album_pager_snapshot"));

    // Each appearance orders a phone held upright or on its side to portrait.
    auto device = UIDevice::currentDevice();
    // The device is shared by the whole process. A destructor puts it back even when an assertion
    // leaves the test early.
    struct Restore {
        ~Restore() { UIDevice::currentDevice()->reset(); }
    } restore;
    struct Case {
        UIDeviceOrientation held;
        bool ordered;
    } cases[] = {
        { UIDeviceOrientation::Unknown, false }, { UIDeviceOrientation::Portrait, true },
        { UIDeviceOrientation::PortraitUpsideDown, false }, { UIDeviceOrientation::LandscapeLeft, true },
        { UIDeviceOrientation::LandscapeRight, true }, { UIDeviceOrientation::FaceUp, false },
        { UIDeviceOrientation::FaceDown, false },
    };
    for (const auto& c : cases) {
        device->turnDevice(c.held);
        settle();
        // The counter runs on through all the cases, so only its growth over this one appearance
        // is compared.
        int before = device->setOrientationCount();
        pager->viewWillAppear(false);
        // One order to turn counts as two settings of the orientation. A phone already held in
        // portrait gets them too, while upside down, flat or unknown gets none.
        EXPECT_EQ(device->setOrientationCount() - before, c.ordered ? 2 : 0) << int(c.held);
        if (c.ordered) {
            EXPECT_EQ(device->orientation(), UIDeviceOrientation::Portrait) << int(c.held);
        }
    }
}

TEST(AlbumPreviewNames, VideoPagesByExtensionInAnyCaseAndTimesAsMinutesAndSeconds)
{
    // The whole extension after a dot decides: "/a/mp4" has no dot, and ".tsx" only begins like
    // ".ts", so neither is a video.
    struct Name {
        const char* path;
        bool video;
    } names[] = { { "/a/1.mp4", true }, { "/a/1.MP4", true }, { "/a/1.mov", true }, { "/a/1.png", false },
        { "/a/mp4", false }, { "/a/1.ts", true }, { "/a/1.tsx", false } };
    for (const auto& n : names)
        EXPECT_EQ(JVImagePreviewController::isVideoName(n.path), n.video) << n.path;
    // Seconds are cut, not rounded, so 5.9 reads 00:05. Minutes run past the hour, 3600 s being
    // 60:00, and a negative time reads as zero.
    struct Time {
        double seconds;
        const char* text;
    } times[] = { { 0, "00:00" }, { 5.9, "00:05" }, { 75, "01:15" }, { 3600, "60:00" }, { -1, "00:00" } };
    for (const auto& t : times)
        EXPECT_EQ(JVCameraVideoViewCell::secondsToTimeFormater(t.seconds), t.text) << t.seconds;
}

// A reused page given another recording keeps one picture, one play
// button and one slider: the old ones go with the old player.
TEST(AlbumVideoPage, AnotherRecordingOnTheSamePageReplacesItsPartsAndPlayer)
{
    // The cell stands in no window and the files do not exist, so this is about the views that
    // each new address leaves behind, not about playing.
    auto cell = std::make_shared<JVCameraVideoViewCell>();
    cell->configSubviews();
    cell->setFrame(CGRect::make(0, 0, 395, 667));
    // The null pointer passed in only names the type to count. Just the direct children of the
    // content view are looked at, and a subclass of the type counts as well.
    auto count = [&]<class T>(const T*) {
        int n = 0;
        for (const auto& sub : cell->contentView()->subviews())
            n += std::dynamic_pointer_cast<T>(sub) ? 1 : 0;
        return n;
    };
    // Holding the old slider and button keeps them alive, so a new one cannot be given the same
    // address and be mistaken for them. On the first round both are null, and the checks only show
    // that the parts exist.
    std::shared_ptr<JVCameraVideoProgress> lastProgress;
    std::shared_ptr<UIButton> lastButton;
    for (const char* file : { "/nonexistent/first.mp4", "/nonexistent/second.mp4", "/nonexistent/third.mp4" }) {
        cell->setVideoURL(file);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->videoURL(), file);
        EXPECT_EQ(count(static_cast<const JVCameraVideoProgress*>(nullptr)), 1) << file;
        EXPECT_EQ(count(static_cast<const UIButton*>(nullptr)), 1) << file;
        EXPECT_EQ(count(static_cast<const UIImageView*>(nullptr)), 1) << file << ": one picture";
        EXPECT_NE(cell->progress(), lastProgress) << "a new slider";
        EXPECT_NE(cell->playButton(), lastButton) << "a new play button";
        EXPECT_TRUE(cell->showsPlayImage());
        EXPECT_EQ(cell->progress()->leftString(), "00:00");
        lastProgress = cell->progress();
        lastButton = cell->playButton();
    }
}

// First checks the sizes on a page outside any window, then the zoom on one in a window with a
// clock, since the zoom is animated.
TEST(AlbumPhotoPage, PicturesFitThePageWidthAndADoubleTapZoomsInAndBack)
{
    // The picture's width is the page's 375 less 10 on each side, 355. The heights follow from it:
    // 355 * 180 / 320 is 199 after cutting, and 355 * 1000 / 200 is 1775, taller than the page's
    // 667, so that picture starts at 0.
    struct Case {
        int w, h;
        double containerY, containerH;
    } cases[] = {
        { 320, 180, (667 - 199) / 2.0, 199 },  // wide: centred, the page's width at 16:9
        { 200, 1000, 0, 1775 },                // tall: from the top, scrolling down
        { 0, 0, 0, 667 },                      // no picture: the page's height
    };
    for (const auto& c : cases) {
        auto page = std::make_shared<JVCameraPhotoPreviewView>();
        page->setUp();
        page->setFrame({ 0, 0, 375, 667 });
        if (c.w > 0)
            page->imageView()->setImage(UIImage::imageWithPixels(c.w, c.h, std::vector<std::uint32_t>(std::size_t(c.w * c.h), 0xFF336699u)));
        // Layout is called by hand, as no window does it for this page.
        page->layoutSubviews();
        CGRect box = page->imageContainerView()->frame();
        EXPECT_EQ(page->scrollView()->frame(), CGRect::make(10, 0, 355, 667)) << c.w;
        EXPECT_EQ(box.size.width, 355) << c.w;
        EXPECT_NEAR(box.size.height, c.containerH, 1) << c.w;
        EXPECT_NEAR(box.origin.y, c.containerY, 1) << c.w;
        // Only a picture taller than the page bounces up and down, which here is the one of 1775.
        EXPECT_EQ(page->scrollView()->alwaysBounceVertical(), box.size.height > 667) << c.w;
    }
    // The zoom animates on the clock.
    NSRunLoop::adoptCurrentThreadAsMain();
    auto clock = ManualClock::install();
    auto window = std::make_shared<UIWindow>();
    window->setFrame({ 0, 0, 375, 667 });
    window->makeKeyAndVisible();
    auto page = std::make_shared<JVCameraPhotoPreviewView>();
    page->setUp();
    page->setFrame({ 0, 0, 375, 667 });
    window->addSubview(page);
    page->imageView()->setImage(UIImage::imageWithPixels(320, 180, std::vector<std::uint32_t>(320 * 180, 0xFF336699u)));
    window->layoutIfNeeded();
    // One second in ten steps, with the run loop run after each, so the animation can move on step
    // by step until it ends.
    auto settleZoom = [&] {
        for (int i = 0; i < 10; ++i) {
            clock->advance(0.1);
            NSRunLoop::runUntilIdle();
        }
    };
    page->doubleTapAt({ 100, 50 });
    settleZoom();
    // The page's width over a third of it: about the maximum of 3.
    EXPECT_NEAR(page->scrollView()->zoomScale(), 355.0 / (375.0 / 3), 0.01) << "in around the tap";
    page->doubleTapAt({ 100, 50 });
    settleZoom();
    EXPECT_NEAR(page->scrollView()->zoomScale(), 1, 0.01) << "and back";
    window->setHidden(true);
}
