/*
 * Links the header's views to their data. The configuration lists three items that share one data
 * protocol and differ in component and identifier, and the provider answers a protocol with the
 * common entity or one of its parts. Both the provider's constructor and the item builder declare
 * the protocols first, so either may be used before the other.
 */
#include "features/home/JVHomeIndexDataProvider.h"

#include <mutex>

#include "features/home/skeleton/JVTSProtocolTable.h"
#include "features/home/skeleton/JVTSUISkinManager.h"

namespace {

// Each setter returns a callable that takes the value and gives back the item, hence the double
// parentheses in the chain.
JVTSViewConfigItem::Self headerItem(const char* component, const char* identifier)
{
    JVHomeHeaderConfig::declareProtocols();
    return JVTSViewConfigItem::configInstance()
        ->setViewIndentify()(identifier)
        ->setViewClass()(JVTSUISkinManager::getViewClassWithIViewComponent(component))
        ->setDataProtocol()(kJVSHCommonHeaderIViewData)
        ->setIsMultipleInstance()(false);
}

} // namespace

void JVHomeHeaderConfig::declareProtocols()
{
    static std::once_flag once;
    // Providers and items are created repeatedly, but the flag lets the table be filled just once
    // per process.
    std::call_once(once, [] {
        auto& table = JVTSProtocolTable::shared();
        for (const char* component : { kJVSHHeader1stIViewComponent, kJVSHHeader2ndIViewComponent, kJVSHHeader3rdIViewComponent })
            table.registerProtocol(component, { JVTSProtocolTable::kIViewComponent });
        table.registerProtocol(kJVSHCommonHeaderIViewData, {});
        for (const char* data : { kJVSHNetworkTipsIViewData, kJVSHWeatherIViewData, kJVSHScenesIViewData })
            table.registerProtocol(data, {});
        table.registerClass("JVHICommonHeaderEntity", { kJVSHCommonHeaderIViewData });
        table.registerClass("JVHIHeaderNetworkTipsEntity", { kJVSHNetworkTipsIViewData });
        table.registerClass("JVHIHeaderWeatherEntity", { kJVSHWeatherIViewData });
        table.registerClass("JVHIHeaderScenesListEntity", { kJVSHScenesIViewData });
    });
}

JVHomeIndexDataProvider::JVHomeIndexDataProvider()
{
    JVHomeHeaderConfig::declareProtocols();
}

// Parts are read from the entity on each call and not cached, so a weather or scene part the
// loader has replaced is returned at the next query.
JVTSViewDataPtr JVHomeIndexDataProvider::getViewData(const std::string& dataProtocol, const std::string&)
{
    if (dataProtocol == kJVSHCommonHeaderIViewData)
        return headerEntity;
    if (dataProtocol == kJVSHNetworkTipsIViewData)
        return headerEntity->networkTips;
    if (dataProtocol == kJVSHWeatherIViewData)
        return headerEntity->weather;
    if (dataProtocol == kJVSHScenesIViewData)
        return headerEntity->scenes;
    return nullptr;
}

JVTSViewConfigItem::Self NetworkTipsViewCfg()
{
    return headerItem(kJVSHHeader1stIViewComponent, kJVSHHeader1stIViewComponent);
}

JVTSViewConfigItem::Self WeatherViewCfg()
{
    return headerItem(kJVSHHeader2ndIViewComponent, kJVSHHeader2ndIViewComponent);
}

JVTSViewConfigItem::Self SceneListViewCfg()
{
    // Unlike the other two items, this one's identifier differs from its component name, so a
    // search by identifier must use this string.
    return headerItem(kJVSHHeader3rdIViewComponent, "JVSHHeader3rdIViewData");
}

std::shared_ptr<JVTSViewConfig> JVHomeHeaderConfig::getViewConfig()
{
    auto config = JVTSViewConfig::configInstance();
    // The order of these calls is the order of the items: tips, weather, scenes.
    config->addNextConfigItem(NetworkTipsViewCfg());
    config->addNextConfigItem(WeatherViewCfg());
    config->addNextConfigItem(SceneListViewCfg());
    return config;
}
