/*
 * Keeps two process-wide shared pointers, the current mesh record and the raw command road, behind
 * one lock. Getters return a copy of the pointer, so a reader's object stays alive when a setter
 * swaps it. The id getters read through meshModel() and fall back to 0 or empty text.
 */
#include "sdk/mesh/blemesh/JVCurrentMesh.h"

#include <mutex>

#include "sdk/device/Model/JarvoSmartHomeModel.h"

namespace {

std::mutex g_lock;
std::shared_ptr<JarvoSmartBleMeshModel>& g_model()
{
    static auto& held = *new std::shared_ptr<JarvoSmartBleMeshModel>();
    return held;
}
std::shared_ptr<JVBleMeshRawRoad>& g_road()
{
    static auto& held = *new std::shared_ptr<JVBleMeshRawRoad>();
    return held;
}

} // namespace

namespace JVCurrentMesh {

std::shared_ptr<JarvoSmartBleMeshModel> meshModel()
{
    std::lock_guard l(g_lock);
    return g_model();
}

void setMeshModel(std::shared_ptr<JarvoSmartBleMeshModel> model)
{
    std::lock_guard l(g_lock);
    g_model() = std::move(model);
}

std::int64_t homeId()
{
    // meshModel() takes and releases the lock itself; holding g_lock here as well would deadlock,
    // because std::mutex is not recursive.
    auto model = meshModel();
    return model ? model->homeId() : 0;
}

std::string meshId()
{
    auto model = meshModel();
    return model ? model->meshId() : std::string();
}

std::shared_ptr<JVBleMeshRawRoad> rawRoad()
{
    std::lock_guard l(g_lock);
    return g_road();
}

void setRawRoad(std::shared_ptr<JVBleMeshRawRoad> road)
{
    std::lock_guard l(g_lock);
    g_road() = std::move(road);
}

} // namespace JVCurrentMesh
