/*
 * Turns Bluetooth advertisements of unpaired devices into search entries and pairs the one that is
 * chosen. A notification brings a list of records to updateDevice on the main queue, which drops
 * the known ones; a serial queue then looks up the product names and hands finished entries back
 * to the main queue for reportNew. activeDevice picks one of two pairing routes by the entry's
 * kind, and both end in activateResult. The blocks hold the service weakly, so an answer that
 * comes after its destruction does nothing.
 */
#include "sdk/activator/search/JVASActivatorBleService.h"

#include "foundation/log/JVLogger.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/ble/kit/JVBLENotifications.h"
#include "sdk/ble/kit/JarvoSmartBLEManager.h"
#include "sdk/device/Service/JVNotificationObject.h"

JV_REGISTER_CLASS(JVASActivatorBleService);

namespace {

constexpr const char* kBleSearchLog = "JVActivatorModule";

// Three fields steer the code below: uuid and isActive decide whether a record is taken at all,
// bleType decides the kind of its entry.
JVBLEAdvModel bleSearchAdvOf(const Value& record)
{
    JVBLEAdvModel adv;
    adv.uuid = record["uuid"].stringValue();
    adv.productId = record["productId"].stringValue();
    adv.mac = record["mac"].stringValue();
    adv.isActive = record["isActive"].boolValue();
    adv.bleType = static_cast<int>(record["bleType"].intValue());
    adv.bleProtocolV = static_cast<int>(record["bleProtocolV"].intValue());
    adv.isSupport5G = record["isSupport5G"].boolValue();
    adv.rssi = static_cast<int>(record["rssi"].intValue());
    return adv;
}

} // namespace

JVASActivatorBleService::JVASActivatorBleService()
    : m_internQueue(DispatchQueue::serial("jv.activator.search.ble"))
{
    // Set in the body because a constructor's initializer list cannot name a member inherited from
    // a base class.
    m_activatorType = JVASActivatorBle;
}

// Types other than 4 and 6 count as single-point: 0 or 5 gives JVActivatorKindBle, and
// activeDevice then pairs without asking for Wi-Fi.
std::uint64_t JVASActivatorBleService::kindOfBleType(int bleType)
{
    if (bleType == 4)
        return JVActivatorKindBleWifi4;
    if (bleType == 6)
        return JVActivatorKindBleWifi6;
    return JVActivatorKindBle;
}

void JVASActivatorBleService::startSearchDevice()
{
    // With Bluetooth off nothing is registered and m_listening is unchanged, so a later call can
    // still start the search.
    if (!JVSearchActivatorEnvironment::current().isBluetoothOn())
        return;
    // Guards the observer: a repeated start without a stop between must not add a second block, or
    // each list would be handled twice. The startListening call below stays outside the guard and
    // is made on each start.
    if (!m_listening) {
        auto weak = weakFromThis<JVASActivatorBleService>();
        NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<NSObject>(),
            kNotificationBLEUnActiveDeviceUpdate,
            [weak](const NSNotification& n) {
                if (auto self = weak.lock())
                    self->updateDevice(JVNotificationPayload::valueOf(n));
            },
            nullptr, DispatchQueue::main());
    }
    m_listening = true;
    JarvoSmartBLEManager::sharedInstance()->startListening(true);
    JVLOG(0, kBleSearchLog, "Bluetooth search starts");
}

void JVASActivatorBleService::updateDevice(const Value& advertisements)
{
    std::vector<JVBLEAdvModel> fresh;
    for (const Value& record : advertisements.arrayValue()) {
        JVBLEAdvModel adv = bleSearchAdvOf(record);
        // The insert stands last on purpose: an active device is skipped before its uuid is
        // remembered, so it can still be taken once it advertises as inactive. For the records A,
        // A and an active B, only the first A becomes fresh.
        if (adv.uuid.empty() || adv.isActive || !m_bleAdvs.insert(adv.uuid).second)
            continue;
        fresh.push_back(adv);
    }
    if (fresh.empty())
        return;
    auto weak = weakFromThis<JVASActivatorBleService>();
    // The lookups wait for the cloud, one by one, off the main queue.
    m_internQueue->async([weak, fresh] {
        JVActivatorDeviceModels made;
        for (const auto& adv : fresh) {
            // A lookup without a result does not drop the device: it goes on with an empty info,
            // gets the fallback name below and keeps an empty icon.
            auto info = JVAddDeviceService().getConfig(adv.uuid, adv.productId, adv.mac)
                            .value_or(JVDeviceConfigInfo {});
            if (info.name.empty())
                info.name = jvsdk_localizedStringForKey(kUnknownProductNameKey);
            auto device = std::make_shared<JarvoSmartDeviceModel>();
            device->setName(info.name);
            device->setIconUrl(info.icon);
            device->setProductId(adv.productId);
            device->setUuid(adv.uuid);
            device->setCapability(1024);
            auto entry = std::make_shared<JVActivatorDeviceModel>();
            entry->bleAdvModel = adv;
            entry->deviceModel = device;
            entry->name = info.name;
            entry->iconUrl = info.icon;
            entry->deviceModelType = kindOfBleType(adv.bleType);
            if (entry->deviceModelType != JVActivatorKindBle)
                entry->prokey_mac = adv.uuid;
            entry->activatorType = JVASActivatorBle;
            made.push_back(entry);
        }
        // Back to the main queue, because reportNew reads and writes m_bleDevs there.
        DispatchQueue::main()->async([weak, made] {
            if (auto self = weak.lock())
                self->reportNew(made);
        });
    });
}

void JVASActivatorBleService::reportNew(const JVActivatorDeviceModels& entries)
{
    // A second filter, by the entry's uuid. stopConfig can empty m_bleAdvs but leaves m_bleDevs
    // alone, so a uuid passes here once in the service's life.
    for (const auto& entry : entries) {
        std::string uuid = entry->uuid();
        if (m_bleDevs.contains(uuid))
            continue;
        m_bleDevs[uuid] = entry;
        reportFound(entry);
    }
}

void JVASActivatorBleService::startConfig(const JVActivatorDeviceModels& entries)
{
    // The empty test must come first, as back() on an empty vector is undefined. Only the last
    // entry counts: of three, the first two are ignored.
    if (entries.empty() || !entries.back())
        return;
    auto last = entries.back();
    if (last->deviceModelType == JVActivatorKindBle)
        reportAction(JVSearchActionShowProgress, { last });
    else if (last->deviceModelType == JVActivatorKindBleWifi4 || last->deviceModelType == JVActivatorKindBleWifi6)
        reportAction(JVSearchActionNeedWifi, { last });
}

void JVASActivatorBleService::activeDevice(const JVActivatorDeviceModelPtr& entry)
{
    // activateSingle dereferences bleAdvModel without a test of its own and relies on this one.
    if (!entry || !entry->bleAdvModel)
        return;
    if (entry->deviceModelType == JVActivatorKindBle)
        activateSingle(entry);
    else if (entry->deviceModelType == JVActivatorKindBleWifi4 || entry->deviceModelType == JVActivatorKindBleWifi6)
        configureBleWifi(entry);
}

void JVASActivatorBleService::activateSingle(const JVActivatorDeviceModelPtr& entry)
{
    auto weak = weakFromThis<JVASActivatorBleService>();
    JVSearchActivatorEnvironment::current().blePairing->activeBLE(*entry->bleAdvModel, currentHomeId(),
        [weak, entry](std::shared_ptr<JarvoSmartDeviceModel> device) {
            auto self = weak.lock();
            if (!self)
                return;
            auto result = std::make_shared<JVActivatorDeviceModel>();
            result->deviceModelType = JVActivatorKindBle;
            result->bleAdvModel = entry->bleAdvModel;
            result->deviceModel = device;
            // The paired device's own name and icon win; without a device, or with an empty value,
            // those shown in the search stay.
            result->name = device && !device->name().empty() ? device->name() : entry->name;
            result->iconUrl = device && !device->iconUrl().empty() ? device->iconUrl() : entry->iconUrl;
            result->activatorType = JVASActivatorBle;
            std::optional<NSError> error;
            // A refusal can arrive together with a device object, inside its origin JSON, so a
            // device alone does not mean success. That is why the code is checked before the test
            // for a missing device.
            Value origin = device ? device->originJson() : Value();
            if (origin["errorCode"].stringValue() == "DEVICE_ALREADY_BIND")
                error = jvsdk_errorWithCodeString(origin["errorCode"].stringValue(), origin["errorMsg"].stringValue());
            else if (!device)
                error = JVSearchCommonError();
            result->error = error;
            result->deviceStatus = error ? JVActivatorStatusFailed : JVActivatorStatusAdded;
            self->activateResult({ result }, error);
        },
        [weak, entry](const NSError& error) {
            if (auto self = weak.lock()) {
                // This path changes the chosen entry itself, which its other holders see too,
                // while the success path builds a new one.
                entry->deviceStatus = JVActivatorStatusRetry;
                entry->error = error;
                self->activateResult({ entry }, error);
            }
        });
}

void JVASActivatorBleService::configureBleWifi(const JVActivatorDeviceModelPtr& entry)
{
    m_currentModel = entry;
    m_bleWifiRunning = true;
    // Numbers the runs: if a first run holds 1 and a second raises m_run to 2, a late answer to
    // the first no longer matches in finish.
    unsigned run = ++m_run;
    auto weak = weakFromThis<JVASActivatorBleService>();
    auto finish = [weak, run](std::shared_ptr<JarvoSmartDeviceModel> device, std::optional<NSError> error) {
        auto self = weak.lock();
        // One report per run; a stopped or newer run's late answer drops.
        if (!self || self->m_run != run || !self->m_bleWifiRunning)
            return;
        self->m_bleWifiRunning = false;
        // Reading the member is enough here: it changes only where m_run is raised too, so a
        // matching run number means it is still this run's entry.
        auto current = self->m_currentModel;
        auto result = std::make_shared<JVActivatorDeviceModel>();
        result->deviceModelType = current->deviceModelType;
        result->bleAdvModel = current->bleAdvModel;
        result->deviceModel = device ? device : current->deviceModel;
        result->name = device && !device->name().empty() ? device->name() : current->name;
        result->iconUrl = current->iconUrl;
        result->prokey_mac = current->prokey_mac;
        result->activatorType = JVASActivatorBle;
        // Neither a device nor an error counts as a failure, so a result without an error can be
        // taken as added.
        if (!device && !error)
            error = JVSearchCommonError();
        result->error = error;
        result->deviceStatus = error ? JVActivatorStatusFailed : JVActivatorStatusAdded;
        self->activateResult({ result }, error);
    };
    // The ssid and password are read from the entry now, so they must be filled in before
    // activeDevice is called.
    JVSearchActivatorEnvironment::current().blePairing->startConfigBLEWifiDevice(entry->uuid(), currentHomeId(),
        entry->deviceModel ? entry->deviceModel->productId() : "", entry->ssid, entry->password, kBleWifiSeconds,
        [finish](std::shared_ptr<JarvoSmartDeviceModel> device) { finish(std::move(device), std::nullopt); },
        [finish](const NSError& error) { finish(nullptr, error); });
}

void JVASActivatorBleService::activateResult(const JVActivatorDeviceModels& entries, const std::optional<NSError>& error)
{
    reportResults(entries, error);
}

void JVASActivatorBleService::stopConfig(std::int64_t, const JVSearchActivatorConfig&, bool clearCache)
{
    JVLOG(0, kBleSearchLog, "Bluetooth search stops");
    // The observer goes first, so that no further list is delivered while the manager stops.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<NSObject*>(this), kNotificationBLEUnActiveDeviceUpdate);
    if (m_listening)
        JarvoSmartBLEManager::sharedInstance()->stopListening(clearCache);
    m_listening = false;
    if (m_bleWifiRunning) {
        // Cleared before stopDiscover, so an answer that the stop itself sets off is dropped in
        // finish.
        m_bleWifiRunning = false;
        JVSearchActivatorEnvironment::current().blePairing->stopDiscover();
    }
    // Lets the next search take the same uuids to the lookup again; without clearCache they stay
    // filtered in updateDevice.
    if (clearCache)
        m_bleAdvs.clear();
}
