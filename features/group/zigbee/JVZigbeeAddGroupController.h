#pragma once
// JVZigbeeAddGroupController: the page that creates a Zigbee gateway's own
// group around one of its sub-devices, or changes the members of one. The
// gateway's sub-devices of the product are listed, online ones to choose
// (section 0), offline ones only shown (section 1). "Confirm" runs the
// save in the gateway (JVZigbeeGroupRun: removals, then additions), then
// uploads to the cloud the chosen devices less those the gateway failed
// to add; a new group is named and created first. Failures end in the
// result card; a successful save closes the page, a new group announced
// with kCreateGroupComplete.
//
//   auto page = JVZigbeeAddGroupController::initWithQuery(
//       Value::dict({ { "devId", "gw-1-1a" }, { "productId", "bulb.p" }, { "groupName", "Bulbs" } }));
//
// After a successful upload the members as uploaded are the page's new
// starting point, so a second save adds nothing twice. A failed upload is
// shown; the page then stays for another try (a new group's page closes,
// the group being made). One save runs at a time.
//
// Thread-safety: main thread. Blocks hold the page weakly.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/group/standard/JVAddGroupDeviceCell.h"
#include "features/group/zigbee/JVZigbeeGroupRun.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "uikit/base/JXBaseTableViewController.h"

class JVAddGroupResultView;
class UILabel;

class JVZigbeeAddGroupController : public JXBaseTableViewController, public JVAddGroupDeviceCellDelegate {
    JV_CLASS(JVZigbeeAddGroupController, JXBaseTableViewController)
public:
    static std::shared_ptr<JVZigbeeAddGroupController> initWithQuery(const Value& query);

    void viewDidLoad() override;
    void loadData();
    void confirmAction(JVNavigationBarItem& item);
    void didSelectCell_checked(JVAddGroupDeviceCell& cell, bool checked) override;

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    std::optional<std::string> titleForEmptyView() override;
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 72.0; }

    const std::string& groupId() const { return m_groupId; }
    bool isCreateGroup() const { return m_isCreateGroup; }
    bool isSaving() const { return m_saving; }
    const std::vector<JarvoSmartGroupDevListModel>& onlineDevices() const { return m_online; }
    const std::vector<JarvoSmartGroupDevListModel>& offlineDevices() const { return m_offline; }
    // Device ids, in the order chosen.
    const std::vector<std::string>& selectDevices() const { return m_select; }
    std::shared_ptr<JVZigbeeGroupRun> run() const { return m_run; }
    std::shared_ptr<JVAddGroupResultView> resultView() const { return m_resultView; }
    JVNavigationBarItemPtr confirmItem() const { return m_confirmItem; }

private:
    void showEntries(const std::vector<JarvoSmartGroupDevListModel>& list);
    void askName();
    void saveAction(const std::string& name);
    void runSave();
    void runFinished(const JVZigbeeGroupRun::Outcome& outcome);
    void upload(const JVZigbeeGroupRun::Outcome& outcome);
    void close();
    void stopWithError(const NSError& error);
    const JarvoSmartGroupDevListModel* entry(const std::string& devId) const;
    std::vector<JarvoSmartGroupDevListModel> entriesOf(const std::vector<JVZigbeeGroupNode>& nodes) const;

    std::string m_devId, m_groupId, m_productId, m_groupName;
    bool m_isCreateGroup { true };
    bool m_saving { false };
    std::shared_ptr<JarvoSmartGroup> m_smartGroup;
    std::vector<JarvoSmartGroupDevListModel> m_online, m_offline;
    std::vector<std::string> m_origin, m_select;
    std::shared_ptr<JVZigbeeGroupRun> m_run;
    std::shared_ptr<JVAddGroupResultView> m_resultView;
    std::shared_ptr<UILabel> m_tipsLabel;
    JVNavigationBarItemPtr m_confirmItem;
    std::shared_ptr<int> m_observerOwner = std::make_shared<int>(0);
};
