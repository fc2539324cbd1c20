#include "features/group/linkage/sync/JVDeviceSyncDetailViewController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVDeviceSyncDetailViewController);

namespace {

constexpr const char* kPairRow = "JVDeviceSyncDetailCell";

std::string nameOf(const std::optional<JarvoSmartSchemaModel>& schema, const std::optional<std::string>& dp)
{
    if (schema)
        return schema->name.empty() ? schema->code : schema->name;
    return dp.value_or("");
}

} // namespace

void JVDeviceSyncDetailViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    auto linked = JarvoSmartDevice::deviceWithDeviceId(m_linkedDevId);
    auto model = linked ? linked->deviceModel() : nullptr;
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(model ? model->name() : jv_localized("menu_title_link")));
    m_saveItem = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
    m_saveItem->setAccessibilityIdentifier("sync_pairs_save");
    m_saveItem->setTargetAction(sharedFromThis<JVDeviceSyncDetailViewController>(), &JVDeviceSyncDetailViewController::saveAction);
    setJv_topBarRightItem(*this, m_saveItem);
    auto table = tableView();
    const double top = JV_NaviBarHeight();
    table->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    table->registerCellFactory(kPairRow, [] { return std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, kPairRow); });
    view()->addSubview(table);
    m_viewModel = std::make_shared<JVDeviceSyncDetailViewModel>();
    std::weak_ptr<JVDeviceSyncDetailViewController> weak = sharedFromThis<JVDeviceSyncDetailViewController>();
    m_viewModel->queryDeviceDp(m_mainDevId, m_linkedDevId, [weak] {
        if (auto self = weak.lock()) {
            self->m_loaded = true;
            self->tableView()->reloadData();
        }
    });
}

long JVDeviceSyncDetailViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return m_viewModel ? long(m_viewModel->detailList().size()) : 0;
}

std::shared_ptr<UITableViewCell> JVDeviceSyncDetailViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(kPairRow, path);
    const auto& rows = m_viewModel->detailList();
    if (std::size_t(path.row()) >= rows.size())
        return cell;
    const auto& row = rows[std::size_t(path.row())];
    cell->setAccessibilityIdentifier("sync_pair_" + std::to_string(path.row()));
    cell->textLabel()->setText(nameOf(row.leftSwitchModel.schemaModel, row.leftSwitchModel.dp));
    cell->textLabel()->setFont(UIFont::systemFontOfSize(16));
    cell->detailTextLabel()->setText(row.rightSwitchModel.hasSync
            ? nameOf(row.rightSwitchModel.schemaModel, row.rightSwitchModel.dp)
            : jv_localized("jv_sync_not_linked"));
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void JVDeviceSyncDetailViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    table.deselectRowAtIndexPath_animated(path, true);
    const auto& rows = m_viewModel->detailList();
    if (std::size_t(path.row()) >= rows.size() || m_viewModel->isSaving())
        return;
    if (!rows[std::size_t(path.row())].rightSwitchModel.hasSync && m_viewModel->unDpIds().empty()) {
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("link_switch_empty"), "", JVAlertViewStyle::Alert,
            jv_localized("jv_alert_confirm"));
        return;
    }
    std::vector<std::string> titles;
    std::vector<std::optional<std::string>> choices;
    for (const auto& schema : m_viewModel->unDpIds()) {
        titles.push_back(schema.name.empty() ? schema.code : schema.name);
        choices.push_back(schema.dpId);
    }
    if (rows[std::size_t(path.row())].rightSwitchModel.hasSync) {
        titles.push_back(jv_localized("jv_sync_unlink"));
        choices.push_back(std::nullopt);
    }
    long index = path.row();
    std::weak_ptr<JVDeviceSyncDetailViewController> weak = sharedFromThis<JVDeviceSyncDetailViewController>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("jv_sync_choose_point"), "", nullptr, JVAlertViewStyle::ActionSheet, titles, jv_localized("cancel"),
        [weak, index, choices](const JVAlertView::Ptr&, long button) {
            auto self = weak.lock();
            if (!self || button <= 0 || std::size_t(button) > choices.size())
                return;
            self->m_viewModel->reloadDataWithIndex(index, choices[std::size_t(button - 1)]);
            self->tableView()->reloadData();
        });
}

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
