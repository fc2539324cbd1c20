#include "features/camera/coachmark/JVSmartBussniessMaskRequest.h"

#include <mutex>

#include "modulekit/services/JVSmartBusinessMaskModuleProtocol.h"
#include "sdk/device/Service/JVMultiCameraSettings.h"

JV_REGISTER_CLASS(JVSmartBussniessMaskRequest);

namespace {
std::mutex g_lock;
std::shared_ptr<JVSmartBussniessMaskRequest>& g_shared()
{
    static auto& held = *new std::shared_ptr<JVSmartBussniessMaskRequest>();
    return held;
}
} // namespace

std::shared_ptr<JVSmartBussniessMaskRequest> JVSmartBussniessMaskRequest::shareInstance()
{
    std::shared_ptr<JVSmartBussniessMaskRequest> made;
    {
        std::lock_guard guard(g_lock);
        if (g_shared())
            return g_shared();
        g_shared() = made = std::make_shared<JVSmartBussniessMaskRequest>();
    }
    made->requestIPCConfig();
    return made;
}

void JVSmartBussniessMaskRequest::resetShareInstance()
{
    std::lock_guard guard(g_lock);
    g_shared().reset();
}

void JVSmartBussniessMaskRequest::requestIPCConfig()
{
    JVMultiCameraSettings::fetch({});
}

void JVSmartBussniessMaskRequest::store(const Value& result)
{
    JVMultiCameraSettings::store(result);
}
