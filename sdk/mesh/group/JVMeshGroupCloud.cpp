/*
 * Sends a mesh group's requests to the cloud and brings the home cache in line once the cloud has
 * agreed. The public methods go through call(), which moves both outcomes to the main queue; the
 * reply handlers then check the reply, change the cache and answer. Local ids cross this code in
 * two forms, hex towards the cloud and decimal in the cache, and JVMeshGroupRoads converts between
 * them.
 */
#include "sdk/mesh/group/JVMeshGroupCloud.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/group/JVMeshGroupRoads.h"

namespace {

NSError unexpectedReply() { return NSError("JarvoSmartErrorDomain", 1500, "network_error"); }

// Builds a fresh list of ids, skipping null entries, so the caller can edit it without touching
// the cache.
std::vector<std::string> cachedMembers(std::int64_t groupId)
{
    std::vector<std::string> ids;
    for (const auto& d : JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(groupId))
        if (d)
            ids.push_back(d->devId());
    return ids;
}

} // namespace

JVMeshGroupCloud::JVMeshGroupCloud()
    : m_request(std::make_shared<JarvoSmartRequest>())
{
}

void JVMeshGroupCloud::call(const std::string& api, const Value& params, const std::string& version,
    std::function<void(const Value&)> done, Failure failure)
{
    // Held by the call, so a cloud object dropped mid-call still answers.
    auto self = shared_from_this();
    m_request->requestWithApiName(api, params, version,
        [self, done = std::move(done)](const Value& reply) {
            // Queued even if the request answers at once, so a caller's block never runs before
            // its call has returned. The block copies the reply, which is passed in by reference.
            DispatchQueue::main()->async([done, reply] { done(reply); });
        },
        [self, failure](const NSError& e) {
            DispatchQueue::main()->async([failure, e] {
                if (failure)
                    failure(e);
            });
        });
}

void JVMeshGroupCloud::allocateAddress(const std::string& meshId, bool sigMesh, IdDone done, Failure failure)
{
    call("jarvo.m.device.ble.mesh.local.id.alloc",
        Value::dict({ { "meshId", meshId }, { "type", sigMesh ? "1" : "0" } }), "2.0",
        [done, failure](const Value& reply) {
            // The reply is read as hex and comes back as decimal text: "8001" becomes "32769",
            // answered as 32769. Anything unreadable or outside 1 to 0xFFFF is a failure, so
            // std::stoll below gets digits that fit.
            auto decimal = JVMeshGroupRoads::recordLocalId(reply.stringValue());
            if (!decimal) {
                if (failure)
                    failure(unexpectedReply());
                return;
            }
            if (done)
                done(std::stoll(*decimal));
        },
        failure);
}

void JVMeshGroupCloud::createGroup(const std::string& name, const std::string& meshId, const std::string& localIdHex,
    const std::string& pcc, bool sigMesh, std::int64_t homeId, IdDone done, Failure failure)
{
    // The cloud receives the local id in hex, as passed in; the decimal form is made for the
    // cached record after the reply.
    Value params = Value::dict({ { "name", name }, { "localId", localIdHex }, { "parentId", meshId },
        { "parentType", 3 }, { "category", pcc }, { "groupType", sigMesh ? 3 : 1 } });
    call("jarvo.m.device.group.add", params, "3.1",
        [done, failure, homeId, localIdHex](const Value& reply) {
            auto group = reply.isDictionary() ? JarvoSmartGroupModel::fromJSON(reply) : nullptr;
            auto decimal = JVMeshGroupRoads::recordLocalId(localIdHex);
            // Falls back to the reply's "id" when the parsed model has no group id. Without a
            // positive id the group could be neither cached nor answered, hence the check that
            // follows.
            if (group && group->groupId().empty())
                group->setGroupId(jv_recordText(reply["id"]));
            if (!group || group->groupIdValue() <= 0 || !decimal) {
                if (failure)
                    failure(unexpectedReply());
                return;
            }
            // Set before the group enters the cache, so the record goes in with its decimal text:
            // "c001" is stored as "49153".
            group->setLocalId(*decimal);
            auto cache = JVHomeCacheService::sharedInstance();
            cache->addGroupModel(group, homeId);
            cache->drain();
            // The cloud's own announcement may have cached the record first, with its hex text.
            if (auto cached = cache->getGroupInfoWithGroupId(group->groupIdValue()))
                cached->setLocalId(*decimal);
            if (done)
                done(group->groupIdValue());
        },
        failure);
}

void JVMeshGroupCloud::members(std::int64_t groupId, MembersDone done, Failure failure)
{
    call("jarvo.m.device.relation.entity.list", Value::dict({ { "parentId", groupId }, { "parentType", 5 } }), "1.0",
        [done, failure](const Value& reply) {
            // An empty array is a valid answer and gives an empty list; a reply that is no array
            // is a failure. Entries without a devId are skipped.
            if (!reply.isArray()) {
                if (failure)
                    failure(unexpectedReply());
                return;
            }
            std::vector<std::string> ids;
            for (const auto& entry : reply.arrayValue())
                if (auto id = jv_recordText(entry["devId"]); !id.empty())
                    ids.push_back(id);
            if (done)
                done(ids);
        },
        failure);
}

// Shared by adding and removing: the cloud changes first, then the cached relation is rewritten as
// a whole list. A failed request leaves the cache as it was.
void JVMeshGroupCloud::memberChange(const std::string& api, std::int64_t groupId, const std::string& devId, bool add,
    Done done, Failure failure)
{
    call(api,
        Value::dict({ { "parentId", groupId }, { "parentType", 5 }, { "bizId", devId }, { "bizType", 6 } }), "1.0",
        [done, groupId, devId, add](const Value&) {
            // Read after the reply rather than before the request, so cache changes made in
            // between are kept. From {a, b}, adding c writes {a, b, c} and removing a writes {b}.
            // Adding a member already listed, or removing one that is not, writes the same list
            // back and still succeeds.
            auto ids = cachedMembers(groupId);
            auto at = std::find(ids.begin(), ids.end(), devId);
            if (add && at == ids.end())
                ids.push_back(devId);
            else if (!add && at != ids.end())
                ids.erase(at);
            JVHomeCacheService::sharedInstance()->updateDeviceGroupRelationWithDeviceList(ids, groupId);
            if (done)
                done();
        },
        failure);
}

void JVMeshGroupCloud::addMember(std::int64_t groupId, const std::string& devId, Done done, Failure failure)
{
    memberChange("jarvo.m.device.relation.add", groupId, devId, true, std::move(done), std::move(failure));
}

void JVMeshGroupCloud::removeMember(std::int64_t groupId, const std::string& devId, Done done, Failure failure)
{
    memberChange("jarvo.m.device.relation.delete", groupId, devId, false, std::move(done), std::move(failure));
}

void JVMeshGroupCloud::dismiss(std::int64_t groupId, Done done, Failure failure)
{
    call("jarvo.m.device.group.dismiss", Value::dict({ { "groupId", groupId } }), "1.0",
        [done, groupId](const Value&) {
            // Runs on success alone: when the cloud refuses, the group stays in the cache and the
            // caller gets the failure.
            JVHomeCacheService::sharedInstance()->removeGroupWithGroupId(groupId);
            if (done)
                done();
        },
        failure);
}
