#pragma once
// CloudMeshCalls: the local cloud's Bluetooth mesh networks of a home: made
// by the home's owner or an admin, listed in the home's detail, renamed, and
// which gateway sees which node (docs/protocols.md, section 15).
//
// A mesh {"meshId", "name", "code", "localKey", "password", "pv", "share",
// "ownerId" (the home), and for a SIG mesh "meshKey"} is kept per home. A
// node is a device of the home whose extras name the mesh ("meshId") and
// carry a "nodeId" (two hex digits); a gateway of the mesh is a device
// whose extras say "meshGatewayOf": the mesh id. Every gateway sees every
// node; a node is online to it when both are online.
//
// Thread-safety: handlers run on server threads; the store locks.

#include <cstdint>
#include <vector>

#include "platform/foundation/Value.h"

#include <string>

class CloudHomeStore;
class CloudStore;
class LocalCloud;

class CloudMeshCalls {
public:
    static void registerInto(LocalCloud& cloud);
    // The home's meshes of one kind ("mesh" or "sigmesh"), oldest first.
    static std::vector<Value> meshesOf(CloudStore& store, std::int64_t homeId, const char* kind);
    static bool seesMesh(const CloudHomeStore& homes, const Value& mesh, const std::string& uid);
};
