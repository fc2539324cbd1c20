// The settings' standard cells: the accessory kinds (arrow and check mark
// drawn from the settings' pictures, the switch), a check mark shown only
// while its row is selected, reuse leaving nothing behind, where the
// title, value and note sit, copiable labels, the red count, the head
// cell's layout, and the page's toasts.

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraBadgeTableViewCell.h"
#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/controls/UIMenuController.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JXIconToastView.h"

namespace {

// Lays out the settings' cells, section headers and base page and checks their frames, texts,
// colours and pictures. The cell tests share one badge cell from the fixture: they write its
// labels and accessory, ask for a layout where positions matter, and then read the result.
// Pictures are compared by their PNG bytes, a missing picture giving an empty string. The tests
// that need a key window, for the edit menu, toasts or table, make their own and take their views
// off it at the end.
std::string cellPixelsOf(const UIImagePtr& image)
{
    if (!image)
        return {};
    auto png = image->pngData();
    return png ? std::string(png->begin(), png->end()) : std::string();
}

// Each test gets a new cell, 375 wide and 56 high, so a view centred in it has its middle at 28.
// The panel configuration is shared, so it is reset on both sides of a test.
class CameraSettingCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
        cell = std::make_shared<JarvoSmartCameraBadgeTableViewCell>();
        cell->setFrame(CGRect::make(0, 0, 375, 56));
    }
    void TearDown() override { JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset(); }
    void layout()
    {
        // layoutIfNeeded does nothing when no layout is pending, so one is requested first;
        // otherwise frames could be left from before the last change.
        cell->setNeedsLayout();
        cell->layoutIfNeeded();
    }
    testsupport::ScopedAppResources resources;
    std::shared_ptr<JarvoSmartCameraBadgeTableViewCell> cell;
};

using Accessory = JarvoSmartCameraAccessoryType;

} // namespace

TEST_F(CameraSettingCells, TheArrowAndTheCheckMarkAreTheSettingsPicturesAndTheMarkShowsOnlyWhileSelected)
{
    cell->setJv_accessoryType(Accessory::Arrow);
    auto arrow = std::dynamic_pointer_cast<UIImageView>(cell->jv_accessoryView());
    ASSERT_TRUE(arrow);
    EXPECT_EQ(cellPixelsOf(arrow->image()), cellPixelsOf(ipc_setting_imageNamed("ipc_cell_arrow")));
    EXPECT_FALSE(arrow->isHidden());

    cell->setJv_accessoryType(Accessory::Selection);
    auto mark = std::dynamic_pointer_cast<UIImageView>(cell->jv_accessoryView());
    // Compares the view objects, not the pictures: going from arrow to check mark must reuse the
    // same image view.
    ASSERT_EQ(mark, arrow) << "an image accessory is kept, its picture changed";
    EXPECT_EQ(cellPixelsOf(mark->image()), cellPixelsOf(ipc_setting_imageNamed("ipc_cell_selected")));
    EXPECT_TRUE(mark->isHidden()) << "not selected: no mark";
    // Selecting the cell is what shows the mark. It is taken back below to see that the mark
    // follows the state both ways.
    cell->setSelected(true);
    EXPECT_FALSE(mark->isHidden());
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyle::None) << "the mark is the only sign";
    cell->setSelected(false);
    EXPECT_TRUE(mark->isHidden());

    cell->setJv_accessoryType(Accessory::Switch);
    ASSERT_TRUE(cell->switchButton()) << "a switch replaces the picture";
    // The local pointer keeps the old image view alive, so it can still be asked whether it has
    // left the cell.
    EXPECT_FALSE(mark->superview());
    cell->setJv_accessoryType(Accessory::None);
    EXPECT_FALSE(cell->jv_accessoryView());
}

TEST_F(CameraSettingCells, TheSwitchTakesItsStateAndActionOnlyOnASwitchRow)
{
    int heard = 0;
    cell->setJv_accessoryType(Accessory::Arrow);
    // This action must be dropped, not kept for a later switch: the one event sent below brings
    // the count to 1, not 2.
    cell->setSwitchOn(true, [&](UISwitch&) { ++heard; });
    EXPECT_FALSE(cell->switchButton()) << "an arrow row has no switch to set";
    cell->setJv_accessoryType(Accessory::Switch);
    cell->setSwitchOn(true, [&](UISwitch&) { ++heard; });
    ASSERT_TRUE(cell->switchButton());
    EXPECT_TRUE(cell->switchButton()->isOn());
    // Sends the event a user's change would send, without touching the switch's state, so only the
    // action is tested here.
    cell->switchButton()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(heard, 1);
    // A second setting drops the first action.
    int second = 0;
    cell->setSwitchOn(false, [&](UISwitch&) { ++second; });
    // Were actions added up instead of replaced, this event would also raise the first count to 2.
    cell->switchButton()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(CameraSettingCells, TheSwitchIsNamedAsItsRowReadsAcrossReuse)
{
    // The title is written before the switch is set up, and the switch takes its accessibility
    // label from it.
    cell->leftTextLabel()->setText("Offline reminder");
    cell->setJv_accessoryType(Accessory::Switch);
    cell->setSwitchOn(false, nullptr);
    ASSERT_TRUE(cell->switchButton());
    EXPECT_EQ(cell->switchButton()->accessibilityLabel(), "Offline reminder");
    cell->prepareForReuse();
    // The cell now serves another row, so the switch must be named after the new title and not
    // keep "Offline reminder".
    cell->leftTextLabel()->setText("Watch one area");
    cell->setJv_accessoryType(Accessory::Switch);
    cell->setSwitchOn(true, nullptr);
    EXPECT_EQ(cell->switchButton()->accessibilityLabel(), "Watch one area");
    // A row that shows no title leaves its switch unnamed, not named as the last row.
    cell->prepareForReuse();
    cell->setJv_accessoryType(Accessory::Switch);
    cell->setSwitchOn(true, nullptr);
    EXPECT_EQ(cell->switchButton()->accessibilityLabel(), "");
}

TEST_F(CameraSettingCells, ReuseTakesEveryLabelTheAccessoryAndTheBadgeOut)
{
    cell->leftTextLabel()->setText("Night vision");
    cell->rightTextLabel()->setText("Auto");
    cell->bottomTextLabel()->setText("At dusk");
    cell->setJv_accessoryType(Accessory::Switch);
    cell->setBadgeNumber(2);
    cell->prepareForReuse();
    // The labels are read through the IfAny getters, so that looking at them does not count as a
    // row asking for them.
    EXPECT_FALSE(cell->hasLabelInCell(cell->leftTextLabelIfAny()));
    EXPECT_FALSE(cell->hasLabelInCell(cell->rightTextLabelIfAny()));
    EXPECT_FALSE(cell->hasLabelInCell(cell->bottomTextLabelIfAny()));
    // The label object survives reuse outside the cell, with its text cleared, so an old value
    // cannot reappear with the next row.
    EXPECT_EQ(cell->rightTextLabelIfAny()->text(), "");
    EXPECT_FALSE(cell->jv_accessoryView());
    EXPECT_EQ(cell->jv_accessoryType(), Accessory::None);
    // The badge is treated differently from the labels: its view is kept and only hidden.
    EXPECT_TRUE(cell->badgeView()->isHidden());
    // The next row writes only its title: the value stays out.
    cell->leftTextLabel()->setText("Basic settings");
    cell->setJv_accessoryType(Accessory::Arrow);
    EXPECT_TRUE(cell->hasLabelInCell(cell->leftTextLabelIfAny()));
    // Writing the title must bring back the title alone; the value's label returns only when a row
    // asks for it.
    EXPECT_FALSE(cell->hasLabelInCell(cell->rightTextLabelIfAny()));
    EXPECT_TRUE(std::dynamic_pointer_cast<UIImageView>(cell->jv_accessoryView()));
}

TEST_F(CameraSettingCells, TitleValueNoteAndAccessorySitWhereTheRowsRulesPutThem)
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    cell->leftTextLabel()->setText("Memory card");
    cell->rightTextLabel()->setText("32 GB");
    cell->bottomTextLabel()->setText("12 GB free");
    cell->setJv_accessoryType(Accessory::Arrow);
    layout();
    CGRect accessory = cell->jv_accessoryView()->frame();
    CGRect left = cell->leftTextLabelIfAny()->frame(), right = cell->rightTextLabelIfAny()->frame();
    CGRect bottom = cell->bottomTextLabelIfAny()->frame();
    // The arrow ends at 359, and the value is placed from the arrow's left edge, 6 points before
    // it.
    EXPECT_EQ(accessory.maxX(), 375 - 16);
    EXPECT_DOUBLE_EQ(accessory.midY(), 28);
    EXPECT_DOUBLE_EQ(right.maxX(), accessory.origin.x - 6);
    EXPECT_DOUBLE_EQ(right.midY(), 28);
    // Title and value may share the line but keep at least 8 points between them.
    EXPECT_GE(right.origin.x, left.maxX() + 8);
    EXPECT_NEAR(left.origin.x, 16, 1e-6);
    EXPECT_NEAR(bottom.origin.x, 16, 1e-6);
    EXPECT_EQ(bottom.size.height, 14);
    // The note ends at 48 and is 14 high, so it starts at 34 and the title above it ends at 33.
    EXPECT_EQ(bottom.maxY(), 56 - 8);
    EXPECT_DOUBLE_EQ(left.maxY(), bottom.origin.y - 1) << "the title stands on the note";
    // The note, like the title, has to stop 8 points short of the value.
    EXPECT_LE(bottom.maxX(), right.origin.x - 8);
    // Theme: title in the text colour, value and note in the sub-text colour.
    EXPECT_EQ(cell->leftTextLabelIfAny()->textColor()->argb(), config->textColor()->argb());
    EXPECT_EQ(cell->rightTextLabelIfAny()->textColor()->argb(), config->subTextColor()->argb());
    EXPECT_EQ(cell->rightTextLabelIfAny()->textAlignment(), NSTextAlignment::Right);

    // Without a note the title is centred; without an accessory the value ends 16 in.
    cell->prepareForReuse();
    cell->leftTextLabel()->setText("Time zone");
    cell->rightTextLabel()->setText("Europe/Berlin");
    layout();
    // With no note to stand on, the title moves to the cell's middle at 28, and the value runs to
    // 359, where the arrow ended before.
    EXPECT_DOUBLE_EQ(cell->leftTextLabelIfAny()->frame().midY(), 28);
    EXPECT_EQ(cell->rightTextLabelIfAny()->frame().maxX(), 375 - 16);
}

TEST_F(CameraSettingCells, CopiableLabelsTakeALongPressOnlyOnceAsked)
{
    cell->leftTextLabel()->setText("IP address");
    cell->rightTextLabel()->setText("192.168.1.23");
    // Until copying is asked for, a label takes no touches and has no recognizer, so presses are
    // left to the row.
    EXPECT_FALSE(cell->rightTextLabelIfAny()->isUserInteractionEnabled());
    EXPECT_TRUE(cell->rightTextLabelIfAny()->gestureRecognizers().empty());
    cell->setCopiable(true);
    // The title becomes copiable as well as the value, each with a recognizer of its own.
    for (const auto& label : { cell->leftTextLabelIfAny(), cell->rightTextLabelIfAny() }) {
        EXPECT_TRUE(label->isUserInteractionEnabled());
        EXPECT_EQ(label->gestureRecognizers().size(), 1u);
    }
    cell->setCopiable(true);
    EXPECT_EQ(cell->rightTextLabelIfAny()->gestureRecognizers().size(), 1u) << "a second ask adds no second press";
    // Nothing here has asked for the note's label, so it may be null and is tested before the cell
    // is asked about it. Making the row copiable must not bring a note into it.
    EXPECT_FALSE(cell->bottomTextLabelIfAny() && cell->hasLabelInCell(cell->bottomTextLabelIfAny()));
}

// A long press on a copiable label takes it first and offers one "Copy"
// item over it; a second press while the menu shows keeps that menu; the
// item copies the text, and an empty label copies nothing.
TEST_F(CameraSettingCells, ALongPressOffersCopyFromTheEditMenu)
{
    UIScreen::mainScreen()->reset();
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    // Puts the cell at 300 points down the window, which leaves room above it for the menu.
    cell->setFrame(CGRect::make(0, 300, 375, 56));
    window->addSubview(cell);
    cell->leftTextLabel()->setText("IP address");
    cell->rightTextLabel()->setText("192.168.1.23");
    cell->setCopiable(true);
    layout();
    auto& menu = UIMenuController::sharedMenuController();
    auto& board = UIPasteboard::generalPasteboard();
    board.setString("kept");
    // Gives the menu's button only when the menu view has exactly one subview, so a null result
    // also reports a missing menu or an extra item.
    auto item = [&]() -> std::shared_ptr<UIButton> {
        auto bar = menu.menuView();
        if (!bar || bar->subviews().size() != 1)
            return nullptr;
        return std::dynamic_pointer_cast<UIButton>(bar->subviews().front());
    };
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> copied;
    } cases[] = {
        { "a label with text", "192.168.1.23", "192.168.1.23" },
        { "an empty label", "", "kept" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case: if "kept" is still there after the tap, nothing was copied.
        board.setString("kept");
        auto label = cell->rightTextLabelIfAny();
        label->setText(c.text);
        label->longPress();
        ASSERT_TRUE(menu.isMenuVisible());
        // The edit menu works on the first responder, so the label has to take that role for its
        // item to reach it.
        EXPECT_TRUE(label->isFirstResponder());
        ASSERT_TRUE(item()) << "exactly one item";
        EXPECT_EQ(item()->titleLabel()->text(), "Copy");
        // Held for comparison after the second press, which must leave this very view in place
        // instead of building a new one.
        auto shown = menu.menuView();
        label->longPress();
        EXPECT_EQ(menu.menuView(), shown) << "a second press keeps the menu where it is";
        ASSERT_TRUE(UITestDriver::tapView(*item()));
        EXPECT_EQ(board.string(), c.copied);
        // The tap also closes the menu, so the next case begins without one.
        EXPECT_FALSE(menu.isMenuVisible());
    }
    // The label refuses the standard actions and an empty name, and accepts only its own, which is
    // why a single item appears.
    for (const char* action : { "copy:", "paste:", "select:", "" })
        EXPECT_FALSE(cell->rightTextLabelIfAny()->canPerformMenuAction(action)) << action;
    EXPECT_TRUE(cell->rightTextLabelIfAny()->canPerformMenuAction("customCopy:"));
    // The menu and the pasteboard are shared by the whole process, so both are cleared. The cell
    // belongs to the fixture and outlives the local window, so it is taken out of it.
    menu.hideMenu();
    board.setString(std::nullopt);
    cell->removeFromSuperview();
    NSRunLoop::runUntilIdle();
}

TEST_F(CameraSettingCells, TheBadgeCountsLeftOfTheAccessoryAndZeroHidesIt)
{
    cell->leftTextLabel()->setText("Firmware");
    cell->setJv_accessoryType(Accessory::Arrow);
    cell->setBadgeNumber(3);
    layout();
    ASSERT_TRUE(cell->badgeView());
    EXPECT_FALSE(cell->badgeView()->isHidden());
    EXPECT_EQ(cell->badgeLabel()->text(), "3");
    CGRect badge = cell->badgeView()->frame();
    EXPECT_EQ(badge.size, (CGSize { 20, 20 }));
    // The badge is placed from the arrow's left edge, so it moves with the accessory and not with
    // the cell's width alone.
    EXPECT_DOUBLE_EQ(badge.maxX(), cell->jv_accessoryView()->frame().origin.x - 10);
    EXPECT_DOUBLE_EQ(badge.midY(), 28);
    EXPECT_EQ(cell->badgeView()->backgroundColor()->argb(), 0xFFFF5D3Bu);
    // Zero hides the view and does not show a "0".
    cell->setBadgeNumber(0);
    EXPECT_TRUE(cell->badgeView()->isHidden());
    cell->setJv_accessoryType(Accessory::None);
    // A negative count is written as it stands, not treated as zero.
    cell->setBadgeNumber(-1);
    layout();
    EXPECT_EQ(cell->badgeLabel()->text(), "-1");
    // With the arrow gone the badge is measured from the cell instead and ends at 365.
    EXPECT_EQ(cell->badgeView()->frame().maxX(), 375 - 10) << "without an accessory, 10 in from the edge";
}

TEST_F(CameraSettingCells, TheHeadCellPlacesItsPictureNameRoomArrowAndHiddenEditMark)
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    JarvoSmartCameraHeadCell head;
    head.setFrame(CGRect::make(0, 0, 375, 81));
    head.nameLabel()->setText("Hall camera");
    head.positionLabel()->setText("Hall");
    head.setNeedsLayout();
    head.layoutIfNeeded();
    EXPECT_EQ(head.iconView()->frame(), CGRect::make(16, 16, 48, 48));
    // The name starts 12 points after the picture, which covers 16 to 64.
    EXPECT_EQ(head.nameLabel()->frame().origin, (CGPoint { 76, 14 }));
    // The name gets 235 points and so ends at 311, whatever its length; a longer one has to wrap.
    EXPECT_EQ(head.nameLabel()->frame().size.width, 375 - 140);
    EXPECT_EQ(head.positionLabel()->frame().origin.y, head.nameLabel()->frame().maxY() + 4);
    EXPECT_EQ(head.positionLabel()->textColor()->argb(), config->textColor()->argb()) << "the room in the text colour";
    ASSERT_TRUE(head.editImageView()->image() && head.arrowView()->image());
    EXPECT_EQ(cellPixelsOf(head.arrowView()->image()), cellPixelsOf(ipc_setting_imageNamed("ipc_cell_arrow")));
    EXPECT_EQ(cellPixelsOf(head.editImageView()->image()), cellPixelsOf(ipc_setting_imageNamed("ipc_cell_edit_tag")));
    // The edit mark is hidden but still laid out, because the arrow takes its height in the cell
    // from it.
    EXPECT_TRUE(head.editImageView()->isHidden());
    EXPECT_EQ(head.editImageView()->frame().origin.y, 33);
    EXPECT_EQ(head.editImageView()->frame().maxX(), 375 - 33);
    EXPECT_EQ(head.arrowView()->frame().maxX(), 375 - 16);
    EXPECT_DOUBLE_EQ(head.arrowView()->frame().midY(), head.editImageView()->frame().midY()) << "level with the mark, not the middle";
    // The middle of this 81-point cell is 40.5; the arrow must not be there, which tells the two
    // placements apart.
    EXPECT_NE(head.arrowView()->frame().midY(), 81 / 2.0);
    EXPECT_EQ(head.reuseIdentifier(), "headCell");
    EXPECT_EQ(head.selectionStyle(), UITableViewCellSelectionStyle::None);
    EXPECT_EQ(head.backgroundColor()->argb(), config->contentColor()->argb());

    // Kept from the short name, before the text changes, as the measure for one line.
    double oneLine = head.nameLabel()->frame().size.height;
    head.nameLabel()->setText("The camera over the back garden's shed door, by the old apple tree");
    // The taller cell gives the wrapped name and the room below it space to stand.
    head.setFrame(CGRect::make(0, 0, 375, 140));
    head.setNeedsLayout();
    head.layoutIfNeeded();
    // One and a half lines is a safe divide: a single line stays below it, and two or more lie
    // above.
    EXPECT_GT(head.nameLabel()->frame().size.height, oneLine * 1.5) << "a long name wraps";
    EXPECT_EQ(head.nameLabel()->frame().origin.y, 14);
    EXPECT_EQ(head.positionLabel()->frame().origin.y, head.nameLabel()->frame().maxY() + 4) << "and pushes the room down";
}

TEST_F(CameraSettingCells, ThePagesToastAndWarningShowOnTheKeyWindow)
{
    UIScreen::mainScreen()->reset();
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto page = std::make_shared<JarvoSmartCameraBaseSettingViewController>();
    window->setRootViewController(page);
    window->layoutIfNeeded();
    // The progress view is still up when the toast is asked for, so the count of one below shows
    // that it leaves no second toast behind.
    page->jv_showProgressView();
    page->jv_showToast("Saved");
    auto toasts = JXIconToastView::toastsForView(*window);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->label()->text(), "Saved");
    // A toast without a picture view passes, and so does one whose picture view is empty.
    EXPECT_FALSE(toasts[0]->customView() && toasts[0]->customView()->image()) << "no picture";
    page->jv_showWarning("Not saved");
    toasts = JXIconToastView::toastsForView(*window);
    ASSERT_EQ(toasts.size(), 1u) << "the warning replaces the toast";
    EXPECT_EQ(toasts[0]->label()->text(), "Not saved");
    ASSERT_TRUE(toasts[0]->customView());
    // The bytes tie the warning to its own picture, not just to having one.
    EXPECT_EQ(cellPixelsOf(toasts[0]->customView()->image()), cellPixelsOf(ipc_setting_imageNamed("ipc_toast_warning")));
    window->setRootViewController(nullptr);
}

// The table leaves 20 points under its last row, a section's footer text
// shows under it, and an action row's title is bold 17.
TEST_F(CameraSettingCells, TheTableShowsFooterTextsAndClearsTheBottomEdge)
{
    UIScreen::mainScreen()->reset();
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto page = std::make_shared<JarvoSmartCameraBaseSettingViewController>();
    window->setRootViewController(page);
    window->layoutIfNeeded();
    EXPECT_EQ(page->tableView()->contentInset().bottom, 20);
    EXPECT_EQ(page->tableView()->contentInset().top, 0);
    auto restart = JarvoSmartCameraCenterTitleRowModel::modelWithCenterTitleText("Restart the camera");
    // The reuse identifier selects the action style, and with it the bold title checked at the
    // end; the "Remove" row does not set it.
    restart->setReuseIdentifier(JarvoSmartCameraCenterTitleRowModel::kOperationCell);
    auto noted = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels("Device", { restart });
    noted->setFooterTitle("The camera is away for a minute while it restarts");
    auto plain = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels("More", { JarvoSmartCameraCenterTitleRowModel::modelWithCenterTitleText("Remove") });
    page->setDatas({ noted, plain });
    // New sections reach the table only through a reload, so this comes before the layout.
    page->tableView()->reloadData();
    window->layoutIfNeeded();
    // Asks the page for the footer directly, as the table does, to look at the view's contents
    // without searching the window.
    auto footer = page->tableView_viewForFooterInSection(*page->tableView(), 0);
    ASSERT_TRUE(footer);
    ASSERT_EQ(footer->subviews().size(), 1u);
    auto text = std::dynamic_pointer_cast<UILabel>(footer->subviews()[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "The camera is away for a minute while it restarts");
    // The section measures the text and the page draws it. If the two heights differed, the text
    // would be clipped or leave a gap.
    EXPECT_EQ(text->frame().size.height, noted->footerHeight()) << "in the height the section measured for it";
    // A section without a footer text still gets a view, just an empty one.
    EXPECT_TRUE(page->tableView_viewForFooterInSection(*page->tableView(), 1)->subviews().empty()) << "no text, no label";
    // The calls above would succeed even if the table never used them; this finds the text on the
    // window itself.
    EXPECT_TRUE(UITestDriver::findViewWithText("The camera is away for a minute while it restarts"));
    auto cell = std::dynamic_pointer_cast<JarvoSmartCameraCenterTitleCellTableViewCell>(
        page->tableView_cellForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->centerTitleLabel()->font()->pointSize(), 17);
    EXPECT_TRUE(cell->centerTitleLabel()->font()->isBold());
    window->setRootViewController(nullptr);
}

// The left text starts at 15 and the right one ends at 359, which leaves the left at most 344
// points. The right text takes what remains after a gap of 15, down to nothing.
TEST_F(CameraSettingCells, ATwoTextHeaderKeepsTheLeftTextWholeAndSqueezesTheRight)
{
    struct Case {
        const char* left;
        const char* right;
        bool rightWhole;
    };
    // The three cases are both texts fitting, a right text squeezed beside a left one, and a left
    // text so long that even the short "12 GB free" no longer fits.
    for (const auto& c : std::vector<Case> { { "Storage", "12 GB free", true },
             { "Recordings on the base station's card", "12 GB of 64 GB free on the card, 2 cameras", false },
             { "Recordings kept on the base station's own card, newest first, for every camera", "12 GB free", false } }) {
        auto view = JarvoSmartCameraBaseSettingViewController::sectionHeadViewWithLeftStr_rightStr(c.left, c.right,
            CGSize { 375, 40 });
        ASSERT_EQ(view->subviews().size(), 2u);
        auto left = std::dynamic_pointer_cast<UILabel>(view->subviews()[0]);
        auto right = std::dynamic_pointer_cast<UILabel>(view->subviews()[1]);
        ASSERT_TRUE(left && right);
        CGRect l = left->frame(), r = right->frame();
        EXPECT_EQ(l.origin.x, 15) << c.left;
        // The left label has its natural width until that reaches 344; the longest text is held
        // there so that it stays inside the header.
        EXPECT_DOUBLE_EQ(l.size.width, std::min(left->sizeThatFits(CGSize { 375, 40 }).width, 375.0 - 31)) << c.left;
        EXPECT_DOUBLE_EQ(r.origin.x + r.size.width, 375 - 16) << c.left;
        // A left text at full width ends at 359 and leaves no room for the gap, so the distance is
        // checked only when the right label has any width.
        if (r.size.width > 0) {
            // The tiny allowance absorbs floating-point error from adding the widths.
            EXPECT_GE(r.origin.x, l.origin.x + l.size.width + 15 - 1e-9) << "the right text never runs into the left";
        }
        // The right text counts as whole when its label is exactly as wide as the text asks for; a
        // squeezed one is narrower.
        EXPECT_EQ(r.size.width == right->sizeThatFits(CGSize { 375, 40 }).width, c.rightWhole) << c.left;
        EXPECT_EQ(right->font()->pointSize(), 12);
    }
}
