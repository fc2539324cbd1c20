#include "tools/devicesim/DeviceSimSigMeshGateway.h"

namespace {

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
    for (auto& node : nodes)
        m_nodes[node.nodeId] = node.dps.isDictionary() ? std::move(node.dps) : Value::dict();
    m_mqtt.setNodeCommandHandler([this](const Value& body) { return command(body); });
    m_mqtt.setOrderHandler([this](const Value& body) { return order(body); });
    m_lan.setNodeCommandHandler([this](const Value& body) { return command(body); });
}

DeviceSimSigMeshGateway::~DeviceSimSigMeshGateway() { stop(); }

Status DeviceSimSigMeshGateway::start(const std::string& lanHost, std::uint16_t lanPort)
{
    if (Status lan = m_lan.start(lanHost, lanPort); !lan)
        return lan;
    return m_mqtt.start();
}

void DeviceSimSigMeshGateway::stop()
{
    m_mqtt.stop();
    m_lan.stop();
}

std::optional<Value> DeviceSimSigMeshGateway::order(const Value& body)
{
    const Value& action = body["action"];
    const Value& gid = body["gid"];
    const Value& cids = body["cids"];
    if (!action.isInteger() || (action.intValue() != 0 && action.intValue() != 1) || !gid.isString()
        || gid.stringValue().empty() || !cids.isArray())
        return std::nullopt;
    bool remove = action.intValue() == 1;
    std::lock_guard lock(m_lock);
    auto& members = m_subscriptions[gid.stringValue()];
    Value rets = Value::array();
    for (const auto& cid : cids.arrayValue()) {
        std::string nodeId = cid.isString() ? cid.stringValue() : std::string();
        if (!m_nodes.contains(nodeId)) {
            rets.append(std::int64_t(1));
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
    if (body["ctype"].intValue() == 2 && body["mbid"].isString()) {
        ++m_groupPublishes;
        if (auto it = m_subscriptions.find(body["mbid"].stringValue()); it != m_subscriptions.end())
            targets.assign(it->second.begin(), it->second.end());
    } else if (std::string nodeId = nodeIdOf(body["cid"]); m_nodes.contains(nodeId)) {
        targets.push_back(nodeId);
    }
    for (const auto& nodeId : targets) {
        Value& points = m_nodes[nodeId];
        for (const auto& [id, value] : dps.dictionaryValue())
            points.set(id, value);
        reports.emplace_back(nodeId, dps);
    }
    return reports;
}

Value DeviceSimSigMeshGateway::nodeDps(const std::string& nodeId) const
{
    std::lock_guard lock(m_lock);
    auto it = m_nodes.find(nodeId);
    return it == m_nodes.end() ? Value() : it->second;
}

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
