#pragma once
// JVZigbeePairController: the page on which a user chooses which other
// sub-devices of a Zigbee device's gateway share its gateway-local group
// (route "zigbee_pair": "devId", "localId", "categoryCode"). The device
// itself is always in the group and never listed. "Confirm" runs the
// change in the gateway (JVZigbeeGroupRun: removals, then additions, MQTT
// 202/203 through the device's gateway, 10 s per node), then uploads the
// partners to the cloud ("jarvo.m.device.group.relations.save") and posts
// kZigbeePairSuccessNotification.
//
//   auto page = JVZigbeePairController::initWithQuery(
//       Value::dict({ { "devId", "sub-1a" }, { "localId", "7" }, { "categoryCode", "dj" } }));
//
// A device with no partner must get one before a save. When the gateway
// could not add the device itself nothing is uploaded and the page says
// which partners the gateway already took out, so the user can add them
// again. Partners the gateway failed to remove stay partners in the cloud,
// as they stay in the gateway. After an upload the saved partners are where
// the next save starts, so a second save adds nothing twice. One save runs
// at a time.
//
// Thread-safety: main thread. Blocks hold the page weakly.

#include <memory>
#include <string>
#include <vector>

#include "features/group/standard/JVAddGroupDeviceCell.h"
#include "features/group/zigbee/JVZigbeeGroupRun.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseTableViewController.h"

class JVAddGroupResultView;
class JarvoSmartRequest;
class UILabel;

inline constexpr const char* kZigbeePairSuccessNotification = "kZigbeePairSuccessNotification";

class JVZigbeePairController : public JXBaseTableViewController, public JVAddGroupDeviceCellDelegate {
    JV_CLASS(JVZigbeePairController, JXBaseTableViewController)
public:
    static std::shared_ptr<JVZigbeePairController> initWithQuery(const Value& query);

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

    bool isSaving() const { return m_saving; }
    const std::vector<JarvoSmartGroupDevListModel>& onlineDevices() const { return m_online; }
    const std::vector<JarvoSmartGroupDevListModel>& offlineDevices() const { return m_offline; }
    // Device ids: the group as loaded (or last saved), and the choice.
    const std::vector<std::string>& origionDevices() const { return m_origin; }
    const std::vector<std::string>& selectDevices() const { return m_select; }
    std::shared_ptr<JVZigbeeGroupRun> run() const { return m_run; }
    std::shared_ptr<JVAddGroupResultView> resultView() const { return m_resultView; }
    JVNavigationBarItemPtr confirmItem() const { return m_confirmItem; }

private:
    void showEntries(const std::vector<JarvoSmartGroupDevListModel>& list);
    void runFinished(const JVZigbeeGroupRun::Outcome& outcome);
    void upload(const JVZigbeeGroupRun::Outcome& outcome);
    void stopWithError(const NSError& error);
    void close();
    const JarvoSmartGroupDevListModel* entry(const std::string& devId) const;
    std::vector<JarvoSmartGroupDevListModel> entriesOf(const std::vector<JVZigbeeGroupNode>& nodes) const;

    std::string m_devId, m_localId, m_categoryCode;
    std::string m_gatewayId;
    std::int64_t m_homeId { 0 };
    bool m_saving { false };
    bool m_hasCurrent { false };
    JarvoSmartGroupDevListModel m_current;
    std::vector<JarvoSmartGroupDevListModel> m_online, m_offline;
    std::vector<std::string> m_origin, m_select;
    std::vector<JVZigbeeGroupNode> m_removals;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::shared_ptr<JVZigbeeGroupRun> m_run;
    std::shared_ptr<JVAddGroupResultView> m_resultView;
    std::shared_ptr<UILabel> m_tipsLabel;
    JVNavigationBarItemPtr m_confirmItem;
    std::shared_ptr<int> m_observerOwner = std::make_shared<int>(0);
};
