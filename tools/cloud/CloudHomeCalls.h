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

class LocalCloud;

class CloudHomeCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
