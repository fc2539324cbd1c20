#include "features/pairing/flow/JVLinkModeWiredFactory.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVSocketService.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVLinkModeWCFactory);

JVLinkModeWCFactory::~JVLinkModeWCFactory()
{
    if (m_kitRunning)
        JarvoSmartActivator::sharedInstance()->stopConfigWiFi();
}

void JVLinkModeWCFactory::start()
{
    auto page = this->page();
    if (!page)
        return;
    m_failed = false;
    auto prepare = JVAActivatorPrepareView::make();
    prepare->setHint(jv_localized("jv_wired_prepare_hint"));
    fillPrepare(*prepare);
    std::weak_ptr<JVLinkModeWCFactory> weak = weakFromThis<JVLinkModeWCFactory>();
    std::weak_ptr<JVAActivatorPrepareView> weakPrepare = prepare;
    prepare->setOnNext([weak, weakPrepare] {
        auto self = weak.lock();
        auto step = weakPrepare.lock();
        // One token request at a time: a second tap meanwhile would listen twice.
        if (!self || !step || step->isIndicating())
            return;
        step->startActivityIndicator();
        // This token only says pairing can go ahead; the chosen gateway gets a fresh one.
        std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
        JarvoSmartActivator::sharedInstance()->getTokenWithHomeId(homeId,
            [weak, weakPrepare](const std::string&) {
                if (auto step = weakPrepare.lock())
                    step->endActivityIndicator();
                if (auto inner = weak.lock())
                    inner->listen();
            },
            [weakPrepare](const NSError& error) {
                if (auto step = weakPrepare.lock())
                    step->endActivityIndicator();
                JXProgressUtils::showError(error);
            });
    });
    setStep(JVAViewTypePrepare);
    page->showStep(prepare);
}

void JVLinkModeWCFactory::refreshDataAndGoPanelIfNeed(const std::shared_ptr<UINavigationController>& nav,
    const std::vector<JVAddDeviceResultModel>& results, int, bool)
{
    // The one gateway is worth its panel even when its room move or rename
    // failed: its sub-devices are paired from there.
    if (nav)
        nav->popToRootViewControllerAnimated(true);
    if (results.size() != 1 || results.front().error)
        return;
    std::string devId = results.front().devId;
    DispatchQueue::main()->after(0.5, [devId] { JVActivatorRouter::openPanelAtRoot(nullptr, devId); });
}

void JVLinkModeWCFactory::listen()
{
    auto page = this->page();
    if (!page)
        return;
    m_scanView = JVAActivatorScanDeviceView::make();
    // The gateway is being connected either way; only a product that is not
    // a gateway of its own says what the phone listens for.
    m_scanView->setTitle_scanText_iconName(jv_localized("jv_zigbee_gateway_connect"),
        jv_localized(config().gwOfWC ? "jv_zigbee_gateway_connecting" : "jv_wired_scan_text"), "Activator.bundle/jv_search_icon");
    m_scanView->setIsShow(true);
    std::weak_ptr<JVLinkModeWCFactory> weak = weakFromThis<JVLinkModeWCFactory>();
    m_scanView->setOnTimeout([weak] {
        if (auto self = weak.lock())
            self->noGatewayHeard();
    });
    setStep(JVAViewTypeScanDevice);
    page->showStep(m_scanView);
    m_scanView->timerStart();
    if (m_listener)
        return;
    m_listener = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(m_listener, kNotificationFindGatewayDevice,
        [weak](const NSNotification& n) {
            Value found = JVNotificationPayload::valueOf(n);
            DispatchQueue::main()->async([weak, found] {
                if (auto self = weak.lock())
                    self->gatewayAnnounced(found["productId"].stringValue(), found["gwId"].stringValue());
            });
        });
}

void JVLinkModeWCFactory::gatewayAnnounced(const std::string& productId, const std::string& gwId)
{
    if (!m_listener || gwId.empty() || !m_gwIds.insert(gwId).second)
        return;
    if (m_scanView)
        m_scanView->timerStop();
    if (!m_service)
        m_service = std::make_shared<JVAddDeviceService>();
    std::weak_ptr<JVLinkModeWCFactory> weak = weakFromThis<JVLinkModeWCFactory>();
    m_service->getProductInfoWithProductId(productId, gwId, "",
        [weak, productId, gwId](const std::optional<JVDeviceConfigInfo>& info) {
            if (auto self = weak.lock())
                self->listGateway(productId, gwId, info);
        },
        [weak, productId, gwId](const NSError&) {
            if (auto self = weak.lock())
                self->listGateway(productId, gwId, std::nullopt);
        });
}

void JVLinkModeWCFactory::listGateway(const std::string& productId, const std::string& gwId,
    const std::optional<JVDeviceConfigInfo>& info)
{
    auto page = this->page();
    if (!page || !m_listener)
        return;
    std::string name = info && !info->name.empty() ? info->name : jv_localized("smart_gateway");
    // The second gateway of a product is "<name>2", the third "<name>3".
    int seen = ++m_perProduct[productId];
    JVScanResultModel gateway { .name = seen > 1 ? name + std::to_string(seen) : name,
        .iconUrl = info ? info->icon : std::string(), .deviceId = productId, .gwId = gwId };
    if (!m_listView) {
        m_listView = JVAActivatorScanResultView::make();
        std::weak_ptr<JVLinkModeWCFactory> weak = weakFromThis<JVLinkModeWCFactory>();
        m_listView->setOnActivate([weak](const JVScanResultModel& chosen, std::function<void()> done) {
            if (auto self = weak.lock())
                self->choose(chosen, std::move(done));
        });
        if (m_scanView)
            m_scanView->setIsShow(false);
        setStep(JVAViewTypeScanResult);
        page->showStep(m_listView);
    }
    m_listView->dataArr().push_back(gateway);
    m_listView->refresh();
}

void JVLinkModeWCFactory::noGatewayHeard()
{
    if (!m_scanView || !m_scanView->isShow())
        return;
    m_scanView->timerStop();
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("jv_mesh_ble_discover_noconnect"), "", JVAlertViewStyle::Alert);
    std::weak_ptr<JVLinkModeWCFactory> weak = weakFromThis<JVLinkModeWCFactory>();
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("action_cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [weak] {
            auto self = weak.lock();
            if (auto page = self ? self->page() : nullptr)
                page->leave();
        });
    cancel->setAccessibilityIdentifier("activator_wired_leave");
    auto again = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_mesh_ble_rescan"), UIColor::blackColor(),
        UIFont::boldSystemFontOfSize(16), [weak] {
            if (auto self = weak.lock())
                self->listen();
        });
    again->setAccessibilityIdentifier("activator_wired_rescan");
    alert->addAlertActions({ cancel, again });
    alert->show();
}

void JVLinkModeWCFactory::choose(const JVScanResultModel& gateway, std::function<void()> done)
{
    if (m_kitRunning || gateway.deviceId.empty())
        return done();
    std::string productId = gateway.deviceId;
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    std::weak_ptr<JVLinkModeWCFactory> weak = weakFromThis<JVLinkModeWCFactory>();
    JarvoSmartActivator::sharedInstance()->getTokenWithHomeId(homeId,
        [weak, productId, done](const std::string& token) {
            done();
            auto self = weak.lock();
            auto page = self ? self->page() : nullptr;
            if (!page)
                return;
            self->config().token = token;
            self->m_productId = productId;
            self->stopListening();
            self->m_searchView = JVAActivatorSearchDeviceView::make();
            self->m_searchView->setOnFailure([weak] {
                if (auto inner = weak.lock())
                    inner->searchDeviceFailure();
            });
            self->setStep(JVAViewTypeSearchDevice);
            page->showStep(self->m_searchView);
            self->m_searchView->timerStart();
            auto kit = JarvoSmartActivator::sharedInstance();
            kit->setDelegate(self);
            self->m_kitRunning = true;
            kit->startConfigWiFiWithToken(token, productId, JarvoSmartActivator::kDefaultTimeout);
        },
        [done](const NSError& error) {
            done();
            JXProgressUtils::showError(error);
        });
}

void JVLinkModeWCFactory::activator_didReceiveDevice_error(JarvoSmartActivator&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    // The kit's time-out is the countdown's to tell.
    if (error && error->code() == JVActivatorErrorTimeout && !device)
        return;
    if (!device) {
        m_kitRunning = false;
        return failOnce(error);
    }
    addDeviceResult(resultModel(*device, error), m_searchView);
}

void JVLinkModeWCFactory::stopListening()
{
    if (m_listener)
        NSNotificationCenter::defaultCenter().removeObserver(m_listener.get());
    m_listener.reset();
    if (m_scanView)
        m_scanView->timerStop();
}

void JVLinkModeWCFactory::stop()
{
    stopListening();
    releaseKit(this, m_kitRunning);
    if (m_searchView)
        m_searchView->timerStop();
}

void JVLinkModeWCFactory::failOnce(const std::optional<NSError>& error)
{
    if (m_failed)
        return;
    m_failed = true;
    stop();
    showFailure(error, 0);
}

void JVLinkModeWCFactory::searchDeviceFailure()
{
    if (m_failed)
        return;
    m_failed = true;
    stop();
    showFailureAlertView(linkMode(), "");
}
