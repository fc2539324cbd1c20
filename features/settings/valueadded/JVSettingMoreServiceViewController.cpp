#include "features/settings/valueadded/JVSettingMoreServiceViewController.h"

#include "modulekit/JVUsageEvent.h"

#include "features/settings/valueadded/JVValueAddedServiceProtocolImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/empty/JVEmptyView.h"

JV_REGISTER_CLASS(JVSettingMoreServiceViewController);
JV_INSTANCE_VARIABLES(JVSettingMoreServiceViewController, m_scrollView)

namespace {

const char* titleKeyOfGroup(const std::string& group)
{
    return group == "2" ? "more_service_recommand_service" : "more_service_thirdparty_service";
}

} // namespace

float JVSettingMoreServiceViewController::caculateHeightWithItemCount(long count)
{
    return JVCollectionBoardView::caculateHeightWithItemCount(count) + 40 + 10;
}

void JVSettingMoreServiceViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    auto background = std::make_shared<UIImageView>(UIImage::imageNamed("JVValueAddedServiceModule.bundle/images/jv_more_service_bg"));
    background->setFrame(view()->bounds());
    background->setContentMode(UIViewContentMode::ScaleAspectFill);
    view()->addSubview(background);
    view()->setBackgroundColor(UIColor::colorWithHex(0xF5F6FA));
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("personal_more_services")) });
    setJv_topBarBackgroundAlpha(*this, 0);
    setJv_topBarSeparatorAlpha(*this, 0);
    m_scrollView = std::make_shared<UIScrollView>();
    m_scrollView->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(m_scrollView);
    auto empty = std::make_shared<JVEmptyView>();
    empty->setTitle(jv_localized("jv_no_third_integration"));
    empty->setImage(UIImage::imageNamed("JVValueAddedServiceModule.bundle/images/jv_thirdparty_empty"));
    setJv_emptyView(*view(), empty);
    requestSpeechServices();
}

void JVSettingMoreServiceViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    double top = JV_NaviBarHeight();
    CGRect b = view()->bounds();
    m_scrollView->setFrame(CGRect { 0, top, b.size.width, std::max(0.0, b.size.height - top) });
    double y = 20;
    for (const auto& row : m_rows) {
        CGRect f = row->frame();
        row->setFrame(CGRect { 0, y, b.size.width, f.size.height });
        y += f.size.height;
    }
    m_scrollView->setContentSize(CGSize { b.size.width, y });
}

void JVSettingMoreServiceViewController::requestSpeechServices()
{
    Value cached = JVSLKVOperator::arrayValueForKey(kCacheKey);
    if (cached.isArray() && !cached.arrayValue().empty()) {
        processResultData(cached);
        return;
    }
    auto service = JVModule::serviceOfProtocol<JVValueAddedServiceProtocol>();
    if (!service) {
        processResultData(Value());
        return;
    }
    auto weak = weakFromThis<JVSettingMoreServiceViewController>();
    service->getThirdPartyInfoService(
        [weak](const Value& list) {
            // The answer comes on the main queue; the groups stay there.
            if (auto self = weak.lock())
                self->processResultData(list);
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSettingMoreServiceViewController::processResultData(const Value& list)
{
    if (!list.isArray() || list.arrayValue().empty()) {
        jv_showEmptyView(*view(), false);
        return;
    }
    auto identity = JVValueAddedServiceProtocolImpl::currentIdentity();
    for (const auto& item : list.arrayValue()) {
        if (!item.isDictionary())
            continue;
        std::string group = item["group"].isString() ? item["group"].stringValue() : std::to_string(item["group"].intValue());
        auto& entries = m_serviceGroupDic[group];
        std::string url = JVThirdPartyURL::forItem(item, identity);
        if (item["nameKey"].stringValue() == "personal_ipc_service_order_list") {
            m_orderListURL = url;
            if (!url.empty())
                setJv_topBarRightItems(*this, { JVNavigationBarItem::itemWithTitle(jv_localized("more_service_order_list")) });
            continue;
        }
        JVBoardCollectionCellModel model;
        model.iconUrl = item["iconV2"].stringValue();
        model.url = url;
        model.name = item["remark"].stringValue();
        model.nameKey = item["nameKey"].stringValue();
        model.showNewIcon = item["iconShow"].stringValue() == "1";
        entries.push_back(std::move(model));
    }
    m_serviceGroupDic.erase("3");
    show();
}

std::vector<std::string> JVSettingMoreServiceViewController::shownGroups() const
{
    std::vector<std::string> groups;
    if (m_serviceGroupDic.count("2"))
        groups.push_back("2");
    if (m_serviceGroupDic.count("1"))
        groups.push_back("1");
    return groups;
}

std::vector<std::string> JVSettingMoreServiceViewController::rowGroups() const
{
    auto rows = shownGroups();
    rows.resize(m_serviceGroupDic.size());
    return rows;
}

void JVSettingMoreServiceViewController::show()
{
    for (const auto& row : m_rows)
        row->removeFromSuperview();
    m_rows.clear();
    if (m_serviceGroupDic.empty()) {
        m_scrollView->setHidden(true);
        jv_showEmptyView(*view(), false);
        return;
    }
    jv_hideEmptyView(*view(), false);
    m_scrollView->setHidden(false);
    double W = JV_ScreenWidth();
    for (const auto& group : rowGroups()) {
        if (group.empty()) {
            // A group without a board of its own keeps its place, unfilled.
            auto row = std::make_shared<UIView>(CGRect { 0, 0, W, caculateHeightWithItemCount(0) });
            m_scrollView->addSubview(row);
            m_rows.push_back(row);
            continue;
        }
        const auto& entries = m_serviceGroupDic[group];
        auto row = std::make_shared<UIView>(CGRect { 0, 0, W, caculateHeightWithItemCount(long(entries.size())) });
        auto title = std::make_shared<UILabel>();
        title->setFont(UIFont::systemFontOfSize(14));
        title->setTextColor(UIColor::colorWithHex(0xA2A3AA));
        title->setText(jv_localized(titleKeyOfGroup(group)));
        title->setFrame(CGRect { 16, 10, 250, 18 });
        row->addSubview(title);
        if (!entries.empty()) {
            auto board = std::make_shared<JVCollectionBoardView>(float(W - 32));
            board->setFrame(CGRect { 16, 10 + 18 + 12, W - 32, JVCollectionBoardView::caculateHeightWithItemCount(long(entries.size())) });
            board->setDataSource(entries);
            row->addSubview(board);
        }
        m_scrollView->addSubview(row);
        m_rows.push_back(row);
    }
    view()->setNeedsLayout();
}

void JVSettingMoreServiceViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    if (m_orderListURL.empty())
        return;
    jv_usageEvent(kOrderListEvent);
    if (auto routes = JVModule::routeService())
        routes->openRoute(m_orderListURL, Value::dict());
}
