/*
 * Looks up a product through the add-device service and cuts the answer down to the name and icon
 * an entry shows. The short overload passes empty uuid and mac to the long one, so both share one
 * path, and the service is made once and reused by later lookups.
 */
#include "sdk/activator/search/JVActivitorDeviceInfoViewModel.h"

const std::shared_ptr<JVAddDeviceService>& JVActivitorDeviceInfoViewModel::addService()
{
    if (!m_addService)
        m_addService = std::make_shared<JVAddDeviceService>();
    return m_addService;
}

void JVActivitorDeviceInfoViewModel::getProductInfoByProductId(const std::string& productId, Success success,
    Failure failure)
{
    getProductInfoByProductId(productId, "", "", std::move(success), std::move(failure));
}

void JVActivitorDeviceInfoViewModel::getProductInfoByProductId(const std::string& productId, const std::string& uuid,
    const std::string& mac, Success success, Failure failure)
{
    // The service is held by the blocks: the lookup outlives a model dropped meanwhile.
    auto service = addService();
    service->getProductInfoWithProductId(productId, uuid, mac,
        [service, productId, success = std::move(success)](const std::optional<JVDeviceConfigInfo>& found) {
            // An empty answer becomes a blank record, so success still runs and hands over an
            // entry whose name and icon are empty. Either block may be null and is then skipped.
            JVDeviceConfigInfo info = found.value_or(JVDeviceConfigInfo {});
            info.productId = productId;
            if (success)
                success(entryOf(info));
        },
        [service, failure = std::move(failure)](const NSError& error) {
            if (failure)
                failure(error);
        });
}

JVActivatorDeviceModelPtr JVActivitorDeviceInfoViewModel::entryOf(const JVDeviceConfigInfo& info)
{
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->name = info.name;
    entry->iconUrl = info.icon;
    return entry;
}
