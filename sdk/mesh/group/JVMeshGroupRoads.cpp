/*
 * Converts group local ids between decimal and hex text, and works out from the members' state
 * which roads a group's membership and commands take. The functions keep no state and send
 * nothing; they return plans or text for the caller to act on.
 */
#include "sdk/mesh/group/JVMeshGroupRoads.h"

#include <algorithm>
#include <cstdio>

namespace JVMeshGroupRoads {

namespace {

std::optional<std::int64_t> meshGroupNumber(const std::string& text, int base)
{
    // Six digits at most keep the value far from overflow, even in hex; leading zeros are
    // accepted. A character that is no digit counts as 99 and fails the base check.
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        int d = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99));
        if (d >= base)
            return std::nullopt;
        value = value * base + d;
    }
    if (value < 1 || value > 0xFFFF)
        return std::nullopt;
    return value;
}

} // namespace

// "32769" becomes "8001" and "10" becomes "000a".
std::optional<std::string> addressText(const std::string& decimalLocalId)
{
    auto value = meshGroupNumber(decimalLocalId, 10);
    if (!value)
        return std::nullopt;
    char text[8];
    std::snprintf(text, sizeof text, "%04x", unsigned(*value));
    return std::string(text);
}

// The way back: "8001" becomes "32769", and small values are padded to four digits, so "1f"
// becomes "0031".
std::optional<std::string> recordLocalId(const std::string& hexLocalId)
{
    auto value = meshGroupNumber(hexLocalId, 16);
    if (!value)
        return std::nullopt;
    char text[12];
    std::snprintf(text, sizeof text, "%04d", int(*value));
    return std::string(text);
}

std::vector<std::pair<std::string, std::vector<std::string>>> membership(const std::vector<JVMeshGroupMember>& members)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> plan;
    for (const auto& m : members) {
        if (m.parentId.empty() || m.deviceType != kSigMeshNode || !m.online || !m.parentKnown || !m.parentOnline
            || m.nodeId.empty())
            continue;
        // Gateways keep the order in which they first appear, and nodes their order within each
        // gateway.
        auto it = std::find_if(plan.begin(), plan.end(), [&](const auto& entry) { return entry.first == m.parentId; });
        if (it == plan.end())
            plan.push_back({ m.parentId, { m.nodeId } });
        else
            it->second.push_back(m.nodeId);
    }
    return plan;
}

JVMeshGroupPublishPlan publish(const std::vector<JVMeshGroupMember>& members, bool proprietary)
{
    JVMeshGroupPublishPlan plan;
    if (proprietary) {
        bool anyOnline = std::any_of(members.begin(), members.end(), [](const auto& m) { return m.online; });
        // std::all_of is true for an empty list, so the empty() test keeps a group without members
        // from being sent locally. One member off the local link moves the whole group to the mesh
        // gateway, provided some member is online.
        bool linkReachesAll = !members.empty()
            && std::all_of(members.begin(), members.end(), [](const auto& m) { return m.meshBleOnline; });
        plan.local = linkReachesAll;
        plan.meshGateway = !linkReachesAll && anyOnline;
        return plan;
    }
    for (const auto& m : members) {
        if (!m.online)
            continue;
        // Here the local road and gateways can both be chosen. One reachable online member is
        // enough for local.
        plan.local = plan.local || m.meshBleOnline;
        if (m.parentId.empty() || !m.parentKnown || m.parentType != kSigMeshGateway)
            continue;
        auto it = std::find_if(plan.gateways.begin(), plan.gateways.end(),
            [&](const auto& entry) { return entry.first == m.parentId; });
        if (it == plan.gateways.end())
            plan.gateways.push_back({ m.parentId, m.nodeId });
        else
            it->second = m.nodeId;
    }
    return plan;
}

} // namespace JVMeshGroupRoads
