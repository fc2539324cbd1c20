/*
 * Answers the calls that list, add, link, change and remove the people of a home, and the one that
 * lists a member's devices. A member is a "member" document keyed by home and uid, with its own
 * number, role and dealStatus (1 invited, 2 joined); the owner is read from the home instead and
 * appears only as a made-up row in the list. Handlers first find the caller's role in the home,
 * then ask mayManage about the roles involved, and write only after the checks have passed. A
 * person without an account is kept under a uid made from the member number, which lets the same
 * store calls serve both kinds of member. A failed write ends the call at that point, so the order
 * of the writes matters.
 */
#include "tools/cloud/CloudMemberCalls.h"

#include <algorithm>
#include <map>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisherChanges.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;

CloudReply memberDenied(const char* why)
{
    return CloudReply::error("PERMISSION_DENIED", why);
}

// A member record by its number.
std::optional<Value> memberById(CloudStore& store, std::int64_t memberId)
{
    // Scans the members of all homes, so callers must still check that the caller belongs to the
    // home found. Numbers of 0 or less match nothing; the owner's row in the member list has id 0,
    // so the calls that take a member id cannot name the owner through it.
    for (const auto& [id, member] : store.documents("member"))
        if (member["id"].intValue() == memberId && memberId > 0)
            return member;
    return std::nullopt;
}

// Where a member record is kept: by its account, or by its number for a
// person without one.
std::string memberKey(std::int64_t homeId, const std::string& uid)
{
    // Home 42 gives "42/" plus the account's uid, or "42/~9001" for member 9001 without an
    // account.
    return std::to_string(homeId) + "/" + uid;
}

// Turns a stored record into the row the app reads: "homeId" goes out as "gid", and "admin" is
// derived from a role of 1 or more.
Value memberJSON(CloudStore& store, const Value& member)
{
    // An unlinked uid names no account, so the lookup is skipped and the app gets an empty uid
    // instead of the internal "~" form.
    bool unlinked = CloudMemberCalls::isUnlinkedUid(member["uid"].stringValue());
    auto account = unlinked ? std::nullopt : store.account(member["uid"].stringValue());
    // The name given in the home wins; the account's nickname fills in only when that name is
    // empty.
    return Value::dict({ { "id", member["id"] }, { "gid", member["homeId"] }, { "uid", unlinked ? Value("") : member["uid"] },
        { "name", member["name"].stringValue().empty() && account ? Value(account->nickname) : member["name"] },
        { "admin", member["role"].intValue() >= 1 }, { "role", member["role"] }, { "dealStatus", member["dealStatus"] },
        { "username", account ? account->username : "" }, { "mobile", account ? account->mobile : "" },
        { "headPic", member["headPic"].stringValue() } });
}

// The address of an uploaded member picture by its stored name; nullopt
// (and the refusal) for a name that was never uploaded.
std::optional<std::string> memberPictureUrl(CloudCallContext& call, const std::string& name, CloudReply& refusal)
{
    // The name becomes part of a storage key, so one with a slash or ".." is refused; the key then
    // stays directly under "memberavatar/".
    std::string key = "memberavatar/" + name;
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos
        || !call.cloud.storedObject(key)) {
        refusal = CloudReply::error("PARAM_ERROR", "no uploaded member picture of that name");
        return std::nullopt;
    }
    return call.cloud.url("/storage/" + key);
}

// Only reads the counter. The caller has to store the number plus one before using it, or the next
// member would get the same number.
std::int64_t nextMemberId(CloudStore& store)
{
    std::int64_t next = store.document("counter", "member").value_or(Value::dict())["next"].intValue();
    // A counter that is missing or not positive starts the numbering at 9001.
    return next <= 0 ? 9001 : next;
}

// Role 2 hands the home to a joined member (the caller, its owner, checked
// before): the member becomes the owner and the former owner stays as an
// administrator with a member record of its own.
CloudReply handOver(CloudCallContext& call, CloudHomeStore& homes, const Value& member)
{
    // The order of steps: take a number for the former owner, drop the heir's member record, make
    // the heir the owner, then store the former owner as an administrator. The heir's record goes
    // because an owner is known from the home, not from a member document.
    std::int64_t homeId = member["homeId"].intValue();
    std::string heir = member["uid"].stringValue();
    if (member["dealStatus"].intValue() != 2)
        return CloudReply::error("PARAM_ERROR", "only a member who joined can take the home over");
    auto home = call.cloud.store().home(homeId);
    if (!home)
        return CloudReply::error("NOT_EXISTS", "no such home");
    // Needed besides the dealStatus check, because a member without an account is stored as joined
    // (2) from the start.
    if (CloudMemberCalls::isUnlinkedUid(heir))
        return CloudReply::error("PARAM_ERROR", "only a member with an account can take the home over");
    // Kept now, because ownerUid is overwritten below and the former owner's member record is
    // stored under this uid.
    std::string former = home->ownerUid;
    // If the counter stands at 9004, the former owner becomes member 9004 and the counter moves to
    // 9005.
    std::int64_t id = nextMemberId(call.cloud.store());
    if (auto status = call.cloud.store().putDocument("counter", "member", Value::dict({ { "next", id + 1 } })); !status)
        return cloudStoreFailed(status.error());
    if (auto status = homes.removeMember(homeId, heir); !status)
        return cloudStoreFailed(status.error());
    home->ownerUid = heir;
    if (auto status = call.cloud.store().updateHome(*home); !status)
        return cloudStoreFailed(status.error());
    // Stored as joined (2), so the former owner needs no invitation to the home it already belongs
    // to.
    if (auto status = homes.putMember(homeId, former, Role::Admin, 2); !status)
        return cloudStoreFailed(status.error());
    // putMember is not given a number, so the record it stored is read back, numbered and written
    // again.
    Value record = *homes.memberRecord(homeId, former);
    record.set("id", id);
    if (auto status = call.cloud.store().putDocument("member", std::to_string(homeId) + "/" + former, record); !status)
        return cloudStoreFailed(status.error());
    // Announced only after the last write has succeeded, with the new owner already in the store.
    CloudPublisherChanges::homeChanged(call.cloud, homeId, call.session->uid);
    return CloudReply::ok(true);
}

// The account a member add or link names, or the refusal: none of that
// name in that country, one of another region than the home's (the app
// then offers its support page), the caller itself, or one already a
// member or invited.
std::optional<CloudAccount> accountToAdd(CloudCallContext& call, CloudHomeStore& homes, std::int64_t homeId,
    CloudReply& refusal)
{
    const Value& p = call.params;
    auto account = call.cloud.store().accountByName(p["countryCode"].stringValue(), p["userAccount"].stringValue());
    if (!account) {
        refusal = CloudReply::error("USER_NOT_EXISTS", "no account of that name in that country");
        return std::nullopt;
    }
    auto home = call.cloud.store().home(homeId);
    // The owner's region stands for the home's. If the home or its owner's account is not found,
    // the region test is skipped.
    auto owner = home ? call.cloud.store().account(home->ownerUid) : std::nullopt;
    if (owner && owner->regionCode != account->regionCode) {
        refusal = CloudReply::error("USER_DIFFIENT_COUNTRY_URL",
            "this account belongs to another region; it cannot join a home of this region");
        return std::nullopt;
    }
    // Both tests are needed: an invited account has a member record but no role yet, while the
    // owner has a role but no member record.
    if (homes.roleOf(homeId, account->uid) != Role::None || homes.memberRecord(homeId, account->uid)) {
        refusal = CloudReply::error("IS_EXISTS", "the account is already a member or invited");
        return std::nullopt;
    }
    return account;
}

// The member the call names by "id" and the caller's role in its home;
// NOT_EXISTS for a member of a home the caller does not belong to.
std::optional<Value> namedMember(CloudCallContext& call, CloudHomeStore& homes, const Value& id, Role& role,
    CloudReply& refusal)
{
    auto member = memberById(call.cloud.store(), id.intValue());
    // The role is the caller's, not the named member's. An unknown number and a member of a home
    // foreign to the caller get the same NOT_EXISTS, so the answer does not show whether the
    // number is in use.
    role = member ? homes.roleOf((*member)["homeId"].intValue(), call.session->uid) : Role::None;
    if (!member || role == Role::None) {
        refusal = CloudReply::error("NOT_EXISTS", "no such member");
        return std::nullopt;
    }
    return member;
}

// A product type of the linked-device list: the product's category.
std::string productType(CloudHomeStore& homes, const CloudDevice& device)
{
    auto product = homes.product(device.productId);
    std::string category = product ? (*product)["category"].stringValue() : "";
    // A device whose product is unknown or has no category is listed under "other".
    return category.empty() ? "other" : category;
}

} // namespace

// Decides whether the actor may touch a member of this role or give this role, so changing a role
// takes two questions: one for the present role, one for the new one. An owner may handle -1, 0
// and 1, an admin only -1 and 0, anyone else nothing.
bool CloudMemberCalls::mayManage(Role actor, std::int64_t memberRole)
{
    // Role 2 is refused even to the owner, so ownership can change hands only through handOver.
    if (memberRole < -1 || memberRole > 1)
        return false;
    if (actor == Role::Owner)
        return true;
    return actor == Role::Admin && memberRole <= 0;
}

// Member 9001 gets the uid "~9001". Since the number is unique, two people without accounts in one
// home never share a key.
std::string CloudMemberCalls::unlinkedUid(std::int64_t memberId)
{
    return "~" + std::to_string(memberId);
}

void CloudMemberCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.group.member.add", { "2.0", "3.0", "3.2", "4.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        std::int64_t homeId = p["groupId"].intValue();
        Role role = homes.roleOf(homeId, call.session->uid);
        // Tested before the admin check, so a caller outside the home hears NOT_EXISTS and not
        // that it lacks the right.
        if (role == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        if (role < Role::Admin)
            return memberDenied("only the home's owner or an admin may add members");
        // 2.0 and 3.0 say "admin"; 3.2 and 4.0 give the role (-1 custom, 0, 1 admin).
        bool byRole = call.version == "3.2" || call.version == "4.0";
        // In the older form "admin" true means role 1 and false or absent means 0; a custom member
        // (-1) can be added only with 3.2 or 4.0.
        std::int64_t wanted = byRole ? p["role"].intValue() : (p["admin"].boolValue() ? 1 : 0);
        if (wanted < -1 || wanted > 1)
            return CloudReply::error("PARAM_ERROR", "a new member's role is -1, 0 or 1");
        // The caller is at least an admin here, so this refuses just one case: an admin asking for
        // role 1.
        if (!mayManage(role, wanted))
            return memberDenied("only the owner makes admins");
        std::string picture;
        if (!p["headPic"].stringValue().empty()) {
            CloudReply refusal;
            auto url = memberPictureUrl(call, p["headPic"].stringValue(), refusal);
            if (!url)
                return refusal;
            picture = *url;
        }
        // 4.0 may name a person without an account, who belongs at once
        // and may later be linked to one (jarvo.m.group.member.account.add).
        bool withoutAccount = call.version == "4.0" && p["userAccount"].stringValue().empty();
        // Without an account there is no nickname to fall back on in the list, so a blank name
        // would leave the person nameless.
        if (withoutAccount && cloudTypedName(p["name"]).find_first_not_of(" \t\r\n") == std::string::npos)
            return cloudParamError("a member without an account needs a name");
        std::optional<CloudAccount> account;
        if (!withoutAccount) {
            CloudReply refusal;
            account = accountToAdd(call, homes, homeId, refusal);
            if (!account)
                return refusal;
        }
        // Taken only after the refusals above, so a rejected add uses up no number. The counter is
        // advanced before the member is stored: a failure in between leaves a gap in the numbers
        // and not a duplicate.
        std::int64_t next = nextMemberId(call.cloud.store());
        if (auto status = call.cloud.store().putDocument("counter", "member", Value::dict({ { "next", next + 1 } })); !status)
            return cloudStoreFailed(status.error());
        std::string uid = account ? account->uid : unlinkedUid(next);
        // 4.0 may skip the invitation: the member belongs at once.
        int dealStatus = withoutAccount || (call.version == "4.0" && p["autoAccept"].boolValue()) ? 2 : 1;
        if (auto status = homes.putMember(homeId, uid, static_cast<Role>(wanted), dealStatus); !status)
            return cloudStoreFailed(status.error());
        // putMember knows only uid, role and dealStatus; the number, name and picture are added to
        // the record it stored.
        Value record = *homes.memberRecord(homeId, uid);
        record.set("id", next);
        record.set("name", cloudTypedName(p["name"]));
        record.set("headPic", picture);
        if (auto status = call.cloud.store().putDocument("member", memberKey(homeId, uid), record); !status)
            return cloudStoreFailed(status.error());
        // The answer is the new member's number, which the other member calls take as "id".
        return CloudReply::ok(next);
    });

    // Links an account to a member without one: the account is invited
    // (it answers with jarvo.m.group.member.process) and takes over the
    // member's number, name and rights.
    registerHomeStoreApi(cloud, "jarvo.m.group.member.account.add", { "1.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        Role role;
        CloudReply refusal;
        auto member = namedMember(call, homes, p["id"], role, refusal);
        if (!member)
            return refusal;
        std::int64_t homeId = (*member)["homeId"].intValue();
        // Without a "role" in the call the member keeps its present one.
        std::int64_t wanted = p.contains("role") ? p["role"].intValue() : (*member)["role"].intValue();
        // Both the present and the new role must be within the caller's reach: an admin may link
        // an ordinary member, but not while raising it to role 1. A "role" of 2 is refused here
        // for the owner as well.
        if (!mayManage(role, (*member)["role"].intValue()) || !mayManage(role, wanted))
            return memberDenied("only the owner links admins; an admin links ordinary and custom members");
        std::string former = (*member)["uid"].stringValue();
        if (!isUnlinkedUid(former))
            return CloudReply::error("IS_EXISTS", "the member has an account already");
        auto account = accountToAdd(call, homes, homeId, refusal);
        if (!account)
            return refusal;
        // A copy of the old record keeps "id", so devices bound to the member by number stay bound
        // to it after the link.
        Value record = *member;
        record.set("uid", account->uid);
        record.set("role", wanted);
        // Back to invited: the person belonged to the home without being asked, but the account
        // has yet to accept.
        record.set("dealStatus", 1);
        // Rights are kept under the uid, which changes here, so they are read under the old key
        // and stored again under the new one.
        auto rights = call.cloud.store().document(CloudHomeStore::kRightsKind, CloudHomeStore::rightsKey(homeId, former));
        if (auto status = call.cloud.store().putDocument("member", memberKey(homeId, account->uid), record); !status)
            return cloudStoreFailed(status.error());
        if (rights) {
            if (auto status = call.cloud.store().putDocument(CloudHomeStore::kRightsKind,
                    CloudHomeStore::rightsKey(homeId, account->uid), *rights);
                !status)
                return cloudStoreFailed(status.error());
        }
        // Removed last, so a failed write above leaves the member without an account in place.
        if (auto status = homes.removeMember(homeId, former); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.group.member.get", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t homeId = call.params["groupId"].intValue();
        auto home = call.cloud.store().home(homeId);
        // Any role in the home is enough to read the list, custom members included; an account
        // that is only invited has no role yet and is refused.
        if (!home || homes.roleOf(homeId, call.session->uid) == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        auto owner = call.cloud.store().account(home->ownerUid);
        // The owner has no member document, so its row is made here and comes first, with id 0,
        // role 2 and dealStatus 2. Its texts stay empty if the account is not found.
        Value list = Value::array({ Value::dict({ { "id", 0 }, { "gid", homeId }, { "uid", home->ownerUid },
            { "name", owner ? owner->nickname : "" }, { "admin", true }, { "role", 2 }, { "dealStatus", 2 },
            { "username", owner ? owner->username : "" }, { "mobile", owner ? owner->mobile : "" }, { "headPic", "" } }) });
        // The documents of all homes are walked and filtered by home. Invited people are listed
        // too and can be told by dealStatus 1.
        for (const auto& [id, member] : call.cloud.store().documents("member"))
            if (member["homeId"].intValue() == homeId)
                list.append(memberJSON(call.cloud.store(), member));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.group.member.remove", { "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Role role;
        CloudReply refusal;
        auto member = namedMember(call, homes, call.params["id"], role, refusal);
        if (!member)
            return refusal;
        std::int64_t homeId = (*member)["homeId"].intValue();
        // Leaving needs no managing right: a member may remove itself whatever its role, even an
        // admin, whom mayManage would let only the owner remove.
        bool self = (*member)["uid"].stringValue() == call.session->uid;
        if (!self && !mayManage(role, (*member)["role"].intValue()))
            return memberDenied("only the owner removes admins; only admins remove members");
        if (auto status = homes.removeMember(homeId, (*member)["uid"].stringValue()); !status)
            return cloudStoreFailed(status.error());
        // A member without an account has only a made-up uid, so there is no account to report as
        // having left.
        if (!isUnlinkedUid((*member)["uid"].stringValue()))
            CloudPublisherChanges::homeLeft(call.cloud, homeId, { (*member)["uid"].stringValue() });
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.group.member.update", { "2.0", "3.0", "3.2" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        Role role;
        CloudReply refusal;
        auto member = namedMember(call, homes, p["id"], role, refusal);
        if (!member)
            return refusal;
        std::int64_t current = (*member)["role"].intValue();
        // "role" wins over "admin"; with neither in the call the role stays as it is, so a call
        // with just "id" and "name" is a plain renaming.
        std::int64_t wanted = p.contains("role") ? p["role"].intValue() : p.contains("admin") ? (p["admin"].boolValue() ? 1 : 0)
                                                                                            : current;
        if (wanted < -1 || wanted > 2)
            return CloudReply::error("PARAM_ERROR", "a member's role is -1, 0, 1 or 2");
        // An ordinary member sending its own id and a name passes on ownName alone. With "role"
        // changed or "headPic" present the call needs managing rights, even for one's own record.
        bool self = (*member)["uid"].stringValue() == call.session->uid;
        // A member names itself; its role is someone else's to change.
        bool ownName = self && wanted == current && !p.contains("headPic");
        if (!ownName && !mayManage(role, current))
            return memberDenied("the owner manages every member, an admin ordinary and custom members only");
        // Handled before the check of the new role, since mayManage refuses 2 for everyone. An
        // admin naming an ordinary member gets this far, so the caller must be tested for being
        // the owner. The handover returns at once, so a name or picture in the same call is not
        // stored.
        if (wanted == 2) {
            if (role != Role::Owner)
                return memberDenied("only the owner hands the home over");
            return handOver(call, homes, *member);
        }
        if (!ownName && !mayManage(role, wanted))
            return memberDenied("only the owner makes admins");
        // The changes are made to a copy of the record, so a refused picture below leaves the
        // stored member untouched.
        member->set("role", wanted);
        // "name" and "headPic" are changed only when present in the call; an absent one keeps its
        // stored value.
        if (p.contains("name"))
            member->set("name", cloudTypedName(p["name"]));
        if (p.contains("headPic")) {
            auto url = memberPictureUrl(call, p["headPic"].stringValue(), refusal);
            if (!url)
                return refusal;
            member->set("headPic", *url);
        }
        std::string key = memberKey((*member)["homeId"].intValue(), (*member)["uid"].stringValue());
        if (auto status = call.cloud.store().putDocument("member", key, *member); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });

    // The devices linked to a member, by product type: the devices it
    // sees in the home, "relation" true for those bound to it (a device's
    // "boundMemberIds"). The owner and admins ask for anyone, a member
    // for itself.
    registerHomeStoreApi(cloud, "jarvo.m.group.member.device.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Role role;
        CloudReply refusal;
        auto member = namedMember(call, homes, call.params["relationId"], role, refusal);
        if (!member)
            return refusal;
        std::int64_t homeId = (*member)["homeId"].intValue();
        std::string uid = (*member)["uid"].stringValue();
        // Custom and ordinary members may ask only about themselves.
        if (uid != call.session->uid && role < Role::Admin)
            return cloudManagersOnly();
        // Two indexes built once, room number to name and device to room, save a search through
        // the rooms for each device. If a device stands in two rooms, the later one counts.
        std::map<std::int64_t, std::string> roomOf;
        std::map<std::string, std::int64_t> roomOfDevice;
        for (const auto& room : homes.roomsOf(homeId)) {
            roomOf[room["id"].intValue()] = room["name"].stringValue();
            for (const auto& devId : room["devIds"].arrayValue())
                roomOfDevice[devId.stringValue()] = room["id"].intValue();
        }
        // A person without an account, or one still invited, sees nothing
        // yet; the devices bound to it are still its.
        bool boundOnly = isUnlinkedUid(uid) || homes.roleOf(homeId, uid) == Role::None;
        Value groups = Value::dict();
        for (const auto& device : call.cloud.store().devices(homeId)) {
            Value bound = homes.deviceExtras(device.devId)["boundMemberIds"];
            // Bound ids are member numbers, not uids, so they are compared with the record's "id".
            bool relation = std::any_of(bound.arrayValue().begin(), bound.arrayValue().end(),
                [&](const Value& id) { return id.intValue() == (*member)["id"].intValue(); });
            // A bound device is listed even if the member may not see it. An unbound one needs a
            // joined member with an account that sees it, so for boundOnly people the visibility
            // question is not asked.
            if (!relation && (boundOnly || !homes.seesDevice(device, uid)))
                continue;
            Value json = homes.deviceJSONFor(device, cloudUidOf(call));
            auto room = roomOfDevice.find(device.devId);
            std::string type = productType(homes, device);
            // The type's list is taken out as a value, extended and set back below; the first
            // device of a type starts an empty array.
            Value list = groups[type].isArray() ? groups[type] : Value::array();
            // A device in no room gets an empty room name.
            list.append(Value::dict({ { "devId", device.devId }, { "deviceName", device.name },
                { "room", room == roomOfDevice.end() ? "" : roomOf[room->second] }, { "relation", relation },
                { "icon", json["iconUrl"].stringValue() } }));
            groups.set(type, list);
        }
        return CloudReply::ok(groups);
    });
}
