#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

NSError undecodableShareReply()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error"));
}

Value shareIdList(const JarvoSmartHomeDeviceShare::Ids& ids)
{
    Value list = Value::array();
    for (const auto& id : ids)
        list.append(id);
    return list;
}

// The member the add calls answer: the relation and the receiver's name
// from the reply, the account as the user typed it.
std::function<std::optional<JarvoSmartShareMemberModel>(const Value&)> addedMember(const std::string& account)
{
    return [account](const Value& result) -> std::optional<JarvoSmartShareMemberModel> {
        if (!result.isDictionary())
            return std::nullopt;
        JarvoSmartShareMemberModel member;
        member.memberId = jvsdk_toInt(result["relationId"]);
        member.nickName = jv_recordScalarText(result["receiverName"]);
        member.userName = account;
        return member;
    };
}

std::optional<Value> shareRawResult(const Value& result)
{
    return result;
}

} // namespace

std::shared_ptr<JarvoSmartRequest> JarvoSmartHomeDeviceShare::request()
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    return m_request;
}

template<class T>
void JarvoSmartHomeDeviceShare::send(const char* api, const char* version, const Value& params,
    std::function<std::optional<T>(const Value&)> decode, std::function<void(const T&)> success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const T&>(success, failure);
    request()->requestWithApiName(api, params, version,
        [decode, done, failed](const Value& result) {
            if (auto value = decode(result))
                done(*value);
            else
                failed(undecodableShareReply());
        },
        failed);
}

void JarvoSmartHomeDeviceShare::sendDone(const char* api, const char* version, const Value& params,
    SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    request()->requestWithApiName(api, params, version, [done](const Value&) { done(); }, failed);
}

// ---- sharer's side: adding --------------------------------------------------

void JarvoSmartHomeDeviceShare::addShareWithHomeId(std::int64_t homeId, const std::string& countryCode,
    const std::string& userAccount, const Ids& devIds, MemberSuccess success, FailureBlock failure)
{
    send<JarvoSmartShareMemberModel>("jarvo.m.sharing.member.add", "2.0",
        Value::dict({ { "groupId", homeId }, { "countryCode", countryCode }, { "userAccount", userAccount },
            { "devIds", shareIdList(devIds) }, { "devGroupIds", Value::array() }, { "autoSharing", false } }),
        addedMember(userAccount), std::move(success), std::move(failure));
}

void JarvoSmartHomeDeviceShare::addShareWithMemberId(std::int64_t memberId, const Ids& devIds, SuccessBlock success,
    FailureBlock failure)
{
    sendDone("jarvo.m.sharing.device.batch.add", "1.0",
        Value::dict({ { "relationId", std::to_string(memberId) }, { "devIds", shareIdList(devIds) } }),
        std::move(success), std::move(failure));
}

void JarvoSmartHomeDeviceShare::addDeviceShareWithHomeId(std::int64_t homeId, const std::string& countryCode,
    const std::string& userAccount, const std::string& devId, MemberSuccess success, FailureBlock failure)
{
    send<JarvoSmartShareMemberModel>("jarvo.m.sharing.device.account.add", "2.0",
        Value::dict({ { "groupId", homeId }, { "countryCode", countryCode }, { "userAccount", userAccount },
            { "devIds", Value::array({ devId }) } }),
        addedMember(userAccount), std::move(success), std::move(failure));
}

void JarvoSmartHomeDeviceShare::addGroupShareToMemberWithHomeId(std::int64_t homeId, const std::string& countyCode,
    const std::string& userAccount, const std::string& groupId, ValueSuccess success, FailureBlock failure)
{
    send<Value>("jarvo.m.sharing.device.group.account.add", "2.0",
        Value::dict({ { "groupId", homeId }, { "countryCode", countyCode }, { "userAccount", userAccount },
            { "devGroupId", groupId }, { "autoSharing", false } }),
        shareRawResult, std::move(success), std::move(failure));
}

// ---- lists and details ----------------------------------------------------------

void JarvoSmartHomeDeviceShare::getShareMemberListWithHomeId(std::int64_t homeId, MembersSuccess success,
    FailureBlock failure)
{
    send<std::vector<JarvoSmartShareMemberModel>>("jarvo.m.sharing.member.list", "1.0",
        Value::dict({ { "groupId", homeId } }), JarvoSmartShareMemberModel::listFromJSON, std::move(success),
        std::move(failure));
}

void JarvoSmartHomeDeviceShare::getReceiveMemberListWithSuccess(MembersSuccess success, FailureBlock failure)
{
    send<std::vector<JarvoSmartShareMemberModel>>("jarvo.m.sharing.sharer.list", "1.0", Value(),
        JarvoSmartShareMemberModel::listFromJSON, std::move(success), std::move(failure));
}

void JarvoSmartHomeDeviceShare::getShareMemberDetailWithMemberId(std::int64_t memberId,
    std::function<void(const JarvoSmartShareMemberDetailModel&)> success, FailureBlock failure)
{
    send<JarvoSmartShareMemberDetailModel>("jarvo.m.sharing.member.detail.get", "2.0",
        Value::dict({ { "relationId", std::to_string(memberId) } }), JarvoSmartShareMemberDetailModel::fromJSON,
        std::move(success), std::move(failure));
}

void JarvoSmartHomeDeviceShare::getReceiveMemberDetailWithMemberId(std::int64_t memberId,
    std::function<void(const JarvoSmartReceiveMemberDetailModel&)> success, FailureBlock failure)
{
    send<JarvoSmartReceiveMemberDetailModel>("jarvo.m.sharing.sharer.detail.get", "1.0",
        Value::dict({ { "relationId", std::to_string(memberId) } }), JarvoSmartReceiveMemberDetailModel::fromJSON,
        std::move(success), std::move(failure));
}

void JarvoSmartHomeDeviceShare::getDeviceShareMemberListWithDevId(const std::string& devId, MembersSuccess success,
    FailureBlock failure)
{
    send<std::vector<JarvoSmartShareMemberModel>>("jarvo.m.sharing.device.member.list", "1.0",
        Value::dict({ { "devId", devId } }), JarvoSmartShareMemberModel::listFromJSON, std::move(success),
        std::move(failure));
}

void JarvoSmartHomeDeviceShare::getShareInfoWithDevId(const std::string& devId,
    std::function<void(const JarvoSmartReceivedShareUserModel&)> success, FailureBlock failure)
{
    send<JarvoSmartReceivedShareUserModel>("jarvo.m.sharing.sharer.resowner.find", "1.0",
        Value::dict({ { "resId", devId } }), JarvoSmartReceivedShareUserModel::fromJSON, std::move(success),
        std::move(failure));
}

void JarvoSmartHomeDeviceShare::getGroupShareMemberListWithGroupId(const std::string& groupId, MembersSuccess success,
    FailureBlock failure)
{
    // Same decoding as the other lists: elements one by one, bad ones left out.
    send<std::vector<JarvoSmartShareMemberModel>>("jarvo.m.sharing.device.group.member.list", "1.0",
        Value::dict({ { "devGroupId", groupId } }), JarvoSmartShareMemberModel::listFromJSON, std::move(success),
        std::move(failure));
}

void JarvoSmartHomeDeviceShare::getShareGroupFromInfoWithGroupId(const std::string& groupId, ValueSuccess success,
    FailureBlock failure)
{
    send<Value>("jarvo.m.sharing.sharer.resowner.find", "1.0",
        Value::dict({ { "resId", groupId }, { "resType", "device_group" } }), shareRawResult, std::move(success),
        std::move(failure));
}

// ---- removing and renaming ---------------------------------------------------------

void JarvoSmartHomeDeviceShare::removeShareMemberWithMemberId(std::int64_t memberId, SuccessBlock success,
    FailureBlock failure)
{
    sendDone("jarvo.m.sharing.member.remove", "1.0", Value::dict({ { "relationId", std::to_string(memberId) } }),
        std::move(success), std::move(failure));
}

void JarvoSmartHomeDeviceShare::removeReceiveShareMemberWithMemberId(std::int64_t memberId, SuccessBlock success,
    FailureBlock failure)
{
    sendDone("jarvo.m.sharing.sharer.remove", "1.0", Value::dict({ { "relationId", std::to_string(memberId) } }),
        std::move(success), std::move(failure));
}

void JarvoSmartHomeDeviceShare::renameShareMemberNameWithMemberId(std::int64_t memberId, const std::string& name,
    SuccessBlock success, FailureBlock failure)
{
    sendDone("jarvo.m.sharing.member.name.update", "1.0",
        Value::dict({ { "relationId", std::to_string(memberId) }, { "name", name } }), std::move(success),
        std::move(failure));
}

void JarvoSmartHomeDeviceShare::renameReceiveShareMemberNameWithMemberId(std::int64_t memberId,
    const std::string& name, SuccessBlock success, FailureBlock failure)
{
    sendDone("jarvo.m.sharing.sharer.name.update", "1.0",
        Value::dict({ { "relationId", std::to_string(memberId) }, { "name", name } }), std::move(success),
        std::move(failure));
}

void JarvoSmartHomeDeviceShare::removeDeviceShareWithMemberId(std::int64_t memberId, const std::string& devId,
    SuccessBlock success, FailureBlock failure)
{
    sendDone("jarvo.m.sharing.device.remove", "1.0",
        Value::dict({ { "relationId", std::to_string(memberId) }, { "devId", devId } }), std::move(success),
        std::move(failure));
}

void JarvoSmartHomeDeviceShare::removeReceiveDeviceShareWithDevId(const std::string& devId, SuccessBlock success,
    FailureBlock failure)
{
    sendDone("jarvo.m.sharing.sharer.remove.res", "1.0", Value::dict({ { "resId", devId } }), std::move(success),
        std::move(failure));
}

void JarvoSmartHomeDeviceShare::removeGroupShareWithRelationId(std::int64_t memberId, const std::string& groupId,
    SuccessBlock success, FailureBlock failure)
{
    sendDone("jarvo.m.sharing.device.group.remove", "1.0",
        Value::dict({ { "relationId", std::to_string(memberId) }, { "devGroupId", groupId } }), std::move(success),
        std::move(failure));
}

void JarvoSmartHomeDeviceShare::removeShareGroupWithGroupId(const std::string& groupId, ValueSuccess success,
    FailureBlock failure)
{
    send<Value>("jarvo.m.sharing.sharer.remove.res", "1.0",
        Value::dict({ { "resId", groupId }, { "resType", "device_group" } }), shareRawResult, std::move(success),
        std::move(failure));
}

// ---- invitation ------------------------------------------------------------------------

void JarvoSmartHomeDeviceShare::inviteShareWithCountryCode(const std::string& countryCode,
    const std::string& userAccount, const std::string& devId, std::function<void(std::int32_t shareId)> success,
    FailureBlock failure)
{
    send<std::int32_t>("jarvo.m.sharing.invite", "1.0",
        Value::dict({ { "countryCode", countryCode }, { "userAccount", userAccount }, { "resId", devId },
            { "resType", 1 } }),
        [](const Value& result) { return std::optional<std::int32_t>(static_cast<std::int32_t>(jvsdk_toInt(result))); },
        std::move(success), std::move(failure));
}

void JarvoSmartHomeDeviceShare::confirmInviteShareWithShareId(std::int32_t shareId, SuccessBlock success,
    FailureBlock failure)
{
    sendDone("jarvo.m.sharing.accept", "1.0", Value::dict({ { "id", shareId } }), std::move(success),
        std::move(failure));
}
