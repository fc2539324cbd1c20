// The member operations of the home facade: lookups in the member list,
// adding and linking (with their panel results), renaming, removing, the
// devices linked to a member and a custom member's rights.

#include "features/family/biz/JVSmartFamilyBiz.h"

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/biz/JVFamilyHeld.h"
#include "features/family/biz/JVFamilyNames.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

using Member = JVSmartFamilyBiz::Member;

std::string ownUid()
{
    auto user = JarvoSmartUser::sharedInstance();
    return user ? user->uid() : std::string();
}

// A panel page hears its own screen's result only.
void postToPanel(const char* name, const std::string& panelPage, Value info)
{
    if (panelPage.empty())
        return;
    info.set("panelPage", panelPage);
    NSNotificationCenter::defaultCenter().post(name, nullptr, info);
}

} // namespace

void JVSmartFamilyBiz::fetchHomeMemberModelWithHomeId(std::int64_t homeId, std::int64_t memberId,
    std::function<void(const Member&)> success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const Member&>(std::move(success), std::move(failure));
    fetchHomeMemberListWithHomeId(homeId,
        [memberId, done, failed](const std::vector<Member>& members) {
            for (const auto& member : members)
                if (member.memberId == memberId)
                    return done(member);
            // The list answered without it: the caller still hears once.
            failed(JVFamilyErrors::make(JVFamilyErrors::kNoSuchMember, "this home has no member of that number"));
        },
        failed);
}

void JVSmartFamilyBiz::fetchLoginedHomeMemberInfoWithHomeId(std::int64_t homeId, std::function<void(const Member&)> success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const Member&>(std::move(success), std::move(failure));
    auto members = std::make_shared<JarvoSmartHomeMember>();
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeMember, std::vector<Member>>(members,
        [homeId, done, failed](std::vector<Member> list) {
            std::string uid = ownUid();
            for (const auto& member : list)
                if (!uid.empty() && member.uid == uid && (member.homeId == homeId || member.homeId == 0))
                    return done(member);
            failed(JVFamilyErrors::make(JVFamilyErrors::kNoOwnMember, "this home's member can't find logined user"));
        },
        failed);
    members->getHomeMemberListWithHomeId(homeId, [ok](const std::vector<Member>& list) { ok(list); }, bad);
}

void JVSmartFamilyBiz::addHomeMemberWithName(const std::string& name, const std::optional<Bytes>& headPic,
    std::int64_t homeId, const std::string& countryCode, const std::string& userAccount, std::int64_t role,
    const std::string& panelPage, ValueSuccess success, FailureBlock failure)
{
    JarvoSmartHomeAddMemberRequestModel request;
    request.name = name;
    request.headPic = headPic;
    request.countryCode = countryCode;
    if (!userAccount.empty())
        request.account = userAccount;
    request.role = role;
    request.autoAccept = false;
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto [ok, bad] = jvfamily_answered<JarvoSmartHome, const Value&>(home,
        [panelPage, homeId, name, role, userAccount, success](const Value& result) {
            postToPanel(kNotificationSendAddMemberInfo, panelPage,
                Value::dict({ { "homeId", homeId }, { "nickName", name }, { "role", role },
                    { "memberId", result["memberId"].isNilOrNull() ? Value("") : result["memberId"] },
                    { "headPic", result["headPic"].stringValue() }, { "account", userAccount } }));
            if (success)
                success(result);
        },
        [panelPage, failure](const NSError& error) {
            postToPanel(kNotificationSendAddMemberInfo, panelPage, Value::dict({ { "error", error.message() } }));
            if (failure)
                failure(error);
        });
    home->addHomeMemberWithAddMemeberRequestModel(request, ok, bad);
}

void JVSmartFamilyBiz::associateAccountWithMemberId(std::int64_t memberId, const std::string& countryCode,
    const std::string& userAccount, std::int64_t role, const std::string& panelPage, ValueSuccess success,
    FailureBlock failure)
{
    if (!m_linkGuard.pass())
        return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kDebounced, "a link is being sent"));
    if (userAccount.empty())
        return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kAccountEmpty, jv_localized("account_not_empty")));
    Value params = Value::dict({ { "id", memberId }, { "countryCode", countryCode }, { "userAccount", userAccount },
        { "role", role } });
    auto request = serviceRequest();
    auto [ok, bad] = jvfamily_answered<JarvoSmartRequest, const Value&>(request,
        [panelPage, params, success](const Value& result) {
            postToPanel(kNotificationSendLinkMemberInfo, panelPage, params);
            if (success)
                success(result);
        },
        [panelPage, failure](const NSError& error) {
            postToPanel(kNotificationSendLinkMemberInfo, panelPage, Value::dict({ { "error", error.message() } }));
            if (failure)
                failure(error);
        });
    request->requestWithApiName("jarvo.m.group.member.account.add", params, "1.1", ok, bad);
}

void JVSmartFamilyBiz::updateMemberNickNameWithChangeName(const std::string& name, std::int64_t memberId,
    std::int64_t role, std::function<void(const std::string&)> success, FailureBlock failure)
{
    if (name.find_first_not_of(" \t\r\n") == std::string::npos)
        return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kNameEmpty, "a name is needed"));
    auto members = std::make_shared<JarvoSmartHomeMember>();
    JarvoSmartHomeMemberRequestModel request;
    request.memberId = memberId;
    request.name = name;
    request.role = role;
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeMember>(members,
        [name, success] {
            if (success)
                success(name);
        },
        failure);
    members->updateHomeMemberInfoWithMemberRequestModel(request, ok, bad);
}

void JVSmartFamilyBiz::removeHomeMemberWithMemberId(std::int64_t memberId, SuccessBlock success, FailureBlock failure)
{
    auto members = std::make_shared<JarvoSmartHomeMember>();
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeMember>(members, std::move(success), failure);
    members->removeHomeMemberWithMemberId(memberId, ok, bad);
}

void JVSmartFamilyBiz::fetchMemberDeviceListWithMemberId(std::int64_t memberId,
    std::function<void(const std::vector<JVSmartMemberLinkDeviceListModel>&)> success, FailureBlock failure)
{
    auto request = serviceRequest();
    auto [ok, bad] = jvfamily_answered<JarvoSmartRequest, const Value&>(request,
        [success](const Value& result) {
            if (success)
                success(JVSmartMemberLinkDeviceListModel::groupsFromJSON(result));
        },
        failure);
    request->requestWithApiName("jarvo.m.group.member.device.list", Value::dict({ { "relationId", memberId } }), "1.0", ok,
        bad);
}

void JVSmartFamilyBiz::getRoomsJurisdictionListWithHomeID(std::int64_t homeId, std::int64_t memberId,
    std::function<void(const std::vector<JVSmartMemberAuthRoomModel>&)> success, FailureBlock failure)
{
    auto members = std::make_shared<JarvoSmartHomeMember>();
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeMember, const Value&>(members,
        [success](const Value& result) {
            if (success)
                success(JVSmartMemberAuthRoomModel::listFromJSON(result, false));
        },
        failure);
    members->getAuthRoomListWithHomeId(homeId, memberId, ok, bad);
}

void JVSmartFamilyBiz::getRulesJurisdictionListWithHomeID(std::int64_t homeId, std::int64_t memberId,
    std::function<void(const std::vector<JVSmartMemberAuthSceneModel>&)> success, FailureBlock failure)
{
    auto members = std::make_shared<JarvoSmartHomeMember>();
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeMember, const Value&>(members,
        [success](const Value& result) {
            if (success)
                success(JVSmartMemberAuthSceneModel::listFromJSON(result));
        },
        failure);
    members->getAuthSceneListWithHomeID(homeId, memberId, ok, bad);
}

void JVSmartFamilyBiz::saveRoomsJurisdictionResultWithHomeID(std::int64_t homeId, std::int64_t memberId,
    const std::vector<std::int64_t>& roomIds, SuccessBlock success, FailureBlock failure)
{
    auto members = std::make_shared<JarvoSmartHomeMember>();
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeMember, const Value&>(members,
        [success](const Value&) {
            if (success)
                success();
        },
        failure);
    members->saveAuthRoomListWithHomeId(homeId, memberId, roomIds, ok, bad);
}

void JVSmartFamilyBiz::saveRulesJurisdictionResultWithHomeID(std::int64_t homeId, std::int64_t memberId,
    const std::vector<std::string>& ruleIds, SuccessBlock success, FailureBlock failure)
{
    auto members = std::make_shared<JarvoSmartHomeMember>();
    auto [ok, bad] = jvfamily_answered<JarvoSmartHomeMember, const Value&>(members,
        [success](const Value&) {
            if (success)
                success();
        },
        failure);
    members->saveAuthSceneListWithHomeId(homeId, memberId, ruleIds, ok, bad);
}
