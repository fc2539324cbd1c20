#include "sdk/device/Objects/JarvoSmartHomeMember.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/upload/JVUploadService.h"
#include "sdk/device/Objects/JVMemberPictureUpload.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/device/Service/JVOnceOnMain.h"

JarvoSmartHomeMemberModel JarvoSmartHomeMemberModel::fromJSON(const Value& json)
{
    JarvoSmartHomeMemberModel m;
    m.memberId = jvsdk_toInt(json["id"]);
    m.headPic = jv_recordScalarText(json["headPic"]);
    m.name = jv_recordScalarText(json["name"]);
    m.isAdmin = jvsdk_toBool(json["admin"]);
    m.role = jvsdk_toInt(json["role"]);
    m.homeId = jvsdk_toInt(json["gid"]);
    m.mobile = jv_recordScalarText(json["mobile"]);
    m.userName = jv_recordScalarText(json["username"]);
    m.uid = jv_recordScalarText(json["uid"]);
    m.dealStatus = jvsdk_toInt(json["dealStatus"]);
    return m;
}

std::shared_ptr<JarvoSmartRequest> JarvoSmartHomeMember::request()
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    return m_request;
}

void JarvoSmartHomeMember::call(const char* api, const char* version, Value params, SuccessBlock success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    request()->requestWithApiName(api, params, version, [done](const Value&) { done(); }, failed);
}

void JarvoSmartHomeMember::addHomeMemberWithHomeId(std::int64_t homeId, const std::string& countryCode,
    const std::string& account, const std::string& name, bool isAdmin, SuccessBlock success, FailureBlock failure)
{
    call("jarvo.m.group.member.add", "2.0",
        Value::dict({ { "groupId", homeId }, { "countryCode", countryCode }, { "userAccount", account }, { "name", name },
            { "admin", isAdmin } }),
        std::move(success), std::move(failure));
}

void JarvoSmartHomeMember::getHomeMemberListWithHomeId(std::int64_t homeId, ListSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::vector<JarvoSmartHomeMemberModel>&>(success, failure);
    request()->requestWithApiName("jarvo.m.group.member.get", Value::dict({ { "groupId", homeId } }), "2.0",
        [done](const Value& list) {
            std::vector<JarvoSmartHomeMemberModel> members;
            for (const auto& item : list.arrayValue())
                if (item.isDictionary())
                    members.push_back(JarvoSmartHomeMemberModel::fromJSON(item));
            done(members);
        },
        failed);
}

void JarvoSmartHomeMember::removeHomeMemberWithMemberId(std::int64_t memberId, SuccessBlock success,
    FailureBlock failure)
{
    call("jarvo.m.group.member.remove", "3.0", Value::dict({ { "id", memberId } }), std::move(success), std::move(failure));
}

void JarvoSmartHomeMember::updateHomeMemberNameWithMemberId(std::int64_t memberId, const std::string& name,
    bool isAdmin, SuccessBlock success, FailureBlock failure)
{
    call("jarvo.m.group.member.update", "2.0", Value::dict({ { "id", memberId }, { "name", name }, { "admin", isAdmin } }),
        std::move(success), std::move(failure));
}

void JarvoSmartHomeMember::updateHomeMemberAdminWithMemberId(std::int64_t memberId, bool isAdmin, SuccessBlock success,
    FailureBlock failure)
{
    call("jarvo.m.group.member.update", "3.0", Value::dict({ { "id", memberId }, { "admin", isAdmin } }),
        std::move(success), std::move(failure));
}

std::shared_ptr<JVUploadService> JarvoSmartHomeMember::uploadService()
{
    if (!m_uploadService)
        m_uploadService = std::make_shared<JVUploadService>();
    return m_uploadService;
}

void JarvoSmartHomeMember::uploadImage(const Bytes& png, std::function<void(const std::string& headPic)> success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::string&>(success, failure);
    JVMemberPictureUpload::upload(uploadService(), png, done, failed);
}

void JarvoSmartHomeMember::addHomeMemberWithHomeId(std::int64_t homeId, const std::string& name,
    const std::optional<Bytes>& headPic, const std::string& countryCode, const std::string& userAccount, bool isAdmin,
    ValueSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const Value&>(success, failure);
    Value params = Value::dict({ { "groupId", homeId }, { "name", name }, { "countryCode", countryCode },
        { "userAccount", userAccount }, { "admin", isAdmin } });
    // The call goes through the request object, so it is made (and answers)
    // even when this facade is let go while the picture uploads.
    auto send = [request = request(), params, done, failed](const std::string& picture) mutable {
        if (!picture.empty())
            params.set("headPic", picture);
        request->requestWithApiName("jarvo.m.group.member.add", params, "3.0",
            [picture, done](const Value& result) {
                done(Value::dict({ { "headPic", picture }, { "memberId", result } }));
            },
            failed);
    };
    if (!headPic)
        return send("");
    JVMemberPictureUpload::upload(uploadService(), *headPic, send, failed);
}

void JarvoSmartHomeMember::updateHomeMemberRemarkNameWithMemberId(std::int64_t memberId, const std::string& name,
    bool isAdmin, SuccessBlock success, FailureBlock failure)
{
    call("jarvo.m.group.member.update", "3.0", Value::dict({ { "id", memberId }, { "name", name }, { "admin", isAdmin } }),
        std::move(success), std::move(failure));
}

void JarvoSmartHomeMember::updateHomeMemberInfoWithMemberId(std::int64_t memberId, const std::string& name,
    const std::string& headPic, bool isAdmin, SuccessBlock success, FailureBlock failure)
{
    call("jarvo.m.group.member.update", "3.0",
        Value::dict({ { "id", memberId }, { "name", name }, { "headPic", headPic }, { "admin", isAdmin } }),
        std::move(success), std::move(failure));
}

void JarvoSmartHomeMember::updateHomeMemberHeadPicWithMemberId(std::int64_t memberId, const Bytes& headPic,
    bool isAdmin, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    JVMemberPictureUpload::upload(uploadService(), headPic,
        [request = request(), memberId, isAdmin, done, failed](const std::string& picture) {
            request->requestWithApiName("jarvo.m.group.member.update",
                Value::dict({ { "id", memberId }, { "headPic", picture }, { "admin", isAdmin } }), "3.0",
                [done](const Value&) { done(); }, failed);
        },
        failed);
}

void JarvoSmartHomeMember::updateHomeMemberInfoWithMemberRequestModel(const JarvoSmartHomeMemberRequestModel& change,
    SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    Value params = Value::dict({ { "id", change.memberId } });
    if (change.name)
        params.set("name", *change.name);
    if (change.role >= -1 && change.role <= 2)
        params.set("role", change.role);
    auto send = [request = request(), params, done, failed](const std::string& picture) mutable {
        if (!picture.empty())
            params.set("headPic", picture);
        request->requestWithApiName("jarvo.m.group.member.update", params, "3.2", [done](const Value&) { done(); },
            failed);
    };
    if (!change.headPic)
        return send("");
    JVMemberPictureUpload::upload(uploadService(), *change.headPic, send, failed);
}

void JarvoSmartHomeMember::rights(const char* api, Value params, ValueSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const Value&>(success, failure);
    request()->requestWithApiName(api, params, "1.0", done, failed);
}

void JarvoSmartHomeMember::getAuthRoomListWithHomeId(std::int64_t homeId, std::int64_t memberId, ValueSuccess success,
    FailureBlock failure)
{
    rights("jarvo.m.auth.room.list", Value::dict({ { "ownerId", homeId }, { "memberId", memberId } }),
        std::move(success), std::move(failure));
}

void JarvoSmartHomeMember::getAuthSceneListWithHomeID(std::int64_t homeId, std::int64_t memberId,
    ValueSuccess success, FailureBlock failure)
{
    rights("jarvo.m.auth.rule.list", Value::dict({ { "ownerId", homeId }, { "memberId", memberId } }),
        std::move(success), std::move(failure));
}

void JarvoSmartHomeMember::saveAuthRoomListWithHomeId(std::int64_t homeId, std::int64_t memberId,
    const std::vector<std::int64_t>& roomIds, ValueSuccess success, FailureBlock failure)
{
    Value rooms = Value::array();
    for (auto id : roomIds)
        rooms.append(id);
    rights("jarvo.m.auth.room.save",
        Value::dict({ { "ownerId", homeId }, { "memberId", memberId }, { "rooms", rooms.toJSON(true) } }),
        std::move(success), std::move(failure));
}

void JarvoSmartHomeMember::saveAuthSceneListWithHomeId(std::int64_t homeId, std::int64_t memberId,
    const std::vector<std::string>& ruleIds, ValueSuccess success, FailureBlock failure)
{
    Value rules = Value::array();
    for (const auto& id : ruleIds)
        rules.append(id);
    rights("jarvo.m.auth.rule.save",
        Value::dict({ { "ownerId", homeId }, { "memberId", memberId }, { "ruleIds", rules.toJSON(true) } }),
        std::move(success), std::move(failure));
}
