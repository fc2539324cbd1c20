#pragma once
// The member page of a standard (Wi-Fi) group: the home's candidates with
// the group's members checked; "Confirm" saves the checked devices as the
// group's members and closes the page. A group keyed by data-point codes
// ("standard" in its model) uses the code-group calls, any other the
// product-group calls; the group's own kind decides, so the cloud never
// gets a call that does not fit the group.
//
//   auto page = JVAddGroupDeviceViewController::initWithQuery(
//       Value::dict({ { "groupId", "1001" }, { "productId", "lamp.p" }, { "groupName", "Lights" } }));
//   top->presentViewController(JVNavigationController::initWithRootViewController(page), true, nullptr);
//
// Only editing is built: a query without "groupId" (a new group around
// "devId") shows the empty page. Entries share a selection slot by their
// gwId; nothing checked refuses to save. Failures are shown and leave the
// page as it was, for another try.
//
// Thread-safety: main thread. Blocks hold the page weakly.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/group/standard/JVAddGroupDeviceCell.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "uikit/base/JXBaseTableViewController.h"

class UILabel;

class JVAddGroupDeviceViewController : public JXBaseTableViewController, public JVAddGroupDeviceCellDelegate {
    JV_CLASS(JVAddGroupDeviceViewController, JXBaseTableViewController)
public:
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

    const std::string& groupId() const { return m_groupId; }
    bool isStandard() const { return m_isStandard; }
    const std::vector<JarvoSmartGroupDevListModel>& entries() const { return m_entries; }
    // The member list Confirm sends: the devIds of the checked entries.
    std::vector<std::string> memberList() const;
    JVNavigationBarItemPtr confirmItem() const { return m_confirmItem; }
    std::shared_ptr<UILabel> tipsLabel() const { return m_tipsLabel; }

private:
    void showEntries(const std::vector<JarvoSmartGroupDevListModel>& list);

    std::string m_devId, m_groupId, m_productId, m_groupName;
    bool m_isStandard { false };
    std::shared_ptr<JarvoSmartGroup> m_smartGroup;
    std::map<std::string, JarvoSmartGroupDevListModel> m_selectDevices;
    std::vector<JarvoSmartGroupDevListModel> m_entries;
    std::shared_ptr<UILabel> m_tipsLabel;
    JVNavigationBarItemPtr m_confirmItem;
};
