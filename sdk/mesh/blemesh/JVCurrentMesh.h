#pragma once
// JVCurrentMesh: the proprietary mesh of the home the app shows: its record
// and the road that sends raw mesh commands through its gateway (the mesh
// object, JarvoSmartBleMesh::setCurrent installs itself here). The home
// screen and the pairing pages set it; the manager clears the road at
// sign-out. Readers are the codecs, the report parser and the manager.
//
//   JVCurrentMesh::setMeshModel(home->meshModel());
//   std::int64_t homeId = JVCurrentMesh::homeId();    // 0 without a mesh
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"

class JarvoSmartBleMeshModel;

class JVBleMeshRawRoad {
public:
    virtual ~JVBleMeshRawRoad() = default;
    // `raw`: hex text of mesh command bytes (blanks allowed).
    virtual void publishRawDataWithRaw(const std::string& raw, const std::string& pcc, std::function<void()> success,
        std::function<void(const NSError&)> failure) = 0;
};

namespace JVCurrentMesh {

std::shared_ptr<JarvoSmartBleMeshModel> meshModel();
void setMeshModel(std::shared_ptr<JarvoSmartBleMeshModel> model);
// The home of the current record; 0 without one.
std::int64_t homeId();
std::string meshId();

std::shared_ptr<JVBleMeshRawRoad> rawRoad();
void setRawRoad(std::shared_ptr<JVBleMeshRawRoad> road);

} // namespace JVCurrentMesh
