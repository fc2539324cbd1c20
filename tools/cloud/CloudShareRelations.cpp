/*
 * Keeps sharing state as store documents: relations and invitations under their number, shares
 * under a pair of thing and receiver. A share carries its relation's number, and the list and
 * removal calls find it again by scanning the share kinds for that number. Callers get a relation
 * first, then pass that Value to the share and unshare calls, which read the receiver from it.
 * Nothing is cached here, so each call goes to the store.
 */
#include "tools/cloud/CloudShareRelations.h"

#include "tools/cloud/CloudStore.h"

namespace {

// This kind and the next also name the counters their numbers come from, so renaming one restarts
// its numbering too.
constexpr const char* kShareRelationKind = "share-relation";
constexpr const char* kShareInvitationKind = "share-invitation";
// The kinds CloudHomeStore reads to decide what an account sees.
constexpr const char* kDeviceShareKind = "share";
constexpr const char* kGroupShareKind = "group-share";

// One key per thing and receiver: "lamp-1" shared with "u2" is kept as "lamp-1/u2", so sharing it
// again writes the same document instead of adding a second.
std::string sharePairId(const std::string& thing, const std::string& uid)
{
    return thing + "/" + uid;
}

} // namespace

Result<std::int64_t> CloudShareRelations::nextNumber(const char* counter, std::int64_t first)
{
    // A missing counter reads as 0 and starts at `first`: with 7001 the first call returns 7001
    // and stores 7002, and the second returns 7002.
    std::int64_t next = m_store.document("counter", counter).value_or(Value::dict())["next"].intValue();
    if (next <= 0)
        next = first;
    // Stored before the number is handed out, so a failed write gives an error rather than a
    // number that would come up again.
    JV_TRY_STATUS(m_store.putDocument("counter", counter, Value::dict({ { "next", next + 1 } })));
    return next;
}

Result<Value> CloudShareRelations::relationFor(std::int64_t homeId, const std::string& sharerUid,
    const std::string& receiverUid, bool autoSharing)
{
    // Home and receiver alone decide a match: an existing relation comes back as stored, whatever
    // sharer and `autoSharing` were passed in.
    for (const auto& relation : relationsOfHome(homeId))
        if (relation["receiverUid"].stringValue() == receiverUid)
            return relation;
    JV_TRY(auto id, nextNumber(kShareRelationKind, 7001));
    Value relation = Value::dict({ { "id", id }, { "homeId", homeId }, { "sharerUid", sharerUid },
        { "receiverUid", receiverUid }, { "autoSharing", autoSharing }, { "sharerRemark", "" },
        { "receiverRemark", "" } });
    JV_TRY_STATUS(putRelation(relation));
    return relation;
}

std::optional<Value> CloudShareRelations::relation(std::int64_t relationId) const
{
    return m_store.document(kShareRelationKind, std::to_string(relationId));
}

Status CloudShareRelations::putRelation(const Value& relation)
{
    // The key comes from the relation's own "id", so an edited copy must keep it to replace the
    // stored record.
    return m_store.putDocument(kShareRelationKind, std::to_string(relation["id"].intValue()), relation);
}

Status CloudShareRelations::removeRelation(std::int64_t relationId)
{
    // Shares go first: if one removal fails, the relation still exists and the call can be
    // repeated. The other order could leave shares pointing to no relation.
    for (const char* kind : { kDeviceShareKind, kGroupShareKind })
        for (const auto& [id, share] : m_store.documents(kind))
            if (share["relationId"].intValue() == relationId)
                JV_TRY_STATUS(m_store.removeDocument(kind, id));
    return m_store.removeDocument(kShareRelationKind, std::to_string(relationId));
}

std::vector<Value> CloudShareRelations::relationsOfHome(std::int64_t homeId) const
{
    std::vector<Value> out;
    for (const auto& [id, relation] : m_store.documents(kShareRelationKind))
        if (relation["homeId"].intValue() == homeId)
            out.push_back(relation);
    return out;
}

std::vector<Value> CloudShareRelations::relationsTo(const std::string& receiverUid) const
{
    std::vector<Value> out;
    for (const auto& [id, relation] : m_store.documents(kShareRelationKind))
        if (relation["receiverUid"].stringValue() == receiverUid)
            out.push_back(relation);
    return out;
}

Status CloudShareRelations::shareDevice(const Value& relation, const std::string& devId)
{
    const std::string uid = relation["receiverUid"].stringValue();
    return m_store.putDocument(kDeviceShareKind, sharePairId(devId, uid),
        Value::dict({ { "devId", devId }, { "uid", uid }, { "relationId", relation["id"] } }));
}

Status CloudShareRelations::unshareDevice(const Value& relation, const std::string& devId)
{
    // The key is rebuilt from the device and the relation's receiver, so no scan is needed.
    return m_store.removeDocument(kDeviceShareKind, sharePairId(devId, relation["receiverUid"].stringValue()));
}

Status CloudShareRelations::shareGroup(const Value& relation, const std::string& groupId)
{
    const std::string uid = relation["receiverUid"].stringValue();
    return m_store.putDocument(kGroupShareKind, sharePairId(groupId, uid),
        Value::dict({ { "groupId", groupId }, { "uid", uid }, { "relationId", relation["id"] } }));
}

Status CloudShareRelations::unshareGroup(const Value& relation, const std::string& groupId)
{
    return m_store.removeDocument(kGroupShareKind, sharePairId(groupId, relation["receiverUid"].stringValue()));
}

// An unknown relation, or one without devices, gives an empty list.
std::vector<std::string> CloudShareRelations::devicesOf(std::int64_t relationId) const
{
    std::vector<std::string> out;
    for (const auto& [id, share] : m_store.documents(kDeviceShareKind))
        if (share["relationId"].intValue() == relationId)
            out.push_back(share["devId"].stringValue());
    return out;
}

std::vector<std::string> CloudShareRelations::groupsOf(std::int64_t relationId) const
{
    std::vector<std::string> out;
    for (const auto& [id, share] : m_store.documents(kGroupShareKind))
        if (share["relationId"].intValue() == relationId)
            out.push_back(share["groupId"].stringValue());
    return out;
}

Result<std::int64_t> CloudShareRelations::invite(std::int64_t homeId, const std::string& sharerUid,
    const std::string& receiverUid, const std::string& devId)
{
    // Writes the invitation alone, with no relation or share. Its numbers start at 301 on a
    // separate counter, and inviting twice for one device makes two invitations.
    JV_TRY(auto id, nextNumber(kShareInvitationKind, 301));
    JV_TRY_STATUS(m_store.putDocument(kShareInvitationKind, std::to_string(id),
        Value::dict({ { "id", id }, { "homeId", homeId }, { "sharerUid", sharerUid }, { "receiverUid", receiverUid },
            { "devId", devId } })));
    return id;
}

std::optional<Value> CloudShareRelations::invitation(std::int64_t invitationId) const
{
    return m_store.document(kShareInvitationKind, std::to_string(invitationId));
}

Status CloudShareRelations::removeInvitation(std::int64_t invitationId)
{
    return m_store.removeDocument(kShareInvitationKind, std::to_string(invitationId));
}
