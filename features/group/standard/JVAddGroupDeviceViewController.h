#pragma once
// The page that creates a standard (Wi-Fi) group around a device, or
// changes the members of one: the home's candidates with the members
// checked; "Confirm" saves the checked devices as the members (editing) or
// asks for a name and creates the group with them (creating). A group keyed
// by data-point codes ("standard") uses the code-group calls, any other the
// product-group calls; the group's own kind decides, so the cloud never
// gets a call that does not fit the group. A new group is of the code kind
// only for a plain Wi-Fi light while the remote switch
// "jv_standard_group_switch" allows it.
//
//   auto page = JVAddGroupDeviceViewController::initWithQuery(
//       Value::dict({ { "devId", "lamp-1" }, { "productId", "lamp.p" }, { "groupName", "Lamp group" } }));
//   top->presentViewController(JVNavigationController::initWithRootViewController(page), true, nullptr);
//
// The selection is keyed by device id: two sub-devices of one gateway are
// two members. One save runs at a time; Confirm meanwhile does nothing.
// Failures are shown and leave the page as it was, for another try. A new
// group is announced with kCreateGroupComplete ({"group": id} as a
// JVNotificationPayload) once the page has closed.
//
// Thread-safety: main thread. Blocks hold the page weakly.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/group/standard/JVAddGroupDeviceCell.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/base/api/JVResendableWrite.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "uikit/base/JXBaseTableViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVConfigObject;
class JarvoSmartDeviceModel;
class UILabel;

inline constexpr const char* kCreateGroupComplete = "kCreateGroupComplete";

class JVAddGroupDeviceViewController : public JXBaseTableViewController, public JVAddGroupDeviceCellDelegate {
    JV_CLASS(JVAddGroupDeviceViewController, JXBaseTableViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static std::shared_ptr<JVAddGroupDeviceViewController> initWithQuery(const Value& query);

    void viewDidLoad() override;
    void loadData();
    void confirmAction(JVNavigationBarItem& item);
    void didSelectCell_checked(JVAddGroupDeviceCell& cell, bool checked) override;

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    std::optional<std::string> titleForEmptyView() override;
    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_entries.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 80.0; }

    // Whether a new group around this device is of the code kind: only a
    // plain (type 0) light of category "dj", or a standard-schema device
    // that is one, and only while the remote switch is on.
    static bool standardModeForDevice(const JarvoSmartDeviceModel* device, bool switchOn);

    const std::string& groupId() const { return m_groupId; }
    bool isCreating() const { return m_groupId.empty(); }
    bool isSaving() const { return m_saving; }
    // True from a group add whose answer did not come until the next answer.
    bool addOutcomeUnknown() const { return m_addGroup.outcomeUnknown(); }
    bool isStandard() const { return m_isStandard; }
    const std::vector<JarvoSmartGroupDevListModel>& entries() const { return m_entries; }
    // The member list Confirm sends: the devIds of the checked entries.
    std::vector<std::string> memberList() const;
    JVNavigationBarItemPtr confirmItem() const { return m_confirmItem; }
    std::shared_ptr<UILabel> tipsLabel() const { return m_tipsLabel; }

private:
    void showEntries(const std::vector<JarvoSmartGroupDevListModel>& list);
    void askName();
    void saveAction(const std::string& name);
    void saveFailed(const NSError& error);
    std::int64_t homeIdForNewGroup() const;

    std::string m_devId, m_groupId, m_productId, m_groupName;
    bool m_isStandard { false };
    std::shared_ptr<JarvoSmartGroup> m_smartGroup;
    // By device id, in selection order.
    std::vector<std::string> m_selectOrder;
    std::map<std::string, JarvoSmartGroupDevListModel> m_selectDevices;
    std::shared_ptr<JVConfigObject> m_configObject;
    bool m_saving { false };
    JVResendableWrite m_addGroup;
    // The name the last add sent, offered again after a lost answer.
    std::string m_sentName;
    std::vector<JarvoSmartGroupDevListModel> m_entries;
    std::shared_ptr<UILabel> m_tipsLabel;
    JVNavigationBarItemPtr m_confirmItem;
};
