#pragma once
// CloudShareRelations: the local cloud's device and group sharing. A
// relation ties one home to one receiving account; the home's owner and
// admins put devices and groups of the home into it, the receiver then sees
// and controls those alone. Invitations are a relation still waiting for
// the receiver's yes, for one device.
//
//   CloudShareRelations shares(store);
//   auto relation = shares.relationFor(homeId, sharerUid, receiverUid, false);
//   shares.shareDevice(*relation, "lamp-1");
//
// Records: relation {"id", "homeId", "sharerUid", "receiverUid",
// "autoSharing", "sharerRemark", "receiverRemark"}; the per-device and
// per-group shares of CloudHomeStore carry their "relationId"; invitation
// {"id", "homeId", "sharerUid", "receiverUid", "devId"}.
//
// Thread-safety: as CloudStore (each call locks it; a read-change-write is
// not atomic across callers).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class CloudStore;

class CloudShareRelations {
public:
    explicit CloudShareRelations(CloudStore& store) : m_store(store) { }

    // The relation of the home with the receiver, made when there is none.
    Result<Value> relationFor(std::int64_t homeId, const std::string& sharerUid, const std::string& receiverUid,
        bool autoSharing);
    std::optional<Value> relation(std::int64_t relationId) const;
    Status putRelation(const Value& relation);
    // The relation and every share made through it.
    Status removeRelation(std::int64_t relationId);
    std::vector<Value> relationsOfHome(std::int64_t homeId) const;
    std::vector<Value> relationsTo(const std::string& receiverUid) const;

    Status shareDevice(const Value& relation, const std::string& devId);
    Status unshareDevice(const Value& relation, const std::string& devId);
    Status shareGroup(const Value& relation, const std::string& groupId);
    Status unshareGroup(const Value& relation, const std::string& groupId);
    std::vector<std::string> devicesOf(std::int64_t relationId) const;
    std::vector<std::string> groupsOf(std::int64_t relationId) const;

    Result<std::int64_t> invite(std::int64_t homeId, const std::string& sharerUid, const std::string& receiverUid,
        const std::string& devId);
    std::optional<Value> invitation(std::int64_t invitationId) const;
    Status removeInvitation(std::int64_t invitationId);

private:
    Result<std::int64_t> nextNumber(const char* counter, std::int64_t first);

    CloudStore& m_store;
};
