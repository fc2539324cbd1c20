/*
 * Bridges the app's orders, commands and queries to a simulated mesh and turns what the nodes
 * answer into reports. MQTT and LAN handlers lead into order(), command() and query(), which hold
 * m_lock while they send through exchange(); the observer set on the gateway's radio collects the
 * replies in m_heard during the send. DeviceSimSigMeshPoints translates between app points and
 * mesh messages, and the decoded answers are merged into m_nodes before they are reported. The
 * radio has to be the first node added to m_world, because exchange() sends from node 0, and the
 * nodes have to exist before their starting groups are ordered.
 */
#include "tools/devicesim/DeviceSimSigMeshGateway.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "tools/sigmeshsim/SimCrypto.h"

namespace {

constexpr std::uint16_t kGatewayAddress = 0x0001;
constexpr std::uint16_t kOnOffServer = 0x1000;

// The whole text must be hex digits without a prefix: "8001" gives 0x8001, "0x10" stops at the x
// and is refused, and "10000" parses but is over 16 bits.
std::optional<std::uint16_t> hex16(const std::string& text)
{
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return std::uint16_t(value);
}

// Accepts 0x0002 to 0x7FFF: 0x0001 is the gateway's own radio, and from 0x8000 on an address is
// not a unicast one.
std::optional<std::uint16_t> unicastOf(const std::string& nodeId)
{
    auto a = hex16(nodeId);
    return a && *a > kGatewayAddress && *a < 0x8000 ? a : std::nullopt;
}

// The app names a group by its local address (0x8001 to 0x8008 and on);
// on the mesh it is the group address with the same low bits, since nodes
// subscribe only to group addresses (0xC000 and above).
std::optional<std::uint16_t> groupOf(const std::string& localId)
{
    auto a = hex16(localId);
    if (!a || *a < 0x8000)
        return std::nullopt;
    // "8001" becomes 0xC001: the low 14 bits (0x0001) are kept and the top two are set. An id
    // already at 0xC000 or above keeps its value.
    return std::uint16_t(0xC000 | (*a & 0x3FFF));
}

// Four lower-case digits, zero-padded: 0x0100 gives "0100". airPublish() looks up the sender of an
// answer in m_nodes by this text, so a node id has to be written the same way to match.
std::string nodeIdText(std::uint16_t address)
{
    char text[5];
    std::snprintf(text, sizeof text, "%04x", address);
    return text;
}

// Low byte first, as mesh messages carry their 16-bit fields: 0xC001 goes out as 01 C0.
Bytes le16(std::uint16_t v) { return Bytes { std::uint8_t(v), std::uint8_t(v >> 8) }; }

// A node id as the app sends it: text, or a list of one.
std::string nodeIdOf(const Value& cid)
{
    const Value& one = cid.isArray() ? cid[0] : cid;
    return one.isString() ? one.stringValue() : std::string();
}

}

DeviceSimSigMeshGateway::DeviceSimSigMeshGateway(DeviceSimProfile profile, DeviceSimMqttDevice::Options options,
    std::vector<Node> nodes)
    : m_mqtt(profile, std::move(options))
    , m_lan(profile)
{
    // One network and application key for the gateway's mesh; every node
    // already provisioned into it, each with its own device key.
    Bytes netKey = sim::randomBytes(16), appKey = sim::randomBytes(16);
    sim::SimNodeRecord own;
    own.name = "gateway-radio";
    own.provisioned = true;
    own.netKey = netKey;
    own.appKey = appKey;
    own.devKey = sim::randomBytes(16);
    own.address = kGatewayAddress;
    // The first add makes this node 0, which exchange() relies on. The reference is still used
    // while the other nodes are added below, so add() has to leave earlier nodes in place.
    sim::SimNode& radio = m_world.add(own);
    // The observer takes no lock of its own: it runs inside a send made by exchange(), whose
    // callers already hold m_lock, and that mutex is not recursive.
    radio.setAccessObserver([this](std::uint16_t src, std::uint32_t opcode, const Bytes& params) {
        m_heard.push_back({ src, opcode, params });
    });
    m_world.setAllHear(true);
    for (auto& node : nodes) {
        // Moves out the points but leaves nodeId and groups intact for the second loop. A dps that
        // is no dictionary becomes an empty one, so later set() calls have something to fill.
        m_nodes[node.nodeId] = node.dps.isDictionary() ? std::move(node.dps) : Value::dict();
        if (node.schema.isArray() && !node.schema.isEmpty())
            m_schemas.insert_or_assign(node.nodeId, DeviceSimSigMeshPoints(node.schema));
        auto address = unicastOf(node.nodeId);
        // A node whose id is no unicast address stays in m_nodes without a simulated node, and
        // command() then answers for it from the store. A repeated id replaces the stored points
        // but gets no second simulated node.
        if (!address || m_airIndex.contains(node.nodeId))
            continue;
        sim::SimNodeRecord record;
        record.name = "node-" + node.nodeId;
        record.provisioned = true;
        record.netKey = netKey;
        record.appKey = appKey;
        record.devKey = sim::randomBytes(16);
        record.address = *address;
        record.onOff = m_nodes[node.nodeId]["1"].boolValue();
        record.light = pointsOf(node.nodeId).isLight();
        // Config messages are encrypted with the target's device key, so without this the radio
        // could not send the node a subscription order.
        radio.addPeerDeviceKey(*address, record.devKey);
        // Taken before the add, so the size is the index the new node will get; the first one gets
        // 1, after the radio.
        m_airIndex[node.nodeId] = m_world.size();
        m_world.add(std::move(record));
    }
    // Starting groups take the same way as an order from the app, so m_subscriptions lists a node
    // only once its status confirmed the group. The answer of order() is not needed here.
    for (const auto& node : nodes)
        for (const auto& group : node.groups)
            order(Value::dict({ { "action", 0 }, { "gid", group }, { "cids", Value::array({ node.nodeId }) } }));
    m_mqtt.setNodeCommandHandler([this](const Value& body) { return command(body); });
    m_mqtt.setOrderHandler([this](const Value& body) { return order(body); });
    m_mqtt.setNodeQueryHandler([this](const Value& body) { return query(body); });
    m_lan.setNodeCommandHandler([this](const Value& body) { return command(body); });
    // One device on both roads: one counter for its reports' "s".
    m_mqtt.shareSendCounter(m_lan.reportCounter());
}

DeviceSimSigMeshGateway::~DeviceSimSigMeshGateway() { stop(); }

Status DeviceSimSigMeshGateway::start(const std::string& lanHost, std::uint16_t lanPort)
{
    // The LAN comes first; if it fails, MQTT is not started and the LAN's status is returned.
    if (Status lan = m_lan.start(lanHost, lanPort); !lan)
        return lan;
    return m_mqtt.start();
}

void DeviceSimSigMeshGateway::stop()
{
    m_mqtt.stop();
    m_lan.stop();
}

// A body of the wrong shape gives nullopt. Otherwise "rets" has one code for each entry of "cids",
// in the same order, so the app can match them by position.
std::optional<Value> DeviceSimSigMeshGateway::order(const Value& body)
{
    const Value& action = body["action"];
    const Value& gid = body["gid"];
    const Value& cids = body["cids"];
    if (!action.isInteger() || (action.intValue() != 0 && action.intValue() != 1) || !gid.isString()
        || gid.stringValue().empty() || !cids.isArray())
        return std::nullopt;
    bool remove = action.intValue() == 1;
    auto group = groupOf(gid.stringValue());
    std::lock_guard lock(m_lock);
    // This creates the group's entry even if no node joins; the check after the loop drops it
    // again when it is empty.
    auto& members = m_subscriptions[gid.stringValue()];
    Value rets = Value::array();
    for (const auto& cid : cids.arrayValue()) {
        std::string nodeId = cid.isString() ? cid.stringValue() : std::string();
        if (!m_nodes.contains(nodeId)) {
            rets.append(std::int64_t(1));
            continue;
        }
        auto address = unicastOf(nodeId);
        bool done = false;
        if (group && address) {
            // Opcode, element address, group, then model id. Adding node "0100" to group "8001"
            // sends 80 1B 00 01 01 C0 00 10.
            Bytes message = sim::concat({ Bytes { 0x80, std::uint8_t(remove ? 0x1C : 0x1B) }, le16(*address), le16(*group),
                le16(kOnOffServer) });
            // 0x801F is the Config Model Subscription Status: params[0] is the status, 0 for
            // success, [1] and [2] the element and [3] and [4] the group. Comparing sender and
            // group keeps another reply from counting as this one's, and the size check guards the
            // reads.
            for (const Heard& h : exchange([&](sim::SimNode& radio) { return radio.sendConfigMessage(*address, message); }))
                done = done || (h.src == *address && h.opcode == 0x801F && h.params.size() >= 5 && h.params[0] == 0
                           && h.params[3] == std::uint8_t(*group) && h.params[4] == std::uint8_t(*group >> 8));
        }
        // Also reached when the node id or group id maps to no mesh address, as nothing was sent
        // then. The member list changes only below this point, so it follows what nodes confirmed.
        if (!done) {
            rets.append(std::int64_t(2));
            continue;
        }
        if (remove)
            members.erase(nodeId);
        else
            members.insert(nodeId);
        rets.append(std::int64_t(0));
    }
    if (members.empty())
        m_subscriptions.erase(gid.stringValue());
    return Value::dict({ { "gid", gid }, { "action", action.intValue() }, { "rets", rets } });
}

DeviceSimSigMeshGateway::NodeReports DeviceSimSigMeshGateway::command(const Value& body)
{
    NodeReports reports;
    const Value& dps = body["dps"];
    if (!dps.isDictionary() || dps.isEmpty())
        return reports;
    std::vector<std::string> targets;
    std::lock_guard lock(m_lock);
    bool toGroup = body["ctype"].intValue() == 2 && body["mbid"].isString();
    std::optional<std::uint16_t> dst;
    std::string schemaNode;
    if (toGroup) {
        ++m_groupPublishes;
        dst = groupOf(body["mbid"].stringValue());
        // These members serve the schema choice and the fallback below. The publish itself goes to
        // the group address, and the simulated nodes decide who takes it.
        if (auto it = m_subscriptions.find(body["mbid"].stringValue()); it != m_subscriptions.end())
            targets.assign(it->second.begin(), it->second.end());
        // A group's members share a product: its first member's schema says
        // how the points go on the air.
        if (!targets.empty())
            schemaNode = targets.front();
    } else if (std::string nodeId = nodeIdOf(body["cid"]); m_nodes.contains(nodeId)) {
        dst = unicastOf(nodeId);
        targets.push_back(nodeId);
        schemaNode = nodeId;
    }
    // What goes over the air, the nodes that answered are the ones that
    // took it, whatever the gateway thought.
    if (dst) {
        // A group without known members is encoded with the switch-only schema. m_tid goes by
        // reference, so the transaction numbers run on from one command to the next.
        std::vector<Bytes> sets = pointsOf(schemaNode).setMessages(dps, m_tid);
        if (!sets.empty())
            return airPublish(*dst, sets, dps);
    }
    // Reached when there is no mesh address or no point became a message. The gateway then stores
    // the points itself and reports them unchanged for each target.
    for (const auto& nodeId : targets) {
        Value& points = m_nodes[nodeId];
        for (const auto& [id, value] : dps.dictionaryValue())
            points.set(id, value);
        reports.emplace_back(nodeId, dps);
    }
    return reports;
}

const DeviceSimSigMeshPoints& DeviceSimSigMeshGateway::pointsOf(const std::string& nodeId) const
{
    auto it = m_schemas.find(nodeId);
    return it == m_schemas.end() ? m_switchOnly : it->second;
}

std::vector<DeviceSimSigMeshGateway::Heard> DeviceSimSigMeshGateway::exchange(
    const std::function<bool(sim::SimNode&)>& send)
{
    // Drops anything heard outside an exchange or left by a failed send, so the result holds only
    // replies to this one. Call with m_lock held.
    m_heard.clear();
    if (!send(m_world.node(0)))
        return {};
    return std::exchange(m_heard, {});
}

DeviceSimSigMeshGateway::NodeReports DeviceSimSigMeshGateway::airPublish(std::uint16_t dst,
    const std::vector<Bytes>& sets, const Value& dps)
{
    // Keyed by node so that the answers to several sets merge into one report for each node; for
    // the same point the later answer wins.
    std::map<std::string, Value> answered;
    for (const Bytes& set : sets)
        for (const Heard& h : exchange([&](sim::SimNode& radio) { return radio.sendModelMessage(dst, set); })) {
            std::string nodeId = nodeIdText(h.src);
            if (!m_nodes.contains(nodeId))
                continue;
            Value points = pointsOf(nodeId).pointsOf(h.opcode, h.params);
            Value& report = answered.try_emplace(nodeId, Value::dict()).first->second;
            for (const auto& [id, value] : points.dictionaryValue())
                report.set(id, value);
        }
    NodeReports reports;
    for (auto& [nodeId, report] : answered) {
        // A node whose statuses gave no point of its schema is left out, and so does not take the
        // uncarried points below either.
        if (report.isEmpty())
            continue;
        // Points outside the node's schema stay with the gateway. Without a schema, {"1": true,
        // "20": 5} sends "1" over the air and adds "20" here as it came. A point the schema
        // carries but the node did not report is not added.
        for (const auto& [id, value] : dps.dictionaryValue())
            if (!pointsOf(nodeId).carries(id))
                report.set(id, value);
        Value& points = m_nodes[nodeId];
        for (const auto& [id, value] : report.dictionaryValue())
            points.set(id, value);
        reports.emplace_back(nodeId, report);
    }
    return reports;
}

DeviceSimSigMeshGateway::NodeReports DeviceSimSigMeshGateway::query(const Value& body)
{
    NodeReports reports;
    const Value& cids = body["cid"];
    const Value& dpIds = body["dpId"];
    if (!cids.isArray())
        return reports;
    std::lock_guard lock(m_lock);
    for (const Value& cid : cids.arrayValue()) {
        std::string nodeId = cid.isString() ? cid.stringValue() : std::string();
        auto address = unicastOf(nodeId);
        if (!address || !m_airIndex.contains(nodeId))
            continue;
        // Generic OnOff Get goes first: a node that does not answer it is off the air.
        const DeviceSimSigMeshPoints& schema = pointsOf(nodeId);
        bool present = false;
        Value answered = Value::dict();
        for (const Bytes& get : schema.getMessages(dpIds)) {
            for (const Heard& h : exchange([&](sim::SimNode& radio) { return radio.sendModelMessage(*address, get); })) {
                if (h.src != *address)
                    continue;
                // 0x8204 is Generic OnOff Status. Its get is the first in the list, so an absent
                // node is found after one message and the break below spares the rest.
                present = present || (h.opcode == 0x8204 && !h.params.empty());
                Value points = schema.pointsOf(h.opcode, h.params);
                for (const auto& [id, value] : points.dictionaryValue())
                    answered.set(id, value);
            }
            if (!present)
                break;
        }
        if (!present)
            continue;
        // The answers go into the store first and the report is read from the whole store, so it
        // can also hold points that do not travel over the mesh.
        Value& points = m_nodes[nodeId];
        for (const auto& [id, value] : answered.dictionaryValue())
            points.set(id, value);
        Value report = Value::dict();
        for (const auto& [id, value] : points.dictionaryValue()) {
            // Without a "dpId" list all stored points are reported; with an empty one none are,
            // and the node gives no report. Ids compare as decimal text, so 20 matches "20".
            bool asked = !dpIds.isArray();
            for (const Value& wanted : dpIds.isArray() ? dpIds.arrayValue() : std::vector<Value> {})
                asked = asked || (wanted.isInteger() && std::to_string(wanted.intValue()) == id);
            if (asked)
                report.set(id, value);
        }
        if (!report.isEmpty())
            reports.emplace_back(nodeId, report);
    }
    return reports;
}

std::optional<bool> DeviceSimSigMeshGateway::nodeSwitch(const std::string& nodeId) const
{
    std::lock_guard lock(m_lock);
    auto it = m_airIndex.find(nodeId);
    if (it == m_airIndex.end())
        return std::nullopt;
    // Reads the simulated node itself, not the points in m_nodes, which hold what the gateway last
    // heard or stored.
    return m_world.node(it->second).onOff(0);
}

std::optional<std::uint16_t> DeviceSimSigMeshGateway::nodeLightness(const std::string& nodeId) const
{
    std::lock_guard lock(m_lock);
    auto it = m_airIndex.find(nodeId);
    if (it == m_airIndex.end())
        return std::nullopt;
    return m_world.node(it->second).light().lightness();
}

void DeviceSimSigMeshGateway::setNodeOnAir(const std::string& nodeId, bool onAir)
{
    std::lock_guard lock(m_lock);
    auto it = m_airIndex.find(nodeId);
    if (it == m_airIndex.end())
        return;
    // Changes the node's link to each other node, the gateway's radio at index 0 included. The
    // node stays in m_world with its state and index, so it can be brought back.
    for (std::size_t i = 0; i < m_world.size(); ++i)
        if (i != it->second)
            m_world.setNeighbours(i, it->second, onAir);
    if (onAir)
        m_offAir.erase(nodeId);
    else
        m_offAir.insert(nodeId);
}

std::vector<std::string> DeviceSimSigMeshGateway::reachedNodes() const
{
    std::lock_guard lock(m_lock);
    std::vector<std::string> ids;
    for (const auto& [nodeId, index] : m_airIndex)
        if (!m_offAir.contains(nodeId))
            ids.push_back(nodeId);
    return ids;
}

// reachedNodes() locks and unlocks by itself, so the publish runs without m_lock and a handler on
// another thread is not held up. Do not call this with m_lock held.
Result<Bytes> DeviceSimSigMeshGateway::announceNodes() { return m_mqtt.publishReachedNodes(reachedNodes()); }

Value DeviceSimSigMeshGateway::nodeDps(const std::string& nodeId) const
{
    std::lock_guard lock(m_lock);
    auto it = m_nodes.find(nodeId);
    return it == m_nodes.end() ? Value() : it->second;
}

// The key is the group id as the app wrote it in the order, such as "8001", not the mesh address
// 0xC001.
std::vector<std::string> DeviceSimSigMeshGateway::subscribers(const std::string& address) const
{
    std::lock_guard lock(m_lock);
    auto it = m_subscriptions.find(address);
    return it == m_subscriptions.end() ? std::vector<std::string>() :
                                         std::vector<std::string>(it->second.begin(), it->second.end());
}

std::size_t DeviceSimSigMeshGateway::groupPublishCount() const
{
    std::lock_guard lock(m_lock);
    return m_groupPublishes;
}
