/*
 * Gives the shared group editor page what is particular to this mesh: which devices may be chosen,
 * their node addresses, the step time and the road that carries changes to the nodes. The road is
 * built from the group's record in the home cache at the time of the call.
 */
#include "features/group/mesh/JVBleMeshAddGroupDeviceViewController.h"

#include <algorithm>

#include "features/group/mesh/JVBleMeshGroupRoad.h"
#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/group/JVMeshGroupRoads.h"

JV_REGISTER_CLASS(JVBleMeshAddGroupDeviceViewController);

namespace {
constexpr std::uint64_t kSigNodeOfOtherMesh = 12;
}

std::shared_ptr<JVBleMeshAddGroupDeviceViewController> JVBleMeshAddGroupDeviceViewController::initWithQuery(
    const Value& query)
{
    auto page = std::make_shared<JVBleMeshAddGroupDeviceViewController>();
    page->takeQuery(query);
    return page;
}

// Keeps the order of the devices and drops null entries and repeated ids. An empty category gives
// an empty list, so devices that have no category themselves are not matched by it.
std::vector<std::string> JVBleMeshAddGroupDeviceViewController::candidates(
    const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices, const std::string& pcc)
{
    std::vector<std::string> ids;
    for (const auto& d : devices) {
        if (!d || pcc.empty() || d->pcc() != pcc || d->moduleMap().wifi || d->deviceType() == kSigNodeOfOtherMesh)
            continue;
        if (std::find(ids.begin(), ids.end(), d->devId()) == ids.end())
            ids.push_back(d->devId());
    }
    return ids;
}

std::uint32_t JVBleMeshAddGroupDeviceViewController::nodeAddress(const std::string& nodeId) const
{
    return JVBleMeshGroupRoad::nodeAddress(nodeId);
}

// A group that is not in the cache, or whose address cannot be read, gives a road with address 0.
// A missing or empty category becomes kAnyCategory.
std::shared_ptr<JVMeshGroupEditorRoad> JVBleMeshAddGroupDeviceViewController::makeRoad(std::int64_t groupId)
{
    // The cache keeps the group's address in decimal ("32769" for 8001).
    auto group = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(groupId);
    auto hex = group ? JVMeshGroupRoads::addressText(group->localId()) : std::nullopt;
    std::uint32_t address = hex ? JVMeshGroupAnswers::hexValue(*hex).value_or(0) : 0;
    std::string pcc = group && !group->pcc().empty() ? group->pcc() : std::string(JVBleMeshGroupRoad::kAnyCategory);
    // A node out of the phone's Bluetooth range is reached only by the gateway.
    return std::make_shared<JVBleMeshGroupRoad>(address, pcc,
        JVBleMeshGroupRoad::Options {
            .groupId = groupId, .cloud = cloud(), .joinNeedsBleOnline = true, .leaveNeedsBleOnline = true });
}

double JVBleMeshAddGroupDeviceViewController::stepSeconds() const { return JVBleMeshGroupRoad::kStepSeconds; }

void JVBleMeshAddGroupDeviceViewController::forgetGroupInNodes(std::int64_t groupId)
{
    // makeRoad is virtual and returns the base type, so the cast is needed to reach forgetGroup; a
    // road of another type is skipped.
    if (auto road = std::dynamic_pointer_cast<JVBleMeshGroupRoad>(makeRoad(groupId)))
        road->forgetGroup();
}
