#pragma once
// JVWifiPasswordVC: the Wi-Fi name and password on a screen of their own,
// presented by the nearby radar in its own navigation stack. Its Next and
// its cancel item each close the screen and then report once: the
// network and password, or an empty configuration marked cancelled.
// Passwords longer than the devices take are refused as the flows refuse
// them.
//
// Thread rule: main queue.

#include <memory>

#include "features/pairing/flow/JVPairingStepViews.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"
#include "uikit/base/JXBaseViewController.h"

class JVWifiPasswordVCDelegate {
public:
    virtual ~JVWifiPasswordVCDelegate() = default;
    virtual void wifiPassword_fromCancle(const JVSearchActivatorConfig& config, bool cancelled) = 0;
};

class JVWifiPasswordVC : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVWifiPasswordVC, JXBaseViewController)
public:
    void setDelegate(std::weak_ptr<JVWifiPasswordVCDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JVAActivatorWiFiPasswordView> wifiView();

    void viewDidLoad() override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    void activatorWifiNextAction(const std::string& ssid, const std::string& password);

private:
    void closeAndReport(JVSearchActivatorConfig config, bool cancelled);

    std::weak_ptr<JVWifiPasswordVCDelegate> m_delegate;
    std::shared_ptr<JVAActivatorWiFiPasswordView> m_wifiView;
    bool m_reported { false };
};
