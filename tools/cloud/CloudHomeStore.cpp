#include "tools/cloud/CloudHomeStore.h"

#include <algorithm>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudShareRelations.h"
#include "tools/cloud/CloudStore.h"

namespace {

constexpr const char* kProduct = "product";
constexpr const char* kDevice = "device";
constexpr const char* kMember = "member";
constexpr const char* kShare = "share";
constexpr const char* kGroupShare = "group-share";
constexpr const char* kGroup = "group";
constexpr const char* kCounter = "counter";
constexpr const char* kRoom = "room";

std::string pairId(const std::string& a, const std::string& b)
{
    return a + "/" + b;
}

} // namespace

Status CloudHomeStore::putProduct(const Value& product)
{
    std::string id = product["id"].stringValue();
    if (id.empty())
        return makeError("JVLocalCloudErrorDomain", 22, "a product needs an id");
    JV_TRY_STATUS(m_store.putDocument(kProduct, id, product));
    std::lock_guard guard(m_productsLock);
    m_products.erase(id);
    return {};
}

std::optional<Value> CloudHomeStore::product(const std::string& productId) const
{
    {
        std::lock_guard guard(m_productsLock);
        if (auto it = m_products.find(productId); it != m_products.end())
            return it->second;
    }
    auto found = m_store.document(kProduct, productId);
    std::lock_guard guard(m_productsLock);
    m_products.emplace(productId, found);
    return found;
}

std::optional<Value> CloudHomeStore::productForApp(const std::string& productId) const
{
    auto record = product(productId);
    if (!record)
        return std::nullopt;
    Value answer = *record;
    for (const auto& [key, value] : (*record)["panel"].dictionaryValue())
        answer.set(key, value);
    answer.remove("panel");
    // The app reads a product's texts from its shortcut only, so the
    // language pack travels there; a text the shortcut names itself wins.
    const Value& pack = (*record)["i18n"]["en"];
    if (pack.isDictionary() && !pack.isEmpty()) {
        Value shortcut = answer["shortcut"].isDictionary() ? answer["shortcut"] : Value::dict();
        Value texts = pack;
        for (const auto& [key, value] : shortcut["displayMsgs"].dictionaryValue())
            texts.set(key, value);
        shortcut.set("displayMsgs", texts);
        answer.set("shortcut", shortcut);
    }
    return answer;
}

Value CloudHomeStore::deviceExtras(const std::string& devId) const
{
    return m_store.document(kDevice, devId).value_or(Value::dict());
}

Status CloudHomeStore::putDeviceExtras(const std::string& devId, const Value& extras)
{
    return m_store.putDocument(kDevice, devId, extras);
}

Value CloudHomeStore::deviceJSON(const CloudDevice& device) const
{
    Value extras = deviceExtras(device.devId);
    std::string pv = extras.contains("pv") ? extras["pv"].stringValue() : "2.2";
    Value json = Value::dict({
        { "devId", device.devId },
        { "name", device.name },
        { "productId", device.productId },
        { "localKey", device.localKey },
        { "homeId", device.homeId },
        { "isOnline", device.online },
        { "dps", device.dps },
        { "capability", 1 },
        { "moduleMap", Value::dict({ { "wifi", Value::dict({ { "isOnline", device.online }, { "pv", pv },
                                                   { "bv", "40.00" }, { "verSw", "1.0.0" }, { "cadv", "" } }) } }) },
    });
    // The product's panel ("uiId", "uiVersion", "uiPhase", "uiType", "i18nTime"), under the device's own extras.
    if (auto product = this->product(device.productId)) {
        for (const auto& [key, value] : (*product)["panel"].dictionaryValue())
            json.set(key, value);
        // The product's icon unless the device was given one of its own.
        if ((*product)["iconUrl"].isString())
            json.set("iconUrl", (*product)["iconUrl"]);
    }
    for (const auto& [key, value] : extras.dictionaryValue())
        if (key != "pv")
            json.set(key, value);
    // A module kept in the extras (its firmware version) keeps no online
    // state of its own: the client reads it from the Wi-Fi module, and a
    // copy written once would say a dead device is there.
    if (Value modules = json["moduleMap"]; modules["wifi"].isDictionary()) {
        Value wifi = modules["wifi"];
        wifi.set("isOnline", device.online);
        modules.set("wifi", wifi);
        json.set("moduleMap", modules);
    }
    return json;
}

Value CloudHomeStore::deviceJSONFor(const CloudDevice& device, const std::string& uid) const
{
    Value json = deviceJSON(device);
    if (json.contains("devKey") && roleOf(device.homeId, uid) < Role::Admin)
        json.remove("devKey");
    return json;
}

Status CloudHomeStore::removeDevice(const std::string& devId)
{
    JV_TRY_STATUS(m_store.removeDevice(devId));
    JV_TRY_STATUS(m_store.removeDocument(kDevice, devId));
    for (const auto& [id, share] : m_store.documents(kShare))
        if (share["devId"].stringValue() == devId)
            JV_TRY_STATUS(m_store.removeDocument(kShare, id));
    for (auto [id, group] : m_store.documents(kGroup)) {
        Value kept = Value::array();
        for (const auto& member : group["devIds"].arrayValue())
            if (member.stringValue() != devId)
                kept.append(member);
        if (kept.count() != group["devIds"].count()) {
            group.set("devIds", kept);
            JV_TRY_STATUS(m_store.putDocument(kGroup, id, group));
        }
    }
    return {};
}

CloudHomeStore::Role CloudHomeStore::roleOf(std::int64_t homeId, const std::string& uid) const
{
    auto home = m_store.home(homeId);
    if (!home || uid.empty())
        return Role::None;
    if (home->ownerUid == uid)
        return Role::Owner;
    auto member = memberRecord(homeId, uid);
    if (!member || (*member)["dealStatus"].intValue() != 2)
        return Role::None;
    return (*member)["role"].intValue() >= 1 ? Role::Admin : Role::Member;
}

bool CloudHomeStore::isCustomMember(std::int64_t homeId, const std::string& uid) const
{
    if (roleOf(homeId, uid) != Role::Member)
        return false;
    return (*memberRecord(homeId, uid))["role"].intValue() < 0;
}

std::string CloudHomeStore::rightsKey(std::int64_t homeId, const std::string& uid)
{
    return pairId(std::to_string(homeId), uid);
}

std::vector<std::int64_t> CloudHomeStore::roomsGranted(std::int64_t homeId, const std::string& uid) const
{
    std::vector<std::int64_t> out;
    auto rights = m_store.document(kRightsKind, rightsKey(homeId, uid));
    if (!rights)
        return out;
    for (const auto& id : (*rights)["rooms"].arrayValue())
        out.push_back(id.intValue());
    return out;
}

Status CloudHomeStore::putMember(std::int64_t homeId, const std::string& uid, Role role, int dealStatus)
{
    // The record's other fields (number, name, picture) stay.
    Value record = memberRecord(homeId, uid).value_or(Value::dict());
    record.set("homeId", homeId);
    record.set("uid", uid);
    record.set("role", static_cast<int>(role));
    record.set("dealStatus", dealStatus);
    return m_store.putDocument(kMember, pairId(std::to_string(homeId), uid), record);
}

std::optional<Value> CloudHomeStore::memberRecord(std::int64_t homeId, const std::string& uid) const
{
    return m_store.document(kMember, pairId(std::to_string(homeId), uid));
}

Status CloudHomeStore::removeMember(std::int64_t homeId, const std::string& uid)
{
    // Grants die with the membership, not to return with a later invitation.
    JV_TRY_STATUS(m_store.removeDocument(kRightsKind, rightsKey(homeId, uid)));
    return m_store.removeDocument(kMember, pairId(std::to_string(homeId), uid));
}

std::vector<std::string> CloudHomeStore::accountsIn(std::int64_t homeId) const
{
    std::vector<std::string> out;
    auto home = m_store.home(homeId);
    if (!home)
        return out;
    out.push_back(home->ownerUid);
    for (const auto& [id, member] : m_store.documents(kMember))
        if (member["homeId"].intValue() == homeId && member["dealStatus"].intValue() == 2
            && member["uid"].stringValue() != home->ownerUid)
            out.push_back(member["uid"].stringValue());
    return out;
}

std::vector<CloudHome> CloudHomeStore::homesOf(const std::string& uid) const
{
    std::vector<CloudHome> homes = m_store.homes(uid);
    for (const auto& [id, member] : m_store.documents(kMember))
        if (member["uid"].stringValue() == uid)
            if (auto home = m_store.home(member["homeId"].intValue()))
                homes.push_back(*home);
    return homes;
}

Status CloudHomeStore::shareDevice(const std::string& devId, const std::string& uid)
{
    return m_store.putDocument(kShare, pairId(devId, uid), Value::dict({ { "devId", devId }, { "uid", uid } }));
}

bool CloudHomeStore::isDeviceSharedTo(const std::string& devId, const std::string& uid) const
{
    return m_store.document(kShare, pairId(devId, uid)).has_value();
}

std::vector<CloudDevice> CloudHomeStore::devicesSharedTo(const std::string& uid) const
{
    std::vector<CloudDevice> out;
    for (const auto& [id, share] : m_store.documents(kShare))
        if (share["uid"].stringValue() == uid)
            if (auto device = m_store.device(share["devId"].stringValue()))
                out.push_back(*device);
    return out;
}

Status CloudHomeStore::shareGroup(const std::string& groupId, const std::string& uid)
{
    return m_store.putDocument(kGroupShare, pairId(groupId, uid), Value::dict({ { "groupId", groupId }, { "uid", uid } }));
}

std::vector<Value> CloudHomeStore::groupsSharedTo(const std::string& uid) const
{
    std::vector<Value> out;
    for (const auto& [id, share] : m_store.documents(kGroupShare))
        if (share["uid"].stringValue() == uid)
            if (auto g = group(share["groupId"].stringValue()))
                out.push_back(withProductIcon(*g));
    return out;
}

std::optional<CloudDevice> CloudHomeStore::visibleDevice(const std::string& devId, const std::string& uid) const
{
    auto device = m_store.device(devId);
    if (!device || !seesDevice(*device, uid))
        return std::nullopt;
    return device;
}

bool CloudHomeStore::seesDevice(const CloudDevice& device, const std::string& uid) const
{
    if (roleOf(device.homeId, uid) != Role::None) {
        if (!isCustomMember(device.homeId, uid))
            return true;
        for (auto roomId : roomsGranted(device.homeId, uid)) {
            auto granted = room(roomId);
            if (!granted || (*granted)["homeId"].intValue() != device.homeId)
                continue;
            for (const auto& id : (*granted)["devIds"].arrayValue())
                if (id.stringValue() == device.devId)
                    return true;
        }
    }
    return isDeviceSharedTo(device.devId, uid);
}

std::optional<CloudDevice> CloudHomeStore::memberDevice(const std::string& devId, const std::string& uid) const
{
    auto device = devId.empty() ? std::nullopt : m_store.device(devId);
    if (!device || device->homeId == 0 || roleOf(device->homeId, uid) < Role::Member)
        return std::nullopt;
    if (isCustomMember(device->homeId, uid) && !seesDevice(*device, uid))
        return std::nullopt;
    return device;
}

bool CloudHomeStore::managesHistoryOf(const CloudDevice& device, const std::string& uid) const
{
    return device.homeId != 0 && roleOf(device.homeId, uid) >= Role::Admin;
}

std::vector<CloudDevice> CloudHomeStore::devicesSeenIn(std::int64_t homeId, const std::string& uid) const
{
    std::vector<CloudDevice> out;
    if (roleOf(homeId, uid) == Role::None)
        return out;
    bool custom = isCustomMember(homeId, uid);
    for (auto& device : m_store.devices(homeId))
        if (!custom || seesDevice(device, uid))
            out.push_back(std::move(device));
    return out;
}

bool CloudHomeStore::seesRoom(const Value& room, const std::string& uid) const
{
    std::int64_t homeId = room["homeId"].intValue();
    if (roleOf(homeId, uid) == Role::None)
        return false;
    if (!isCustomMember(homeId, uid))
        return true;
    auto granted = roomsGranted(homeId, uid);
    return std::find(granted.begin(), granted.end(), room["id"].intValue()) != granted.end();
}

Result<std::string> CloudHomeStore::createGroup(Value group)
{
    std::int64_t next = m_store.document(kCounter, kGroup).value_or(Value::dict())["next"].intValue();
    if (next <= 0)
        next = 1001;
    JV_TRY_STATUS(m_store.putDocument(kCounter, kGroup, Value::dict({ { "next", next + 1 } })));
    std::string id = std::to_string(next);
    group.set("id", id);
    // The key the group topic is sealed with: drawn per group, known only
    // to whoever may see the group's record.
    if (group["localKey"].stringValue().empty())
        group.set("localKey", hexEncode(CloudCrypto::randomBytes(8)));
    JV_TRY_STATUS(m_store.putDocument(kGroup, id, group));
    return id;
}

Status CloudHomeStore::rekeyGuessableGroups()
{
    for (auto [id, group] : m_store.documents(kGroup)) {
        std::string key = group["localKey"].stringValue();
        if (!key.empty() && key != "groupkey" + std::to_string(group["homeId"].intValue()))
            continue;
        group.set("localKey", hexEncode(CloudCrypto::randomBytes(8)));
        JV_TRY_STATUS(m_store.putDocument(kGroup, id, group));
    }
    return {};
}

std::optional<Value> CloudHomeStore::group(const std::string& groupId) const
{
    return m_store.document(kGroup, groupId);
}

Status CloudHomeStore::putGroup(const Value& group)
{
    return m_store.putDocument(kGroup, group["id"].stringValue(), group);
}

Status CloudHomeStore::removeGroup(const std::string& groupId)
{
    JV_TRY_STATUS(m_store.removeDocument(kGroup, groupId));
    for (const auto& [id, share] : m_store.documents(kGroupShare))
        if (share["groupId"].stringValue() == groupId)
            JV_TRY_STATUS(m_store.removeDocument(kGroupShare, id));
    return {};
}

std::vector<Value> CloudHomeStore::groupsOf(std::int64_t homeId) const
{
    std::vector<Value> out;
    for (const auto& [id, group] : m_store.documents(kGroup))
        if (group["homeId"].intValue() == homeId)
            out.push_back(withProductIcon(group));
    return out;
}

Value CloudHomeStore::withProductIcon(Value group) const
{
    if (!group["iconUrl"].stringValue().empty())
        return group;
    if (auto product = this->product(group["productId"].stringValue()); product && (*product)["iconUrl"].isString())
        group.set("iconUrl", (*product)["iconUrl"]);
    return group;
}

bool CloudHomeStore::canSeeGroup(const Value& group, const std::string& uid) const
{
    std::int64_t homeId = group["homeId"].intValue();
    if (roleOf(homeId, uid) != Role::None) {
        if (!isCustomMember(homeId, uid))
            return true;
        const auto& ids = group["devIds"].arrayValue();
        bool seesEach = !ids.empty();
        for (const auto& id : ids) {
            auto device = m_store.device(id.stringValue());
            seesEach = seesEach && device && seesDevice(*device, uid);
        }
        if (seesEach)
            return true;
    }
    return m_store.document(kGroupShare, pairId(group["id"].stringValue(), uid)).has_value();
}

std::vector<Value> CloudHomeStore::groupsSeenIn(std::int64_t homeId, const std::string& uid) const
{
    std::vector<Value> out;
    if (roleOf(homeId, uid) == Role::None)
        return out;
    for (auto& group : groupsOf(homeId))
        if (canSeeGroup(group, uid))
            out.push_back(std::move(group));
    return out;
}

Result<std::int64_t> CloudHomeStore::createRoom(std::int64_t homeId, const std::string& name)
{
    std::int64_t next = m_store.document(kCounter, kRoom).value_or(Value::dict())["next"].intValue();
    if (next <= 0)
        next = 501;
    JV_TRY_STATUS(m_store.putDocument(kCounter, kRoom, Value::dict({ { "next", next + 1 } })));
    std::int64_t order = 0;
    for (const auto& other : roomsOf(homeId))
        order = std::max(order, other["displayOrder"].intValue() + 1);
    JV_TRY_STATUS(m_store.putDocument(kRoom, std::to_string(next),
        Value::dict({ { "id", next }, { "homeId", homeId }, { "name", name }, { "displayOrder", order },
            { "devIds", Value::array() }, { "groupIds", Value::array() } })));
    return next;
}

std::optional<Value> CloudHomeStore::room(std::int64_t roomId) const
{
    return m_store.document(kRoom, std::to_string(roomId));
}

Status CloudHomeStore::putRoom(const Value& room)
{
    return m_store.putDocument(kRoom, std::to_string(room["id"].intValue()), room);
}

Status CloudHomeStore::removeRoom(std::int64_t roomId)
{
    return m_store.removeDocument(kRoom, std::to_string(roomId));
}

std::vector<Value> CloudHomeStore::roomsOf(std::int64_t homeId) const
{
    std::vector<Value> out;
    for (const auto& [id, room] : m_store.documents(kRoom))
        if (room["homeId"].intValue() == homeId)
            out.push_back(room);
    std::stable_sort(out.begin(), out.end(),
        [](const Value& a, const Value& b) { return a["displayOrder"].intValue() < b["displayOrder"].intValue(); });
    return out;
}

Status CloudHomeStore::removeHome(std::int64_t homeId)
{
    for (const auto& device : m_store.devices(homeId))
        JV_TRY_STATUS(removeDevice(device.devId));
    for (const auto& group : groupsOf(homeId))
        JV_TRY_STATUS(removeGroup(group["id"].stringValue()));
    for (const auto& room : roomsOf(homeId))
        JV_TRY_STATUS(removeRoom(room["id"].intValue()));
    for (const auto& [id, member] : m_store.documents(kMember))
        if (member["homeId"].intValue() == homeId)
            JV_TRY_STATUS(removeMember(homeId, member["uid"].stringValue()));
    CloudShareRelations shares(m_store);
    for (const auto& relation : shares.relationsOfHome(homeId))
        JV_TRY_STATUS(shares.removeRelation(relation["id"].intValue()));
    for (const auto& [id, mesh] : m_store.documents("mesh-network"))
        if (mesh["ownerId"].intValue() == homeId)
            JV_TRY_STATUS(m_store.removeDocument("mesh-network", id));
    return m_store.removeHome(homeId);
}
