#pragma once
// CloudSigMeshDemo: a provisioned SIG mesh light in the demo home, so that
// its tile and panel switch and dim it over the simulated mesh: a SIG mesh
// of the home (keys made once, kept in the store), the light's product (the
// demo lamp's points and panel, light category "1100"), the light at the
// mesh's first node address with its device key, and the records that
// `sigmeshsim` plays for it (docs/protocols.md 49.5). The records carry the
// keys: they go to an owner-only file next to the store.
//
//   JV_TRY_STATUS(CloudSigMeshDemo::seed(cloud));   // after CloudDemo::seed
//   write(dataDir / "sig-nodes.json", CloudSigMeshDemo::nodeRecords(cloud).toJSON());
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

    // Idempotent.
    static Status seed(LocalCloud& cloud);
    static Value nodeRecords(LocalCloud& cloud);
};
