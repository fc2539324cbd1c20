/*
 * Reads and writes multi-control groups and sync links as CloudStore documents, groups under their
 * decimal id and links under the linked device's id. saveGroup is the one entry that checks its
 * input: it settles home, id and size first, then tests each key against the device's product
 * schema (dataPointsOf, narrowed by switchKeysOf) and against the other groups (groupWithKey), and
 * writes once at the end. putGroup and putLink store what they are handed, so their callers answer
 * for the content. The object holds nothing but the store reference, so every query reads the
 * documents afresh.
 */
#include "tools/cloud/CloudLinkageStore.h"

#include <algorithm>
#include <set>
#include <utility>

#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"

namespace {

CloudReply linkageParam(const std::string& what) { return CloudReply::error("PARAM_ERROR", what); }

// A decimal id as sent: a number, or a text of digits only.
std::optional<std::int64_t> idOf(const Value& v)
{
    // An integer is taken as it stands, negative ones included; the digits-only rule below applies
    // to text.
    if (v.isInteger())
        return v.intValue();
    if (!v.isString())
        return std::nullopt;
    const std::string text = v.stringValue();
    // The limit of 18 digits keeps std::stoll from throwing: the largest such text,
    // 999999999999999999, still fits a signed 64-bit integer, while some 19-digit texts do not.
    // Leading zeros pass, so "01" gives 1.
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(text);
}

} // namespace

// Matches anywhere in the code, not just at its start. Off the mesh "switch_1" counts, and so does
// "sub_switch_1", since it contains "switch_"; "switch" without the underscore and "switch_all" do
// not. On a mesh node "switch_1" is refused.
bool CloudLinkageStore::isSwitchKey(const std::string& code, bool meshNode)
{
    if (meshNode)
        return code.find("sub_switch_") != std::string::npos;
    return code.find("switch_") != std::string::npos && code.find("switch_all") == std::string::npos;
}

// The schema is JSON text inside the product record, so it is parsed on every call. An unknown
// product or an unreadable schema gives an empty list, not an error; saveGroup then refuses any
// key of that device as not a switch.
std::vector<Value> CloudLinkageStore::dataPointsOf(const CloudDevice& device) const
{
    CloudHomeStore homes(m_store);
    auto product = homes.product(device.productId);
    if (!product)
        return {};
    auto schema = Value::fromJSON((*product)["schemaInfo"]["schema"].stringValue());
    if (!schema || !schema->isArray())
        return {};
    std::vector<Value> points;
    // Entries without an "id" are dropped here because the callers sort and match by it.
    for (const Value& point : schema->arrayValue())
        if (point.isDictionary() && point.contains("id"))
            points.push_back(point);
    return points;
}

bool CloudLinkageStore::isMeshNode(const CloudDevice& device) const
{
    CloudHomeStore homes(m_store);
    // Unsigned, so that the shifts below are plain bit tests even if the stored number is
    // negative.
    const std::uint64_t capability = std::uint64_t(homes.deviceJSON(device)["capability"].intValue());
    auto bit = [&](unsigned n) { return ((capability >> n) & 1u) != 0; };
    // Bit 11 must be set and bits 12 to 15 clear; the other bits do not matter. So 2048 and 2049
    // pass, while 6144 (bits 11 and 12) fails.
    return bit(11) && !bit(12) && !bit(13) && !bit(14) && !bit(15);
}

std::vector<Value> CloudLinkageStore::switchKeysOf(const CloudDevice& device) const
{
    const bool mesh = isMeshNode(device);
    std::vector<Value> keys;
    for (const Value& point : dataPointsOf(device))
        if (isSwitchKey(point["code"].stringValue(), mesh))
            keys.push_back(point);
    // Compared as numbers, so point 2 comes before point 10, which a text order would reverse.
    std::stable_sort(keys.begin(), keys.end(), [](const Value& a, const Value& b) { return a["id"].intValue() < b["id"].intValue(); });
    return keys;
}

std::vector<std::string> CloudLinkageStore::syncPointsOf(const CloudDevice& device) const
{
    std::vector<std::string> ids;
    for (const Value& point : dataPointsOf(device))
        if (point["mode"].stringValue() == "rw")
            ids.push_back(point["id"].stringValue());
    return ids;
}

std::vector<Value> CloudLinkageStore::allGroups() const
{
    std::vector<Value> groups;
    for (auto& [id, group] : m_store.documents(kGroupKind))
        groups.push_back(group);
    // Sorted by number whatever order the store hands the documents out in, since as text "10000"
    // would come before "9001". groupWithKey relies on this order to return the lowest id when
    // several groups match.
    std::sort(groups.begin(), groups.end(), [](const Value& a, const Value& b) { return a["id"].intValue() < b["id"].intValue(); });
    return groups;
}

std::vector<Value> CloudLinkageStore::groupsOf(std::int64_t homeId) const
{
    std::vector<Value> groups = allGroups();
    std::erase_if(groups, [homeId](const Value& g) { return g["homeId"].intValue() != homeId; });
    return groups;
}

std::optional<Value> CloudLinkageStore::group(std::int64_t id) const
{
    return m_store.document(kGroupKind, std::to_string(id));
}

// Looks through the groups of all homes, disabled ones too, so a switched-off group still holds
// its keys. The comparison is by text, which works because saveGroup stores "dpId" in plain
// decimal form.
std::optional<Value> CloudLinkageStore::groupWithKey(const std::string& devId, const std::string& dpId) const
{
    for (const Value& group : allGroups())
        for (const Value& member : group["groupDetail"].arrayValue())
            if (member["devId"].stringValue() == devId && member["dpId"].stringValue() == dpId)
                return group;
    return std::nullopt;
}

std::vector<Value> CloudLinkageStore::groupsWithDevice(const std::string& devId) const
{
    std::vector<Value> groups;
    for (const Value& group : allGroups())
        for (const Value& member : group["groupDetail"].arrayValue())
            if (member["devId"].stringValue() == devId) {
                groups.push_back(group);
                // Leaves the member loop only, so a group with two keys of the device is listed
                // once.
                break;
            }
    return groups;
}

// Takes the largest of 9001, the stored counter and one past the highest kept id, then stores the
// successor. With a counter of 9005 and groups up to 9003 it gives 9005 and stores 9006. The
// counter sits under a kind of its own, so allGroups never meets it. Although const, the call
// writes to the store, and each call uses up an id.
std::int64_t CloudLinkageStore::nextGroupId() const
{
    // Never an id given before: an app may still hold a dissolved group's.
    std::int64_t next = 9001;
    if (auto seq = m_store.document(kGroupKind + std::string("-seq"), "next"))
        next = std::max(next, (*seq)["next"].intValue());
    for (const Value& group : allGroups())
        next = std::max(next, group["id"].intValue() + 1);
    (void)m_store.putDocument(kGroupKind + std::string("-seq"), "next", Value::dict({ { "next", next + 1 } }));
    return next;
}

std::expected<Value, CloudReply> CloudLinkageStore::saveGroup(std::int64_t homeId, const Value& expr, const std::string& uid)
{
    if (!expr.isDictionary())
        return std::unexpected(linkageParam("\"groupExpr\" must be a group"));
    CloudHomeStore homes(m_store);
    if (homeId <= 0 || homes.roleOf(homeId, uid) == CloudHomeStore::Role::None)
        return std::unexpected(CloudReply::error("NOT_EXISTS", "no such home"));

    // An empty id (or 0) makes a group; any other must name one of the home.
    std::int64_t id = 0;
    const Value& idValue = expr["id"];
    if (!(idValue.isNilOrNull() || (idValue.isString() && idValue.stringValue().empty()))) {
        auto given = idOf(idValue);
        if (!given)
            return std::unexpected(linkageParam("\"id\" must be a group id"));
        id = *given;
    }
    std::optional<Value> kept;
    if (id != 0) {
        kept = group(id);
        // A group of another home gets the same answer as a missing one, so the caller does not
        // learn that it exists.
        if (!kept || (*kept)["homeId"].intValue() != homeId)
            return std::unexpected(CloudReply::error("NOT_EXISTS", "no such multi-control group"));
    }
    const Value& detail = expr["groupDetail"];
    if (!detail.isArray())
        return std::unexpected(linkageParam("\"groupDetail\" must be a list"));
    std::string name = expr["groupName"].stringValue();

    // Tested before the size and name rules, so dissolving needs neither two keys nor a name.
    // Without a kept group there is nothing to remove and the answer is the same.
    if (detail.arrayValue().empty()) {
        if (kept)
            (void)removeGroup(id);
        return Value::dict({ { "id", "" }, { "groupName", name }, { "enabled", false }, { "groupDetail", Value::array() } });
    }
    if (detail.arrayValue().size() < 2)
        return std::unexpected(CloudReply::error("MULTI_CONTROL_TOO_FEW", "a multi-control group links at least two keys"));
    if (detail.arrayValue().size() > kGroupKeyLimit)
        return std::unexpected(CloudReply::error("MULTI_CONTROL_LIMIT", "a multi-control group holds at most 4 keys"));
    if (name.empty())
        return std::unexpected(linkageParam("a \"groupName\" is needed"));
    if (name.size() > 60)
        return std::unexpected(linkageParam("\"groupName\" is too long"));

    // Waits until the checks on the whole expression have passed; a refusal in the member loop
    // below still uses up the id.
    if (id == 0)
        id = nextGroupId();
    Value members = Value::array();
    std::set<std::pair<std::string, std::string>> seen;
    // Member ids count up from the group id times 100: the first keys of group 9001 become 900101
    // and 900102. For a kept group counting goes on from its highest member id, so a key that
    // replaces 900102 gets 900103.
    std::int64_t memberId = id * 100;
    if (kept)
        for (const Value& old : (*kept)["groupDetail"].arrayValue())
            memberId = std::max(memberId, old["id"].intValue());
    for (const Value& member : detail.arrayValue()) {
        std::string devId = member["devId"].stringValue();
        auto dp = idOf(member["dpId"]);
        if (devId.empty() || !dp)
            return std::unexpected(linkageParam("each key needs a \"devId\" and a \"dpId\""));
        // Rewritten from the number, so "01" and 1 both become "1" and the duplicate and taken-key
        // tests compare like with like.
        std::string dpId = std::to_string(*dp);
        auto device = homes.visibleDevice(devId, uid);
        if (!device)
            return std::unexpected(CloudReply::error("NOT_EXISTS", "no such device: " + devId));
        if (device->homeId != homeId)
            return std::unexpected(CloudReply::error("MULTI_CONTROL_OTHER_HOME", "the keys of a group are of one home"));
        const Value* key = nullptr;
        // Has to stay a local that outlives the search: key points into this vector and is read
        // again for "dpName".
        auto keys = switchKeysOf(*device);
        for (const Value& k : keys)
            if (k["id"].stringValue() == dpId)
                key = &k;
        if (!key)
            return std::unexpected(CloudReply::error("MULTI_CONTROL_NOT_SWITCH", "data point " + dpId + " of " + devId + " is not a switch key"));
        if (!seen.insert({ devId, dpId }).second)
            return std::unexpected(linkageParam("a key is in a group once"));
        // A key already in this same group passes, or no group could be saved again with its own
        // keys.
        if (auto other = groupWithKey(devId, dpId); other && (*other)["id"].intValue() != id)
            return std::unexpected(CloudReply::error("MULTI_CONTROL_KEY_TAKEN", "the key is in another multi-control group"));
        // A saved member keeps its id; a new one is given the next.
        std::int64_t entryId = 0;
        if (kept)
            for (const Value& old : (*kept)["groupDetail"].arrayValue())
                if (old["devId"].stringValue() == devId && old["dpId"].stringValue() == dpId)
                    entryId = old["id"].intValue();
        if (entryId == 0)
            entryId = ++memberId;
        members.append(Value::dict({ { "id", entryId }, { "devId", devId }, { "dpId", dpId },
            { "dpName", (*key)["name"].isString() ? (*key)["name"].stringValue() : (*key)["code"].stringValue() },
            { "multiControlId", id } }));
    }
    // A save turns the group on: the app shows it on after every save.
    Value saved = Value::dict({ { "id", id }, { "homeId", homeId }, { "groupName", name }, { "groupType", 1 },
        { "enabled", true }, { "groupDetail", members } });
    // The only write of the group itself. Every refusal above returns earlier, so a failed save
    // leaves the kept group as it was.
    if (auto stored = putGroup(saved); !stored)
        return std::unexpected(CloudReply::error("JARVO_COMMON_ERROR", stored.error().message()));
    return saved;
}

Status CloudLinkageStore::putGroup(const Value& group)
{
    return m_store.putDocument(kGroupKind, std::to_string(group["id"].intValue()), group);
}

Status CloudLinkageStore::removeGroup(std::int64_t id)
{
    return m_store.removeDocument(kGroupKind, std::to_string(id));
}

std::vector<Value> CloudLinkageStore::linksOfMain(const std::string& mainId) const
{
    std::vector<Value> links;
    for (auto& [id, link] : m_store.documents(kSyncKind))
        if (link["parentId"].stringValue() == mainId)
            links.push_back(link);
    // Orders the links by their "at" value, lowest first; links with equal values come in no fixed
    // order.
    std::sort(links.begin(), links.end(), [](const Value& a, const Value& b) { return a["at"].intValue() < b["at"].intValue(); });
    return links;
}

std::optional<Value> CloudLinkageStore::linkOf(const std::string& linkedId) const
{
    return m_store.document(kSyncKind, linkedId);
}

Status CloudLinkageStore::putLink(const Value& link)
{
    // Filed under the linked device, so a second link for the same device replaces the first and a
    // device follows one main device at a time.
    return m_store.putDocument(kSyncKind, link["devId"].stringValue(), link);
}

Status CloudLinkageStore::removeLink(const std::string& linkedId)
{
    return m_store.removeDocument(kSyncKind, linkedId);
}
