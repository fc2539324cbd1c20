/*
 * Carries group joins, leaves and membership questions to the nodes of the proprietary mesh, over
 * the Bluetooth link or as raw frames through the gateway, and brings the answers back. open takes
 * the delegate roles of the manager and the mesh object, and close returns them; m_open gates the
 * handling of answers between the two. send picks the path per node. Change answers from either
 * path end in nodeAnswered on the weakly held run, while membership answers go to m_onMember and
 * need no run.
 */
#include "features/group/mesh/JVBleMeshGroupRoad.h"

#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"

JVBleMeshGroupRoad::JVBleMeshGroupRoad(std::uint32_t groupAddress, std::string pcc, Options options)
    : m_group(groupAddress)
    , m_pcc(std::move(pcc))
    , m_options(std::move(options))
{
    // Ensures that a positive groupId comes with a cloud object, which record relies on when it
    // uses the pointer unchecked.
    if (m_options.groupId > 0 && !m_options.cloud)
        m_options.cloud = std::make_shared<JVMeshGroupCloud>();
}

JVBleMeshGroupRoad::~JVBleMeshGroupRoad() = default;

// This is the plain node number a run's nodes carry; send converts it to the mesh address before
// building a command.
std::uint32_t JVBleMeshGroupRoad::nodeAddress(const std::string& nodeId) { return JVBLEMeshNodeId::fromRecord(nodeId); }

std::string JVBleMeshGroupRoad::rawText(const JVBLEMeshCommand& command)
{
    std::string text;
    for (char c : command.raw())
        if (c != ' ')
            text += c;
    return text;
}

void JVBleMeshGroupRoad::open()
{
    // A second open must not go on: it would store this road itself as the previous delegate, and
    // close could then no longer restore the real one.
    if (m_open)
        return;
    m_open = true;
    auto manager = JVBLEMeshManager::sharedInstance();
    m_managerBefore = manager->currentDelegate();
    // weak_from_this works only when a shared_ptr already owns the road, so open cannot be called
    // from the constructor.
    manager->setDelegate(weak_from_this());
    // The mesh object of the moment: the one the gateway's frames come through.
    m_mesh = JarvoSmartBleMesh::current();
    if (m_mesh) {
        m_meshBefore = m_mesh->delegate();
        m_mesh->setDelegate(weak_from_this());
    }
}

void JVBleMeshGroupRoad::close()
{
    if (!m_open)
        return;
    // Cleared first, so answers that still arrive are ignored from here on.
    m_open = false;
    auto manager = JVBLEMeshManager::sharedInstance();
    // Only our own role: another screen may have taken it since.
    if (manager->currentDelegate().lock().get() == static_cast<JVBLEMeshManagerDelegate*>(this))
        manager->setDelegate(m_managerBefore);
    // Uses the mesh object remembered by open, as the current one may have changed since. The cast
    // matters: with several base classes, each delegate interface has its own address within this
    // object.
    if (m_mesh && m_mesh->delegate().lock().get() == static_cast<JarvoSmartBleMeshDelegate*>(this))
        m_mesh->setDelegate(m_meshBefore);
    m_mesh.reset();
    m_managerBefore.reset();
    m_meshBefore.reset();
}

// Either callback may be empty. With no mesh object, orLink is preferred and refused is called
// only without it. When publishing itself fails, refused is not called: the link gets the command
// if orLink was given, else the step's time-out decides.
void JVBleMeshGroupRoad::publishRaw(const JVBLEMeshCommand& command, std::function<void(const NSError&)> refused,
    std::function<void()> orLink)
{
    auto mesh = m_mesh ? m_mesh : JarvoSmartBleMesh::current();
    if (!mesh) {
        if (orLink)
            orLink();
        else if (refused)
            refused(NSError(JarvoSmartBleMeshGroup::kErrorDomain, JarvoSmartBleMeshGroup::NoRoad, "no mesh to reach"));
        return;
    }
    // The gateway's publish result says nothing of the node: its answer or the time-out does.
    std::weak_ptr<JVBleMeshGroupRoad> weak = weak_from_this();
    mesh->publishRawDataWithRaw(rawText(command), kAnyCategory, [] { }, [weak, orLink](const NSError& e) {
        JV_BLEMESH_LOG_ERROR("group raw publish failed: " + e.message());
        // A failure may arrive after the page has left; a closed or destroyed road must not send
        // the change any more.
        if (auto self = weak.lock(); self && self->m_open && orLink)
            orLink();
    });
}

// Calls refused directly for an unknown device, so it must not be empty.
void JVBleMeshGroupRoad::send(const JVMeshGroupNode& node, bool add, std::function<void(const NSError&)> refused)
{
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(node.devId);
    if (!device) {
        refused(NSError(JarvoSmartBleMeshGroup::kErrorDomain, JarvoSmartBleMeshGroup::NoGateway, "no such node"));
        return;
    }
    auto manager = JVBLEMeshManager::sharedInstance();
    std::uint32_t address = JVBLEMeshNodeId::address(node.address);
    // Example: logged in, a join with joinNeedsBleOnline set and a node not online over Bluetooth
    // goes to the gateway, with the link as fallback. The same join with the option off goes over
    // the link at once.
    bool needsReach = add ? m_options.joinNeedsBleOnline : m_options.leaveNeedsBleOnline;
    if (manager->isLogin() && (!needsReach || device->isMeshBleOnline())) {
        manager->handleGroup(address, m_pcc, m_group, add);
        return;
    }
    std::function<void()> orLink;
    // The block holds copies of what it needs instead of the road, so it does not extend the
    // road's life. When not logged in it stays empty, as there is no link to fall back on.
    if (manager->isLogin())
        orLink = [manager, address, pcc = m_pcc, group = m_group, add] { manager->handleGroup(address, pcc, group, add); };
    publishRaw(JVBLEMeshManager::handleGroupCommand(address, kAnyCategory, m_group, add), std::move(refused),
        std::move(orLink));
}

// Without a cloud group, done runs before this returns, so the caller must be ready for a
// synchronous completion.
void JVBleMeshGroupRoad::record(const JVMeshGroupNode& node, bool add, std::function<void()> done,
    std::function<void(const NSError&)> failed)
{
    if (m_options.groupId <= 0) {
        done();
        return;
    }
    if (add)
        m_options.cloud->addMember(m_options.groupId, node.devId, std::move(done), std::move(failed));
    else
        m_options.cloud->removeMember(m_options.groupId, node.devId, std::move(done), std::move(failed));
}

void JVBleMeshGroupRoad::askMembers()
{
    auto manager = JVBLEMeshManager::sharedInstance();
    if (manager->isLogin()) {
        manager->getDevicesAddressWithGroupAddress(m_group, "FFFF");
        return;
    }
    // No refusal callback: if the gateway cannot be reached there are simply no answers, and the
    // asker needs its own time limit.
    publishRaw(JVBLEMeshManager::devicesAddressWithGroupAddressCommand(m_group, kAnyCategory), nullptr);
}

void JVBleMeshGroupRoad::forgetGroup()
{
    auto manager = JVBLEMeshManager::sharedInstance();
    // Read once, so both tests below work from the same state. When both conditions hold the
    // command goes out on both paths.
    bool loggedIn = manager->isLogin();
    if (loggedIn)
        manager->deleteGroupAddress(m_group, m_pcc);
    // Nodes the link does not reach hear it from the gateway.
    if (!loggedIn || m_options.leaveNeedsBleOnline)
        publishRaw(JVBLEMeshManager::deleteGroupAddressCommand(m_group, kAnyCategory), nullptr);
}

void JVBleMeshGroupRoad::deviceAddGroupAddress(std::uint32_t node, const std::optional<NSError>& error)
{
    // An answer that comes after close, or when the run is gone, is dropped.
    auto run = m_open ? m_run.lock() : nullptr;
    if (!run)
        return;
    // Code 1 is newer firmware's way of saying it took the change.
    bool ok = !error || error->code() == 1;
    // An empty value tells the run the node succeeded. Error code 1 is passed as empty, code 3 as
    // 3.
    run->nodeAnswered(node, ok ? std::nullopt : std::optional<std::int64_t>(error->code()));
}

// Both paths meet here: the manager calls it with parsed values, bleMeshReceiveRawData with those
// read from a frame.
void JVBleMeshGroupRoad::queryGroupAddress(std::uint32_t group, std::uint32_t node)
{
    if (m_open && m_onMember)
        m_onMember(group, node);
}

void JVBleMeshGroupRoad::bleMeshReceiveRawData(const std::string& hex)
{
    if (!m_open)
        return;
    // Tried before looking for a run, since members are also asked for while none exists.
    if (auto member = JVMeshGroupAnswers::membershipFrame(hex)) {
        queryGroupAddress(member->first, member->second);
        return;
    }
    auto run = m_run.lock();
    auto node = run ? run->nodeInWork() : std::nullopt;
    if (!node)
        return;
    // The frame is judged against the node now in work, so a change answer with no step in
    // progress, or one that does not concern this node, changes nothing.
    auto verdict = JVMeshGroupAnswers::judgeChangeFrame(hex, node->address);
    if (!verdict)
        return;
    // A truncated answer counts neither as success nor as failure; the step stays open for a
    // further frame or its time-out.
    if (verdict->kind == JVMeshGroupAnswers::Kind::Undecided) {
        JV_BLEMESH_LOG_ERROR("group answer too short: " + hex);
        return;
    }
    run->nodeAnswered(node->address,
        verdict->kind == JVMeshGroupAnswers::Kind::Success ? std::nullopt : std::optional<std::int64_t>(verdict->status));
}
