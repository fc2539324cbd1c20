// JVTableView's description vocabulary and its long-press drag, driven by
// touches through the test driver on the manual clock: the order, the
// lifted image and the haptic ticks.
#include <gtest/gtest.h>

#include "platform/uikit/feedback/UIImpactFeedbackGenerator.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/table/TableTestSupport.h"

using namespace table_test;

TEST_F(TableTest, SetupTwiceShowsOnlyTheSecondDescription)
{
    describe({ 2, 1 });
    // A second setup replaces the first instead of adding to it. order() separates rows with
    // spaces and sections with " | ".
    describe({ 1, 2 });
    EXPECT_EQ(order(), "r0.0 | r1.0 r1.1");
    EXPECT_EQ(table->manager()->bundleName(), "jarvo");
    // Unlike a setup, an append keeps the sections already there and adds the new one after them.
    table->jv_appendSection([](JVTableViewMaker& m) {
        m.section("s9");
        m.cell("row").rawModel(std::string("x"));
    });
    EXPECT_EQ(order(), "r0.0 | r1.0 r1.1 | x");
    table->jv_clear();
    EXPECT_EQ(table->numberOfSections(), 0);
}

TEST_F(TableTest, DeletingTheLastRowsRemovesTheirSections)
{
    describe({ 1, 2, 1 });
    // The paths all refer to the table as it stands before the call. Sections 0 and 2 lose their
    // single row and go with it; section 1 keeps r1.0 and becomes section 0.
    table->jv_deleteRows({ { 0, 0 }, { 2, 0 }, { 1, 1 } });
    clock->advance(1);
    EXPECT_EQ(order(), "r1.0");
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
}

TEST_F(TableTest, LongPressDragReordersAcrossSections)
{
    describe({ 3, 2 });
    table->jv_addLongPress();
    int ended = 0;
    table->setEndBlock([&] { ++ended; });
    // Row r0.0 is at y 0..56; section 1 starts after the 3 rows.
    auto touch = UITestDriver::touchDown({ 100, 28 });
    ASSERT_TRUE(touch);
    // The clock moves only when told to, and 0.6 seconds outlasts the usual half-second long
    // press.
    clock->advance(0.6);
    ASSERT_TRUE(table->sourceIndex().has_value());
    ASSERT_TRUE(table->snapView());
    EXPECT_TRUE(table->isEdgeScrolling());
    // The real cell turns invisible while the lifted image stands in for it.
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 0 })->alpha(), 0);
    // With rows 56 high, 60 and 100 fall in the second row, 140 in the third and 190 beyond the
    // section's 168 points. The clock moves on after each step so the drag can follow the finger.
    for (double y : { 60.0, 100.0, 140.0, 190.0, 200.0 }) {
        UITestDriver::touchMove(*touch, { 100, y });
        clock->advance(1.0 / 30);
    }
    // Once in section 1 the rows above shrank by one: the finger at 200 is
    // over the second row there, so the row followed it one further.
    EXPECT_EQ(*table->sourceIndex(), NSIndexPath(1, 1));
    EXPECT_EQ(order(), "r0.1 r0.2 | r1.0 r0.0 r1.1");
    // The drag moves the row without marking it as moved; the manager's own move method does set
    // that mark.
    EXPECT_FALSE(table->manager()->sections()[1]->items()[1]->isMoved());
    UITestDriver::touchUp(*touch);
    EXPECT_FALSE(table->sourceIndex().has_value());
    EXPECT_FALSE(table->isEdgeScrolling());
    // Release clears the source index at once, but the end block waits until the image has
    // settled, so it has not run yet.
    EXPECT_EQ(ended, 0);
    clock->advance(0.3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(table->snapView(), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({ 1, 1 })->alpha(), 1);
    // The table agrees with the descriptions.
    auto cell = std::dynamic_pointer_cast<CountingCell>(table->cellForRowAtIndexPath({ 1, 1 }));
    EXPECT_EQ(cell->item()->rawModelAs<std::string>(), "r0.0");
}

TEST_F(TableTest, PressOutsideRowsStillEndsAndRefusedPressNeverStarts)
{
    describe({ 2 });
    table->jv_addLongPress();
    int ended = 0;
    table->setEndBlock([&] { ++ended; });
    // Two rows end at y 112, so 400 hits none: nothing is lifted, yet the release still runs the
    // end block.
    auto touch = UITestDriver::touchDown({ 100, 400 });
    clock->advance(0.6);
    EXPECT_FALSE(table->sourceIndex().has_value());
    EXPECT_EQ(table->snapView(), nullptr);
    EXPECT_FALSE(table->isEdgeScrolling());
    UITestDriver::touchUp(*touch);
    clock->advance(0.3);
    EXPECT_EQ(ended, 1);

    // When the start block refuses, the end block is not run either, so the count stays at 1.
    table->setShouldStartBlock([] { return false; });
    touch = UITestDriver::touchDown({ 100, 28 });
    clock->advance(0.6);
    EXPECT_FALSE(table->sourceIndex().has_value());
    UITestDriver::touchUp(*touch);
    clock->advance(0.3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(order(), "r0.0 r0.1");
}

TEST_F(TableTest, EdgeScrollSpeedGrowsTowardTheEdge)
{
    describe({ 40 }, 50); // 2000 points of content in a 667-point table
    table->jv_addLongPress();
    auto touch = UITestDriver::touchDown({ 100, 25 });
    clock->advance(0.6);
    ASSERT_TRUE(table->snapView());
    // At the very bottom, 667, the table moves 20 points a frame; 75 points higher it moves half
    // that, which fits an even ramp over 150 points. A finger at 400 is well outside that zone.
    struct Case {
        double fingerY; // in the table's visible area
        double speed;   // points per frame
    } cases[] = { { 667, 20 }, { 667 - 75, 10 }, { 400, 0 } };
    for (const auto& c : cases) {
        // Starting each case at 500 leaves room to scroll both ways.
        table->setContentOffset({ 0, 500 });
        UITestDriver::touchMove(*touch, { 100, c.fingerY });
        // Read after the touch move, so the difference covers just the one step run by hand on the
        // next line.
        const double before = table->contentOffset().y;
        table->jv_processEdgeScroll();
        EXPECT_NEAR(table->contentOffset().y - before, c.speed, 1e-6) << c.fingerY;
    }
    // Near the top of the content with the offset at 0 nothing scrolls up.
    table->setContentOffset({ 0, 0 });
    UITestDriver::touchMove(*touch, { 100, 10 });
    table->jv_processEdgeScroll();
    EXPECT_EQ(table->contentOffset().y, 0);
    // Held near the bottom, the display link keeps scrolling on its own.
    table->setContentOffset({ 0, 500 });
    UITestDriver::touchMove(*touch, { 100, 660 });
    clock->advance(0.5);
    // Half a second has to carry the offset more than 100 points past 500 with no call from the
    // test.
    EXPECT_GT(table->contentOffset().y, 600);
    const double half = table->snapView()->frame().size.height / 2;
    // The image's centre may come no closer to the end of the content than half its height, so its
    // lower edge stays inside.
    EXPECT_LE(table->snapView()->center().y, table->contentSize().height - half + 1e-6);
    UITestDriver::touchUp(*touch);
    clock->advance(0.3);
}

TEST_F(TableTest, ADragLiftsAShadowedImageAndTicksAtEachStep)
{
    describe({ 3 });
    table->jv_addLongPress();
    // The record of played feedback is shared by all generators, so it is emptied before the drag
    // and again at the end.
    UIFeedbackGenerator::clearPlayedFeedback();
    // Reduces the record to impact styles and turns other kinds of feedback into -1, so a stray
    // one breaks the comparisons below.
    auto styles = [] {
        std::vector<int> out;
        for (const auto& e : UIFeedbackGenerator::playedFeedback())
            out.push_back(e.kind == UIFeedbackEvent::Kind::Impact ? e.style : -1);
        return out;
    };
    const int light = int(UIImpactFeedbackStyle::Light), medium = int(UIImpactFeedbackStyle::Medium);

    auto touch = UITestDriver::touchDown({ 100, 28 });
    ASSERT_TRUE(touch);
    clock->advance(0.6);
    // Keeps its own pointer, because the table lets go of the image after the drop and the test
    // still inspects it then.
    auto image = table->snapView();
    ASSERT_TRUE(image);
    EXPECT_EQ(styles(), std::vector<int>({ medium })) << "lifting the row";
    EXPECT_DOUBLE_EQ(image->layer()->shadowRadius(), 5);
    EXPECT_FLOAT_EQ(image->layer()->shadowOpacity(), 0.3f);
    // Clipping would cut off the shadow, which is drawn outside the image's bounds.
    EXPECT_FALSE(image->clipsToBounds());
    EXPECT_DOUBLE_EQ(image->transform().a, 1.05);
    EXPECT_DOUBLE_EQ(image->transform().d, 1.05);
    EXPECT_DOUBLE_EQ(image->alpha(), 1);

    // 84 is the middle of the second row and 140 that of the third, so each move passes exactly
    // one row and adds one light tick.
    UITestDriver::touchMove(*touch, { 100, 84 });
    clock->advance(1.0 / 30);
    UITestDriver::touchMove(*touch, { 100, 140 });
    clock->advance(1.0 / 30);
    EXPECT_EQ(styles(), std::vector<int>({ medium, light, light })) << "one light tick per row passed";

    UITestDriver::touchUp(*touch);
    // Checked before the clock moves on: the drop ticks on release, not when the image has
    // settled.
    EXPECT_EQ(styles(), std::vector<int>({ medium, light, light, medium })) << "dropping it";
    clock->advance(0.3);
    EXPECT_TRUE(image->transform().isIdentity()) << "it settles back to its own size";
    EXPECT_FLOAT_EQ(image->layer()->shadowOpacity(), 0.f);
    EXPECT_EQ(table->snapView(), nullptr);
    UIFeedbackGenerator::clearPlayedFeedback();
}
