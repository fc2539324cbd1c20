#pragma once
// CloudBleMeshDemo: a proprietary Bluetooth mesh in the demo account's
// "Garden house", so that its tiles and panels switch its lights over
// Bluetooth, or through its gateway when the phone cannot reach a light
// (docs/protocols.md 41.9): the
// mesh, a mesh light product (the mesh lamp's panel), the gateway (a node
// that is also on Wi-Fi and MQTT) and two lights, one in the hall within
// the phone's range, one in the garden beside the gateway, out of it. The
// records `meshnode` plays carry the mesh's password and key and the
// gateway's broker login: they go to an owner-only file next to the store;
// with them an unpaired light in the hall, waiting to be paired. An
// unpaired gateway beside it has records of its own, played only when a
// journey asks (its Wi-Fi half plays in pairingsim).
//
//   JV_TRY_STATUS(CloudBleMeshDemo::seed(cloud));   // after CloudDemo::seed
//   write(dataDir / "mesh-nodes.json", CloudBleMeshDemo::nodeRecords(cloud).toJSON());
//   write(dataDir / "mesh-fresh-gateway.json", CloudBleMeshDemo::freshGatewayRecords().toJSON());
//
// Thread-safety: as the store.

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;

class CloudBleMeshDemo {
public:
    static constexpr const char* kHomeName = "Garden house";
    static constexpr const char* kMeshId = "vmeshdemo";
    static constexpr const char* kGatewayId = "vmeshdemo-gateway";
    static constexpr const char* kHallLightId = "vmeshdemo-hall";
    static constexpr const char* kGardenLightId = "vmeshdemo-garden";
    static constexpr const char* kProductId = "demo.meshlight";
    static constexpr const char* kGatewayProductId = "demo.meshgateway";
    static constexpr const char* kNodeProductId = "meshlt01";
    // What a factory-fresh gateway advertises, and its uuid.
    static constexpr const char* kGatewayNodeProductId = "meshgwp1";
    static constexpr const char* kFreshGatewayUuid = "meshgwfresh01";

    // Idempotent.
    static Status seed(LocalCloud& cloud);
    // A Bluetooth module upgrade of the mesh lights (1.2 to 1.3), so their
    // firmware page uploads a real image over the mesh link; only when a
    // journey asks, since every panel of theirs would offer it.
    static Status seedFirmware(LocalCloud& cloud);
    static Value nodeRecords(LocalCloud& cloud);
    // The factory-fresh gateway's record, for a meshnode of its own.
    static Value freshGatewayRecords();
};
