#pragma once
// CloudMemberRightsCalls: the local cloud's rights of a home's members: the
// rooms and the scene rules a member may use ("jarvo.m.auth.*"). A custom
// member (role -1) gets the devices of its rooms as its rule devices
// ("jarvo.m.my.rule.device.list"). The lists offer every room and every
// scene rule of the home with its grant; member 0 is the offer to a member
// not yet added. docs/protocols.md, sections 15.11 and 32, list each call.
//
// Rights: the owner and admins read any member's rights, a member its own;
// saving follows CloudMemberCalls::mayManage (an admin sets ordinary and
// custom members' rights only). Members are named by their number
// ("memberId"); the home travels as "ownerId".
//
// Thread-safety: handlers run on server threads; the store locks.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class CloudStore;
class LocalCloud;

class CloudMemberRightsCalls {
public:
    static void registerInto(LocalCloud& cloud);
    // The rooms granted to the account in the home (none when unset).
    static std::vector<std::int64_t> roomsGranted(CloudStore& store, std::int64_t homeId, const std::string& uid);
};
