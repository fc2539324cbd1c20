// The pairing pages' table cells: a cell class is found under its own
// name, made in the default style where a table registered none; the mesh
// step's row by its node's result (name, error, warning, rename); the mesh
// step on its card, its rows in a table, the rename button of a row
// reporting that row once however often cells are reused.

#include <gtest/gtest.h>

#include "features/pairing/flow/JVAActivatorMeshBleActiveView.h"
#include "features/pairing/flow/JVAMeshBleActiveCell.h"
#include "features/pairing/flow/JVActivatorBaseCell.h"
#include "features/pairing/search/JVActivatorSearchCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIScreenJVNotch.h"

namespace {

// Adds nothing but its own class name, so a test can tell a cell of this class from one of another
// by name alone.
class PlainPairingCell : public JVActivatorBaseCell {
    JV_CLASS(PlainPairingCell, JVActivatorBaseCell)
public:
    using JVActivatorBaseCell::JVActivatorBaseCell;
};

class PairingActivatorCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        UIScreen::mainScreen()->reset();
        // The notch answer is kept between tests, so it is forgotten after the screen is reset,
        // both here and when leaving.
        jv_forgetNotchScreen();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window goes first and its queued work runs out while the clock and the resources,
        // which are members, still exist.
        window.reset();
        NSRunLoop::runUntilIdle();
        UIScreen::mainScreen()->reset();
        jv_forgetNotchScreen();
    }

    // Members are made before SetUp runs and destroyed after TearDown, so clock and resources
    // cover the whole life of the window.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    testsupport::ScopedAppResources resources;
    std::shared_ptr<UIWindow> window;
};

// A node's result as the flow would give it: the error alone makes it a failed one, and its text
// is what the row must show.
JVAMeshBleActiveModel node(const std::string& name, bool failed, bool renameHidden = false)
{
    JVAMeshBleActiveModel model;
    model.name = name;
    if (failed)
        model.error = NSError("mesh", 3, "The light did not answer");
    model.renameHidden = renameHidden;
    return model;
}

} // namespace

TEST_F(PairingActivatorCells, ACellClassIsFoundUnderItsOwnNameRegisteredOrNot)
{
    EXPECT_STREQ(JVActivatorBaseCell::identifier(), "JVActivatorBaseCell");
    EXPECT_STREQ(JVActivatorBaseCell::identifier<JVAMeshBleActiveCell>(), "JVAMeshBleActiveCell");

    // In no window and with nothing registered, so the first lookup has only the class itself to
    // go by.
    UITableView table(CGRect::make(0, 0, 375, 300));
    auto ip = NSIndexPath::indexPathForRow_inSection(0, 0);
    // Nothing registered: a new cell of the class, default style, its name as identifier.
    auto plain = JVActivatorBaseCell::cellWithTableView<PlainPairingCell>(table, ip);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->style(), UITableViewCellStyle::Default);
    EXPECT_EQ(plain->reuseIdentifier(), "PlainPairingCell");

    // Registered: the table's own cell of that class.
    int made = 0;
    // The factory makes its cell in the subtitle style. The lookup on its own uses the default
    // one, so the style tells which of the two made the cell.
    table.registerCellFactory("PlainPairingCell", [&made] {
        ++made;
        return std::make_shared<PlainPairingCell>(UITableViewCellStyle::Subtitle, "PlainPairingCell");
    });
    auto registered = JVActivatorBaseCell::cellWithTableView<PlainPairingCell>(table, ip);
    ASSERT_TRUE(registered);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(registered->style(), UITableViewCellStyle::Subtitle);
    // A cell of another class under that name is not taken for one of this class.
    table.registerCellFactory("JVAMeshBleActiveCell", [] { return std::make_shared<PlainPairingCell>(); });
    // The table offers a cell of the wrong class here. The lookup has to turn it down and make one
    // itself, with the asked class's name as its identifier.
    auto mesh = JVActivatorBaseCell::cellWithTableView<JVAMeshBleActiveCell>(table, ip);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->reuseIdentifier(), "JVAMeshBleActiveCell");
}

TEST_F(PairingActivatorCells, AMeshRowShowsItsNodesResult)
{
    // The failed case stands between two good ones, so the third also proves that a reused cell
    // puts its title back to 26 and drops its warning.
    struct Case {
        const char* what;
        JVAMeshBleActiveModel model;
        double titleTop;
        bool warning, rename;
    } cases[] = {
        { "added", node("Hall light", false), 26, false, true },
        { "failed, the name 9 points higher", node("Porch light", true), 17, true, true },
        { "no rename asked", node("Desk light", false, true), 26, false, false },
    };
    auto cell = std::make_shared<JVAMeshBleActiveCell>();
    // One cell shows every case in turn, as a reused cell does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cell->setDeviceModel(c.model);
        EXPECT_EQ(cell->titleLabel()->text(), c.model.name);
        // The title is 375 - 126 = 249 wide in each case; only its top moves, to make room for the
        // error text under it.
        EXPECT_EQ(cell->titleLabel()->frame(), CGRect::make(26, c.titleTop, 375 - 126, 22));
        EXPECT_EQ(cell->detailLabel()->isHidden(), !c.warning);
        // The text is emptied and not just hidden, so no error of an earlier node stays in a
        // reused cell.
        EXPECT_EQ(cell->detailLabel()->text(), c.warning ? "The light did not answer" : "");
        EXPECT_EQ(cell->warningView()->isHidden(), !c.warning);
        EXPECT_EQ(cell->renameButton()->isHidden(), !c.rename);
    }
    // These frames do not depend on the result, so they are checked once, though the last case
    // hides the views. The line ends at 74.5 + 0.5 = 75, the button's full height.
    EXPECT_EQ(cell->detailLabel()->frame(), CGRect::make(23, 40, 375 - 123, 17));
    EXPECT_EQ(cell->renameButton()->frame(), CGRect::make(375 - 130, 0, 70, 75));
    EXPECT_EQ(cell->warningView()->frame(), CGRect::make(375 - 72, 27, 18, 18));
    EXPECT_EQ(cell->bottomLineView()->frame(), CGRect::make(15, 74.5, 375 - 90, 0.5));
    EXPECT_TRUE(cell->renameButton()->imageForState(UIControlStateNormal)) << "the bundle has the picture";
    EXPECT_TRUE(cell->warningView()->image());
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyle::None);
}

TEST_F(PairingActivatorCells, TheMeshStepListsItsNodesInATableOnItsCard)
{
    auto view = JVAActivatorMeshBleActiveView::make();
    view->setFrame(CGRect::make(0, 64, 375, 603));
    window->addSubview(view);
    // Frames are set by layout, so it has to run before any of them is read.
    view->layoutIfNeeded();
    EXPECT_EQ(view->tableView()->numberOfRowsInSection(0), 0) << "no rows before the flow gives any";

    auto card = view->contentView();
    double cardHeight = JV_ScreenHeight() - JV_NaviBarHeight() - 40;
    // The card leaves 15 points on both sides: 375 - 30 = 345. Frames inside it are in the card's
    // own coordinates.
    EXPECT_EQ(card->frame(), CGRect::make(15, 4, 345, cardHeight));
    EXPECT_EQ(card->layer()->cornerRadius(), 8);
    EXPECT_EQ(card->layer()->shadowRadius(), 20);
    EXPECT_EQ(card->layer()->shadowOffset().height, 10);
    EXPECT_EQ(view->topView()->frame(), CGRect::make(0, 0, 345, 190));
    // The button is 345 - 52 = 293 wide and ends at cardHeight - 94 + 54, which is 40 points above
    // the card's lower edge.
    EXPECT_EQ(view->doneButton()->frame(), CGRect::make(26, cardHeight - 94, 345 - 52, 54));
    EXPECT_EQ(view->tableView()->frame().minY(), 190);
    // The table takes what is left between the top part and the button: from 190 down to
    // cardHeight - 94 - 40.
    EXPECT_EQ(view->tableView()->frame().maxY(), view->doneButton()->frame().minY() - 40);
    EXPECT_EQ(view->tableView()->frame().minX(), 15);

    // The title keeps one line: a long one shrinks its font until it fits the band.
    auto title = view->addDeviceTitleLabel();
    EXPECT_EQ(title->font()->pointSize(), 20);
    view->setTitle_btnText_btnHidden("Adding the Bluetooth devices of the whole first floor, one after another", "Done", true);
    view->layoutIfNeeded();
    EXPECT_LT(title->font()->pointSize(), 20);
    // Measures the title with practically no limit on its width, which gives the length of its
    // single line at the shrunk size; half a point is allowed for rounding.
    EXPECT_LE(title->sizeThatFits(CGSizeMake(1e6, 24)).width, title->frame().width() + 0.5);
    EXPECT_EQ(title->frame(), CGRect::make(0, 130, 345, 24));
    view->setTitle_btnText_btnHidden("Adding 1/4", "Done", false);
    view->layoutIfNeeded();
    // The fitting has to start from 20 each time. Starting from the last size would leave every
    // later title small.
    EXPECT_EQ(title->font()->pointSize(), 20) << "a short title takes the full size again";

    std::vector<std::size_t> renamed;
    view->setOnRename([&](std::size_t row) { renamed.push_back(row); });
    // Writes straight into the view's list; the rows follow when the data is loaded.
    view->devList() = { node("A", false), node("B", true), node("C", false), node("D", false) };
    view->loadData();
    // Loaded twice on purpose: if every load added one more action to a reused button, a single
    // tap would be told twice.
    view->loadData();
    ASSERT_EQ(view->tableView()->numberOfRowsInSection(0), 4);
    // The list is 60 points narrower than the screen: the warning mark stays whole inside its row.
    auto failedRow = std::dynamic_pointer_cast<JVAMeshBleActiveCell>(
        view->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)));
    ASSERT_TRUE(failedRow);
    // The rows are 375 - 60 = 315 wide. At the place checked for a cell outside a table the mark
    // ends at 303 + 18 = 321 and would stick out.
    EXPECT_LE(failedRow->warningView()->frame().maxX(), failedRow->contentView()->bounds().size.width);
    EXPECT_EQ(failedRow->warningView()->frame().minY(), 27);
    auto fourth = std::dynamic_pointer_cast<JVAMeshBleActiveCell>(
        view->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(3, 0)));
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->deviceModel().name, "D");
    // The tag is the row plus one, so row 3 carries 4, while the rename callback gets the row
    // itself.
    EXPECT_EQ(fourth->renameButton()->tag(), 4);
    fourth->renameButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(renamed, std::vector<std::size_t> { 3 }) << "once, for that row, after two reloads";

    // A rename reloads its row alone with the new name.
    view->devList()[1].name = "Porch";
    // Only the name was changed. The node keeps its error, so its warning must still show after
    // the reload.
    view->loadDataAtIndexPaths({ NSIndexPath::indexPathForRow_inSection(1, 0) });
    // Asked for again, since a reload may put another cell in the row.
    auto second = std::dynamic_pointer_cast<JVAMeshBleActiveCell>(
        view->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->titleLabel()->text(), "Porch");
    EXPECT_FALSE(second->warningView()->isHidden());
    view->removeFromSuperview();
}

// A found product's row: the name holds to its text beside the picture, a
// long one wraps onto two lines and stops 10 points before the arrow.
TEST_F(PairingActivatorCells, ASearchRowsNameHoldsToItsTextUpToTheArrow)
{
    EXPECT_STREQ(JVActivatorSearchCell::identifier(), "JVActivatorSearchCell");
    struct Case {
        const char* what;
        const char* name;
        // Whether the name comes within 30 points of its limit; a wrapped text seldom ends exactly
        // at it.
        bool fillsTheRoom;
        int lines;
    } cases[] = {
        { "short", "Plug", false, 1 },
        { "long", "Colour ceiling light with remote control and night mode, round, 40 centimetres", true, 2 },
    };
    UITableView table(CGRect::make(0, 0, 375, 300));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new lookup for each case, with the cell sized by hand below because no table lays it
        // out here.
        auto cell = JVActivatorSearchCell::cellWithTableView(table);
        JVDeviceCategoryModel product;
        product.pid = "p1";
        product.name = c.name;
        cell->setModel(product);
        cell->setFrame(CGRect::make(0, 0, 375, JVActivatorSearchCell::rowHeight()));
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->model().name, c.name);
        EXPECT_EQ(cell->iconView()->frame(), CGRect::make(16, 12, 48, 48));
        // The arrow starts at 375 - 15 - 8 = 352 and is centred in the 72 point row: (72 - 15) / 2
        // = 28.5 from the top.
        EXPECT_EQ(cell->arrowView()->frame(), CGRect::make(375 - 15 - 8, (72 - 15) / 2.0, 8, 15));
        EXPECT_EQ(cell->nameLabel()->frame().minX(), 16 + 48 + 12);
        // The name's room in numbers: it starts at 76 and has to stop at 352 - 10 = 342, which
        // leaves 266 points.
        double room = cell->arrowView()->frame().minX() - 10 - cell->nameLabel()->frame().minX();
        EXPECT_LE(cell->nameLabel()->frame().width(), room);
        // Works both ways: the long name must be wider than 266 - 30 = 236, and the short one must
        // not be, so its label cannot simply fill the room.
        EXPECT_EQ(cell->nameLabel()->frame().width() > room - 30, c.fillsTheRoom);
        double line = cell->nameLabel()->font()->lineHeight();
        // Height over line height gives the number of lines; half a line of tolerance keeps one
        // and two apart.
        EXPECT_NEAR(cell->nameLabel()->frame().height() / line, c.lines, 0.5);
        EXPECT_EQ(cell->iconView()->image(), UIImage::imageNamed(JVActivatorSearchCell::kPlaceholder)) << "until the cloud's comes";
        EXPECT_TRUE(cell->arrowView()->image());
    }
}
