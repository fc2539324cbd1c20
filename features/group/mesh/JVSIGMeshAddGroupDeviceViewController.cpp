/*
 * Supplies the SIG mesh side of the shared add group page: which of the home's devices may join,
 * and the road a run uses. Address reading and step time both come from JVSIGMeshGroupRoad, so the
 * page and the road read a node id the same way.
 */
#include "features/group/mesh/JVSIGMeshAddGroupDeviceViewController.h"

#include <algorithm>

#include "features/group/mesh/JVSIGMeshGroupRoad.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

JV_REGISTER_CLASS(JVSIGMeshAddGroupDeviceViewController);

std::shared_ptr<JVSIGMeshAddGroupDeviceViewController> JVSIGMeshAddGroupDeviceViewController::initWithQuery(
    const Value& query)
{
    auto page = std::make_shared<JVSIGMeshAddGroupDeviceViewController>();
    page->takeQuery(query);
    return page;
}

std::vector<std::string> JVSIGMeshAddGroupDeviceViewController::candidates(
    const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices, const std::string& pcc, bool creating)
{
    std::vector<std::string> ids;
    for (const auto& d : devices) {
        // An empty `pcc` matches nothing, not even a device whose own is empty.
        if (!d || d->deviceType() != kSigMeshNode || pcc.empty() || d->pcc() != pcc)
            continue;
        // Applies to a new group only; when members are edited, such a node remains a candidate.
        if (creating && d->gwType() == "v")
            continue;
        // A device listed twice is offered once, at its first place.
        if (std::find(ids.begin(), ids.end(), d->devId()) == ids.end())
            ids.push_back(d->devId());
    }
    return ids;
}

std::uint32_t JVSIGMeshAddGroupDeviceViewController::nodeAddress(const std::string& nodeId) const
{
    return JVSIGMeshGroupRoad::nodeAddress(nodeId);
}

std::shared_ptr<JVMeshGroupEditorRoad> JVSIGMeshAddGroupDeviceViewController::makeRoad(std::int64_t groupId)
{
    return std::make_shared<JVSIGMeshGroupRoad>(groupId, cloud());
}

double JVSIGMeshAddGroupDeviceViewController::stepSeconds() const { return JVSIGMeshGroupRoad::kStepSeconds; }
