/*
 * Carries one group's membership changes and data-point publishes onto the roads JVMeshGroupRoads
 * picks, and folds the answers of several roads into a single success or failure. The group is
 * read afresh from the home cache by its id in each operation; the object itself holds just the
 * id, the transport and a weak delegate. Membership goes out as one 202 message per gateway, and
 * the gateways' own answers arrive separately through sigMeshGroupUpdate. A publish validates the
 * group, filters the data points, plans the roads and then sends, with gateway roads going through
 * updateDpsWithNodeId.
 */
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"

#include <algorithm>
#include <cctype>

#include "foundation/sdk/NSBundleJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/device/Service/JVDpFilterService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/group/JVMeshGroupCloud.h"

#define MESHGROUP_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

NSError meshGroupError(long code, const char* text) { return NSError(JarvoSmartBleMeshGroup::kErrorDomain, code, text); }

// The user reads this one (a tile's tap shows it): the text, not its key.
NSError meshGroupSystemError() { return NSError("JarvoSmartErrorDomain", 1501, jvsdk_localizedStringForKey("system_error")); }

// Counts the roads of one publish and answers once, after the last.
class JVMeshGroupOneOutcome {
public:
    // `roads` must equal the number of answers that will come, and is fixed before the first send:
    // too high and the caller is never answered, too low and it is answered early. With 0 neither
    // block would run, so callers turn an empty plan away first.
    JVMeshGroupOneOutcome(std::size_t roads, JarvoSmartBleMeshGroup::Success success,
        JarvoSmartBleMeshGroup::Failure failure)
        : m_left(roads)
        , m_success(std::move(success))
        , m_failure(std::move(failure))
    {
    }
    void done() { finish(std::nullopt); }
    void failed(const NSError& e) { finish(e); }

private:
    void finish(std::optional<NSError> e)
    {
        // An answer after the last one is dropped; otherwise the unsigned count would wrap below
        // 0.
        if (m_left == 0)
            return;
        // The first error is kept and later ones do not replace it. Three roads answering success,
        // error A, error B take m_left from 3 to 0, and the failure block then runs once, with A.
        if (e && !m_error)
            m_error = e;
        if (--m_left > 0)
            return;
        // One failed road makes the whole outcome a failure even if others delivered, so a failure
        // does not mean that no member got the message.
        if (m_error) {
            if (m_failure)
                m_failure(*m_error);
        } else if (m_success) {
            m_success();
        }
    }
    std::size_t m_left;
    JarvoSmartBleMeshGroup::Success m_success;
    JarvoSmartBleMeshGroup::Failure m_failure;
    std::optional<NSError> m_error;
};

// Posts the failure instead of calling it, so it runs after the refusing method has returned, as
// the transport's blocks do. An empty `failure` is allowed.
void meshGroupFailLater(const JarvoSmartBleMeshGroup::Failure& failure, NSError error)
{
    DispatchQueue::main()->async([failure, error = std::move(error)] {
        if (failure)
            failure(error);
    });
}

} // namespace

std::shared_ptr<JarvoSmartBleMeshGroup> JarvoSmartBleMeshGroup::meshGroupWithGroupId(std::int64_t groupId,
    std::shared_ptr<JVMeshGroupTransport> transport)
{
    return std::make_shared<JarvoSmartBleMeshGroup>(groupId, std::move(transport));
}

JarvoSmartBleMeshGroup::JarvoSmartBleMeshGroup(std::int64_t groupId, std::shared_ptr<JVMeshGroupTransport> transport)
    : m_groupId(groupId)
    , m_transport(transport ? std::move(transport) : std::make_shared<JVMeshGroupKitTransport>())
{
}

Result<std::int64_t> JarvoSmartBleMeshGroup::getBleMeshGroupAddress(const std::string& meshId)
{
    auto cache = JVHomeCacheService::sharedInstance();
    // The count is checked before an address is asked for, so a full mesh is refused without the
    // lookup running.
    if (cache->getMeshGroupCountFromLocalWithMeshId(meshId) >= std::size_t(JVMeshGroupRoads::kLocalAddresses))
        return std::unexpected(meshGroupError(AddressesFull, "the mesh has no free group address"));
    std::int64_t address = cache->getMeshGroupAddressFromLocalWithMeshId(meshId);
    // Accepts 0x8001 to 0x8008 (32769 to 32776); the upper bound 0x8001 + 8 = 0x8009 is already
    // outside.
    if (address < JVMeshGroupRoads::kFirstLocalAddress
        || address >= JVMeshGroupRoads::kFirstLocalAddress + JVMeshGroupRoads::kLocalAddresses)
        return std::unexpected(meshGroupError(AddressesFull, "the mesh has no free group address"));
    return address;
}

std::shared_ptr<JarvoSmartGroupModel> JarvoSmartBleMeshGroup::meshGroupModel() const
{
    return JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(m_groupId);
}

std::vector<JVMeshGroupMember> JarvoSmartBleMeshGroup::membersOf(
    const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices)
{
    auto cache = JVHomeCacheService::sharedInstance();
    std::vector<JVMeshGroupMember> members;
    // Null entries are skipped, so the result can be shorter than `devices` and its indexes need
    // not match.
    for (const auto& d : devices) {
        if (!d)
            continue;
        JVMeshGroupMember m;
        m.devId = d->devId();
        m.nodeId = d->nodeId();
        m.parentId = d->parentId();
        m.deviceType = d->deviceType();
        m.online = d->isOnline();
        m.meshBleOnline = d->isMeshBleOnline();
        // A parent missing from the cache leaves the defaults: parentOnline false then means
        // unknown, and parentKnown tells the two apart.
        if (!m.parentId.empty())
            if (auto parent = cache->getDeviceInfoWithDevId(m.parentId)) {
                m.parentKnown = true;
                m.parentOnline = parent->isOnline();
                m.parentType = parent->deviceType();
            }
        members.push_back(std::move(m));
    }
    return members;
}

void JarvoSmartBleMeshGroup::sigMeshGroupUpdate(const Value& body)
{
    auto group = meshGroupModel();
    auto delegate = m_delegate.lock();
    if (!group || !delegate)
        return;
    auto address = JVMeshGroupRoads::addressText(group->localId());
    // Gateways may write the address in either case.
    auto same = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    // An answer for another group's address is ignored. The comparison has to disregard case
    // because addressText writes lower-case hex: a gateway's "C00A" must match "c00a".
    if (!address || !same(body["gid"].stringValue(), *address))
        return;
    // The same 0 for add and 1 for remove that membership() sends.
    bool remove = body["action"].intValue() != 0 || body["action"].boolValue();
    if (!remove && delegate->respondsTo_meshGroup_addResponseCode())
        delegate->meshGroup_addResponseCode(*this, body["rets"]);
    else if (remove && delegate->respondsTo_meshGroup_removeResponseCode())
        delegate->meshGroup_removeResponseCode(*this, body["rets"]);
}

void JarvoSmartBleMeshGroup::addSubDeviceWithSubList(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
    Success success, Failure failure)
{
    membership(0, devices, std::move(success), std::move(failure));
}

void JarvoSmartBleMeshGroup::removeSubDeviceWithSubList(
    const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices, Success success, Failure failure)
{
    membership(1, devices, std::move(success), std::move(failure));
}

// `action` is 0 to add and 1 to remove. Devices the plan leaves out, such as offline nodes, raise
// no error as long as one gateway remains, so success covers the planned messages and not every
// device passed in.
void JarvoSmartBleMeshGroup::membership(int action, const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
    Success success, Failure failure)
{
    auto group = meshGroupModel();
    auto address = group ? JVMeshGroupRoads::addressText(group->localId()) : std::nullopt;
    auto plan = JVMeshGroupRoads::membership(membersOf(devices));
    if (plan.empty() || !address)
        return meshGroupFailLater(failure, meshGroupError(NoGateway, "empty node list or no gateway"));
    // Shared by the blocks of all the messages and kept alive by them until the last has answered.
    // Two nodes under one gateway and one under another make two messages, hence a count of 2.
    auto outcome = std::make_shared<JVMeshGroupOneOutcome>(plan.size(), std::move(success), std::move(failure));
    for (const auto& [gateway, nodes] : plan) {
        Value cids = Value::array();
        for (const auto& n : nodes)
            cids.append(n);
        m_transport->publishMQTT(Value::dict({ { "action", action }, { "gid", *address }, { "cids", cids } }), gateway,
            202, [outcome] { outcome->done(); }, [outcome](const NSError& e) { outcome->failed(e); });
    }
}

void JarvoSmartBleMeshGroup::publishDps(const Value& dps, Success success, Failure failure)
{
    auto group = meshGroupModel();
    auto devices = JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(m_groupId);
    std::uint64_t type = group ? group->type() : 0;
    auto address = group ? JVMeshGroupRoads::addressText(group->localId()) : std::nullopt;
    // The check for an empty list must stay ahead of devices.front() below. An address is missing
    // when the recorded local id is not a whole number in 1..0xFFFF.
    if (!group || (type != 3 && type != 1) || !dps.isDictionary() || devices.empty() || !address)
        return meshGroupFailLater(failure, meshGroupSystemError());

    std::optional<NSError> filterError;
    // The first member's id and schema stand for the whole group, here and in the local SIG
    // publish.
    Value sendable = JVDpFilterService::filter(dps, devices.front()->devId(), devices.front()->schemaArray(), true,
        &filterError);
    if (filterError) {
        MESHGROUP_LOG(2, "publish sig mesh group dps filter error, groupId: %s", group->groupId().c_str());
        return meshGroupFailLater(failure, *filterError);
    }

    bool proprietary = type == 1;
    auto plan = JVMeshGroupRoads::publish(membersOf(devices), proprietary);
    if (plan.empty())
        return meshGroupFailLater(failure, meshGroupError(NoRoad, "no member is reachable"));
    // This sum has to match the sends below one for one. A local road plus two gateways gives 3; a
    // new road added below must be counted here too.
    auto outcome = std::make_shared<JVMeshGroupOneOutcome>(
        plan.gateways.size() + (plan.local ? 1 : 0) + (plan.meshGateway ? 1 : 0), std::move(success), std::move(failure));
    // The cloud sends a proprietary group one command through its mesh's gateway.
    if (plan.meshGateway)
        m_transport->cloudPublish(group->groupId(), sendable, [outcome] { outcome->done(); },
            [outcome](const NSError& e) { outcome->failed(e); });
    // The proprietary link takes the local id as recorded, in decimal, while the SIG publish takes
    // the same id as hex text.
    if (plan.local && proprietary)
        m_transport->meshLinkPublish(group->localId(), group->pcc(), sendable, [outcome] { outcome->done(); },
            [outcome](const NSError& e) { outcome->failed(e); });
    else if (plan.local)
        m_transport->localPublish(*address, group->pcc(), devices.front()->schemaArray(), sendable,
            [outcome] { outcome->done(); },
            [outcome](const NSError& e) { outcome->failed(e); });
    for (const auto& [gateway, node] : plan.gateways)
        updateDpsWithNodeId(node, gateway, sendable, [outcome] { outcome->done(); },
            [outcome](const NSError& e) { outcome->failed(e); });
}

// Picks one road up front: LAN if the gateway is there, else MQTT if connected, else the cloud. A
// failure on the chosen road is reported and the next one is not tried.
void JarvoSmartBleMeshGroup::updateDpsWithNodeId(const std::string& nodeId, const std::string& gwId, const Value& dps,
    Success success, Failure failure)
{
    auto group = meshGroupModel();
    auto address = group ? JVMeshGroupRoads::addressText(group->localId()) : std::nullopt;
    if (!address)
        return meshGroupFailLater(failure, meshGroupSystemError());
    Value body = Value::dict({ { "cid", nodeId }, { "ctype", 2 }, { "dps", dps }, { "mbid", *address } });
    // The transport may call its done block without checking it, and calling an empty
    // std::function throws, so empty blocks from the caller are wrapped here.
    auto ok = [success] {
        if (success)
            success();
    };
    // LAN errors are replaced by the localized system error; those of MQTT and the cloud reach the
    // caller unchanged.
    if (m_transport->lanHasGateway(gwId))
        return m_transport->lanRequest(gwId, kLanGatewayType, body, ok, [failure](const NSError&) {
            if (failure)
                failure(meshGroupSystemError());
        });
    auto failed = [failure](const NSError& e) {
        if (failure)
            failure(e);
    };
    if (m_transport->mqttConnected())
        return m_transport->publishMQTT(body, gwId, 5, ok, failed);
    // The cloud addresses the group by its id, so the node and gateway in `body` play no part.
    // `group` cannot be null here, since without it there would be no address.
    m_transport->cloudPublish(group->groupId(), dps, ok, failed);
}

// Passes just the id and does not go through m_transport.
void JarvoSmartBleMeshGroup::removeMeshGroup(Success success, Failure failure)
{
    // The cloud object lives until its one answer.
    auto cloud = std::make_shared<JVMeshGroupCloud>();
    cloud->dismiss(m_groupId,
        [cloud, success] {
            if (success)
                success();
        },
        [cloud, failure](const NSError& e) {
            if (failure)
                failure(e);
        });
}
