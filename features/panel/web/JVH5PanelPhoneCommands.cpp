// The web panel's readings of the phone, the app and the network:
// getMobileInfo, getWiFiSsid and getNetworkType. Each answers a success.
#include "features/panel/web/JVH5PanelViewController.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "platform/foundation/Reachability.h"
#include "uikit/permission/JVPanelPhoneFacts.h"

// Named, so the library's unity build cannot mix these helpers with another file's.
namespace h5phone {

bool isSecondGeneration(const std::string& radio)
{
    return radio == kRadioAccessTechnologyGPRS || radio == kRadioAccessTechnologyEdge
        || radio == kRadioAccessTechnologyCDMA1x;
}

} // namespace h5phone

void JVH5PanelViewController::registerPhoneCommands()
{
    m_commands["getMobileInfo"] = [](JVH5PanelViewController&, const Value&, Answer answer) {
        answer(JVPanelPhoneFacts::mobileInfo(), std::nullopt);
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
