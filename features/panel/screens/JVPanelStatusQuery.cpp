/*
 * Splits the opening status request into a decision and its execution. The plan picks the record
 * to ask, the road and, for the proprietary mesh, the address and product code; run then only
 * follows the plan. A plan whose road is None makes run do nothing, which is how unsupported
 * devices and groups without members end.
 */
#include "features/panel/screens/JVPanelStatusQuery.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

std::shared_ptr<JarvoSmartDeviceModel> JVPanelStatusQuery::onlineMember(
    const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& members)
{
    for (const auto& member : members)
        if (member && member->isOnline())
            return member;
    // The fallback may be offline or even a null entry, so the result is no proof of an online
    // member.
    return members.empty() ? nullptr : members.front();
}

JVPanelStatusPlan JVPanelStatusQuery::plan(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group, const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& members)
{
    JVPanelStatusPlan plan;
    auto online = group ? onlineMember(members) : nullptr;
    const bool meshGroup = group && online && group->type() == 1 && online->deviceType() == 6;
    const bool sigGroup = group && online && (group->type() == 1 || group->type() == 3) && online->deviceType() == 12;
    if ((device && device->deviceType() == 6) || meshGroup) {
        // When a group is given its member is asked, even if a device came along too; a group
        // without members then yields an empty plan.
        plan.source = group ? online : device;
        if (!plan.source)
            return {};
        plan.road = JVPanelStatusPlan::Road::Mesh;
        // The node id is text: "5" becomes 5 and, shifted by 8 bits, address 1280 (0x0500).
        plan.address = std::uint32_t(Value(plan.source->nodeId()).intValue()) << 8;
        plan.pcc = plan.source->pcc();
        // Only the last two of exactly four characters count: "0102" qualifies, "0201" does not.
        plan.countdown = plan.pcc.size() == 4 && plan.pcc.substr(2, 2) == "02";
        return plan;
    }
    if ((device && device->deviceType() == 12) || sigGroup) {
        plan.source = group ? online : device;
        // The road is set only with a source, because run dereferences it unchecked.
        if (plan.source)
            plan.road = JVPanelStatusPlan::Road::SigMesh;
    }
    return plan;
}

JVPanelStatusPlan JVPanelStatusQuery::planFromCache(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> members;
    if (group)
        members = JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(group->groupIdValue());
    return plan(device, group, members);
}

void JVPanelStatusQuery::run(const JVPanelStatusPlan& plan)
{
    if (plan.road == JVPanelStatusPlan::Road::SigMesh) {
        JarvoSmartSIGMeshManager::sharedInstance()->getDeviceStatus(*plan.source);
        return;
    }
    if (plan.road != JVPanelStatusPlan::Road::Mesh)
        return;
    // Copies are taken because the delayed blocks can outlive the caller's plan.
    const std::uint32_t address = plan.address;
    const std::string pcc = plan.pcc;
    auto manager = JVBLEMeshManager::sharedInstance();
    if (manager->isLogin()) {
        manager->getDeviceStatusAll(address, pcc);
        // On this link the delay starts right after the status call, without waiting for an
        // answer.
        if (plan.countdown)
            DispatchQueue::main()->after(kCountdownDelay, [address, pcc] {
                JVBLEMeshManager::sharedInstance()->getDeviceCountdown(address, pcc);
            });
        return;
    }
    auto mesh = JarvoSmartBleMesh::current();
    if (!mesh)
        return;
    const bool countdown = plan.countdown;
    // The countdown is scheduled inside the success block, so a failed status frame is not
    // followed by one. Each block captures the mesh to keep it alive until the publishing ends.
    mesh->publishRawDataWithRaw(JVBLEMeshManager::rawDataGetStatusAll(address, pcc), pcc,
        [mesh, address, pcc, countdown] {
            if (!countdown)
                return;
            DispatchQueue::main()->after(kCountdownDelay, [mesh, address, pcc] {
                mesh->publishRawDataWithRaw(JVBLEMeshManager::rawDataCountDown(address, pcc), pcc, [mesh] {},
                    [mesh](const NSError&) {});
            });
        },
        [mesh](const NSError&) {});
}
