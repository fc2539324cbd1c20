#include "sdk/device/Service/JVRoomService.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Service/JVHomeCacheService.h"

JV_REGISTER_CLASS(JVRoomService);

namespace {

JarvoSmartRequest::Success done(JVRoomService::Done success)
{
    return [success = std::move(success)](const Value&) {
        if (success)
            success();
    };
}

} // namespace

void JVRoomService::createRoomWithName(const std::string& name, std::int64_t homeId, Success success, Failure failure)
{
    requestWithApiName("jarvo.m.room.add", Value::dict({ { "name", name }, { "gid", homeId } }), "2.0", success, failure);
}

void JVRoomService::updateNameWithRoomId(std::int64_t roomId, const std::string& name, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.room.update", Value::dict({ { "roomId", roomId }, { "name", name } }), "1.0",
        done(success), failure);
}

void JVRoomService::dismissWithRoomId(std::int64_t roomId, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.room.dismiss", Value::dict({ { "roomId", roomId } }), "2.0", done(success), failure);
}

void JVRoomService::relation(const char* api, std::int64_t roomId, const std::string& bizId, int bizType, Done success,
    Failure failure)
{
    requestWithApiName(api,
        Value::dict({ { "parentId", roomId }, { "parentType", 4 }, { "bizId", bizId }, { "bizType", bizType } }), "1.0",
        done(success), failure);
}

void JVRoomService::addGroupWithRoomId(std::int64_t roomId, const std::string& groupId, Done success, Failure failure)
{
    relation("jarvo.m.device.relation.save", roomId, groupId, 5, success, failure);
}

void JVRoomService::removeGroupWithRoomId(std::int64_t roomId, const std::string& groupId, Done success,
    Failure failure)
{
    relation("jarvo.m.device.relation.delete", roomId, groupId, 5, success, failure);
}

void JVRoomService::addDeviceWithRoomId(std::int64_t roomId, const std::string& devId, Done success, Failure failure)
{
    relation("jarvo.m.device.relation.save", roomId, devId, 6, success, failure);
}

void JVRoomService::removeDeviceWithRoomId(std::int64_t roomId, const std::string& devId, Done success,
    Failure failure)
{
    relation("jarvo.m.device.relation.delete", roomId, devId, 6, success, failure);
}

void JVRoomService::getDeviceGroupInfoWithRoomId(std::int64_t roomId, Success success, Failure failure)
{
    requestWithApiName("jarvo.m.device.relation.entity.list", Value::dict({ { "parentId", roomId }, { "parentType", 4 } }),
        "1.0", success, failure);
}

void JVRoomService::saveBatchRoomRelationWithRoomId(std::int64_t roomId, const std::vector<std::string>& ids,
    Success success, Failure failure)
{
    auto cache = JVHomeCacheService::sharedInstance();
    Value entries = Value::array();
    for (const auto& id : ids) {
        if (cache->getDeviceInfoWithDevId(id))
            entries.append(Value::dict({ { "id", id }, { "type", 6 } }));
        else if (cache->getGroupInfoWithGroupId(jvsdk_toInt(Value(id))))
            entries.append(Value::dict({ { "id", id }, { "type", 5 } }));
    }
    requestWithApiName("jarvo.m.device.relations.selected.save",
        Value::dict({ { "parentId", roomId }, { "parentType", 4 }, { "bizs", entries.toJSON() }, { "onlyParent", true } }),
        "2.0", success, failure);
}
