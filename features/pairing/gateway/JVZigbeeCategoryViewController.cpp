/*
 * Lists the sub-device categories in a table and routes a tapped row to a help guide, a flow
 * through the gateway or the category's own pairing. The row count comes from dataSource(), which
 * initData fills once at load, while cells and taps index m_subDeviceList. The two must stay in
 * step, so the list, the gateway id and the help flag have to be set before the view loads.
 */
#include "features/pairing/gateway/JVZigbeeCategoryViewController.h"

#include "modulekit/theme/JVTheme.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/flow/JVIndicatorLightViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "features/pairing/gateway/JVCategoryCell.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVZigbeeCategoryViewController);
JV_REGISTER_CLASS(JVWifiGatewayCategoryViewController);

namespace {

int firstLinkMode(const JVDeviceCategoryModel& category)
{
    // Only the first link mode counts, even when a category offers several; a category with none
    // is treated as JVLinkModeDefault.
    return category.linkModes.empty() ? JVLinkModeDefault : category.linkModes.front().linkMode;
}

} // namespace

std::string JVZigbeeCategoryViewController::titleKey() const
{
    // Help mode wins over the gateway id, as it does in didSelectRow.
    if (m_isGotoHelp)
        return "config_sub_device_help";
    return m_devId.empty() ? "zigbee_dev" : "add_child_dev";
}

std::string JVZigbeeCategoryViewController::helpUrl(const JVDeviceCategoryModel& category)
{
    switch (firstLinkMode(category)) {
    case JVLinkMode433SUB: return category.displayText("sub433HelpUrl");
    case JVLinkModeZIGSUB: return category.displayText("zigsubHelpUrl");
    default: return {};
    }
}

void JVZigbeeCategoryViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    // The brand's page colour, under the list too.
    auto background = JVTheme::themedColor(&JVTheme::app_bg_color, 0xF4F5F7);
    view()->setBackgroundColor(background);
    // The title is read once here, so a gateway id or help flag set later would not change it.
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized(titleKey())));
    auto table = tableView();
    table->setBackgroundColor(background);
    table->setSeparatorColor(JVTheme::themedColor(&JVTheme::list_line_color, 0xE5E5E5));
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setRowHeight(JVCategoryCell::kRowHeight);
    // The class has to be registered before initData reloads the table, because dequeuing by index
    // path needs a registered cell.
    table->registerClass<JVCategoryCell>(JVCategoryCell::kReuseIdentifier);
    table->setAccessibilityIdentifier("gateway_category_list");
    view()->addSubview(table);
    initData();
}

void JVZigbeeCategoryViewController::initData()
{
    // Section 0 holds no rows; section 1 the categories.
    dataSource() = { Value::array({}), Value::array({}) };
    // Only the number of entries matters to the table: three categories give sections of 0 and 3
    // rows. Both arrays are replaced above, so a second run would not double the rows.
    for (const auto& category : m_subDeviceList)
        dataSource()[1].append(Value(category.pid));
    tableView()->reloadData();
    view()->setNeedsLayout();
}

void JVZigbeeCategoryViewController::viewDidLayoutSubviews()
{
    JXBaseTableViewController::viewDidLayoutSubviews();
    auto b = view()->bounds();
    double top = JV_NaviBarHeight();
    // The list starts below the navigation bar. The max keeps the height from going negative when
    // the view is shorter than the bar, for example while it still has zero bounds.
    tableView()->setFrame(CGRect::make(0, top, b.size.width, std::max(0.0, b.size.height - top)));
}

long JVZigbeeCategoryViewController::numberOfSectionsInTableView(UITableView&) { return long(dataSource().size()); }

long JVZigbeeCategoryViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    // The negative test stands before the cast to an unsigned index; an unknown section simply
    // counts as empty.
    if (section < 0 || std::size_t(section) >= dataSource().size())
        return 0;
    return long(dataSource()[std::size_t(section)].count());
}

std::shared_ptr<UITableViewCell> JVZigbeeCategoryViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVCategoryCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JVCategoryCell::kReuseIdentifier, indexPath));
    // The bounds test protects the vector index. A row outside the list gets its cell back without
    // a category set.
    if (cell && indexPath.section() == 1 && indexPath.row() >= 0 && std::size_t(indexPath.row()) < m_subDeviceList.size())
        cell->setItem(m_subDeviceList[std::size_t(indexPath.row())]);
    return cell;
}

std::optional<double> JVZigbeeCategoryViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return JVCategoryCell::kRowHeight;
}

std::optional<double> JVZigbeeCategoryViewController::tableView_heightForHeaderInSection(UITableView&, long section)
{
    // The air above the first row adds up over both sections: 0 + 20 points under a gateway, 50 +
    // 20 without one.
    if (section == 1)
        return 20;
    return m_devId.empty() ? 50 : 0;
}

std::optional<double> JVZigbeeCategoryViewController::tableView_heightForFooterInSection(UITableView&, long) { return 0; }

std::shared_ptr<UIView> JVZigbeeCategoryViewController::tableView_viewForHeaderInSection(UITableView&, long)
{
    auto header = std::make_shared<UIView>();
    // Clear, so the page colour shows through the header's height.
    header->setBackgroundColor(UIColor::clearColor());
    auto label = std::make_shared<UILabel>(CGRect::make(15, 20, JV_ScreenWidth() - 30, 18));
    label->setFont(UIFont::systemFontOfSize(13));
    label->setTextColor(JV_HexColor(0x989898));
    header->addSubview(label);
    return header;
}

void JVZigbeeCategoryViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    // Deselected first, so the row is no longer highlighted when the user comes back from the
    // pushed page.
    table.deselectRowAtIndexPath_animated(indexPath, true);
    if (indexPath.section() == 1 && indexPath.row() >= 0)
        didSelectRow(std::size_t(indexPath.row()));
}

void JVZigbeeCategoryViewController::didSelectRow(std::size_t row)
{
    // This method is public and can be called without the table, so it checks the row itself.
    if (row >= m_subDeviceList.size())
        return;
    const auto& category = m_subDeviceList[row];
    auto nav = navigationController();
    // Help is decided before any product check, so the guide opens even for a category that
    // checkProduct would refuse.
    if (m_isGotoHelp) {
        auto guide = JVIndicatorLightViewController::make(helpUrl(category), category);
        guide->setSubDeviceGateway(m_devId);
        if (nav)
            nav->pushViewController(guide, true);
        return;
    }
    if (!m_devId.empty()) {
        // The same check and page as JVActivatorSubDeviceContext::startFlow, but pushed on this
        // page's own navigation controller; a refused product shows its error and leaves the list
        // in place.
        if (auto error = JVActivatorRouter::checkProduct(category))
            return JXProgressUtils::showError(*error);
        auto page = std::make_shared<JVActivatorVC>(category);
        page->setGatewayId(m_devId);
        if (nav)
            nav->pushViewController(page, true);
        return;
    }
    // Without a gateway the router opens the pairing itself, and only its error is handled here.
    if (auto error = JVActivatorRouter::gotoActivator(category, true))
        JXProgressUtils::showError(*error);
}
