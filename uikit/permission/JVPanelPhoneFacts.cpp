/*
 * Gathers the phone's facts into one dictionary of texts for a panel. Every key is present even
 * when its fact is unknown, in which case the text is empty.
 */
#include "uikit/permission/JVPanelPhoneFacts.h"

#include <cstdio>

#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "platform/foundation/BatteryGauge.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/uikit/app/UIDevice.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/permission/JVLocationItem.h"

bool JVPanelPhoneFacts::locationAllowed()
{
    auto status = CLLocationManager::authorizationStatus();
    return status == CLAuthorizationStatus::AuthorizedAlways || status == CLAuthorizationStatus::AuthorizedWhenInUse;
}

// The level is a fraction, rounded to a whole per cent: 0.834 becomes 83.4 and then "83".
std::string JVPanelPhoneFacts::batteryPercentText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", BatteryGauge::level() * 100);
    return text;
}

Value JVPanelPhoneFacts::mobileInfo()
{
    auto user = JarvoSmartUser::sharedInstance();
    std::string lat, lon;
    // The permission is asked before the store is read, since a position saved earlier can still
    // be there after the user has withdrawn it. Both texts then stay empty. The position is the
    // last one saved, not a new reading.
    if (locationAllowed())
        if (auto here = JVLocationItem::getLocationInfo()) {
            lat = here->latitude;
            lon = here->longitude;
        }
    return Value::dict({ { "os", "iOS" }, { "appVersion", JV_AppVersion() },
        { "osSystem", UIDevice::currentDevice()->systemVersion() }, { "lat", lat }, { "lon", lon },
        { "lang", JV_SystemLanguageCode().value_or("") }, { "ele", batteryPercentText() },
        { "platform", JVSDKDevice::jvsdk_deviceNameString() }, { "ttid", "appstore" },
        { "service", user ? user->regionCode().value_or("") : std::string() },
        { "countryCode", JV_ISOCountryCode().value_or("") },
        { "phoneCode", user ? user->countryCode() : std::string() } });
}
