/*
 * Drives Bluetooth pairing as a chain of steps: startWorkToProcessStep builds a step's view, shows
 * it and starts the work that belongs to it. View callbacks and engine reports then choose the
 * next step. The chosen device sits in m_device and the Wi-Fi credentials in config(), and both
 * must be in place before a step that activates over Wi-Fi. m_runOpen marks a run in progress; a
 * result that arrives without it reaches neither the result step nor the failure alert, which
 * keeps a run from ending twice. m_engineRunning covers the search alone, so an activation has to
 * be stopped separately.
 */
#include "features/pairing/flow/JVLinkModeBTFactory.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"

#include "features/pairing/browser/JVActivatorRootViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/WifiInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVLinkModeBTFactory);

namespace {

constexpr long kBTKitTimeout = 1512;

// Kinds that must be given a network before they are activated. The mesh gateway belongs here and
// not in btIsMesh, so it takes the Wi-Fi step and not the mesh activation step.
bool btNeedsWifi(std::uint64_t kind)
{
    return kind == JVActivatorKindBleMeshWifi || kind == JVActivatorKindBleWifi4 || kind == JVActivatorKindBleWifi6;
}

bool btIsMesh(std::uint64_t kind)
{
    return kind == JVActivatorKindBleMesh || kind == JVActivatorKindSigMesh;
}

// The filter for the device list: both groups above plus the single-point kind. A plain Wi-Fi
// entry is not listed.
bool btListed(std::uint64_t kind)
{
    return btIsMesh(kind) || kind == JVActivatorKindBleMeshWifi || kind == JVActivatorKindBle
        || kind == JVActivatorKindBleWifi4 || kind == JVActivatorKindBleWifi6;
}

} // namespace

// Cleans up what would outlast this object: a search still running in the engine, and a HUD that
// hangs on the key window and not on one of the flow's views.
JVLinkModeBTFactory::~JVLinkModeBTFactory()
{
    if (m_engine && m_engineRunning)
        m_engine->stopConfig(kSearchMask, {}, false);
    if (m_hudShown)
        JVProgressHUD::hideHUDForKeyWindow();
}

std::shared_ptr<JVSearchActivatorService> JVLinkModeBTFactory::activatorService()
{
    if (!m_engine)
        m_engine = JVSearchActivatorService::create();
    // Set on each call and not just at creation, because an engine handed in through
    // setActivatorService has not been given this delegate here, and stop() clears it. Calling
    // this after stop() therefore connects the reports again.
    m_engine->setIsCustomUI(true);
    m_engine->setDelegate(weakFromThis<JVLinkModeBTFactory>());
    return m_engine;
}

std::shared_ptr<JVBluetoothStateManager> JVLinkModeBTFactory::bleManager()
{
    if (!m_bleManager)
        m_bleManager = std::make_shared<JVBluetoothStateManager>();
    m_bleManager->setDelegate(weakFromThis<JVLinkModeBTFactory>());
    return m_bleManager;
}

std::shared_ptr<JVBleAlertTool> JVLinkModeBTFactory::alertTool()
{
    if (!m_alertTool)
        m_alertTool = std::make_shared<JVBleAlertTool>();
    return m_alertTool;
}

// Starts the scan animation again when the app becomes active, provided the scan view is still
// showing. m_observer serves only as a unique token, whose address stop() uses to remove the
// registration.
void JVLinkModeBTFactory::observeReturns()
{
    std::weak_ptr<JVLinkModeBTFactory> weak = weakFromThis<JVLinkModeBTFactory>();
    NSNotificationCenter::defaultCenter().addObserver(m_observer, UIApplicationDidBecomeActiveNotification,
        [weak](const NSNotification&) {
            auto self = weak.lock();
            if (self && self->m_scanDeviceView && self->m_scanDeviceView->isShow())
                self->m_scanDeviceView->animateStart();
        });
}

void JVLinkModeBTFactory::start()
{
    observeReturns();
    startWorkToProcessStep(JVAViewTypePrepare);
}

void JVLinkModeBTFactory::startAtStep(int step)
{
    // A switch of mode in the new interaction lands on its guide pages or
    // its short prepare step, with Bluetooth's own texts.
    if (category().nProcess && (step == JVAViewTypePrepareNew || step == JVAViewTypePrepareLead)) {
        observeReturns();
        return startWorkToProcessStep(step);
    }
    // The prepare step is shown first and acts as the fallback. If a hand-over turns out to be
    // empty, the returns below leave the user there. For example, step 8 with no devices in the
    // list stays at step 1.
    start();
    const auto& handed = config().dictParama;
    if (step == JVAViewTypeScanAddDevice) {
        if (handed.deviceModelList.empty())
            return;
        // The list is filled before its step is entered, since that step keeps an existing list
        // view and makes one only when there is none.
        m_scanAddDView = JVAActivatorScanAddDeviceView::make();
        for (const auto& device : handed.deviceModelList)
            if (device && btListed(device->deviceModelType))
                m_scanAddDView->handleScanData(device, btIsMesh(device->deviceModelType));
        // Marks the list as up, so that a later deviceUpdate adds its row here and bringUpList
        // does not replace the view.
        m_scanAddDView->setIsShow(true);
    } else {
        if (!handed.deviceModel)
            return;
        // Must come before the step is entered: searchStart and enterMeshActivation both return at
        // once without a device.
        m_device = handed.deviceModel;
    }
    startWorkToProcessStep(step);
}

// Ends whatever is going on without counting it in m_endings. Both engine stops depend on flags,
// so a second call finds nothing left to stop.
void JVLinkModeBTFactory::stop()
{
    stopEngine();
    // A chosen device's activation runs after the search stopped.
    if (m_engine && m_runOpen)
        m_engine->stopConfig(kSearchMask, {}, false);
    // Reports still on their way no longer reach the flow once the delegate is cleared.
    if (m_engine)
        m_engine->setDelegate({});
    if (m_scanDeviceView) {
        m_scanDeviceView->timerStop();
        m_scanDeviceView->setIsShow(false);
    }
    if (m_searchView)
        m_searchView->timerStop();
    if (m_nSearchView)
        m_nSearchView->timerStop();
    if (m_hudShown) {
        m_hudShown = false;
        JVProgressHUD::hideHUDForKeyWindow();
    }
    m_runOpen = false;
    NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
}

// Ends the search, not an activation: the flag is set when a search starts, and choosing a device
// clears it. Calling this with no search running does nothing.
void JVLinkModeBTFactory::stopEngine()
{
    if (m_engine && m_engineRunning)
        m_engine->stopConfig(kSearchMask, {}, false);
    m_engineRunning = false;
}

void JVLinkModeBTFactory::showView(int step, const std::shared_ptr<UIView>& view)
{
    // The step number is recorded before the view goes up, and also when there is no page, so
    // currentStep() stays in line with the last step asked for.
    setStep(step);
    if (auto page = this->page())
        page->showStep(view);
}

// Most steps build a fresh view on entry; the list and the result view are kept if they exist. The
// callbacks hold the flow weakly because the flow owns the views, and a strong capture would keep
// both alive for good.
void JVLinkModeBTFactory::startWorkToProcessStep(int step)
{
    std::weak_ptr<JVLinkModeBTFactory> weak = weakFromThis<JVLinkModeBTFactory>();
    switch (step) {
    // The guide pages and the short prepare step belong to products with nProcess. Without it,
    // both requests land on the plain prepare step.
    case JVAViewTypePrepareNew:
        if (!category().nProcess)
            return startWorkToProcessStep(JVAViewTypePrepare);
        return showDetailPrepare();
    case JVAViewTypePrepareLead:
        if (!category().nProcess)
            return startWorkToProcessStep(JVAViewTypePrepare);
        return showSimplePrepare();
    case JVAViewTypePrepare:
        m_prepareView = JVAActivatorPrepareView::make();
        fillPrepare(*m_prepareView);
        m_prepareView->setOnNext([weak] {
            if (auto self = weak.lock())
                self->nextAction();
        });
        return showView(step, m_prepareView);
    case JVAViewTypeScanDevice: {
        m_scanDeviceView = JVAActivatorScanDeviceView::make();
        m_scanDeviceView->setTitle_scanText_iconName(jv_localized("device_bluetooth_scan"), jv_localized("jv_mesh_ble_scan_device"),
            "Activator.bundle/jv_ble_icon");
        m_scanDeviceView->setOnTimeout([weak] {
            if (auto self = weak.lock())
                self->timerStop();
        });
        // Drops the list of an earlier scan, so the first device found now makes a new one without
        // stale rows.
        m_scanAddDView.reset();
        showView(step, m_scanDeviceView);
        // The view is shown before the search starts, so a device reported early finds the scan
        // step current, which bringUpList checks before moving on. If the start fails, the error
        // is shown and the countdown is not started.
        if (auto started = activatorService()->startActivatorService(kSearchMask, {}); !started)
            return JXProgressUtils::showError(started.error());
        m_engineRunning = true;
        m_scanDeviceView->timerStart();
        return;
    }
    case JVAViewTypeScanAddDevice:
        // Normally the list is already here with rows in it, from bringUpList or from startAtStep.
        // Making a new one would lose them.
        if (!m_scanAddDView)
            m_scanAddDView = JVAActivatorScanAddDeviceView::make();
        m_scanAddDView->setOnSelect([weak](std::size_t row, const JVActivatorDeviceModelPtr& model, std::uint64_t kind) {
            if (auto self = weak.lock())
                self->scanAddDeviceView_didSelect(row, model, kind);
        });
        return showView(step, m_scanAddDView);
    case JVAViewTypeWiFiPassword: {
        m_wifiView = JVAActivatorWiFiPasswordView::make();
        auto wifi = WifiInfo::currentNetwork();
        // A network with no name, or with an all-zero BSSID, counts as not joined. The name is
        // then left empty and no saved password is looked up.
        bool joined = wifi && !wifi->ssid.empty() && wifi->bssid != "00:00:00:00:00:00";
        // The device's advertisement decides 5 GHz; the flow takes its word.
        m_wifiView->setSsid(joined ? wifi->ssid : "", false);
        // A saved password fills in only when the configuration has none, so one entered earlier
        // in the flow is not overwritten.
        if (config().password.empty() && joined)
            config().password = JVSavedWifiPasswords::passwordFor(wifi->ssid).value_or("");
        m_wifiView->setPassword(config().password);
        m_wifiView->setOnNext([weak](const std::string& ssid, const std::string& password) {
            if (auto self = weak.lock())
                self->activatorWifiNextAction(ssid, password);
        });
        m_wifiView->setOnHelp([weak](int kind) {
            if (auto self = weak.lock())
                self->openHelpPage(kind);
        });
        return showView(step, m_wifiView);
    }
    case JVAViewTypeNewWiFiPassword: {
        m_newWifiView = std::dynamic_pointer_cast<JVAActivatorNewWiFiPdView>(JVAViewTools::getStepView(JVAViewTypeNewWiFiPassword, {}));
        auto wifi = WifiInfo::currentNetwork();
        bool joined = wifi && !wifi->ssid.empty() && wifi->bssid != "00:00:00:00:00:00";
        // Unlike the older Wi-Fi step, this one falls back to the configured network name when the
        // phone is not joined to a network.
        m_newWifiView->setSsid(joined ? wifi->ssid : config().ssid);
        m_newWifiView->setIsSupport5G(true);
        if (config().password.empty() && joined)
            config().password = JVSavedWifiPasswords::passwordFor(wifi->ssid).value_or("");
        m_newWifiView->setPassword(config().password);
        // The view stores the length check itself, so the check must hold the view weakly or the
        // view would own itself.
        std::weak_ptr<JVAActivatorNewWiFiPdView> weakView = m_newWifiView;
        // A 59th character is refused with the limit's alert.
        m_newWifiView->setShouldChangeLength([weakView](std::size_t length) {
            if (length <= kJVWiFiPasswordLimit)
                return true;
            if (auto view = weakView.lock())
                view->showMaxPasswordLengthAlertView(long(kJVWiFiPasswordLimit));
            return false;
        });
        m_newWifiView->setOnNext([weak](const std::string& ssid, const std::string& password) {
            if (auto self = weak.lock())
                self->activatorWifiNextAction(ssid, password);
        });
        m_newWifiView->setOnHelp([weak](int kind) {
            if (auto self = weak.lock())
                self->openHelpPage(kind);
        });
        return showView(step, m_newWifiView);
    }
    case JVAViewTypeSearchDevice:
        m_searchView = JVAActivatorSearchDeviceView::make();
        m_searchView->setOnFailure([weak] {
            if (auto self = weak.lock())
                self->searchDeviceFailure();
        });
        showView(step, m_searchView);
        // The countdown starts before the activation. It is what ends the run if the engine never
        // answers, by way of searchDeviceFailure.
        m_searchView->timerStart();
        return searchStart();
    case JVAViewTypeNewSearchDevice:
        // The new interaction's progress: 100 ticks, its stages as the run goes.
        m_nSearchView = std::dynamic_pointer_cast<JVAActivatorNewSearchDeviceView>(JVAViewTools::getStepView(JVAViewTypeNewSearchDevice, {}));
        m_nSearchView->setOnFailure([weak] {
            if (auto self = weak.lock())
                self->searchDeviceFailure();
        });
        showView(step, m_nSearchView);
        m_nSearchView->timerStart();
        m_nSearchView->showAnimateWhenGotoNextStep(1, false);
        return searchStart();
    case JVAViewTypeAddDeviceResult:
        buildResultView();
        return showView(step, m_successView);
    case JVAViewTypeMeshActive:
        return enterMeshActivation();
    default:
        return;
    }
}

void JVLinkModeBTFactory::showDetailPrepare()
{
    std::weak_ptr<JVLinkModeBTFactory> weak = weakFromThis<JVLinkModeBTFactory>();
    m_detailView = std::dynamic_pointer_cast<JVAActivatorDetailPrepareView>(JVAViewTools::getStepView(JVAViewTypePrepareNew, {}));
    // The model is built for this flow's own link mode, so the pages show the Bluetooth guide and
    // not that of the mode the user switched from.
    m_detailView->setPrepareModel(JVActivatorPrepareModel::forLinkMode(category(), linkMode()));
    m_detailView->setOnNext([weak] {
        if (auto self = weak.lock())
            self->nextAction();
    });
    showView(JVAViewTypePrepareNew, m_detailView);
}

void JVLinkModeBTFactory::showSimplePrepare()
{
    std::weak_ptr<JVLinkModeBTFactory> weak = weakFromThis<JVLinkModeBTFactory>();
    auto prepare = JVActivatorPrepareModel::forLinkMode(category(), linkMode());
    // The general Bluetooth hint stands in only when the product brings no text of its own.
    if (prepare.detailText.empty())
        prepare.detailText = jv_localized("jv_bt_prepare_hint");
    m_simpleView = std::dynamic_pointer_cast<JVAActivatorSimplePrepareView>(JVAViewTools::getStepView(JVAViewTypePrepareLead, {}));
    m_simpleView->setPrepareModel(prepare);
    m_simpleView->setOnNext([weak] {
        if (auto self = weak.lock())
            self->nextAction();
    });
    // Its help: the mode's guide pages when it has some, else its help page.
    m_simpleView->setOnHelp([weak](const JVActivatorPrepareModel& shown) {
        auto self = weak.lock();
        if (!self)
            return;
        // The guide pages take precedence over the help address. With neither of them, the tap
        // does nothing.
        if (!shown.leadList.empty())
            return self->showDetailPrepare();
        if (!shown.helpUrl.empty())
            self->gotoH5(shown.helpUrl);
    });
    showView(JVAViewTypePrepareLead, m_simpleView);
}

// The gate all three prepare views pass through. State 5 goes on to the scan. Otherwise an alert
// is shown over the key window: state 3 picks alert 1 and any other value, 4 for example, picks
// alert 2. The call to bleManager() also makes the flow the manager's delegate, which is how later
// changes reach stateManager_didChangeState.
void JVLinkModeBTFactory::nextAction()
{
    std::int64_t state = bleManager()->state();
    if (state == 5)
        return startWorkToProcessStep(JVAViewTypeScanDevice);
    std::shared_ptr<UIView> window = UIApplication::sharedApplication()->keyWindow();
    alertTool()->showBleAertView_inSuperView(state == 3 ? 1 : 2, window);
}

void JVLinkModeBTFactory::stateManager_didChangeState(JVBluetoothStateManager&, std::int64_t raw)
{
    // The raw value is mapped first, so that the comparison uses the same scale as nextAction.
    std::int64_t state = JVBluetoothStateManager::stateOf(raw);
    if (state == 5) {
        alertTool()->dismissBleAlertView();
        return startWorkToProcessStep(JVAViewTypeScanDevice);
    }
    // Whatever ran over Bluetooth is gone with it, a mesh activation too.
    stopEngine();
    // stopEngine acts only while a search runs. An activation runs with that flag cleared, so it
    // needs this second stop, made without asking for the flag.
    if (m_engine)
        m_engine->stopConfig(kSearchMask, {}, false);
    if (m_scanDeviceView) {
        m_scanDeviceView->timerStop();
        m_scanDeviceView->setIsShow(false);
    }
    if (m_searchView)
        m_searchView->timerStop();
    if (m_nSearchView)
        m_nSearchView->timerStop();
    if (m_hudShown) {
        m_hudShown = false;
        JVProgressHUD::hideHUDForKeyWindow();
    }
    // The run is closed without being counted as an ending, and results that still arrive for it
    // are ignored.
    m_runOpen = false;
    // Avoids rebuilding the plain prepare step when it is already up. The guide pages and the
    // short prepare step are other step numbers, so they do get replaced by it.
    if (currentStep() != JVAViewTypePrepare)
        startWorkToProcessStep(JVAViewTypePrepare);
}

void JVLinkModeBTFactory::timerStop()
{
    if (!m_scanDeviceView)
        return;
    m_scanDeviceView->timerStop();
    stopEngine();
    // The view stops counting as shown once a device has been found, so the alert does not appear
    // while the list is on its way.
    if (m_scanDeviceView->isShow())
        showScanTimeoutAlert();
}

void JVLinkModeBTFactory::showScanTimeoutAlert()
{
    std::weak_ptr<JVLinkModeBTFactory> weak = weakFromThis<JVLinkModeBTFactory>();
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("jv_mesh_ble_discover_noconnect"),
        "", jv_localized("jv_cancel"), { jv_localized("jv_mesh_ble_rescan") }, [weak](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            if (!self)
                return;
            if (index == 1) {
                // The alert can be answered after the flow has moved on, for instance back to
                // prepare because Bluetooth went off. A new search is started only if the scan
                // step is still the current one.
                if (self->currentStep() != JVAViewTypeScanDevice || !self->m_scanDeviceView)
                    return;
                // The search restarts under the view already on screen. Going through
                // startWorkToProcessStep would build a new one.
                if (self->activatorService()->startActivatorService(kSearchMask, {}))
                    self->m_engineRunning = true;
                self->m_scanDeviceView->timerStart();
                return;
            }
            auto page = self->page();
            auto nav = page ? page->navigationController() : nullptr;
            // Goes back to the add-device page if the router can reach it, else just one page.
            if (nav && !JVActivatorRouter::popToAddDevicePage(nav, true))
                nav->popViewControllerAnimated(true);
        });
}

// Names the four reports this flow takes. A further override also needs its op here, because an op
// not listed is answered with false.
bool JVLinkModeBTFactory::respondsTo(JVSearchActivatorOp op) const
{
    return op == JVSearchActivatorOp::DeviceUpdate || op == JVSearchActivatorOp::ActionDeviceModels
        || op == JVSearchActivatorOp::DidReceiveDevice || op == JVSearchActivatorOp::DidReceiveDevices;
}

void JVLinkModeBTFactory::deviceUpdate(const JVActivatorDeviceModelPtr& entry)
{
    if (!entry || !btListed(entry->deviceModelType))
        return;
    // Has to run before the row is added, since it guarantees that m_scanAddDView exists. Devices
    // found during the delay are already collected in the view, although the page does not show it
    // yet.
    bringUpList();
    m_scanAddDView->handleScanData(entry, btIsMesh(entry->deviceModelType));
}

// Only the first device found gets past the check. Say one arrives at 0 s and another at 1 s: the
// first creates the list and sets the delay going, the second just adds a row, and at 2 s the list
// step appears with both.
void JVLinkModeBTFactory::bringUpList()
{
    if (m_scanAddDView && m_scanAddDView->isShow())
        return;
    m_scanAddDView = JVAActivatorScanAddDeviceView::make();
    m_scanAddDView->setIsShow(true);
    if (m_scanDeviceView) {
        m_scanDeviceView->setIsShow(false);
        m_scanDeviceView->timerStop();
    }
    // The flow is held until then, as the step it brings.
    auto self = sharedFromThis<JVLinkModeBTFactory>();
    DispatchQueue::main()->after(kListDelay, [self] {
        // The step may have changed during the delay, as when Bluetooth goes off and the flow
        // returns to prepare. The list must not cover that newer step.
        if (self->currentStep() == JVAViewTypeScanDevice && self->page())
            self->startWorkToProcessStep(JVAViewTypeScanAddDevice);
    });
}

void JVLinkModeBTFactory::scanAddDeviceView_didSelect(std::size_t, const JVActivatorDeviceModelPtr& model,
    std::uint64_t kind)
{
    // While a run is open, a second tap on the list is ignored, so two devices are not activated
    // at once.
    if (!model || m_runOpen)
        return;
    stopEngine();
    // Only the mesh gateway gets its network here, before the engine is asked. The other Wi-Fi
    // kinds receive theirs in searchStart, after the Wi-Fi step.
    if (kind == JVActivatorKindBleMeshWifi) {
        auto wifi = WifiInfo::currentNetwork();
        std::string ssid = wifi ? wifi->ssid : "";
        model->ssid = ssid;
        model->password = ssid.empty() ? "" : JVSavedWifiPasswords::passwordFor(ssid).value_or("");
    }
    // Opened before the engine is called, so a result delivered from within the call is not
    // dropped as belonging to no run.
    m_runOpen = true;
    activatorService()->startConfig({ model }, model->activatorType);
}

// The engine's answer to a choice: it decides by kind which step comes next. Only the last entry
// counts, and an empty list or a null last entry is ignored.
void JVLinkModeBTFactory::activatorAction_deviceModels(std::uint64_t, const JVActivatorDeviceModels& entries)
{
    if (entries.empty() || !entries.back())
        return;
    auto device = entries.back();
    std::uint64_t kind = device->deviceModelType;
    // The chosen entry travels with the run, as a hand-over would bring it.
    config().dictParama.deviceModel = device;
    // The number of mesh nodes, never below 1: three entries in deviceLists give 3, an empty list
    // gives 1. For a kind that is not mesh the count is left unset.
    config().dictParama.sigOrBleMeshCount = btIsMesh(kind) ? std::optional<std::size_t>(std::max<std::size_t>(1, device->deviceLists.size()))
                                                         : std::nullopt;
    if (btNeedsWifi(kind)) {
        config().isSupport5G = true;
        m_device = device;
        if (!category().nProcess)
            return startWorkToProcessStep(JVAViewTypeWiFiPassword);
        // Both parts must be known to skip the Wi-Fi step. An open network has an empty password,
        // so it still goes through that step.
        bool known = !config().ssid.empty() && !config().password.empty();
        return startWorkToProcessStep(known ? JVAViewTypeNewSearchDevice : JVAViewTypeNewWiFiPassword);
    }
    if (btIsMesh(kind)) {
        m_device = device;
        return startWorkToProcessStep(JVAViewTypeMeshActive);
    }
    if (kind == JVActivatorKindBle) {
        m_device = device;
        JVProgressHUD::showHUDToKeyWindow();
        // Remembers that this flow put the HUD up, so the ways out take down this one and do not
        // touch a HUD shown by others.
        m_hudShown = true;
        activatorService()->activeDevice(device);
    }
}

void JVLinkModeBTFactory::activatorWifiNextAction(const std::string& ssid, const std::string& password)
{
    // Only the network name is required. An empty password is accepted, which lets open networks
    // through.
    if (ssid.empty())
        return JXProgressUtils::showError(jv_localized("jv_activator_wifi_none"));
    config().ssid = ssid;
    config().password = password;
    startWorkToProcessStep(category().nProcess ? JVAViewTypeNewSearchDevice : JVAViewTypeSearchDevice);
}

void JVLinkModeBTFactory::searchStart()
{
    if (!m_device)
        return;
    // A handed-over device enters here without a choice from the list, so the run is opened at
    // this point. For a device chosen from the list it is open already.
    m_runOpen = true;
    m_device->ssid = config().ssid;
    m_device->password = config().password;
    activatorService()->activeDevice(m_device);
}

void JVLinkModeBTFactory::searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol* service,
    const JVActivatorDeviceModels& entries, const std::optional<NSError>& error)
{
    // Of a batch, only the last entry is passed on to the handler for single results.
    if (!entries.empty())
        searchActivator_didReceiveDevice_error(service, entries.back(), error);
}

// Sorts one result in a fixed order: mesh nodes leave first, then the engine is stopped for this
// entry, then the kind is settled, and only then does the run decide between the result step and
// the failure alert.
void JVLinkModeBTFactory::searchActivator_didReceiveDevice_error(JVDeviceActivatorProtocol* service,
    const JVActivatorDeviceModelPtr& entry, const std::optional<NSError>& error)
{
    if (!entry)
        return;
    if (btIsMesh(entry->deviceModelType))
        return meshNodeResult(entry, error);
    auto sender = dynamic_cast<JVASActivatorAutoService*>(service);
    // The password is remembered only after a success reported by the automatic service in EZ
    // mode.
    if (!error && sender && sender->activatorType() == JVASActivatorEZ)
        JVSavedWifiPasswords::saveAfterRun(config().ssid, config().password);
    if (m_engine)
        m_engine->stopConfig(entry->activatorType, {}, false);
    std::uint64_t kind = entry->deviceModelType;
    // An entry the automatic binding turned into a Wi-Fi one is still the
    // device this run chose.
    if (m_device && entry != m_device && kind == JVActivatorKindWifi && m_device->uuid() == entry->uuid())
        kind = m_device->deviceModelType;
    if (kind == JVActivatorKindBle) {
        if (m_hudShown) {
            m_hudShown = false;
            JVProgressHUD::hideHUDForKeyWindow();
        }
    } else if (!btNeedsWifi(kind)) {
        return;
    }
    if (!m_runOpen)
        return;
    // The kit's own time-out: the progress step's countdown ends the run.
    if (error && error->code() == kBTKitTimeout && !entry->isRefused())
        return;
    // Success, a refusal, or any error in the new interaction goes to the result step. What
    // remains, a plain error in the older interaction, gets the alert. The reported error takes
    // precedence over the one stored in the entry.
    if (!error || JVActivatorIsRefusal(error) || entry->isRefused() || category().nProcess)
        return showResult(entry, error ? error : entry->error);
    gotoAddDeviceFailure(error);
}

void JVLinkModeBTFactory::enterMeshActivation()
{
    if (!m_device)
        return;
    std::weak_ptr<JVLinkModeBTFactory> weak = weakFromThis<JVLinkModeBTFactory>();
    // The number of members fixes how many nodes the step waits for. Its callback is what closes
    // this run, through stop(), as node results leave it open.
    m_meshStep = JVBTMeshActivationStep::make(page(), m_device->members().size(), m_device->deviceModelType, [weak] {
        if (auto self = weak.lock())
            self->stop();
    });
    showView(JVAViewTypeMeshActive, m_meshStep->view());
    m_runOpen = true;
    activatorService()->activeDevice(m_device);
}

void JVLinkModeBTFactory::meshNodeResult(const JVActivatorDeviceModelPtr& entry, const std::optional<NSError>& error)
{
    if (!m_meshStep || !m_runOpen)
        return;
    // The step takes the result first and its counts are read afterwards. With three nodes
    // expected, the engine is stopped once activated() reaches 3.
    m_meshStep->nodeResult(entry, error);
    // The batch runs on until every chosen node answered or the user ends it.
    if (m_meshStep->activated() >= m_meshStep->expected() && m_engine)
        m_engine->stopConfig(entry->activatorType, {}, false);
}

void JVLinkModeBTFactory::buildResultView()
{
    // The result view is made once and kept, so a later result is added to the same view.
    if (!m_successView)
        m_successView = makeResultStep();
}

void JVLinkModeBTFactory::showResult(const JVActivatorDeviceModelPtr& entry, const std::optional<NSError>& error)
{
    // Closed before anything is shown, so neither the countdown nor a late report can end the same
    // run again during the delay below.
    m_runOpen = false;
    ++m_endings;
    if (m_searchView)
        m_searchView->timerStop();
    if (m_nSearchView)
        m_nSearchView->timerStop();
    JVAddDeviceResultModel result;
    result.devId = entry->devId();
    // The name in the device model wins when it is not empty, else the name carried by the entry
    // is used.
    result.name = entry->deviceModel && !entry->deviceModel->name().empty() ? entry->deviceModel->name() : entry->name;
    result.iconUrl = entry->iconUrl;
    result.error = error;
    // A refused device has no id of this account: its row goes by its uuid.
    if (result.devId.empty() && error)
        result.devId = entry->bleAdvModel ? entry->bleAdvModel->uuid : entry->uuid();
    auto self = sharedFromThis<JVLinkModeBTFactory>();
    // Runs at once or after the delay, so it checks again that the page still exists. Entering the
    // step comes first because that creates m_successView, which the next line uses.
    auto land = [self, result] {
        if (!self->page())
            return;
        self->startWorkToProcessStep(JVAViewTypeAddDeviceResult);
        self->m_successView->addResult(result);
    };
    if (m_nSearchView && currentStep() == JVAViewTypeNewSearchDevice) {
        // The device is registered: the second stage, then the result.
        m_nSearchView->showAnimateWhenGotoNextStep(2);
        DispatchQueue::main()->after(kResultDelay, land);
        return;
    }
    land();
}

// The countdown can run out after a result has already closed the run; the check below keeps that
// from raising an alert over the result.
void JVLinkModeBTFactory::searchDeviceFailure()
{
    if (!m_runOpen)
        return;
    stopEngine();
    // The search normally ended when the device was chosen, so the activation is stopped here by
    // the device's own type.
    if (m_engine && m_device)
        m_engine->stopConfig(m_device->activatorType, {}, false);
    gotoAddDeviceFailure(std::nullopt);
}

void JVLinkModeBTFactory::gotoAddDeviceFailure(const std::optional<NSError>& error)
{
    m_runOpen = false;
    ++m_endings;
    if (m_searchView)
        m_searchView->timerStop();
    if (m_nSearchView)
        m_nSearchView->timerStop();
    // A mesh gateway's search that ran out gets the common failure alert.
    if (m_device && m_device->deviceModelType == JVActivatorKindBleMeshWifi)
        return error ? showFailure(error, 0) : showFailureAlertView(JVLinkModeBT, "");
    auto top = JV_TopViewController();
    // With no controller on top there is nowhere to show the alert. The run still counts as ended.
    if (!top)
        return;
    // Shown over the page it belongs to: going back takes it along; help
    // leaves it for the user to come back to.
    std::weak_ptr<UIViewController> weakTop = top;
    auto alert = JVAlertView::initWithViewAndTitle("", "", bluetoothFailureContentView(), JVAlertViewStyle::Alert,
        { jv_localized("config_failure_try_again") }, jv_localized("jv_ez_help"), [weakTop](const JVAlertView::Ptr&, long index) {
            // Index 0 is the help button, passed as the cancel title. Trying again goes back one
            // page.
            if (index == 0)
                return JVActivatorOpenMeshHelp();
            auto top = weakTop.lock();
            if (auto nav = top ? top->navigationController() : nullptr)
                nav->popViewControllerAnimated(true);
        });
    // The alert does not close itself on a tap, which is what keeps it there after help was
    // opened.
    alert->setDismissOnAction(false);
    alert->showInView(top->view());
}

std::shared_ptr<UIView> JVLinkModeBTFactory::bluetoothFailureContentView()
{
    double w = JV_ScreenWidth();
    // Widths and margins scale with the screen, taking 375 points as 1, while the icon and the
    // text height stay fixed. On a 375-point screen the content is 327 by 120, the icon sits at x
    // 142, and the label at (16, 57) is 295 wide and ends at y 101.
    double unit = w / 375;
    auto content = std::make_shared<UIView>(CGRect::make(0, 0, w - 48 * unit, 120 * unit));
    double width = content->frame().width();
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(kFailureIcon));
    icon->setFrame(CGRect::make((width - 43) / 2, 0, 43, 43));
    icon->setAccessibilityIdentifier("activator_bt_failure_icon");
    auto label = std::make_shared<UILabel>();
    label->setText(jv_localized("config_failure_title"));
    label->setFont(UIFont::systemFontOfSize(16));
    label->setTextColor(JV_HexColor(0x22242C));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(2);
    // The lower bound keeps the label from getting a negative width when the content is narrower
    // than its margins.
    label->setFrame(CGRect::make(16 * unit, 43 + 14 * unit, std::max(0.0, width - 32 * unit), 44));
    content->addSubview(icon);
    content->addSubview(label);
    return content;
}
