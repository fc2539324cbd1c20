/*
 * Loads a list of services, sorts it into groups and shows each group as one board-like table row.
 * Setup builds the views first, then takes the list from the key-value cache or, failing that,
 * from the value-added service; both paths end in processResultData, which fills m_serviceGroupDic
 * and calls show. The table callbacks then read that map through rowGroups, so row count, cell
 * content and height must all follow the same row-to-group mapping. The order list is kept out of
 * the boards and opened from the bar's right item. A separate request fetches the voice-call
 * package status.
 */
#include "features/settings/valueadded/JVSettingMoreServiceViewController.h"

#include "modulekit/JVUsageEvent.h"

#include "features/settings/valueadded/JVSettingMoreServiceCell.h"
#include "features/settings/valueadded/JVThirdPartyURL.h"
#include "features/settings/valueadded/JVValueAddedServiceProtocolImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UIImageView.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/empty/JVEmptyView.h"

JV_REGISTER_CLASS(JVSettingMoreServiceViewController);
JV_INSTANCE_VARIABLES(JVSettingMoreServiceViewController, m_backgroundImageView)

namespace {

// Any group other than "2" gets the third-party title, so callers must first make sure that the
// row has a group at all.
const char* titleKeyOfGroup(const std::string& group)
{
    return group == "2" ? "more_service_recommand_service" : "more_service_thirdparty_service";
}

} // namespace

float JVSettingMoreServiceViewController::caculateHeightWithItemCount(long count)
{
    return JVSettingMoreServiceCell::caculateHeightWithItemCount(count);
}

void JVSettingMoreServiceViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    // The views must exist before the data is asked for: a cached list is processed synchronously
    // inside initData, and show then reloads a table that needs its cell class registered and its
    // empty view attached.
    initView();
    initData();
}

// Created on first use and then kept, so initView and each layout pass work on the same view.
std::shared_ptr<UIImageView> JVSettingMoreServiceViewController::backgroundImageView()
{
    if (!m_backgroundImageView) {
        m_backgroundImageView = std::make_shared<UIImageView>(UIImage::imageNamed("JVValueAddedServiceModule.bundle/images/jv_more_service_bg"));
        m_backgroundImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    }
    return m_backgroundImageView;
}

void JVSettingMoreServiceViewController::initView()
{
    backgroundImageView()->setFrame(view()->bounds());
    // Added before the table, which keeps the image behind it; the table's clear background lets
    // it show through.
    view()->addSubview(backgroundImageView());
    view()->setBackgroundColor(UIColor::colorWithHex(0xF5F6FA));
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("personal_more_services")) });
    setJv_topBarBackgroundAlpha(*this, 0);
    setJv_topBarSeparatorAlpha(*this, 0);
    auto table = tableView();
    table->setBackgroundColor(UIColor::clearColor());
    table->registerClass<JVSettingMoreServiceCell>(kCellIdentifier);
    view()->addSubview(table);
    auto empty = std::make_shared<JVEmptyView>();
    empty->setTitle(jv_localized("jv_no_third_integration"));
    empty->setImage(UIImage::imageNamed("JVValueAddedServiceModule.bundle/images/jv_thirdparty_empty"));
    setJv_emptyView(*view(), empty);
}

void JVSettingMoreServiceViewController::initData()
{
    // processResultData appends to the groups it finds, so they are emptied here to keep a second
    // load from doubling the entries.
    m_serviceGroupDic.clear();
    requestSpeechServices();
}

void JVSettingMoreServiceViewController::viewDidLayoutSubviews()
{
    JXBaseTableViewController::viewDidLayoutSubviews();
    backgroundImageView()->setFrame(view()->bounds());
    // The table starts below the navigation bar and takes the rest of the screen: with a height of
    // 800 and a bar of 88 it gets 712. The lower bound of 0 rules out a negative height.
    const double top = JV_NaviBarHeight();
    tableView()->setFrame(CGRect { 0, top, JV_ScreenWidth(), std::max(0.0, JV_ScreenHeight() - top) });
}

void JVSettingMoreServiceViewController::requestSpeechServices()
{
    Value cached = JVSLKVOperator::arrayValueForKey(kCacheKey);
    // A non-empty cached list is final for this load: the service is not asked as well, so no
    // fresher list replaces it. An empty or non-array value counts as no cache.
    if (cached.isArray() && !cached.arrayValue().empty()) {
        processResultData(cached);
        return;
    }
    auto service = JVModule::serviceOfProtocol<JVValueAddedServiceProtocol>();
    if (!service) {
        // A null value is not an array, so a missing service ends in the empty view.
        processResultData(Value());
        return;
    }
    // The answer may come after the screen has been closed; the weak reference lets the screen go
    // and turns a late answer into a no-op.
    auto weak = weakFromThis<JVSettingMoreServiceViewController>();
    service->getThirdPartyInfoService(
        [weak](const Value& list) {
            // The answer comes on the main queue; the groups stay there.
            if (auto self = weak.lock())
                self->processResultData(list);
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

// Turns the raw list into groups of display entries. Each dictionary item is either the order
// list, which goes to the bar, or an entry appended to its group in list order.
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
        // The group may arrive as text or as a number; both become the same text key, so 2 and "2"
        // land in one group.
        std::string group = item["group"].isString() ? item["group"].stringValue() : std::to_string(item["group"].intValue());
        // Indexing creates the group even when the item turns out to be the order list, so a group
        // holding nothing else still counts as a row, with no services in it.
        auto& entries = m_serviceGroupDic[group];
        std::string url = JVThirdPartyURL::forItem(item, identity);
        if (item["nameKey"].stringValue() == "personal_ipc_service_order_list") {
            m_orderListURL = url;
            // Without an address the item would open nothing, so the bar gets no button for it.
            if (!url.empty())
                setJv_topBarRightItems(*this, { JVNavigationBarItem::itemWithTitle(jv_localized("more_service_order_list")) });
            continue;
        }
        // The cell gets a reduced entry whose address is already complete, so it needs no identity
        // of its own. "iconShow" is taken over only as text; a value of another type becomes an
        // empty string.
        entries.push_back(Value::dict({ { "iconUrl", item["iconV2"].stringValue() }, { "url", url },
            { "name", item["remark"].stringValue() }, { "nameKey", item["nameKey"].stringValue() },
            { "showNewIcon", item["iconShow"].isString() ? item["iconShow"].stringValue() : std::string() } }));
    }
    // Dropped after the loop rather than skipped inside it, so an order list that belongs to group
    // "3" still reaches the bar.
    m_serviceGroupDic.erase("3");
    show();
}

// Lists only the groups present, without placeholders, so its indexes need not match table rows;
// rowGroups is the one to use for those.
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
    // Row 0 is the first of "2" and "1" the list has, row 1 is "1"; so a
    // list of partner services and another group shows the partners twice.
    std::vector<std::string> rows(m_serviceGroupDic.size());
    const bool recommended = m_serviceGroupDic.count("2") > 0;
    const bool partners = m_serviceGroupDic.count("1") > 0;
    if (!rows.empty())
        rows[0] = recommended ? "2" : partners ? "1" : "";
    if (rows.size() > 1)
        rows[1] = partners ? "1" : "";
    return rows;
}

void JVSettingMoreServiceViewController::show()
{
    // Reached with an empty map when the list held only group "3" or no dictionaries.
    if (m_serviceGroupDic.empty()) {
        tableView()->setHidden(true);
        jv_showEmptyView(*view(), false);
        return;
    }
    jv_hideEmptyView(*view(), false);
    tableView()->setHidden(false);
    tableView()->reloadData();
}

long JVSettingMoreServiceViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return long(m_serviceGroupDic.size());
}

std::shared_ptr<UITableViewCell> JVSettingMoreServiceViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVSettingMoreServiceCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath));
    if (!cell)
        return nullptr;
    auto rows = rowGroups();
    // The bounds check covers a row index past the current groups; it is handled like an unfilled
    // row, with no title and no services.
    const std::string group = indexPath.row() < long(rows.size()) ? rows[std::size_t(indexPath.row())] : std::string();
    // A reused cell must not keep another group's board in a row left unfilled.
    auto found = group.empty() ? m_serviceGroupDic.end() : m_serviceGroupDic.find(group);
    cell->setTitle(found == m_serviceGroupDic.end() ? std::string() : jv_localized(titleKeyOfGroup(group)));
    cell->setDatas(found == m_serviceGroupDic.end() ? std::vector<Value> {} : found->second);
    return cell;
}

void JVSettingMoreServiceViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Choosing a row does nothing beyond removing its highlight.
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
}

std::optional<double> JVSettingMoreServiceViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Repeats the lookup of the cell callback, since the height must be measured for the same
    // group that the cell shows. An unfilled row gets the height for 0 services.
    auto rows = rowGroups();
    const std::string group = indexPath.row() < long(rows.size()) ? rows[std::size_t(indexPath.row())] : std::string();
    auto found = group.empty() ? m_serviceGroupDic.end() : m_serviceGroupDic.find(group);
    return caculateHeightWithItemCount(found == m_serviceGroupDic.end() ? 0 : long(found->second.size()));
}

std::optional<double> JVSettingMoreServiceViewController::tableView_heightForHeaderInSection(UITableView&, long section)
{
    // A grouped UIKit table takes a height of 0 as a request for its default, so a tiny value
    // stands in for no visible header.
    return section == 0 ? 20 : 0.01;
}

std::optional<double> JVSettingMoreServiceViewController::tableView_heightForFooterInSection(UITableView&, long) { return 0.01; }

std::shared_ptr<UIView> JVSettingMoreServiceViewController::tableView_viewForHeaderInSection(UITableView&, long)
{
    auto header = std::make_shared<UIView>();
    header->setBackgroundColor(UIColor::clearColor());
    return header;
}

void JVSettingMoreServiceViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    // Leaving before the usage event keeps a tap that opens nothing from being counted.
    if (m_orderListURL.empty())
        return;
    jv_usageEvent(kOrderListEvent);
    if (auto routes = JVModule::routeService())
        routes->openRoute(m_orderListURL, Value::dict());
}

// The request object is created once and held by the screen, so repeated counts reuse it.
std::shared_ptr<JarvoSmartRequest> JVSettingMoreServiceViewController::callCountRequest()
{
    if (!m_callCountRequest)
        m_callCountRequest = std::make_shared<JarvoSmartRequest>();
    return m_callCountRequest;
}

void JVSettingMoreServiceViewController::requestCallCountSuccess(std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    JXProgressUtils::showMessag(jv_localized("jv_loading"), view());
    auto weak = weakFromThis<JVSettingMoreServiceViewController>();
    // Only the progress display and m_packageStatus depend on the screen still being there; the
    // caller's block runs even if it is gone. An answer that is no dictionary leaves the previous
    // status in place and still counts as success.
    callCountRequest()->requestWithApiName("jarvo.m.mobile.voice.times.count", Value::dict(), "1.0",
        [weak, success](const Value& result) {
            if (auto self = weak.lock()) {
                JXProgressUtils::hideHUDForView(self->view(), true);
                if (result.isDictionary())
                    self->m_packageStatus = result["packageStatus"].intValue();
            }
            if (success)
                success();
        },
        [weak, failure](const NSError& error) {
            if (auto self = weak.lock())
                JXProgressUtils::hideHUDForView(self->view(), true);
            if (failure)
                failure(error);
        });
}
