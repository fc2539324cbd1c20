#pragma once
// The search's gateway technologies:
//   JVASActivatorWiredService (bit 1): wired gateways that announce on the
//     local network that they wait for pairing (kNotificationFindGatewayDevice,
//     only while the phone is on Wi-Fi). Each gateway id is shown once,
//     named after its product ("Gateway", "Gateway2", ...). The chosen one
//     is configured with a fresh token; the announcement is only a hint,
//     the signed activation the cloud checked decides, and a result with
//     an error (the 100 s time-out included) is a failure.
//   JVASActivatorSubDeviceService (bit 16): sub-devices joining one
//     gateway (the configuration's gwDevId) while it accepts them; the
//     gateway adds them itself, so confirming marks them added and a reset
//     removes the ones the user did not keep.
//
// Both share the pairing facade, which has one delegate: a stop ends the
// facade's run only while this service is that delegate.
//
// Thread rule: as JVASActivatorAutoService.

#include <map>
#include <set>

#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/activator/search/JVASActivatorAutoService.h"

class JVASActivatorWiredService : public JVASActivatorAutoService, public JarvoSmartActivatorDelegate {
    JV_CLASS(JVASActivatorWiredService, JVASActivatorAutoService)
public:
    static constexpr double kConfigSeconds = 100;
    JVASActivatorWiredService() { m_activatorType = JVASActivatorWired; }

    void startSearchDevice() override;
    void startConfig(const JVActivatorDeviceModels& entries) override;
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache) override;
    // One announcement: {"productId", "gwId"}.
    void showGateActiveView(const Value& announcement);

    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;

    // "Gateway", then "Gateway2", "Gateway3" for more of one product.
    std::string numberedName(const std::string& productId, const std::string& name);

private:
    void announce(JVDeviceConfigInfo info);

    std::set<std::string> m_gwids;
    std::map<std::string, int> m_productCount;
    JVActivatorDeviceModelPtr m_currentModel;
    bool m_configuring { false };
    bool m_observing { false };
};

class JVASActivatorSubDeviceService : public JVASActivatorAutoService, public JarvoSmartActivatorDelegate {
    JV_CLASS(JVASActivatorSubDeviceService, JVASActivatorAutoService)
public:
    static constexpr double kSearchSeconds = 100;
    JVASActivatorSubDeviceService() { m_activatorType = JVASActivatorSubDevice; }

    void startSearchDevice() override;
    void startConfig(const JVActivatorDeviceModels& entries) override;
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache) override;
    void resetUnbindDevices(const JVActivatorDeviceModels& entries) override;

    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;

    const std::string& gwid() const { return m_gwid; }

private:
    std::string m_gwid;
};
