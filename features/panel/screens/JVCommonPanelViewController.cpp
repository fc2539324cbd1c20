/*
 * Draws a device's schema as a table and turns touches on the row controls into data-point sends.
 * Nothing is stored per row: drawing and actions both read the schema and values from device()
 * when they run. An action finds its schema entry from the control's position, builds a one-pair
 * dictionary and hands it to publishDps, which calls the current Publisher. Nothing here redraws
 * after a send; the list reloads when a device report or group update arrives. The Publisher is
 * shared by all panels and guarded by a mutex.
 */
#include "features/panel/screens/JVCommonPanelViewController.h"

#include <mutex>

#include "features/panel/screens/JVPanelDpCells.h"
#include "features/panel/screens/JVPanelDpRow.h"
#include "features/panel/screens/JVPanelOfflineCover.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVCommonPanelViewController);
JV_INSTANCE_VARIABLES(JVCommonPanelViewController, m_tableView, m_offlineLabel)

namespace {

// A function-local static is built on first use, so setPublisher also works during the start-up of
// other static objects.
std::mutex& publisherLock()
{
    static std::mutex m;
    return m;
}

// Nests the values under "dps", so {"1": true} goes out as {"dps": {"1": true}}. The callbacks are
// moved because this call is their last use.
JVCommonPanelViewController::Publisher kitPublisher()
{
    return [](const std::string& devId, const std::string&, const Value& dps, JVCommonPanelViewController::Success success,
               JVCommonPanelViewController::Failure failure) {
        JVMessageHandleService::sharedInstance()->publishMessage(Value::dict({ { "dps", dps } }), devId, 5,
            std::move(success), std::move(failure));
    };
}

// Returns the shared slot itself, so hold publisherLock around each read or write of it.
JVCommonPanelViewController::Publisher& publisher()
{
    static JVCommonPanelViewController::Publisher p = kitPublisher();
    return p;
}

UIColorPtr pageBackground()
{
    return UIColor::colorWithHex(0xF4F4F4);
}

} // namespace

// Applies to every panel in the process from the next send on. A send that has already copied the
// former publisher finishes with that one.
void JVCommonPanelViewController::setPublisher(Publisher p)
{
    std::lock_guard lock(publisherLock());
    // None set means the kit's again: a send must always have a road.
    publisher() = p ? std::move(p) : kitPublisher();
}

// The base goes first because it paints the view white, and the page colour has to be set after
// that. It also calls this class's initTopBarView.
void JVCommonPanelViewController::viewDidLoad()
{
    JVBasePanelViewController::viewDidLoad();
    view()->setBackgroundColor(pageBackground());
    view()->addSubview(tableView());
    updateOfflineView();
}

// Makes no centre item, unlike the base version; setGatewayName creates it at the first
// viewWillAppear when a device or group is set.
void JVCommonPanelViewController::initTopBarView()
{
    // A host without the app's colour table keeps the kit's white.
    auto theme = JVTheme::theme();
    auto colour = theme ? theme->status_bg_color() : nullptr;
    setJv_topBarBackgroundColor(*this, colour ? colour : UIColor::whiteColor());
    setJv_topBarSeparatorAlpha(*this, 0);
    setUpRightButton();
    setStatusBarHidden(false);
}

// Built on first call, which needs the panel to be owned by a shared_ptr. reload and
// getSchemaModelFromSubview test m_tableView directly so that they don't build the table as a side
// effect. The frame is computed once: a screen 800 high with a bar of 88 gives a table 712 high.
std::shared_ptr<UITableView> JVCommonPanelViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<UITableView>(
            CGRectMake(0, JV_NaviBarHeight(), JV_ScreenWidth(), JV_ScreenHeight() - JV_NaviBarHeight()),
            UITableViewStyle::Plain);
        m_tableView->setBackgroundColor(pageBackground());
        auto self = std::static_pointer_cast<JVCommonPanelViewController>(shared_from_this());
        m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
        m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
        m_tableView->setRowHeight(kRowHeight);
        m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    }
    return m_tableView;
}

// Unlike the table, the cover also leaves out the tab bar's height: 800 with bars of 88 and 83
// gives 629.
std::shared_ptr<UILabel> JVCommonPanelViewController::offlineLabel()
{
    if (!m_offlineLabel)
        m_offlineLabel = JVPanelOfflineCover::make(CGRectMake(0, JV_NaviBarHeight(), JV_ScreenWidth(),
            JV_ScreenHeight() - JV_NaviBarHeight() - JV_TabBarHeight()));
    return m_offlineLabel;
}

// A panel without a device counts as offline and gets the cover.
void JVCommonPanelViewController::updateOfflineView()
{
    JVPanelOfflineCover::show(*view(), offlineLabel(), !(device() && device()->isOnline()));
}

// Zero rows without a device is what lets the cell method below use device() unchecked.
long JVCommonPanelViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return device() ? static_cast<long>(device()->schemaArray().size()) : 0;
}

std::shared_ptr<UITableViewCell> JVCommonPanelViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    // Kept as a local because `schema` below refers into it.
    const auto schemas = device()->schemaArray();
    const std::size_t row = static_cast<std::size_t>(indexPath.row());
    const auto& schema = schemas.at(row);
    const auto kind = JVPanelDpRow::kindOf(schema);
    const std::string identifier = JVPanelDpRow::reuseIdentifier(kind);
    // The identifier comes from the kind, so a reused cell must already hold the controls the
    // switch below dereferences. A cell of another class fails the cast and a new one is built.
    auto cell = std::dynamic_pointer_cast<JVPanelBaseViewCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = JVPanelBaseViewCell::make(kind, identifier, JV_ScreenWidth());
        cell->contentView()->setBackgroundColor(pageBackground());
        // The panel owns the table and the table its cells, so a strong capture here would form a
        // cycle and neither would be freed.
        std::weak_ptr<JVCommonPanelViewController> weak
            = std::static_pointer_cast<JVCommonPanelViewController>(shared_from_this());
        // Wired once per row object: a reused row never sends twice. The
        // row is found from the control's place when it acts.
        if (cell->switchButton)
            cell->switchButton->addTarget([weak](UIControl& control) {
                if (auto self = weak.lock())
                    self->switchAction(static_cast<UISwitch&>(control));
            }, UIControlEventValueChanged);
        if (cell->plusButton)
            cell->plusButton->addTarget([weak](UIControl& control) {
                if (auto self = weak.lock())
                    self->plusAction(control);
            }, UIControlEventTouchUpInside);
        if (cell->minButton)
            cell->minButton->addTarget([weak](UIControl& control) {
                if (auto self = weak.lock())
                    self->minAction(control);
            }, UIControlEventTouchUpInside);
        if (cell->switchLabel)
            cell->switchLabel->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& tap) {
                if (auto self = weak.lock(); self && tap.view())
                    self->modeAction(*tap.view());
            }));
        if (auto field = cell->textField)
            field->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& tap) {
                if (auto self = weak.lock(); self && tap.view())
                    self->textFieldAction(*tap.view());
            }));
    }
    Value value = device()->dps()[schema.dpId];
    // A reused cell still shows its former row, so each kind writes its control on every pass, and
    // the title is rewritten after the switch.
    switch (kind) {
    case JVPanelDpRow::Kind::Bool:
        cell->switchButton->setOn(value.boolValue());
        break;
    case JVPanelDpRow::Kind::String:
    case JVPanelDpRow::Kind::Raw:
        cell->textField->setText(JVPanelDpRow::shownText(schema, value));
        break;
    case JVPanelDpRow::Kind::Enum:
        cell->switchLabel->setText(JVPanelDpRow::shownText(schema, value));
        break;
    case JVPanelDpRow::Kind::Value:
        cell->valueLabel->setText(JVPanelDpRow::shownText(schema, value));
        break;
    case JVPanelDpRow::Kind::Bitmap:
    case JVPanelDpRow::Kind::Other:
        cell->textLabel->setText(JVPanelDpRow::shownText(schema, value));
        break;
    }
    // Rows count from 0 but the badge from 1, so the first row shows "1".
    cell->titleView->setItem_title_subTitle(std::to_string(row + 1), schema.name, JVPanelDpRow::subTitle(schema));
    return cell;
}

// Converts the control's top-left corner to table coordinates and asks which row lies there. With
// rows 74 high, a choice box in row 2 starts at 2 * 74 + 10 + 15 = 173, which falls between 148
// and 222, so row 2. The result is a copy, or nullopt when no row matches.
std::optional<JarvoSmartSchemaModel> JVCommonPanelViewController::getSchemaModelFromSubview(const UIView& control)
{
    if (!m_tableView || !device())
        return std::nullopt;
    CGPoint at = control.convertPoint_toView(control.bounds().origin, m_tableView.get());
    auto path = m_tableView->indexPathForRowAtPoint(at);
    const auto schemas = device()->schemaArray();
    // The path comes from the table as last laid out, the array from the device now. If the schema
    // has become shorter since, the row may no longer exist.
    if (!path || path->row() < 0 || std::size_t(path->row()) >= schemas.size())
        return std::nullopt;
    return schemas[std::size_t(path->row())];
}

void JVCommonPanelViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath_animated(indexPath, true);
}

void JVCommonPanelViewController::switchAction(UISwitch& control)
{
    if (auto schema = getSchemaModelFromSubview(control))
        publishDps(Value::dict({ { schema->dpId, control.isOn() } }));
}

// The starting value is read from the device at the press, not from the label, so the way
// shownText formats it does not matter. A found schema implies a device, hence no second check.
void JVCommonPanelViewController::stepAction(const UIView& control, int direction)
{
    auto schema = getSchemaModelFromSubview(control);
    if (!schema)
        return;
    publishDps(Value::dict({ { schema->dpId, JVPanelDpRow::steppedValue(*schema, device()->dps()[schema->dpId], direction) } }));
}

void JVCommonPanelViewController::minAction(const UIView& control) { stepAction(control, -1); }

void JVCommonPanelViewController::plusAction(const UIView& control) { stepAction(control, +1); }

void JVCommonPanelViewController::modeAction(const UIView& control)
{
    auto found = getSchemaModelFromSubview(control);
    if (!found)
        return;
    // Copied into each action, because the sheet outlives this call.
    const auto schema = *found;
    auto sheet = UIAlertController::alertControllerWithTitle(jv_localized("action_more"), std::nullopt,
        UIAlertControllerStyle::ActionSheet);
    std::weak_ptr<JVCommonPanelViewController> weak
        = std::static_pointer_cast<JVCommonPanelViewController>(shared_from_this());
    // The entry's own text is sent, not its index: picking "low" for data point "4" publishes
    // {"4": "low"}. An empty range leaves only the cancel action.
    for (const auto& entry : schema.property.range)
        sheet->addAction(UIAlertAction::actionWithTitle(entry, UIAlertActionStyle::Default, [weak, schema, entry](UIAlertAction&) {
            if (auto self = weak.lock())
                self->publishDps(Value::dict({ { schema.dpId, entry } }));
        }));
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("action_cancel"), UIAlertActionStyle::Cancel, nullptr));
    presentViewController(sheet, true);
}

// The recogniser sits on the field itself, so the cast finds the field. Empty text sends nothing;
// other text goes out as a string, for raw points too.
void JVCommonPanelViewController::textFieldAction(const UIView& control)
{
    auto schema = getSchemaModelFromSubview(control);
    auto* field = dynamic_cast<const UITextField*>(&control);
    if (schema && field && !field->text().empty())
        publishDps(Value::dict({ { schema->dpId, field->text() } }));
}

void JVCommonPanelViewController::publishDps(const Value& dps)
{
    // Copied under the lock and called after it is released. The mutex is not recursive, so a
    // publisher that called setPublisher would otherwise deadlock.
    Publisher send;
    {
        std::lock_guard lock(publisherLock());
        send = publisher();
    }
    auto hudView = view();
    JXProgressUtils::showMessag(jv_localized("loading"), hudView);
    // The reply may come after the panel has closed, so it must not keep the view alive. The
    // loading HUD is taken down only by these callbacks: a publisher has to call one of them in
    // the end. An error is shown even when the view is gone.
    std::weak_ptr<UIView> weakView = hudView;
    send(device() ? device()->devId() : devId(), group() ? group()->groupId() : std::string(), dps,
        [weakView] {
            if (auto v = weakView.lock())
                JXProgressUtils::hideHUDForView(v, true);
        },
        [weakView](const NSError& error) {
            if (auto v = weakView.lock())
                JXProgressUtils::hideHUDForView(v, true);
            JXProgressUtils::showError(error);
        });
}

// The base subscribes to reports before this class creates its table, so the table may still be
// null.
void JVCommonPanelViewController::reload()
{
    if (m_tableView)
        m_tableView->reloadData();
}
