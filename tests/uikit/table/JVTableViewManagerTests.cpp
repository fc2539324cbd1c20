// The table manager against a real table: counts, cells, edit and
// reordering modes, swipes, selection, moves and cell actions.
#include <gtest/gtest.h>

#include <limits>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/table/TableTestSupport.h"

using namespace table_test;

namespace {

// Plays the screen behind the table and records what the manager reports as text. It fills two
// delegate roles, yet the test hands it over through setDelegate() alone and still receives the
// moves.
struct Screen : JVTableViewManagerDelegate, JVTableViewManagerReorderDelegate {
    bool respondsToInvokeAction() const override { return true; }
    void tableView_invokeActionWithName_param(UITableView&, const std::string& name, const Value& param) override
    {
        // Joins name and value, so "toggle" sent with "on" is stored as "toggle=on".
        actions.push_back(name + "=" + param.stringValue());
    }
    void JVtableView_moveRowAtIndexPath_toIndexPath(UITableView&, const NSIndexPath& from, const NSIndexPath& to) override
    {
        moves.push_back(from.description() + "->" + to.description());
    }
    std::vector<std::string> actions;
    std::vector<std::string> moves;
};

using Style = UITableViewCellEditingStyle;

} // namespace

TEST_F(TableTest, CountsFollowTemplateFoldAndRange)
{
    describe({ 2, 3 });
    auto m = table->manager();
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    m->sections()[1]->setHeaderHeight(30);
    // Folding takes the rows out of the count but not the section's header, which keeps its height
    // of 30.
    m->sections()[1]->setIsFold(true);
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    EXPECT_EQ(table->rectForHeaderInSection(1).size.height, 30);
    // While the template is loading, the table reports no sections, although the two descriptions
    // are still held.
    m->setIsLoadTemplate(true);
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
    // Asks the manager directly about places that do not exist. It answers with neutral values: no
    // rows, the smallest positive height, not editable and no delete title. In { 0, 7 } the
    // section exists but the row does not.
    EXPECT_EQ(m->tableView_numberOfRowsInSection(*table, 9), 0);
    EXPECT_EQ(*m->tableView_heightForRowAtIndexPath(*table, { 9, 0 }), std::numeric_limits<double>::min());
    EXPECT_FALSE(*m->tableView_canEditRowAtIndexPath(*table, { 9, 0 }));
    EXPECT_FALSE(m->tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(*table, { 0, 7 }).has_value());
}

TEST_F(TableTest, SectionsAreReplacedByNameAndRowsDeletedInRange)
{
    auto m = table->manager();
    auto a = JVTableViewSectionItem::sectionWithName("a");
    auto b = JVTableViewSectionItem::sectionWithName("b");
    auto a2 = JVTableViewSectionItem::sectionWithName("a");
    // Five go in and four remain: a2 takes over the place of a at index 0, while the two unnamed
    // sections do not replace each other.
    m->addSections({ a, b, a2, std::make_shared<JVTableViewSectionItem>(), std::make_shared<JVTableViewSectionItem>() });
    ASSERT_EQ(m->sections().size(), 4u);
    EXPECT_EQ(m->sections()[0], a2);
    // Adding a section also links it to the manager's table.
    EXPECT_EQ(a2->tableView(), table);
    // Section 0 is empty and section 7 does not exist; both calls must pass without effect.
    m->deleteItemAtIndexpath({ 0, 0 });
    m->deleteItemAtIndexpath({ 7, 0 });
    // No section "c" exists yet, so one is created at the end, at index 4. The later { 4, 1 } is
    // therefore one row past its single row, and the row must survive.
    m->addItem_atSectionWithName(std::make_shared<JVTableViewCellItem>(), "c");
    EXPECT_EQ(m->sectionWithName("c")->items().size(), 1u);
    m->deleteItemAtIndexpath({ 4, 1 });
    EXPECT_EQ(m->sectionWithName("c")->items().size(), 1u);
}

TEST_F(TableTest, CellsAreMadeByNameAndLinkedBothWays)
{
    describe({ 2 });
    auto item = table->manager()->sections()[0]->items()[1];
    // Set before the reload, since the cell takes over the row's identifier when the manager
    // prepares it.
    item->setAccessibilityIdentifier("second");
    table->reloadData();
    // A table returns cells just for rows it has laid out, so the layout has to run before the
    // lookup.
    table->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<CountingCell>(table->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->item(), item);
    EXPECT_EQ(item->tableViewCell(), cell);
    EXPECT_EQ(cell->manager(), table->manager());
    // The views are set up once per cell, but a cell may appear more than once, hence the looser
    // check on the next line.
    EXPECT_EQ(cell->initViews, 1);
    EXPECT_GE(cell->appearances, 1);
    EXPECT_EQ(cell->accessibilityIdentifier(), "second");
    EXPECT_EQ(item->indexPath(), NSIndexPath(0, 1));
    EXPECT_EQ(cell->frame().size.height, 56);

    // An unknown cell class is logged and shows an empty plain cell.
    item->setCellClass("NoSuchCell");
    // Registration reports an unknown class through its result, so a caller can tell without
    // asking for a cell.
    EXPECT_FALSE(table->manager()->registerCellClass("NoSuchCell"));
    auto blank = table->manager()->tableView_cellForRowAtIndexPath(*table, { 0, 1 });
    ASSERT_TRUE(blank);
    EXPECT_STREQ(blank->className(), "UITableViewCell");
}

TEST_F(TableTest, EditingStylesFollowModeAndRow)
{
    describe({ 1 });
    auto m = table->manager();
    auto row = m->sections()[0]->items()[0];
    // Outside edit mode, style 1 gives a delete only if the row allows deleting there; in edit
    // mode that flag no longer matters. Reordering overrides both and yields None, so that no
    // delete button shows beside the drag control.
    struct Case {
        long editStyle;
        bool canDeleteNotEdit;
        bool editing;
        bool reordering;
        Style expected;
    } cases[] = {
        { 1, true, false, false, Style::Delete },
        { 1, false, false, false, Style::None },
        { 1, false, true, false, Style::Delete },
        { 2, false, true, false, Style::Insert },
        { 1, true, true, true, Style::None },
        { 0, true, true, false, Style::None },
    };
    for (const auto& c : cases) {
        row->setEditStyle(c.editStyle);
        row->setCanDeteleNotEdit(c.canDeleteNotEdit);
        // Each case sets the editing state itself, because beginning and finishing a reorder also
        // switch it.
        table->setEditing(c.editing);
        if (c.reordering)
            m->beginReordering();
        EXPECT_EQ(*m->tableView_editingStyleForRowAtIndexPath(*table, { 0, 0 }), c.expected)
            << c.editStyle << c.canDeleteNotEdit << c.editing << c.reordering;
        // Leaves reordering again, or the mode would force None on the cases that follow.
        if (c.reordering)
            m->finishReordering();
    }
    EXPECT_FALSE(*m->tableView_shouldIndentWhileEditingRowAtIndexPath(*table, { 0, 0 }));
}

TEST_F(TableTest, CommitsAndSwipesRunTheRowBlocks)
{
    describe({ 2 });
    auto m = table->manager();
    std::vector<std::string> calls;
    auto row = m->sections()[0]->items()[1];
    // The path is read when the block runs, so the row must already know its place in the table.
    row->setDeleteBlock([&](const auto& r) { calls.push_back("delete " + r->indexPath()->description()); });
    row->setInsertBlock([&](const auto&) { calls.push_back("insert"); });
    row->setMoreActionBlock([&](const auto&) { calls.push_back("more"); });
    m->tableView_commitEditingStyle_forRowAtIndexPath(*table, Style::Delete, { 0, 1 });
    m->tableView_commitEditingStyle_forRowAtIndexPath(*table, Style::Insert, { 0, 1 });
    // Row 5 does not exist in a section of two, so no block runs and nothing is added to the
    // calls.
    m->tableView_commitEditingStyle_forRowAtIndexPath(*table, Style::Delete, { 0, 5 });

    // Without the multi-swipe flag there is no configuration, which leaves the table to its
    // standard swipe.
    EXPECT_EQ(m->tableView_trailingSwipeActionsConfigurationForRowAtIndexPath(*table, { 0, 1 }), nullptr);
    row->setMultiSwipeAction(true);
    auto swipe = m->tableView_trailingSwipeActionsConfigurationForRowAtIndexPath(*table, { 0, 1 });
    ASSERT_TRUE(swipe);
    // Delete comes first and the more action second; the handlers below are picked by these
    // positions.
    ASSERT_EQ(swipe->actions().size(), 2u);
    EXPECT_EQ(swipe->actions()[0]->style(), UIContextualActionStyle::Destructive);
    EXPECT_EQ(swipe->actions()[0]->title(), row->deleteTitle());
    EXPECT_EQ(swipe->actions()[1]->title(), row->moreTitle());
    UIView source;
    // Overwritten by each handler in turn, so at the end it holds what the more action reported.
    bool done = false;
    for (const auto& action : swipe->actions())
        action->handler()(*action, source, [&](bool performed) { done = performed; });
    EXPECT_TRUE(done);
    // The first two entries come from the commits and the last two from the swipe handlers. The
    // row is still at [0, 1] the second time, because a delete just runs the block and leaves the
    // removal to it.
    EXPECT_EQ(calls, std::vector<std::string>({ "delete [0, 1]", "insert", "delete [0, 1]", "more" }));

    // With moreForTableOrder the more action starts reordering instead.
    int began = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JVTableViewBeginReorderNotification, [&](const auto&) { ++began; });
    row->setMoreForTableOrder(true);
    // Asks for a fresh configuration, so the actions tested reflect the flag just changed.
    swipe = m->tableView_trailingSwipeActionsConfigurationForRowAtIndexPath(*table, { 0, 1 });
    swipe->actions()[1]->handler()(*swipe->actions()[1], source, [](bool) {});
    EXPECT_EQ(began, 1);
    EXPECT_TRUE(m->isReordering());
    EXPECT_TRUE(table->isEditing());
    // Still four entries: the row's more block is set but was passed over in favour of reordering.
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(TableTest, SwipeToDeleteThroughTheTable)
{
    describe({ 3 });
    auto row = table->manager()->sections()[0]->items()[0];
    row->setEditStyle(1);
    row->setIsEditable(true);
    // The manager does not remove the row by itself; this block does, using the path the row holds
    // at that moment.
    row->setDeleteBlock([this](const auto& r) { table->jv_deleteRows({ *r->indexPath() }); });
    ASSERT_TRUE(table->openSwipeActions({ 0, 0 }, true));
    auto button = UITestDriver::findViewWithText(row->deleteTitle());
    ASSERT_TRUE(button);
    ASSERT_TRUE(UITestDriver::tapView(*button));
    // Gives the swipe and the removal time to finish before the order is compared.
    clock->advance(1);
    EXPECT_EQ(order(), "r0.1 r0.2");
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
}

TEST_F(TableTest, SelectionPrefersTheSelectBlock)
{
    describe({ 2 });
    auto m = table->manager();
    int blocks = 0;
    m->sections()[0]->items()[0]->setSelectBlock([&](const auto&) { ++blocks; });
    // Rows are 56 high, so 28 is the middle of the first and 84 that of the second.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 28 }));
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 84 }));
    clock->advance(1);
    auto first = std::dynamic_pointer_cast<CountingCell>(table->cellForRowAtIndexPath({ 0, 0 }));
    auto second = std::dynamic_pointer_cast<CountingCell>(table->cellForRowAtIndexPath({ 0, 1 }));
    EXPECT_EQ(blocks, 1);
    // The row's block takes the place of the cell's own selection hook. The second row has no
    // block, so there the cell is told.
    EXPECT_EQ(first->selections, 0);
    EXPECT_EQ(second->selections, 1);
    // Rows do not stay selected after a tap.
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
}

TEST_F(TableTest, EditModeHidesAndRestoresSections)
{
    table->jv_setup([](JVTableViewMaker& m) {
        m.section("A");
        m.cell("row").rawModel(std::string("a"));
        m.section("B").isDisplayWhenEditing(false);
        m.cell("row").rawModel(std::string("b"));
        m.section("C");
        m.cell("row").rawModel(std::string("c"));
    });
    table->layoutIfNeeded();
    auto m = table->manager();
    // Entering edit mode drops "B" from the shown sections, while the source dictionary keeps all
    // three so that finishing can bring it back.
    m->enterEditStatus();
    table->layoutIfNeeded();
    EXPECT_EQ(order(), "a | c");
    EXPECT_TRUE(table->isEditing());
    EXPECT_EQ(m->sourceSectionsDict().size(), 3u);
    m->finishEdit();
    table->layoutIfNeeded();
    EXPECT_FALSE(table->isEditing());
    // C kept index 1 from edit mode, B its old 1: equal indexes have no
    // defined order, so only A's place is certain.
    EXPECT_EQ(m->sections().size(), 3u);
    EXPECT_EQ(m->sections()[0]->name(), "A");

    // Hiding only a trailing section brings the former order back.
    table->jv_setup([](JVTableViewMaker& mk) {
        mk.section("A");
        mk.cell("row").rawModel(std::string("a"));
        // "B" is last here: "A" keeps index 0 and nothing else claims index 1, so the restored
        // order is certain.
        mk.section("B").isDisplayWhenEditing(false);
        mk.cell("row").rawModel(std::string("b"));
    });
    table->layoutIfNeeded();
    m->enterEditStatus();
    table->layoutIfNeeded();
    m->finishEdit();
    table->layoutIfNeeded();
    EXPECT_EQ(order(), "a | b");
}

TEST_F(TableTest, UnnamedSectionsSurviveEditMode)
{
    auto m = table->manager();
    auto unnamed = std::make_shared<JVTableViewSectionItem>();
    // A section that is hidden while editing and has no name must still come back, so restoring
    // cannot depend on the name being set.
    unnamed->setIsDisplayWhenEditing(false);
    m->addSection(JVTableViewSectionItem::sectionWithName("A"));
    m->addSection(unnamed);
    table->reloadData();
    table->layoutIfNeeded();
    m->enterEditStatus();
    m->finishEdit();
    EXPECT_EQ(m->sections().size(), 2u);
}

TEST_F(TableTest, ReorderingModeTogglesAndPostsNotifications)
{
    describe({ 2 });
    std::vector<std::string> posted;
    auto owner = std::make_shared<int>(0);
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(owner, JVTableViewBeginReorderNotification, [&](const auto& n) { posted.push_back(n.name); });
    center.addObserver(owner, JVTableViewFinishReorderNotification, [&](const auto& n) { posted.push_back(n.name); });
    auto m = table->manager();
    // One row is movable and the other is not, so the two can be compared in the same mode.
    m->sections()[0]->items()[0]->setIsMoveable(true);
    m->beginReordering();
    table->layoutIfNeeded();
    EXPECT_TRUE(table->isEditing());
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 0 })->reorderControl() != nullptr);
    // A fixed row may have no control at all or a hidden one; either will do.
    auto unmovable = table->cellForRowAtIndexPath({ 0, 1 })->reorderControl();
    EXPECT_TRUE(!unmovable || unmovable->isHidden());
    m->finishReordering();
    EXPECT_FALSE(table->isEditing());
    EXPECT_FALSE(m->isReordering());
    // Exactly one notification for each change, in the order of the calls.
    EXPECT_EQ(posted, std::vector<std::string>({ JVTableViewBeginReorderNotification, JVTableViewFinishReorderNotification }));
}

// A named row's swipe buttons are named after it (reorder or more by the
// row's flag), an unnamed row's stay unnamed; movable rows show the
// manager's reorder picture instead of the platform's lines.
TEST_F(TableTest, NamedRowsSwipeButtonsAndReorderControlsCarryTheirNamesAndPicture)
{
    describe({ 3 });
    auto m = table->manager();
    // The row's name gets "_delete" for the first button and "_reorder" or "_more" for the second,
    // depending on the flag: "wash" with the flag gives "wash_reorder", "dry" without it
    // "dry_more". An empty name yields empty names, not a bare suffix.
    struct Case {
        std::string id;
        bool forOrder;
        std::string deleteId, moreId;
    };
    const Case cases[] = {
        { "wash", true, "wash_delete", "wash_reorder" },
        { "dry", false, "dry_delete", "dry_more" },
        { "", true, "", "" },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Names the row in any failure message, since the checks are shared by all the cases.
        SCOPED_TRACE(cases[i].id);
        auto row = m->sections()[0]->items()[i];
        row->setAccessibilityIdentifier(cases[i].id);
        row->setMultiSwipeAction(true);
        row->setMoreForTableOrder(cases[i].forOrder);
        auto swipe = m->tableView_trailingSwipeActionsConfigurationForRowAtIndexPath(*table, { 0, long(i) });
        ASSERT_TRUE(swipe);
        ASSERT_EQ(swipe->actions().size(), 2u);
        EXPECT_EQ(swipe->actions()[0]->accessibilityIdentifier(), cases[i].deleteId);
        EXPECT_EQ(swipe->actions()[1]->accessibilityIdentifier(), cases[i].moreId);
    }
    // The table's own swipe gives each button its action's name.
    table->reloadData();
    // The rows were changed after the table was first shown, so it is reloaded and laid out before
    // the swipe opens.
    table->layoutIfNeeded();
    ASSERT_TRUE(table->openSwipeActions({ 0, 0 }, true));
    auto remove = UITestDriver::findViewWithAccessibilityIdentifier("wash_delete");
    auto reorder = UITestDriver::findViewWithAccessibilityIdentifier("wash_reorder");
    ASSERT_TRUE(remove && reorder);
    // The cast is unchecked and relies on the swipe item being a button. A missing title turns
    // into "?" and fails as a readable mismatch.
    EXPECT_EQ(std::static_pointer_cast<UIButton>(remove)->titleForState(UIControlStateNormal).value_or("?"),
        m->sections()[0]->items()[0]->deleteTitle());
    // "wash" has the order flag set, so this button starts reordering; the mode is left again
    // before the next part.
    ASSERT_TRUE(UITestDriver::tapView(*reorder));
    clock->advance(1);
    EXPECT_TRUE(m->isReordering());
    m->finishReordering();
    // A row with only the standard delete has it named too.
    auto dry = m->sections()[0]->items()[1];
    // Without the multi-swipe flag the row falls back to the standard delete, for which it is made
    // editable with style 1.
    dry->setMultiSwipeAction(false);
    dry->setIsEditable(true);
    dry->setEditStyle(1);
    table->reloadData();
    table->layoutIfNeeded();
    ASSERT_TRUE(table->openSwipeActions({ 0, 1 }, true));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("dry_delete"));
    table->closeSwipeActions();

    // The colour is arbitrary, because the test compares the image object itself. Its 10-point
    // width does matter: the picture's view must take the control's width instead.
    auto picture = UIImage::imageWithColor(UIColor::colorWithHex(0x123456), { 10, 12 });
    m->setReorderControlImage(picture);
    m->sections()[0]->items()[0]->setIsMoveable(true);
    m->beginReordering();
    table->layoutIfNeeded();
    auto control = table->cellForRowAtIndexPath({ 0, 0 })->reorderControl();
    ASSERT_TRUE(control);
    // Looks through the control's direct subviews and keeps the last image view found.
    std::shared_ptr<UIImageView> shown;
    for (const auto& sub : control->subviews())
        if (auto view = std::dynamic_pointer_cast<UIImageView>(sub))
            shown = view;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->image(), picture);
    EXPECT_EQ(shown->frame().size.width, control->bounds().size.width);
    EXPECT_EQ(control->accessibilityIdentifier(), "reorder_control");
    m->finishReordering();
    // Named after their rows once the screen asks; an unnamed row's keeps the platform's name.
    m->setReorderControlSuffix("_handle");
    m->sections()[0]->items()[2]->setIsMoveable(true);
    m->beginReordering();
    table->layoutIfNeeded();
    // Fetched again, as the control from the previous reorder may no longer be the one on show.
    control = table->cellForRowAtIndexPath({ 0, 0 })->reorderControl();
    ASSERT_TRUE(control);
    EXPECT_EQ(control->accessibilityIdentifier(), "wash_handle");
    ASSERT_TRUE(table->cellForRowAtIndexPath({ 0, 2 })->reorderControl());
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 2 })->reorderControl()->accessibilityIdentifier(), "reorder_control");
    // Taken away, the control draws its lines again.
    table->cellForRowAtIndexPath({ 0, 0 })->setReorderControlImage(nullptr);
    for (const auto& sub : control->subviews())
        EXPECT_FALSE(std::dynamic_pointer_cast<UIImageView>(sub));
    m->finishReordering();
}

TEST_F(TableTest, MovesStayInTheirSectionAndTellTheScreen)
{
    describe({ 3, 1 });
    auto screen = std::make_shared<Screen>();
    auto m = table->manager();
    m->setDelegate(screen);
    // A drop in another section is turned back to the row's own place, while one inside the
    // section is accepted as proposed. None of these rows is marked movable, and that does not
    // restrict the move here.
    EXPECT_EQ(*m->tableView_targetIndexPathForMoveFromRowAtIndexPath_toProposedIndexPath(*table, { 0, 0 }, { 1, 0 }), NSIndexPath(0, 0));
    EXPECT_EQ(*m->tableView_targetIndexPathForMoveFromRowAtIndexPath_toProposedIndexPath(*table, { 0, 0 }, { 0, 2 }), NSIndexPath(0, 2));
    m->tableView_moveRowAtIndexPath_toIndexPath(*table, { 0, 0 }, { 0, 2 });
    // There is no section 5, so nothing moves and the screen is not told; it records just the
    // first move.
    m->tableView_moveRowAtIndexPath_toIndexPath(*table, { 5, 0 }, { 0, 2 });
    EXPECT_EQ(order(), "r0.1 r0.2 r0.0 | r1.0");
    // The mark travels with the moved row, now at index 2; rows that merely shifted up do not get
    // it.
    EXPECT_TRUE(m->sections()[0]->items()[2]->isMoved());
    EXPECT_FALSE(m->sections()[0]->items()[0]->isMoved());
    EXPECT_EQ(screen->moves, std::vector<std::string>({ "[0, 0]->[0, 2]" }));

    // Cell actions reach the screen by name.
    auto cell = std::dynamic_pointer_cast<JVTableViewCell>(table->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    // The cell knows nothing of the screen: the action goes through its manager, which passes it
    // on to the delegate.
    cell->sendActionWithName("toggle", Value("on"));
    EXPECT_EQ(screen->actions, std::vector<std::string>({ "toggle=on" }));
}

TEST_F(TableTest, ADragStaysWithinItsSectionsMovableRows)
{
    describe({ 6 });
    auto m = table->manager();
    auto& items = m->sections()[0]->items();
    // A fixed first and last row around movable rows 1, 2 and 4.
    for (long r : { 1, 2, 4 })
        items[std::size_t(r)]->setIsMoveable(true);
    struct Case {
        long proposed, target;
    };
    // Movable rows 1, 2 and 4 span 1 to 4, and a proposal outside is pulled to the nearer end: 0
    // becomes 1 and 5 becomes 4. Row 3 is fixed but lies inside the span, so it is accepted as it
    // is.
    for (const Case& c : std::initializer_list<Case> { { 0, 1 }, { 1, 1 }, { 3, 3 }, { 4, 4 }, { 5, 4 } }) {
        SCOPED_TRACE(c.proposed);
        EXPECT_EQ(*m->tableView_targetIndexPathForMoveFromRowAtIndexPath_toProposedIndexPath(*table, { 0, 2 }, { 0, c.proposed }),
            NSIndexPath(0, c.target));
    }

    // The placement the screen asks for reaches every cell it makes.
    m->setReorderControlPlacement(JVTableViewManager::ReorderControlPlacement { 40, { 28, 28 } });
    // Cells receive the placement when the manager prepares them, so those already on screen need
    // a reload.
    table->reloadData();
    table->layoutIfNeeded();
    // Row 0 is fixed and row 4 movable; both cells must carry the placement.
    for (long r : { 0, 4 }) {
        auto cell = table->cellForRowAtIndexPath({ 0, r });
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->reorderControlPlacement());
        EXPECT_EQ(cell->reorderControlPlacement()->trailingInset, 40);
    }
}

TEST_F(TableTest, RowsArePaintedInTheKitsColoursAndGreyWhilePressed)
{
    describe({ 2 });
    // Takes a new snapshot on each call, so it sees the current state. At scale 1 a point is one
    // pixel, and the mask drops alpha to leave the plain colour.
    auto pixel = [&](CGPoint p) { return ViewRenderer::snapshot(*window, 1)->pixelAt(int(p.x), int(p.y)) & 0xFFFFFF; };
    // A blank spot of the first row, right of its text.
    const CGPoint spot { 300, 28 };
    EXPECT_EQ(pixel(spot), 0xFFFFFFu) << "white rows";
    // The two rows end at y 112, so 400 shows the table's own background.
    EXPECT_EQ(pixel({ 300, 400 }), 0xF8F8F8u) << "the list's grey below them";
    auto touch = UITestDriver::touchDown(spot);
    ASSERT_TRUE(touch);
    // The finger stays down a moment so that the pressed look can appear before the pixel is read.
    clock->advance(0.2);
    EXPECT_EQ(pixel(spot), 0xD9D9D9u) << "a pressed row";
    UITestDriver::touchUp(*touch);
    clock->advance(1);
    EXPECT_EQ(pixel(spot), 0xFFFFFFu) << "deselected after the tap";
}
