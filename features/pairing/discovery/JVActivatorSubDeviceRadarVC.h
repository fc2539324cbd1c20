#pragma once
// JVActivatorSubDeviceRadarVC: the radar for the sub-devices of one
// gateway. Pushed on its own with the gateway's device id, it searches
// with the sub-device technology alone (whatever the phone's Wi-Fi and
// Bluetooth), for 600 s on the platform clock before its time-out alert;
// the gateway pairs what joins, so Next ("done") hands every found
// sub-device straight to the add page to be named and placed. Until
// something is found, its help line opens the gateway's sub-device help
// list (JVActivatorSubDeviceContext).
//
//   auto page = std::make_shared<JVActivatorSubDeviceRadarVC>();
//   page->setGwDevId(gatewayId);
//   nav->pushViewController(page, true);
//
// Thread rule: main thread only.

#include "features/pairing/discovery/JVNearbyDeviceRadarViewController.h"

class JVActivatorSubDeviceContext;

class JVActivatorSubDeviceRadarVC : public JVNearbyDeviceRadarViewController {
    JV_CLASS(JVActivatorSubDeviceRadarVC, JVNearbyDeviceRadarViewController)
public:
    static constexpr double kSubDeviceTimeoutSeconds = 600;

    void setGwDevId(std::string gwDevId) { m_gwDevId = std::move(gwDevId); }
    const std::string& gwDevId() const { return m_gwDevId; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Back to the gateway's panel when it is in the stack, else one page.
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    void searchStart() override;
    void gotoNext() override;
    // The help line: the gateway's sub-device help list.
    void checkEnableRadarDevices() override;

protected:
    double timeoutSeconds() const override { return kSubDeviceTimeoutSeconds; }
    bool searchesOnItsOwn() const override { return true; }
    void radarViewDisplayHandle() override;

private:
    std::string m_gwDevId;
    std::shared_ptr<JVActivatorSubDeviceContext> m_subDeviceContext;
};
