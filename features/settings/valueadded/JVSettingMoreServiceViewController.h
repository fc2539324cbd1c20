#pragma once
// JVSettingMoreServiceViewController: the more-services screen
// ("settingMoreService"): the cloud's partner services as a table of
// boards, the recommended ones (group "2") first, then the partner
// services (group "1"); group "3" is not shown here. The list comes from
// the "me" tab's cache ("KUserCenterMoreService") or, when that is empty,
// from the value-added service. The camera order list, when listed,
// becomes the bar's right item. The groups are built and read on the main
// queue only (the value-added service answers there).
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/base/JXBaseTableViewController.h"

class JarvoSmartRequest;
class UIImageView;

class JVSettingMoreServiceViewController : public JXBaseTableViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVSettingMoreServiceViewController, JXBaseTableViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // The analytics service's identifier of a tap on the order list; it must stay as it is.
    static constexpr const char* kOrderListEvent = "4ovkyonGokhLGe4OWY8zg";
    static constexpr const char* kCacheKey = "KUserCenterMoreService";
    static constexpr const char* kCellIdentifier = "cell_id";

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    // The order list's bar item is the screen's to answer.
    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;

    void initView();
    void initData();
    void requestSpeechServices();
    void processResultData(const Value& list);
    // The caller's voice-call package: its status lands in packageStatus.
    // Either block may be empty; exactly one of them runs.
    void requestCallCountSuccess(std::function<void()> success, std::function<void(const NSError&)> failure);
    std::int64_t packageStatus() const { return m_packageStatus; }
    // Cell height for a board of n services: board + 40 + 10.
    static float caculateHeightWithItemCount(long count);

    const std::string& orderListURL() const { return m_orderListURL; }
    // The group keys shown, in row order.
    std::vector<std::string> shownGroups() const;
    // One per group the list has: row 0 the recommended group, else the
    // partners; row 1 the partners; "" for a row left unfilled.
    std::vector<std::string> rowGroups() const;

    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;

private:
    void show();
    std::shared_ptr<UIImageView> backgroundImageView();
    std::shared_ptr<JarvoSmartRequest> callCountRequest();

    std::shared_ptr<UIImageView> m_backgroundImageView;
    std::shared_ptr<JarvoSmartRequest> m_callCountRequest;
    std::map<std::string, std::vector<Value>> m_serviceGroupDic;
    std::string m_orderListURL;
    std::int64_t m_packageStatus { 0 };
};
