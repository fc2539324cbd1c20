// The pattern grid on its own, in a window, driven by touches through hit
// testing and on the manual clock.

#include <gtest/gtest.h>

#include "features/account/me/ATGestureLockView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// Keeps every callback as one string, the verb and then the passcode, so a whole stroke is
// compared with a single list that also fixes the order of the calls.
struct Recorder : ATGestureLockViewDelegate {
    std::vector<std::string> events;
    void gestureLockView_didBeginWithPasscode(ATGestureLockView&, const std::string& p) override { events.push_back("begin " + p); }
    void gestureLockView_didEndWithPasscode(ATGestureLockView&, const std::string& p) override { events.push_back("end " + p); }
    void gestureLockView_didCanceledWithPasscode(ATGestureLockView&, const std::string& p) override { events.push_back("cancel " + p); }
};

class GestureGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock goes in before the grid is made. The one second that an error look
        // lasts then passes only when a test advances the clock.
        clock = ManualClock::install();
        window = std::make_shared<UIWindow>(CGRect { 0, 0, 400, 400 });
        window->makeKeyAndVisible();
        // Three 60-point nodes in a width of 280 leave (280 - 180) / 2 = 50 points between
        // columns, and in a height of 260 they leave 40 between rows. Node 4 therefore starts at
        // 110,100 in the grid.
        grid = std::make_shared<ATGestureLockView>(CGRect { 20, 30, 280, 260 });
        window->addSubview(grid);
        grid->setDelegate(recorder);
        // The nodes need their frames before at() asks for a node's centre, so the layout is
        // forced here rather than left to a later pass.
        grid->layoutIfNeeded();
    }

    void TearDown() override
    {
        // Draining the run loop after hiding the window lets queued blocks run while the fixture's
        // objects still exist.
        window->setHidden(true);
        NSRunLoop::runUntilIdle();
    }

    // Converting to a null view gives window coordinates, which is what the touch driver takes.
    // Node 0 has its centre at 30,30 in the grid, and the grid's origin of 20,30 makes that 50,60
    // in the window.
    CGPoint at(std::size_t node) const { return grid->convertPoint_toView(grid->nodeCenter(node), nullptr); }
    // Takes grid coordinates, so a test can aim at a gap or outside the grid. For example, 85,130
    // becomes 105,160 in the window.
    CGPoint at(double x, double y) const { return grid->convertPoint_toView({ x, y }, nullptr); }

    // One stroke through the given window points.
    void stroke(const std::vector<CGPoint>& points)
    {
        // The list must hold at least one point, because front() on an empty vector is undefined.
        // With a single point the loop below is skipped and the stroke is a plain tap.
        auto touch = UITestDriver::touchDown(points.front());
        // A failed ASSERT returns from this helper only, so the calling test goes on to its own
        // expectations.
        ASSERT_TRUE(touch);
        for (std::size_t i = 1; i < points.size(); ++i)
            UITestDriver::touchMove(*touch, points[i]);
        UITestDriver::touchUp(*touch);
    }

    std::vector<std::string> frames() const
    {
        std::vector<std::string> out;
        // Writes each frame as text so that a mismatch prints readable positions. The casts cut
        // fractions, so the strings hold whole points.
        for (const auto& node : grid->buttons()) {
            CGRect f = node->frame();
            out.push_back(std::to_string(int(f.origin.x)) + "," + std::to_string(int(f.origin.y)) + " "
                + std::to_string(int(f.size.width)) + "x" + std::to_string(int(f.size.height)));
        }
        return out;
    }

    enum Look { Idle, InPattern, InError };
    std::vector<Look> looks() const
    {
        std::vector<Look> out;
        // Highlighted is asked before selected, so a node that is both counts as InError.
        for (const auto& node : grid->buttons())
            out.push_back(node->isHighlighted() ? InError : node->isSelected() ? InPattern : Idle);
        return out;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ATGestureLockView> grid;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(GestureGrid, StartsAsNineTaggedIdleNodesThreeToARow)
{
    // This has to stop the test on failure, because the loop below indexes nodes 0 to 8 directly.
    ASSERT_EQ(grid->buttons().size(), 9u);
    EXPECT_EQ(grid->numberOfGestureNodes(), 9u);
    EXPECT_EQ(grid->gestureNodesPerRow(), 3u);
    EXPECT_DOUBLE_EQ(grid->lineWidth(), 16);
    EXPECT_EQ(grid->buttonSize(), (CGSize { 60, 60 }));
    for (std::size_t i = 0; i < 9; ++i) {
        const auto& node = grid->buttons()[i];
        EXPECT_EQ(node->tag(), 20 + int(i));
        // Hit testing passes over views with interaction switched off, so a touch on a node lands
        // on a view behind it and one view can follow the finger across all nodes.
        EXPECT_FALSE(node->isUserInteractionEnabled());
        EXPECT_EQ(node->accessibilityIdentifier(), "gesture_password_button");
        EXPECT_EQ(node->superview(), grid->contentView());
        EXPECT_EQ(node->currentImage(), grid->normalGestureNodeImage());
    }
    // The default pictures are solid squares: green idle, red in the pattern.
    EXPECT_EQ(grid->normalGestureNodeImage()->pixelAt(30, 30), 0xFF00FF00u);
    EXPECT_EQ(grid->selectedGestureNodeImage()->pixelAt(30, 30), 0xFFFF0000u);
    EXPECT_FALSE(grid->errorGestureNodeImage());
}

TEST_F(GestureGrid, LaysTheNodesOutByCountRowInsetsAndSize)
{
    // The frames follow from sharing the leftover space between nodes. Four 40-point nodes in 280
    // leave 120 for three gaps, so columns step by 80; six nodes make two rows, the second at 200
    // - 40 = 160. In the last case the gap is (100 - 99) / 2 = 0.5, so column 1 falls at 33.5 and
    // is expected at 33, while column 2 is at exactly 67.
    struct Case {
        const char* name;
        CGSize size;
        std::uint64_t count, perRow;
        UIEdgeInsets insets;
        CGSize button;
        std::vector<std::string> frames;
    } cases[] = {
        { "defaults", { 280, 260 }, 9, 3, {}, { 60, 60 },
            { "0,0 60x60", "110,0 60x60", "220,0 60x60", "0,100 60x60", "110,100 60x60", "220,100 60x60",
                "0,200 60x60", "110,200 60x60", "220,200 60x60" } },
        { "insets shrink the area, frames are in the content view", { 320, 300 }, 9, 3, { 10, 20, 30, 20 }, { 60, 60 },
            { "0,0 60x60", "110,0 60x60", "220,0 60x60", "0,100 60x60", "110,100 60x60", "220,100 60x60",
                "0,200 60x60", "110,200 60x60", "220,200 60x60" } },
        { "four to a row, last row short", { 280, 200 }, 6, 4, {}, { 40, 40 },
            { "0,0 40x40", "80,0 40x40", "160,0 40x40", "240,0 40x40", "0,160 40x40", "80,160 40x40" } },
        { "half-point gaps are floored", { 100, 100 }, 9, 3, {}, { 33, 33 },
            { "0,0 33x33", "33,0 33x33", "67,0 33x33", "0,33 33x33", "33,33 33x33", "67,33 33x33", "0,67 33x33",
                "33,67 33x33", "67,67 33x33" } },
    };
    for (const auto& c : cases) {
        // The cases share one grid, so each sets all five values; one left out would carry over
        // from the case before.
        grid->setFrame({ 20, 30, c.size.width, c.size.height });
        grid->setNumberOfGestureNodes(c.count);
        grid->setGestureNodesPerRow(c.perRow);
        grid->setContentInsets(c.insets);
        grid->setButtonSize(c.button);
        grid->layoutIfNeeded();
        EXPECT_EQ(frames(), c.frames) << c.name;
        CGRect content = grid->contentView()->frame();
        EXPECT_EQ(content.origin, (CGPoint { c.insets.left, c.insets.top })) << c.name;
        EXPECT_DOUBLE_EQ(content.size.width, c.size.width - c.insets.left - c.insets.right) << c.name;
        EXPECT_DOUBLE_EQ(content.size.height, c.size.height - c.insets.top - c.insets.bottom) << c.name;
    }
}

TEST_F(GestureGrid, ANewCountRebuildsIdleNodesAndASameCountKeepsThem)
{
    // This copy keeps the old node reachable after the rebuild, so its missing superview can still
    // be checked.
    auto first = grid->buttons().front();
    grid->setNumberOfGestureNodes(9);
    EXPECT_EQ(grid->buttons().front(), first);
    // The error picture is set before the count changes, so it reaches only the nodes that the
    // rebuild throws away.
    grid->setErrorGestureNodeImage(ATGestureLockView::imageWithColor(UIColor::blueColor(), { 60, 60 }));
    grid->setNumberOfGestureNodes(16);
    ASSERT_EQ(grid->buttons().size(), 16u);
    EXPECT_FALSE(first->superview()) << "old nodes leave the grid";
    EXPECT_EQ(grid->contentView()->subviews().size(), 16u);
    EXPECT_EQ(grid->buttons()[15]->tag(), 35);
    // A button with no picture for a state answers with its normal one, so equality here means
    // that no highlighted picture was set.
    EXPECT_EQ(grid->buttons()[0]->imageForState(UIControlStateHighlighted), grid->normalGestureNodeImage())
        << "new nodes carry no error picture of their own";
}

TEST_F(GestureGrid, ALargerNodePictureGrowsEveryNodeAndASmallerOneNeverShrinksThem)
{
    // The cases build on each other, and width and height grow separately. From 60x60 the first
    // picture gives 80x70, the second is narrower but taller and gives 80x90, and the third
    // changes nothing.
    struct Case {
        CGSize image;
        CGSize expected;
    } cases[] = { { { 80, 70 }, { 80, 70 } }, { { 30, 90 }, { 80, 90 } }, { { 10, 10 }, { 80, 90 } } };
    for (const auto& c : cases) {
        auto image = ATGestureLockView::imageWithColor(UIColor::blackColor(), c.image);
        EXPECT_EQ(image->size(), c.image);
        grid->setSelectedGestureNodeImage(image);
        grid->layoutIfNeeded();
        EXPECT_EQ(grid->buttonSize(), c.expected);
        for (const auto& node : grid->buttons()) {
            EXPECT_EQ(node->frame().size, c.expected);
            EXPECT_EQ(node->imageForState(UIControlStateSelected), image);
        }
    }
}

TEST_F(GestureGrid, ReportsTheNodesTheFingerEntersOnceEachInOrder)
{
    // Only the points themselves are tested against the nodes, not the line between them, so a
    // jump from node 0 to node 2 leaves node 1 out. The begin event belongs to the first node
    // entered rather than to the touch down: a stroke from 85,130, in the gap before node 4,
    // begins with 4.
    struct Case {
        const char* name;
        std::vector<CGPoint> points;
        std::vector<std::string> events;
    };
    // Between nodes 0 and 1 there is a 50-point gap (x 60 to 110).
    std::vector<Case> cases = {
        { "left column and bottom row", { at(0), at(3), at(6), at(7), at(8) }, { "begin 0", "end 0,3,6,7,8" } },
        { "starts between nodes, begins on the move", { at(85, 130), at(4), at(5) }, { "begin 4", "end 4,5" } },
        { "back over a marked node adds nothing", { at(0), at(1), at(0), at(2), at(1) }, { "begin 0", "end 0,1,2" } },
        { "a node in between is not filled in", { at(0), at(2) }, { "begin 0", "end 0,2" } },
        { "a single node is a pattern", { at(8) }, { "begin 8", "end 8" } },
        { "no node touched sends nothing", { at(85, 30), at(85, 130) }, {} },
        { "points outside the grid are ignored", { at(0), at(-50, 30), at(1) }, { "begin 0", "end 0,1" } },
    };
    for (const auto& c : cases) {
        recorder->events.clear();
        stroke(c.points);
        EXPECT_EQ(recorder->events, c.events) << c.name;
        EXPECT_EQ(looks(), std::vector<Look>(9, Idle)) << c.name << ": every node idle after the lift";
    }
}

TEST_F(GestureGrid, NodesFollowTheFingerInThePatternLook)
{
    // The finger stays down while the looks are read, because a lift would set the nodes back to
    // idle.
    auto touch = UITestDriver::touchDown(at(2));
    ASSERT_TRUE(touch);
    UITestDriver::touchMove(*touch, at(4));
    EXPECT_EQ(looks(), (std::vector<Look> { Idle, Idle, InPattern, Idle, InPattern, Idle, Idle, Idle, Idle }));
    EXPECT_EQ(grid->buttons()[2]->currentImage(), grid->selectedGestureNodeImage());
    // The cancel is called on the grid directly, so the driver's touch is still down afterwards.
    // Lifting it below shows that a cancelled stroke sends no end event as well.
    grid->touchesCancelled({}, nullptr);
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "begin 2", "cancel 2,4" }));
    EXPECT_EQ(looks(), std::vector<Look>(9, Idle));
    UITestDriver::touchUp(*touch);
    EXPECT_EQ(recorder->events.size(), 2u) << "nothing left to report after a cancel";
}

TEST_F(GestureGrid, ARejectedPatternShowsForOneSecondAndBlocksDrawing)
{
    auto error = ATGestureLockView::imageWithColor(UIColor::orangeColor(), { 60, 60 });
    grid->setErrorGestureNodeImage(error);
    // The entries x and 99 name no node and are skipped without spoiling the rest: nodes 0, 4 and
    // 8 light up, and the later cancel event lists just those three.
    grid->showErrorView("0,4,x,8,99");
    EXPECT_TRUE(grid->isErrorView());
    EXPECT_EQ(looks(), (std::vector<Look> { InError, Idle, Idle, Idle, InError, Idle, Idle, Idle, InError }));
    EXPECT_EQ(grid->buttons()[4]->currentImage(), error);

    stroke({ at(1), at(2) });
    EXPECT_TRUE(recorder->events.empty()) << "touches during the error neither mark nor report";
    EXPECT_EQ(looks()[1], Idle);

    // The two steps put the check on both sides of the limit: at 0.99 s the error still shows, at
    // 1 s it is gone and the cancel event has been sent.
    clock->advance(0.99);
    EXPECT_TRUE(grid->isErrorView());
    clock->advance(0.01);
    EXPECT_FALSE(grid->isErrorView());
    EXPECT_EQ(looks(), std::vector<Look>(9, Idle));
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "cancel 0,4,8" }));

    recorder->events.clear();
    stroke({ at(1), at(2) });
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "begin 1", "end 1,2" }));
}

TEST_F(GestureGrid, AGridGoneBeforeTheErrorEndsIsLeftAlone)
{
    grid->showErrorView("1,2");
    grid->removeFromSuperview();
    // The window holds the grid too, so it is taken out of the window before the fixture lets go.
    // The clock then passes the end of the error with no grid left to report it.
    grid.reset();
    clock->advance(1.0);
    EXPECT_TRUE(recorder->events.empty());
}

} // namespace
