#include "features/devicedetail/network/JXDeviceDetailNetworkViewController.h"

#include <algorithm>

#include "features/devicedetail/network/JVNetworkCommonTableViewCell.h"
#include "features/devicedetail/network/JXDeviceDetailDetectingCell.h"
#include "features/devicedetail/network/JXDeviceDetailDetectingResultCell.h"
#include "features/devicedetail/network/JXDeviceDetailNetworkHeaderView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JXDeviceDetailNetworkViewController);
JV_INSTANCE_VARIABLES(JXDeviceDetailNetworkViewController, m_tableView, m_header)

namespace {

using Verdict = JXDeviceDetailNetworkServiceModel::Verdict;

} // namespace

std::string JXDeviceDetailNetworkViewController::verdictKey(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Detecting:
        return "jv_device_network_detecting";
    case Verdict::Good:
        return "jv_dndr_good";
    case Verdict::Weak:
        return "jv_dndr_bad";
    case Verdict::Unreachable:
        return "jv_dndr_unreachable";
    case Verdict::Silent:
        return "jv_dndr_silent";
    }
    return "";
}

void JXDeviceDetailNetworkViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    // A clear bar over the header's gradient, its items in white.
    setJv_topBarBackgroundColor(*this, UIColor::clearColor());
    setJv_topBarSeparatorAlpha(*this, 0);
    auto title = JVNavigationBarItem::centerItem(jv_localized("jv_device_network_title"));
    title->setNormalTintColor(UIColor::whiteColor());
    setJv_topBarCenterItem(*this, title);
    auto back = JVNavigationBarItem::backItem();
    back->setNormalTintColor(UIColor::whiteColor());
    setJv_topBarBackItem(*this, back);
    setStatusBarStyle(UIStatusBarStyle::LightContent);
    std::weak_ptr<JXDeviceDetailNetworkViewController> weak = weakFromThis<JXDeviceDetailNetworkViewController>();
    // The table fills the screen; the header runs under the bar.
    m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    m_tableView->setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF8F8F8));
    m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
        m.cls("line", JVNetworkCommonTableViewCell::kClassName)
            .cls("step", JXDeviceDetailDetectingCell::kClassName)
            .cls("result", JXDeviceDetailDetectingResultCell::kClassName);
    },
        "JVDeviceDetail");
    view()->addSubview(m_tableView);
    m_header = std::make_shared<JXDeviceDetailNetworkHeaderView>(
        CGRect::make(0, 0, JV_ScreenWidth(), JV_ScreenSafeTop() + JXDeviceDetailNetworkHeaderView::kHeightBelowSafeTop));
    m_header->setRetry([weak] {
        if (auto self = weak.lock())
            self->retry();
    });
    m_tableView->setTableHeaderView(m_header);
    m_model = std::make_shared<JXDeviceDetailNetworkServiceModel>();
    m_model->setDeviceId(m_devId);
    m_model->setDataDidChanged([weak] {
        if (auto self = weak.lock())
            self->refresh();
    });
    refresh();
    m_model->startDetecting();
}

void JXDeviceDetailNetworkViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    m_tableView->setFrame(view()->bounds());
}

void JXDeviceDetailNetworkViewController::retry()
{
    m_model->startDetecting();
}

void JXDeviceDetailNetworkViewController::refresh()
{
    const Verdict verdict = m_model->stateForHeader();
    const int state = verdict == Verdict::Detecting ? 0 : verdict == Verdict::Good ? 1 : 2;
    m_header->setResultText(state == 0 ? "" : jv_localized(verdictKey(verdict)));
    m_header->updateHeaderState(state);
    auto steps = m_model->steps();
    m_tableView->jv_setup([&](JVTableViewMaker& m) {
        m.section("steps");
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const std::string title = jv_localized(steps[i].titleKey);
            m.cell("step").height(JXDeviceDetailDetectingCell::heightForTitle(title))
                .accessibilityIdentifier("network_step_" + std::to_string(i))
                .customData(Value::dict({ { "title", title }, { "state", steps[i].state } }));
        }
        m.section("results");
        if (m_model->detectingTarget() != JXDeviceDetailNetworkServiceModel::Finished)
            return;
        if (m_model->notInSameWifi()) {
            for (std::size_t i = 0; i < m_model->cards().size(); ++i) {
                const auto& card = m_model->cards()[i];
                const std::string title = jv_localized(card.titleKey);
                const std::string subTitle = card.subTitleKey.empty() ? "" : jv_localized(card.subTitleKey);
                m.cell("result").height(JXDeviceDetailDetectingResultCell::heightForRecord(title, subTitle))
                    .accessibilityIdentifier("network_card_" + std::to_string(i))
                    .customData(Value::dict({ { "title", title }, { "subTitle", subTitle }, { "isNormal", card.isNormal },
                        { "resultState", card.resultState } }));
            }
            return;
        }
        for (const auto& fact : m_model->facts())
            m.cell("line").height(50).accessibilityIdentifier("network_" + fact.titleKey)
                .customData(Value::dict({ { "name", jv_localized(fact.titleKey) }, { "detail", fact.value } }));
    });
}
