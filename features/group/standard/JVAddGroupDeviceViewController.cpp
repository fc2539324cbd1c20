#include "features/group/standard/JVAddGroupDeviceViewController.h"

#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVEmptyView.h"

JV_REGISTER_CLASS(JVAddGroupDeviceViewController);

namespace {

constexpr const char* kGroupDataChangeNotification = "kGroupDataChangeNotification";

std::string queryText(const Value& query, const char* key)
{
    if (!query.isDictionary() || !query.contains(key))
        return {};
    return jv_string(query[key]).value_or("");
}

} // namespace

std::shared_ptr<JVAddGroupDeviceViewController> JVAddGroupDeviceViewController::initWithQuery(const Value& query)
{
    auto page = std::make_shared<JVAddGroupDeviceViewController>();
    page->m_devId = queryText(query, "devId");
    page->m_groupId = queryText(query, "groupId");
    page->m_productId = queryText(query, "productId");
    page->m_groupName = queryText(query, "groupName");
    if (!page->m_groupId.empty()) {
        page->m_smartGroup = JarvoSmartGroup::groupWithGroupId(page->m_groupId);
        auto model = page->m_smartGroup ? page->m_smartGroup->groupModel() : nullptr;
        page->m_isStandard = model && model->standard();
    }
    return page;
}

void JVAddGroupDeviceViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    auto theme = JVTheme::theme();
    if (theme && theme->app_bg_color())
        view()->setBackgroundColor(theme->app_bg_color());
    double top = JV_NaviBarHeight();
    double width = JV_ScreenWidth();
    auto table = tableView();
    table->setFrame(CGRect::make(0, top, width, JV_ScreenHeight() - top));
    table->setBackgroundColor(UIColor::clearColor());
    table->registerClass<JVAddGroupDeviceCell>(JVAddGroupDeviceCell::kIdentifier);
    view()->addSubview(table);

    m_tipsLabel = std::make_shared<UILabel>();
    m_tipsLabel->setText(jv_localized("group_control_tip"));
    m_tipsLabel->setFont(UIFont::systemFontOfSize(13));
    m_tipsLabel->setTextColor(theme && theme->list_primary_color() ? theme->list_primary_color() : UIColor::blackColor());
    m_tipsLabel->setTextAlignment(NSTextAlignment::Center);
    m_tipsLabel->setNumberOfLines(0);
    m_tipsLabel->setFrame(CGRect::make(0, top, width, 0));
    m_tipsLabel->sizeToFit();
    m_tipsLabel->setFrame(CGRect::make(0, top, width, m_tipsLabel->frame().size.height + 15));
    m_tipsLabel->setBackgroundColor(UIColor::colorWithHex(0xD0E1FD)->colorWithAlphaComponent(0.9));
    view()->addSubview(m_tipsLabel);
    auto header = std::make_shared<UIView>();
    header->setFrame(CGRect::make(0, 0, width, m_tipsLabel->frame().size.height));
    header->setBackgroundColor(UIColor::clearColor());
    table->setTableHeaderView(header);

    setJv_naviBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("group_title_select_device")));
    m_confirmItem = JVNavigationBarItem::itemWithTitle(jv_localized("Confirm"));
    m_confirmItem->setAccessibilityIdentifier("group_devices_confirm");
    m_confirmItem->setTargetAction(sharedFromThis<JVAddGroupDeviceViewController>(),
        &JVAddGroupDeviceViewController::confirmAction);
    setJv_naviBarRightItem(*this, m_confirmItem);
    loadData();
}

std::optional<std::string> JVAddGroupDeviceViewController::titleForEmptyView()
{
    return jv_localized("group_group_list_empty");
}

void JVAddGroupDeviceViewController::loadData()
{
    if (!m_smartGroup) {
        showEntries({});
        return;
    }
    std::weak_ptr<JVAddGroupDeviceViewController> weak = sharedFromThis<JVAddGroupDeviceViewController>();
    auto success = [weak](const std::vector<JarvoSmartGroupDevListModel>& list) {
        if (auto self = weak.lock())
            self->showEntries(list);
    };
    auto failure = [](const NSError& error) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        JXProgressUtils::showError(error);
    };
    if (m_isStandard)
        m_smartGroup->getDpCodeDevListWithSuccess(success, failure);
    else
        m_smartGroup->getDevList(m_productId, success, failure);
}

void JVAddGroupDeviceViewController::showEntries(const std::vector<JarvoSmartGroupDevListModel>& list)
{
    m_entries = list;
    m_selectDevices.clear();
    for (auto& entry : m_entries) {
        if (!m_devId.empty() && entry.devId == m_devId)
            entry.checked = true;
        if (entry.checked)
            m_selectDevices[entry.gwId] = entry;
    }
    bool empty = m_entries.empty();
    if (m_tipsLabel)
        m_tipsLabel->setHidden(empty);
    tableView()->setHidden(empty);
    if (empty)
        jv_showEmptyView(*view(), false);
    else
        jv_hideEmptyView(*view(), false);
    if (m_confirmItem)
        m_confirmItem->setStatus(empty ? 2 : 0);
    tableView()->reloadData();
}

std::shared_ptr<UITableViewCell> JVAddGroupDeviceViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<JVAddGroupDeviceCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JVAddGroupDeviceCell::kIdentifier, path));
    if (!cell || path.row() < 0 || std::size_t(path.row()) >= m_entries.size())
        return cell;
    cell->setTag(int(path.row()));
    cell->setAccessibilityIdentifier("device_list_" + std::to_string(path.section()) + "_" + std::to_string(path.row()));
    cell->setDelegate(std::static_pointer_cast<JVAddGroupDeviceCellDelegate>(sharedFromThis<JVAddGroupDeviceViewController>()));
    cell->setItem(m_entries[std::size_t(path.row())]);
    return cell;
}

void JVAddGroupDeviceViewController::didSelectCell_checked(JVAddGroupDeviceCell& cell, bool checked)
{
    if (cell.tag() < 0 || std::size_t(cell.tag()) >= m_entries.size())
        return;
    auto& entry = m_entries[std::size_t(cell.tag())];
    entry.checked = checked;
    if (checked)
        m_selectDevices[entry.gwId] = entry;
    else
        m_selectDevices.erase(entry.gwId);
}

std::vector<std::string> JVAddGroupDeviceViewController::memberList() const
{
    std::vector<std::string> members;
    for (const auto& [gwId, entry] : m_selectDevices)
        members.push_back(entry.devId);
    return members;
}

void JVAddGroupDeviceViewController::confirmAction(JVNavigationBarItem&)
{
    if (m_selectDevices.empty()) {
        JXProgressUtils::showError(jv_localized("group_add_no_devices_selected"));
        return;
    }
    if (!m_smartGroup)
        return;
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    bool standard = m_isStandard;
    auto success = [standard] {
        JXProgressUtils::hideHUDForView(nullptr, true);
        if (standard)
            NSNotificationCenter::defaultCenter().post(kGroupDataChangeNotification);
        if (auto top = JV_TopViewController())
            top->dismissViewControllerAnimated(true);
    };
    auto failure = [](const NSError& error) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        JXProgressUtils::showError(error);
    };
    if (standard)
        m_smartGroup->updateDpCodeGroupRelationsWithDevList(memberList(), success, failure);
    else
        m_smartGroup->updateGroupRelations(memberList(), success, failure);
}
