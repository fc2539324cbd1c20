#pragma once
// JarvoSmartHomeMember: the cloud facade for the people of a home: adding
// an account as a member (it receives an invitation), listing, renaming,
// making admin and removing members. The cloud decides who may: the owner
// and admins change members, only the owner makes admins.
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
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartRequest;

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

class JarvoSmartHomeMember {
public:
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError& error)>;
    using ListSuccess = std::function<void(const std::vector<JarvoSmartHomeMemberModel>& members)>;

    void addHomeMemberWithHomeId(std::int64_t homeId, const std::string& countryCode, const std::string& account,
        const std::string& name, bool isAdmin, SuccessBlock success, FailureBlock failure);
    void getHomeMemberListWithHomeId(std::int64_t homeId, ListSuccess success, FailureBlock failure);
    void removeHomeMemberWithMemberId(std::int64_t memberId, SuccessBlock success, FailureBlock failure);
    void updateHomeMemberNameWithMemberId(std::int64_t memberId, const std::string& name, bool isAdmin,
        SuccessBlock success, FailureBlock failure);
    void updateHomeMemberAdminWithMemberId(std::int64_t memberId, bool isAdmin, SuccessBlock success,
        FailureBlock failure);

private:
    std::shared_ptr<JarvoSmartRequest> request();
    void call(const char* api, const char* version, Value params, SuccessBlock success, FailureBlock failure);

    std::shared_ptr<JarvoSmartRequest> m_request;
};
