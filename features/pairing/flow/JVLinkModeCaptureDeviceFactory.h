#pragma once
// The capture-device flow (link mode 1000): a device whose pairing token
// was made for its uuid elsewhere (the route "device_net_conn_multi_ver").
// The flow starts at the search step (2) with that token alone: the kit
// sends nothing (the device has its network already) and polls the cloud
// by the token; what it reports fills the result step (3). No device in
// the step's countdown asks nothing more: the time-out alert, whose
// buttons go back one page. A flow given no token says so and does nothing.
//
// Thread rule: main queue.

#include <memory>

#include "features/pairing/flow/JVActivatorVC.h"
#include "sdk/activator/JarvoSmartActivator.h"

class JVLinkModeCaptureDeviceFactory : public JVLinkModeFactory, public JarvoSmartActivatorDelegate {
    JV_CLASS(JVLinkModeCaptureDeviceFactory, JVLinkModeFactory)
public:
    ~JVLinkModeCaptureDeviceFactory() override;
    int linkMode() const override { return JVLinkModeCaptureDevice; }
    void start() override;
    void stop() override;

    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;

    std::shared_ptr<JVAActivatorSearchDeviceView> searchView() const { return m_searchView; }
    std::shared_ptr<JVAActivatorAddDeviceResultView> successView() const { return resultStep(); }

private:
    void timedOut();

    std::shared_ptr<JVAActivatorSearchDeviceView> m_searchView;
    bool m_kitRunning { false };
};
