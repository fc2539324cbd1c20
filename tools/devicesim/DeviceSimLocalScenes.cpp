/*
 * Stores for each scene id the points its nodes held when they were added, and hands them back
 * when the scene is started. A command reads the nodes' points through the caller's function
 * first, then changes the scene under the mutex; readers get copies, so they hold no lock while
 * they apply them.
 */
#include "tools/devicesim/DeviceSimLocalScenes.h"

std::string DeviceSimLocalScenes::idText(const Value& value)
{
    if (value.isString())
        return value.stringValue();
    // The number 3 and the text "3" give the same id; other kinds give an empty text, which
    // command() refuses.
    if (value.isNumber())
        return std::to_string(value.intValue());
    return {};
}

std::string DeviceSimLocalScenes::startedId(const Value& start)
{
    return idText(start.contains("sid") ? start["sid"] : start["sceneId"]);
}

void DeviceSimLocalScenes::setPlay(Play play)
{
    std::lock_guard lock(m_lock);
    m_play = std::move(play);
}

std::optional<Value> DeviceSimLocalScenes::command(const Value& body, const NodePoints& points)
{
    if (!body.isDictionary() || !body["cids"].isArray())
        return std::nullopt;
    std::string sid = idText(body["sid"]);
    std::int64_t action = body["action"].intValue();
    if (sid.empty() || (action != 0 && action != 1))
        return std::nullopt;
    // The points are read before the lock: the reader takes the device's.
    std::vector<std::pair<std::string, std::optional<Value>>> nodes;
    for (const auto& cid : body["cids"].arrayValue())
        nodes.emplace_back(cid.stringValue(), points(cid.stringValue()));
    std::lock_guard lock(m_lock);
    ++m_commands;
    // Creates the scene if it is new, even for a removal or when each node fails; the empty check
    // after the loop takes it out again.
    auto& scene = m_scenes[sid];
    if (std::string gid = idText(body["gid"]); !gid.empty())
        scene.gid = gid;
    Value rets = Value::array(), cids = Value::array();
    for (const auto& [node, held] : nodes) {
        std::int64_t result = 0;
        // An unknown node has no points to store, so this comes before the play's own failures.
        if (!held)
            result = kUnknownNode;
        else if (auto failure = m_play.failures.find(node); failure != m_play.failures.end())
            result = failure->second;
        if (result == 0) {
            // Adding a node again replaces its stored points with the current ones.
            if (action == 0)
                scene.nodes[node] = *held;
            else
                scene.nodes.erase(node);
        }
        cids.append(node);
        rets.append(result);
    }
    if (scene.nodes.empty())
        m_scenes.erase(sid);
    if (m_play.silent)
        return std::nullopt;
    return Value::dict({ { "sid", sid }, { "action", action }, { "cids", cids }, { "rets", rets } });
}

DeviceSimLocalScenes::Members DeviceSimLocalScenes::start(const std::string& sid) const
{
    std::lock_guard lock(m_lock);
    auto found = m_scenes.find(sid);
    if (found == m_scenes.end())
        return {};
    return { found->second.nodes.begin(), found->second.nodes.end() };
}

std::vector<std::string> DeviceSimLocalScenes::members(const std::string& sid) const
{
    std::vector<std::string> out;
    // start() takes the lock itself and returns a copy, so no lock is taken here.
    for (const auto& [node, dps] : start(sid))
        out.push_back(node);
    return out;
}

std::string DeviceSimLocalScenes::groupOf(const std::string& sid) const
{
    std::lock_guard lock(m_lock);
    auto found = m_scenes.find(sid);
    return found == m_scenes.end() ? std::string() : found->second.gid;
}

std::size_t DeviceSimLocalScenes::commandCount() const
{
    std::lock_guard lock(m_lock);
    return m_commands;
}
