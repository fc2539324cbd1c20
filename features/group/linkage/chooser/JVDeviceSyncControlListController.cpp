/*
 * Lets the user choose one of the device's sync-control entries and saves the change. viewDidLoad
 * asks the service once, and the answer becomes m_state, from which the rows, header, footer and
 * save button are drawn. A tap or a clear changes m_state and then calls showState, which keeps
 * the screen in step with it. Two flags guard this: m_loaded keeps the table hidden until an
 * answer is in, and m_saving holds off further edits and saves while a request runs.
 */
#include "features/group/linkage/chooser/JVDeviceSyncControlListController.h"

#include "features/group/linkage/JVDeviceSyncControlModuleImpl.h"
#include "features/group/linkage/chooser/JVSyncControlCells.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/widgets/JVCheckbox.h"

JV_REGISTER_CLASS(JVDeviceSyncControlListController);

namespace {

constexpr const char* kSpacer = "JVSyncControlSpacer";

} // namespace

void JVDeviceSyncControlListController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithRed(248 / 255.0, 248 / 255.0, 248 / 255.0));
    m_rightItem = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
    m_rightItem->setAccessibilityIdentifier("sync_control_save");
    m_rightItem->setTargetAction(sharedFromThis<JVDeviceSyncControlListController>(), &JVDeviceSyncControlListController::saveAction);
    // The same status updateSaveItem gives the button whenever saving is not possible, so it
    // starts that way until the answer arrives.
    m_rightItem->setStatus(2);
    setJv_topBarRightItem(*this, m_rightItem);

    auto table = tableView();
    const double top = JV_NaviBarHeight();
    table->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    table->setBackgroundColor(UIColor::clearColor());
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->registerClass<JVSyncControlListItemCell>(JVSyncControlListItemCell::kIdentifier);
    table->registerClass<JVSyncControlEmptyCell>(JVSyncControlEmptyCell::kIdentifier);
    table->registerClass<UITableViewCell>(kSpacer);
    // Shown again by showState once the answer is in; after a failed request the table stays
    // hidden.
    table->setHidden(true);
    view()->addSubview(table);

    JVProgressHUD::showLightLoadingMessage("", view());
    std::weak_ptr<JVDeviceSyncControlListController> weak = sharedFromThis<JVDeviceSyncControlListController>();
    JVDeviceSyncControlService::getSyncControlList(m_devId,
        [weak](const JVDeviceSyncControlModel& answer) {
            auto self = weak.lock();
            if (!self)
                return;
            JVProgressHUD::hideHUDFor(self->view());
            // The state is filled before m_loaded is set and the table redrawn, because the row,
            // header and footer methods read it as soon as m_loaded is true.
            self->m_state = JVSyncControlChooserState(self->m_devId, answer);
            self->m_loaded = true;
            self->showState();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                JVProgressHUD::hideHUDFor(self->view());
            // The error is shown even if the page has gone; only hiding the loading message needs
            // the page's view.
            JXProgressUtils::showError(error);
        });
}

void JVDeviceSyncControlListController::showState()
{
    tableView()->setHidden(!m_loaded);
    tableView()->reloadData();
    updateSaveItem();
}

void JVDeviceSyncControlListController::updateSaveItem()
{
    if (!m_rightItem)
        return;
    // Status 0 needs all three: an answer, no save under way, and a state that allows saving. In
    // every other case the status is 2.
    unsigned status = m_loaded && !m_saving && m_state.saveEnabled() ? 0 : 2;
    // This runs after each tap, so an unchanged status ends here and the bar is not rebuilt for
    // nothing.
    if (status == m_rightItem->status())
        return;
    m_rightItem->setStatus(status);
    // The bar builds its button from the item: set again, it is rebuilt
    // with the new state.
    setJv_topBarRightItem(*this, m_rightItem);
}

long JVDeviceSyncControlListController::tableView_numberOfRowsInSection(UITableView&, long)
{
    // No rows before the answer, so that a list still loading is not drawn as an empty one.
    if (!m_loaded)
        return 0;
    // Each entry takes two rows, its cell and a spacer below it: 3 entries give 6 rows, with
    // entries in rows 0, 2 and 4 and spacers in 1, 3 and 5. An empty list has one row for the
    // empty cell.
    return m_state.entries().empty() ? 1 : long(m_state.entries().size() * 2);
}

std::shared_ptr<UITableViewCell> JVDeviceSyncControlListController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    if (m_state.entries().empty())
        return table.dequeueReusableCellWithIdentifier_forIndexPath(JVSyncControlEmptyCell::kIdentifier, path);
    if (path.row() % 2 == 1) {
        auto spacer = table.dequeueReusableCellWithIdentifier_forIndexPath(kSpacer, path);
        spacer->setBackgroundColor(UIColor::clearColor());
        spacer->setSelectionStyle(UITableViewCellSelectionStyle::None);
        return spacer;
    }
    auto cell = std::dynamic_pointer_cast<JVSyncControlListItemCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JVSyncControlListItemCell::kIdentifier, path));
    // Halving the row undoes the doubling above: row 4 is entry 2.
    std::size_t index = std::size_t(path.row() / 2);
    if (!cell || index >= m_state.entries().size())
        return cell;
    cell->setAccessibilityIdentifier("sync_control_entry_" + std::to_string(index));
    std::weak_ptr<JVDeviceSyncControlListController> weak = sharedFromThis<JVDeviceSyncControlListController>();
    // The page owns the table and so its cells; a strong pointer in this block could keep the page
    // alive through its own cells.
    cell->setItem(m_state.entries()[index], [weak, index](JVSyncControlListItemCell&) {
        auto self = weak.lock();
        // Taps are dropped during a save, because the change being sent was already read from the
        // state and the marks on screen would no longer match it.
        if (!self || self->m_saving)
            return;
        self->m_state.tap(index);
        self->showState();
    });
    cell->checkbox()->setAccessibilityIdentifier("sync_control_check_" + std::to_string(index));
    cell->checkbox()->setAccessibilityLabel(jv_localized("ipc_confirm_select"));
    return cell;
}

std::optional<double> JVDeviceSyncControlListController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& path)
{
    // The single empty cell fills the whole area below the bar. The other heights must follow the
    // same even and odd layout as the cells.
    if (m_state.entries().empty())
        return JV_ScreenHeight() - JV_NaviBarHeight();
    if (path.row() % 2 == 1)
        return 16.0;
    std::size_t index = std::size_t(path.row() / 2);
    return index < m_state.entries().size() ? JVSyncControlListItemCell::heightFor(m_state.entries()[index]) : 0.0;
}

std::optional<double> JVDeviceSyncControlListController::tableView_heightForHeaderInSection(UITableView&, long)
{
    // Tests the same conditions as the header view method below, so space is kept only when there
    // is a header to fill it.
    return m_loaded && !m_state.entries().empty() ? 44.0 : 0.01;
}

std::shared_ptr<UIView> JVDeviceSyncControlListController::tableView_viewForHeaderInSection(UITableView&, long)
{
    if (!m_loaded || m_state.entries().empty())
        return nullptr;
    std::weak_ptr<JVDeviceSyncControlListController> weak = sharedFromThis<JVDeviceSyncControlListController>();
    return JVSyncItemHeaderView::headerWithWidth(view()->bounds().size.width, [weak] {
        auto self = weak.lock();
        // Clearing is an edit like a tap, so it is held off during a save as well.
        if (!self || self->m_saving)
            return;
        self->m_state.clear();
        self->showState();
    });
}

bool JVDeviceSyncControlListController::showsStatusRow() const
{
    // Both footer methods ask this, so the footer's height and its view cannot disagree.
    return m_loaded && m_state.initialIndex().has_value();
}

std::optional<double> JVDeviceSyncControlListController::tableView_heightForFooterInSection(UITableView&, long)
{
    return showsStatusRow() ? JVSyncStatusFooterView::kHeight : 0.01;
}

std::shared_ptr<UIView> JVDeviceSyncControlListController::tableView_viewForFooterInSection(UITableView&, long)
{
    if (!showsStatusRow())
        return nullptr;
    // The block gets its own copy of the id and so needs no pointer to the page.
    std::string devId = m_devId;
    return JVSyncStatusFooterView::footerWithWidth(view()->bounds().size.width, [devId] {
        if (auto routes = JVModule::routeService())
            routes->openRoute(JVDeviceSyncControlModuleImpl::kSyncControlStatus, Value::dict({ { "devId", devId } }));
    });
}

void JVDeviceSyncControlListController::saveSyncControl()
{
    if (m_saving || !m_loaded)
        return;
    // Set before updateSaveItem, which reads it to turn the button off. From here until one of the
    // two callbacks clears it, taps, clears and a second save are ignored.
    m_saving = true;
    updateSaveItem();
    auto change = m_state.change();
    std::weak_ptr<JVDeviceSyncControlListController> weak = sharedFromThis<JVDeviceSyncControlListController>();
    JVDeviceSyncControlService::changeSyncControl(change.fromGroupId, change.toGroupId, change.devIds,
        [weak] {
            // The success message does not depend on the page, so it appears even if the page has
            // been closed in the meantime.
            JVAlertView::showSimpleAlertViewWithTitle(jv_localized("success"), "", JVAlertViewStyle::Alert, jv_localized("Confirm"));
            if (auto self = weak.lock()) {
                self->m_saving = false;
                self->dismiss();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                // Cleared before updateSaveItem so that the button can come back. The choice in
                // m_state is untouched, so the user can save again without picking anew.
                self->m_saving = false;
                self->updateSaveItem();
            }
            JXProgressUtils::showError(error);
        });
}

void JVDeviceSyncControlListController::dismiss()
{
    // Inside a navigation controller the whole stack is dismissed, not just this page; without one
    // the page dismisses itself.
    if (auto nav = navigationController())
        nav->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

void JVDeviceSyncControlListController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // With no answer yet, or a state that has nothing to save, the page closes without asking.
    if (!m_loaded || !m_state.saveEnabled()) {
        dismiss();
        return;
    }
    std::weak_ptr<JVDeviceSyncControlListController> weak = sharedFromThis<JVDeviceSyncControlListController>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("jv_sync_exit_tip"), "", nullptr, JVAlertViewStyle::Alert, { jv_localized("save") }, jv_localized("cancel"),
        [weak](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            if (!self)
                return;
            if (index == 0)
                self->dismiss();
            else
                self->saveSyncControl();
        });
}
