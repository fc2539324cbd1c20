#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "tests/sdk/camera/media/VideoFrames.h"

namespace {

using namespace video_frames;

// The green a flat grey frame shows: limited-range luma stretched by 1.164,
// and the chroma's mid level (128 of 255, a hair above one half) pulling
// green down by a third of a level.
int shownGreen(int luma)
{
    double g = (luma - 16) / 255.0 * 1.164 + (128 / 255.0 - 0.5) * (-0.213 - 0.533);
    return static_cast<int>(std::lround(std::clamp(g, 0.0, 1.0) * 255));
}

class JarvoSmartEAGLViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clock = ManualClock::install();
        m_scale = UIScreen::mainScreen()->scale();
        UIScreen::mainScreen()->setScale(2);
    }

    void TearDown() override
    {
        if (m_view)
            m_view->destroy();
        m_view.reset();
        UIScreen::mainScreen()->setScale(m_scale);
    }

    // A 160 × 120 point view (320 × 240 pixels), drawing.
    JarvoSmartEAGLView& view(CGRect frame = { 0, 0, 160, 120 })
    {
        m_view = JarvoSmartEAGLView::viewWithFrame(frame);
        m_view->layoutSubviews();
        m_view->setPaused(false);
        return *m_view;
    }

    // One display-link period (two screen refreshes); a hair over it, so
    // each call holds exactly one tick whatever the rounding of deadlines.
    void tick() { m_clock->advance(1.0 / 30 + 1e-5); }

    uint32_t centre() const
    {
        auto image = m_view->presentedImage();
        return image ? image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2) : 0;
    }

    std::shared_ptr<ManualClock> m_clock;
    std::shared_ptr<JarvoSmartEAGLView> m_view;
    double m_scale { 1 };
};

TEST_F(JarvoSmartEAGLViewTest, DrawsAtHalfTheScreenRateOnlyWhileUnpaused)
{
    m_view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 160, 120 });
    m_view->layoutSubviews();
    EXPECT_TRUE(m_view->paused());
    m_clock->advance(1.0);
    EXPECT_FALSE(m_view->presentedImage()) << "a new view is paused";

    m_view->setPaused(false);
    m_clock->advance(1.0 / 30 + 1e-5);
    // Nothing queued: black, at the view's pixel size.
    UIImagePtr last = m_view->presentedImage();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->pixelWidth(), 320);
    EXPECT_EQ(last->pixelHeight(), 240);
    EXPECT_EQ(centre(), 0xff000000u);

    // A producer with a new frame every screen refresh: each tick shows one.
    int draws = 0;
    for (int refresh = 0; refresh < 120; ++refresh) {
        m_view->displayPixelBuffer(flat(64, 48, static_cast<uint8_t>(40 + refresh)));
        m_clock->advance(1.0 / 60);
        if (m_view->presentedImage() != last) {
            ++draws;
            last = m_view->presentedImage();
        }
    }
    // Two seconds of a 60 Hz screen.
    EXPECT_NEAR(draws, 60, 1);

    m_view->setPaused(true);
    m_clock->advance(0.5);
    EXPECT_EQ(m_view->presentedImage(), last);
}

// Frames of distinct greys show which one each tick draws.
TEST_F(JarvoSmartEAGLViewTest, TicksDrawTheOldestFrameAndKeepTheLastOne)
{
    auto& v = view();
    auto grey = [](int i) { return static_cast<uint8_t>(40 + 15 * i); };
    // Producers on another thread only queue.
    std::thread producer([&] {
        for (int i = 0; i < 3; ++i)
            v.displayPixelBuffer(flat(64, 48, grey(i)));
    });
    producer.join();
    EXPECT_FALSE(v.presentedImage());
    EXPECT_EQ(v.queuedFrameCount(), 3);
    // Nor do they draw when they ask to: the frame joins the queue and the
    // tick they asked for runs on the main thread.
    std::thread drawer([&] {
        v.jv_drawPixelBuffer(flat(64, 48, grey(9)));
        v.drawAction();
    });
    drawer.join();
    EXPECT_FALSE(v.presentedImage());
    EXPECT_EQ(v.queuedFrameCount(), 4);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(v.presentedImage());
    EXPECT_EQ(v.queuedFrameCount(), 3);
    EXPECT_NEAR(green(centre()), shownGreen(grey(0)), 1);
    std::vector<int> shown;
    for (int t = 1; t < 5; ++t) {
        tick();
        shown.push_back(green(centre()));
    }
    auto level = [&](int i) { return shownGreen(grey(i)); };
    ASSERT_EQ(shown.size(), 4u);
    const int expected[] = { level(1), level(2), level(9), level(9) };
    for (int t = 0; t < 4; ++t)
        EXPECT_NEAR(shown[t], expected[t], 1) << "tick " << t + 1;
    EXPECT_EQ(v.queuedFrameCount(), 1);

    auto shot = v.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), 64);
    EXPECT_EQ(shot->pixelHeight(), 48);
    EXPECT_NEAR(green(shot->pixelAt(10, 10)), level(9), 1);

    v.displayPixelBuffer(flat(64, 48, grey(3)));
    tick();
    EXPECT_NEAR(green(centre()), level(9), 1) << "the older frame goes first";
    tick();
    EXPECT_NEAR(green(centre()), level(3), 1);
}

// The frame left queued is drawn again on every tick: from the same frame
// at the same size, zoom and colour that is the picture already shown,
// which stays; any of them changing paints a new one.
TEST_F(JarvoSmartEAGLViewTest, TheSamePictureIsKeptUntilWhatItIsDrawnFromChanges)
{
    auto& v = view();
    tick();
    auto black = v.presentedImage();
    ASSERT_TRUE(black);
    tick();
    EXPECT_EQ(v.presentedImage(), black) << "an empty queue keeps its black picture";

    auto only = flat(64, 48, 150);
    std::weak_ptr<PixelBuffer> onlyWatch = only;
    v.displayPixelBuffer(std::move(only));
    tick();
    auto shown = v.presentedImage();
    ASSERT_NE(shown, black);
    for (int t = 0; t < 3; ++t)
        tick();
    EXPECT_EQ(v.presentedImage(), shown) << "the one frame left, unchanged";
    EXPECT_NEAR(green(centre()), shownGreen(150), 1);

    struct Change {
        const char* what;
        std::function<void()> make;
        int width; // pixels, after the change
    };
    const Change changes[] = {
        { "zoomed", [&] { v.jarvo_setScaled(2); }, 320 },
        { "panned", [&] { v.jarvo_setOffset({ 20, 0 }); }, 320 },
        { "unzoomed", [&] { v.jarvo_setScaled(1); }, 320 },
        { "brighter luma", [&] { v.setLumaThreshold(1.2f); }, 320 },
        { "resized", [&] { v.setFrame({ 0, 0, 100, 75 }); v.layoutSubviews(); }, 200 },
        // The tick takes out the frame shown, now older, and keeps the
        // picture; the next draws the new one.
        { "a new frame", [&] { v.displayPixelBuffer(flat(64, 48, 90)); tick(); }, 200 },
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        auto before = v.presentedImage();
        c.make();
        tick();
        auto after = v.presentedImage();
        ASSERT_TRUE(after);
        EXPECT_NE(after, before);
        EXPECT_EQ(after->pixelWidth(), c.width);
        tick();
        EXPECT_EQ(v.presentedImage(), after) << "and kept from then on";
    }
    EXPECT_TRUE(onlyWatch.expired()) << "a picture kept does not hold the frame it came from";
    v.jarvo_clear();
    EXPECT_EQ(centre(), 0xff000000u) << "a clear shows black at once";
}

TEST_F(JarvoSmartEAGLViewTest, FullRingDropsTheNewestFrame)
{
    auto& v = view();
    std::vector<std::weak_ptr<PixelBuffer>> frames;
    for (int i = 0; i < 11; ++i) {
        auto frame = flat(64, 48, static_cast<uint8_t>(30 + 10 * i));
        frames.push_back(frame);
        v.displayPixelBuffer(std::move(frame));
    }
    EXPECT_EQ(v.queuedFrameCount(), 10);
    EXPECT_TRUE(frames[10].expired()) << "the eleventh frame is let go at once";
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(frames[i].expired()) << i;
    auto shot = v.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_NEAR(green(shot->pixelAt(1, 1)), shownGreen(30), 1);
}

TEST_F(JarvoSmartEAGLViewTest, ScreenshotNeedsAQueuedFrame)
{
    auto& v = view();
    EXPECT_FALSE(v.screenshot());
    v.displayPixelBuffer(flat(64, 48, 120));
    EXPECT_TRUE(v.screenshot());
}

// A 16:9 frame in a 4:3 view: full width with bars above and below, or the
// whole view with fill; a 9:16 frame gets bars at the sides.
TEST_F(JarvoSmartEAGLViewTest, FitLeavesBarsAndFillCoversTheView)
{
    struct Case {
        const char* name;
        int frameWidth, frameHeight;
        bool fill;
        int width, height; // lit pixels along the middle row and column
    };
    const Case cases[] = {
        { "wide frame fitted", 64, 36, false, 320, 180 },
        { "wide frame filling", 64, 36, true, 320, 240 },
        { "tall frame fitted", 36, 64, false, 135, 240 },
        { "tall frame filling", 36, 64, true, 320, 240 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& v = view();
        v.setScaleToFill(c.fill);
        v.displayPixelBuffer(flat(c.frameWidth, c.frameHeight, 235));
        tick();
        auto image = v.presentedImage();
        ASSERT_TRUE(image);
        auto lit = [&](int x, int y) { return green(image->pixelAt(x, y)) > 128; };
        int left = 320, right = -1, top = 240, bottom = -1;
        for (int x = 0; x < 320; ++x) {
            if (lit(x, 120)) {
                left = std::min(left, x);
                right = x;
            }
        }
        for (int y = 0; y < 240; ++y) {
            if (lit(160, y)) {
                top = std::min(top, y);
                bottom = y;
            }
        }
        EXPECT_NEAR(right - left + 1, c.width, 1);
        EXPECT_NEAR(bottom - top + 1, c.height, 1);
        // Centred: the bars on either side match.
        EXPECT_NEAR(left, 319 - right, 1);
        EXPECT_NEAR(top, 239 - bottom, 1);
        v.destroy();
    }
}

TEST_F(JarvoSmartEAGLViewTest, ZoomAndPanMoveThePicture)
{
    auto& v = view();
    v.setScaleToFill(true);
    // A cross through the frame's centre.
    auto frame = cross(64, 48, 32, 24);

    v.jarvo_setScaled(0.5f);
    EXPECT_EQ(v.scaled(), 1.0f);
    v.jarvo_setOffset({ 40, 40 });
    EXPECT_EQ(v.offset().x, 0) << "no pan without zoom";

    struct Case {
        float scale;
        CGPoint offset;
        int right, down; // pixels the cross moves from where it is at that zoom unpanned
    };
    // At scale 2 an offset of (W, 0) moves the picture by half the view's
    // width (W is 160 points, 320 pixels); a positive y moves it down.
    const Case cases[] = {
        { 2, { 0, 0 }, 0, 0 },
        { 2, { 80, 0 }, 80, 0 },
        { 2, { -80, 0 }, -80, 0 },
        { 2, { 0, 60 }, 0, 60 },
        { 2, { 160, 0 }, 160, 0 },
        { 4, { 0, 0 }, 0, 0 },
        { 4, { 40, -30 }, 40, -30 },
    };
    auto where = [&](float scale, CGPoint offset) {
        v.jarvo_setScaled(scale);
        v.jarvo_setOffset(offset);
        v.displayPixelBuffer(frame);
        tick();
        auto image = v.presentedImage();
        return std::pair { brightestColumn(*image, 5), brightestRow(*image, 5) };
    };
    auto [column1, row1] = where(1, { 0, 0 });
    // The cross is just right of and below the frame's centre: 0.5 of 64
    // columns and of 48 rows.
    EXPECT_NEAR(column1, 162, 1);
    EXPECT_NEAR(row1, 122, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        auto [column0, row0] = where(c.scale, { 0, 0 });
        auto [column, row] = where(c.scale, c.offset);
        if (column0 + c.right < 318) {
            EXPECT_NEAR(column - column0, c.right, 1);
        }
        EXPECT_NEAR(row - row0, c.down, 1);
        jvMatrix4 m = v.modelViewMatrix();
        EXPECT_FLOAT_EQ(m.m[0][0], c.scale);
        EXPECT_FLOAT_EQ(m.m[1][1], c.scale);
        EXPECT_FLOAT_EQ(m.m[3][0], static_cast<float>(c.offset.x / 160));
        EXPECT_FLOAT_EQ(m.m[3][1], static_cast<float>(-c.offset.y / 120));
    }
    v.jarvo_setScaled(1);
    EXPECT_EQ(v.offset().x, 0);
    EXPECT_EQ(v.offset().y, 0);
}

TEST_F(JarvoSmartEAGLViewTest, ClearEmptiesUnzoomsAndDrawsBlackOnTheMainThread)
{
    auto& v = view();
    v.jarvo_setScaled(3);
    v.jarvo_setOffset({ 10, 10 });
    for (int i = 0; i < 4; ++i)
        v.displayPixelBuffer(flat(64, 48, 200));
    tick();
    EXPECT_GT(green(centre()), 200);

    // From a framework thread: nothing changes until the main thread runs.
    std::thread ended([&] { v.jarvo_clear(); });
    ended.join();
    EXPECT_EQ(v.queuedFrameCount(), 3);
    EXPECT_GT(green(centre()), 200);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(v.queuedFrameCount(), 0);
    EXPECT_EQ(v.scaled(), 1.0f);
    EXPECT_EQ(v.offset().x, 0);
    EXPECT_FLOAT_EQ(v.modelViewMatrix().m[0][0], 1);
    EXPECT_FLOAT_EQ(v.modelViewMatrix().m[3][1], 0);
    EXPECT_EQ(centre(), 0xff000000u);

    v.displayPixelBuffer(flat(64, 48, 200));
    v.jarvo_clear(); // on the main thread: at once
    EXPECT_EQ(v.queuedFrameCount(), 0);
    EXPECT_EQ(centre(), 0xff000000u);
}

TEST_F(JarvoSmartEAGLViewTest, BackgroundPausesAndComingBackDoesNotResume)
{
    auto& v = view();
    v.displayPixelBuffer(flat(64, 48, 100));
    tick();
    auto before = v.presentedImage();
    ASSERT_TRUE(before);
    auto& center = NSNotificationCenter::defaultCenter();
    center.post(UIApplicationWillResignActiveNotification);
    tick();
    EXPECT_EQ(v.presentedImage(), before) << "nothing is drawn while inactive";
    center.post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(v.paused());
    center.post(UIApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(v.isEnterBackground());
    tick();
    EXPECT_TRUE(v.paused());
    EXPECT_EQ(v.presentedImage(), before);
    v.setPaused(false);
    v.displayPixelBuffer(flat(64, 48, 180));
    tick();
    tick();
    EXPECT_NE(v.presentedImage(), before);
    EXPECT_NEAR(green(centre()), shownGreen(180), 1) << "drawing again once un-paused";
}

// Four producers and a clearing thread race the main thread's ticks: the
// ring never holds more than ten, and every frame is let go in the end.
TEST_F(JarvoSmartEAGLViewTest, ProducersRacingTheDisplayLinkLoseNoReference)
{
    auto& v = view({ 0, 0, 32, 24 });
    std::atomic<bool> done { false };
    std::vector<std::weak_ptr<PixelBuffer>> watched[4];
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < 200; ++i) {
                auto frame = flat(16, 12, static_cast<uint8_t>(20 + i % 200));
                watched[p].push_back(frame);
                v.displayPixelBuffer(std::move(frame));
                if (p == 0 && i % 50 == 49)
                    v.jarvo_clear();
            }
        });
    }
    int worst = 0;
    std::thread watcher([&] {
        while (!done.load())
            worst = std::max(worst, v.queuedFrameCount());
    });
    for (int t = 0; t < 100; ++t) {
        tick();
        NSRunLoop::runUntilIdle();
    }
    for (auto& p : producers)
        p.join();
    done = true;
    watcher.join();
    EXPECT_LE(worst, 10);
    v.jarvo_clear();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(v.queuedFrameCount(), 0);
    for (const auto& list : watched) {
        for (const auto& frame : list) {
            EXPECT_TRUE(frame.expired());
        }
    }
}

TEST_F(JarvoSmartEAGLViewTest, DestroyedViewLetsFramesGo)
{
    auto& v = view();
    auto queued = flat(64, 48, 100);
    std::weak_ptr<PixelBuffer> queuedWatch = queued;
    v.displayPixelBuffer(std::move(queued));
    v.destroy();
    EXPECT_TRUE(queuedWatch.expired());
    auto late = flat(64, 48, 100);
    std::weak_ptr<PixelBuffer> lateWatch = late;
    v.displayPixelBuffer(std::move(late));
    EXPECT_TRUE(lateWatch.expired());
    EXPECT_FALSE(v.screenshot());
    m_clock->advance(1.0);
    EXPECT_FALSE(v.presentedImage());
}

}
