#pragma once
// JVIndicatorLightViewController: the pairing guide, a web page that asks
// what the device's light does and so picks the pairing mode. The page can
// reach exactly four actions (the web container's table; a trusted page
// only): EZ, AP, the camera's QR mode, and Bluetooth. Opened
//   - as help from inside a running flow (go-back mode): a Wi-Fi action
//     closes it and the flow underneath carries on;
//   - by the failure page: a Wi-Fi action opens the product's flow page in
//     that mode over it;
//   - for a gateway's sub-devices: a Wi-Fi action opens the gateway's
//     sub-device radar.
// The Bluetooth action opens the Bluetooth pairing page in every mode.
//
//   auto guide = JVIndicatorLightViewController::make(url, product);
//   nav->pushViewController(guide, true);
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "features/pairing/model/JVPairingModels.h"
#include "uikit/web/JXWebViewController.h"

class JVIndicatorLightViewController : public JXWebViewController {
    JV_CLASS(JVIndicatorLightViewController, JXWebViewController)
public:
    JVIndicatorLightViewController() : JVIndicatorLightViewController(std::string()) { }
    explicit JVIndicatorLightViewController(std::string url);
    static std::shared_ptr<JVIndicatorLightViewController> make(std::string url, JVDeviceCategoryModel product);

    void setGoBack(bool goBack) { m_goBack = goBack; }
    bool goBack() const { return m_goBack; }
    // Sub-device mode: the gateway whose sub-devices a Wi-Fi action searches.
    void setSubDeviceGateway(std::string gwId) { m_gwId = std::move(gwId); }
    bool isAddDevice() const { return m_isAddDevice; }
    // The status bar goes with the page as it leaves back to a flow.
    bool statusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden);
    bool prefersStatusBarHidden() const override { return m_statusBarHidden; }

    void pushActivatorEZModeView(long number, const Value& parameters) override;
    void pushActivatorAPModeView(long number, const Value& parameters) override;
    void pushActivatorQCModeView(long number, const Value& parameters);
    void pushBLEActivatorView(long number, const Value& parameters) override;

private:
    void pushPasswordViewWithMode(int linkMode);
    void openFlow(int linkMode);

    JVDeviceCategoryModel m_product;
    std::string m_gwId;
    bool m_goBack { false };
    bool m_isAddDevice { false };
    bool m_statusBarHidden { false };
};
