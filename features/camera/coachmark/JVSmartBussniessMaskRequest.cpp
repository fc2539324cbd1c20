#include "features/camera/coachmark/JVSmartBussniessMaskRequest.h"

#include <mutex>

#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/services/JVSmartBusinessMaskModuleProtocol.h"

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
    requestWithApiName(kApi, Value::dict(), "1.0", [](const Value& result) { store(result); }, [](const NSError&) {});
}

void JVSmartBussniessMaskRequest::store(const Value& result)
{
    if (!result.isDictionary())
        return;
    if (result.contains("ipcSwitch") && !result["ipcSwitch"].isNil())
        JVSLKVOperator::setNumberValue(Value(result["ipcSwitch"].boolValue()), JVSmartBusinessMaskModuleProtocol::kSwitchKey);
    if (result.contains("ipcThreshold") && !result["ipcThreshold"].isNil())
        JVSLKVOperator::setNumberValue(Value(result["ipcThreshold"].intValue()), JVSmartBusinessMaskModuleProtocol::kThresholdKey);
}
