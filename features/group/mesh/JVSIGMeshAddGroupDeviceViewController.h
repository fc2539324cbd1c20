#pragma once
// The page that creates a SIG mesh group or changes its members: the
// group's members above ("jv_mesh_ble_have_add"), the home's other SIG mesh
// nodes of the group's product category below ("jv_mesh_ble_can_add"); a
// tap moves an online node across, an offline one cannot be managed.
// Confirm creates the group first when there is none (a free address from
// the cloud, 0x4000 higher for SIG, and a name), then runs the changes node
// after node (JVMeshGroupRun over JVSIGMeshGroupRoad), showing "i / n", and
// ends closed, or with the failed nodes and why listed.
//
//   auto page = JVSIGMeshAddGroupDeviceViewController::initWithQuery(
//       Value::dict({ { "groupId", "" }, { "pcc", "1101" }, { "groupName", "" } }));
//
// One confirm at a time: Confirm does nothing while a creation or a run
// is under way. Leaving the page gives the road's delegate roles back.
//
// Thread-safety: main thread. Blocks hold the page weakly.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/group/mesh/JVMeshGroupRun.h"
#include "features/group/standard/JVAddGroupDeviceCell.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseTableViewController.h"

class JarvoSmartDeviceModel;
class JVAddGroupResultView;
class JVMeshGroupCloud;
class JVSIGMeshGroupRoad;
class UILabel;

class JVSIGMeshAddGroupDeviceViewController : public JXBaseTableViewController, public JVAddGroupDeviceCellDelegate {
    JV_CLASS(JVSIGMeshAddGroupDeviceViewController, JXBaseTableViewController)
public:
    static constexpr std::uint64_t kSigMeshNode = 12;

    static std::shared_ptr<JVSIGMeshAddGroupDeviceViewController> initWithQuery(const Value& query);
    ~JVSIGMeshAddGroupDeviceViewController() override;

    // The home's nodes that may be in a group of category `pcc`: SIG mesh
    // nodes of that category; a new group takes no virtual node.
    static std::vector<std::string> candidates(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        const std::string& pcc, bool creating);
    // The text a failure code is shown with.
    static std::string failureText(int code);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void loadData();
    void confirmAction(JVNavigationBarItem& item);
    void didSelectCell_checked(JVAddGroupDeviceCell& cell, bool checked) override;

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    std::optional<std::string> titleForEmptyView() override;
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 80.0; }
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& table, long section) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long) override { return 36.0; }

    const std::string& groupId() const { return m_groupId; }
    bool isBusy() const { return m_busy; }
    const std::vector<std::string>& selectDevices() const { return m_select; }
    const std::vector<std::string>& unSelectDevices() const { return m_unselect; }
    JVNavigationBarItemPtr confirmItem() const { return m_confirmItem; }
    std::shared_ptr<UILabel> progressLabel() const { return m_progressLabel; }
    std::shared_ptr<JVAddGroupResultView> failureView() const { return m_failureView; }
    std::shared_ptr<JVMeshGroupRun> run() const { return m_run; }

private:
    void showLists(const std::vector<std::string>& members);
    void refreshConfirm();
    void createGroup();
    void saveNewGroup(const std::string& name, std::int64_t address);
    void startRun();
    void runEnded(const JVMeshGroupRun::Outcome& outcome);
    void close(bool openedNewGroup);
    std::string meshId() const;

    std::string m_groupId, m_productId, m_groupName, m_pcc;
    bool m_created { false };
    bool m_busy { false };
    std::vector<std::string> m_select, m_unselect, m_cloudSelect, m_cloudUnselect;
    std::shared_ptr<JVMeshGroupCloud> m_cloud;
    std::shared_ptr<JVSIGMeshGroupRoad> m_road;
    std::shared_ptr<JVMeshGroupRun> m_run;
    std::shared_ptr<UILabel> m_tipsLabel, m_progressLabel;
    std::shared_ptr<JVAddGroupResultView> m_failureView;
    JVNavigationBarItemPtr m_confirmItem;
};
