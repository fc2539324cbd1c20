/*
 * Keeps a set of node ids for each group id, with one mutex over the play, the groups and the
 * counter. An order is checked for shape before it counts, then each cid gets a result and changes
 * the set only on 0.
 */
#include "tools/devicesim/DeviceSimLocalGroups.h"

#include <algorithm>

void DeviceSimLocalGroups::setPlay(Play play)
{
    std::lock_guard lock(m_lock);
    m_play = std::move(play);
}

std::optional<Value> DeviceSimLocalGroups::order(const Value& body, const std::vector<std::string>& nodeIds)
{
    if (!body.isDictionary() || !body["cids"].isArray() || body["gid"].isNil())
        return std::nullopt;
    std::int64_t action = body["action"].intValue();
    if (action != 0 && action != 1)
        return std::nullopt;
    // The id becomes text, so 7 and "7" name the same group.
    std::string gid = body["gid"].isString() ? body["gid"].stringValue() : std::to_string(body["gid"].intValue());
    std::lock_guard lock(m_lock);
    ++m_orders;
    Value rets = Value::array();
    auto& members = m_groups[gid];
    for (const auto& cid : body["cids"].arrayValue()) {
        std::string node = cid.stringValue();
        std::int64_t result = 0;
        // A node the gateway lacks gets 1 even when the play lists a code for it.
        if (std::find(nodeIds.begin(), nodeIds.end(), node) == nodeIds.end())
            result = 1;
        else if (auto failure = m_play.failures.find(node); failure != m_play.failures.end())
            result = failure->second;
        if (result == 0) {
            if (action == 0)
                members.insert(node);
            else
                members.erase(node);
        }
        rets.append(result);
    }
    // Checked last: a silent gateway has still changed its members and counted the order.
    if (m_play.silent)
        return std::nullopt;
    return Value::dict({ { "gid", gid }, { "action", action == 1 }, { "rets", rets } });
}

std::vector<std::string> DeviceSimLocalGroups::members(const std::string& gid) const
{
    std::lock_guard lock(m_lock);
    auto found = m_groups.find(gid);
    if (found == m_groups.end())
        return {};
    return { found->second.begin(), found->second.end() };
}

std::size_t DeviceSimLocalGroups::orderCount() const
{
    std::lock_guard lock(m_lock);
    return m_orders;
}
