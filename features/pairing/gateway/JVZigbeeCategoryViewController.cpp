#include "features/pairing/gateway/JVZigbeeCategoryViewController.h"

#include "modulekit/theme/JVTheme.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/flow/JVIndicatorLightViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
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
    return category.linkModes.empty() ? JVLinkModeDefault : category.linkModes.front().linkMode;
}

} // namespace

std::string JVZigbeeCategoryViewController::titleKey() const
{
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
    JXBaseViewController::viewDidLoad();
    // The brand's page colour, under the list too.
    auto background = JVTheme::themedColor(&JVTheme::app_bg_color, 0xF4F5F7);
    view()->setBackgroundColor(background);
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized(titleKey())));
    m_tableView = std::make_shared<UIScrollView>();
    m_tableView->setBackgroundColor(background);
    m_tableView->setAccessibilityIdentifier("gateway_category_list");
    view()->addSubview(m_tableView);
    initData();
}

void JVZigbeeCategoryViewController::initData()
{
    for (auto& row : m_rows)
        row->removeFromSuperview();
    m_rows.clear();
    std::weak_ptr<JVZigbeeCategoryViewController> weak = weakFromThis<JVZigbeeCategoryViewController>();
    for (std::size_t i = 0; i < m_subDeviceList.size(); ++i) {
        const auto& category = m_subDeviceList[i];
        auto row = JVCategoryCell::make();
        row->setItem(category);
        row->addTarget([weak, i](UIControl&) {
            if (auto self = weak.lock())
                self->didSelectRow(i);
        }, UIControlEventTouchUpInside);
        m_tableView->addSubview(row);
        m_rows.push_back(row);
    }
    view()->setNeedsLayout();
}

void JVZigbeeCategoryViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    auto b = view()->bounds();
    double top = JV_NaviBarHeight();
    m_tableView->setFrame(CGRect::make(0, top, b.size.width, std::max(0.0, b.size.height - top)));
    // Section 0 keeps 50 points of air on the page without a gateway.
    double y = (m_devId.empty() ? 50 : 0) + 20;
    for (auto& row : m_rows) {
        row->setFrame(CGRect::make(0, y, b.size.width, JVCategoryCell::kRowHeight));
        y += JVCategoryCell::kRowHeight;
    }
    m_tableView->setContentSize(CGSizeMake(b.size.width, y));
}

void JVZigbeeCategoryViewController::didSelectRow(std::size_t row)
{
    if (row >= m_subDeviceList.size())
        return;
    const auto& category = m_subDeviceList[row];
    auto nav = navigationController();
    if (m_isGotoHelp) {
        auto guide = JVIndicatorLightViewController::make(helpUrl(category), category);
        guide->setSubDeviceGateway(m_devId);
        if (nav)
            nav->pushViewController(guide, true);
        return;
    }
    if (!m_devId.empty()) {
        if (auto error = JVActivatorRouter::checkProduct(category))
            return JXProgressUtils::showError(*error);
        auto page = std::make_shared<JVActivatorVC>(category);
        page->setGatewayId(m_devId);
        if (nav)
            nav->pushViewController(page, true);
        return;
    }
    if (auto error = JVActivatorRouter::gotoActivator(category, true))
        JXProgressUtils::showError(*error);
}
