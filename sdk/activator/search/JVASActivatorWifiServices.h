#pragma once
// The search's Wi-Fi technologies beside automatic discovery:
//   JVASActivatorEZService (bit 32): EZ discovery with the configuration's
//     Wi-Fi name and password (JarvoSmartDiscovery, 100 s); found devices
//     wait in no home until the chosen ones are bound.
//   JVASActivatorRouterService (bit 256): router-assisted discovery through
//     the home's routers (JarvoSmartRouterActivator, 120 s); found devices
//     wait in no home until the chosen ones are bound. Mended: router
//     entries keep the cloud's refusal, and refused entries stay out of the
//     bind, so a device bound elsewhere shows as refused, never as added.
//   JVASActivatorHomeKitService (bit 128): HomeKit accessories through the
//     installed provider; without one (always on Linux) a search finds
//     nothing and each chosen entry ends "not available".
//
// Thread rule: as JVASActivatorAutoService.

#include "sdk/activator/JarvoSmartDiscovery.h"
#include "sdk/activator/JarvoSmartRouterActivator.h"
#include "sdk/activator/search/JVASActivatorAutoService.h"

class JVASActivatorEZService : public JVASActivatorAutoService, public JarvoSmartDiscoveryDelegate {
    JV_CLASS(JVASActivatorEZService, JVASActivatorAutoService)
public:
    static constexpr double kDiscoverySeconds = 100;
    JVASActivatorEZService() { m_activatorType = JVASActivatorEZ; }

    void startSearchDevice() override;
    void startConfig(const JVActivatorDeviceModels& entries) override;
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache) override;

    bool respondsToDidDiscoveryDevice() const override { return true; }
    void discovery_didDiscoveryDevice_error(JarvoSmartDiscovery& discovery,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;

    std::shared_ptr<JarvoSmartDiscovery> discovery();

private:
    std::shared_ptr<JarvoSmartDiscovery> m_discovery;
};

class JVASActivatorRouterService : public JVASActivatorAutoService, public JarvoSmartRouterActivatorDelegate {
    JV_CLASS(JVASActivatorRouterService, JVASActivatorAutoService)
public:
    static constexpr double kDiscoverySeconds = 120;
    JVASActivatorRouterService() { m_activatorType = JVASActivatorRouter; }
    void startSearchDevice() override;
    void startConfig(const JVActivatorDeviceModels& entries) override;
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache) override;

    bool respondsToDidReceiveRouterConfigDevice() const override { return true; }
    void routerActivator_didReceiveAutoConfigDevice_error(JarvoSmartRouterActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;

    std::shared_ptr<JarvoSmartRouterActivator> routerActivator();

private:
    std::shared_ptr<JarvoSmartRouterActivator> m_routerActivator;
};

class JVASActivatorHomeKitService : public JVASActivatorAutoService {
    JV_CLASS(JVASActivatorHomeKitService, JVASActivatorAutoService)
public:
    static constexpr double kConfigSeconds = 20;
    JVASActivatorHomeKitService() { m_activatorType = JVASActivatorHomeKit; }
    void startSearchDevice() override;
    void startConfig(const JVActivatorDeviceModels& entries) override;
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache) override;
    void resetUnbindDevices(const JVActivatorDeviceModels& entries) override;
};
