#include "features/pairing/flow/JVLinkModeWiFiFactory.h"

#include "features/pairing/model/JVDeviceConfigError.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/discovery/JVADiscoveryManager.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/WifiInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVLinkModeWiFiFactory);
JV_REGISTER_CLASS(JVLinkModeEZFactory);
JV_REGISTER_CLASS(JVLinkModeAPFactory);

JVLinkModeWiFiFactory::~JVLinkModeWiFiFactory()
{
    if (m_reachability)
        m_reachability->stopNotifier();
    if (m_kitRunning)
        JarvoSmartActivator::sharedInstance()->stopConfigWiFi();
}

void JVLinkModeWiFiFactory::start()
{
    auto page = this->page();
    if (!page)
        return;
    m_failed = false;
    if (category().nProcess)
        startNewWifiStep(false);
    else
        showClassicPrepare();
    startDiscovery();
}

void JVLinkModeWiFiFactory::startAtStep(int step)
{
    // A switch of mode on a prepare step: the new mode's prepare step, with
    // the token the run already holds; without one the mode starts over.
    bool newPrepare = step == JVAViewTypePrepareNew || step == JVAViewTypePrepareLead;
    if (!category().nProcess && step == JVAViewTypeWiFiPassword && page()) {
        m_failed = false;
        return showWifiStep();
    }
    if (!category().nProcess || !newPrepare || config().token.empty() || !page())
        return start();
    m_failed = false;
    showPrepare();
    startDiscovery();
}

void JVLinkModeWiFiFactory::startDiscovery()
{
    // With the new interaction, Bluetooth devices that join the Wi-Fi found
    // meanwhile take over when the user goes on; others cannot use it.
    if (linkMode() == JVLinkModeEZ && category().nProcess && !m_discovering) {
        JVADiscoveryManager::sharedInstance()->startScanType({ JVActivatorKindBleWifi6 }, JVActivatorVC::kClassName);
        m_discovering = true;
    }
}

void JVLinkModeWiFiFactory::showClassicPrepare()
{
    auto page = this->page();
    if (!page)
        return;
    m_prepareView = JVAActivatorPrepareView::make();
    m_prepareView->setHint(jv_localized("jv_activator_prepare_wifi_hint"));
    // The product's own instruction, button, picture and help for this mode.
    fillPrepare(*m_prepareView);
    std::weak_ptr<JVLinkModeWiFiFactory> weak = weakFromThis<JVLinkModeWiFiFactory>();
    m_prepareView->setOnNext([weak] {
        if (auto self = weak.lock())
            self->nextAction();
    });
    setStep(JVAViewTypePrepare);
    page->showStep(m_prepareView);
}

void JVLinkModeWiFiFactory::showWifiStep()
{
    auto page = this->page();
    if (!page)
        return;
    m_wifiView = JVAActivatorWiFiPasswordView::make();
    auto wifi = WifiInfo::currentNetwork();
    bool joined = wifi && !wifi->ssid.empty() && wifi->bssid != "00:00:00:00:00:00";
    m_wifiView->setIsSupport5G(config().isSupport5G);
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
    m_wifiView->setOnHelp([weak](int kind) {
        if (auto self = weak.lock())
            self->openHelpPage(kind);
    });
    setStep(JVAViewTypeWiFiPassword);
    page->showStep(m_wifiView);
}

void JVLinkModeWiFiFactory::startNewWifiStep(bool passwordWrong)
{
    m_handled.clear();
    auto page = this->page();
    if (!page)
        return;
    m_newWifiView = std::dynamic_pointer_cast<JVAActivatorNewWiFiPdView>(JVAViewTools::getStepView(JVAViewTypeNewWiFiPassword, {}));
    auto wifi = WifiInfo::currentNetwork();
    bool joined = wifi && !wifi->ssid.empty() && wifi->bssid != "00:00:00:00:00:00";
    m_newWifiView->setSsid(joined ? wifi->ssid : config().ssid);
    m_newWifiView->setIsSupport5G(config().isSupport5G);
    // A typed password is never replaced by a stored one; the wrong one
    // stays for the user to mend.
    if (config().password.empty() && joined)
        config().password = JVSavedWifiPasswords::passwordFor(wifi->ssid).value_or("");
    m_newWifiView->setPassword(config().password);
    m_newWifiView->setIsPasswordWrong(passwordWrong);
    std::weak_ptr<JVLinkModeWiFiFactory> weak = weakFromThis<JVLinkModeWiFiFactory>();
    std::weak_ptr<JVAActivatorNewWiFiPdView> weakView = m_newWifiView;
    m_newWifiView->setShouldChangeLength([weakView](std::size_t length) {
        if (length <= kJVWiFiPasswordLimit)
            return true;
        if (auto view = weakView.lock())
            view->showMaxPasswordLengthAlertView(long(kJVWiFiPasswordLimit));
        return false;
    });
    m_newWifiView->setOnHelp([weak](int kind) {
        if (auto self = weak.lock())
            self->openHelpPage(kind);
    });
    m_newWifiView->setOnNext([weak](const std::string& ssid, const std::string& password) {
        if (auto self = weak.lock())
            self->activatorWifiNextAction(ssid, password);
    });
    // Another network (a reachability change, or back from the settings
    // where a Wi-Fi to Wi-Fi switch tells no one): its name shows, and its
    // saved password only in an empty field; what the user typed stays.
    auto refresh = [weakView](const NSNotification&) {
        auto view = weakView.lock();
        if (!view)
            return;
        auto wifi = WifiInfo::currentNetwork();
        bool joined = wifi && !wifi->ssid.empty() && wifi->bssid != "00:00:00:00:00:00";
        if (!joined)
            return;
        view->setSsid(wifi->ssid);
        if (view->password().empty())
            view->setPassword(JVSavedWifiPasswords::passwordFor(wifi->ssid).value_or(""));
    };
    if (!m_reachability) {
        m_reachability = Reachability::reachabilityForInternetConnection();
        m_reachability->startNotifier();
    }
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(m_newWifiView, Reachability::kReachabilityChangedNotification, refresh, m_reachability);
    center.addObserver(m_newWifiView, UIApplicationDidBecomeActiveNotification, refresh);
    setStep(JVAViewTypeNewWiFiPassword);
    page->showStep(m_newWifiView);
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
    if (m_newWifiView && currentStep() == JVAViewTypeNewWiFiPassword)
        config().password = m_newWifiView->password();
    releaseKit(this, m_kitRunning);
    if (m_searchView)
        m_searchView->timerStop();
    if (m_nSearchView)
        m_nSearchView->timerStop();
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
    auto busy = [this](bool on) {
        if (m_newWifiView && currentStep() == JVAViewTypeNewWiFiPassword)
            on ? m_newWifiView->startActivityIndicating() : m_newWifiView->endActivityIndicating();
        else if (m_wifiView)
            on ? m_wifiView->startActivityIndicating() : m_wifiView->endActivityIndicating();
    };
    busy(true);
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    std::weak_ptr<JVLinkModeWiFiFactory> weak = weakFromThis<JVLinkModeWiFiFactory>();
    JarvoSmartActivator::sharedInstance()->getTokenWithProductKey(category().pid, homeId,
        [weak, busy](const std::string& token) {
            auto self = weak.lock();
            if (!self)
                return;
            busy(false);
            self->config().token = token;
            self->tokenArrived();
        },
        [weak, busy](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            busy(false);
            JXProgressUtils::showError(error);
        });
}

void JVLinkModeWiFiFactory::tokenArrived()
{
    if (category().nProcess)
        return showPrepare();
    if (linkMode() != JVLinkModeAP)
        return gotoSearch();
    showHotspotStep();
}

void JVLinkModeWiFiFactory::showPrepare()
{
    auto page = this->page();
    if (!page)
        return;
    auto prepare = JVActivatorPrepareModel::forLinkMode(category(), linkMode());
    std::weak_ptr<JVLinkModeWiFiFactory> weak = weakFromThis<JVLinkModeWiFiFactory>();
    auto next = [weak] {
        if (auto self = weak.lock())
            self->nextAction();
    };
    if (!prepare.leadList.empty() && category().enableLead) {
        m_detailView = std::dynamic_pointer_cast<JVAActivatorDetailPrepareView>(JVAViewTools::getStepView(JVAViewTypePrepareNew, {}));
        m_detailView->setPrepareModel(prepare);
        m_detailView->setOnNext(next);
        setStep(JVAViewTypePrepareNew);
        return page->showStep(m_detailView);
    }
    m_simpleView = std::dynamic_pointer_cast<JVAActivatorSimplePrepareView>(JVAViewTools::getStepView(JVAViewTypePrepareLead, {}));
    if (prepare.btnTitle.empty())
        prepare.btnTitle = jv_localized("activator_reset_first");
    if (prepare.detailText.empty())
        prepare.detailText = jv_localized("jv_activator_prepare_wifi_hint");
    m_simpleView->setPrepareModel(prepare);
    m_simpleView->setOnNext(next);
    // Its help: the guide pages when the mode has them, else the mode's help page.
    m_simpleView->setOnHelp([weak](const JVActivatorPrepareModel& prepare) {
            auto self = weak.lock();
            if (!self)
                return;
            if (prepare.leadList.empty()) {
                if (!prepare.helpUrl.empty())
                    self->gotoH5(prepare.helpUrl);
                return;
            }
            auto page = self->page();
            if (!page)
                return;
            self->m_detailView = JVAActivatorDetailPrepareView::make();
            self->m_detailView->setPrepareModel(prepare);
            self->m_detailView->setOnNext([weak] {
                if (auto inner = weak.lock())
                    inner->nextAction();
            });
            self->setStep(JVAViewTypePrepareNew);
            page->showStep(self->m_detailView);
        });
    setStep(JVAViewTypePrepareLead);
    page->showStep(m_simpleView);
}

void JVLinkModeWiFiFactory::nextAction()
{
    // The classic prepare step leads to the Wi-Fi step; the token comes after it.
    if (currentStep() == JVAViewTypePrepare)
        return showWifiStep();
    if (handOverToBluetooth())
        return;
    if (linkMode() != JVLinkModeAP)
        return gotoSearch();
    showHotspotStep();
}

void JVLinkModeWiFiFactory::showHotspotStep()
{
    m_hotspotView = JVAActivatorDeviceWiFiView::make();
    std::weak_ptr<JVLinkModeWiFiFactory> weak = weakFromThis<JVLinkModeWiFiFactory>();
    m_hotspotView->setOnNext([weak] {
        if (auto self = weak.lock())
            self->nextStepAfterConnectDeviceWiFi();
    });
    m_hotspotView->setOnClickNext([weak](const std::optional<std::string>& ssid) {
        if (auto self = weak.lock())
            self->BIOfClickNextStep(ssid);
    });
    setStep(JVAViewTypeDeviceWiFi);
    if (auto page = this->page())
        page->showStep(m_hotspotView);
}

void JVLinkModeWiFiFactory::BIOfClickNextStep(const std::optional<std::string>& ssid)
{
    // The user went on by the hint: which network the phone was on tells
    // whether the hotspot's name rule failed them.
    jv_usageEvent(kHotspotHintEvent, Value::dict({ { "token", config().token }, { "device_hotspot_ssid", ssid.value_or("") } }));
}

void JVLinkModeWiFiFactory::nextStepAfterConnectDeviceWiFi()
{
    // The hotspot step checked the joined network's name (or the user chose
    // to go on); the search then finds the device on it or times out.
    gotoSearch();
}

void JVLinkModeWiFiFactory::gotoSearch()
{
    auto page = this->page();
    if (!page)
        return;
    std::weak_ptr<JVLinkModeWiFiFactory> weak = weakFromThis<JVLinkModeWiFiFactory>();
    auto failure = [weak] {
        if (auto self = weak.lock())
            self->searchDeviceFailure();
    };
    if (category().nProcess) {
        m_nSearchView = std::dynamic_pointer_cast<JVAActivatorNewSearchDeviceView>(JVAViewTools::getStepView(JVAViewTypeNewSearchDevice, {}));
        m_nSearchView->setOnFailure(failure);
        setStep(JVAViewTypeNewSearchDevice);
        page->showStep(m_nSearchView);
        m_nSearchView->timerStart();
    } else {
        m_searchView = JVAActivatorSearchDeviceView::make();
        m_searchView->setOnFailure(failure);
        setStep(JVAViewTypeSearchDevice);
        page->showStep(m_searchView);
        m_searchView->timerStart();
    }
    searchStart();
}

void JVLinkModeWiFiFactory::searchStart()
{
    startConfigWifi();
}

void JVLinkModeWiFiFactory::startConfigWifi()
{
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
    // A multi-device run reports no steps: its device is past them all.
    if (category().nProcess) {
        if (m_nSearchView) {
            m_nSearchView->showAnimateWhenGotoNextStep(1, false);
            m_nSearchView->showAnimateWhenGotoNextStep(2, false);
        }
        return newResult(device, error);
    }
    if (!error && !m_savedPassword)
        m_savedPassword = JVSavedWifiPasswords::saveAfterRun(config().ssid, config().password);
    addDeviceResult(resultModel(*device, error), m_searchView);
}

void JVLinkModeWiFiFactory::activator_didReceiveDevice_step_error(JarvoSmartActivator&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, int step, const std::optional<NSError>& error)
{
    if (!category().nProcess || !m_nSearchView || (error && error->code() == JVActivatorErrorTimeout))
        return;
    if (step == 1 || step == 2)
        return m_nSearchView->showAnimateWhenGotoNextStep(unsigned(step));
    if (step != 3 || !device)
        return;
    if (linkMode() == JVLinkModeAP)
        m_nSearchView->showAnimateWhenGotoNextStep(3);
    newResult(device, error);
}

void JVLinkModeWiFiFactory::newResult(const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    // A single run tells its device twice (its step 3 and its answer).
    if (!m_nSearchView || !m_handled.insert(device->devId()).second)
        return;
    if (error && error->code() == kJVDeviceWrongPasswordError) {
        // The device could not join with that password: the user mends it.
        stop();
        m_nSearchView->setProgress(100);
        return startNewWifiStep(true);
    }
    if (error && !JVActivatorIsRefusal(*error)) {
        m_nSearchView->setProgress(100);
        // The device told why it could not join: its own page and actions.
        if (auto type = JVDeviceConfigError::pageType(error->code()); type && !m_failed) {
            m_failed = true;
            stop();
            return showDeviceFailure(*type);
        }
        return failOnce(error);
    }
    if (!error && !m_savedPassword)
        m_savedPassword = JVSavedWifiPasswords::saveAfterRun(config().ssid, config().password);
    if (!resultStep())
        m_nSearchView->showAnimateWhenGotoNextStep(3);
    addDeviceResult(resultModel(*device, error), nullptr);
    m_nSearchView->timerStop();
}

void JVLinkModeWiFiFactory::searchDeviceFailure()
{
    stop();
    if (linkMode() != JVLinkModeQRCode)
        return failOnce(std::nullopt);
    if (m_failed)
        return;
    m_failed = true;
    showCodeNotReadAlert();
}

void JVLinkModeWiFiFactory::showCodeNotReadAlert()
{
    // A camera that never joined: the usual causes and one way on, back
    // to the page before, taking the alert along with the flow page.
    auto top = JV_TopViewController();
    if (!top)
        return;
    std::string message = jv_localized("config_failure_reason_title") + "\n" + jv_localized("config_failure_reason_content");
    std::weak_ptr<UIViewController> weakTop = top;
    auto alert = JVAlertView::initWithViewAndTitle(jv_localized("config_failure_title"), message, nullptr,
        JVAlertViewStyle::Alert, { jv_localized("config_failure_try_again") }, "",
        [weakTop](const JVAlertView::Ptr&, long) {
            auto top = weakTop.lock();
            if (auto nav = top ? top->navigationController() : nullptr)
                nav->popViewControllerAnimated(true);
        });
    alert->setDismissOnAction(false);
    alert->showInView(top->view());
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
