// The web panel's readings of the phone, the app and the network:
// getMobileInfo, getWiFiSsid and getNetworkType. Each answers a success.
#include <cstdio>

#include "features/panel/web/JVH5PanelViewController.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "platform/foundation/BatteryGauge.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/app/UIDevice.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/permission/JVLocationItem.h"

// Named, so the library's unity build cannot mix these helpers with another file's.
namespace h5phone {

// -1 (no battery) reads "-100", as the platform's own unknown level does.
std::string percentText(double level)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", level * 100);
    return text;
}

bool isSecondGeneration(const std::string& radio)
{
    return radio == kRadioAccessTechnologyGPRS || radio == kRadioAccessTechnologyEdge
        || radio == kRadioAccessTechnologyCDMA1x;
}

} // namespace h5phone

void JVH5PanelViewController::registerPhoneCommands()
{
    m_commands["getMobileInfo"] = [](JVH5PanelViewController&, const Value&, Answer answer) {
        auto user = JarvoSmartUser::sharedInstance();
        std::string lat, lon;
        // The position reaches downloaded panel pages only with the user's leave.
        auto status = CLLocationManager::authorizationStatus();
        if (status == CLAuthorizationStatus::AuthorizedAlways || status == CLAuthorizationStatus::AuthorizedWhenInUse)
            if (auto here = JVLocationItem::getLocationInfo()) {
                lat = here->latitude;
                lon = here->longitude;
            }
        answer(Value::dict({ { "os", "iOS" }, { "appVersion", JV_AppVersion() },
                   { "osSystem", UIDevice::currentDevice()->systemVersion() }, { "lat", lat }, { "lon", lon },
                   { "lang", JV_SystemLanguageCode().value_or("") }, { "ele", h5phone::percentText(BatteryGauge::level()) },
                   { "platform", JVSDKDevice::jvsdk_deviceNameString() }, { "ttid", "appstore" },
                   { "service", user ? user->regionCode().value_or("") : std::string() },
                   { "countryCode", JV_ISOCountryCode().value_or("") },
                   { "phoneCode", user ? user->countryCode() : std::string() } }),
            std::nullopt);
    };
    m_commands["getWiFiSsid"] = [](JVH5PanelViewController&, const Value&, Answer answer) {
        answer(Value::dict({ { "WIFI_SSID", JVSDKUtil::jvsdk_currentWifiSSID().value_or("") } }), std::nullopt);
    };
    m_commands["getNetworkType"] = [](JVH5PanelViewController&, const Value&, Answer answer) {
        NetworkState state = Reachability::source()->currentState();
        std::string type = "NONE";
        if (state.status == NetworkStatus::ReachableViaWiFi)
            type = "WIFI";
        else if (state.status == NetworkStatus::ReachableViaWWAN && h5phone::isSecondGeneration(state.radioAccessTechnology))
            type = "GPRS";
        answer(Value::dict({ { "type", type } }), std::nullopt);
    };
}
