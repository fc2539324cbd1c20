#include "features/ota/service/JVOTAServiceProtocol.h"

#include <mutex>

namespace {

struct OTARegistry {
    std::mutex lock;
    std::vector<JVOTAServiceClass> classes;
};

// Made on first use, so registrations from any file's static set-up find it.
OTARegistry& otaRegistry()
{
    static OTARegistry& registry = *new OTARegistry();
    return registry;
}

} // namespace

void JVRegisterOTA(JVOTAServiceClass cls)
{
    auto& registry = otaRegistry();
    std::lock_guard l(registry.lock);
    registry.classes.push_back(std::move(cls));
}

std::vector<JVOTAServiceClass> JVOTARegisteredServices()
{
    auto& registry = otaRegistry();
    std::lock_guard l(registry.lock);
    return registry.classes;
}
