/*
 * Keeps a table from node key to the gateways that list the node, each entry carrying that
 * gateway's online flag. A full load replaces the table, while online reports change single
 * entries. Reading combines an entry's flag with the gateway's own state in the home cache. The
 * mutex guards the table alone and is released before the home cache or the device notifications
 * are called.
 */
#include "sdk/device/Service/JVMeshOnlineStatus.h"

#include <cstdio>
#include <set>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVHomeCacheService.h"

std::shared_ptr<JVMeshOnlineStatus> JVMeshOnlineStatus::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVMeshOnlineStatus>());
    return instance;
}

std::string JVMeshOnlineStatus::keyForNodeId(const std::string& nodeId)
{
    char buf[32];
    // Two digits is the minimum width: "10" becomes "0a" and "300" becomes "12c".
    std::snprintf(buf, sizeof buf, "%02llx", static_cast<unsigned long long>(jvsdk_toInt(Value(nodeId))));
    return buf;
}

void JVMeshOnlineStatus::updateMeshOnlineStatus(const Value& gatewayNodes, std::int64_t homeId)
{
    std::set<std::string> keys;
    {
        std::lock_guard l(m_lock);
        m_meshList.clear();
        for (const auto& [gwId, nodes] : gatewayNodes.dictionaryValue()) {
            for (Value entry : nodes.arrayValue()) {
                if (!entry.isDictionary())
                    continue;
                entry.set("gatewayDevId", gwId);
                // The entry's node id is used as the key unchanged, so it has to be in the form
                // keyForNodeId gives, or isOnline won't find it.
                std::string key = jvsdk_toString(entry["nodeId"]).value_or("");
                m_meshList[key].push_back(entry);
                keys.insert(key);
            }
        }
    }
    // Runs on the collected keys, after the lock is gone, so a listener may call back into this
    // table.
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId))
        if (device->deviceType() == 6 && keys.contains(keyForNodeId(device->nodeId())))
            JVDeviceUtils::gatewayInfoUpdate(device->devId());
}

void JVMeshOnlineStatus::updateMeshOnlineStatusWithNodeIdArr(const std::vector<std::string>& nodeIds,
    const std::string& gwId, bool status)
{
    if (gwId.empty())
        return;
    std::lock_guard l(m_lock);
    for (const auto& key : nodeIds) {
        auto it = m_meshList.find(key);
        if (it == m_meshList.end()) {
            m_meshList[key] = { Value::dict({ { "gatewayDevId", gwId }, { "isOnline", status }, { "nodeId", key } }) };
            continue;
        }
        auto& list = it->second;
        for (auto entry = list.begin(); entry != list.end(); ++entry) {
            if ((*entry)["gatewayDevId"].stringValue() == gwId) {
                // Copied before the erase destroys it. The erase also invalidates the iterator, so
                // the loop must stop here.
                Value copy = *entry;
                copy.set("isOnline", status);
                list.erase(entry);
                list.push_back(std::move(copy));
                break;
            }
        }
    }
}

bool JVMeshOnlineStatus::isOnline(const std::string& nodeId) const
{
    std::vector<Value> entries = entriesForKey(keyForNodeId(nodeId));
    for (const Value& entry : entries) {
        if (!jvsdk_toBool(entry["isOnline"]))
            continue;
        // A gateway that is offline or no longer cached can't vouch for a node, whatever its last
        // report said.
        auto gateway = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(entry["gatewayDevId"].stringValue());
        if (gateway && gateway->isOnline())
            return true;
    }
    return false;
}

void JVMeshOnlineStatus::clear()
{
    std::lock_guard l(m_lock);
    m_meshList.clear();
}

std::size_t JVMeshOnlineStatus::count() const
{
    std::lock_guard l(m_lock);
    return m_meshList.size();
}

std::vector<Value> JVMeshOnlineStatus::entriesForKey(const std::string& key) const
{
    std::lock_guard l(m_lock);
    auto it = m_meshList.find(key);
    return it == m_meshList.end() ? std::vector<Value> {} : it->second;
}
