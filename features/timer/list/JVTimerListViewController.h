#pragma once
// JVTimerListViewController: the cloud timers of one device (or gateway
// sub-device) or one group, read anew each time the screen shows. A row's
// switch turns its timer on or off (turned back, with an alert, when the
// cloud refuses); a swipe deletes it; a tap opens it on the detail screen,
// and "Add timer" opens a new one there while the list holds fewer than 30.
//
//   auto list = std::make_shared<JVTimerListViewController>();
//   list->setGwId(devId); list->setDevId(devId); list->setConfig(points);
//   nav->pushViewController(list, true);
//
// Thread-safety: main thread; the timer service answers on the main queue.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/timer/list/JVTimerListEmptyView.h"
#include "features/timer/list/TimerTableViewCell.h"
#include "features/timer/model/JVDeviceProperty.h"
#include "features/timer/model/JVTimer.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVCloudTimerService;
class UIButton;

class JVTimerListViewController : public JXBaseViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public JVTimerListEmptyViewDelegate,
                                  public JVTimerListViewDelagate {
    JV_CLASS(JVTimerListViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr std::size_t kTimerLimit = 30;

    JVTimerListViewController();

    void setGwId(std::string gwId) { m_gwId = std::move(gwId); }
    void setDevId(std::string devId) { m_devId = std::move(devId); }
    void setConfig(const Value& config) { m_config = config; }
    void setGroupId(std::string groupId) { m_groupId = std::move(groupId); }
    const std::string& groupId() const { return m_groupId; }
    bool isGroup() const { return m_isGroup; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::optional<std::string> titleForEmptyView() override;

    void loadData();
    void newTimerButtonTap();
    const std::vector<JVTimer>& timers() const { return m_timers; }
    const std::vector<JVDeviceProperty>& properties() const { return m_properties; }
    std::shared_ptr<JVCloudTimerService> timerService();

    std::shared_ptr<UITableView> timerListView() const { return m_timerListView; }
    std::shared_ptr<UIButton> addTimerBtn() const { return m_addTimerBtn; }
    std::shared_ptr<JVTimerListEmptyView> emptyView() const { return m_emptyView; }
    std::shared_ptr<UIView> tableHeaderView() const { return m_tableHeaderView; }

    // JVTimerListEmptyViewDelegate, JVTimerListViewDelagate
    void addBtnPressed() override { newTimerButtonTap(); }
    void reloadData() override { loadData(); }
    void timerOnOffAt(TimerTableViewCell& cell, std::int64_t timerId, bool onOff) override;

    // UITableViewDataSource, UITableViewDelegate
    long tableView_numberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<bool> tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath&) override { return true; }
    bool respondsToCommitEditingStyle() const override { return true; }
    void tableView_commitEditingStyle_forRowAtIndexPath(UITableView& table, UITableViewCellEditingStyle style,
        const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;

private:
    void initView();
    void showTimers(std::vector<JVTimer> timers);
    void showEmptyState(bool empty);
    void openDetail(const std::optional<JVTimerModel>& timer);
    std::string operationsText(const JVTimer& timer) const;

    bool m_isGroup { false };
    std::string m_gwId, m_devId, m_groupId;
    Value m_config;
    std::shared_ptr<UITableView> m_timerListView;
    std::vector<JVTimer> m_timers;
    // Loads may overlap (the screen reappears while one is on its way):
    // only the latest one's answer, or its failure, is shown.
    std::uint64_t m_load { 0 };
    // Switch flips made per timer, to know the latest one.
    std::map<std::int64_t, std::uint64_t> m_flips;
    std::vector<JVDeviceProperty> m_properties;
    std::shared_ptr<JVCloudTimerService> m_timerService;
    std::shared_ptr<UIView> m_tableHeaderView;
    std::shared_ptr<UIButton> m_addTimerBtn;
    std::shared_ptr<JVTimerListEmptyView> m_emptyView;
};
