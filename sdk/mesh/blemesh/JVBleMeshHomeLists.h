#pragma once
// JVBleMeshHomeLists: a home's mesh networks from the cloud. The first
// network of each list is cached with the home's id (the home's mesh); the
// others are handed on but not cached.
//
//   JVBleMeshHomeLists::getMeshList(homeId, [](const Value& list) { ... }, failed);
//   auto mesh = JVBleMeshHomeLists::meshModel(homeId);   // from the cache
//
// Every call ends in exactly one of its blocks, on the main queue; an answer
// that is not a list fails (1501).
//
// Thread-safety: any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"

namespace JVBleMeshHomeLists {

using Failure = std::function<void(const NSError&)>;
using MeshList = std::vector<std::shared_ptr<JarvoSmartBleMeshModel>>;

// "jarvo.m.my.group.mesh.list" 1.0: the proprietary networks as the cloud
// gave them.
void getMeshList(std::int64_t homeId, std::function<void(const Value& list)> success, Failure failure);
// "jarvo.m.device.sig.mesh.list" 1.0: the SIG networks as records.
void getSIGMeshList(std::int64_t homeId, std::function<void(const MeshList& list)> success, Failure failure);

std::shared_ptr<JarvoSmartBleMeshModel> meshModel(std::int64_t homeId);
std::shared_ptr<JarvoSmartBleMeshModel> sigMeshModel(std::int64_t homeId);

} // namespace JVBleMeshHomeLists
