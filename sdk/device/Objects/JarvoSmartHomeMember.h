#pragma once
// JarvoSmartHomeMember: the cloud facade for the people of a home: adding
// an account as a member (it receives an invitation), listing, renaming,
// making admin, changing pictures and removing members, and the rooms and
// scenes a custom member may use. The cloud decides who may: the owner and
// admins change members, only the owner makes admins. Pictures go to the
// cloud's storage first (JVMemberPictureUpload); a picture the storage
// refuses fails the operation and no member call is made.
//
//   auto members = std::make_shared<JarvoSmartHomeMember>();
//   members->getHomeMemberListWithHomeId(homeId, [](const auto& list) { ... }, onFailed);
//
// Every operation ends in exactly one block, on the main queue.
//
// Thread-safety: use on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartRequest;
class JVUploadService;

// A member as listed.
struct JarvoSmartHomeMemberModel {
    std::int64_t memberId { 0 };
    std::string headPic;
    std::string name;
    bool isAdmin { false };
    std::int64_t role { 0 };
    std::int64_t homeId { 0 };
    std::string mobile;
    std::string userName;
    std::string uid;
    std::int64_t dealStatus { 0 };

    static JarvoSmartHomeMemberModel fromJSON(const Value& json);
};

// The changes to one member; what is unset stays as it is. Only roles -1
// to 2 are sent (-999, the start, means "unchanged").
struct JarvoSmartHomeMemberRequestModel {
    std::int64_t memberId { 0 };
    std::optional<std::string> name;
    std::int64_t role { -999 };
    // PNG bytes of a new picture.
    std::optional<Bytes> headPic;
};

// An invitation by record (JarvoSmartHome::addHomeMemberWithAddMemeberRequestModel);
// an unset name, country code or account is left out of the call.
struct JarvoSmartHomeAddMemberRequestModel {
    std::optional<std::string> name;
    std::optional<std::string> account;
    std::optional<std::string> countryCode;
    std::int64_t role { 0 };
    // PNG bytes of the member's picture.
    std::optional<Bytes> headPic;
    bool autoAccept { false };
};

class JarvoSmartHomeMember {
public:
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError& error)>;
    using ListSuccess = std::function<void(const std::vector<JarvoSmartHomeMemberModel>& members)>;
    using ValueSuccess = std::function<void(const Value& result)>;

    void addHomeMemberWithHomeId(std::int64_t homeId, const std::string& countryCode, const std::string& account,
        const std::string& name, bool isAdmin, SuccessBlock success, FailureBlock failure);
    void getHomeMemberListWithHomeId(std::int64_t homeId, ListSuccess success, FailureBlock failure);
    void removeHomeMemberWithMemberId(std::int64_t memberId, SuccessBlock success, FailureBlock failure);
    void updateHomeMemberNameWithMemberId(std::int64_t memberId, const std::string& name, bool isAdmin,
        SuccessBlock success, FailureBlock failure);
    void updateHomeMemberAdminWithMemberId(std::int64_t memberId, bool isAdmin, SuccessBlock success,
        FailureBlock failure);

    // With a picture (PNG): uploaded first. Success gets {"headPic": the
    // stored name or "" without a picture, "memberId": the cloud's answer}.
    void addHomeMemberWithHomeId(std::int64_t homeId, const std::string& name, const std::optional<Bytes>& headPic,
        const std::string& countryCode, const std::string& userAccount, bool isAdmin, ValueSuccess success,
        FailureBlock failure);
    void updateHomeMemberRemarkNameWithMemberId(std::int64_t memberId, const std::string& name, bool isAdmin,
        SuccessBlock success, FailureBlock failure);
    // `headPic` is a stored picture's name (uploadImage).
    void updateHomeMemberInfoWithMemberId(std::int64_t memberId, const std::string& name, const std::string& headPic,
        bool isAdmin, SuccessBlock success, FailureBlock failure);
    void updateHomeMemberHeadPicWithMemberId(std::int64_t memberId, const Bytes& headPic, bool isAdmin,
        SuccessBlock success, FailureBlock failure);
    void updateHomeMemberInfoWithMemberRequestModel(const JarvoSmartHomeMemberRequestModel& request,
        SuccessBlock success, FailureBlock failure);
    // Success gets the stored picture's name.
    void uploadImage(const Bytes& png, std::function<void(const std::string& headPic)> success, FailureBlock failure);

    // Rights of a member: the rooms and the scene rules it may use. The home
    // travels as "ownerId".
    void getAuthRoomListWithHomeId(std::int64_t homeId, std::int64_t memberId, ValueSuccess success,
        FailureBlock failure);
    void getAuthSceneListWithHomeID(std::int64_t homeId, std::int64_t memberId, ValueSuccess success,
        FailureBlock failure);
    void saveAuthRoomListWithHomeId(std::int64_t homeId, std::int64_t memberId, const std::vector<std::int64_t>& roomIds,
        ValueSuccess success, FailureBlock failure);
    void saveAuthSceneListWithHomeId(std::int64_t homeId, std::int64_t memberId, const std::vector<std::string>& ruleIds,
        ValueSuccess success, FailureBlock failure);

    std::shared_ptr<JVUploadService> uploadService();
    void setUploadService(std::shared_ptr<JVUploadService> service) { m_uploadService = std::move(service); }

private:
    std::shared_ptr<JarvoSmartRequest> request();
    void call(const char* api, const char* version, Value params, SuccessBlock success, FailureBlock failure);
    void rights(const char* api, Value params, ValueSuccess success, FailureBlock failure);

    std::shared_ptr<JarvoSmartRequest> m_request;
    std::shared_ptr<JVUploadService> m_uploadService;
};
