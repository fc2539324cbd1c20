/*
 * Carries a run's changes to the nodes of a SIG mesh cloud group and brings their answers back to
 * the run. `send` picks the SIG mesh manager or the gateway for each node, and the answer returns
 * by the matching way: `sigMeshManager_didHandleGroup` names the node, `gatewayAnswered` does not.
 * Both need `open` to have taken the delegate roles and `setRun` to have named the run. The run is
 * held weakly, so answers that come after it is gone are dropped.
 */
#include "features/group/mesh/JVSIGMeshGroupRoad.h"

#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/mesh/group/JVMeshGroupRoads.h"

JVSIGMeshGroupRoad::JVSIGMeshGroupRoad(std::int64_t groupId, std::shared_ptr<JVMeshGroupCloud> cloud,
    std::shared_ptr<JVMeshGroupTransport> transport)
    : m_groupId(groupId)
    , m_cloud(cloud ? std::move(cloud) : std::make_shared<JVMeshGroupCloud>())
    , m_group(JarvoSmartBleMeshGroup::meshGroupWithGroupId(groupId, std::move(transport)))
{
}

// Only the observer is removed here. The manager's earlier delegate is put back by `close`, so
// `close` has to run before the last owner lets go of the road.
JVSIGMeshGroupRoad::~JVSIGMeshGroupRoad()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

// "000c" gives 12; an id that cannot be read as hex gives 0.
std::uint32_t JVSIGMeshGroupRoad::nodeAddress(const std::string& nodeId)
{
    return JVMeshGroupAnswers::hexValue(nodeId).value_or(0);
}

// Goes from decimal text to hex text to number, and gives 0 when the group has no model or its
// address cannot be read. It is worked out at each call, so it follows the model.
std::uint32_t JVSIGMeshGroupRoad::groupAddress() const
{
    // The cache keeps the address in decimal ("49153" for c001).
    auto model = m_group->meshGroupModel();
    auto hex = model ? JVMeshGroupRoads::addressText(model->localId()) : std::nullopt;
    return hex ? JVMeshGroupAnswers::hexValue(*hex).value_or(0) : 0;
}

void JVSIGMeshGroupRoad::open()
{
    // A second `open` would store this road as the delegate to restore, and `close` would then
    // hand the role back to the road itself.
    if (m_open)
        return;
    m_open = true;
    m_group->setDelegate(weak_from_this());
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    m_managerBefore = manager->delegate();
    manager->setDelegate(weak_from_this());
    // The observer block holds the road weakly, so being registered does not keep it alive.
    std::weak_ptr<JVSIGMeshGroupRoad> weak = weak_from_this();
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kNotificationZigbeeLocalGroup,
        [weak](const NSNotification& n) {
            if (auto self = weak.lock(); self && self->m_open)
                self->m_group->sigMeshGroupUpdate(JVNotificationPayload::valueOf(n));
        });
}

void JVSIGMeshGroupRoad::close()
{
    if (!m_open)
        return;
    m_open = false;
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
    m_group->setDelegate({});
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    // Back to whoever held it before; unless another screen has taken it since.
    if (manager->delegate().get() == static_cast<JarvoSmartSIGMeshManagerDelegate*>(this))
        manager->setDelegate(m_managerBefore);
    m_managerBefore.reset();
}

void JVSIGMeshGroupRoad::send(const JVMeshGroupNode& node, bool add, std::function<void(const NSError&)> refused)
{
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(node.devId);
    if (!device) {
        refused(NSError(JarvoSmartBleMeshGroup::kErrorDomain, JarvoSmartBleMeshGroup::NoGateway, "no such node"));
        return;
    }
    if (device->gwType() == "v")
        return;
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    // A node online over Bluetooth mesh while the manager is not logged in is added directly but
    // removed through its gateway.
    bool direct = device->isMeshBleOnline() && (add || manager->isLogin());
    if (direct) {
        if (add)
            manager->addDeviceToGroup(node.devId, groupAddress());
        else
            manager->deleteDeviceToGroup(node.devId, groupAddress());
        return;
    }
    // No success block is passed to the group: the gateway's result arrives later through the
    // group's delegate methods. Only a failure is reported from here, as a refusal.
    auto failed = [refused](const NSError& e) { refused(e); };
    if (add)
        m_group->addSubDeviceWithSubList({ device }, nullptr, failed);
    else
        m_group->removeSubDeviceWithSubList({ device }, nullptr, failed);
}

void JVSIGMeshGroupRoad::record(const JVMeshGroupNode& node, bool add, std::function<void()> done,
    std::function<void(const NSError&)> failed)
{
    if (add)
        m_cloud->addMember(m_groupId, node.devId, std::move(done), std::move(failed));
    else
        m_cloud->removeMember(m_groupId, node.devId, std::move(done), std::move(failed));
}

void JVSIGMeshGroupRoad::gatewayAnswered(const Value& rets)
{
    auto run = m_run.lock();
    if (!run)
        return;
    const auto& codes = rets.arrayValue();
    // Only the first code counts, as a run has one node in work at a time. [0] is success; an
    // empty list, a nil or any other code fails with -1, so the gateway's own code is not passed
    // on. Nil is tested apart so that it cannot pass for 0.
    bool ok = !codes.empty() && codes.front().intValue() == 0 && !codes.front().isNil();
    run->currentAnswered(ok ? std::nullopt : std::optional<std::int64_t>(-1));
}

void JVSIGMeshGroupRoad::sigMeshManager_didHandleGroup(JarvoSmartSIGMeshManager&, const std::string& groupText,
    const std::string& nodeId, const std::optional<NSError>& error)
{
    auto run = m_run.lock();
    // The manager's answers can concern other groups, so the group is compared before the run
    // hears of it.
    if (!run || !JVMeshGroupAnswers::sameLocalId(groupText, JVMeshGroupAnswers::addressText(groupAddress())))
        return;
    run->nodeAnswered(nodeAddress(nodeId), error ? std::optional<std::int64_t>(error->code()) : std::nullopt);
}
