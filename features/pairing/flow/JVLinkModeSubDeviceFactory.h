#pragma once
// The gateway sub-device flows: Zigbee (link mode 3) and 433 MHz (9). The
// phone never talks to the sub-device: after the prepare step (1) the
// pairing kit opens a gateway of the home for joining for 100 s and every
// sub-device the gateway takes shows once on the result step (3), more
// joining while it shows. The gateway is the one the flow page was given
// (a gateway's own pages); else the home's only Zigbee gateway, or the one
// the user picks from them in the centred gateway alert. The run ends at Done, when the flow goes away,
// and at the search step's countdown, which opens the failure page; a run
// the kit refuses outright (an unknown gateway) opens it with its error.
//
// Thread rule: main queue.

#include <memory>

#include "features/pairing/discovery/JVSelectedGatewayAlertView.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "sdk/activator/JarvoSmartActivator.h"

class JVLinkModeSubDeviceFactory : public JVLinkModeFactory,
                                   public JarvoSmartActivatorDelegate,
                                   public JVSelectedGatewayAlertViewDelegate {
    JV_CLASS(JVLinkModeSubDeviceFactory, JVLinkModeFactory)
public:
    static constexpr double kJoinTime = 100;
    ~JVLinkModeSubDeviceFactory() override;
    void start() override;
    void stop() override;
    // Done: the gateway closes for joining, back to the root, and the one
    // sub-device's panel half a second later whatever its room move did.
    void refreshDataAndGoPanelIfNeed(const std::shared_ptr<UINavigationController>& nav,
        const std::vector<JVAddDeviceResultModel>& results, int failureDeviceCount, bool changesFailed) override;

    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;

    std::shared_ptr<JVAActivatorSearchDeviceView> searchView() const { return m_searchView; }
    std::shared_ptr<JVAActivatorAddDeviceResultView> successView() const { return resultStep(); }
    void selectedGateway_frontModel_fromCancle(const std::shared_ptr<JarvoSmartDeviceModel>& chosen,
        const std::shared_ptr<JarvoSmartDeviceModel>& previous, bool cancelled) override;

private:
    void chooseGateway();
    void gotoSearch(const std::string& gwId);
    void failOnce(const std::optional<NSError>& error);
    // The search step's countdown ran out: the failure alert, once.
    void searchDeviceFailure();

    std::shared_ptr<JVAActivatorSearchDeviceView> m_searchView;
    std::string m_runningGateway;
    bool m_failed { false };
};

class JVLinkModeZIGSUBFactory : public JVLinkModeSubDeviceFactory {
    JV_CLASS(JVLinkModeZIGSUBFactory, JVLinkModeSubDeviceFactory)
public:
    int linkMode() const override { return JVLinkModeZIGSUB; }
};

class JVLinkMode433SUBFactory : public JVLinkModeSubDeviceFactory {
    JV_CLASS(JVLinkMode433SUBFactory, JVLinkModeSubDeviceFactory)
public:
    int linkMode() const override { return JVLinkMode433SUB; }
};
