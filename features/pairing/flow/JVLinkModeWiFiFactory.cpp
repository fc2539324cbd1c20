#include "features/pairing/flow/JVLinkModeWiFiFactory.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/discovery/JVADiscoveryManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/WifiInfo.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVLinkModeWiFiFactory);
JV_REGISTER_CLASS(JVLinkModeEZFactory);
JV_REGISTER_CLASS(JVLinkModeAPFactory);

JVLinkModeWiFiFactory::~JVLinkModeWiFiFactory()
{
    if (m_kitRunning)
        JarvoSmartActivator::sharedInstance()->stopConfigWiFi();
}

void JVLinkModeWiFiFactory::start()
{
    auto page = this->page();
    if (!page)
        return;
    m_failed = false;
    m_wifiView = JVAActivatorWiFiPasswordView::make();
    auto wifi = WifiInfo::currentNetwork();
    bool joined = wifi && !wifi->ssid.empty() && wifi->bssid != "00:00:00:00:00:00";
    m_wifiView->setSsid(joined ? wifi->ssid : "", joined && wifi->band == WifiBand::GHz5 && !config().isSupport5G);
    // What was typed before a restart or a mode switch stays; only an empty
    // field takes the password last used on this network (sealed store).
    if (config().password.empty() && joined)
        config().password = JVSavedWifiPasswords::passwordFor(wifi->ssid).value_or("");
    m_wifiView->setPassword(config().password);
    std::weak_ptr<JVLinkModeWiFiFactory> weak = weakFromThis<JVLinkModeWiFiFactory>();
    m_wifiView->setOnNext([weak](const std::string& ssid, const std::string& password) {
        if (auto self = weak.lock())
            self->activatorWifiNextAction(ssid, password);
    });
    setStep(JVAViewTypeWiFiPassword);
    page->showStep(m_wifiView);
    // With the new interaction, Bluetooth devices found meanwhile take over
    // when the user goes on.
    if (linkMode() == JVLinkModeEZ && category().nProcess) {
        JVADiscoveryManager::sharedInstance()->startScanType(
            { JVActivatorKindBle, JVActivatorKindBleWifi4, JVActivatorKindBleWifi6 }, JVActivatorVC::kClassName);
        m_discovering = true;
    }
}

bool JVLinkModeWiFiFactory::handOverToBluetooth()
{
    if (!m_discovering)
        return false;
    auto discovery = JVADiscoveryManager::sharedInstance();
    JVActivatorDeviceModels found = discovery->deviceList();
    // The flow page's Bluetooth flow pairs on its own from here.
    discovery->stopScan(false);
    m_discovering = false;
    auto page = this->page();
    if (found.empty() || !page)
        return false;
    page->gotoStep(found.size() == 1 ? JVAViewTypeNewSearchDevice : JVAViewTypeScanAddDevice, found, config());
    return true;
}

void JVLinkModeWiFiFactory::stop()
{
    if (m_discovering) {
        m_discovering = false;
        JVADiscoveryManager::sharedInstance()->stopScan();
    }
    // What is typed so far goes with the run to another mode.
    if (m_wifiView && currentStep() == JVAViewTypeWiFiPassword)
        config().password = m_wifiView->password();
    releaseKit(this, m_kitRunning);
    if (m_searchView)
        m_searchView->timerStop();
}

void JVLinkModeWiFiFactory::activatorWifiNextAction(const std::string& ssid, const std::string& password)
{
    if (ssid.empty())
        return JXProgressUtils::showError(jv_localized("jv_activator_wifi_none"));
    auto wifi = WifiInfo::currentNetwork();
    if (linkMode() == JVLinkModeEZ && wifi && wifi->band == WifiBand::GHz5 && !config().isSupport5G)
        return JXProgressUtils::showError(JVActivatorErrors::fiveGHz());
    config().ssid = ssid;
    config().password = password;
    config().productId = category().pid;
    if (handOverToBluetooth())
        return;
    m_wifiView->startActivityIndicating();
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    std::weak_ptr<JVLinkModeWiFiFactory> weak = weakFromThis<JVLinkModeWiFiFactory>();
    JarvoSmartActivator::sharedInstance()->getTokenWithProductKey(category().pid, homeId,
        [weak](const std::string& token) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_wifiView->endActivityIndicating();
            self->config().token = token;
            self->tokenArrived();
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_wifiView->endActivityIndicating();
            JXProgressUtils::showError(error);
        });
}

void JVLinkModeWiFiFactory::tokenArrived()
{
    if (linkMode() != JVLinkModeAP)
        return gotoSearch();
    m_hotspotView = JVAActivatorDeviceWiFiView::make();
    std::weak_ptr<JVLinkModeWiFiFactory> weak = weakFromThis<JVLinkModeWiFiFactory>();
    m_hotspotView->setOnNext([weak] {
        if (auto self = weak.lock())
            self->nextStepAfterConnectDeviceWiFi();
    });
    setStep(JVAViewTypeDeviceWiFi);
    if (auto page = this->page())
        page->showStep(m_hotspotView);
}

void JVLinkModeWiFiFactory::nextStepAfterConnectDeviceWiFi()
{
    // Only the device's own hotspot is open; on any other network the
    // credentials would go nowhere (or to a stranger).
    auto wifi = WifiInfo::currentNetwork();
    if (!wifi || !wifi->open)
        return JXProgressUtils::showError(jv_localized("jv_activator_hotspot_not_joined"));
    gotoSearch();
}

void JVLinkModeWiFiFactory::gotoSearch()
{
    auto page = this->page();
    if (!page)
        return;
    m_searchView = JVAActivatorSearchDeviceView::make();
    std::weak_ptr<JVLinkModeWiFiFactory> weak = weakFromThis<JVLinkModeWiFiFactory>();
    m_searchView->setOnFailure([weak] {
        if (auto self = weak.lock())
            self->searchDeviceFailure();
    });
    setStep(JVAViewTypeSearchDevice);
    page->showStep(m_searchView);
    m_searchView->timerStart();
    auto kit = JarvoSmartActivator::sharedInstance();
    kit->setDelegate(weakFromThis<JVLinkModeWiFiFactory>());
    m_kitRunning = true;
    if (linkMode() == JVLinkModeAP)
        kit->startConfigWiFi(JVActivatorModeAP, config().ssid, config().password, config().token, 100);
    else if (linkMode() == JVLinkModeQRCode)
        kit->startConfigWiFi(JVActivatorModeQRCode, config().ssid, config().password, config().token, 100);
    else
        kit->startEZMultiConfigWiFiWithSsid(config().ssid, config().password, config().token, 100);
}

void JVLinkModeWiFiFactory::activator_didReceiveDevice_error(JarvoSmartActivator&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    if (error && error->code() == JVActivatorErrorTimeout && !device)
        return;
    if (!device) {
        m_kitRunning = false;
        return failOnce(error);
    }
    if (!error && !m_savedPassword)
        m_savedPassword = JVSavedWifiPasswords::saveAfterRun(config().ssid, config().password);
    addDeviceResult(resultModel(*device, error), m_searchView);
}

void JVLinkModeWiFiFactory::searchDeviceFailure()
{
    stop();
    failOnce(std::nullopt);
}

void JVLinkModeWiFiFactory::failOnce(const std::optional<NSError>& error)
{
    if (m_failed)
        return;
    m_failed = true;
    stop();
    int other = linkMode() == JVLinkModeEZ && category().offersLinkMode(JVLinkModeAP) ? JVLinkModeAP : 0;
    showFailure(error, other);
}
