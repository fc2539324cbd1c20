// The display layer draws on its own queue, drops drawings a newer request
// overtook, and starts opaque drawings on their ground.

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tests/uikit/camera/CameraKitFixture.h"

using namespace camera_kit_test;

namespace {

// Fills with a colour that counts drawings; a gate holds the first drawing
// on the layer's queue until the test opens it.
class Painter : public JVAsyncDisplayLayerDelegate {
public:
    // With draws false the painter stands for a delegate that has no drawing to offer, since the
    // flag is what respondsToDrawRect() answers.
    explicit Painter(bool draws = true) : m_draws(draws) { }
    bool respondsToDrawRect() const override { return m_draws; }
    void asyncDisplayLayerWillDisplay(JVAsyncDisplayLayer&) override { ++willDisplay; }
    void asyncDisplayLayer_drawRect_inContext_isCancelled(JVAsyncDisplayLayer&, const CGRect& rect, CGContext& context,
        const std::function<bool()>& isCancelled) override
    {
        // The ordinal is taken under the lock and kept in a local, so the colour chosen below
        // belongs to this drawing even if another one raises the count meanwhile.
        int n;
        {
            std::unique_lock lock(m_lock);
            n = ++m_drawn;
            // Announced before the gate, so waitForFirst() can return while the first drawing is
            // still held.
            m_started.notify_all();
            // Only the first drawing stops at the gate. A second one passes even while it is
            // closed, which lets a test draw on the main thread without blocking itself. The wait
            // gives up m_lock, so drawn() and open() can still take it.
            if (n == 1 && m_holdFirst)
                m_opened.wait(lock, [this] { return !m_holdFirst; });
        }
        // Asked only after the gate, so requests or a cancel made during the hold are seen here. A
        // cancelled drawing returns without painting, yet it has already been counted in m_drawn.
        if (isCancelled()) {
            std::lock_guard lock(m_lock);
            ++cancelledSeen;
            return;
        }
        // The colour tells which drawing reached the screen: red for the first, green for the
        // second, blue for later ones. A centre pixel of 0xFF00FF00 therefore means the second.
        context.setFillColor(n == 1 ? UIColor::redColor() : n == 2 ? UIColor::greenColor() : UIColor::blueColor());
        context.fillRect(rect);
    }
    void asyncDisplayLayer_didDisplay(JVAsyncDisplayLayer&, bool finished) override { didDisplay.push_back(finished); }

    // Call it before the request that is to be held; a drawing that is already past the gate is
    // not called back.
    void holdFirst() { m_holdFirst = true; }
    // Must come before landDrawings(), which waits for the layer's queue and would be stuck behind
    // a drawing still held there.
    void open()
    {
        {
            std::lock_guard lock(m_lock);
            m_holdFirst = false;
        }
        m_opened.notify_all();
    }
    // Waits (on a condition, not on time) until the queue took the first drawing.
    void waitForFirst()
    {
        std::unique_lock lock(m_lock);
        // The predicate covers a drawing that began before this call, whose notification has
        // already gone by. The limit of 30 s only keeps a drawing that never starts from hanging
        // the test.
        m_started.wait_for(lock, std::chrono::seconds(30), [this] { return m_drawn >= 1; });
    }
    int drawn()
    {
        std::lock_guard lock(m_lock);
        return m_drawn;
    }

    int willDisplay = 0;
    int cancelledSeen = 0;
    std::vector<bool> didDisplay;

private:
    bool m_draws;
    std::mutex m_lock;
    std::condition_variable m_opened, m_started;
    bool m_holdFirst = false;
    int m_drawn = 0;
};

// Reads the pixel as alpha, red, green, blue from the top byte down. A layer without contents
// gives 0, which differs from each opaque colour the tests expect.
std::uint32_t centrePixel(const JVAsyncDisplayLayer& layer)
{
    auto image = layer.contents();
    return image ? image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2) : 0;
}

struct AsyncLayerTest : CameraKitTest {
    void SetUp() override
    {
        CameraKitTest::SetUp();
        layer = std::make_shared<JVAsyncDisplayLayer>();
        layer->setContentsScale(1);
        layer->setFrame(CGRect::make(0, 0, 40, 20));
        painter = std::make_shared<Painter>();
        layer->setDisplayDelegate(painter);
    }
    std::shared_ptr<JVAsyncDisplayLayer> layer;
    std::shared_ptr<Painter> painter;
};

} // namespace

// Three requests make two drawings. The first is held and then overtaken, the second is stale
// before its turn, and the third paints as drawing number two, hence green.
TEST_F(AsyncLayerTest, RequestsPilingUpBehindARunningDrawingLeaveOnlyTheNewestOnScreen)
{
    painter->holdFirst();
    layer->setNeedsDisplay();
    NSRunLoop::runUntilIdle();
    // The first drawing is now held on the queue; two more requests come,
    // each displayed before the next, as frames would.
    painter->waitForFirst();
    layer->setNeedsDisplay();
    // Running the loop between the two requests makes each a display of its own; the three
    // will-display notices expected below depend on that.
    NSRunLoop::runUntilIdle();
    layer->setNeedsDisplay();
    NSRunLoop::runUntilIdle();
    painter->open();
    landDrawings({ layer });

    // Will-display is sent for each request, including the one that is later skipped, so it counts
    // requests and not drawings.
    EXPECT_EQ(painter->willDisplay, 3);
    EXPECT_EQ(centrePixel(*layer), 0xFF00FF00u) << "the second drawing was stale before it began, so the newest is the second drawn";
    EXPECT_EQ(painter->drawn(), 2) << "the stale second request ends at its first check without drawing";
    EXPECT_EQ(painter->didDisplay, (std::vector<bool> { false, true })) << "the overtaken first ends NO, the skipped one sends nothing";
}

TEST_F(AsyncLayerTest, AnEmptyLayerOrADelegateThatDoesNotDrawClearsTheContentsWithoutDrawing)
{
    struct Case {
        CGRect frame;
        bool delegateDraws;
    };
    for (auto c : { Case { CGRect::make(0, 0, 0, 20), true }, Case { CGRect::make(0, 0, 40, 0), true }, Case { CGRect::make(0, 0, 40, 20), false } }) {
        auto l = std::make_shared<JVAsyncDisplayLayer>();
        l->setFrame(c.frame);
        // The layer starts with a picture, so finding no contents afterwards proves they were
        // cleared and not merely never set.
        l->setContents(UIImage::imageWithColor(UIColor::redColor(), { 4, 4 }));
        auto p = std::make_shared<Painter>(c.delegateDraws);
        l->setDisplayDelegate(p);
        l->setNeedsDisplay();
        // Only the main run loop is run and the layer's queue is not waited for, so the notice has
        // to arrive without a trip through that queue.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(l->contents(), nullptr);
        EXPECT_EQ(p->willDisplay, 1);
        EXPECT_EQ(p->didDisplay, (std::vector<bool> { true })) << "reported at once, on the main thread";
        EXPECT_EQ(p->drawn(), 0);
    }
}

TEST_F(AsyncLayerTest, AnOpaqueLayerDrawsOnItsColourOverWhiteOrOnWhiteAlone)
{
    // Claims to draw but paints nothing, so the picture holds just the ground the layer laid
    // before calling its delegate.
    class Nothing : public JVAsyncDisplayLayerDelegate {
        bool respondsToDrawRect() const override { return true; }
    };
    auto blank = std::make_shared<Nothing>();
    struct Case {
        UIColorPtr background;
        std::uint32_t expected;
    };
    for (const auto& c : { Case { nullptr, 0xFFFFFFFFu }, Case { UIColor::colorWithRed(0, 0, 0, 0.5), 0xFF808080u },
             Case { UIColor::blueColor(), 0xFF0000FFu } }) {
        auto l = std::make_shared<JVAsyncDisplayLayer>();
        l->setContentsScale(1);
        l->setFrame(CGRect::make(0, 0, 10, 10));
        l->setOpaque(true);
        l->setBackgroundColor(c.background);
        l->setDisplayDelegate(blank);
        l->setNeedsDisplay();
        landDrawings({ l });
        auto pixel = centrePixel(*l);
        // Half-transparent black over white comes to 127.5 of 255, which may round either way; the
        // tolerance of 1 allows for that.
        EXPECT_NEAR(double(pixel & 0xFF), double(c.expected & 0xFF), 1.0) << std::hex << pixel;
        EXPECT_EQ(pixel >> 24, 0xFFu);
    }
}

TEST_F(AsyncLayerTest, SynchronousDisplayDrawsOnTheMainThreadAndMakesAQueuedDrawingStale)
{
    painter->holdFirst();
    layer->setNeedsDisplay();
    NSRunLoop::runUntilIdle();
    painter->waitForFirst();
    // Switched while the first drawing is still held on the queue, so the next display() has to
    // overtake it from the main thread.
    layer->setDisplaysAsynchronously(false);
    // The held drawing still waits; this one draws at once, here.
    layer->display();
    // Read before the gate opens: the green picture is in place as soon as display() returns, with
    // no run of the loop in between.
    EXPECT_EQ(centrePixel(*layer), 0xFF00FF00u);
    EXPECT_EQ(painter->didDisplay, (std::vector<bool> { true }));
    painter->open();
    landDrawings({ layer });
    EXPECT_EQ(painter->didDisplay, (std::vector<bool> { true, false })) << "the queued drawing ended stale";
    EXPECT_EQ(centrePixel(*layer), 0xFF00FF00u) << "the stale drawing never replaced the newer contents";
}

TEST_F(AsyncLayerTest, ADrawingCancelledBeforeItStartsSendsNoNotice)
{
    painter->holdFirst();
    layer->setNeedsDisplay();
    NSRunLoop::runUntilIdle();
    painter->waitForFirst();
    // Queued behind the held one, then cancelled before it can start.
    layer->display();
    // One cancel reaches both drawings. The held one finds out at its check after the gate and
    // ends with NO; the queued one ends before the painter is called.
    layer->cancel();
    painter->open();
    landDrawings({ layer });
    EXPECT_EQ(painter->drawn(), 1);
    EXPECT_EQ(painter->didDisplay, (std::vector<bool> { false })) << "one NO for the drawing that ran; none for the one that never began";
    // The fixture's layer began without contents and neither drawing delivered any, so there is
    // still nothing to show.
    EXPECT_EQ(layer->contents(), nullptr);
}
