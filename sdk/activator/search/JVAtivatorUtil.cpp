/*
 * Finds the mesh network of a home, or makes one, and hands it to the caller's block. The type
 * picks one of two parallel paths: ask for the home's list, take its first network, and create one
 * only when the list is empty.
 */
#include "sdk/activator/search/JVAtivatorUtil.h"

#include <cstdio>

#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSDate.h"
#include "sdk/mesh/blemesh/JVBleMeshHomeLists.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"

namespace {

constexpr const char* kMeshUtilLog = "JVActivatorModule";

void meshInfoLoss(bool sig, const NSError& error)
{
    JVLOG(2, kMeshUtilLog, sig ? "SIG Mesh info loss: %s" : "sub Mesh info loss: %s", error.description().c_str());
}

void handOn(const JVAtivatorUtil::MeshBlock& block, const std::shared_ptr<JarvoSmartBleMeshModel>& mesh)
{
    // A null network ends the run here without calling the block.
    if (mesh && block)
        block(mesh);
}

} // namespace

std::string JVAtivatorUtil::newMeshName()
{
    char name[48];
    // The format rounds to the nearest second: 1700000000.6 gives "jvmesh1700000001".
    std::snprintf(name, sizeof name, "jvmesh%.0f", NSDate::now().timeIntervalSince1970());
    return name;
}

void JVAtivatorUtil::getMeshModelWithType(int type, std::int64_t homeId, MeshBlock block)
{
    // Shared by the list call and the creation; sig only chooses the log text.
    auto failed = [sig = type == kSigMesh](const NSError& error) { meshInfoLoss(sig, error); };
    if (type == kBleMesh) {
        JVBleMeshHomeLists::getMeshList(homeId,
            [homeId, block, failed](const Value& list) {
                if (list.count() > 0) {
                    auto mesh = JarvoSmartBleMeshModel::fromJSON(list[0]);
                    // The home id is set before the hand-over, so the block already sees it. A
                    // first item that gives no model does not lead to a creation.
                    if (mesh)
                        mesh->setHomeId(homeId);
                    return handOn(block, mesh);
                }
                JarvoSmartBleMesh::createBleMeshWithMeshName(newMeshName(), homeId,
                    [block](const std::shared_ptr<JarvoSmartBleMeshModel>& mesh) { handOn(block, mesh); }, failed);
            },
            failed);
        return;
    }
    if (type != kSigMesh)
        return;
    JVBleMeshHomeLists::getSIGMeshList(homeId,
        [homeId, block, failed](const JVBleMeshHomeLists::MeshList& list) {
            if (!list.empty()) {
                if (list.front())
                    list.front()->setHomeId(homeId);
                return handOn(block, list.front());
            }
            JarvoSmartBleMesh::createSIGMeshWithHomeId(homeId,
                [block](const std::shared_ptr<JarvoSmartBleMeshModel>& mesh) { handOn(block, mesh); }, failed);
        },
        failed);
}
