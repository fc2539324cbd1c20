#pragma once
// JVSearchBlePairingKit: the search's Bluetooth pairing calls answered by
// the Bluetooth LE kit: a single-point device is activated through
// JarvoSmartBLEManager::activeBLE, a BLE+Wi-Fi device gets its Wi-Fi
// through JarvoSmartBLEWifiActivator, whose outcome comes to this object
// as the activator's delegate. Each call ends in exactly one block on the
// main queue; a BLE+Wi-Fi run that is replaced or stopped before its
// outcome ends with the kit's cancel error.
//
//   auto environment = JVSearchActivatorEnvironment::current();
//   environment.blePairing = JVSearchBlePairingKit::create();
//   JVSearchActivatorEnvironment::install(environment);
//
// Thread rule: main queue.

#include <memory>

#include "sdk/activator/search/JVSearchActivatorProtocols.h"
#include "sdk/ble/kit/JarvoSmartBLEWifiActivator.h"

class JVSearchBlePairingKit : public JVSearchBlePairing,
                              public JarvoSmartBLEWifiActivatorDelegate,
                              public std::enable_shared_from_this<JVSearchBlePairingKit> {
public:
    static std::shared_ptr<JVSearchBlePairingKit> create();

    void activeBLE(const JVBLEAdvModel& adv, std::int64_t homeId,
        std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> success,
        std::function<void(const NSError&)> failure) override;
    void startConfigBLEWifiDevice(const std::string& uuid, std::int64_t homeId, const std::string& productId,
        const std::string& ssid, const std::string& password, double timeout,
        std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> success,
        std::function<void(const NSError&)> failure) override;
    void stopDiscover() override;

    void bleWifiActivator_didReceiveBLEWifiConfigDevice_error(JarvoSmartBLEWifiActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;

private:
    JVSearchBlePairingKit() = default;
    // Ends the BLE+Wi-Fi run `run` once; a later or earlier run's word drops.
    void endWifiRun(unsigned run, std::shared_ptr<JarvoSmartDeviceModel> device, std::optional<NSError> error);

    unsigned m_wifiRun { 0 };
    std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> m_wifiSuccess;
    std::function<void(const NSError&)> m_wifiFailure;
};
