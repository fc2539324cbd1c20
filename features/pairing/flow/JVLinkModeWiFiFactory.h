#pragma once
// The EZ and AP flows: the Wi-Fi step (4), a pairing token, then EZ goes
// straight to the search step (2) while AP first asks the user onto the
// device's hotspot (6); the kit's devices fill the result step (3).
//
// Checks before the token: a joined Wi-Fi network; EZ refuses a 5 GHz one
// unless the product works there. The hotspot step goes on only while the
// phone is on an open (password-less) network, the device's hotspot. A
// run that cannot start, and the countdown's end, open the failure page
// once; the kit's time-out report (1512) is left to the countdown.
//
// With the new interaction an EZ run also listens for Bluetooth devices
// in the background; when the user goes on from the Wi-Fi step while any
// were found, the Bluetooth flow takes the run with the typed Wi-Fi: one
// device at its progress step, several at its found list.
//
// Thread rule: main queue.

#include <memory>

#include "features/pairing/flow/JVActivatorVC.h"
#include "sdk/activator/JarvoSmartActivator.h"

class JVLinkModeWiFiFactory : public JVLinkModeFactory, public JarvoSmartActivatorDelegate {
    JV_CLASS(JVLinkModeWiFiFactory, JVLinkModeFactory)
public:
    ~JVLinkModeWiFiFactory() override;
    void start() override;
    void stop() override;

    virtual void activatorWifiNextAction(const std::string& ssid, const std::string& password);
    void nextStepAfterConnectDeviceWiFi();
    void searchDeviceFailure();

    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;

    std::shared_ptr<JVAActivatorWiFiPasswordView> wifiView() const { return m_wifiView; }
    std::shared_ptr<JVAActivatorSearchDeviceView> searchView() const { return m_searchView; }
    std::shared_ptr<JVAActivatorAddDeviceResultView> successView() const { return resultStep(); }

protected:
    // The token is in config(): AP asks onto the hotspot, EZ searches.
    virtual void tokenArrived();
    void gotoSearch();

private:
    void failOnce(const std::optional<NSError>& error);
    // The EZ flow's hand-over: true when found Bluetooth devices took the run.
    bool handOverToBluetooth();

    std::shared_ptr<JVAActivatorWiFiPasswordView> m_wifiView;
    std::shared_ptr<JVAActivatorSearchDeviceView> m_searchView;
    std::shared_ptr<JVAActivatorDeviceWiFiView> m_hotspotView;
    bool m_kitRunning { false };
    bool m_failed { false };
    bool m_savedPassword { false };
    bool m_discovering { false };
};

class JVLinkModeEZFactory : public JVLinkModeWiFiFactory {
    JV_CLASS(JVLinkModeEZFactory, JVLinkModeWiFiFactory)
public:
    int linkMode() const override { return JVLinkModeEZ; }
};

class JVLinkModeAPFactory : public JVLinkModeWiFiFactory {
    JV_CLASS(JVLinkModeAPFactory, JVLinkModeWiFiFactory)
public:
    int linkMode() const override { return JVLinkModeAP; }
};
