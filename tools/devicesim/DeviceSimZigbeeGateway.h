#pragma once
// DeviceSimZigbeeGateway: a gateway on MQTT with sub-devices waiting to
// join it (docs/protocols.md 30.9). When the app orders it to accept joins
// (protocol 30, "duration" > 0) each waiting sub-device joins: the gateway
// activates it with the cloud by a request signed with its own local key,
// then tells the home on MQTT (protocol 33 "add"). A "duration" of 0
// closes the gateway again.
//
//   DeviceSimZigbeeGateway gateway(mqttProfile, mqttOptions, cloud);
//   gateway.addWaiting("zsub0001", "1a");
//   gateway.start();
//
// Thread-safety: every call is safe from any thread; a thread of its own
// watches the commands.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NSError.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

class DeviceSimZigbeeGateway {
public:
    struct Cloud {
        std::string host { "api.kalvor.test" };
        std::string address { "127.0.0.1" };
        int port { 443 };
        std::string caFile;
    };

    DeviceSimZigbeeGateway(DeviceSimProfile profile, DeviceSimMqttDevice::Options options, Cloud cloud);
    ~DeviceSimZigbeeGateway();
    DeviceSimZigbeeGateway(const DeviceSimZigbeeGateway&) = delete;
    DeviceSimZigbeeGateway& operator=(const DeviceSimZigbeeGateway&) = delete;

    // A sub-device (its factory uuid and its node id) ready to join.
    void addWaiting(const std::string& uuid, const std::string& nodeId);
    Status start();
    void stop();
    bool isReady() const { return m_mqtt.isReady(); }
    bool isAccepting() const { return m_accepting; }
    // Sub-devices the cloud took, by device id; and the cloud's refusals.
    std::vector<std::string> joined() const;
    std::vector<std::string> refusals() const;

private:
    void watch();
    void joinWaiting();
    Result<Bytes> announceSubDevice(const std::string& devId);

    DeviceSimMqttDevice m_mqtt;
    Cloud m_cloud;
    std::atomic<bool> m_running { false };
    std::atomic<bool> m_accepting { false };
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::vector<std::pair<std::string, std::string>> m_waiting;
    std::vector<std::string> m_joined;
    std::vector<std::string> m_refusals;
};
