#pragma once
// The data-point sync pages of one main device: the list of its main and
// linked devices (asked for again each time it shows), with a swipe to
// unlink and "add" opening the chooser; and the chooser of the devices the
// cloud offers, within the room left (a main device links at most three).
//
//   auto list = std::make_shared<JVDeviceSyncListViewController>();
//   list->setDevId(devId);
//   nav->pushViewController(list, true);
//
// The chooser closes only after the cloud took the save; a refused save
// keeps it open with the picks. One save or delete runs at a time.
//
// Thread-safety: main thread; blocks hold the pages weakly.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/group/linkage/service/JVDeviceSyncService.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseTableViewController.h"

class UIButton;

// One row: a device of a link, with its facts from the home cache.
struct JVDeviceSyncListModel {
    bool isMainDevice { false };
    std::string devId;
    std::string parentId;
    std::string iconURL;
    std::string deviceName;
    std::string roomName;
    bool isRelate { false };
    bool isSelected { false };

    static JVDeviceSyncListModel fromDevice(const std::string& devId);
};

class JVDeviceSyncListViewController : public JXBaseTableViewController {
    JV_CLASS(JVDeviceSyncListViewController, JXBaseTableViewController)
public:
    static constexpr std::size_t kLinkLimit = 3;

    void setDevId(const std::string& devId) { m_devId = devId; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadLinks();
    void addAction();

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    long numberOfSectionsInTableView(UITableView&) override { return m_linked.empty() ? 1 : 2; }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& table, long section) override;
    std::optional<bool> tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath& path) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    void tableView_commitEditingStyle_forRowAtIndexPath(UITableView&, UITableViewCellEditingStyle, const NSIndexPath& path) override;

    const std::string& mainDevId() const { return m_mainDevId; }
    const std::vector<JVDeviceSyncListModel>& linked() const { return m_linked; }
    bool loaded() const { return m_loaded; }
    std::shared_ptr<JVDeviceSyncService> syncService();

private:
    std::string m_devId, m_mainDevId;
    std::vector<JVDeviceSyncListModel> m_linked;
    void loadEnded();
    void dropLinkedRow(const std::string& devId);

    bool m_loaded { false };
    bool m_needLoading { true };
    bool m_busy { false };
    std::shared_ptr<UIButton> m_addButton;
    std::shared_ptr<JVDeviceSyncService> m_service;
};

class JVDeviceSyncSelectListViewController : public JXBaseTableViewController {
    JV_CLASS(JVDeviceSyncSelectListViewController, JXBaseTableViewController)
public:
    void setMainDevId(const std::string& id) { m_mainDevId = id; }
    void setCanSelectCount(std::size_t count) { m_canSelectCount = count; }
    void viewDidLoad() override;
    void saveAction(JVNavigationBarItem&);

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    std::optional<std::string> titleForEmptyView() override;
    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_items.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 72.0; }
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;

    const std::vector<JVDeviceSyncListModel>& items() const { return m_items; }
    // Picked device ids in picking order.
    const std::vector<std::string>& picked() const { return m_picked; }
    bool loaded() const { return m_loaded; }
    bool isSaving() const { return m_saving; }

private:
    std::string m_mainDevId;
    std::size_t m_canSelectCount { 0 };
    std::vector<JVDeviceSyncListModel> m_items;
    std::vector<std::string> m_picked;
    bool m_loaded { false };
    bool m_saving { false };
    JVNavigationBarItemPtr m_saveItem;
    std::shared_ptr<JVDeviceSyncService> m_service;
};
