/*
 * Lets the user change one name and hands the result to the caller's block. The controller shows a
 * one-row table and a save item; the row's cell opens an alert, stores the confirmed text and
 * sends it as an action, which the controller uses just to enable or disable the save item. On
 * save the name is read back from the cell, so the cell holds the edited value until then. The
 * texts and blocks should be set before the view loads, because viewDidLoad copies them into the
 * bar and the row.
 */
#include "features/family/ui/JVUpdateNameViewController.h"

#include <utility>

#include "features/family/ui/JVFamilyCellParts.h"
#include "features/family/ui/JVFamilyNameAlert.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/navigation/JVNavigationBarItemSave.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"
#include "uikit/table/JVTableViewManager.h"

JV_REGISTER_CLASS(JVUpdateNameViewController);
JV_REGISTER_CLASS(JVUpdateNameTableViewCell);

namespace {


// True for an empty string as well as for one made of spaces, tabs and line breaks; " a" is not
// blank.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

} // namespace

// Created on first use. It hands out a shared pointer to this controller as delegate, so it can't
// be called from a constructor.
std::shared_ptr<JVTableView> JVUpdateNameViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Plain);
        m_tableView->setAccessibilityIdentifier("edit_table");
        // The cell class is given as text, so this string must follow any renaming of the class.
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) { m.cls("name", "JVUpdateNameTableViewCell"); },
            "JVSmartFamilyBizKit");
        m_tableView->manager()->setDelegate(sharedFromThis<JVUpdateNameViewController>());
    }
    return m_tableView;
}

void JVUpdateNameViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->addSubview(tableView());
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(m_titleForCenter));
    m_rightItem = JVNavigationBarItem_saveItem(m_titleForRight);
    m_rightItem->setAccessibilityIdentifier("edit_save");
    // Starts disabled even when the original name is fine: a confirmed edit is what enables it.
    m_rightItem->setStatus(jvfamily::kItemDisabled);
    // The cast relies on the target set on the next line being this controller.
    m_rightItem->setAction([](NSObject& self, JVNavigationBarItem&) { static_cast<JVUpdateNameViewController&>(self).doneBtnAction(); });
    m_rightItem->setTarget(shared_from_this());
    setJv_topBarRightItem(*this, m_rightItem);
    loadNewData();
}

void JVUpdateNameViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    double top = JV_NaviBarHeight();
    // Clamped so that a screen shorter than the bar gives a height of 0, not a negative one.
    tableView()->setFrame({ 0, top, JV_ScreenWidth(), std::max(0.0, JV_ScreenHeight() - top) });
}

void JVUpdateNameViewController::viewDidDisappear(bool animated)
{
    JXBaseViewController::viewDidDisappear(animated);
    // Popped, dismissed, or gone with the presented stack it is the root of.
    auto stack = navigationController();
    bool stackDismissed = stack && stack->isBeingDismissed();
    // Being covered by another screen also brings us here, but then none of the three conditions
    // holds and the block is kept. Taking the block out before calling it means it runs at most
    // once, even if the view disappears again.
    if ((isMovingFromParentViewController() || isBeingDismissed() || stackDismissed) && m_didCloseBlock)
        std::exchange(m_didCloseBlock, nullptr)();
}

void JVUpdateNameViewController::loadNewData()
{
    // Until an edit is saved the current name equals the original one.
    m_currentName = m_originName;
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(16);
        // The keys must match those read in cellWillAppear.
        m.cell("name").height(56).accessibilityIdentifier("edit_row").customData(
            Value::dict({ { "text", m_leftPlaceholderText }, { "originName", m_originName } }));
    });
}

void JVUpdateNameViewController::tableView_invokeActionWithName_param(UITableView&, const std::string& name, const Value& param)
{
    if (name != JVUpdateNameTableViewCell::kAction)
        return;
    // The text is judged here but not stored; doneBtnAction fetches it from the cell. A confirmed
    // "  " disables saving again.
    m_rightItem->setStatus(blank(param["text"].stringValue()) ? jvfamily::kItemDisabled : jvfamily::kItemEnabled);
    // The bar draws an item as it was handed over.
    setJv_topBarRightItem(*this, m_rightItem);
}

void JVUpdateNameViewController::doneBtnAction()
{
    // Ends any text entry still in progress before the name is read.
    if (auto window = UIWindow::keyWindow(); window && window->firstResponder())
        window->firstResponder()->resignFirstResponder();
    // If the table has no cell for the row, m_currentName keeps its last value, at first the
    // original name.
    if (auto cell = std::dynamic_pointer_cast<JVUpdateNameTableViewCell>(tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0))))
        m_currentName = cell->name();
    // The block stays set and the screen stays open, so a caller whose save failed can let the
    // user press again.
    if (m_doneActionBlock)
        m_doneActionBlock(m_currentName);
}

void JVUpdateNameTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_nameLabel = jvfamily::cellLabel(16, 0x22242C);
    m_textField = std::make_shared<UITextField>();
    m_textField->setFont(UIFont::systemFontOfSize(16));
    m_textField->setTextColor(JV_HexColor(0x22242C));
    m_textField->setAccessibilityIdentifier("edit_input");
    // Being the delegate is what lets the cell catch the tap in textFieldShouldBeginEditing. It
    // needs the cell to be owned by a shared pointer already.
    m_textField->setDelegate(std::static_pointer_cast<JVUpdateNameTableViewCell>(shared_from_this()));
    content->addSubview(m_nameLabel);
    content->addSubview(m_textField);
    // Both views are in the content view by now, which constraints between them require.
    m_nameLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
    });
    // The field takes the rest of the row and its full height, so a tap anywhere right of the
    // caption opens the alert.
    m_textField->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(m_nameLabel->mas_right()).offset(20);
        make.right().equalTo(content).offset(-16);
        make.top().equalTo(content);
        make.bottom().equalTo(content);
    });
}

void JVUpdateNameTableViewCell::cellWillAppear()
{
    const Value& data = item() ? item()->customData() : Value::nil();
    m_nameLabel->setText(data["text"].stringValue());
    // Filled together with the field, so name() is right even when no edit was made.
    m_name = data["originName"].stringValue();
    m_textField->setText(m_name);
    setNeedsLayout();
}

// The name is never typed in the row: the alert takes it.
std::optional<bool> JVUpdateNameTableViewCell::textFieldShouldBeginEditing(UITextField&)
{
    editName();
    return false;
}

void JVUpdateNameTableViewCell::editName()
{
    // The alert can outlast the cell, so its block must not keep the cell alive.
    std::weak_ptr<JVUpdateNameTableViewCell> weak = weakFromThis<JVUpdateNameTableViewCell>();
    JVFamilyNameAlert::show(jv_localized("edit_nickname"), m_textField->text(), "edit_alert_field", "edit_alert_confirm",
        [weak](const std::string& typed) {
            auto self = weak.lock();
            if (!self)
                return;
            // Stored before the action is sent, so name() already agrees with the text the
            // controller receives.
            self->m_name = typed;
            self->m_textField->setText(typed);
            self->sendActionWithName(kAction, Value::dict({ { "text", typed } }));
        });
}
