#pragma once
// JVOTAGeneralRequest: the cloud and device queries of a general (Wi-Fi)
// firmware upgrade (docs/protocols.md, 23.2): the cloud's progress of an
// upgrade under way, the weakest Wi-Fi signal the cloud lets an upgrade
// start with, the device's own signal, and the device's firmware list
// sorted by firmware type.
//
//   auto request = std::make_shared<JVOTAGeneralRequest>();
//   request->getRSSIWithDevice(devId, [](std::int64_t dBm) { ... }, onError);
//
// The signal query asks the device over MQTT (protocol 22) and takes the
// first answer from that device (protocol 23); without one within 2 s on
// the platform clock it answers kNoSignal. Each query ends in exactly one
// of its blocks, on the main queue.
//
// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Firmware/JarvoSmartFirmwareUpgradeModel.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

class JarvoSmartDevice;

struct JVOTAGeneralRSSIModel {
    bool supported { false };
    std::int64_t rssiLimit { 0 };
    static JVOTAGeneralRSSIModel fromJSON(const Value& json);
};

class JVOTAGeneralRequest : public JarvoSmartRequest, public JarvoSmartDeviceDelegate {
    JV_CLASS(JVOTAGeneralRequest, JarvoSmartRequest)
public:
    using Failure = JarvoSmartRequest::Failure;
    static constexpr std::int64_t kNoSignal = 2147483647;
    static constexpr double kSignalWait = 2.0;

    void getUpgradeProgressWithDevice(const std::string& devId, std::int64_t firmwareType,
        std::function<void(const Value&)> success, Failure failure);
    void getRSSILimitWithDevice(const std::string& devId, std::function<void(const JVOTAGeneralRSSIModel&)> success,
        Failure failure);
    void getRSSIWithDevice(const std::string& devId, std::function<void(std::int64_t)> success, Failure failure);
    void getSortFirmwareUpgradeInfoWithDevice(const std::string& devId,
        std::function<void(const std::vector<JarvoSmartFirmwareUpgradeModel>&)> success, Failure failure);

    void device_signal(JarvoSmartDevice& device, const std::string& signal) override;

private:
    void finishSignal(std::int64_t signal);

    std::shared_ptr<JarvoSmartDevice> m_signalDevice;
    std::function<void(std::int64_t)> m_signalSuccess;
    Failure m_signalFailure;
    // Tells a late time-out from the query it was armed for.
    std::uint64_t m_signalQuery { 0 };
};
