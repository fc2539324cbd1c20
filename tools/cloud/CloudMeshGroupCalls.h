#pragma once
// CloudMeshGroupCalls: the local cloud's mesh group calls: a free local
// group address of a mesh, creating a group inside a mesh, its members,
// adding and removing one member, deleting the group (a room's relation
// calls keep their own parent types and hand parentType 5 here).
// docs/protocols.md 50.3 and 56 list each.
//
// Rules: only the mesh's home's owner or an admin creates and changes
// ("PERMISSION_DENIED"); a mesh or group the caller does not see is
// "NOT_EXISTS"; a local address is 0x8001 to 0x8008 and unique in its mesh,
// a group's kind (3 SIG, 1 proprietary) matches its mesh's, and members are
// nodes of the group's own mesh ("PARAM_ERROR").
//
// Thread-safety: handlers run on server threads; the store locks.

class LocalCloud;
class CloudHomeStore;
struct CloudCallContext;
struct CloudReply;

class CloudMeshGroupCalls {
public:
    static constexpr int kFirstAddress = 0x8001;
    static constexpr int kAddresses = 8;
    static void registerInto(LocalCloud& cloud);
    // The relation calls shared with rooms, for a mesh group parent (parentType 5).
    static CloudReply members(CloudCallContext& call, CloudHomeStore& homes);
    static CloudReply removeMember(CloudCallContext& call, CloudHomeStore& homes);
};
