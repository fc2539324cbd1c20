#pragma once
// JVDeviceBindViewController: the multi-control group page of one main
// device: the key carousel on top, then the group of the chosen key (its
// name with rename and add, a row per member key, or one "add an
// associated device" row before any member is known) and the group's
// on/off row. Every change is saved to the cloud at once through the
// group view model; a failed save shows the rows the cloud last confirmed.
//
//   auto page = std::make_shared<JVDeviceBindViewController>();
//   page->setDevId(devId);
//   nav->pushViewController(page, true);
//
// Adding runs through the device chooser and the key list
// (JVDeviceBindUtil); the chosen key comes back as the notification
// kJVDeviceBindSelectDeviceNotificationName. A group holds at most four
// keys; a key an automation uses takes no members.
//
// Thread-safety: main thread; blocks hold the page weakly.

#include <memory>
#include <string>
#include <vector>

#include "features/group/linkage/bind/JVDeviceBindCells.h"
#include "features/group/linkage/bind/JVDeviceBindHeaderView.h"
#include "features/group/linkage/viewmodel/JVDeviceBindListViewModel.h"
#include "uikit/base/JXBaseTableViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVDeviceBindViewController : public JXBaseTableViewController,
                                   public JVDeviceBindHeaderViewDelegate,
                                   public JVDeviceBindTableViewHeaderDelegate {
    JV_CLASS(JVDeviceBindViewController, JXBaseTableViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr std::size_t kMaxKeys = 4;
    JVDeviceBindViewController();
    ~JVDeviceBindViewController() override;

    void setDevId(const std::string& devId) { m_devId = devId; }
    const std::string& devId() const { return m_devId; }
    const std::string& currentDpId() const { return m_currentDpId; }
    void viewDidLoad() override;

    // Carousel.
    void cellSwitchDidSelectedDeviceDpId(const std::string& dpId) override;
    // Table header.
    bool mcGroupExitDevice() override;
    void addAction() override { addDeviceAction(); }
    void changeMultiControlGroupNameComplete() override { saveMultiControlGroupDatas(); }

    void addDeviceAction();
    void handleTableViewDeleteWithIndexPath(const NSIndexPath& path);
    void saveMultiControlGroupDatas();

    std::shared_ptr<JVDeviceBindHeaderView> headerView() const { return m_headerView; }
    std::shared_ptr<JVDeviceBindTableViewHeader> tableViewHeader() const { return m_tableViewHeader; }
    std::shared_ptr<JVDeviceBindListViewModel> listViewModel();
    // Loads of a key's group that have come back.
    int loadsDone() const { return m_loadsDone; }
    int savesDone() const { return m_savesDone; }

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView&, long section) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long section) override;
    std::optional<bool> tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath& path) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    void tableView_commitEditingStyle_forRowAtIndexPath(UITableView&, UITableViewCellEditingStyle, const NSIndexPath& path) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;

private:
    void reloadDataSource(const std::string& devId, const std::string& dpId);
    void reloadListView(const Value& chosen);
    void multiControlGroupStatusChange(bool enable);
    void showGroup(bool afterSave);

    std::string m_devId, m_dpId, m_currentDpId;
    std::vector<JVDeviceBindSwitchModel> m_datas;
    std::shared_ptr<JVDeviceBindHeaderView> m_headerView;
    std::shared_ptr<JVDeviceBindTableViewHeader> m_tableViewHeader;
    std::shared_ptr<JVDeviceBindListViewModel> m_listViewModel;
    int m_loadsDone { 0 }, m_savesDone { 0 };
};
