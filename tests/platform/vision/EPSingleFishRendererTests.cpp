// The renderer kit as a page uses it: ready after the page set itself as
// delegate, frames de-warped into its view at the view's pixel size,
// touches turning the view, a screenshot of what it shows (and a failed
// one before any frame), a template that cannot be read giving the plain
// frame, and closing on the main thread while another thread still sends
// frames (nothing reaches the view after the close).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/vision/EPSingleFishRendererSDK.h"

namespace {

struct Page : EPRendererSDKDelegate {
    int ready { 0 };
    int firstFrames { 0 };
    int screenshots { 0 };
    bool lastSuccess { false };
    UIImagePtr lastImage;
    void epRendererReadyForPlay() override { ++ready; }
    void epRndererFirstFrameSuccessful() override { ++firstFrames; }
    void epRendererScreenshotCompleted_image(bool success, const UIImagePtr& image) override
    {
        ++screenshots;
        lastSuccess = success;
        lastImage = image;
    }
};

// A lens picture of w × h: luma rising left to right, neutral chroma.
Bytes lensFrame(int w, int h)
{
    Bytes frame(std::size_t(w * h + 2 * (w / 2) * (h / 2)), 128);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            frame[std::size_t(i * w + j)] = std::uint8_t(16 + 200 * j / (w - 1));
    return frame;
}

std::shared_ptr<EPSingleFishRendererSDK> makeRenderer(const std::shared_ptr<Page>& page, const std::string& lens)
{
    auto renderer = EPSingleFishRendererSDK::initEpRendererByEid_templateString("", lens);
    renderer->setDelegate(page);
    renderer->epBallScalePosWithPlayType_min_max_initDis(0, 0.5, 4.0, 1.0);
    renderer->setTimeStringPosition_size_fromRect({ 10, 10 }, 3.0, { 175, 0, 170, 30 });
    renderer->epSingleFishFixType(0);
    return renderer;
}

// The view laid out at 100 × 50 points, as the page pins it in its video area.
void layOut(const std::shared_ptr<EPSingleFishRendererSDK>& renderer)
{
    auto view = renderer->GLView();
    view->setFrame({ 0, 0, 100, 50 });
    view->layoutIfNeeded();
}

} // namespace

TEST(EPSingleFishRenderer, DrawsEachFrameDewarpedIntoItsViewAtThePixelSize)
{
    auto page = std::make_shared<Page>();
    auto renderer = makeRenderer(page, "64 64 64 128 128 T: 7");
    EXPECT_EQ(page->ready, 0);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(page->ready, 1);
    ASSERT_TRUE(renderer->lens());
    renderer->epSingleFishPlayerType(0);
    layOut(renderer);
    renderer->epTranslateYUVData_width_height(lensFrame(128, 128), 128, 128);
    NSRunLoop::runUntilIdle();
    auto image = std::dynamic_pointer_cast<UIImageView>(renderer->GLView())->image();
    ASSERT_TRUE(image);
    double scale = UIScreen::mainScreen()->scale();
    EXPECT_EQ(image->pixelWidth(), int(100 * scale));
    EXPECT_EQ(image->pixelHeight(), int(50 * scale));
    EXPECT_EQ(page->firstFrames, 1);
    EXPECT_EQ(renderer->framesShown(), 1u);

    // The picture's left is darker than its right, as the lens saw it.
    auto picture = renderer->lastPicture();
    ASSERT_TRUE(picture);
    int mid = picture->height / 2 * picture->width;
    EXPECT_LT(picture->y[std::size_t(mid + picture->width / 4)], picture->y[std::size_t(mid + 3 * picture->width / 4)]);

    // A drag to the left turns the view right: the centre gets brighter.
    std::uint8_t before = picture->y[std::size_t(mid + picture->width / 2)];
    renderer->epTouchDown_pointY(60, 25);
    renderer->epTouchMove_pointY(30, 25);
    renderer->epTouchUp();
    EXPECT_GT(renderer->viewState().yawDegrees, 0);
    renderer->epTranslateYUVData_width_height(lensFrame(128, 128), 128, 128);
    NSRunLoop::runUntilIdle();
    EXPECT_GT(renderer->lastPicture()->y[std::size_t(mid + picture->width / 2)], before);
    EXPECT_EQ(page->firstFrames, 1);
    EXPECT_EQ(renderer->framesShown(), 2u);
    // A frame whose bytes do not match its size shows nothing and is not counted.
    renderer->epTranslateYUVData_width_height(lensFrame(128, 128), 64, 64);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(renderer->framesShown(), 2u);

    renderer->epTouchMove_pointY(50, 25);
    renderer->epTouchZoom(2500);
    EXPECT_DOUBLE_EQ(renderer->viewState().zoom, 4.0);
    renderer->epSingleFishFixType(1);
    EXPECT_EQ(renderer->viewState().mount, 1);
    renderer->uninitEpRenderer();
}

TEST(EPSingleFishRenderer, TheViewTurnsAsFarAsTheTemplatesLensReaches)
{
    // The same drag out in ceiling mount: a narrower lens stops sooner, a
    // wider one later; without a field the template's lens is 180°.
    auto tiltOut = [](const std::string& lens) {
        auto page = std::make_shared<Page>();
        auto renderer = makeRenderer(page, lens);
        layOut(renderer);
        renderer->epSingleFishFixType(1);
        renderer->epTouchDown_pointY(50, 25);
        renderer->epTouchMove_pointY(50, -5000);
        renderer->epTouchUp();
        double pitch = renderer->viewState().pitchDegrees;
        renderer->uninitEpRenderer();
        NSRunLoop::runUntilIdle();
        return pitch;
    };
    double plain = tiltOut("536 536 536 1072 1072 T: 7");
    EXPECT_DOUBLE_EQ(tiltOut("536 536 536 1072 1072 T: 7 F: 180"), plain);
    EXPECT_GT(tiltOut("536 536 536 1072 1072 T: 7 F: 150"), plain + 10) << "a 150° lens";
    EXPECT_LT(tiltOut("536 536 536 1072 1072 T: 7 F: 200"), plain - 5) << "a 200° lens";
}

TEST(EPSingleFishRenderer, ScreenshotsWhatItShowsAndFailsBeforeAnyFrame)
{
    auto page = std::make_shared<Page>();
    auto renderer = makeRenderer(page, kFisheyeDefaultLensTemplate);
    NSRunLoop::runUntilIdle();
    layOut(renderer);
    renderer->epSaveScreen_wideScreen("", true);
    EXPECT_EQ(page->screenshots, 0); // the answer comes on the main queue
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(page->screenshots, 1);
    EXPECT_FALSE(page->lastSuccess);
    EXPECT_FALSE(page->lastImage);

    renderer->epTranslateYUVData_width_height(lensFrame(64, 64), 64, 64);
    renderer->epSaveScreen_wideScreen("", true);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(page->screenshots, 2);
    EXPECT_TRUE(page->lastSuccess);
    ASSERT_TRUE(page->lastImage);
    EXPECT_TRUE(page->lastImage->pngData());

    renderer->uninitEpRenderer();
    renderer->epSaveScreen_wideScreen("", true);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(page->screenshots, 3);
    EXPECT_FALSE(page->lastSuccess);
}

TEST(EPSingleFishRenderer, ATemplateItCannotReadGivesThePlainFrame)
{
    const struct {
        const char* lens;
        bool plain;
    } cases[] = { { "", true }, { "not a lens", true }, { "64 64 64 128 128 T: 3", true },
        { "64 64 64 128 128 T: 7", false } };
    for (const auto& c : cases) {
        auto page = std::make_shared<Page>();
        auto renderer = makeRenderer(page, c.lens);
        EXPECT_EQ(!renderer->lens(), c.plain) << c.lens;
        EXPECT_EQ(renderer->templateError().has_value(), c.plain) << c.lens;
        layOut(renderer);
        renderer->epTranslateYUVData_width_height(lensFrame(128, 128), 128, 128);
        auto picture = renderer->lastPicture();
        ASSERT_TRUE(picture) << c.lens;
        // The plain frame reaches the view's left edge with the frame's left (dark) column.
        EXPECT_EQ(picture->y[std::size_t(picture->height / 2 * picture->width)] < 24, c.plain) << c.lens;
        renderer->uninitEpRenderer();
        NSRunLoop::runUntilIdle();
    }
}

TEST(EPSingleFishRenderer, ClosingWhileFramesStillComeDropsThemAndLeavesTheViewAlone)
{
    auto page = std::make_shared<Page>();
    auto renderer = makeRenderer(page, "32 32 32 64 64 T: 7");
    NSRunLoop::runUntilIdle();
    layOut(renderer);
    std::atomic<int> sent { 0 };
    std::atomic<bool> stop { false };
    Bytes frame = lensFrame(64, 64);
    std::thread sender([&] {
        while (!stop) {
            renderer->epTranslateYUVData_width_height(frame, 64, 64);
            ++sent;
        }
    });
    NSRunLoop::runUntil([&] { return sent > 3; });
    renderer->epTouchDown_pointY(10, 10);
    renderer->epTouchMove_pointY(40, 30);
    renderer->uninitEpRenderer();
    EXPECT_TRUE(renderer->isClosed());
    int atClose = sent;
    NSRunLoop::runUntil([&] { return sent > atClose + 3; });
    stop = true;
    sender.join();
    // Pictures posted before the close never reach the view after it.
    auto view = std::dynamic_pointer_cast<UIImageView>(renderer->GLView());
    auto shown = view->image();
    auto counted = renderer->framesShown();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(view->image(), shown);
    EXPECT_EQ(renderer->framesShown(), counted) << "nor are they counted as shown";
    EXPECT_FALSE(renderer->lastPicture());
}
