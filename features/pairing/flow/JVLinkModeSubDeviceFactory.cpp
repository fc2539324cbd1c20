/*
 * Pairs sub-devices through a gateway: prepare step, choice of gateway, then a search during which
 * the shared kit holds that gateway open. m_runningGateway is the id of the open gateway and is
 * empty when no run is on; gotoSearch() sets it, and stop(), the destructor and a kit failure act
 * on it. Devices reported by the kit go to the result step one by one without ending the run. The
 * kit's errors and the countdown are two ways to fail, and m_failed lets only the first of them
 * show until start() runs again.
 */
#include "features/pairing/flow/JVLinkModeSubDeviceFactory.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/discovery/JVNearbySearchLayout.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "features/pairing/discovery/JVSelectedGatewayAlertView.h"
#include "features/pairing/flow/JVPairingBTStepViews.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVLinkModeSubDeviceFactory);
JV_REGISTER_CLASS(JVLinkModeZIGSUBFactory);
JV_REGISTER_CLASS(JVLinkMode433SUBFactory);

JVLinkModeSubDeviceFactory::~JVLinkModeSubDeviceFactory()
{
    // The id is needed to close the gateway, and an empty one means there is nothing to close.
    if (!m_runningGateway.empty())
        JarvoSmartActivator::sharedInstance()->stopActiveSubDeviceWithGwId(m_runningGateway);
}

void JVLinkModeSubDeviceFactory::start()
{
    auto page = this->page();
    if (!page)
        return;
    // Re-arms failure reporting, so a flow started again after a failure can report a new one.
    m_failed = false;
    auto prepare = JVAActivatorPrepareView::make();
    prepare->setHint(jv_localized("jv_subdevice_prepare_hint"));
    fillPrepare(*prepare);
    std::weak_ptr<JVLinkModeSubDeviceFactory> weak = weakFromThis<JVLinkModeSubDeviceFactory>();
    prepare->setOnNext([weak] {
        if (auto self = weak.lock())
            self->chooseGateway();
    });
    setStep(JVAViewTypePrepare);
    page->showStep(prepare);
}

void JVLinkModeSubDeviceFactory::chooseGateway()
{
    // A gateway already in the config skips the choice. gotoSearch() also writes the chosen id
    // there, so a later pass with the same config goes straight to that gateway.
    if (!config().gwId.empty())
        return gotoSearch(config().gwId);
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    auto gateways = JVNearbySearchLayout::zigbeeGateways(JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId));
    if (gateways.empty())
        return JXProgressUtils::showError(jv_localized("jv_subdevice_no_gateway"));
    if (gateways.size() == 1)
        return gotoSearch(gateways.front().devId);
    // A new alert each time, centred, with the gateways' own models
    // (online first), so it shows their pictures, rooms and states.
    auto devices = JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId);
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> models;
    // The outer loop runs over the gateways to keep their order: for gateways B, A and home
    // devices A, C, B the models come out as B, A. A gateway with no matching device is left out.
    for (const auto& gateway : gateways)
        for (const auto& device : devices)
            if (device && device->devId() == gateway.devId) {
                models.push_back(device);
                // Stops at the first match, so a gateway is listed once even if the device list
                // repeats its id.
                break;
            }
    auto alert = std::make_shared<JVSelectedGatewayAlertView>();
    alert->build();
    alert->setIsManuNeed(true);
    alert->setGwArr(models);
    alert->setDelegate(weakFromThis<JVLinkModeSubDeviceFactory>());
    alert->showSelectedGatewayAlertView();
}

void JVLinkModeSubDeviceFactory::selectedGateway_frontModel_fromCancle(const std::shared_ptr<JarvoSmartDeviceModel>& chosen,
    const std::shared_ptr<JarvoSmartDeviceModel>&, bool cancelled)
{
    // An offline pick cannot open for joining.
    if (cancelled || !chosen || !chosen->isOnline() || chosen->devId().empty())
        return;
    gotoSearch(chosen->devId());
}

void JVLinkModeSubDeviceFactory::gotoSearch(const std::string& gwId)
{
    auto page = this->page();
    // A gateway that is already open blocks a second search, so a repeated tap cannot start
    // another run over the first.
    if (!page || !m_runningGateway.empty())
        return;
    config().gwId = gwId;
    m_searchView = JVAActivatorSearchDeviceView::make();
    std::weak_ptr<JVLinkModeSubDeviceFactory> weak = weakFromThis<JVLinkModeSubDeviceFactory>();
    m_searchView->setOnFailure([weak] {
        if (auto self = weak.lock())
            self->searchDeviceFailure();
    });
    setStep(JVAViewTypeSearchDevice);
    page->showStep(m_searchView);
    m_searchView->timerStart();
    auto kit = JarvoSmartActivator::sharedInstance();
    kit->setDelegate(weakFromThis<JVLinkModeSubDeviceFactory>());
    // Set before the kit call: if the kit refuses during that call, its report clears the id, and
    // setting it afterwards would mark a dead run as live.
    m_runningGateway = gwId;
    kit->activeSubDeviceWithGwId(gwId, kJoinTime);
}

void JVLinkModeSubDeviceFactory::activator_didReceiveDevice_error(JarvoSmartActivator&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    // The kit's time-out is the countdown's to tell.
    if (error && error->code() == JVActivatorErrorTimeout && !device)
        return;
    if (!device) {
        // Cleared before failOnce(), whose stop() would otherwise ask the kit to close a gateway
        // for a run that has already failed.
        m_runningGateway.clear();
        return failOnce(error);
    }
    // The device kit's record when it has one: the name the home shows.
    auto object = JarvoSmartDevice::deviceWithDeviceId(device->devId());
    // Falls back to the reported model when the device kit has no object or no model for this id.
    auto record = object && object->deviceModel() ? object->deviceModel() : device;
    auto result = resultModel(*record, error);
    // The id always comes from the report, whichever record supplied the rest.
    result.devId = device->devId();
    addDeviceResult(result, m_searchView);
}

void JVLinkModeSubDeviceFactory::stop()
{
    auto kit = JarvoSmartActivator::sharedInstance();
    // The kit is shared, so the delegate is removed only while it is still this flow; another flow
    // may have set its own since. The cast gives the address of the delegate base, which is what
    // the kit's pointer refers to under multiple inheritance.
    if (kit->delegate().get() == static_cast<JarvoSmartActivatorDelegate*>(this))
        kit->setDelegate({});
    if (!m_runningGateway.empty())
        kit->stopActiveSubDeviceWithGwId(m_runningGateway);
    // Makes a second stop() harmless and lets gotoSearch() open a gateway again.
    m_runningGateway.clear();
    if (m_searchView)
        m_searchView->timerStop();
}

void JVLinkModeSubDeviceFactory::refreshDataAndGoPanelIfNeed(const std::shared_ptr<UINavigationController>& nav,
    const std::vector<JVAddDeviceResultModel>& results, int, bool)
{
    // Closes the gateway before the pages are popped, while the flow is still certain to exist.
    stop();
    if (nav)
        nav->popToRootViewControllerAnimated(true);
    // The sub-device is in the home even when its room move failed; its
    // panel is where the user goes on from.
    if (results.size() != 1 || results.front().error || results.front().devId.empty())
        return;
    // The id is copied because the results and the flow may both be gone when the delayed block
    // runs; the block captures nothing else.
    std::string devId = results.front().devId;
    DispatchQueue::main()->after(0.5, [devId] { JVActivatorRouter::openPanelAtRoot(nullptr, devId); });
}

void JVLinkModeSubDeviceFactory::failOnce(const std::optional<NSError>& error)
{
    if (m_failed)
        return;
    // Raised before stop() and the failure page, so a report arriving during either finds the
    // failure already handled.
    m_failed = true;
    stop();
    showFailure(error, 0);
}

void JVLinkModeSubDeviceFactory::searchDeviceFailure()
{
    if (m_failed)
        return;
    // The same flag as in failOnce(): if the kit has already failed the run, a late countdown
    // shows nothing more.
    m_failed = true;
    stop();
    showFailureAlertView(linkMode(), "");
}
