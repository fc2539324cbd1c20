#pragma once
// The editor of one local group address of a Bluetooth mesh, opened from a
// mesh panel: no cloud group, the membership lives in the nodes only. It
// asks the mesh who holds the address (3 s for the answers), lists the
// members above and the other nodes that may join below, and on Confirm
// tells each changed node, one at a time (removals first, 5 s per step,
// each step its own timer), then closes or lists the nodes that failed.
//
// The panel's device decides the mesh: type 12 the SIG mesh
// (JVSIGMeshLocalGroupRoad), any other the proprietary mesh
// (JVBleMeshGroupRoad: over the link, else the gateway's raw frames).
//
//   auto editor = JVBleMeshGroupHandleViewController::initWithQuery(Value::dict(
//       { { "localId", "8001" }, { "vendorIds", "0108,FF08" }, { "devId", "lamp-1" } }));
//
// One run at a time; leaving gives the road's delegate roles back.
//
// Thread-safety: main thread. Blocks hold the editor weakly.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/group/mesh/JVBleMeshAddGroupDeviceCell.h"
#include "features/group/mesh/JVMeshGroupRun.h"
#include "features/group/mesh/JVMeshNodeChooser.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseTableViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartDeviceModel;
class JVBleMeshGroupFailureView;
class JVBleMeshGroupRoad;
class JVSIGMeshLocalGroupRoad;
class NSTimer;
class JVBleMeshEditProcessView;
class UILabel;

class JVBleMeshGroupHandleViewController : public JXBaseTableViewController {
    JV_CLASS(JVBleMeshGroupHandleViewController, JXBaseTableViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr std::uint64_t kMeshNode = 6;
    static constexpr std::uint64_t kSigMeshNode = 12;
    static constexpr double kQuerySeconds = 3.0;
    static constexpr double kStepSeconds = 5.0;

    static std::shared_ptr<JVBleMeshGroupHandleViewController> initWithQuery(const Value& query);
    ~JVBleMeshGroupHandleViewController() override;

    // The home's nodes that may hold the address, for the panel device's
    // type: a product code equal to a vendor id, or ending in the two
    // characters after a vendor id's "ff"; on a SIG mesh the vendor id's
    // characters 2-3 and 0 alike and the digits at 1 sharing a bit. Virtual
    // nodes never; each node once.
    static std::vector<std::string> candidates(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        const std::vector<std::string>& vendorIds, std::uint64_t currentType);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void syncFinish();
    void confirmAction(JVNavigationBarItem& item);
    // A row tapped moves its node to the other list (an offline one stays).
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    std::optional<std::string> titleForEmptyView() override;
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return JVBleMeshAddGroupDeviceCell::kHeight; }
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& table, long section) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long) override { return 36.0; }

    bool sigMesh() const { return m_currentType == kSigMeshNode; }
    bool querying() const { return bool(m_syncTimer); }
    bool isBusy() const { return m_run && m_run->running(); }
    const std::vector<std::string>& selectDevices() const { return m_chooser.members(); }
    const std::vector<std::string>& unSelectDevices() const { return m_chooser.others(); }
    JVNavigationBarItemPtr confirmItem() const { return m_confirmItem; }
    std::shared_ptr<UILabel> progressLabel() const { return m_progressLabel; }
    std::shared_ptr<JVBleMeshGroupFailureView> failureView() const { return m_failureView; }
    std::shared_ptr<JVMeshGroupRun> run() const { return m_run; }

private:
    void initData();
    void memberHeard(const std::string& devId);
    void refreshConfirm();
    void runEnded(const JVMeshGroupRun::Outcome& outcome);
    void closeRoads();
    void dismiss();

    std::string m_localId;
    std::uint32_t m_group { 0 };
    std::vector<std::string> m_vendorIds;
    std::uint64_t m_currentType { 0 };
    std::vector<std::string> m_candidates;
    JVMeshNodeChooser m_chooser;
    std::shared_ptr<JVBleMeshGroupRoad> m_bleRoad;
    std::shared_ptr<JVSIGMeshLocalGroupRoad> m_sigRoad;
    std::shared_ptr<JVMeshGroupRun> m_run;
    std::shared_ptr<NSTimer> m_syncTimer;
    std::shared_ptr<UILabel> m_tipsLabel, m_progressLabel;
    std::shared_ptr<JVBleMeshEditProcessView> m_progressView;
    std::shared_ptr<JVBleMeshGroupFailureView> m_failureView;
    JVNavigationBarItemPtr m_confirmItem;
};
