/*
 * Runs the screen on which one timer of a device or group is added or edited. The view model holds
 * the whole edit state; the rows are drawn from it, and each change, from the wheel, the switch,
 * the note dialog or a pushed page, is written back to it. Changes made off the table then reload
 * it, so texts and heights follow. The table gets its data source only after the view model has
 * built its rows. Saving hands the state to the view model and leaves the page on success.
 */
#include "features/timer/detail/JVTimerDetailViewController.h"

#include "features/timer/detail/JVTimerDetailCells.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"

JV_REGISTER_CLASS(JVTimerDetailViewController);
JV_INSTANCE_VARIABLES(JVTimerDetailViewController, m_tableView)

namespace {

// Spacer rows are plain cells, so they have a reuse identifier of their own apart from those of
// the typed cells.
constexpr const char* kBlankCell = "blankCell";

} // namespace

std::shared_ptr<JVTimerDetailViewController> JVTimerDetailViewController::initWithDevId(const std::string& devId,
    const std::string& category, std::vector<JVDeviceProperty> properties, const std::optional<JVTimerModel>& timer)
{
    auto page = std::make_shared<JVTimerDetailViewController>();
    // The view model has to be in place before the view loads, since viewDidLoad reads it for the
    // title and the rows.
    page->m_viewModel = JVTimerViewModel::withDevId(devId, category, std::move(properties), timer);
    page->setHidesBottomBarWhenPushed(true);
    return page;
}

std::shared_ptr<JVTimerDetailViewController> JVTimerDetailViewController::initWithGroupId(const std::string& groupId,
    const std::string& gwId, const std::string& devId, std::vector<JVDeviceProperty> properties,
    const std::optional<JVTimerModel>& timer)
{
    auto page = std::make_shared<JVTimerDetailViewController>();
    page->m_viewModel = JVTimerViewModel::withGroupId(groupId, gwId, devId, std::move(properties), timer);
    page->setHidesBottomBarWhenPushed(true);
    return page;
}

void JVTimerDetailViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    double top = JV_NaviBarHeight();
    m_tableView = std::make_shared<UITableView>(
        CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top), UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(view()->backgroundColor());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setTableFooterView(std::make_shared<UIView>());
    m_tableView->setAccessibilityIdentifier("timer_detail");
    view()->addSubview(m_tableView);
    setJv_topBarCenterItems(*this,
        { JVNavigationBarItem::centerItem(jv_localized(m_viewModel->forEdit() ? "edit_timer" : "tv_add_clock_time")) });
    auto save = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
    save->setAccessibilityIdentifier("timer_save");
    setJv_topBarRightItem(*this, save);

    JVProgressHUD::showHUDToKeyWindow();
    std::weak_ptr<JVTimerDetailViewController> weak = weakFromThis<JVTimerDetailViewController>();
    // Until this completes the table has no data source and so asks for no rows.
    m_viewModel->constructDatasourceWithCompletion([weak] {
        // Done before the check on the page, so the progress display goes away even if the page is
        // gone by then.
        JVProgressHUD::hideHUDForKeyWindow();
        auto self = weak.lock();
        if (!self)
            return;
        self->m_ready = true;
        self->m_tableView->setDataSource(weak);
        self->m_tableView->setDelegate(weak);
        self->m_tableView->reloadData();
    });
}

// The common rows come first and the data points after them. With a commonCount of 6, rows 0 to 5
// have a kind and row 6 onwards gives an empty one, which the callers take to mean a data point.
std::string JVTimerDetailViewController::rowKind(std::int64_t row) const
{
    return row < m_viewModel->commonCount() ? m_viewModel->identifierWithIndex(row) : std::string();
}

long JVTimerDetailViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return long(m_viewModel->commonCount() + m_viewModel->dpsCount());
}

std::shared_ptr<UITableViewCell> JVTimerDetailViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    // Gives a reused cell of the wanted type, or a new one when the table has none or has one of
    // another type. The type cannot be deduced from the argument, hence the explicit operator()
    // calls below.
    auto dequeue = [&table]<class Cell>(const char* identifier) {
        auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(identifier));
        return cell ? cell : std::make_shared<Cell>();
    };
    std::weak_ptr<JVTimerDetailViewController> weak = weakFromThis<JVTimerDetailViewController>();
    std::int64_t row = path.row();
    std::string kind = rowKind(row);
    if (kind == TimerTableCellTypeTip) {
        auto cell = dequeue.operator()<JVTimerTipTableViewCell>(JVTimerTipTableViewCell::kIdentifier);
        // With no text of its own the view model leaves the row with the text it already has, for
        // a new cell the hint built from the default zone.
        if (!m_viewModel->timezonText().empty())
            cell->bindTipText(m_viewModel->timezonText());
        return cell;
    }
    if (kind == TimerTableCellTypeBlank) {
        auto cell = table.dequeueReusableCellWithIdentifier(kBlankCell);
        if (!cell)
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kBlankCell);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        cell->contentView()->setBackgroundColor(view()->backgroundColor());
        return cell;
    }
    if (kind == TimerTableCellTypePicker) {
        auto cell = dequeue.operator()<JVTimerDatePickerTableViewCell>(JVTimerDatePickerTableViewCell::kIdentifier);
        // Set before bindTimezonId, which for an empty time calls it at once; this is how a new
        // timer gets the current time into the view model without the wheel being touched.
        cell->setTimeChangeBlock([weak](const std::string& time) {
            if (auto self = weak.lock())
                self->m_viewModel->setTime(time);
        });
        cell->bindTimezonId(m_viewModel->timezoneId(), m_viewModel->time());
        return cell;
    }
    if (kind == TimerTableCellTypeNotification) {
        auto cell = dequeue.operator()<JVTimerSwitchTableViewCell>(JVTimerSwitchTableViewCell::kIdentifier);
        // The table is owned by the page and keeps the cell, so the block holds the page weakly.
        cell->setSwitchBlock([weak](bool on) {
            if (auto self = weak.lock())
                self->m_viewModel->setIsAppPush(on);
        });
        cell->setOn(m_viewModel->isAppPush());
        return cell;
    }
    auto cell = dequeue.operator()<JVTimerCommonTableViewCell>(JVTimerCommonTableViewCell::kIdentifier);
    if (kind == TimerTableCellTypeRepeat) {
        cell->setAccessibilityIdentifier("timer_repeat");
        cell->setDataWithLeft(jv_localized("repeat"), m_viewModel->loopsString());
    } else if (kind == TimerTableCellTypeAlias) {
        cell->setAccessibilityIdentifier("timer_note");
        cell->setDataWithLeft(jv_localized("jv_share_edit_alias"), m_viewModel->aliasName());
    } else if (const auto* property = m_viewModel->devicePropertyAtIndex(row)) {
        cell->setAccessibilityIdentifier("timer_dp_" + property->dpId);
        cell->setDataWithLeft(property->name, m_viewModel->dpValueAtIndex(row).value_or(""));
    }
    return cell;
}

// The texts measured here must be the ones tableView_cellForRowAtIndexPath sets. If they differ, a
// row may get 44 while its cell lays the two texts out one below the other.
std::optional<double> JVTimerDetailViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& path)
{
    std::int64_t row = path.row();
    std::string kind = rowKind(row);
    if (kind == TimerTableCellTypeBlank)
        return 15.0;
    if (kind == TimerTableCellTypePicker)
        return JVTimerDatePickerTableViewCell::cellHeight();
    if (kind == TimerTableCellTypeTip || kind == TimerTableCellTypeNotification || kind == TimerTableCellTypeRepeat)
        return 44.0;
    if (kind == TimerTableCellTypeAlias)
        return JVTimerCommonTableViewCell::cellHeightWithLeft(jv_localized("jv_share_edit_alias"), m_viewModel->aliasName());
    if (const auto* property = m_viewModel->devicePropertyAtIndex(row))
        return JVTimerCommonTableViewCell::cellHeightWithLeft(property->name, m_viewModel->dpValueAtIndex(row).value_or(""));
    return 44.0;
}

// Reacts to the repeat, note and data point rows; the other kinds fall through all branches.
void JVTimerDetailViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    table.deselectRowAtIndexPath_animated(path, false);
    std::int64_t row = path.row();
    std::string kind = rowKind(row);
    if (kind == TimerTableCellTypeRepeat) {
        // The day page starts from the present mask and answers through setRepeatMode.
        auto days = JXDeviceTimerPeriodViewController::initWithQuery(Value::dict({ { "loops", m_viewModel->loops() } }));
        days->setDelegate(weakFromThis<JVTimerDetailViewController>());
        if (auto nav = navigationController())
            nav->pushViewController(days, true);
    } else if (kind == TimerTableCellTypeAlias) {
        editNote();
    } else if (kind.empty()) {
        openValues(row);
    }
}

void JVTimerDetailViewController::editNote()
{
    // Carries the text field from the set-up block to the button block. Both share the holder, and
    // the weak pointer inside does not keep the field alive after the alert.
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    std::string note = m_viewModel->aliasName();
    std::weak_ptr<JVTimerDetailViewController> weak = weakFromThis<JVTimerDetailViewController>();
    JVAlertView::showTextFieldAlertViewWithTitle(jv_localized("jv_share_edit_alias"), "", 1,
        [field, note](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            *field = textField;
            textField->setText(note);
            textField->setAccessibilityIdentifier("timer_note_field");
        },
        { jv_localized("save") }, jv_localized("cancel"),
        [weak, field](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            auto textField = field->lock();
            // Only button 1 stores the note; cancelling, or a page or field that is gone, changes
            // nothing.
            if (index != 1 || !self || !textField)
                return;
            self->m_viewModel->setAliasName(textField->text());
            self->m_tableView->reloadData();
        });
}

void JVTimerDetailViewController::openValues(std::int64_t row)
{
    const auto* property = m_viewModel->devicePropertyAtIndex(row);
    if (!property)
        return;
    const Value& current = m_viewModel->dps()[property->dpId];
    // A data point the timer does not set yet opens at the property's own preselected index, any
    // other at the index of its present value.
    std::int64_t index = current.isNil() ? property->seledted : property->indexOfKey(current);
    // Must be noted before the push: the value page reports its starting index while it loads, and
    // the answer is matched to the property by this row.
    m_currentDpIndex = row;
    auto values = JVTimerDPSelectionViewController::initWithValues(property->rangeValues, index);
    values->setDelegate(weakFromThis<JVTimerDetailViewController>());
    if (auto nav = navigationController())
        nav->pushViewController(values, true);
}

// Takes the new mask; the reload then draws the repeat row again from the view model's
// loopsString. The second argument is not used.
void JVTimerDetailViewController::setRepeatMode(const std::string& loops, const std::string&)
{
    m_viewModel->setLoops(loops);
    m_tableView->reloadData();
}

// Also called when the value page opens, so opening a data point that is not set yet can already
// write its preselected value into the timer.
void JVTimerDetailViewController::dpSelectionViewItemSelectedAtIndex(std::int64_t index)
{
    const auto* property = m_viewModel->devicePropertyAtIndex(m_currentDpIndex);
    if (!property)
        return;
    // An index without a key (none ticked) changes nothing.
    auto key = property->keyAtIndex(index);
    if (!key)
        return;
    // Works on its own Value and hands the result back through setDps, so the view model takes the
    // change as one update.
    Value dps = m_viewModel->dps();
    // A null key stands for no value: the data point is taken out of the timer and not stored as
    // null.
    if (key->isNull())
        dps.remove(property->dpId);
    else
        dps.set(property->dpId, *key);
    m_viewModel->setDps(dps);
    m_tableView->reloadData();
}

void JVTimerDetailViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    // Further taps are ignored while a save runs. Both callbacks below clear the flag; a path that
    // left it set would make the save item dead for the rest of the page's life.
    if (m_saving)
        return;
    m_saving = true;
    JVProgressHUD::showHUDToKeyWindow();
    std::weak_ptr<JVTimerDetailViewController> weak = weakFromThis<JVTimerDetailViewController>();
    m_viewModel->commitSave(
        [weak] {
            JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            if (!self)
                return;
            self->m_saving = false;
            // Only success leaves the page. After an error it stays open with the edits still in
            // the view model, so the user can try again.
            if (auto nav = self->navigationController())
                nav->popViewControllerAnimated(true);
        },
        [weak](const NSError& error) {
            JVProgressHUD::hideHUDForKeyWindow();
            if (auto self = weak.lock())
                self->m_saving = false;
            // Outside the check on the page, so the error is shown even when the user has already
            // left.
            JXProgressUtils::showError(error);
        });
}
