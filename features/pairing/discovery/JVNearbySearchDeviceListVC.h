#pragma once
// JVNearbySearchDeviceListVC: the found devices by kind when the radar
// found more than one. Each group lists its entries, each with its
// picture from the cloud and its name, and a tick (Wi-Fi and sub-device
// groups all ticked and any number pickable; the other kinds pair one
// device at a time, so one pick per group), and its add button adds the
// ticked ones through the shared add context; the add page comes back
// here while devices still wait. Leaving resets the found devices nobody
// added and stops every technology but the meshes (mask 499), clearing
// the engine's cache.
//
// Thread rule: main thread only.

#include "features/pairing/discovery/JVNearbyDeviceAddContext.h"
#include "features/pairing/discovery/JVNearbyDeviceAddViewController.h"
#include "features/pairing/discovery/JVNearbyDeviceListHeaderView.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVNearbySearchDeviceListVC : public JXBaseViewController,
                                   public JVNavigationBarScreenProtocol,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public JVNearbyDeviceListHeaderViewDelegate,
                                   public JVNearbyDeviceAddContextDelegate,
                                   public JVNearbyDeviceAddViewControllerDelegate {
    JV_CLASS(JVNearbySearchDeviceListVC, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setUp(std::vector<JVSearchActivatorDeviceListModel> groups, JVSearchActivatorConfig config,
        std::shared_ptr<JVNearbyDeviceAddContext> context);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    const std::vector<JVSearchActivatorDeviceListModel>& deviceArray() const { return m_groups; }
    void addGroup(std::size_t index);
    // A tap on a device's row: its tick, one per group for kinds 1 to 8.
    void tapRow(std::size_t group, std::size_t row);

    static constexpr std::int64_t kStopOnLeaving = 499;

    void updateDevices_successArr_currentType_hasAdd(const std::vector<JVSearchActivatorDeviceListModel>& remaining,
        const JVActivatorDeviceModels& added, std::uint64_t kind, bool hasAdd) override;
    void contextDeviceUpdate(const JVActivatorDeviceModelPtr& entry) override;
    void resetUnbindDevices() override;

    // A group's title by the kind of its first device: Wi-Fi (HomeKit
    // too), gateways, Bluetooth (every Bluetooth and mesh kind), a
    // sub-device group by its first device's name.
    static std::string titleOfGroup(const JVSearchActivatorDeviceListModel& group);

    std::shared_ptr<UITableView> tableView() const { return m_tableView; }
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView& tableView, long section) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void headerView_didClickBtnWithModel(JVNearbyDeviceListHeaderView& header, const JVSearchActivatorDeviceListModel& group) override;

private:
    void reloadList();
    std::vector<JVSearchActivatorDeviceListModel> m_groups;
    std::vector<JVSearchActivatorDeviceListModel> m_original;
    // What a section's add left unticked: the context drops a whole Wi-Fi
    // section once one of it was added, so only this remembers them.
    std::vector<JVSearchActivatorDeviceListModel> m_leftUnticked;
    JVSearchActivatorConfig m_config;
    std::shared_ptr<JVNearbyDeviceAddContext> m_context;
    std::shared_ptr<UITableView> m_tableView;
};
