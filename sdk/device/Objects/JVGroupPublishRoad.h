#pragma once
// JVGroupPublishRoad: which road a group's data-point publish takes. A
// product group always goes through the cloud call; a gateway-local group
// (type 2) sends one message to its gateway, over the LAN when the gateway
// is linked, else over MQTT when the channel is connected, else through the
// cloud call. A publish through the cloud while MQTT is down is followed by
// a refresh, since no report will come back.
//
//   auto road = JVGroupPublishRoad::choose({ .type = 2, .hasMembers = true, .lanLinked = true });
//
// Thread-safety: pure.

#include <cstdint>

enum class JVGroupRoad { Cloud, Lan, Mqtt, NothingToSend, NoMembers };

const char* jvGroupRoadName(JVGroupRoad road);

class JVGroupPublishRoad {
public:
    struct Inputs {
        std::uint64_t type { 0 };
        bool hasDps { true };
        bool hasMembers { false };
        // The gateway (the group's meshId) is linked on the LAN.
        bool lanLinked { false };
        bool mqttConnected { false };
    };

    static JVGroupRoad choose(const Inputs& in);
    // After a successful publish on `road`: reload and write the values.
    static bool refreshesAfter(JVGroupRoad road, const Inputs& in) { return road == JVGroupRoad::Cloud && !in.mqttConnected; }
};
