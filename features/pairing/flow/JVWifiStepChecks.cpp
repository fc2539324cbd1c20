#include "features/pairing/flow/JVWifiStepChecks.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "features/pairing/model/JVPairingFormat.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/helpers/JVNetworkStatus.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/WifiInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/permission/JVLocationAlertTools.h"

namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Index 1 is the one button, 0 the cancel button.
void wifiStepAlert(const std::string& title, const std::string& button, const std::string& cancel,
    std::function<void(long)> handler)
{
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(title, "", nullptr,
        JVAlertViewStyle::Alert, { button }, cancel, [handler](const JVAlertView::Ptr&, long index) {
            if (handler)
                handler(index);
        });
}

void call(const std::function<void()>& f)
{
    if (f)
        f();
}

} // namespace

bool JVWifiStepChecks::looksFiveGHz(const std::string& ssid)
{
    std::string name = lower(ssid);
    return name.ends_with("5g") || name.ends_with("5ghz");
}

bool JVWifiStepChecks::isDeviceHotspot(const std::string& ssid)
{
    std::string name = lower(ssid);
    if (name.empty())
        return false;
    if (auto config = JVCustomConfig::sharedInstance())
        for (const auto& prefix : config->apSsidPrefixs())
            if (!prefix.empty() && name.starts_with(lower(prefix)))
                return true;
    for (const char* prefix : { "nuvalo", "nv", "jarvosmart", "esp", "undefined" })
        if (name.starts_with(prefix))
            return true;
    return name.ends_with("nv") || name.find("tlinkap") != std::string::npos;
}

void JVWifiStepChecks::openWifiSettings()
{
    if (auto app = UIApplication::sharedApplication())
        app->openURL(jv_appPrefsWifi());
}

void JVWifiStepChecks::run() const
{
    if (ssid.empty()) {
        call(stopSpinner);
        return JXProgressUtils::showError(jv_localized("wifi_ssid_empty"));
    }
    if (!JV_NetworkReachable()) {
        call(stopSpinner);
        return JXProgressUtils::showError(
            jv_localized(JV_NetworkStatus() == kJVNetworkStatusWiFi ? "network_time_out" : "jv_ez_current_no_wifi"));
    }
    auto self = *this;
    if ((looksFiveGHz(ssid) || knownFiveGHz) && !support5G) {
        call(stopSpinner);
        wifiStepAlert(jv_localized("ez_notSupport_5G_tip"), jv_localized("ez_notSupport_5G_change"),
            jv_localized("ez_notSupport_5G_continue"), [self](long index) {
                if (index == 1)
                    return openWifiSettings();
                self.continueAfter5G();
            });
        return jv_usageEvent(kFiveGHzAlertEvent);
    }
    if (password.empty()) {
        call(stopSpinner);
        return wifiStepAlert(jv_localized("jv_add_network_nocode"), jv_localized("jv_add_network_nocode_goon"),
            jv_localized("action_back"), [self](long index) {
                if (index != 1)
                    return call(self.editPassword);
                call(self.startSpinner);
                call(self.handOver);
            });
    }
    if (isDeviceHotspot(ssid)) {
        call(stopSpinner);
        // The name goes into the text, never into a format.
        return wifiStepAlert(jv_pairingFormat(jv_localized("jv_add_wifi_ap"), ssid), jv_localized("jv_add_network_isap_confirm"), jv_localized("jv_add_network_isap_cancel"),
            [self](long index) { index == 1 ? call(self.handOver) : openWifiSettings(); });
    }
    if (password.find(' ') != std::string::npos) {
        call(stopSpinner);
        return wifiStepAlert(jv_localized("jv_add_network_blank"), jv_localized("jv_add_network_nocode_goon"),
            jv_localized("action_back"), [self](long index) { index == 1 ? call(self.handOver) : call(self.editPassword); });
    }
    call(handOver);
}

void JVWifiStepChecks::continueAfter5G() const
{
    if (!password.empty())
        return call(handOver);
    auto self = *this;
    wifiStepAlert(jv_localized("jv_add_network_nocode"), jv_localized("jv_add_network_nocode_goon"),
        jv_localized("action_back"), [self](long index) { index == 1 ? call(self.handOver) : call(self.editPassword); });
}

void JVWifiStepNetworkAlert::check()
{
    dismiss();
    if (JV_NetworkStatus() != kJVNetworkStatusWiFi)
        m_alert = JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
            jv_localized("jv_ez_current_no_wifi"), "", nullptr, JVAlertViewStyle::Alert,
            { jv_localized("jv_ap_connect_go") }, jv_localized("action_cancel"), [](const JVAlertView::Ptr&, long index) {
                if (index == 1)
                    JVWifiStepChecks::openWifiSettings();
            });
    checkLocation(WifiInfo::currentSSID());
}

void JVWifiStepNetworkAlert::checkLocation(const std::optional<std::string>& ssid)
{
    auto config = JVCustomConfig::sharedInstance();
    if ((ssid && !ssid->empty()) || (config && config->isEnterpriseApp()))
        return;
    if (!CLLocationManager::locationServicesEnabled()) {
        // Coming back to the app again does not stack a second one.
        if (!m_servicesOffAlert || !m_servicesOffAlert->isShowing())
            m_servicesOffAlert = JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
                jv_localized("jv_location_tips"), jv_localized("jv_location_details_step"), nullptr,
                JVAlertViewStyle::Alert, {}, jv_localized("got_it"), nullptr);
        return dismiss();
    }
    auto status = CLLocationManager::authorizationStatus();
    if (status == CLAuthorizationStatus::AuthorizedAlways || status == CLAuthorizationStatus::AuthorizedWhenInUse)
        return;
    if (!m_locationTools)
        m_locationTools = std::make_shared<JVLocationAlertTools>();
    m_locationTools->showAlertView_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("jv_activator_locationAlert_tips"), { jv_localized("jv_activator_locationAlert_settingNow") },
        jv_localized("jv_activator_locationAlert_manualInput"), [](const JVAlertView::Ptr&, long index) {
            if (auto app = UIApplication::sharedApplication(); app && index == 1)
                app->openURL(jv_appPrefsLocation());
        });
    dismiss();
}

void JVWifiStepNetworkAlert::reachabilityChanged()
{
    if (JV_NetworkStatus() == kJVNetworkStatusWiFi)
        dismiss();
}

void JVWifiStepNetworkAlert::dismiss()
{
    if (auto alert = std::exchange(m_alert, nullptr); alert && alert->isShowing())
        alert->dismiss();
}

void JVWifiStepNetworkAlert::watch(const std::shared_ptr<NSObject>& owner)
{
    // The alert lives in its owner: while the owner does, so does `this`.
    std::weak_ptr<NSObject> weak = owner;
    m_reachability = Reachability::reachabilityForInternetConnection();
    m_reachability->startNotifier();
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(owner, Reachability::kReachabilityChangedNotification,
        [weak, this](const NSNotification&) {
            if (auto alive = weak.lock())
                reachabilityChanged();
        },
        m_reachability, DispatchQueue::main());
    center.addObserver(owner, UIApplicationDidBecomeActiveNotification,
        [weak, this](const NSNotification&) {
            if (auto alive = weak.lock())
                check();
        },
        nullptr, DispatchQueue::main());
    check();
}
