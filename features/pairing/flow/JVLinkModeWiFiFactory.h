#pragma once
// The EZ and AP flows: the prepare step (1) with the product's instruction
// and help (where a product of several modes offers the switch), the Wi-Fi
// step (4), a pairing token, then EZ goes
// straight to the search step (2) while AP first asks the user onto the
// device's hotspot (6); the kit's devices fill the result step (3).
//
// Checks before the token: a joined Wi-Fi network; EZ refuses a 5 GHz one
// unless the product works there. The hotspot step goes on only while the
// phone is on an open (password-less) network, the device's hotspot. A
// run that cannot start, and the countdown's end, open the failure page
// once; the kit's time-out report (1512) is left to the countdown.
//
// The new interaction (the product's nProcess) goes 15 (Wi-Fi, checked by
// the step itself) → token → 13 (guide pages, when the mode has some and
// the product enables them) or 16 (simple prepare) → AP only: 6 → 14
// (progress with the kit's three stages) → 3. There a device's wrong
// Wi-Fi password (its error 3) brings the Wi-Fi step back in its
// wrong-password state; any other error opens the failure page.
//
// With the new interaction an EZ run also listens for Bluetooth devices
// in the background; when the user goes on from the Wi-Fi step while any
// were found, the Bluetooth flow takes the run with the typed Wi-Fi: one
// device at its progress step, several at its found list.
//
// Thread rule: main queue.

#include <memory>
#include <set>
#include <string>

#include "features/pairing/flow/JVActivatorVC.h"
#include "platform/foundation/Reachability.h"
#include "features/pairing/flow/JVAActivatorSimplePrepareView.h"
#include "features/pairing/flow/JVPairingBTStepViews.h"
#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

// A device's own report that the Wi-Fi password was wrong.
constexpr long kJVDeviceWrongPasswordError = 3;

class JVLinkModeWiFiFactory : public JVLinkModeFactory, public JarvoSmartActivatorDelegate {
    JV_CLASS(JVLinkModeWiFiFactory, JVLinkModeFactory)
public:
    static constexpr const char* kHotspotHintEvent = "4feb533cf615e0e081d0caece2611eae";
    ~JVLinkModeWiFiFactory() override;
    void start() override;
    // A prepare step of the new interaction (13, 16) when the run holds a
    // token (a switch of mode there), or the classic Wi-Fi step (4, after
    // the guide page); any other step starts over.
    void startAtStep(int step) override;
    void stop() override;

    virtual void activatorWifiNextAction(const std::string& ssid, const std::string& password);
    void nextStepAfterConnectDeviceWiFi();
    // The hotspot step's hint was tapped while the phone was on this network.
    void BIOfClickNextStep(const std::optional<std::string>& ssid);
    // The countdown ran out: the failure page, or for the code mode the
    // alert of why a camera may not have joined.
    void searchDeviceFailure();

    // The prepare step's Next: the classic one (1) leads to the Wi-Fi step;
    // after the token EZ searches, AP asks onto the hotspot first.
    void nextAction();

    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;
    bool respondsToDidReceiveDeviceStep() const override { return category().nProcess; }
    void activator_didReceiveDevice_step_error(JarvoSmartActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, int step, const std::optional<NSError>& error) override;

    std::shared_ptr<JVAActivatorNewWiFiPdView> newWifiView() const { return m_newWifiView; }
    std::shared_ptr<JVAActivatorNewSearchDeviceView> nSearchView() const { return m_nSearchView; }
    std::shared_ptr<JVAActivatorDetailPrepareView> detailPrepareView() const { return m_detailView; }
    std::shared_ptr<JVAActivatorSimplePrepareView> simplePrepareView() const { return m_simpleView; }

    std::shared_ptr<JVAActivatorPrepareView> prepareView() const { return m_prepareView; }
    std::shared_ptr<JVAActivatorWiFiPasswordView> wifiView() const { return m_wifiView; }
    std::shared_ptr<JVAActivatorSearchDeviceView> searchView() const { return m_searchView; }
    std::shared_ptr<JVAActivatorDeviceWiFiView> hotspotView() const { return m_hotspotView; }
    std::shared_ptr<JVAActivatorAddDeviceResultView> successView() const { return resultStep(); }

protected:
    // The token is in config(): AP asks onto the hotspot, EZ searches.
    virtual void tokenArrived();
    void gotoSearch();
    // The kit's run for the mode, with the flow's credentials and token.
    void searchStart();
    void startConfigWifi();

private:
    void showCodeNotReadAlert();
    void showHotspotStep();
    void failOnce(const std::optional<NSError>& error);
    void startNewWifiStep(bool passwordWrong);
    void showPrepare();
    void showClassicPrepare();
    void showWifiStep();
    void startDiscovery();
    // The new interaction's answer for one device: error 3 back to the Wi-Fi step.
    void newResult(const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error);
    // The EZ flow's hand-over: true when found Bluetooth devices took the run.
    bool handOverToBluetooth();

    std::shared_ptr<JVAActivatorPrepareView> m_prepareView;
    std::shared_ptr<JVAActivatorWiFiPasswordView> m_wifiView;
    std::shared_ptr<JVAActivatorSearchDeviceView> m_searchView;
    std::shared_ptr<JVAActivatorDeviceWiFiView> m_hotspotView;
    std::shared_ptr<JVAActivatorNewWiFiPdView> m_newWifiView;
    std::shared_ptr<JVAActivatorNewSearchDeviceView> m_nSearchView;
    std::shared_ptr<JVAActivatorDetailPrepareView> m_detailView;
    std::shared_ptr<JVAActivatorSimplePrepareView> m_simpleView;
    // Tells the new Wi-Fi step of network changes.
    std::shared_ptr<Reachability> m_reachability;
    // The devices the new interaction has answered for in this run.
    std::set<std::string> m_handled;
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
