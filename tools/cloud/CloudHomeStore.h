#pragma once
// CloudHomeStore: the local cloud's homes as the device kit sees them: the
// product catalogue, the device fields the device table has no columns for
// (parent gateway, node id, cloud id, icon, room, position), home members
// and their roles, devices and groups shared to other accounts, and groups.
// It decides who may see, control and manage what.
//
//   CloudHomeStore homes(cloud.store());
//   homes.putProduct(Value::dict({{"id", "demo.lamp"}, {"schemaInfo", ...}}));
//   if (homes.roleOf(homeId, uid) < CloudHomeStore::Role::Admin) refuse();
//
// Rights: the owner of a home and its admin members manage it (rename,
// remove, reset devices; create, change and dismiss groups); every member
// sees and controls its devices, a custom member (role -1) only those of
// the rooms granted to it; an account a device or group is shared with
// sees and controls that one alone. An invitation grants nothing until the
// invited account accepts it.
//
// One lives for one call: it keeps the products it has read (a home's
// devices share a handful), so a product changed by another caller while
// it lives is not seen; one it writes itself is.
//
// Thread-safety: every method may be called from any thread (the store's
// lock); a read-change-write of one record is not atomic across callers.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudRecords.h"

class CloudStore;

class CloudHomeStore {
public:
    enum class Role : int { None = -1, Member = 0, Admin = 1, Owner = 2 };

    explicit CloudHomeStore(CloudStore& store) : m_store(store) { }

    // Products: a dictionary with at least "id".
    Status putProduct(const Value& product);
    std::optional<Value> product(const std::string& productId) const;
    // The product as the app is answered it: its panel's keys ("uiId",
    // "uiType", ...) at the top, as on a device record, for a group's panel
    // has only its product to go by; its language pack ("i18n" "en") as
    // the shortcut's "displayMsgs".
    std::optional<Value> productForApp(const std::string& productId) const;

    Value deviceExtras(const std::string& devId) const;
    Status putDeviceExtras(const std::string& devId, const Value& extras);
    // A device as the cloud answers it: its columns, its extras and a Wi-Fi
    // module carrying its online state and versions.
    Value deviceJSON(const CloudDevice& device) const;
    // deviceJSON as `uid` may see it: a SIG node's device key ("devKey")
    // only for who may reset and configure nodes (the home's owner and
    // administrators).
    Value deviceJSONFor(const CloudDevice& device, const std::string& uid) const;
    // Removes the device, its extras, its shares and its group memberships.
    Status removeDevice(const std::string& devId);

    // None for an account whose invitation is still open; a custom member
    // reads as Member (see isCustomMember for what it may see).
    Role roleOf(std::int64_t homeId, const std::string& uid) const;
    // A joined member with role -1.
    bool isCustomMember(std::int64_t homeId, const std::string& uid) const;
    // The rooms the owner or an admin granted to the member.
    std::vector<std::int64_t> roomsGranted(std::int64_t homeId, const std::string& uid) const;
    // Where the member rights calls keep the grants: {"rooms", "ruleIds"}.
    static constexpr const char* kRightsKind = "member-rights";
    static std::string rightsKey(std::int64_t homeId, const std::string& uid);
    // dealStatus 1: invited, not yet accepted; 2: accepted.
    Status putMember(std::int64_t homeId, const std::string& uid, Role role, int dealStatus = 2);
    std::optional<Value> memberRecord(std::int64_t homeId, const std::string& uid) const;
    Status removeMember(std::int64_t homeId, const std::string& uid);
    // Its owner and every member who joined, signed in or not.
    std::vector<std::string> accountsIn(std::int64_t homeId) const;
    // Homes the account owns, is a member of or is invited to (the home list
    // shows invitations; nothing else does).
    std::vector<CloudHome> homesOf(const std::string& uid) const;

    Status shareDevice(const std::string& devId, const std::string& uid);
    bool isDeviceSharedTo(const std::string& devId, const std::string& uid) const;
    std::vector<CloudDevice> devicesSharedTo(const std::string& uid) const;
    Status shareGroup(const std::string& groupId, const std::string& uid);
    std::vector<Value> groupsSharedTo(const std::string& uid) const;

    // The device when the account may see (and control) it.
    std::optional<CloudDevice> visibleDevice(const std::string& devId, const std::string& uid) const;
    bool seesDevice(const CloudDevice& device, const std::string& uid) const;
    // The one check of the calls on what a device keeps in the cloud (a
    // camera's recordings, messages and keys, a robot's files, faces): the
    // device when the account is a member of its home that sees it, a
    // custom member only in its granted rooms. A share does not count: the
    // history is the home's.
    std::optional<CloudDevice> memberDevice(const std::string& devId, const std::string& uid) const;
    // Owners and admins of the device's home, who may delete what its
    // members share (messages, faces, records, maps).
    bool managesHistoryOf(const CloudDevice& device, const std::string& uid) const;
    // The devices of the home the account sees as a member: all of them,
    // a custom member's granted ones, none for anyone else.
    std::vector<CloudDevice> devicesSeenIn(std::int64_t homeId, const std::string& uid) const;
    // A room a member sees: every room, for a custom member a granted one.
    bool seesRoom(const Value& room, const std::string& uid) const;

    // Groups: {"id", "name", "productId", "homeId", "devIds", "type",
    // "localId", "meshId", "dps", "iconUrl", "standard", "categoryCode"}.
    Result<std::string> createGroup(Value group);
    // Gives a group kept without a key, or with the key of an earlier run
    // that anyone could compute ("groupkey<homeId>"), a drawn one.
    Status rekeyGuessableGroups();
    std::optional<Value> group(const std::string& groupId) const;
    Status putGroup(const Value& group);
    Status removeGroup(const std::string& groupId);
    // As listed (also groupsSharedTo): a group without an icon of its own
    // carries its product's.
    std::vector<Value> groupsOf(std::int64_t homeId) const;
    // A custom member sees a group of devices it all sees (a command to the
    // group reaches each of them).
    bool canSeeGroup(const Value& group, const std::string& uid) const;
    std::vector<Value> groupsSeenIn(std::int64_t homeId, const std::string& uid) const;

    // Rooms: {"id", "homeId", "name", "displayOrder", "devIds", "groupIds"}.
    Result<std::int64_t> createRoom(std::int64_t homeId, const std::string& name);
    std::optional<Value> room(std::int64_t roomId) const;
    Status putRoom(const Value& room);
    Status removeRoom(std::int64_t roomId);
    // In display order.
    std::vector<Value> roomsOf(std::int64_t homeId) const;

    // The home with its devices, groups, rooms, members, share relations and meshes.
    Status removeHome(std::int64_t homeId);

private:
    Value withProductIcon(Value group) const;
    CloudStore& m_store;
    mutable std::mutex m_productsLock;
    mutable std::map<std::string, std::optional<Value>> m_products;
};
