/*
 * Lists the pairs held by the view model and lets the user change and save them. viewDidLoad
 * builds the bar, the table and the menu overlay, then starts the query whose callback fills the
 * table. A touch on a card goes through touchCard to the menu, whose choice comes back to
 * detailSelectView_didSelectedAtModel and updates the view model. Nothing is sent until
 * saveAction, which leaves the page once the save succeeds.
 */
#include "features/group/linkage/sync/JVDeviceSyncDetailViewController.h"

#include "features/group/linkage/sync/JVDeviceSyncDetailCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVDeviceSyncDetailViewController);
JV_INSTANCE_VARIABLES(JVDeviceSyncDetailViewController, m_selectSyncView)

namespace {

constexpr const char* kPairRow = "JVDeviceSyncDetailCell";

} // namespace

void JVDeviceSyncDetailViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    auto linked = JarvoSmartDevice::deviceWithDeviceId(m_linkedDevId);
    auto model = linked ? linked->deviceModel() : nullptr;
    // The title falls back to the general link title when the linked device or its model can't be
    // found.
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(model ? model->name() : jv_localized("menu_title_link")));
    m_saveItem = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
    m_saveItem->setAccessibilityIdentifier("sync_pairs_save");
    m_saveItem->setTargetAction(sharedFromThis<JVDeviceSyncDetailViewController>(), &JVDeviceSyncDetailViewController::saveAction);
    setJv_topBarRightItem(*this, m_saveItem);
    auto table = tableView();
    const double top = JV_NaviBarHeight();
    table->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    table->setBackgroundColor(JV_HexColor(0xF8F8F8));
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->registerCellFactory(kPairRow, [] { return std::make_shared<JVDeviceSyncDetailCell>(); });
    view()->addSubview(table);
    // Added after the table so that it lies above it, and given the whole view as its frame, which
    // viewDidLayoutSubviews keeps up to date.
    m_selectSyncView = std::make_shared<JVDeviceSyncDetailSelectView>();
    m_selectSyncView->setFrame(view()->bounds());
    m_selectSyncView->setDelegate(std::static_pointer_cast<JVDeviceSyncDetailSelectViewDelegate>(
        sharedFromThis<JVDeviceSyncDetailViewController>()));
    view()->addSubview(m_selectSyncView);
    m_viewModel = std::make_shared<JVDeviceSyncDetailViewModel>();
    // The page owns the view model, so a strong capture could keep both alive while the query is
    // pending. If the page is gone when the answer comes, the block does nothing.
    std::weak_ptr<JVDeviceSyncDetailViewController> weak = sharedFromThis<JVDeviceSyncDetailViewController>();
    m_viewModel->queryDeviceDp(m_mainDevId, m_linkedDevId, [weak] {
        if (auto self = weak.lock()) {
            self->m_loaded = true;
            self->tableView()->reloadData();
        }
    });
}

// Reports no rows until viewDidLoad has made the view model; the height and cell callbacks rely on
// this, as they use m_viewModel without a check.
long JVDeviceSyncDetailViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return m_viewModel ? long(m_viewModel->detailList().size()) : 0;
}

void JVDeviceSyncDetailViewController::viewDidLayoutSubviews()
{
    JXBaseTableViewController::viewDidLayoutSubviews();
    if (m_selectSyncView)
        m_selectSyncView->setFrame(view()->bounds());
}

std::optional<double> JVDeviceSyncDetailViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& path)
{
    const auto& rows = m_viewModel->detailList();
    // The cast to an unsigned type turns a negative row into a huge number, so this one comparison
    // rejects both ends of the range.
    return std::size_t(path.row()) < rows.size() ? rows[std::size_t(path.row())].cellHeight : 0.0;
}

std::shared_ptr<UITableViewCell> JVDeviceSyncDetailViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(kPairRow, path);
    const auto& rows = m_viewModel->detailList();
    auto card = std::dynamic_pointer_cast<JVDeviceSyncDetailCell>(cell);
    if (!card || std::size_t(path.row()) >= rows.size())
        return cell;
    card->setAccessibilityIdentifier("sync_pair_" + std::to_string(path.row()));
    card->syncButton()->setAccessibilityIdentifier("sync_button_" + std::to_string(path.row()));
    card->setDetailModel(rows[std::size_t(path.row())]);
    // Both captures are weak so that the block keeps neither page nor cell alive. The row is fixed
    // when the card is bound, and each binding passes a new block, so a reused card reports its
    // present row.
    std::weak_ptr<JVDeviceSyncDetailViewController> weak = sharedFromThis<JVDeviceSyncDetailViewController>();
    std::weak_ptr<UITableViewCell> weakCell = cell;
    long row = path.row();
    card->setTouchSelectSyncBlock([weak, weakCell, row](CGPoint inCell) {
        if (auto self = weak.lock())
            self->touchCard(row, inCell, weakCell);
    });
    return cell;
}

// Looks the row up again at touch time, since the list may have changed after the card was bound.
// Touches are dropped if the cell is gone, the row is out of range or a save is running.
void JVDeviceSyncDetailViewController::touchCard(long row, CGPoint inCell, const std::weak_ptr<UITableViewCell>& weakCell)
{
    const auto& rows = m_viewModel->detailList();
    auto cell = weakCell.lock();
    if (!cell || std::size_t(row) >= rows.size() || m_viewModel->isSaving())
        return;
    const bool hasSync = rows[std::size_t(row)].rightSwitchModel.hasSync;
    // A row without a partner has nothing to choose once every point is taken, so an alert
    // replaces the menu. A paired row still opens it with an empty list, because it can be
    // unlinked.
    if (!hasSync && m_viewModel->unDpIds().empty()) {
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("link_switch_empty"), "", JVAlertViewStyle::Alert,
            jv_localized("jv_alert_confirm"));
        return;
    }
    // The touch arrives in the cell's coordinates, while the menu covers the page's view, so the
    // point is converted to that view first.
    CGPoint point = cell->convertPoint_toView(inCell, view().get());
    view()->bringSubviewToFront(m_selectSyncView.get());
    m_selectSyncView->showSelectDataWithPoint(point, row, hasSync, m_viewModel->unDpIds());
}

void JVDeviceSyncDetailViewController::detailSelectView_didSelectedAtModel(JVDeviceSyncDetailSelectView& menu,
    const JarvoSmartSchemaModel& model)
{
    // An empty dpId is handed on as no value, so the view model can tell it from a real point. The
    // whole table is then reloaded, not just the touched row.
    std::optional<std::string> dp;
    if (!model.dpId.empty())
        dp = model.dpId;
    m_viewModel->reloadDataWithIndex(menu.currentRow(), dp);
    tableView()->reloadData();
}

// Ignored until the query has called back, when the pairs are first known, and during a save, so a
// second tap doesn't start another.
void JVDeviceSyncDetailViewController::saveAction(JVNavigationBarItem&)
{
    if (!m_loaded || m_viewModel->isSaving())
        return;
    // An empty set would unlink the device; that belongs to the list page.
    if (m_viewModel->dpIdMapping().empty()) {
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("link_save_empty"), "", JVAlertViewStyle::Alert,
            jv_localized("jv_alert_confirm"));
        return;
    }
    std::weak_ptr<JVDeviceSyncDetailViewController> weak = sharedFromThis<JVDeviceSyncDetailViewController>();
    m_viewModel->saveDeviceDp([weak](bool saved) {
        auto self = weak.lock();
        if (!self || !saved)
            return;
        if (auto nav = self->navigationController())
            nav->popViewControllerAnimated(true);
    });
}
