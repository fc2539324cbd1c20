/*
 * Finds and pairs wired gateways, and collects the sub-devices that join one gateway. The wired
 * service goes from announcement to product lookup to entry, and later from the chosen entry to a
 * token and a Wi-Fi configuration run that answers through the delegate method. The sub-device
 * service starts its run with the search itself, and its delegate method turns answers into found
 * entries. Either service can take the single delegate place of JarvoSmartActivator, so each sets
 * itself before it starts a run and checks that it still holds the place before it stops one.
 */
#include "sdk/activator/search/JVASActivatorGatewayServices.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVSocketService.h"

JV_REGISTER_CLASS(JVASActivatorWiredService);
JV_REGISTER_CLASS(JVASActivatorSubDeviceService);

namespace {

constexpr const char* kGatewaySearchLog = "JVActivatorModule";

std::string gatewayDefaultName()
{
    return jv_localized("smart_gateway");
}

} // namespace

void JVASActivatorWiredService::startSearchDevice()
{
    if (!JVSearchActivatorEnvironment::current().isOnWifi())
        return;
    // One observer at a time; stopConfig resets the flag, so the next search registers again.
    if (m_observing)
        return;
    m_observing = true;
    auto weak = weakFromThis<JVASActivatorWiredService>();
    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<NSObject>(), kNotificationFindGatewayDevice,
        [weak](const NSNotification& n) {
            if (auto self = weak.lock())
                self->showGateActiveView(JVNotificationPayload::valueOf(n));
        },
        nullptr, DispatchQueue::main());
}

void JVASActivatorWiredService::showGateActiveView(const Value& announcement)
{
    std::string gwId = announcement["gwId"].stringValue();
    std::string productId = announcement["productId"].stringValue();
    // The id is remembered before the lookup is answered, so a gateway that repeats its
    // announcement meanwhile gets no second entry. stopConfig does not empty m_gwids, so this
    // holds across searches. An empty id is never inserted.
    if (gwId.empty() || !m_gwids.insert(gwId).second)
        return;
    auto weak = weakFromThis<JVASActivatorWiredService>();
    JVAddDeviceService().getProductInfoWithProductId(productId, gwId, "",
        [weak, productId, gwId](const std::optional<JVDeviceConfigInfo>& found) {
            auto self = weak.lock();
            if (!self)
                return;
            JVDeviceConfigInfo info = found.value_or(JVDeviceConfigInfo {});
            // Both ids are taken from the announcement, whatever the lookup returned: startConfig
            // later reads the product id from this info.
            info.productId = productId;
            info.gwId = gwId;
            info.name = self->numberedName(productId, info.name.empty() ? gatewayDefaultName() : info.name);
            self->announce(std::move(info));
        },
        [weak, gwId](const NSError&) {
            // A failed lookup still shows the gateway, under the plain default name. numberedName
            // is not called, so the product's count does not move.
            if (auto self = weak.lock()) {
                JVDeviceConfigInfo info;
                info.name = gatewayDefaultName();
                info.gwId = gwId;
                self->announce(std::move(info));
            }
        });
}

std::string JVASActivatorWiredService::numberedName(const std::string& productId, const std::string& name)
{
    // The count is read before it is raised, and a new product starts at 0: the first call sees 0
    // and returns "Gateway", the second sees 1 and returns "Gateway2", the third sees 2 and
    // returns "Gateway3". Each call counts, so call it once for each entry shown.
    int shown = m_productCount[productId]++;
    return shown >= 1 ? name + std::to_string(shown + 1) : name;
}

void JVASActivatorWiredService::announce(JVDeviceConfigInfo info)
{
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = JVActivatorKindWiredGateway;
    // Name and icon are copied before info is moved into the entry below; after the move their
    // content is unspecified.
    entry->name = info.name;
    entry->iconUrl = info.icon;
    entry->zigbeeGatewayDeviceModel = std::move(info);
    entry->activatorType = JVASActivatorWired;
    reportFound(entry);
}

void JVASActivatorWiredService::startConfig(const JVActivatorDeviceModels& entries)
{
    if (entries.empty() || !entries.back() || entries.back()->deviceModelType != JVActivatorKindWiredGateway)
        return;
    m_currentModel = entries.back();
    // The caller shows progress from here on, before the token is there, so the failure branch
    // below has to report an end as well.
    reportAction(JVSearchActionShowProgress, { m_currentModel });
    auto weak = weakFromThis<JVASActivatorWiredService>();
    auto model = m_currentModel;
    JarvoSmartActivator::sharedInstance()->getTokenWithHomeId(currentHomeId(),
        [weak, model](const std::string& token) {
            auto self = weak.lock();
            // If another gateway was chosen while the token was on its way, m_currentModel points
            // elsewhere and this older answer is dropped.
            if (!self || self->m_currentModel != model)
                return;
            auto kit = JarvoSmartActivator::sharedInstance();
            kit->setDelegate(std::dynamic_pointer_cast<JarvoSmartActivatorDelegate>(self->shared_from_this()));
            // Delegate and flag are both set before the run starts: the delegate method ignores
            // answers while m_configuring is false, even one that comes at once.
            self->m_configuring = true;
            std::string productId = model->zigbeeGatewayDeviceModel ? model->zigbeeGatewayDeviceModel->productId : "";
            kit->startConfigWiFiWithToken(token, productId, kConfigSeconds);
        },
        [weak, model](const NSError& error) {
            if (auto self = weak.lock()) {
                self->showError(error);
                // The run ends here: the caller's progress must hear it.
                self->failEntries({ model }, error);
            }
        });
}

void JVASActivatorWiredService::activator_didReceiveDevice_error(JarvoSmartActivator&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    // Answers outside a run are dropped: before the token arrived, after a stop, or after the
    // first report.
    if (!m_configuring || !m_currentModel)
        return;
    // One report per run: the first gateway, or the failure.
    m_configuring = false;
    auto result = std::make_shared<JVActivatorDeviceModel>();
    result->deviceModelType = JVActivatorKindWiredGateway;
    result->deviceModel = device;
    result->zigbeeGatewayDeviceModel = m_currentModel->zigbeeGatewayDeviceModel;
    result->name = device && !device->name().empty() ? device->name() : m_currentModel->name;
    result->iconUrl = m_currentModel->iconUrl;
    result->error = error;
    result->activatorType = JVASActivatorWired;
    // Reads as (error || !device) ? failed : added, so a device that comes with an error still
    // counts as failed.
    result->deviceStatus = error || !device ? JVActivatorStatusFailed : JVActivatorStatusAdded;
    std::optional<NSError> reported = error;
    if (!device && !reported)
        reported = JVSearchCommonError();
    auto kit = JarvoSmartActivator::sharedInstance();
    // The cast matters: with two base classes, the delegate part of this object can have another
    // address than the object itself.
    if (kit->delegate().get() == static_cast<JarvoSmartActivatorDelegate*>(this)) {
        // The run is taken down before the result is reported. In the other order, a new run
        // started by the caller from within the report would be stopped here.
        kit->setDelegate({});
        kit->stopConfigWiFi();
    }
    reportResults({ result }, reported);
}

void JVASActivatorWiredService::stopConfig(std::int64_t mask, const JVSearchActivatorConfig&, bool)
{
    // A stop meant for other technologies leaves this service's observer and run untouched.
    if (!(mask & JVASActivatorWired))
        return;
    JVLOG(0, kGatewaySearchLog, "wired gateway search stops");
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<NSObject*>(this), kNotificationFindGatewayDevice);
    m_observing = false;
    // An answer still under way finds the flag cleared and is not reported.
    m_configuring = false;
    auto kit = JarvoSmartActivator::sharedInstance();
    if (kit->delegate().get() == static_cast<JarvoSmartActivatorDelegate*>(this)) {
        kit->setDelegate({});
        kit->stopConfigWiFi();
    }
}

void JVASActivatorSubDeviceService::startSearchDevice()
{
    // Kept so that stopConfig can name the gateway even when its own configuration carries no id.
    m_gwid = m_config.gwDevId;
    JVLOG(0, kGatewaySearchLog, "sub-device search starts");
    auto kit = JarvoSmartActivator::sharedInstance();
    kit->setDelegate(std::dynamic_pointer_cast<JarvoSmartActivatorDelegate>(shared_from_this()));
    kit->activeSubDeviceWithGwId(m_gwid, kSearchSeconds);
}

void JVASActivatorSubDeviceService::activator_didReceiveDevice_error(JarvoSmartActivator&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    // An unusable answer is skipped without ending the run. Unlike the wired service, nothing is
    // taken down here, since more sub-devices can follow.
    if (!device || error || device->devId().empty())
        return;
    if (!rememberDevice(device->devId()))
        return;
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = JVActivatorKindSubDevice;
    entry->deviceModel = device;
    entry->name = device->name();
    entry->iconUrl = device->iconUrl();
    entry->activatorType = JVASActivatorSubDevice;
    reportFound(entry);
}

void JVASActivatorSubDeviceService::startConfig(const JVActivatorDeviceModels& entries)
{
    if (entries.empty())
        return;
    // The status is written to the shared entries, so other holders of them see it too.
    for (const auto& entry : entries)
        if (entry)
            entry->deviceStatus = JVActivatorStatusAdded;
    reportResults(entries, std::nullopt);
}

void JVASActivatorSubDeviceService::stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool)
{
    if (!(mask & JVASActivatorSubDevice))
        return;
    auto kit = JarvoSmartActivator::sharedInstance();
    // Another service may have become the delegate since; its run must go on.
    if (kit->delegate().get() != static_cast<JarvoSmartActivatorDelegate*>(this))
        return;
    kit->setDelegate({});
    kit->stopActiveSubDeviceWithGwId(config.gwDevId.empty() ? m_gwid : config.gwDevId);
}

void JVASActivatorSubDeviceService::resetUnbindDevices(const JVActivatorDeviceModels& entries)
{
    for (const auto& entry : entries) {
        if (!entry || !entry->deviceModel)
            continue;
        // Removal is asked for and not followed up: both callbacks are empty, so the caller learns
        // nothing of the outcome. Ids that give no device are skipped.
        if (auto device = JarvoSmartDevice::deviceWithDeviceId(entry->deviceModel->devId()))
            device->remove([] {}, [](const NSError&) {});
    }
}
