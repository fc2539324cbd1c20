// The renderer surface the fisheye pages share, without a camera: frames
// from another thread while the main thread replaces and closes the
// renderer (a replaced or closed renderer draws nothing more, and nothing
// is used after it closed); the view and gestures once ready; the double
// tap's direction alternating for one kind of page only; real touches
// turning into the renderer's touches and zoom; and a snapshot kept only
// when both of its files were written.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <thread>

#include "features/camera/fisheye/JVFisheyeSurface.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "tests/support/TestSupport.h"

namespace {

SampleBufferRef lensSample(int w, int h)
{
    auto frame = PixelBuffer::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame->lumaRow(y)[x] = std::uint8_t(16 + 200 * x / (w - 1));
    return SampleBuffer::make(frame, 0);
}

struct Page {
    std::shared_ptr<UIView> area = std::make_shared<UIView>(CGRect { 0, 0, 80, 45 });
    std::vector<UIImagePtr> screenshots;
    int taps { 0 };
    std::shared_ptr<JVFisheyeSurface> surface;
    explicit Page(JVFisheyeSurface::Page kind = JVFisheyeSurface::Page::Live)
    {
        JVFisheyeSurface::Hooks hooks;
        hooks.singleTap = [this] { ++taps; };
        hooks.screenshotDone = [this](const UIImagePtr& saved) { screenshots.push_back(saved); };
        surface = JVFisheyeSurface::make(kind, area, "fisheye-test-cam", hooks);
    }
};

} // namespace

TEST(FisheyeSurface, ReadyPutsTheRendererViewAndFourGesturesIntoTheVideoArea)
{
    UIScreen::mainScreen()->setScale(1);
    Page page;
    page.surface->create("64 36 36 128 72 T: 7", 0);
    EXPECT_FALSE(page.surface->isReady());
    EXPECT_TRUE(page.area->gestureRecognizers().empty()) << "no touches before ready";
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(page.surface->isReady());
    EXPECT_EQ(page.surface->glview()->superview().get(), page.area.get());
    EXPECT_EQ(page.surface->glview()->frame(), page.area->bounds());
    EXPECT_EQ(page.area->gestureRecognizers().size(), 4u);
    EXPECT_EQ(page.surface->doubleTapGR()->numberOfTapsRequired(), 2);
    EXPECT_EQ(page.surface->epRenderer()->displayMode(), 0);
    page.surface->closeEpRenderer();
    EXPECT_FALSE(page.surface->epRenderer());
}

TEST(FisheyeSurface, FramesFromAnotherThreadNeverReachARendererAfterItIsReplacedOrClosed)
{
    UIScreen::mainScreen()->setScale(1);
    Page page;
    page.surface->create("64 36 36 128 72 T: 7", 0);
    NSRunLoop::runUntilIdle();
    auto sample = lensSample(128, 72);
    std::atomic<bool> stop { false };
    std::atomic<int> sent { 0 };
    std::thread frames([&] {
        while (!stop) {
            page.surface->handleFrame(sample);
            ++sent;
        }
    });
    NSRunLoop::runUntil([&] { return sent > 2; });
    auto first = page.surface->epRenderer();
    // A new definition: the renderer is made again, the old one closes.
    page.surface->create("32 18 18 64 36 T: 7", 1);
    auto second = page.surface->epRenderer();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isClosed());
    int at = sent;
    NSRunLoop::runUntil([&] { return sent > at + 2 && second->lastPicture(); });
    EXPECT_TRUE(second->lastPicture()) << "frames reach the new renderer";
    EXPECT_FALSE(first->lastPicture());
    EXPECT_EQ(second->viewState().mount, 1) << "the mount carries over";
    page.surface->closeEpRenderer();
    EXPECT_TRUE(second->isClosed());
    at = sent;
    NSRunLoop::runUntil([&] { return sent > at + 2; });
    stop = true;
    frames.join();
    EXPECT_FALSE(second->lastPicture());
    NSRunLoop::runUntilIdle();
}

TEST(FisheyeSurface, DoubleTapsAlternateInAndOutForOneKindOfPage)
{
    UIScreen::mainScreen()->setScale(1);
    JVFisheyeSurface::setDoubleTapZoomIn(JVFisheyeSurface::Page::Cloud, true);
    JVFisheyeSurface::setDoubleTapZoomIn(JVFisheyeSurface::Page::SDCard, true);
    Page cloud(JVFisheyeSurface::Page::Cloud);
    cloud.surface->create(kFisheyeDefaultLensTemplate, 0);
    NSRunLoop::runUntilIdle();
    auto renderer = cloud.surface->epRenderer();
    const double expected[] = { 4.0, 0.5, 4.0 };
    for (double zoom : expected) {
        cloud.surface->handleDoubleTapGR(*cloud.surface->doubleTapGR());
        EXPECT_DOUBLE_EQ(renderer->viewState().zoom, zoom);
    }
    EXPECT_FALSE(JVFisheyeSurface::doubleTapZoomIn(JVFisheyeSurface::Page::Cloud));
    EXPECT_TRUE(JVFisheyeSurface::doubleTapZoomIn(JVFisheyeSurface::Page::SDCard)) << "each kind keeps its own";
    // A new renderer starts at its first zoom, the direction stays.
    cloud.surface->create(kFisheyeDefaultLensTemplate, 0);
    EXPECT_DOUBLE_EQ(cloud.surface->epRenderer()->viewState().zoom, 1.0);
    cloud.surface->handleDoubleTapGR(*cloud.surface->doubleTapGR());
    EXPECT_DOUBLE_EQ(cloud.surface->epRenderer()->viewState().zoom, 0.5);
    cloud.surface->closeEpRenderer();
    NSRunLoop::runUntilIdle();
}

TEST(FisheyeSurface, ASnapshotIsKeptOnlyWhenBothFilesWereWritten)
{
    UIScreen::mainScreen()->setScale(1);
    testsupport::TempDir dir;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    const struct {
        const char* name;
        bool folderExists;
        bool framesFirst;
        bool kept;
    } cases[] = { { "written", true, true, true }, { "the album cannot be written", false, true, false },
        { "no picture yet", true, false, false } };
    for (const auto& c : cases) {
        auto documents = dir.path() / c.name;
        if (c.folderExists)
            std::filesystem::create_directories(documents);
        album.setDocumentsDirectory(documents.string());
        Page page;
        page.surface->create("64 36 36 128 72 T: 7", 0);
        NSRunLoop::runUntilIdle();
        if (c.framesFirst)
            page.surface->handleFrame(lensSample(128, 72));
        page.surface->snapshot();
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(page.screenshots.size(), 1u) << c.name;
        EXPECT_EQ(page.screenshots[0] != nullptr, c.kept) << c.name;
        auto days = album.fetchAllResources(std::string("fisheye-test-cam"));
        std::size_t items = days.empty() ? 0 : days[0].dataItems.size();
        EXPECT_EQ(items, c.kept ? 1u : 0u) << c.name;
        if (c.kept) {
            const auto& item = days[0].dataItems[0];
            EXPECT_TRUE(std::filesystem::exists(album.photoDirectoryPath() + "/" + item.filePath));
            EXPECT_TRUE(std::filesystem::exists(album.photoDirectoryPath() + "/" + item.thumbnail));
            album.removeAllItems();
        }
        page.surface->closeEpRenderer();
        album.clearCache();
    }
    album.setDocumentsDirectory("");
    NSRunLoop::runUntilIdle();
}

TEST(FisheyeSurface, FingersOnTheVideoAreaBecomeTheRenderersTouchesAndZoom)
{
    auto clock = ManualClock::install();
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setScale(1);
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    Page page;
    page.area->setFrame({ 0, 0, 320, 180 });
    window->addSubview(page.area);
    page.surface->create("64 36 36 128 72 T: 7", 0);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(page.surface->isReady());
    auto renderer = page.surface->epRenderer();
    JVFisheyeSurface::setDoubleTapZoomIn(JVFisheyeSurface::Page::Live, true);

    // A pan: down where it was recognised, moves, up where the finger left.
    ASSERT_TRUE(UITestDriver::drag({ 100, 90 }, { 140, 90 }, 8, 0.2));
    EXPECT_EQ(page.surface->startLocation().y, 90);
    EXPECT_GT(page.surface->startLocation().x, 100);
    EXPECT_LT(page.surface->startLocation().x, 140);
    EXPECT_EQ(page.surface->endLocation(), (CGPoint { 140, 90 }));
    // 80° over the 180 points of the shorter side, from where the pan began.
    double turned = (140 - page.surface->startLocation().x) * 80 / 180;
    EXPECT_NEAR(renderer->viewState().yawDegrees, -turned, 0.26);
    EXPECT_EQ(page.taps, 0) << "a pan is no tap";

    // A pinch: its start spread stays, each change zooms by twice the change.
    double yaw = renderer->viewState().yawDegrees;
    ASSERT_TRUE(UITestDriver::pinch({ 160, 90 }, 60, 120));
    EXPECT_EQ(page.surface->movingLocation(), (CGPoint { 160, 90 })) << "the pinch's centre";
    EXPECT_NEAR(page.surface->movingDistance(), 120, 1e-9);
    EXPECT_GT(page.surface->startDistance(), 60);
    EXPECT_LT(page.surface->startDistance(), 120);
    double expectedZoom = std::exp2((120 - page.surface->startDistance()) * 2 / 500);
    EXPECT_NEAR(renderer->viewState().zoom, expectedZoom, 1e-9);
    EXPECT_NEAR(renderer->viewState().yawDegrees, yaw, 1e-9) << "a pinch does not pan";

    // A cancelled pan moves the view and sends no touch up.
    auto touch = UITestDriver::touchDown({ 200, 90 });
    ASSERT_TRUE(touch);
    for (int x = 190; x >= 150; x -= 10)
        UITestDriver::touchMove(*touch, { double(x), 90 });
    window->sendTouches({ *touch }, UITouchPhase::Cancelled);
    EXPECT_EQ(page.surface->movingLocation(), (CGPoint { 150, 90 }));
    EXPECT_EQ(page.surface->endLocation(), (CGPoint { 140, 90 })) << "no end for a cancelled pan";
    NSRunLoop::runUntilIdle();

    // A double tap zooms in from where it lands and is no single tap; a
    // single tap counts once the double tap could not come.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 40, 30 }, 2));
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(page.surface->movingLocation(), (CGPoint { 40, 30 }));
    EXPECT_DOUBLE_EQ(renderer->viewState().zoom, 4.0);
    EXPECT_EQ(page.taps, 0);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 40, 30 }));
    EXPECT_EQ(page.taps, 0) << "waits for the double tap to fail";
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(page.taps, 1);

    JVFisheyeSurface::setDoubleTapZoomIn(JVFisheyeSurface::Page::Live, true);
    page.surface->closeEpRenderer();
    page.area->removeFromSuperview();
    window->setHidden(true);
    NSRunLoop::runUntilIdle();
}

// A cancelled pan leaves no finger on the picture: the pinch or double tap
// that follows starts from where the view was left and only zooms, as it
// does after a pan that ended.
TEST(FisheyeSurface, APinchOrDoubleTapAfterAPanOnlyZooms)
{
    auto clock = ManualClock::install();
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setScale(1);
    JVFisheyeSurface::setDoubleTapZoomIn(JVFisheyeSurface::Page::Live, true);
    const struct {
        const char* name;
        bool panCancelled;
        bool pinch; // else a double tap
        int mount;
    } cases[] = {
        { "pinch after a cancelled pan", true, true, 0 },
        { "double tap after a cancelled pan", true, false, 0 },
        { "pinch after a cancelled pan, ceiling mount", true, true, 1 },
        { "pinch after an ended pan", false, true, 0 },
        { "double tap after an ended pan", false, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        Page page;
        page.area->setFrame({ 0, 0, 320, 180 });
        window->addSubview(page.area);
        page.surface->create("64 36 36 128 72 T: 7", c.mount);
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(page.surface->isReady());
        auto renderer = page.surface->epRenderer();

        auto touch = UITestDriver::touchDown({ 120, 90 });
        ASSERT_TRUE(touch);
        for (int x = 130; x <= 170; x += 10)
            UITestDriver::touchMove(*touch, { double(x), 100 });
        window->sendTouches({ *touch }, c.panCancelled ? UITouchPhase::Cancelled : UITouchPhase::Ended);
        NSRunLoop::runUntilIdle();
        auto left = renderer->viewState();
        ASSERT_GT(std::fabs(left.yawDegrees), 1) << "the pan turned the view";

        // Well away from where the pan stopped.
        if (c.pinch)
            ASSERT_TRUE(UITestDriver::pinch({ 60, 40 }, 60, 120));
        else
            ASSERT_TRUE(UITestDriver::tapAtPoint({ 60, 40 }, 2));
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        auto now = renderer->viewState();
        EXPECT_GT(now.zoom, left.zoom) << "it zooms in";
        EXPECT_NEAR(now.yawDegrees, left.yawDegrees, 1e-9) << "no turn";
        EXPECT_NEAR(now.pitchDegrees, left.pitchDegrees, 1e-9) << "no tilt";

        // A pan afterwards turns from there as any pan does.
        ASSERT_TRUE(UITestDriver::drag({ 100, 90 }, { 140, 90 }, 8, 0.2));
        EXPECT_LT(renderer->viewState().yawDegrees, now.yawDegrees) << "dragged right, it turns left";

        JVFisheyeSurface::setDoubleTapZoomIn(JVFisheyeSurface::Page::Live, true);
        page.surface->closeEpRenderer();
        page.area->removeFromSuperview();
        window->setHidden(true);
        NSRunLoop::runUntilIdle();
    }
}
