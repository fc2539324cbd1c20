#pragma once
// CloudMemberCalls: the local cloud's home member calls: adding a member
// (with an account, an invitation it answers with
// jarvo.m.group.member.process; without one, a person the home names),
// linking an account to such a person, listing, renaming, changing roles,
// removing members and listing the devices linked to a member. Every call
// needs a session; docs/protocols.md, sections 15.8, 15.11 and 32, list
// each.
//
// Rights (mayManage): the owner manages every member, an admin ordinary
// and custom members only, nobody else anyone; a member may rename itself
// and remove itself (leaving the home); nobody removes the owner. Roles
// stay within -1 to 1; 2 hands the home over and only the owner gives it,
// to a member who joined with an account of its own.
//
//   if (!CloudMemberCalls::mayManage(homes.roleOf(homeId, uid), member["role"].intValue())) refuse();
//
// Thread-safety: handlers run on server threads; the store locks.

#include <cstdint>
#include <string>

#include "tools/cloud/CloudHomeStore.h"

class LocalCloud;

class CloudMemberCalls {
public:
    static void registerInto(LocalCloud& cloud);

    // Whether an account of `actor` role may change or remove a member of
    // `memberRole` (-1 custom, 0 ordinary, 1 admin).
    static bool mayManage(CloudHomeStore::Role actor, std::int64_t memberRole);
    // The key under which a member without an account of its own is kept
    // in place of an account id; no session ever carries one.
    static std::string unlinkedUid(std::int64_t memberId);
    static bool isUnlinkedUid(const std::string& uid) { return !uid.empty() && uid.front() == '~'; }
};
