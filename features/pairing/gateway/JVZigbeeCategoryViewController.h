#pragma once
// JVZigbeeCategoryViewController: the sub-device categories a gateway can
// add, one row each, so the user picks what to pair under that gateway.
// Under a gateway a row opens the category's flow through it; without one
// the category's own pairing; in help mode the category's help guide in
// sub-device mode, which hands over to the gateway's sub-device radar.
// JVWifiGatewayCategoryViewController is the same page for Wi-Fi
// gateways (capability kind 0x4000).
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
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/base/JXBaseViewController.h"

class JVZigbeeCategoryViewController : public JXBaseViewController {
    JV_CLASS(JVZigbeeCategoryViewController, JXBaseViewController)
public:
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

private:
    void initData();

    std::string m_devId;
    std::vector<JVDeviceCategoryModel> m_subDeviceList;
    bool m_isGotoHelp { false };
    std::shared_ptr<UIScrollView> m_tableView;
    std::vector<std::shared_ptr<UIView>> m_rows;
};

class JVWifiGatewayCategoryViewController : public JVZigbeeCategoryViewController {
    JV_CLASS(JVWifiGatewayCategoryViewController, JVZigbeeCategoryViewController)
};
