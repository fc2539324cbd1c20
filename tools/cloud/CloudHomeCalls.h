#pragma once
// CloudHomeCalls: the local cloud's home and room calls: the home list,
// creating, renaming, ordering and dismissing homes, answering an
// invitation, rooms and what they hold, and the calls of a home's detail
// batch (devices, groups, products, relations, order, meshes). Every call
// needs a session; docs/protocols.md, section 15, lists each.
//
// Rights: members see a home; its owner and admins change it and its
// rooms; only the owner dismisses it ("PERMISSION_DENIED"). A home the
// caller is not a member of is "NOT_EXISTS".
//
// Thread-safety: handlers run on server threads; the store locks.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

class LocalCloud;
class CloudHomeStore;
struct CloudCallContext;

class CloudHomeCalls {
public:
    static void registerInto(LocalCloud& cloud);
    // A device's place in its home as the home's order list shows it to the
    // caller: {"roomId", "displayOrder", "homeDisplayOrder"}; nil when the
    // caller does not see it there.
    static Value placeOfDevice(CloudCallContext& call, CloudHomeStore& homes, const std::string& devId,
        std::int64_t homeId);
};
