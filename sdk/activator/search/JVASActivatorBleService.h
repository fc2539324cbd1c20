#pragma once
// JVASActivatorBleService (bit 2): single-point and BLE+Wi-Fi devices that
// advertise near the phone unpaired. While Bluetooth is on it listens
// through JarvoSmartBLEManager; each new advertisement is named after its
// product (looked up on a serial queue of its own, the "jv_new_device" text
// when the cloud does not know it) and reported once: kind 4 single-point, kind 5
// for BLE type 4 and kind 6 for BLE type 6 (BLE+Wi-Fi, prokey_mac = uuid).
//
// Choosing an entry asks the caller: action 0 for kind 4 (the caller then
// activates it), action 1 for kinds 5 and 6 (Wi-Fi credentials first).
// Activation goes through the environment's Bluetooth pairing calls.
//
// Mended: a refused device (DEVICE_ALREADY_BIND) ends failed with its
// refusal, the kit's own error is passed on (not replaced by 1501), and a
// BLE+Wi-Fi run ends in exactly one report, every failure with its error
// (the time-out 1512 and codes above 6 included).
//
// Thread rule: main queue; only product lookups run on the service's queue.

#include <map>
#include <set>

#include "platform/foundation/Dispatch.h"
#include "sdk/activator/search/JVASActivatorAutoService.h"

class JVASActivatorBleService : public JVASActivatorAutoService {
    JV_CLASS(JVASActivatorBleService, JVASActivatorAutoService)
public:
    static constexpr double kBleWifiSeconds = 100;
    // The text key of an unknown product's name.
    static constexpr const char* kUnknownProductNameKey = "jv_new_device";

    JVASActivatorBleService();

    void startSearchDevice() override;
    void startConfig(const JVActivatorDeviceModels& entries) override;
    void activeDevice(const JVActivatorDeviceModelPtr& entry) override;
    void activateResult(const JVActivatorDeviceModels& entries, const std::optional<NSError>& error) override;
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache) override;

    // The facade's list of unpaired advertisements (records of
    // jvBLEAdvRecord), as the notification carries it.
    void updateDevice(const Value& advertisements);
    // The kind an advertisement's BLE type gives.
    static std::uint64_t kindOfBleType(int bleType);
    bool isListening() const { return m_listening; }

private:
    void reportNew(const JVActivatorDeviceModels& entries);
    void activateSingle(const JVActivatorDeviceModelPtr& entry);
    void configureBleWifi(const JVActivatorDeviceModelPtr& entry);

    std::shared_ptr<DispatchQueue> m_internQueue;
    // Seen advertisements (main queue).
    std::set<std::string> m_bleAdvs;
    // Reported entries by uuid (main queue).
    std::map<std::string, JVActivatorDeviceModelPtr> m_bleDevs;
    JVActivatorDeviceModelPtr m_currentModel;
    unsigned m_run { 0 };
    bool m_listening { false };
    bool m_bleWifiRunning { false };
};
