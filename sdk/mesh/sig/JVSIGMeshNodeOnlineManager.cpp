#include "sdk/mesh/sig/JVSIGMeshNodeOnlineManager.h"

#include <algorithm>

#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/blemesh/JVMeshDeviceCacheService.h"

#define ONLINE_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

std::shared_ptr<JVSIGMeshNodeOnlineManager> JVSIGMeshNodeOnlineManager::create(Hooks hooks, MeshScheduler scheduler)
{
    if (!hooks.markOffline)
        hooks.markOffline = [](const std::shared_ptr<JarvoSmartDeviceModel>& device) {
            JVMeshDeviceCacheService::sharedInstance()->updateMeshSubDevice(device, false);
        };
    return std::make_shared<JVSIGMeshNodeOnlineManager>(std::move(hooks), std::move(scheduler));
}

JVSIGMeshNodeOnlineManager::JVSIGMeshNodeOnlineManager(Hooks hooks, MeshScheduler scheduler)
    : m_hooks(std::move(hooks)), m_scheduler(std::move(scheduler))
{
}

double JVSIGMeshNodeOnlineManager::patrolPeriod(std::size_t devices)
{
    return std::clamp(6.0 * double(devices), 120.0, 600.0);
}

void JVSIGMeshNodeOnlineManager::later(double seconds, std::function<void(JVSIGMeshNodeOnlineManager&)> step)
{
    std::weak_ptr<JVSIGMeshNodeOnlineManager> weak = weak_from_this();
    std::uint64_t epoch = m_epoch;
    m_scheduler(seconds, [weak, epoch, step = std::move(step)] {
        if (auto self = weak.lock(); self && self->m_epoch == epoch)
            step(*self);
    });
}

std::vector<std::shared_ptr<JarvoSmartDeviceModel>> JVSIGMeshNodeOnlineManager::sigDevices() const
{
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> out;
    for (const auto& device : m_hooks.devices())
        if (device->deviceType() == 12)
            out.push_back(device);
    return out;
}

void JVSIGMeshNodeOnlineManager::addToOperateRecordList(const std::string& nodeId, bool useUnacknowledged)
{
    if (useUnacknowledged || nodeId.empty())
        return;
    std::uint64_t token = ++m_nextToken;
    m_nodeList[nodeId] = token;
    later(kReportWait, [nodeId, token](JVSIGMeshNodeOnlineManager& self) {
        auto it = self.m_nodeList.find(nodeId);
        if (it != self.m_nodeList.end() && it->second == token)
            self.queryNodeStatus(nodeId);
    });
}

void JVSIGMeshNodeOnlineManager::removeFromOperateRecordListWhenNodeReport(const std::string& nodeId)
{
    m_nodeList.erase(nodeId);
    m_queryList.erase(nodeId);
}

void JVSIGMeshNodeOnlineManager::queryNodeStatus(const std::string& nodeId)
{
    auto address = hexDecode(nodeId);
    if (nodeId.empty() || !address || address->size() != 2)
        return;
    m_hooks.sendOnOffGet(*address);
    std::uint64_t token = ++m_nextToken;
    m_nodeList.erase(nodeId);
    m_queryList[nodeId] = token;
    later(kAnswerWait, [nodeId, token](JVSIGMeshNodeOnlineManager& self) {
        auto it = self.m_queryList.find(nodeId);
        if (it != self.m_queryList.end() && it->second == token)
            self.updateNodeOffline(nodeId);
    });
}

void JVSIGMeshNodeOnlineManager::updateNodeOffline(const std::string& nodeId)
{
    if (nodeId.empty())
        return;
    ONLINE_LOG(1, "will update mesh node %s offline", nodeId.c_str());
    for (const auto& device : sigDevices())
        if (device->nodeId() == nodeId) {
            m_hooks.markOffline(device);
            break;
        }
    m_queryList.erase(nodeId);
}

void JVSIGMeshNodeOnlineManager::queryOffLineNodeStatus()
{
    if (!m_hooks.isLogin() || m_queryOfflineIsRunning)
        return;
    ONLINE_LOG(1, "query mesh offline node");
    m_queryOfflineIsRunning = true;
    std::vector<std::pair<std::string, std::string>> nodes;
    for (const auto& device : sigDevices())
        if (!device->nodeId().empty() && !device->isMeshBleOnline())
            nodes.emplace_back(device->nodeId(), device->name());
    offlineStep(std::move(nodes), 0);
}

void JVSIGMeshNodeOnlineManager::offlineStep(std::vector<std::pair<std::string, std::string>> nodes, std::size_t next)
{
    if (!m_queryOfflineIsRunning)
        return;
    if (next >= nodes.size()) {
        ONLINE_LOG(1, "query mesh node finish");
        m_queryOfflineIsRunning = false;
        startPatrol();
        return;
    }
    if (auto address = hexDecode(nodes[next].first); address && address->size() == 2) {
        ONLINE_LOG(1, "query offline node : %s - %s", nodes[next].first.c_str(), nodes[next].second.c_str());
        m_hooks.sendOnOffGet(*address);
    }
    later(kOfflineSpacing, [nodes = std::move(nodes), next](JVSIGMeshNodeOnlineManager& self) {
        self.offlineStep(nodes, next + 1);
    });
}

void JVSIGMeshNodeOnlineManager::startPatrol()
{
    m_isPatroling = false;
    m_patrolToken = 0;
    if (!m_hooks.isLogin())
        return;
    std::size_t count = sigDevices().size();
    if (count == 0)
        return;
    std::uint64_t token = ++m_nextToken;
    m_patrolToken = token;
    later(patrolPeriod(count), [token](JVSIGMeshNodeOnlineManager& self) {
        if (self.m_patrolToken == token) {
            self.m_patrolToken = 0;
            self.queryOnlineNodeStatus();
        }
    });
}

void JVSIGMeshNodeOnlineManager::queryOnlineNodeStatus()
{
    if (!m_hooks.isLogin())
        return;
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> online;
    for (const auto& device : sigDevices())
        if (device->isMeshBleOnline())
            online.push_back(device);
    // Nobody to ask: no pass, and no patrol until a login starts one.
    if (online.empty())
        return;
    ONLINE_LOG(1, "start patrol");
    m_isPatroling = true;
    patrolStep(std::move(online), 0);
}

void JVSIGMeshNodeOnlineManager::patrolStep(std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices, std::size_t next)
{
    while (m_isPatroling && next < devices.size() && !devices[next]->isMeshBleOnline())
        ++next;
    if (!m_isPatroling)
        return;
    if (next >= devices.size()) {
        ONLINE_LOG(1, "startPatrol finish");
        startPatrol();
        return;
    }
    ONLINE_LOG(1, "query online node : %s - %s", devices[next]->nodeId().c_str(), devices[next]->name().c_str());
    queryNodeStatus(devices[next]->nodeId());
    later(kPatrolSpacing, [devices = std::move(devices), next](JVSIGMeshNodeOnlineManager& self) {
        self.patrolStep(devices, next + 1);
    });
}

void JVSIGMeshNodeOnlineManager::invalidateAllTimers()
{
    ++m_epoch;
    m_queryOfflineIsRunning = false;
    m_isPatroling = false;
    m_patrolToken = 0;
    m_nodeList.clear();
    m_queryList.clear();
}
