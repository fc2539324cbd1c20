#pragma once
// JVDeviceSyncControlListController: the sync-group chooser the route
// "sync_control" presents for one device: its own multi-control group,
// the home's other groups and the free devices; the user ticks one (or
// none) and saves, which moves the device with one change call and closes
// the page. Back with an unsaved change asks whether to save.
//
//   auto page = std::make_shared<JVDeviceSyncControlListController>();
//   page->setDevId("demo-switch-0001");
//   top->presentViewController(JVNavigationController::initWithRootViewController(page), true);
//
// A failed save keeps the page and the tick, and offers the save again;
// the page closes only after a successful one. One save runs at a time.
//
// A device that has a group finds its multi-control status under the
// list ("Multi-control status", the route "sync_control_status").
//
// Thread-safety: main thread; blocks hold the page weakly.

#include <memory>
#include <string>

#include "features/group/linkage/chooser/JVSyncControlChooserState.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseTableViewController.h"

class JVDeviceSyncControlListController : public JXBaseTableViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVDeviceSyncControlListController, JXBaseTableViewController)
public:
    void setDevId(const std::string& devId) { m_devId = devId; }
    const std::string& devId() const { return m_devId; }

    void viewDidLoad() override;
    void saveSyncControl();
    void saveAction(JVNavigationBarItem&) { saveSyncControl(); }
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    long tableView_numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& table, long section) override;
    // A device that has a group: its status page, under the list.
    std::optional<double> tableView_heightForFooterInSection(UITableView&, long) override;
    std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView& table, long section) override;

    bool loaded() const { return m_loaded; }
    bool isSaving() const { return m_saving; }
    const JVSyncControlChooserState& state() const { return m_state; }
    JVNavigationBarItemPtr saveItem() const { return m_rightItem; }

private:
    void showState();
    void updateSaveItem();
    void dismiss();
    bool showsStatusRow() const;

    std::string m_devId;
    JVSyncControlChooserState m_state;
    bool m_loaded { false };
    bool m_saving { false };
    JVNavigationBarItemPtr m_rightItem;
};
