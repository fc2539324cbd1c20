// The proprietary mesh of the home the app shows: made current and looked
// for, as the SIG mesh's proxy is (JVSIGMeshKit::joinHome).

#include <atomic>

#include "platform/foundation/Dispatch.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVBleMeshHomeLists.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/blemesh/JarvoSmartBLEMeshDevice.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"

namespace {

std::atomic<std::uint64_t>& meshJoins()
{
    static std::atomic<std::uint64_t> joins { 0 };
    return joins;
}

// With the radio off, the manager's power-on report rescans the current
// mesh: nothing polls for it.
void scanWhenPowered(const std::shared_ptr<JarvoSmartBleMeshModel>& mesh)
{
    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_BLE_MESH);
    if (agent && agent->isPoweredOn())
        JVBLEMeshManager::sharedInstance()->startScanWithName(mesh->code(), mesh->password(), false, 0, 0);
}

} // namespace

void JVBLEMeshKit::joinHome(std::int64_t homeId)
{
    if (homeId == 0)
        return;
    std::uint64_t join = ++meshJoins();
    JVBleMeshHomeLists::getMeshList(homeId,
        [homeId, join](const Value& list) {
            // Another home was shown meanwhile: its own answer decides.
            if (join != meshJoins())
                return;
            auto mesh = list.count() > 0 ? JarvoSmartBleMeshModel::fromJSON(list[0]) : nullptr;
            if (!mesh || mesh->meshId().empty()) {
                JVCurrentMesh::setMeshModel(nullptr);
                JarvoSmartBleMesh::setCurrent(nullptr);
                return;
            }
            mesh->setHomeId(homeId);
            JVCurrentMesh::setMeshModel(mesh);
            JarvoSmartBleMesh::setCurrent(JarvoSmartBleMesh::bleMeshWithMeshId(mesh->meshId(), homeId));
            JVBLEMeshManager::start();
            scanWhenPowered(mesh);
        },
        [](const NSError&) {});
}
