#include "features/camera/script/panel/JVRCTCameraPtz.h"

#include <map>
#include <memory>

#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"

namespace {

// One manager per camera, kept so that its requests' timers live on.
std::shared_ptr<JarvoSmartCameraDPManager> managerFor(const std::string& devId)
{
    static std::map<std::string, std::shared_ptr<JarvoSmartCameraDPManager>> managers;
    if (devId.empty())
        return nullptr;
    auto& manager = managers[devId];
    if (!manager)
        manager = JarvoSmartCameraDPManager::initWithDeviceId(devId);
    if (!manager || !manager->isSupportDP(JarvoSmartCameraPTZControlDPName))
        return nullptr;
    return manager;
}

} // namespace

bool JVRCTCameraPtz::start(const std::string& devId, const std::string& direction)
{
    auto manager = managerFor(devId);
    if (!manager)
        return false;
    manager->setValue_forDP(Value(direction), JarvoSmartCameraPTZControlDPName, [](const Value&) { }, [](const NSError&) { });
    return true;
}

bool JVRCTCameraPtz::stop(const std::string& devId)
{
    auto manager = managerFor(devId);
    if (!manager)
        return false;
    manager->setValue_forDP(Value(true), JarvoSmartCameraPTZStopDPName, [](const Value&) { }, [](const NSError&) { });
    return true;
}
