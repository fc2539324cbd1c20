#pragma once
// JVSIGMeshPublishService: which mesh messages carry a data-point change to
// a SIG node or group. The vendor road (pcc rule of JVSIGMeshLightMath)
// packs every point into one vendor frame and asks with a query frame for
// points given as null; the standard road sends the light and switch points
// as Generic OnOff, Light Lightness, Light CTL Temperature and Light HSL
// sets and the light mode as a vendor write, and every other point as a
// vendor frame of its own (scene and music points packed first).
//
//   JV_TRY(auto sends, JVSIGMeshPublishService::plan("0100", "1100", schema, dps, false));
//   for (auto& s : sends) proxy->createSessionWithDestinationAddress(s.address, s.message, ...);
//
// Planning is all or nothing: a point without a schema entry or whose value
// does not fit its field fails the whole change before anything is sent. The
// schema is only read (scene and music encode on a copy).
//
// Thread-safety: pure functions.

#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"
#include "sdk/mesh/sig/JVSIGMeshCommondModel.h"

class JVSIGMeshPublishService {
public:
    struct Send {
        Bytes address;
        JVSIGMeshCommondModel message;
    };

    // `destination` is 4 hex digits (a node id, or a group's "%04x").
    static Result<std::vector<Send>> plan(const std::string& destination, const std::string& pcc,
        const std::vector<JarvoSmartSchemaModel>& schema, const Value& dps, bool useUnacknowledged);
    // The vendor read for the given ids; nothing on the standard road.
    static Result<std::vector<Send>> planQuery(const std::vector<std::string>& dpIds, const std::string& destination,
        const std::string& pcc);
};
