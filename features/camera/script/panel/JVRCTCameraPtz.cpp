#include "features/camera/script/panel/JVRCTCameraPtz.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"

namespace {

// The managers with a move still waiting for the camera's report, each kept
// until that report or its time-out answers it, then let go with its
// device object. Every move asks the home cache afresh, so a camera that
// reaches it late can still turn.
std::vector<std::shared_ptr<JarvoSmartCameraDPManager>>& waiting()
{
    static auto& managers = *new std::vector<std::shared_ptr<JarvoSmartCameraDPManager>>();
    return managers;
}

void letGoOfAnswered()
{
    std::erase_if(waiting(), [](const auto& manager) { return manager->pendingCount() == 0; });
}

bool publish(const std::string& devId, const Value& value, const char* dp)
{
    letGoOfAnswered();
    if (devId.empty())
        return false;
    auto manager = JarvoSmartCameraDPManager::initWithDeviceId(devId);
    if (!manager || !manager->isSupportDP(JarvoSmartCameraPTZControlDPName))
        return false;
    manager->setValue_forDP(value, dp, [](const Value&) { letGoOfAnswered(); }, [](const NSError&) { letGoOfAnswered(); });
    waiting().push_back(std::move(manager));
    return true;
}

} // namespace

bool JVRCTCameraPtz::start(const std::string& devId, const std::string& direction)
{
    return publish(devId, Value(direction), JarvoSmartCameraPTZControlDPName);
}

bool JVRCTCameraPtz::stop(const std::string& devId)
{
    return publish(devId, Value(true), JarvoSmartCameraPTZStopDPName);
}

std::size_t JVRCTCameraPtz::waitingCount(const std::string& devId)
{
    letGoOfAnswered();
    return std::size_t(std::ranges::count_if(waiting(), [&](const auto& manager) { return manager->deviceId() == devId; }));
}
