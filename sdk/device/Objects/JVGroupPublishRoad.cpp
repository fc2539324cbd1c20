/*
 * Chooses a group's publish road from the inputs alone, where the first matching rule wins.
 */
#include "sdk/device/Objects/JVGroupPublishRoad.h"

const char* jvGroupRoadName(JVGroupRoad road)
{
    switch (road) {
    case JVGroupRoad::Cloud: return "cloud";
    case JVGroupRoad::Lan: return "lan";
    case JVGroupRoad::Mqtt: return "mqtt";
    case JVGroupRoad::NothingToSend: return "nothing-to-send";
    case JVGroupRoad::NoMembers: return "no-members";
    }
    return "?";
}

JVGroupRoad JVGroupPublishRoad::choose(const Inputs& in)
{
    if (in.type != 2)
        return JVGroupRoad::Cloud;
    // Tested before the members, so a type 2 group lacking both answers NothingToSend. Other types
    // never reach these checks.
    if (!in.hasDps)
        return JVGroupRoad::NothingToSend;
    if (!in.hasMembers)
        return JVGroupRoad::NoMembers;
    if (in.lanLinked)
        return JVGroupRoad::Lan;
    return in.mqttConnected ? JVGroupRoad::Mqtt : JVGroupRoad::Cloud;
}
