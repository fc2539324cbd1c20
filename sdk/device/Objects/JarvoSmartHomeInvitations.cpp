// JarvoSmartHome's members: the list, and the three forms of inviting an
// account (administrator flag, role, or an invitation record).
#include "sdk/device/Objects/JarvoSmartHome.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/upload/JVUploadService.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/device/Objects/JVMemberPictureUpload.h"
#include "sdk/device/Service/JVOnceOnMain.h"

std::shared_ptr<JVUploadService> JarvoSmartHome::uploadService()
{
    if (!m_uploadService)
        m_uploadService = std::make_shared<JVUploadService>();
    return m_uploadService;
}

void JarvoSmartHome::getHomeMemberListWithSuccess(
    std::function<void(const std::vector<JarvoSmartHomeMemberModel>&)> success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::vector<JarvoSmartHomeMemberModel>&>(success, failure);
    request()->requestWithApiName("jarvo.m.group.member.get", Value::dict({ { "groupId", m_homeId } }), "2.0",
        [done](const Value& list) {
            std::vector<JarvoSmartHomeMemberModel> members;
            for (const auto& item : list.arrayValue())
                if (item.isDictionary())
                    members.push_back(JarvoSmartHomeMemberModel::fromJSON(item));
            done(members);
        },
        failed);
}

void JarvoSmartHome::invite(const char* version, Value params, const std::optional<Bytes>& headPic,
    InvitationSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const Value&>(success, failure);
    params.set("groupId", m_homeId);
    // Through the request object, so a home object let go during the upload
    // still makes its call and answers.
    std::string apiVersion = version;
    auto send = [request = request(), apiVersion, params, done, failed](const std::string& picture) mutable {
        if (!picture.empty())
            params.set("headPic", picture);
        request->requestWithApiName("jarvo.m.group.member.add", params, apiVersion,
            [picture, done](const Value& result) {
                done(Value::dict({ { "headPic", picture }, { "memberId", jv_recordText(result) } }));
            },
            failed);
    };
    if (!headPic)
        return send("");
    JVMemberPictureUpload::upload(uploadService(), *headPic, send, failed);
}

void JarvoSmartHome::addHomeMemberWithName_headPic_countryCode_userAccount_isAdmin(const std::string& name,
    const std::optional<Bytes>& headPic, const std::string& countryCode, const std::string& userAccount, bool isAdmin,
    InvitationSuccess success, FailureBlock failure)
{
    invite("3.0",
        Value::dict({ { "name", name }, { "countryCode", countryCode }, { "userAccount", userAccount },
            { "admin", isAdmin } }),
        headPic, std::move(success), std::move(failure));
}

void JarvoSmartHome::addHomeMemberWithName_headPic_countryCode_userAccount_role(const std::string& name,
    const std::optional<Bytes>& headPic, const std::string& countryCode, const std::string& userAccount,
    std::int64_t role, InvitationSuccess success, FailureBlock failure)
{
    invite("3.2",
        Value::dict({ { "name", name }, { "countryCode", countryCode }, { "userAccount", userAccount },
            { "role", role } }),
        headPic, std::move(success), std::move(failure));
}

void JarvoSmartHome::addHomeMemberWithAddMemeberRequestModel(const JarvoSmartHomeAddMemberRequestModel& invitation,
    InvitationSuccess success, FailureBlock failure)
{
    Value params = Value::dict({ { "role", invitation.role }, { "autoAccept", invitation.autoAccept } });
    if (invitation.name)
        params.set("name", *invitation.name);
    if (invitation.countryCode)
        params.set("countryCode", *invitation.countryCode);
    if (invitation.account)
        params.set("userAccount", *invitation.account);
    invite("4.0", params, invitation.headPic, std::move(success), std::move(failure));
}
