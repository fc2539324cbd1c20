#include "tools/cloud/CloudMemberCalls.h"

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
    for (const auto& [id, member] : store.documents("member"))
        if (member["id"].intValue() == memberId && memberId > 0)
            return member;
    return std::nullopt;
}

Value memberJSON(CloudStore& store, const Value& member)
{
    auto account = store.account(member["uid"].stringValue());
    return Value::dict({ { "id", member["id"] }, { "gid", member["homeId"] }, { "uid", member["uid"] },
        { "name", member["name"].stringValue().empty() && account ? Value(account->nickname) : member["name"] },
        { "admin", member["role"].intValue() >= 1 }, { "role", member["role"] }, { "dealStatus", member["dealStatus"] },
        { "username", account ? account->username : "" }, { "mobile", account ? account->mobile : "" },
        { "headPic", member["headPic"].stringValue() } });
}

// The address of an uploaded member picture by its stored name; nullopt
// (and the refusal) for a name that was never uploaded.
std::optional<std::string> memberPictureUrl(CloudCallContext& call, const std::string& name, CloudReply& refusal)
{
    std::string key = "memberavatar/" + name;
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos
        || !call.cloud.storedObject(key)) {
        refusal = CloudReply::error("PARAM_ERROR", "no uploaded member picture of that name");
        return std::nullopt;
    }
    return call.cloud.url("/storage/" + key);
}

std::int64_t nextMemberId(CloudStore& store)
{
    std::int64_t next = store.document("counter", "member").value_or(Value::dict())["next"].intValue();
    return next <= 0 ? 9001 : next;
}

// Role 2 hands the home to a joined member (the caller, its owner, checked
// before): the member becomes the owner and the former owner stays as an
// administrator with a member record of its own.
CloudReply handOver(CloudCallContext& call, CloudHomeStore& homes, const Value& member)
{
    std::int64_t homeId = member["homeId"].intValue();
    std::string heir = member["uid"].stringValue();
    if (member["dealStatus"].intValue() != 2)
        return CloudReply::error("PARAM_ERROR", "only a member who joined can take the home over");
    auto home = call.cloud.store().home(homeId);
    if (!home)
        return CloudReply::error("NOT_EXISTS", "no such home");
    std::string former = home->ownerUid;
    std::int64_t id = nextMemberId(call.cloud.store());
    if (auto status = call.cloud.store().putDocument("counter", "member", Value::dict({ { "next", id + 1 } })); !status)
        return cloudStoreFailed(status.error());
    if (auto status = homes.removeMember(homeId, heir); !status)
        return cloudStoreFailed(status.error());
    home->ownerUid = heir;
    if (auto status = call.cloud.store().updateHome(*home); !status)
        return cloudStoreFailed(status.error());
    if (auto status = homes.putMember(homeId, former, Role::Admin, 2); !status)
        return cloudStoreFailed(status.error());
    Value record = *homes.memberRecord(homeId, former);
    record.set("id", id);
    if (auto status = call.cloud.store().putDocument("member", std::to_string(homeId) + "/" + former, record); !status)
        return cloudStoreFailed(status.error());
    CloudPublisherChanges::homeChanged(call.cloud, homeId, call.session->uid);
    return CloudReply::ok(true);
}

} // namespace

void CloudMemberCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.group.member.add", { "2.0", "3.0", "3.2", "4.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        std::int64_t homeId = p["groupId"].intValue();
        Role role = homes.roleOf(homeId, call.session->uid);
        if (role == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        if (role < Role::Admin)
            return memberDenied("only the home's owner or an admin may add members");
        // 2.0 and 3.0 say "admin"; 3.2 and 4.0 give the role (-1 custom, 0, 1 admin).
        bool byRole = call.version == "3.2" || call.version == "4.0";
        std::int64_t wanted = byRole ? p["role"].intValue() : (p["admin"].boolValue() ? 1 : 0);
        if (wanted < -1 || wanted > 1)
            return CloudReply::error("PARAM_ERROR", "a new member's role is -1, 0 or 1");
        if (wanted == 1 && role != Role::Owner)
            return memberDenied("only the owner makes admins");
        std::string picture;
        if (!p["headPic"].stringValue().empty()) {
            CloudReply refusal;
            auto url = memberPictureUrl(call, p["headPic"].stringValue(), refusal);
            if (!url)
                return refusal;
            picture = *url;
        }
        auto account = call.cloud.store().accountByName(p["countryCode"].stringValue(), p["userAccount"].stringValue());
        if (!account)
            return CloudReply::error("USER_NOT_EXISTS", "no account of that name in that country");
        if (homes.roleOf(homeId, account->uid) != Role::None || homes.memberRecord(homeId, account->uid))
            return CloudReply::error("IS_EXISTS", "the account is already a member or invited");
        std::int64_t next = nextMemberId(call.cloud.store());
        if (auto status = call.cloud.store().putDocument("counter", "member", Value::dict({ { "next", next + 1 } })); !status)
            return cloudStoreFailed(status.error());
        // 4.0 may skip the invitation: the member belongs at once.
        int dealStatus = call.version == "4.0" && p["autoAccept"].boolValue() ? 2 : 1;
        if (auto status = homes.putMember(homeId, account->uid, static_cast<Role>(wanted), dealStatus); !status)
            return cloudStoreFailed(status.error());
        Value record = *homes.memberRecord(homeId, account->uid);
        record.set("id", next);
        record.set("name", p["name"].stringValue());
        record.set("headPic", picture);
        if (auto status = call.cloud.store().putDocument("member", std::to_string(homeId) + "/" + account->uid, record); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(next);
    });

    registerHomeStoreApi(cloud, "jarvo.m.group.member.get", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t homeId = call.params["groupId"].intValue();
        auto home = call.cloud.store().home(homeId);
        if (!home || homes.roleOf(homeId, call.session->uid) == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        auto owner = call.cloud.store().account(home->ownerUid);
        Value list = Value::array({ Value::dict({ { "id", 0 }, { "gid", homeId }, { "uid", home->ownerUid },
            { "name", owner ? owner->nickname : "" }, { "admin", true }, { "role", 2 }, { "dealStatus", 2 },
            { "username", owner ? owner->username : "" }, { "mobile", owner ? owner->mobile : "" }, { "headPic", "" } }) });
        for (const auto& [id, member] : call.cloud.store().documents("member"))
            if (member["homeId"].intValue() == homeId)
                list.append(memberJSON(call.cloud.store(), member));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.group.member.remove", { "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto member = memberById(call.cloud.store(), call.params["id"].intValue());
        if (!member || homes.roleOf((*member)["homeId"].intValue(), call.session->uid) == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such member");
        std::int64_t homeId = (*member)["homeId"].intValue();
        bool self = (*member)["uid"].stringValue() == call.session->uid;
        Role role = homes.roleOf(homeId, call.session->uid);
        if (!self && (role < Role::Admin || (role == Role::Admin && (*member)["role"].intValue() >= 1)))
            return memberDenied("only the owner removes admins; only admins remove members");
        if (auto status = homes.removeMember(homeId, (*member)["uid"].stringValue()); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::homeLeft(call.cloud, homeId, { (*member)["uid"].stringValue() });
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.group.member.update", { "2.0", "3.0", "3.2" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        auto member = memberById(call.cloud.store(), p["id"].intValue());
        if (!member || homes.roleOf((*member)["homeId"].intValue(), call.session->uid) == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such member");
        Role role = homes.roleOf((*member)["homeId"].intValue(), call.session->uid);
        if (role < Role::Admin)
            return memberDenied("only the home's owner or an admin may change members");
        std::int64_t wanted = p.contains("role") ? p["role"].intValue() : p.contains("admin") ? (p["admin"].boolValue() ? 1 : 0)
                                                                                            : (*member)["role"].intValue();
        if (wanted != (*member)["role"].intValue() && role != Role::Owner)
            return memberDenied("only the owner makes or unmakes admins");
        if (wanted == 2)
            return handOver(call, homes, *member);
        if (wanted < -1 || wanted > 1)
            return CloudReply::error("PARAM_ERROR", "a member's role is -1, 0 or 1");
        member->set("role", wanted);
        if (p.contains("name"))
            member->set("name", p["name"].stringValue());
        if (p.contains("headPic")) {
            CloudReply refusal;
            auto url = memberPictureUrl(call, p["headPic"].stringValue(), refusal);
            if (!url)
                return refusal;
            member->set("headPic", *url);
        }
        std::string key = std::to_string((*member)["homeId"].intValue()) + "/" + (*member)["uid"].stringValue();
        if (auto status = call.cloud.store().putDocument("member", key, *member); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });
}
