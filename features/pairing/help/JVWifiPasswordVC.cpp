#include "features/pairing/help/JVWifiPasswordVC.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/WifiInfo.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVWifiPasswordVC);

std::shared_ptr<JVAActivatorWiFiPasswordView> JVWifiPasswordVC::wifiView()
{
    if (!m_wifiView) {
        double top = JV_NaviBarHeight();
        m_wifiView = JVAActivatorWiFiPasswordView::make();
        m_wifiView->setFrame(CGRect::make(0, top, JV_ScreenWidth(), std::max(0.0, JV_ScreenHeight() - top)));
        std::weak_ptr<JVWifiPasswordVC> weak = weakFromThis<JVWifiPasswordVC>();
        m_wifiView->setOnNext([weak](const std::string& ssid, const std::string& password) {
            if (auto self = weak.lock())
                self->activatorWifiNextAction(ssid, password);
        });
    }
    return m_wifiView;
}

void JVWifiPasswordVC::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xDCDCDC));
    view()->addSubview(wifiView());
    // The phone's network, with the password last used on it (sealed store).
    auto wifi = WifiInfo::currentNetwork();
    bool joined = wifi && !wifi->ssid.empty() && wifi->bssid != "00:00:00:00:00:00";
    m_wifiView->setSsid(joined ? wifi->ssid : "", joined && wifi->band == WifiBand::GHz5);
    if (joined)
        m_wifiView->setPassword(JVSavedWifiPasswords::passwordFor(wifi->ssid).value_or(""));
    setJv_topBarBackgroundAlpha(*this, 0);
    setJv_topBarSeparatorAlpha(*this, 0);
    auto cancel = JVNavigationBarItem::itemWithTitle(jv_localized("search_cancle"));
    cancel->setAccessibilityIdentifier("wifi_password_cancel");
    setJv_topBarBackItem(*this, cancel);
}

void JVWifiPasswordVC::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    closeAndReport({}, true);
}

void JVWifiPasswordVC::activatorWifiNextAction(const std::string& ssid, const std::string& password)
{
    JVSearchActivatorConfig config;
    config.ssid = ssid;
    config.password = password;
    closeAndReport(std::move(config), false);
}

void JVWifiPasswordVC::closeAndReport(JVSearchActivatorConfig config, bool cancelled)
{
    if (m_reported)
        return;
    m_reported = true;
    auto delegate = m_delegate;
    auto report = [delegate, config = std::move(config), cancelled] {
        if (auto d = delegate.lock())
            d->wifiPassword_fromCancle(config, cancelled);
    };
    // Presented in its own stack: closing it closes the stack.
    auto nav = navigationController();
    UIViewController& presented = nav ? static_cast<UIViewController&>(*nav) : static_cast<UIViewController&>(*this);
    if (!presented.presentingViewController())
        return report();
    presented.dismissViewControllerAnimated(true, report);
}
