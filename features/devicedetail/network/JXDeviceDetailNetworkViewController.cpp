#include "features/devicedetail/network/JXDeviceDetailNetworkViewController.h"

#include <algorithm>

#include "features/devicedetail/ui/JVDeviceDetailCells.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JXDeviceDetailNetworkViewController);

namespace {

using Verdict = JXDeviceDetailNetworkServiceModel::Verdict;
constexpr double kHeaderHeight = 220;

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
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_device_network_title")));
    m_header = std::make_shared<UIView>();
    m_verdict = std::make_shared<UILabel>();
    m_verdict->setFont(UIFont::boldSystemFontOfSize(18));
    m_verdict->setTextColor(UIColor::whiteColor());
    m_verdict->setTextAlignment(NSTextAlignment::Center);
    m_verdict->setAccessibilityIdentifier("network_verdict");
    m_retry = std::make_shared<UIButton>();
    m_retry->setTitle(jv_localized("jv_device_network_detect_retry"), UIControlStateNormal);
    m_retry->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_retry->setAccessibilityIdentifier("network_retry");
    std::weak_ptr<JXDeviceDetailNetworkViewController> weak = weakFromThis<JXDeviceDetailNetworkViewController>();
    m_retry->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->retry();
    }, UIControlEventTouchUpInside);
    m_header->addSubview(m_verdict);
    m_header->addSubview(m_retry);
    view()->addSubview(m_header);
    m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Plain);
    m_tableView->jv_config_bundle([](JVTableViewMaker& m) { m.cls("line", JVDeviceDetailItemCell::kClassName); }, "JVDeviceDetail");
    view()->addSubview(m_tableView);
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
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    m_header->setFrame({ 0, top, bounds.size.width, kHeaderHeight });
    m_verdict->setFrame({ 16, 70, bounds.size.width - 32, 30 });
    m_retry->setFrame({ (bounds.size.width - 110) / 2, kHeaderHeight - 65, 110, 30 });
    double tableTop = top + kHeaderHeight;
    m_tableView->setFrame({ 0, tableTop, bounds.size.width, std::max(0.0, bounds.size.height - tableTop) });
}

void JXDeviceDetailNetworkViewController::retry()
{
    m_model->startDetecting();
}

void JXDeviceDetailNetworkViewController::refresh()
{
    const Verdict verdict = m_model->stateForHeader();
    const bool bad = verdict != Verdict::Detecting && verdict != Verdict::Good;
    m_header->setBackgroundColor(JV_HexColor(bad ? 0xFF972E : 0x21A876));
    m_verdict->setText(jv_localized(verdictKey(verdict)));
    m_retry->setHidden(verdict == Verdict::Detecting);
    auto steps = m_model->steps();
    m_tableView->jv_setup([&](JVTableViewMaker& m) {
        m.section("steps");
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Done steps show the done picture, the running one a spinner.
            const int state = steps[i].state;
            m.cell("line").height(50).accessibilityIdentifier("network_step_" + std::to_string(i))
                .customData(Value::dict({ { "name", jv_localized(steps[i].titleKey) }, { "mark", state == 1 ? "network_good" : "" },
                    { "spinning", state == 2 }, { "hideArrow", true } }));
        }
        m.section("results");
        if (m_model->detectingTarget() != JXDeviceDetailNetworkServiceModel::Finished)
            return;
        if (m_model->notInSameWifi()) {
            for (std::size_t i = 0; i < m_model->cards().size(); ++i) {
                const auto& card = m_model->cards()[i];
                m.cell("line").height(50).accessibilityIdentifier("network_card_" + std::to_string(i))
                    .customData(Value::dict({ { "name", jv_localized(card.titleKey) },
                        { "detail", card.subTitleKey.empty() ? "" : jv_localized(card.subTitleKey) }, { "hideArrow", true } }));
            }
            return;
        }
        for (const auto& fact : m_model->facts())
            m.cell("line").height(50).accessibilityIdentifier("network_" + fact.titleKey)
                .customData(Value::dict({ { "name", jv_localized(fact.titleKey) }, { "detail", fact.value }, { "hideArrow", true } }));
    });
}
