#pragma once
// JarvoSmartHomeDeviceShare: the cloud facade of device and group sharing.
// A user shares single devices and groups of a home with other accounts
// without making them members; each such person is one relation (its id
// is the "member id" below). The sharer's side lists, renames and removes
// the people it shares with; the receiver's side those who share with it.
//
//   auto share = std::make_shared<JarvoSmartHomeDeviceShare>();
//   share->addDeviceShareWithHomeId(homeId, "86", "friend@example.com", devId,
//       [](const JarvoSmartShareMemberModel& m) { ... }, [](const NSError& e) { ... });
//
// Every operation ends in exactly one block, on the main queue. A reply
// that does not decode into the record the operation promises is a failure
// (1501, "system_error"), not a success without a value.
//
// Thread-safety: use on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartShareModel.h"

class JarvoSmartRequest;

class JarvoSmartHomeDeviceShare {
public:
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError& error)>;
    using ValueSuccess = std::function<void(const Value& result)>;
    using MemberSuccess = std::function<void(const JarvoSmartShareMemberModel& member)>;
    using MembersSuccess = std::function<void(const std::vector<JarvoSmartShareMemberModel>& members)>;
    using Ids = std::vector<std::string>;

    std::shared_ptr<JarvoSmartRequest> request();
    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }

    // Sharer's side: adding.
    void addShareWithHomeId(std::int64_t homeId, const std::string& countryCode, const std::string& userAccount,
        const Ids& devIds, MemberSuccess success, FailureBlock failure);
    void addShareWithMemberId(std::int64_t memberId, const Ids& devIds, SuccessBlock success, FailureBlock failure);
    void addDeviceShareWithHomeId(std::int64_t homeId, const std::string& countryCode, const std::string& userAccount,
        const std::string& devId, MemberSuccess success, FailureBlock failure);
    // The design's spelling "countyCode" is kept.
    void addGroupShareToMemberWithHomeId(std::int64_t homeId, const std::string& countyCode,
        const std::string& userAccount, const std::string& groupId, ValueSuccess success, FailureBlock failure);

    // Lists and details.
    void getShareMemberListWithHomeId(std::int64_t homeId, MembersSuccess success, FailureBlock failure);
    void getReceiveMemberListWithSuccess(MembersSuccess success, FailureBlock failure);
    void getShareMemberDetailWithMemberId(std::int64_t memberId,
        std::function<void(const JarvoSmartShareMemberDetailModel&)> success, FailureBlock failure);
    void getReceiveMemberDetailWithMemberId(std::int64_t memberId,
        std::function<void(const JarvoSmartReceiveMemberDetailModel&)> success, FailureBlock failure);
    void getDeviceShareMemberListWithDevId(const std::string& devId, MembersSuccess success, FailureBlock failure);
    void getShareInfoWithDevId(const std::string& devId,
        std::function<void(const JarvoSmartReceivedShareUserModel&)> success, FailureBlock failure);
    // Elements that do not decode are left out.
    void getGroupShareMemberListWithGroupId(const std::string& groupId, MembersSuccess success, FailureBlock failure);
    void getShareGroupFromInfoWithGroupId(const std::string& groupId, ValueSuccess success, FailureBlock failure);

    // Removing and renaming.
    void removeShareMemberWithMemberId(std::int64_t memberId, SuccessBlock success, FailureBlock failure);
    void removeReceiveShareMemberWithMemberId(std::int64_t memberId, SuccessBlock success, FailureBlock failure);
    void renameShareMemberNameWithMemberId(std::int64_t memberId, const std::string& name, SuccessBlock success,
        FailureBlock failure);
    void renameReceiveShareMemberNameWithMemberId(std::int64_t memberId, const std::string& name,
        SuccessBlock success, FailureBlock failure);
    void removeDeviceShareWithMemberId(std::int64_t memberId, const std::string& devId, SuccessBlock success,
        FailureBlock failure);
    void removeReceiveDeviceShareWithDevId(const std::string& devId, SuccessBlock success, FailureBlock failure);
    void removeGroupShareWithRelationId(std::int64_t memberId, const std::string& groupId, SuccessBlock success,
        FailureBlock failure);
    void removeShareGroupWithGroupId(const std::string& groupId, ValueSuccess success, FailureBlock failure);

    // Invitation: invite, then the invited account confirms the share id.
    void inviteShareWithCountryCode(const std::string& countryCode, const std::string& userAccount,
        const std::string& devId, std::function<void(std::int32_t shareId)> success, FailureBlock failure);
    void confirmInviteShareWithShareId(std::int32_t shareId, SuccessBlock success, FailureBlock failure);

private:
    template<class T>
    void send(const char* api, const char* version, const Value& params,
        std::function<std::optional<T>(const Value&)> decode, std::function<void(const T&)> success,
        FailureBlock failure);
    void sendDone(const char* api, const char* version, const Value& params, SuccessBlock success,
        FailureBlock failure);

    std::shared_ptr<JarvoSmartRequest> m_request;
};
