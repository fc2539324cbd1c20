// The fisheye live page against camsim's fisheye camera and the local
// cloud: the page connects, makes its renderer with the lens the cloud
// names for the definition it plays, and its video area shows the
// de-warped picture; a drag on the video turns the view, the mount button
// switches wall and ceiling mount, a snapshot lands in the album as a PNG
// with its thumbnail and flashes the album entrance, the menu lists the
// camera's entries, and in landscape the control mask stands in for the
// bars, with the cellular tip over the picture's foot, decided at the
// first start either way up.

#include <array>
#include <filesystem>

#include "features/camera/album/JVPhotoPickerController.h"
#include "features/camera/fisheye/JVSingleHalfFisheyeCloudViewController.h"
#include "features/camera/fisheye/JVSingleHalfFisheyePlayBackViewController.h"
#include "tests/features/camera/live/CameraPanelDelegateRecorder.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/CellularTipScene.h"
#include "tests/features/camera/fisheye/FisheyeWorldFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "tools/camsim/CamSimSdCard.h"

class FisheyeLivePageWorldTest : public FisheyeWorldFixture {
protected:
    std::shared_ptr<EPSingleFishRendererSDK> renderer() { return page->surface()->epRenderer(); }
    bool showing()
    {
        auto r = renderer();
        return r && r->lastPicture() && page->surface()->isReady();
    }
    CGPoint videoCentre()
    {
        CGRect area = page->glBGview()->convertRect_toView(page->glBGview()->bounds(), nullptr);
        return { area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2 };
    }
    void turn(bool landscape) { FisheyeWorldFixture::turn(*page, landscape); }
};

TEST_F(FisheyeLivePageWorldTest, ShowsTheDewarpedLensAndTurnsWithADrag)
{
    // One still picture: the camera films a held time.
    camsim->control(kCamera, Value::dict({ { "hold", std::int64_t(1'700'000'000'000) } }));
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return showing() && page->statusView()->isHidden(); }));
    // The first pictures may be de-warped before the video area had its size.
    settle();
    auto lens = renderer()->lens();
    ASSERT_TRUE(lens) << "the cloud's lens for the definition played";
    // The camera may settle on either definition; each names the same lens at its
    // own size.
    EXPECT_TRUE(*lens == *FisheyeLensTemplate::parse("320 180 180 640 360 T: 7")
        || *lens == *FisheyeLensTemplate::parse("160 90 90 320 180 T: 7"))
        << lens->text();
    EXPECT_EQ(page->lensTemplateForOtherPages(), "320 180 180 640 360 T: 7");
    // The picture fills the video area, at the screen's scale.
    auto shown = renderer()->lastPicture();
    EXPECT_EQ(shown->width, int(page->glBGview()->bounds().size.width));
    EXPECT_EQ(shown->height, int(page->glBGview()->bounds().size.height));
    EXPECT_TRUE(std::dynamic_pointer_cast<UIImageView>(page->surface()->glview())->image());
    EXPECT_TRUE(page->snapBtn()->isEnabled());
    EXPECT_TRUE(page->playBackBtn()->isEnabled());
    // The page lies under the translucent bar, its video area right below it.
    EXPECT_EQ(page->edgesForExtendedLayout(), unsigned(UIRectEdgeAll));
    EXPECT_EQ(page->view()->convertRect_toView(page->view()->bounds(), nullptr).origin.y, 0);
    EXPECT_EQ(page->glBGview()->convertRect_toView(page->glBGview()->bounds(), nullptr).origin.y, JV_NaviBarHeight());
    auto first = renderer()->lastPicture();
    ASSERT_TRUE(until([&] { return renderer()->lastPicture() != first; }));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1),
        "tests/features/camera/fisheye/reference", "fisheye_live_page", testsupport::kVideoPictureLevels));

    // A drag to the left turns the view right; it never swipes the page back.
    EXPECT_EQ(jv_topBarPopGestureType(*page), 0u);
    CGPoint centre = videoCentre();
    ASSERT_TRUE(UITestDriver::drag(centre, { centre.x - 80, centre.y }));
    settle();
    EXPECT_GT(renderer()->viewState().yawDegrees, 5);
    EXPECT_NEAR(renderer()->viewState().pitchDegrees, 0, 1e-9);
    int builds = renderer()->mapBuilds();
    ASSERT_TRUE(until([&] { return renderer()->mapBuilds() > 0; }));
    // The view stays where the drag left it: no new maps while nothing moves.
    settle();
    int later = renderer()->mapBuilds();
    settle();
    EXPECT_EQ(renderer()->mapBuilds(), later);
    EXPECT_GE(later, builds);
}

// Where the camera's white caption lies in the picture the view shows: the
// box of its letters' pixels (x0, y0, x1, y1), all -1 when none shows.
std::array<int, 4> captionBox(const FisheyePicture& shown)
{
    std::array<int, 4> box { -1, -1, -1, -1 };
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            // White letters reach 235; the lightest sky is below 205.
            if (shown.y[std::size_t(y) * std::size_t(shown.width) + std::size_t(x)] < 222)
                continue;
            if (box[0] < 0)
                box = { x, y, x, y };
            box = { std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y) };
        }
    return box;
}

// The camera's name and clock show whole where the page first looks, held
// upright and turned to full screen: none of the caption runs off the view.
TEST_F(FisheyeLivePageWorldTest, TheCaptionShowsWholeUprightAndInFullScreen)
{
    camsim->control(kCamera, Value::dict({ { "hold", std::int64_t(1'700'000'000'000) } }));
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return showing() && page->statusView()->isHidden(); }));
    settle();
    for (bool landscape : { false, true }) {
        SCOPED_TRACE(landscape ? "full screen" : "upright");
        if (landscape) {
            ASSERT_NO_FATAL_FAILURE(turn(true));
            ASSERT_TRUE(until([&] { return renderer()->lastPicture()->width == 667; }));
        }
        auto first = renderer()->lastPicture();
        ASSERT_TRUE(until([&] { return renderer()->lastPicture() != first; }));
        auto shown = renderer()->lastPicture();
        auto box = captionBox(*shown);
        ASSERT_GE(box[0], 0) << "the caption shows";
        // A margin all round: letters cut by an edge reach it.
        int margin = shown->width / 20;
        EXPECT_GE(box[0], margin);
        EXPECT_LE(box[2], shown->width - 1 - margin);
        EXPECT_GE(box[1], margin);
        EXPECT_LE(box[3], shown->height - 1 - margin);
        // Two lines, the clock's the longer, across a good part of the view.
        EXPECT_GT(box[2] - box[0], shown->width / 4) << box[0] << ".." << box[2];
        EXPECT_GT(box[3] - box[1], shown->height / 20) << box[1] << ".." << box[3];
    }
}

TEST_F(FisheyeLivePageWorldTest, TheMountButtonSwitchesWallAndCeiling)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return showing(); }));
    EXPECT_EQ(page->fixType(), 0);
    auto wall = jv_ipc_panel_imageNamed("jv_ipc_preview_wall_forwhitetheme");
    auto ceiling = jv_ipc_panel_imageNamed("jv_ipc_preview_ceiling_forwhitetheme");
    ASSERT_TRUE(wall && ceiling);
    EXPECT_EQ(page->layoutBtn()->imageForState(UIControlStateNormal), wall) << "a new page starts on the wall";
    // Each tap turns the mount, its picture and says which it is now.
    const struct {
        int mount;
        const char* text;
        UIImagePtr picture;
    } taps[] = { { 1, "Ceiling mount", ceiling }, { 0, "Wall mount", wall } };
    for (const auto& t : taps) {
        ASSERT_TRUE(UITestDriver::tapView(*page->layoutBtn()));
        EXPECT_EQ(page->fixType(), t.mount);
        EXPECT_EQ(renderer()->viewState().mount, t.mount);
        EXPECT_EQ(page->layoutBtn()->accessibilityLabel(), t.text);
        EXPECT_EQ(page->layoutBtn()->imageForState(UIControlStateNormal), t.picture) << t.text;
        EXPECT_TRUE(UITestDriver::findViewWithText(t.text)) << "the toast says " << t.text;
    }

    // A pinch from 100 to 150 points sends twice its change since it began
    // (it begins a few points in): the zoom grows by 2^(2·(150 − d0) / 500).
    ASSERT_TRUE(UITestDriver::pinch(videoCentre(), 100, 150));
    settle();
    EXPECT_GT(renderer()->viewState().zoom, 1.11);
    EXPECT_LT(renderer()->viewState().zoom, 1.15);
    EXPECT_NEAR(renderer()->viewState().yawDegrees, 0, 1e-9) << "a pinch does not pan";
}

TEST_F(FisheyeLivePageWorldTest, ASnapshotLandsInTheAlbumWithItsThumbnailAndFlashesTheEntrance)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return showing() && page->snapBtn()->isEnabled(); }));
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    // The bar is white: the tools that wait spin grey.
    for (const auto& waits : { page->snapBtn(), page->micBtn(), page->recordBtn() })
        EXPECT_EQ(waits->activityIndicatorViewStyle(), UIActivityIndicatorViewStyle::Gray) << waits->accessibilityIdentifier();
    auto tapped = UITestDriver::tapView(*page->snapBtn());
    ASSERT_TRUE(tapped) << tapped.error().message();
    bool flashed = until([&] { return !page->albumFlash()->flashViewQueue().empty(); }, 20);
    ASSERT_TRUE(flashed) << UITestDriver::viewDump();
    auto days = album.fetchAllResources(std::string(kCamera));
    ASSERT_EQ(days.size(), 1u);
    ASSERT_EQ(days[0].dataItems.size(), 1u);
    const auto& item = days[0].dataItems[0];
    auto png = testsupport::readFile(album.photoDirectoryPath() + "/" + item.filePath);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto thumb = testsupport::readFile(album.photoDirectoryPath() + "/" + item.thumbnail);
    ASSERT_GT(thumb.size(), 3u);
    EXPECT_EQ(std::uint8_t(thumb[0]), 0xFF) << "the thumbnail is JPEG";
    EXPECT_EQ(std::uint8_t(thumb[1]), 0xD8);
    EXPECT_EQ(page->albumFlash()->flashTitleLabel()->text(), "Snapshot saved to the album");
    // The picture saved is the de-warped view, at the video area's size.
    auto saved = UIImage::imageWithContentsOfFile(album.photoDirectoryPath() + "/" + item.filePath);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixelWidth(), renderer()->lastPicture()->width);

    // The entrance's button: the entrance fades away and the camera's album opens.
    auto entrance = page->albumFlash()->flashViewQueue().front();
    std::shared_ptr<UIButton> open;
    for (const auto& sub : entrance->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(sub))
            open = button;
    ASSERT_TRUE(open);
    EXPECT_EQ(open->titleForState(UIControlStateNormal), "Album");
    ASSERT_TRUE(UITestDriver::tapView(*open));
    ASSERT_TRUE(until([&] { return page->albumFlash()->flashViewQueue().empty(); }, 5)) << "the entrance goes";
    EXPECT_FALSE(entrance->superview());
    ASSERT_TRUE(until([&] { return nav->topViewController() && nav->topViewController()->isMemberOfClass("JVPhotoPickerController"); }, 5))
        << "the album is on top";
    auto picker = std::dynamic_pointer_cast<JVPhotoPickerController>(nav->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->isBlackTheme()) << "the live page's album is light";
    nav->popViewControllerAnimated(false);
    settle();
}

// A recording stopped without error flashes the entrance as a video, with
// the album's newest thumbnail: the recording's own.
TEST_F(FisheyeLivePageWorldTest, AStoppedRecordingFlashesTheEntranceAsAVideo)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return showing() && page->recordBtn()->isEnabled(); }));
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    auto tapped = UITestDriver::tapView(*page->recordBtn());
    ASSERT_TRUE(tapped) << tapped.error().message();
    ASSERT_TRUE(until([&] { return page->presenter()->isRecording(); }));
    settle();
    EXPECT_TRUE(page->albumFlash()->flashViewQueue().empty()) << "nothing saved yet";
    auto frames = renderer()->framesShown();
    ASSERT_TRUE(until([&] { return renderer()->framesShown() >= frames + 3; })) << "a few pictures into the file";
    tapped = UITestDriver::tapView(*page->recordBtn());
    ASSERT_TRUE(tapped) << tapped.error().message();
    ASSERT_TRUE(until([&] { return !page->albumFlash()->flashViewQueue().empty(); }, 20)) << UITestDriver::viewDump();
    EXPECT_FALSE(page->presenter()->isRecording());
    EXPECT_EQ(page->albumFlash()->flashTitleLabel()->text(), "Recording saved to the album");
    auto newest = album.fetchLatestResourceThumbnail();
    ASSERT_TRUE(newest);
    EXPECT_EQ(page->albumFlash()->flashImageView()->image(), newest);
    auto days = album.fetchAllResources(std::string(kCamera));
    ASSERT_EQ(days.size(), 1u);
    ASSERT_EQ(days[0].dataItems.size(), 1u);
    EXPECT_TRUE(days[0].dataItems[0].isVideo) << "the recording is in the album";
}

TEST_F(FisheyeLivePageWorldTest, TheMenuListsTheCamerasEntries)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    page->rightItemClicked();
    settle();
    EXPECT_FALSE(page->popUpView()->isHidden());
    std::vector<std::string> titles;
    for (const auto& row : page->popUpView()->rows().arrayValue())
        titles.push_back(row["title"].stringValue());
    EXPECT_EQ(titles,
        (std::vector<std::string> { "Privacy mode",
            "Messages", "Cloud recordings",
            "Album", "Settings" }));
    EXPECT_DOUBLE_EQ(page->popUpView()->contentView()->frame().size.height, JV_NaviBarHeight() + 5 * 48);
    ASSERT_TRUE(UITestDriver::tapView(*page->popUpView()->closeButton()));
    ASSERT_TRUE(until([&] { return page->popUpView()->isHidden(); }, 5));
}

// Each menu row opens its page: messages and settings through the panel's
// responder, the cloud page pushed with the lens (the camera's link goes
// half a second later, and the live page links again on return); a row
// naming nothing the page answers does nothing.
TEST_F(FisheyeLivePageWorldTest, TheMenusRowsOpenTheirPagesAndTheCloudPageDropsTheLink)
{
    cameralive::ScopedEntryRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return showing(); }));
    auto choose = [&](const char* key) {
        page->rightItemClicked();
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized(key))) << key;
        settle();
        EXPECT_TRUE(page->popUpView()->isHidden()) << key;
    };
    ASSERT_NO_FATAL_FAILURE(choose("ipc_panel_button_message"));
    ASSERT_NO_FATAL_FAILURE(choose("setup"));
    EXPECT_EQ(recorder->asked, (std::vector<std::string> { std::string("messages ") + kCamera, std::string("settings ") + kCamera }));
    page->popUpView_didSelectRowAtIndexPath_withRowModel(*page->popUpView(), NSIndexPath(0, 0),
        Value::dict({ { "title", "Nothing" }, { "action", "noSuchStep" } }));
    settle();
    EXPECT_EQ(nav->topViewController(), page) << "an unknown step does nothing";

    ASSERT_NO_FATAL_FAILURE(choose("ipc_cloudstorage_entry"));
    auto cloudPage = std::dynamic_pointer_cast<JVSingleHalfFisheyeCloudViewController>(nav->topViewController());
    ASSERT_TRUE(cloudPage) << "the cloud page is on top";
    EXPECT_EQ(cloudPage->templateStr(), page->lensTemplateForOtherPages());
    EXPECT_EQ(recorder->asked.size(), 2u) << "not through the responder";
    ASSERT_TRUE(until([&] { return !page->currentCamera()->isConnected(); }, 10)) << "the link goes";
    cloudPage->jv_naviBackItemAction(nullptr);
    settle();
    ASSERT_EQ(nav->topViewController(), page);
    ASSERT_TRUE(until([&] { return page->currentCamera()->isPreviewing() && page->statusView()->isHidden(); })) << "linked again";
}

// The playback button opens the SD-card page with the cloud's lens; it
// plays the card's day through its own renderer, and a drag to the end
// of the day seeks nothing.
TEST_F(FisheyeLivePageWorldTest, PlaybackOpensTheCardsDayThroughTheRenderer)
{
    // Today's card as written at noon: three spans whatever the hour (a
    // card recorded until now holds fewer in the first hours of a day).
    const std::int64_t noon = CamSimSdCard::localDayStart(std::int64_t(Clock::current().wallNow())) + 12 * 3600;
    camsim->control(kCamera, Value::dict({ { "sdToday", noon * 1000 } }));
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return showing(); }));
    ASSERT_TRUE(UITestDriver::tapView(*page->playBackBtn()));
    settle();
    auto sd = std::dynamic_pointer_cast<JVSingleHalfFisheyePlayBackViewController>(nav->topViewController());
    ASSERT_TRUE(sd) << "the SD page is on top";
    EXPECT_EQ(sd->templateStr(), "320 180 180 640 360 T: 7");
    ASSERT_TRUE(until([&] {
        auto r = sd->surface()->epRenderer();
        return r && r->lastPicture() && sd->statusView()->isHidden();
    }));
    EXPECT_EQ(*sd->surface()->epRenderer()->lens(), *FisheyeLensTemplate::parse("320 180 180 640 360 T: 7"));
    EXPECT_EQ(sd->timeLineView()->sourceModels().size(), 3u) << "camsim's card holds three spans a day";
    EXPECT_TRUE(sd->snapBtn()->isEnabled());
    // The end of the day: no seek, the bar follows the playing position again.
    sd->timeLineViewWillBeginDraging(*sd->timeLineView());
    EXPECT_EQ(sd->count(), JVSingleHalfFisheyePlayBackViewController::kHold);
    sd->timeLineView_didEndScrollingAtTime_inSource(
        *sd->timeLineView(), 86399, sd->timeLineView()->sourceModels().back());
    EXPECT_EQ(sd->count(), 0);
    // Back to the live page, which shows its picture again.
    sd->jv_naviBackItemAction(nullptr);
    settle();
    EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(FisheyeLivePageWorldTest, InLandscapeTheMaskStandsInForTheBars)
{
    camsim->control(kCamera, Value::dict({ { "hold", std::int64_t(1'700'000'000'000) } }));
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return showing() && page->statusView()->isHidden() && page->snapBtn()->isEnabled(); }));
    auto mask = page->fsControlView();
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->isHidden());
    ASSERT_NO_FATAL_FAILURE(turn(true));
    ASSERT_FALSE(page->isPortrait());
    EXPECT_FALSE(mask->isHidden());
    EXPECT_TRUE(page->snapBtn()->superview()->isHidden()) << "the bottom bar gives way";
    EXPECT_TRUE(page->soundBtn()->superview()->isHidden()) << "and the top bar";
    EXPECT_TRUE(mask->isHDBtnHidden()) << "the definition changes only in portrait";
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlSnapshot)->isEnabled());
    // The picture fills the turned screen.
    ASSERT_TRUE(until([&] { return renderer()->lastPicture()->width == 667; }));
    settle();
    EXPECT_EQ(renderer()->lastPicture()->height, 375);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1),
        "tests/features/camera/fisheye/reference", "fisheye_live_landscape", testsupport::kVideoPictureLevels));

    // A tap on the picture (away from the controls) hides the mask's controls, a second brings them back.
    CGPoint open { 200, 300 };
    ASSERT_TRUE(UITestDriver::tapAtPoint(open));
    ASSERT_TRUE(until([&] { return mask->allControlsHidden(); }, 5));
    ASSERT_TRUE(UITestDriver::tapAtPoint(open));
    ASSERT_TRUE(until([&] { return !mask->allControlsHidden(); }, 5));
    settle();

    // The mask's sound follows the camera's answer.
    ASSERT_TRUE(page->presenter()->isMuted());
    ASSERT_TRUE(UITestDriver::tapView(*mask->buttonForControl(JVCameraControlSound)));
    ASSERT_TRUE(until([&] { return !page->presenter()->isMuted() && mask->buttonForControl(JVCameraControlSound)->isEnabled(); }));
    EXPECT_EQ(page->soundBtn()->accessibilityLabel(), "Sound on") << "the bar follows";

    // A snapshot from the mask lands in the album and flashes the entrance.
    ASSERT_TRUE(UITestDriver::tapView(*mask->buttonForControl(JVCameraControlSnapshot)));
    ASSERT_TRUE(until([&] { return !page->albumFlash()->flashViewQueue().empty(); }, 20));
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlSnapshot)->isEnabled()) << "its spinner stopped";
    EXPECT_EQ(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera)).size(), 1u);

    // The mask's back control returns to portrait and the bars.
    ASSERT_TRUE(UITestDriver::tapView(*mask->backButton()));
    ASSERT_NO_FATAL_FAILURE(turn(false));
    EXPECT_TRUE(page->isPortrait());
    EXPECT_TRUE(mask->isHidden());
    EXPECT_FALSE(page->snapBtn()->superview()->isHidden());
    EXPECT_FALSE(page->soundBtn()->superview()->isHidden());
}

// The cellular tip is decided at the page's first start, upright or turned
// (the phone turned while camsim holds the preview's start). Turned, it
// lies full width along the full-screen picture's foot, over the mask,
// whose controls leave that edge free; upright, along the video's foot. A
// tip that is up moves with each turn, its close button at the right end
// and free to be tapped; it closes 3 s after the start on the platform
// clock, or at once by its button, and no turn shows it again. Over Wi-Fi
// it never shows.
TEST_F(FisheyeLivePageWorldTest, TheCellularTipLiesAlongThePicturesFootInFullScreenAndMovesWithEachTurn)
{
    CellularTipScene scene;
    constexpr auto turnPhone = &CellularTipScene::turnPhone;
    constexpr auto inWindow = &CellularTipScene::inWindow;
    constexpr auto touches = &CellularTipScene::touches;
    const double W = 667, H = 375;
    const CGRect turned = CGRect::make(0, H - 44, W, 44);
    for (const auto& c : CellularTipScene::kFirstStarts) {
        SCOPED_TRACE(c.what);
        scene.net->setState(c.cellular ? NetworkState::viaWWAN() : NetworkState::viaWiFi());
        ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "holdAnswers", "preview.start" } })).isNil());
        struct Release {
            CamSimProcess& camsim;
            ~Release() { camsim.control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } })); }
        } release { *camsim };
        ASSERT_NO_FATAL_FAILURE(openPage());
        ASSERT_TRUE(until([&] { return camsim->control(kCamera, Value::dict())["held"].intValue() == 1; }))
            << "the page asks for the preview";
        // Read once the page's screen is set up: the video ends above the bottom bar.
        const double bottom = JV_IsNotchScreen() ? 72 + 34 : 72;
        const CGRect upright = CGRect::make(0, 667 - bottom - 44, 375, 44);
        std::shared_ptr<ManualClock> clock;
        auto onClock = [&](const std::function<bool()>& done) {
            return testsupport::waitMovingClock(*clock, [&] {
                window->layoutIfNeeded();
                return done();
            }, 0.05, 60.0, 0.01);
        };
        auto orient = [&](bool landscape) {
            turnPhone(landscape ? UIInterfaceOrientation::LandscapeRight : UIInterfaceOrientation::Portrait);
            if (clock) {
                ASSERT_TRUE(onClock([] { return testsupport::animationsEnded(); }));
            } else {
                testsupport::settleQueues();
                window->layoutIfNeeded();
            }
            ASSERT_EQ(page->isPortrait(), !landscape);
            ASSERT_EQ(UIScreen::mainScreen()->bounds(), landscape ? CGRect::make(0, 0, W, H) : CGRect::make(0, 0, 375, 667));
        };
        auto tip = page->cellularTip()->mobileNetWorkTipView();
        // Where a tip that is up lies, and that the user reaches it there.
        auto upAt = [&](bool landscape) {
            const CGRect want = landscape ? turned : upright;
            EXPECT_EQ(inWindow(*tip), want) << (landscape ? "along the full-screen picture's foot" : "along the video's foot");
            EXPECT_TRUE(inWindow(*page->glBGview()).contains(inWindow(*tip))) << "over the picture";
            EXPECT_EQ(inWindow(*page->glBGview()).maxY(), want.maxY());
            EXPECT_EQ(inWindow(*tip->closeButton()), CGRect::make(want.maxX() - 12 - 44, want.minY(), 44, 44))
                << "its close at the right end";
            EXPECT_TRUE(touches(*window, { want.midX(), want.midY() }, *tip)) << "nothing lies over it";
            EXPECT_TRUE(UITestDriver::tapPointOfView(*tip->closeButton())) << "and its close is free to be tapped";
            if (landscape) {
                EXPECT_FALSE(page->fsControlView()->isHidden()) << "the mask under it stays";
                EXPECT_TRUE(UITestDriver::tapPointOfView(*page->fsControlView()->buttonForControl(JVCameraControlSnapshot)))
                    << "and it covers none of the mask's controls";
            }
        };
        const CellularTipScene::Turns turns { orient, upAt, turned, upright };
        if (c.startTurned) {
            ASSERT_NO_FATAL_FAILURE(orient(true));
        }
        EXPECT_TRUE(tip->isHidden()) << "nothing played yet";
        EXPECT_FALSE(page->cellularTip()->hasDisplayedNetWorkTip());

        clock = ManualClock::install(Clock::current().wallNow());
        ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } })).isNil());
        // The clock stands once the start has answered: the tip's 3 s count from there.
        ASSERT_TRUE(onClock([&] { return page->cellularTip()->hasDisplayedNetWorkTip(); })) << "decided at the first start";
        const double shownAt = clock->monotonicNow();
        ASSERT_EQ(page->isPortrait(), !c.startTurned);
        ASSERT_EQ(tip->isHidden(), !c.cellular);
        if (c.cellular) {
            ASSERT_NO_FATAL_FAILURE(
                CellularTipScene::upThroughTurnsThenClosed(*tip, *clock, shownAt, c.startTurned, c.byButton, turns));
        }
        ASSERT_NO_FATAL_FAILURE(CellularTipScene::downThroughTurns(*tip, !page->isPortrait(), turns));
        // What the page and its link scheduled on the clock ends with them.
        closeWindow();
        testsupport::waitMovingClock(*clock, [] { return testsupport::workQuiet(); }, 0.05, 10.0, 0.01);
    }
}

// The definition's title wears a white shadow right under its letters: as
// drawn, the letters' edges read whiter than the bare title's, enabled
// (white) or not (grey), and nothing else of the button changes.
TEST_F(FisheyeLivePageWorldTest, TheDefinitionsTitleWearsAWhiteShadow)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return showing() && page->statusView()->isHidden(); }));
    auto button = page->definitionBtn();
    auto white = button->titleShadowColorForState(UIControlStateNormal);
    ASSERT_TRUE(white);
    EXPECT_TRUE(white->isEqual(*UIColor::whiteColor()));
    EXPECT_EQ(button->titleLabel()->shadowOffset(), (CGSize { 0, 0 })) << "no offset";
    // Whiteness (opacity × brightness) of a drawn pixel.
    auto whiteness = [](std::uint32_t argb) {
        double a = double(argb >> 24) / 255;
        return a * (double((argb >> 16) & 0xff) + double((argb >> 8) & 0xff) + double(argb & 0xff)) / 765;
    };
    for (bool enabled : { true, false }) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        button->setEnabled(enabled);
        button->layoutIfNeeded();
        auto shadowed = ViewRenderer::snapshot(*button, 2);
        button->setTitleShadowColor(nullptr, UIControlStateNormal);
        auto bare = ViewRenderer::snapshot(*button, 2);
        button->setTitleShadowColor(white, UIControlStateNormal);
        ASSERT_TRUE(shadowed && bare);
        ASSERT_EQ(shadowed->pixelWidth(), bare->pixelWidth());
        CGRect title = button->titleLabel()->frame();
        double inTitle = 0, inTitleBare = 0;
        int whiter = 0, darker = 0, changedOutside = 0;
        for (int y = 0; y < bare->pixelHeight(); ++y)
            for (int x = 0; x < bare->pixelWidth(); ++x) {
                double with = whiteness(shadowed->pixelAt(x, y)), without = whiteness(bare->pixelAt(x, y));
                bool inside = title.contains(CGPoint { (x + 0.5) / 2, (y + 0.5) / 2 });
                if (!inside) {
                    changedOutside += std::fabs(with - without) > 0.01;
                    continue;
                }
                inTitle += with;
                inTitleBare += without;
                whiter += with > without + 0.02;
                darker += with < without - 0.02;
            }
        EXPECT_GT(whiter, 10) << "the shadow shows at the letters' edges";
        EXPECT_EQ(darker, 0);
        EXPECT_GT(inTitle, inTitleBare * 1.02);
        EXPECT_EQ(changedOutside, 0) << "border and background as they were";
    }
    button->setEnabled(true);
}
