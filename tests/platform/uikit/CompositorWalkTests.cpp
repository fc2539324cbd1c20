// The compositor walks only what changed or animates: a still frame walks
// nothing, a change deep in the tree walks its path, and the picture is
// the one drawing the whole tree afresh would give.

#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/render/LayerCompositor.h"
#include "platform/uikit/view/UIView.h"
#include "tests/platform/uikit/PixelDifferences.h"
#include "tests/platform/uikit/TintedDot.h"

namespace {

// The walk limits below are written in terms of kDepth: the path from the screen to a dot is the
// screen, kDepth panels and the dot, which is kDepth + 2 or 7 layers.
constexpr int kColumns = 4;
constexpr int kDepth = 5;

// A screen of columns, each a chain of nested panels ending in a dot.
struct Columns {
    std::shared_ptr<UIView> screen = std::make_shared<UIView>(CGRectMake(0, 0, 240, 200));
    std::vector<std::vector<std::shared_ptr<UIView>>> panels;
    std::vector<std::shared_ptr<TintedDot>> dots;

    Columns()
    {
        screen->setBackgroundColor(UIColor::colorWithHex(0xF2F3F5));
        for (int c = 0; c < kColumns; ++c) {
            panels.emplace_back();
            // A plain pointer is enough, because the view it points to is also held by screen or
            // by panels.
            UIView* parent = screen.get();
            for (int d = 0; d < kDepth; ++d) {
                // Columns start at x 10, 66, 122 and 178 and are 50 wide, which leaves gaps of 6.
                // Inner panels shrink with depth, from 44 x 154 at d = 1 to 38 x 106 at d = 4.
                CGRect frame = d == 0 ? CGRectMake(10 + 56 * c, 10, 50, 180) : CGRectMake(2, 8, 46 - 2 * d, 170 - 16 * d);
                auto panel = std::make_shared<UIView>(frame);
                panel->setBackgroundColor(UIColor::colorWithHex(d % 2 ? 0xDDE6EE : 0xFFFFFF));
                parent->addSubview(panel);
                panels.back().push_back(panel);
                parent = panel.get();
            }
            auto dot = std::make_shared<TintedDot>(CGRectMake(4, 20, 24, 24));
            dot->setTintColor(UIColor::redColor());
            parent->addSubview(dot);
            dots.push_back(dot);
        }
    }
    // The screen plus, for each column, its panels and dot: 1 + 4 * 6 = 25. This holds for a newly
    // built tree, not after a case has added or removed a dot.
    std::size_t layers() const { return 1 + std::size_t(kColumns) * (kDepth + 1); }
};

// The reference picture, drawn from the layer tree without a compositor. Its scale of 2 must match
// the one passed to compose, or the pixels could not be compared one to one. It also runs the
// dots' own drawing, which matters to tests that count draws.
UIImagePtr columnsDrawnWhole(UIView& root)
{
    auto ctx = CGContext::bitmap(root.bounds().size, 2);
    root.layer()->renderInContext(*ctx);
    return ctx->makeImage();
}

using uikit_test::differingPerMille;
using uikit_test::worstDifference;

} // namespace

TEST(CompositorWalk, AStillFrameWalksNothingAndAChangeDeepBelowStillShows)
{
    // The limit is 7 layers where the dot is still on the changed path, 6 where it is hidden or
    // gone, and 8 where a second dot joins the first. A full walk of the untouched tree would take
    // 25.
    struct Case {
        const char* name;
        std::function<void(Columns&)> change;
        // Layers the frame after the change walks at most.
        std::size_t walked;
    } cases[] = {
        { "a deep dot drawn in another colour", [](Columns& c) { c.dots[2]->setTintColor(UIColor::blueColor()); }, kDepth + 2 },
        { "a deep dot moved", [](Columns& c) { c.dots[1]->setFrame(CGRectMake(10, 60, 24, 24)); }, kDepth + 2 },
        { "a deep dot hidden", [](Columns& c) { c.dots[3]->setHidden(true); }, kDepth + 1 },
        { "a deep dot taken away", [](Columns& c) { c.dots[0]->removeFromSuperview(); }, kDepth + 1 },
        { "a dot added deep down", [](Columns& c) {
             auto dot = std::make_shared<TintedDot>(CGRectMake(6, 70, 20, 20));
             dot->setTintColor(UIColor::greenColor());
             c.panels[2].back()->addSubview(dot);
         }, kDepth + 3 },
        { "a column turned", [](Columns& c) { c.panels[1][0]->setTransform(CGAffineTransform::makeRotation(0.05)); },
            kDepth + 2 },
        { "a column moved with a dot hanging out of it", [](Columns& c) {
             // The dot reaches past its column's edge, so repairing just the column's own box
             // would leave part of the dot behind at the old place.
             auto& column = c.panels[1][0];
             column->setCenter({ column->center().x, column->center().y + 6 });
         }, kDepth + 2 },
        { "a column faded", [](Columns& c) { c.panels[2][0]->setAlpha(0.5); }, kDepth + 2 },
        { "a middle panel scrolled", [](Columns& c) {
             auto& p = c.panels[3][2];
             p->setBounds(CGRect { CGPoint { 0, 12 }, p->bounds().size });
         }, kDepth + 2 },
        { "a middle panel clipping its dot", [](Columns& c) {
             // In the clipping panel, which is 40 wide, the dot runs from x 22 to 62, so the clip
             // must cut off its last 22 points.
             c.dots[0]->setFrame(CGRectMake(20, 20, 40, 24));
             c.panels[0][3]->setClipsToBounds(true);
         }, kDepth + 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree and a new compositor for each case, so that no case starts from what another
        // one left changed.
        Columns columns;
        // The second column's dot hangs out of its column.
        columns.dots[1]->setFrame(CGRectMake(30, 20, 24, 24));
        LayerCompositor compositor;
        const CGSize size = columns.screen->bounds().size;
        // The same frame is composed three times and the counters are read after the last, since
        // they tell about the latest compose. The first two give the compositor time to settle.
        ASSERT_TRUE(compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2));
        ASSERT_TRUE(compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2));
        ASSERT_TRUE(compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2));
        EXPECT_EQ(compositor.lastWalkedLayers(), 0u) << "nothing changed";
        EXPECT_EQ(compositor.lastDamagedArea(), 0);

        c.change(columns);
        auto frame = compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2);
        ASSERT_TRUE(frame);
        EXPECT_GT(compositor.lastDamagedArea(), 0);
        EXPECT_LE(compositor.lastWalkedLayers(), c.walked) << "of " << columns.layers();
        // The comparison is exact. A small walk is worth nothing if it leaves a single pixel
        // different from a full drawing.
        EXPECT_EQ(worstDifference(*frame, *columnsDrawnWhole(*columns.screen)), 0);

        // What changed is told once; the next still frame walks little.
        auto again = compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2);
        ASSERT_TRUE(again);
        EXPECT_EQ(compositor.lastDamagedArea(), 0);
        EXPECT_EQ(worstDifference(*again, *columnsDrawnWhole(*columns.screen)), 0);
    }
}

TEST(CompositorWalk, ALayerAnimatingDeepBelowIsWalkedEveryFrame)
{
    auto clock = ManualClock::install();
    Columns columns;
    LayerCompositor compositor;
    const CGSize size = columns.screen->bounds().size;
    ASSERT_TRUE(compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2));
    ASSERT_TRUE(compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2));
    UIView::animateWithDuration_delay_options_animations_completion(1.0, 0, UIViewAnimationOptionCurveLinear,
        [&] { columns.dots[2]->setCenter({ 20, 100 }); }, nullptr);
    // Composed before the clock moves, so the frames in the loop follow one that has already met
    // the animation.
    ASSERT_TRUE(compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2));
    // Four steps of 0.2 reach 0.8 of the 1.0 second, so each of these frames falls while the dot
    // is still moving.
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        clock->advance(0.2);
        // No setter runs between these frames: only the clock moves.
        auto image = compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2);
        ASSERT_TRUE(image);
        EXPECT_GT(compositor.lastDamagedArea(), 0);
        EXPECT_LE(compositor.lastWalkedLayers(), std::size_t(kDepth + 2));
        // In motion the dot lands between pixels, so a small difference from the reference is
        // allowed. Once it is at rest the pictures must match exactly.
        EXPECT_LE(differingPerMille(*image, *columnsDrawnWhole(*columns.screen)), 1.0);
    }
    // This brings the time to 1.8, past the animation's end.
    clock->advance(1);
    auto atRest = compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2);
    ASSERT_TRUE(atRest);
    EXPECT_EQ(worstDifference(*atRest, *columnsDrawnWhole(*columns.screen)), 0);
    // As at the start of the other test, the compositor gets further frames to settle before the
    // walk has to be zero.
    ASSERT_TRUE(compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2));
    ASSERT_TRUE(compositor.compose({ rootAtScaleTwo(*columns.screen) }, size, 2));
    EXPECT_EQ(compositor.lastWalkedLayers(), 0u) << "the animation is over";
}

TEST(CompositorWalk, AnotherPictureOfAPartInBetweenKeepsTheWholeRight)
{
    Columns columns;
    // A see-through badge over the second column, apart from where the
    // other picture below draws.
    auto badge = std::make_shared<TintedDot>(CGRectMake(80, 100, 20, 20));
    badge->setTintColor(UIColor::colorWithHex(0x3366FF, 0.5));
    columns.screen->addSubview(badge);
    // Both compositors draw from the same layers, so anything that one notes on a layer could
    // mislead the other.
    LayerCompositor whole, part;
    const CGSize size = columns.screen->bounds().size;
    ASSERT_TRUE(whole.compose({ rootAtScaleTwo(*columns.screen) }, size, 2));
    ASSERT_TRUE(whole.compose({ rootAtScaleTwo(*columns.screen) }, size, 2));
    // A panel deep in the second column alone, at another place and scale.
    auto& panel = *columns.panels[1][2];
    // The panel is 42 x 138, so it lands on pixels -30 to 96 across, while in the whole picture
    // the badge starts at pixel 160. If whole took the panel's place from this picture, it would
    // miss the panel when it repaints under the badge.
    ASSERT_TRUE(part.compose({ { panel.layer().get(), CGAffineTransform { 3, 0, 0, 3, -30, -30 } } }, panel.bounds().size, 3));
    // Recolouring the half-transparent badge forces what lies under it to be painted again, which
    // shows whether the panel beneath is still found.
    badge->setTintColor(UIColor::colorWithHex(0xFF3366, 0.5));
    auto frame = whole.compose({ rootAtScaleTwo(*columns.screen) }, size, 2);
    ASSERT_TRUE(frame);
    EXPECT_EQ(worstDifference(*frame, *columnsDrawnWhole(*columns.screen)), 0);
}

TEST(CompositorWalk, RowsFarBelowAClipDrawOnlyWhenTheyComeNear)
{
    // A clipping list 200 high over 60 rows of 40: rows more than a list's
    // height past what shows are not drawn, and the picture stays whole as
    // the list scrolls them in, round clipping corners included.
    for (double corner : { 0.0, 20.0 }) {
        SCOPED_TRACE(corner);
        auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 240, 200));
        screen->setBackgroundColor(UIColor::whiteColor());
        auto list = std::make_shared<UIView>(CGRectMake(0, 0, 240, 200));
        list->setClipsToBounds(true);
        list->layer()->setCornerRadius(corner);
        screen->addSubview(list);
        std::vector<std::shared_ptr<TintedDot>> rows;
        for (int i = 0; i < 60; ++i) {
            auto row = std::make_shared<TintedDot>(CGRectMake(10, 40.0 * i, 40, 36));
            row->setTintColor(i % 2 ? UIColor::redColor() : UIColor::blueColor());
            list->addSubview(row);
            rows.push_back(row);
        }
        LayerCompositor compositor;
        const CGSize size = screen->bounds().size;
        auto first = compositor.compose({ rootAtScaleTwo(*screen) }, size, 2);
        ASSERT_TRUE(first);
        // Row 9 starts at 360, inside the 400 points made up of the list's height and one more
        // below it. Row 30 starts at 1200.
        EXPECT_GT(rows[9]->draws, 0) << "within a list's height of the fold";
        EXPECT_EQ(rows[30]->draws, 0) << "far below";
        EXPECT_EQ(rows[59]->draws, 0) << "far below";
        // Drawing the whole tree for comparison draws every row.
        EXPECT_EQ(worstDifference(*first, *columnsDrawnWhole(*screen)), 0);

        // The comparison above drew the rows too, so the counts must go back to zero before they
        // can tell what the next compositor draws.
        for (auto& row : rows)
            row->draws = 0;
        LayerCompositor fresh;
        ASSERT_TRUE(fresh.compose({ rootAtScaleTwo(*screen) }, size, 2));
        // The list now shows 1160 to 1360, and one height further ends at 1560. Row 59 starts at
        // 2360 and so must still be left undrawn.
        list->setBounds(CGRect { CGPoint { 0, 40.0 * 29 }, list->bounds().size });
        auto scrolled = fresh.compose({ rootAtScaleTwo(*screen) }, size, 2);
        ASSERT_TRUE(scrolled);
        EXPECT_EQ(rows[59]->draws, 0) << "still far below";
        EXPECT_EQ(worstDifference(*scrolled, *columnsDrawnWhole(*screen)), 0);
    }
}
