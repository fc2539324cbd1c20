#pragma once
// The records of device and group sharing, as the sharing calls answer
// them: the people one shares with or who share with one, what is shared
// with one person, and the owner of something shared with the user. Plain
// values, decoded from the cloud's JSON (a missing or null key, or a value
// of the wrong kind, leaves the field at its default; a number given for a
// text becomes its decimal text; numeric texts are read as numbers).
//
//   auto member = JarvoSmartShareMemberModel::fromJSON(reply);   // nullopt unless a dictionary
//
// Thread-safety: plain values; copy freely.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One device within a share.
struct JarvoSmartShareDeviceModel {
    std::string devId;      // "id"
    std::string name;
    std::string iconUrl;
    bool share { false };
    std::string roomName;   // "room"
    std::string homeName;

    static std::optional<JarvoSmartShareDeviceModel> fromJSON(const Value& json);
    bool operator==(const JarvoSmartShareDeviceModel&) const = default;
};

// One person of a share relation; memberId is the relation's id.
struct JarvoSmartShareMemberModel {
    std::int64_t memberId { 0 };  // "id"
    std::string nickName;         // "receivedName" when present, else "memberName"
    std::string userName;         // "username"
    std::string iconUrl;          // "headPic"

    static std::optional<JarvoSmartShareMemberModel> fromJSON(const Value& json);
    // The dictionary elements of an array; nullopt when it is no array.
    static std::optional<std::vector<JarvoSmartShareMemberModel>> listFromJSON(const Value& json);
};

// What the user shares with one person.
struct JarvoSmartShareMemberDetailModel {
    std::vector<JarvoSmartShareDeviceModel> devices;
    std::string mobile;
    std::string name;        // "nameWithoutRemark"
    std::string remarkName;
    bool autoSharing { false };

    static std::optional<JarvoSmartShareMemberDetailModel> fromJSON(const Value& json);
};

// What one person shares with the user.
struct JarvoSmartReceiveMemberDetailModel {
    std::vector<JarvoSmartShareDeviceModel> devices;
    std::string mobile;
    std::string name;        // "nameWithoutRemark"
    std::string remarkName;

    static std::optional<JarvoSmartReceiveMemberDetailModel> fromJSON(const Value& json);
};

// The owner of a device shared with the user.
struct JarvoSmartReceivedShareUserModel {
    std::string name;
    std::string mobile;
    std::string email;

    static std::optional<JarvoSmartReceivedShareUserModel> fromJSON(const Value& json);
};
