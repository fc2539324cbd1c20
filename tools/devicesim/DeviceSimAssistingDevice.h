#pragma once
// DeviceSimAssistingDevice: a paired device that helps devices near it
// onto its network: a helper (docs/protocols.md 30.12; MQTT protocol 31,
// {"token", "duration"}) or the home's router (30.13; protocol 32,
// {"token", "type", "duration"}, type 0 only). Ordered, it hands its own
// Wi-Fi name and password and the token to each unconfigured device
// nearby, which then joins and activates as if it had heard EZ (and fails
// to join when the network is not in its world). "duration" 0 ends it.
//
//   DeviceSimAssistingDevice helper(profile, mqttOptions, {"Home", "pw"});
//   DeviceSimAssistingDevice router(profile, mqttOptions, {"Home", "pw"}, DeviceSimAssistingDevice::Role::Router);
//   helper.addNearby(&freshDevice);     // not owned; must outlive the helper
//   helper.start();
//
// Thread-safety: every call is safe from any thread; a thread of its own
// watches the commands.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NSError.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "tools/devicesim/DeviceSimPairingDevice.h"

class DeviceSimAssistingDevice {
public:
    struct Network {
        std::string ssid;
        std::string password;
    };

    enum class Role { Helper, Router };

    DeviceSimAssistingDevice(DeviceSimProfile profile, DeviceSimMqttDevice::Options options, Network network,
        Role role = Role::Helper);
    ~DeviceSimAssistingDevice();
    DeviceSimAssistingDevice(const DeviceSimAssistingDevice&) = delete;
    DeviceSimAssistingDevice& operator=(const DeviceSimAssistingDevice&) = delete;

    void addNearby(DeviceSimPairingDevice* device);
    Status start();
    void stop();
    bool isReady() const { return m_mqtt.isReady(); }
    bool isHelping() const { return m_helping; }
    // Devices it handed the configuration to.
    std::size_t helped() const { return m_helped; }

private:
    void watch();

    DeviceSimMqttDevice m_mqtt;
    Network m_network;
    Role m_role;
    std::atomic<bool> m_running { false };
    std::atomic<bool> m_helping { false };
    std::atomic<std::size_t> m_helped { 0 };
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<DeviceSimPairingDevice*> m_nearby;
    std::string m_token;
};
