#include "features/scene/module/JVSmartSceneBizKitImpl.h"

#include "features/scene/module/JVSmartSceneBizProtocol.h"
#include "features/scene/module/JVSmartSceneBizProtocolImpl.h"

JV_REGISTER_CLASS(JVSmartSceneBizKitImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVSmartSceneBizKitImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVSmartSceneBizProtocol, JVSmartSceneBizProtocolImpl>() };
}
