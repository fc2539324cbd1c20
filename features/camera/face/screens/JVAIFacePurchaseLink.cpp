#include "features/camera/face/screens/JVAIFacePurchaseLink.h"

#include "foundation/domains/JVDomainQueryModel.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/JVModule.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

std::string JVAIFacePurchaseLink::urlFor(const std::string& domain, const std::string& uuid, std::int64_t homeId)
{
    return domain + "?deviceId=" + jv_urlEncode(uuid) + "&serveType=ai_vision&homeId=" + std::to_string(homeId);
}

void JVAIFacePurchaseLink::fetch(const std::shared_ptr<JarvoSmartDeviceModel>& model, Found found, Failed failed)
{
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (!domains) {
        failed(jvsdk_errorWithErrorCode(1501, jv_localized("system_error")));
        return;
    }
    std::string uuid = model ? model->uuid() : std::string();
    std::int64_t homeId = model ? model->homeId() : 0;
    domains->getDomainWithBizCode("cloud_camera_store", std::string("ipc_device_service"),
        [found, uuid, homeId](const std::shared_ptr<JVDomainQueryModel>& entry) {
            found(entry ? std::optional(urlFor(entry->domainString(), uuid, homeId)) : std::nullopt);
        },
        [failed](const NSError& error) { failed(error); });
}
