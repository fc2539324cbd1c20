#pragma once
// The wired gateway flow (link mode 8): a gateway on the router's cable
// needs no Wi-Fi. After the prepare step (1) and a first token asked only
// to know pairing can go ahead, the flow listens (7) for gateways that
// announce themselves on the local network, lists each once (5), named
// from its product and numbered within it ("Hub", "Hub2"), and sends a
// fresh token to the chosen one's product (2); the gateways that activate
// with the cloud fill the result step (3). An announcement is only a hint:
// what the cloud activates decides. No gateway heard before the scan's
// time-out asks to scan again or leave; the search's countdown ends in the
// failure page.
//
// Thread rule: main queue.

#include <memory>
#include <set>
#include <map>

#include "features/pairing/flow/JVAActivatorScanResultView.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/flow/JVPairingBTStepViews.h"
#include "sdk/activator/JVAddDeviceService.h"
#include "sdk/activator/JarvoSmartActivator.h"

class JVLinkModeWCFactory : public JVLinkModeFactory, public JarvoSmartActivatorDelegate {
    JV_CLASS(JVLinkModeWCFactory, JVLinkModeFactory)
public:
    ~JVLinkModeWCFactory() override;
    int linkMode() const override { return JVLinkModeWC; }
    void start() override;
    void stop() override;
    // Done: back to the root, and the one gateway's panel half a second
    // later whatever its room move did.
    void refreshDataAndGoPanelIfNeed(const std::shared_ptr<UINavigationController>& nav,
        const std::vector<JVAddDeviceResultModel>& results, int failureDeviceCount, bool changesFailed) override;

    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;

    std::shared_ptr<JVAActivatorScanResultView> scanResultView() const { return m_listView; }
    std::shared_ptr<JVAActivatorSearchDeviceView> searchView() const { return m_searchView; }
    std::shared_ptr<JVAActivatorAddDeviceResultView> successView() const { return resultStep(); }
    // A gateway announced itself (the LAN channel's kNotificationFindGatewayDevice).
    void gatewayAnnounced(const std::string& productId, const std::string& gwId);

private:
    void listen();
    void listGateway(const std::string& productId, const std::string& gwId, const std::optional<JVDeviceConfigInfo>& info);
    void noGatewayHeard();
    // The chosen gateway's product gets a fresh token and the wired run;
    // `done` gives its activate button back once the run has started or failed.
    void choose(const JVScanResultModel& gateway, std::function<void()> done);
    void stopListening();
    void failOnce(const std::optional<NSError>& error);
    // The search step's countdown ran out: the failure alert, once.
    void searchDeviceFailure();

    std::shared_ptr<JVAActivatorScanDeviceView> m_scanView;
    std::shared_ptr<JVAActivatorScanResultView> m_listView;
    std::shared_ptr<JVAActivatorSearchDeviceView> m_searchView;
    std::shared_ptr<JVAddDeviceService> m_service;
    std::shared_ptr<int> m_listener;
    std::set<std::string> m_gwIds;
    std::map<std::string, int> m_perProduct;
    std::string m_productId;
    bool m_kitRunning { false };
    bool m_failed { false };
};
