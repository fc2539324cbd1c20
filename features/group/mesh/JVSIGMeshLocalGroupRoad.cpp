/*
 * Changes and reads the members of a local group address through the SIG mesh manager alone.
 * `open` takes the manager's delegate role and must come before `send` or `askMembers`, since the
 * answers to both arrive through that role. Answers to changes go to the run, membership answers
 * to the `onMember` block, and both are dropped once the road is closed.
 */
#include "features/group/mesh/JVSIGMeshLocalGroupRoad.h"

#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "features/group/mesh/JVSIGMeshGroupRoad.h"
#include "sdk/device/Service/JVHomeCacheService.h"

JVSIGMeshLocalGroupRoad::JVSIGMeshLocalGroupRoad(std::uint32_t groupAddress)
    : m_group(groupAddress)
{
}

void JVSIGMeshLocalGroupRoad::open()
{
    if (m_open)
        return;
    m_open = true;
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    // Read before the role is taken, so that `close` has the earlier holder to restore.
    m_before = manager->delegate();
    manager->setDelegate(weak_from_this());
}

void JVSIGMeshLocalGroupRoad::close()
{
    if (!m_open)
        return;
    m_open = false;
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    if (manager->delegate().get() == static_cast<JarvoSmartSIGMeshManagerDelegate*>(this))
        manager->setDelegate(m_before);
    m_before.reset();
}

// The refusal block is left unnamed because it is never called here.
void JVSIGMeshLocalGroupRoad::send(const JVMeshGroupNode& node, bool add, std::function<void(const NSError&)>)
{
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(node.devId);
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    // No gateway road for a local group: an unreachable node's step ends by its time-out.
    if (!device || !manager->isLogin() || !device->isMeshBleOnline())
        return;
    if (add)
        manager->addDeviceToGroup(node.devId, m_group);
    else
        manager->deleteDeviceToGroup(node.devId, m_group);
}

// Returns at once; each member found is reported on its own through
// `sigMeshManager_queryDeviceModel`.
void JVSIGMeshLocalGroupRoad::askMembers()
{
    JarvoSmartSIGMeshManager::sharedInstance()->queryGroupMember(m_group);
}

void JVSIGMeshLocalGroupRoad::sigMeshManager_didHandleGroup(JarvoSmartSIGMeshManager&, const std::string& groupText,
    const std::string& nodeId, const std::optional<NSError>& error)
{
    auto run = m_open ? m_run.lock() : nullptr;
    if (!run || !JVMeshGroupAnswers::sameLocalId(groupText, JVMeshGroupAnswers::addressText(m_group)))
        return;
    // The id is read as the cloud group's road reads it, so the address matches the one the run
    // holds for the node.
    run->nodeAnswered(JVSIGMeshGroupRoad::nodeAddress(nodeId),
        error ? std::optional<std::int64_t>(error->code()) : std::nullopt);
}

void JVSIGMeshLocalGroupRoad::sigMeshManager_queryDeviceModel(JarvoSmartSIGMeshManager&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, std::uint32_t groupAddress)
{
    // Answers for another group address are passed over, and the block may be unset.
    if (m_open && device && groupAddress == m_group && m_onMember)
        m_onMember(device->devId());
}
