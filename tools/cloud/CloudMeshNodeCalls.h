#pragma once
// CloudMeshNodeCalls: the local cloud's calls about the nodes of a mesh
// (docs/protocols.md, section 41.6): node numbers and SIG addresses handed
// out, a paired node joined to its mesh and leaving it, a mesh dismissed
// with its nodes, the mesh lists of a home, product names, a mesh's nodes
// as sub-devices, and data points sent to a node or a group through its
// gateway.
//
// Rules: only members of the mesh's home may join, list or allocate; only
// its owner or an admin may remove a node or dismiss the mesh. A node
// number (proprietary) or unicast address (SIG) is unique within its mesh;
// an allocation is held for ten minutes for the join that follows it. A
// node is a device of the home whose extras carry "meshId" (and "parentId")
// and its "nodeId" in the cloud's form (two hex digits; four for SIG).
//
// Thread-safety: handlers run on server threads; the store locks.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudApi.h"

class CloudHomeStore;
class LocalCloud;
struct CloudDevice;

class CloudMeshNodeCalls {
public:
    static void registerInto(LocalCloud& cloud);

    // The mesh's nodes the caller sees, as device records; nullopt when
    // `meshId` names no mesh the caller sees.
    static std::optional<Value> nodesOf(CloudCallContext& call, CloudHomeStore& homes, const std::string& meshId);
    // Points for a mesh node go to its mesh's gateway as protocol 5; nullopt
    // for a device that is not a mesh node.
    static std::optional<CloudReply> publishToNode(CloudCallContext& call, CloudHomeStore& homes,
        const CloudDevice& device, const Value& dps);
    // Points for a proprietary mesh group (type 1) go to its mesh's gateway
    // once, as protocol 5 naming the group's address (ctype 2); the mesh
    // carries them to the members. nullopt for a group of another kind.
    static std::optional<CloudReply> publishToGroup(CloudCallContext& call, CloudHomeStore& homes, const Value& group,
        const Value& dps);
};
