#pragma once
// JVZigbeeCategoryViewController: the sub-device categories a gateway can
// add, one row each, so the user picks what to pair under that gateway.
// Under a gateway a row opens the category's flow through it; without one
// the category's own pairing; in help mode the category's help guide in
// sub-device mode, which hands over to the gateway's sub-device radar.
// JVWifiGatewayCategoryViewController is the same page for Wi-Fi
// gateways (capability kind 0x4000).
//
// The list is a grouped table of two sections: the first has no rows and
// keeps 50 points of air on a page without a gateway, the second lists
// the categories under a 20-point header.
//
//   auto page = std::make_shared<JVZigbeeCategoryViewController>();
//   page->setDevId(gwId);
//   page->setSubDeviceList(categories);
//   nav->pushViewController(page, true);
//
// Thread rule: main queue.

#include <memory>
#include <string>
#include <vector>

#include "features/pairing/model/JVPairingModels.h"
#include "uikit/base/JXBaseTableViewController.h"

class JVZigbeeCategoryViewController : public JXBaseTableViewController {
    JV_CLASS(JVZigbeeCategoryViewController, JXBaseTableViewController)
public:
    JVZigbeeCategoryViewController() { setTableViewStyle(UITableViewStyle::Grouped); }
    // Before the page loads.
    void setDevId(std::string devId) { m_devId = std::move(devId); }
    void setSubDeviceList(std::vector<JVDeviceCategoryModel> list) { m_subDeviceList = std::move(list); }
    void setIsGotoHelp(bool help) { m_isGotoHelp = help; }
    const std::string& devId() const { return m_devId; }
    const std::vector<JVDeviceCategoryModel>& subDeviceList() const { return m_subDeviceList; }
    bool isGotoHelp() const { return m_isGotoHelp; }

    // The page's title key: help, a gateway's sub-devices, or Zigbee devices.
    std::string titleKey() const;
    // The help address of a category: its 433 MHz or Zigbee sub-device
    // help for those first link modes, none for the others.
    static std::string helpUrl(const JVDeviceCategoryModel& category);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void didSelectRow(std::size_t row);

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    long numberOfSectionsInTableView(UITableView& table) override;
    long tableView_numberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& table, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& table, long section) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;

private:
    void initData();

    std::string m_devId;
    std::vector<JVDeviceCategoryModel> m_subDeviceList;
    bool m_isGotoHelp { false };
};

class JVWifiGatewayCategoryViewController : public JVZigbeeCategoryViewController {
    JV_CLASS(JVWifiGatewayCategoryViewController, JVZigbeeCategoryViewController)
};
