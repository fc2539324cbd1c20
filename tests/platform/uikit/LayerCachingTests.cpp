// Layers keep what they drew: content is drawn again only after
// setNeedsDisplay, frames composite only what changed, animations move
// cached content, and the picture matches drawing everything afresh.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/render/LayerCompositor.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/platform/uikit/PixelDifferences.h"

namespace {

// Fills its bounds with a colour and counts how often it drew.
class CountingView : public UIView {
public:
    explicit CountingView(const CGRect& frame, UIColorPtr color) : UIView(frame), m_color(std::move(color)) {}
    void drawRect(const CGRect&) override
    {
        // Counting here tells a real redraw from a frame that reuses the kept content, which the
        // picture alone cannot show.
        ++draws;
        auto* ctx = UIGraphicsGetCurrentContext();
        ctx->setFillColor(m_color);
        // The ellipse touches the four sides but leaves the corners to whatever lies beneath, so
        // the tests sample the view's centre for its colour.
        ctx->fillEllipseInRect(bounds());
    }
    // Asks for a redraw even when the colour is the same as before; the test of identical pixels
    // depends on that.
    void setColor(UIColorPtr color)
    {
        m_color = std::move(color);
        setNeedsDisplay();
    }
    int draws { 0 };

private:
    UIColorPtr m_color;
};

// At scale 2 the left view's centre (30, 30) is pixel (60, 60) and the right one's (140, 30) is
// pixel (280, 60), the spots sampled below.
struct Scene {
    std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRectMake(0, 0, 200, 120));
    std::shared_ptr<CountingView> left = std::make_shared<CountingView>(CGRectMake(10, 10, 40, 40), UIColor::redColor());
    std::shared_ptr<CountingView> right = std::make_shared<CountingView>(CGRectMake(120, 10, 40, 40), UIColor::blueColor());
    std::shared_ptr<UILabel> label = std::make_shared<UILabel>(CGRectMake(10, 70, 180, 30));

    Scene()
    {
        root->setBackgroundColor(UIColor::colorWithHex(0xF2F3F5));
        root->addSubview(left);
        root->addSubview(right);
        label->setText("Living room");
        root->addSubview(label);
    }
};

// The same tree drawn straight onto a fresh bitmap, every layer at once.
UIImagePtr drawnAfresh(UIView& root, double scale)
{
    // Goes through the layer tree without a compositor, so the result owes nothing to regions kept
    // from an earlier frame.
    auto ctx = CGContext::bitmap(root.bounds().size, scale);
    root.layer()->renderInContext(*ctx);
    return ctx->makeImage();
}

using uikit_test::differingPerMille;
using uikit_test::worstDifference;

} // namespace

TEST(LayerCaching, OnlyViewsMarkedForDisplayDrawAgain)
{
    Scene s;
    ASSERT_TRUE(ViewRenderer::snapshot(*s.root, 2));
    EXPECT_EQ(s.left->draws, 1);
    EXPECT_EQ(s.right->draws, 1);

    ASSERT_TRUE(ViewRenderer::snapshot(*s.root, 2));
    EXPECT_EQ(s.left->draws, 1) << "nothing changed, nothing is drawn";
    EXPECT_EQ(s.right->draws, 1);

    s.right->setNeedsDisplay();
    auto image = ViewRenderer::snapshot(*s.root, 2);
    EXPECT_EQ(s.left->draws, 1) << "a view not marked keeps its content";
    EXPECT_EQ(s.right->draws, 2) << "the marked view draws again";

    // Only the origin changes, so the kept content still has the right size. The centre goes from
    // (30, 30) to (80, 30).
    s.left->setFrame(CGRectMake(60, 10, 40, 40));
    s.root->setBackgroundColor(UIColor::whiteColor());
    image = ViewRenderer::snapshot(*s.root, 2);
    EXPECT_EQ(s.left->draws, 1) << "moving a view or changing what lies under it does not redraw it";
    EXPECT_EQ(image->pixelAt(2 * 80, 2 * 30), 0xFFFF0000u) << "the content shows at its new place";
    // The view now starts at x = 60, so the old centre at x = 30 must show the root's new white.
    EXPECT_EQ(image->pixelAt(2 * 30, 2 * 30), 0xFFFFFFFFu) << "and is gone from the old one";

    s.left->setFrame(CGRectMake(60, 10, 50, 40));
    ViewRenderer::snapshot(*s.root, 2);
    EXPECT_EQ(s.left->draws, 2) << "a new size draws again";
    // The points are unchanged, but 50 by 40 now needs 150 by 120 pixels instead of 100 by 80, so
    // the content kept for scale 2 does not fit.
    ViewRenderer::snapshot(*s.root, 3);
    EXPECT_EQ(s.left->draws, 3) << "so does a new scale";
}

TEST(LayerCaching, FramesMatchDrawingEverythingAfresh)
{
    Scene s;
    // Held until the end of the test to show that later frames do not write into an image already
    // handed out.
    auto first = ViewRenderer::snapshot(*s.root, 2);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up and none is undone, so their order matters: the left view is faded
    // before it is removed, and the label is rotated after it went to the back.
    std::vector<Change> changes {
        { "text", [&] { s.label->setText("Desk lamp in the study"); } },
        { "colour", [&] { s.label->setTextColor(UIColor::redColor()); } },
        { "move", [&] { s.right->setCenter({ 101.5, 40.25 }); } },
        { "fade", [&] { s.left->setAlpha(0.5); } },
        { "hide", [&] { s.right->setHidden(true); } },
        { "order", [&] { s.root->sendSubviewToBack(s.label.get()); } },
        { "remove", [&] { s.left->removeFromSuperview(); } },
        { "transform", [&] { s.label->setTransform(CGAffineTransform::makeRotation(0.2)); } },
    };
    for (const auto& change : changes) {
        change.apply();
        auto frame = ViewRenderer::snapshot(*s.root, 2);
        auto fresh = drawnAfresh(*s.root, 2);
        ASSERT_TRUE(frame && fresh);
        // A small difference is allowed because blending kept content may round differently from
        // drawing in one go; a region left unpainted would differ by far more.
        EXPECT_LE(worstDifference(*frame, *fresh), 3) << change.what;
    }
    // By now the left view has been faded and removed, yet its centre in the first image must
    // still be opaque red.
    EXPECT_EQ(first->pixelAt(2 * 30, 2 * 30), 0xFFFF0000u) << "an image already made never changes";
}

TEST(LayerCaching, AnimationsMoveCachedContentWithoutDrawingIt)
{
    auto clock = ManualClock::install();
    Scene s;
    ViewRenderer::snapshot(*s.root, 2);
    ASSERT_EQ(s.left->draws, 1);
    UIView::animateWithDuration_delay_options_animations_completion(1.0, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            s.left->setCenter({ 130, 70 });
            s.left->setAlpha(0.4);
            s.left->setTransform(CGAffineTransform::makeScale(1.5, 1.5));
        },
        nullptr);
    // Four steps of 0.23 end at 0.92 seconds, so all these frames fall inside the one second
    // animation.
    for (int frame = 1; frame <= 4; ++frame) {
        clock->advance(0.23);
        auto image = ViewRenderer::snapshot(*s.root, 2);
        ASSERT_TRUE(image);
        // The comparison below runs drawnAfresh on the same tree, and the next pass still expects
        // 1, so that drawing must not call this view's drawRect either.
        EXPECT_EQ(s.left->draws, 1) << "frame " << frame;
        // Scaled content is resampled while it moves: a pixel may round
        // differently, the picture may not.
        EXPECT_LE(differingPerMille(*image, *drawnAfresh(*s.root, 2)), 1.0) << "frame " << frame;
    }
    // Takes the time to 1.92 seconds, past the end, so the view stands still at scale 1.5.
    clock->advance(1);
    auto atRest = ViewRenderer::snapshot(*s.root, 2);
    EXPECT_EQ(s.left->draws, 2) << "at rest under its new scale the content is drawn once, as a fresh picture would";
    EXPECT_LE(worstDifference(*atRest, *drawnAfresh(*s.root, 2)), 3);

    // Moving and fading alone keep the content to the end.
    UIView::animateWithDuration_delay_options_animations_completion(1.0, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            s.right->setCenter({ 40, 80 });
            s.right->setAlpha(0.7);
        },
        nullptr);
    // The fourth step lands on the end at 1.0 and the fifth is past it, so the count below covers
    // the frame at rest too.
    for (int frame = 1; frame <= 5; ++frame) {
        clock->advance(0.25);
        ASSERT_TRUE(ViewRenderer::snapshot(*s.root, 2));
    }
    // The one draw is from the first snapshot. With no change of scale, the content fits at rest
    // as it is.
    EXPECT_EQ(s.right->draws, 1);
}

TEST(LayerCaching, OnlyTheChangedRegionIsCompositedAgain)
{
    Scene s;
    LayerCompositor compositor;
    // The transform maps points to pixels, so the 200 by 120 root covers 400 by 240. Damage is
    // measured in those pixels.
    LayerCompositor::Root root { s.root->layer().get(), CGAffineTransform { 2, 0, 0, 2, 0, 0 } };
    // The root's superlayer space: the root sits at its frame.
    ASSERT_TRUE(compositor.compose({ root }, s.root->bounds().size, 2));
    EXPECT_DOUBLE_EQ(compositor.lastDamagedArea(), 400.0 * 240.0) << "the first frame paints everything";

    ASSERT_TRUE(compositor.compose({ root }, s.root->bounds().size, 2));
    EXPECT_EQ(compositor.lastDamagedArea(), 0) << "no change, nothing painted";

    s.right->setColor(UIColor::colorWithHex(0x00FF00));
    auto image = compositor.compose({ root }, s.root->bounds().size, 2);
    ASSERT_TRUE(image);
    EXPECT_GT(compositor.lastDamagedArea(), 80.0 * 80.0);
    // The view is 40 by 40 points, or 80 by 80 pixels. The limit of 86 leaves 3 pixels on each
    // side, and the strict lower bound asks for some margin around the box.
    EXPECT_LE(compositor.lastDamagedArea(), 86.0 * 86.0) << "only the redrawn view's box, and a little around it";
    EXPECT_EQ(image->pixelAt(2 * 140, 2 * 30), 0xFF00FF00u);
    EXPECT_LE(worstDifference(*image, *drawnAfresh(*s.root, 2)), 3);
}

// A view told to draw again that draws what it drew before paints nothing:
// setters that ask for a redraw with the same look cost no compositing.
TEST(LayerCaching, RedrawingTheSamePixelsPaintsNothing)
{
    struct Case {
        const char* name;
        CGRect frame;
        std::uint32_t color;  // what the view draws now (it drew blue)
        bool painted;
    } cases[] = {
        { "same pixels", CGRectMake(120, 10, 40, 40), 0x0000FF, false },
        { "another colour", CGRectMake(120, 10, 40, 40), 0xFF8800, true },
        // Too big to compare for less than painting it: taken as changed.
        { "same pixels, a big view", CGRectMake(0, 0, 200, 160), 0x0000FF, true },
    };
    // Each case builds its own tree and compositor, so the first compose paints everything and the
    // second reports damage from the recolouring alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rootView = std::make_shared<UIView>(CGRectMake(0, 0, 200, 160));
        rootView->setBackgroundColor(UIColor::whiteColor());
        auto view = std::make_shared<CountingView>(c.frame, UIColor::colorWithHex(0x0000FF));
        rootView->addSubview(view);
        LayerCompositor compositor;
        LayerCompositor::Root root { rootView->layer().get(), CGAffineTransform { 2, 0, 0, 2, 0, 0 } };
        ASSERT_TRUE(compositor.compose({ root }, rootView->bounds().size, 2));
        // Taken after the first compose, so the draw that filled the content is not counted
        // against the recolouring.
        int draws = view->draws;
        view->setColor(UIColor::colorWithHex(c.color));
        auto image = compositor.compose({ root }, rootView->bounds().size, 2);
        ASSERT_TRUE(image);
        EXPECT_EQ(view->draws, draws + 1) << "the content is drawn again either way";
        EXPECT_EQ(compositor.lastDamagedArea() > 0, c.painted);
        // The colour has no alpha of its own, so full opacity is added. For the small view the
        // centre (140, 30) is pixel (280, 60); for the big one (100, 80) is pixel (200, 160).
        EXPECT_EQ(image->pixelAt(int(2 * c.frame.midX()), int(2 * c.frame.midY())), 0xFF000000u | c.color);
        EXPECT_LE(worstDifference(*image, *drawnAfresh(*rootView, 2)), 3);
    }
}

TEST(LayerCaching, ALabelGivenTheSameLookAgainPaintsNothing)
{
    Scene s;
    LayerCompositor compositor;
    LayerCompositor::Root root { s.root->layer().get(), CGAffineTransform { 2, 0, 0, 2, 0, 0 } };
    ASSERT_TRUE(compositor.compose({ root }, s.root->bounds().size, 2));
    // The label never had a font set, so zero damage below holds only while its default looks the
    // same as the system font at 17.
    s.label->setFont(UIFont::systemFontOfSize(17));
    s.label->setTextColor(s.label->textColor());
    ASSERT_TRUE(compositor.compose({ root }, s.root->bounds().size, 2));
    EXPECT_EQ(compositor.lastDamagedArea(), 0);
    s.label->setText("Kitchen");
    auto image = compositor.compose({ root }, s.root->bounds().size, 2);
    ASSERT_TRUE(image);
    // Without this check the upper limit below would also pass if the new text were never painted.
    EXPECT_GT(compositor.lastDamagedArea(), 0);
    // The label is 180 by 30 points; the limit adds 2 points on each side. That is 368 by 68
    // pixels, about a quarter of the 400 by 240 frame.
    EXPECT_LE(compositor.lastDamagedArea(), 2.0 * 184 * 2.0 * 34) << "the label's box alone";
    EXPECT_LE(worstDifference(*image, *drawnAfresh(*s.root, 2)), 3);
}
