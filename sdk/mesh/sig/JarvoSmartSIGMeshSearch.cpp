#include "sdk/mesh/sig/JarvoSmartSIGMeshSearch.h"

#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"

#define SEARCH_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

std::shared_ptr<JarvoSmartSIGMeshSearch> JarvoSmartSIGMeshSearch::create(std::shared_ptr<JVBLEAgent> agent,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
{
    if (!agent)
        agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH);
    if (!stateManager)
        stateManager = MeshStateManager::manager();
    return std::make_shared<JarvoSmartSIGMeshSearch>(std::move(agent), std::move(stateManager), std::move(scheduler));
}

JarvoSmartSIGMeshSearch::JarvoSmartSIGMeshSearch(std::shared_ptr<JVBLEAgent> agent,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
    : m_agent(std::move(agent))
    , m_stateManager(std::move(stateManager))
    , m_scheduler(std::move(scheduler))
{
}

void JarvoSmartSIGMeshSearch::configSIGMesh(const std::string& netKey, const std::string& appKey,
    const std::vector<std::pair<Bytes, Bytes>>& nodes)
{
    m_stateManager->configKeys(netKey, appKey);
    m_nodes = nodes;
    m_configured = true;
    if (nodes.empty())
        return;
    MeshState state = m_stateManager->meshState();
    state.provisionedNodes.clear();
    for (const auto& [address, deviceKey] : nodes)
        state.provisionedNodes.push_back({ address, deviceKey });
    m_stateManager->setMeshState(state);
}

MeshState JarvoSmartSIGMeshSearch::matchingState() const
{
    MeshState state = m_stateManager->meshState();
    if (!m_configured)
        return state;
    state.provisionedNodes.clear();
    for (const auto& [address, deviceKey] : m_nodes)
        state.provisionedNodes.push_back({ address, deviceKey });
    return state;
}

bool JarvoSmartSIGMeshSearch::wanted(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) const
{
    return m_isActive ? info.provisionType == 1 : (info.provisionType == 2 || info.provisionType == 3);
}

void JarvoSmartSIGMeshSearch::startSearch()
{
    SEARCH_LOG(1, "--- start scan sig mesh device ---");
    if (!m_stateManager->checkMeshIntegrity()) {
        SEARCH_LOG(3, "Mesh info losed, Please use `configSIGMesh` set first.");
        return;
    }
    m_agent->stopDiscovering();
    m_reported.clear();
    m_searching = true;
    std::uint64_t generation = ++m_generation;
    std::weak_ptr<JarvoSmartSIGMeshSearch> weak = weak_from_this();
    m_agent->discoverServiceUUID({ "1827", "1828", "7FDD" },
        [weak](const Value& adv, int rssi) {
            auto self = weak.lock();
            if (!self)
                return false;
            auto info = JarvoSmartSIGMeshDiscoverDeviceInfo::classify(adv, rssi, self->matchingState());
            return info && self->wanted(*info);
        },
        [weak](const std::shared_ptr<JVBLEPeripheral>& p) {
            if (auto self = weak.lock())
                self->found(p);
        });
    if (m_timeout > 0)
        m_scheduler(m_timeout, [weak, generation] {
            if (auto self = weak.lock(); self && self->m_generation == generation && self->m_searching)
                self->stopSearch();
        });
}

void JarvoSmartSIGMeshSearch::stopSearch()
{
    SEARCH_LOG(1, "-- sig mesh stop scan --");
    ++m_generation;
    m_searching = false;
    m_agent->stopDiscovering();
}

void JarvoSmartSIGMeshSearch::found(const std::shared_ptr<JVBLEPeripheral>& p)
{
    if (!m_searching || !m_reported.insert(p->UUIDString()).second)
        return;
    auto info = JarvoSmartSIGMeshDiscoverDeviceInfo::classify(p->advertisingData(), -1, matchingState());
    if (!info || !wanted(*info)) {
        m_reported.erase(p->UUIDString());
        return;
    }
    info->peripheral = p;
    if (info->provisionType == 1)
        SEARCH_LOG(1, " mac: %s, type: %s, pid: %s --- uuid: %s", info->mac.c_str(), info->type.c_str(),
            info->productId.c_str(), p->UUIDString().c_str());
    std::weak_ptr<JarvoSmartSIGMeshSearch> weak = weak_from_this();
    std::uint64_t generation = m_generation;
    DispatchQueue::main()->async([weak, generation, record = *info] {
        auto self = weak.lock();
        if (!self || self->m_generation != generation)
            return;
        if (auto delegate = self->m_delegate.lock())
            delegate->didDiscoverSIGMeshDevice(record);
    });
}
