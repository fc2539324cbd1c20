#pragma once
// JVDevicePublishRoad: which road a device's data-point publish takes, as a
// pure function of what the device record, the online tables, the LAN link
// and the MQTT channel say at the time of the call. The device object reads
// those into an Inputs and follows the answer; tests walk the table.
//
//   auto inputs = JVDevicePublishRoad::inputsFor(*record, mode);
//   switch (JVDevicePublishRoad::choose(inputs)) { ... }
//
// Order: Bluetooth and mesh objects first, then the NB-IoT call, then by
// mode the LAN (0), the cloud (1) or, automatic, the LAN when the gateway
// (or the device itself) is linked, else the cloud. The cloud road is MQTT
// protocol 5 when its target speaks 2.0 or later, the channel is connected
// and the target has no cloud id; HTTP otherwise.
//
// Thread-safety: choose() is pure; inputsFor() reads thread-safe tables.

#include <cstdint>
#include <string>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"

enum class JVDeviceRoad { Bluetooth, NBIoT, Lan, Mqtt, Http };

const char* jvDeviceRoadName(JVDeviceRoad road);

class JVDevicePublishRoad {
public:
    enum Mode : unsigned { LanOnly = 0, InternetOnly = 1, Automatic = 2 };

    struct Inputs {
        std::uint64_t kind { 0 };
        std::int64_t ability { 0 };
        std::uint64_t capability { 0 };
        // The Bluetooth online table: reachable over Bluetooth, and online
        // through the cloud instead.
        bool bleOnline { false };
        bool bleCloudOnline { false };
        // Kind 12: the gateway's record is online; the node is reachable
        // over the mesh.
        bool gatewayOnline { false };
        bool meshBleOnline { false };
        unsigned mode { Automatic };
        // The LAN link to the gateway id of the automatic mode (the parent,
        // else the device).
        bool lanLinked { false };
        // The cloud road's target (the gateway of a sub-device with a node
        // id): its protocol version and cloud id, and the channel's state.
        double targetPv { 0 };
        bool targetHasCloudId { false };
        bool mqttConnected { false };
    };

    static JVDeviceRoad choose(const Inputs& in);
    // The cloud road alone: MQTT or HTTP.
    static JVDeviceRoad cloudRoad(const Inputs& in);
    static Inputs inputsFor(const JarvoSmartDeviceModel& device, unsigned mode);
    // The gateway id of the LAN road: the device itself in mode 0, else
    // the parent when there is one.
    static std::string lanGatewayId(const JarvoSmartDeviceModel& device, unsigned mode);
};
