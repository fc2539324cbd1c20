#include "sdk/device/Objects/JarvoSmartHomeMember.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/base/api/JarvoSmartRequest.h"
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
