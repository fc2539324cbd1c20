#pragma once
// CloudSigMeshDemo: a provisioned SIG mesh light in the demo home, so that
// its tile and panel switch and dim it over the simulated mesh: a SIG mesh
// of the home (keys made once, kept in the store), the light's product (the
// demo lamp's points and panel, light category "1100"), the light at the
// mesh's first node address with its device key, and the records that
// `sigmeshsim` plays for it (docs/protocols.md 49.5). The records carry the
// keys: they go to an owner-only file next to the store.
//
// When asked (seedGateway, after seed), a SIG mesh gateway with two more
// lights of that mesh behind it and a mesh group of both ("SIG lights")
// let the group's tile switch them through the gateway; `gatewayRecords`
// is what `devicesim --sig-gateways` plays (its MQTT login included, so
// owner-only too; an empty list without the gateway).
// The light's product is offered a Bluetooth module upgrade (1.2 to 1.3).
//
//   JV_TRY_STATUS(CloudSigMeshDemo::seed(cloud));   // after CloudDemo::seed
//   JV_TRY_STATUS(CloudSigMeshDemo::seedGateway(cloud));   // JV_CLOUD_SIG_GATEWAY=1
//   write(dataDir / "sig-nodes.json", CloudSigMeshDemo::nodeRecords(cloud).toJSON());
//   write(dataDir / "sig-gateways.json", CloudSigMeshDemo::gatewayRecords(cloud).toJSON());
//
// Thread-safety: as the store.

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;

class CloudSigMeshDemo {
public:
    static constexpr const char* kMeshId = "sigmeshdemo";
    static constexpr const char* kLightId = "sig-demo-light-01";
    static constexpr const char* kProductId = "demo.siglight";
    static constexpr const char* kGatewayId = "sig-demo-gw-01";
    static constexpr const char* kGatewayProductId = "demo.siggw";
    static constexpr const char* kGatewayAddress = "127.0.0.61";
    static constexpr const char* kGatewayLightPrefix = "sig-demo-gwlight-0";
    static constexpr const char* kGroupName = "SIG lights";
    static constexpr const char* kGroupLocalId = "8001";

    // Idempotent.
    static Status seed(LocalCloud& cloud);
    static Status seedGateway(LocalCloud& cloud);
    static Value nodeRecords(LocalCloud& cloud);
    static Value gatewayRecords(LocalCloud& cloud);
};
