#pragma once
// JVDeviceSyncControlController: one device's multi-control status: a
// switch that turns its group on or off and a row naming the group's
// devices. It reads the device's group when it loads; flipping the switch
// sends the group's new state, and a refusal flips it back and says why.
//
//   auto page = std::make_shared<JVDeviceSyncControlController>();
//   page->setDevId(devId);
//   nav->pushViewController(page, true);
//
// The route "sync_control_status" (JVDeviceSyncControlModuleImpl) opens it,
// from the sync-group chooser's "Multi-control status" row.
//
// Thread-safety: main thread; blocks hold the page weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/group/linkage/service/JVDeviceSyncControlService.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "uikit/base/JXBaseTableViewController.h"

class UIImageView;
class UILabel;
class UISwitch;

class JVSyncControlItemCell : public UITableViewCell {
    JV_CLASS(JVSyncControlItemCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVSyncControlItemCell";
    // 0 the switch row, 1 the arrow row.
    unsigned type { 0 };
    std::string title;
    bool enableSync { false };
    std::function<void(bool on, JVSyncControlItemCell& cell)> block;

    JVSyncControlItemCell();
    void reloadData();
    void layoutSubviews() override;
    std::shared_ptr<UISwitch> switchButton() const { return m_switch; }

private:
    std::shared_ptr<UISwitch> m_switch;
    std::shared_ptr<UILabel> m_tips;
    std::shared_ptr<UIImageView> m_arrow;
};

class JVDeviceSyncControlController : public JXBaseTableViewController {
    JV_CLASS(JVDeviceSyncControlController, JXBaseTableViewController)
public:
    void setDevId(const std::string& devId) { m_devId = devId; }
    const std::string& devId() const { return m_devId; }
    void viewDidLoad() override;

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    long tableView_numberOfRowsInSection(UITableView&, long) override { return m_info ? 2 : 0; }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 56.0; }

    const std::optional<JVDeviceSyncControlInfoModel>& info() const { return m_info; }

private:
    std::string m_devId;
    std::optional<JVDeviceSyncControlInfoModel> m_info;
    // Switch flips made, to know the latest one: answers may come back out of order.
    std::uint64_t m_flips { 0 };
};
