#pragma once
// JVSceneRunRoad: the road a scene run takes, decided from the scene, its
// cached record and what the device kit knows of its gateways
// (docs/protocols.md, 27.3). A pure function, so the table of roads is
// tested without a network.
//
//   auto plan = JVSceneRunRoad::plan(*scene, cached.get(), JVSceneRunRoad::kitFacts());
//
// Roads:
// - a new local scene goes to its gateway: LAN type 19 when the gateway is
//   linked on the LAN, else MQTT 403; without a gateway the cloud runs it;
// - a scene whose every action carries the gateway's "gwId" and "sid" is
//   LAN type 17 alone when that gateway is linked; one where only some do
//   sends LAN 17 and also runs in the cloud;
// - everything else runs in the cloud ("jarvo.m.linkage.rule.trigger").
//
// Thread-safety: pure; kitFacts() reads the home cache and the LAN link.

#include <functional>
#include <string>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

struct JVSceneGatewayFacts {
    bool cached { false };
    // A TCP link to the device (or its gateway).
    bool lanLinked { false };
    std::string parentId;
};

struct JVSceneRunPlan {
    enum class Road { Cloud, GatewayLan, GatewayLanAndCloud, NewLocalLan, NewLocalMqtt };
    Road road { Road::Cloud };
    std::string gatewayId;
    // LAN 17's "sid"/"gid", or the scene id of LAN 19 and MQTT 403.
    std::string localSceneId;
};

class JVSceneRunRoad {
public:
    struct Facts {
        std::function<JVSceneGatewayFacts(const std::string& devId)> device;
        // The id of the first member device of a group, "" when none.
        std::function<std::string(const std::string& groupId)> firstMemberOfGroup;
    };
    // Facts from the device kit.
    static Facts kitFacts();

    static JVSceneRunPlan plan(const JarvoSmartSceneModel& scene, const JarvoSmartSceneModel* cached,
        const Facts& facts);
    // A number in "gwId"/"sid" as its decimal text.
    static std::string idText(const Value& value);
};
