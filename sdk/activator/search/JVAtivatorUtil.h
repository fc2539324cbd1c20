#pragma once
// JVAtivatorUtil: the home's mesh network before a mesh search scans. The
// home's own list comes first ("jarvo.m.my.group.mesh.list" for the
// proprietary mesh, "jarvo.m.device.sig.mesh.list" for SIG); a network is
// made only when the home has none, so a home never ends up with a second
// mesh that its other devices do not use.
//
//   JVAtivatorUtil::getMeshModelWithType(JVAtivatorUtil::kSigMesh, homeId,
//       [](const std::shared_ptr<JarvoSmartBleMeshModel>& mesh) { scan(mesh); });
//
// The block runs once with the network on the main queue; when neither the
// list nor the creation gives one it is not called (the failure is logged).
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdk/device/Model/JarvoSmartHomeModel.h"

class JVAtivatorUtil {
public:
    static constexpr int kSigMesh = 0;
    static constexpr int kBleMesh = 1;
    using MeshBlock = std::function<void(const std::shared_ptr<JarvoSmartBleMeshModel>&)>;

    // Any other type does nothing.
    static void getMeshModelWithType(int type, std::int64_t homeId, MeshBlock block);
    // A new proprietary network's name: "jvmesh" and the time in whole seconds.
    static std::string newMeshName();
};
