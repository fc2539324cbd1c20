#pragma once
// JVMeshAddGroupPage: what the two mesh cloud groups' pages share (the
// SIG mesh's and the proprietary mesh's): the group's members above
// ("jv_mesh_ble_have_add"), the home's other nodes of the group's product
// category below ("jv_mesh_ble_can_add"); a tap moves an online node
// across, an offline one cannot be managed. Confirm creates the group first
// when there is none (a free address from the cloud and a name), then runs
// the changes node after node (JVMeshGroupRun over the kind's road),
// showing "i / n", and ends closed, or with the failed nodes and why listed.
// The kind's page says which nodes may join, which road reaches them and
// how addresses are counted.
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

#include "features/group/mesh/JVBleMeshAddGroupDeviceCell.h"
#include "features/group/mesh/JVMeshGroupRun.h"
#include "features/group/mesh/JVMeshNodeChooser.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseTableViewController.h"

class JarvoSmartDeviceModel;
class JVBleMeshGroupFailureView;
class JVMeshGroupCloud;
class JVBleMeshEditProcessView;
class UILabel;

class JVMeshAddGroupPage : public JXBaseTableViewController,
                           public JVNavigationBarScreenProtocol {
    JV_CLASS(JVMeshAddGroupPage, JXBaseTableViewController)
public:
    ~JVMeshAddGroupPage() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void loadData();
    void confirmAction(JVNavigationBarItem& item);
    // A row tapped moves its node to the other list (an offline one stays).
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    // Back with unsaved changes asks to save or discard them; back from a
    // group left without members offers to delete it.
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    std::optional<std::string> titleForEmptyView() override;
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return JVBleMeshAddGroupDeviceCell::kHeight; }
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& table, long section) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long) override { return 36.0; }

    const std::string& groupId() const { return m_groupId; }
    bool isBusy() const { return m_busy; }
    const std::vector<std::string>& selectDevices() const { return m_chooser.members(); }
    const std::vector<std::string>& unSelectDevices() const { return m_chooser.others(); }
    JVNavigationBarItemPtr confirmItem() const { return m_confirmItem; }
    std::shared_ptr<UILabel> progressLabel() const { return m_progressLabel; }
    std::shared_ptr<JVBleMeshGroupFailureView> failureView() const { return m_failureView; }
    std::shared_ptr<JVMeshGroupRun> run() const { return m_run; }

protected:
    // Reads "groupId", "productId", "groupName" and "pcc".
    void takeQuery(const Value& query);

    // What the kind decides.
    virtual bool sigMesh() const = 0;
    virtual std::vector<std::string> candidateIds(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        const std::string& pcc, bool creating) const = 0;
    // The address a node's answers name.
    virtual std::uint32_t nodeAddress(const std::string& nodeId) const = 0;
    virtual std::shared_ptr<JVMeshGroupEditorRoad> makeRoad(std::int64_t groupId) = 0;
    virtual double stepSeconds() const = 0;
    // Tells the nodes to forget a group that is being deleted; nothing by default.
    virtual void forgetGroupInNodes(std::int64_t groupId) { (void)groupId; }

    std::shared_ptr<JVMeshGroupCloud> cloud() const { return m_cloud; }

private:
    std::vector<JVMeshGroupNode> nodesOf(const std::vector<std::string>& ids) const;
    void showLists(const std::vector<std::string>& members);
    void refreshConfirm();
    void createGroup();
    void saveNewGroup(const std::string& name, std::int64_t address);
    void startRun();
    void runEnded(const JVMeshGroupRun::Outcome& outcome);
    void close(bool openedNewGroup);
    void deleteGroup();
    std::string meshId() const;

    std::string m_groupId, m_productId, m_groupName, m_pcc;
    bool m_created { false };
    bool m_busy { false };
    JVMeshNodeChooser m_chooser;
    std::shared_ptr<JVMeshGroupCloud> m_cloud;
    std::shared_ptr<JVMeshGroupEditorRoad> m_road;
    std::shared_ptr<JVMeshGroupRun> m_run;
    std::shared_ptr<UILabel> m_tipsLabel, m_progressLabel;
    std::shared_ptr<JVBleMeshEditProcessView> m_progressView;
    std::shared_ptr<JVBleMeshGroupFailureView> m_failureView;
    JVNavigationBarItemPtr m_confirmItem;
};
