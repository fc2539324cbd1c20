/*
 * Drives nearby search by fanning calls out to one service per technology bit and taking their
 * reports back as their delegate. Reports about the same device over Bluetooth and Wi-Fi are
 * merged by uuid before they go on to the engine's own delegate. While a BLE+Wi-Fi entry is being
 * activated, the engine can also poll the cloud's device list and feed the results through the
 * same merging step. The entry remembered in m_blewifiDeviceModel ties these together: activation
 * sets it, and later reports are compared with it.
 */
#include "sdk/activator/search/JVSearchActivatorService.h"

#include "foundation/log/JVLogger.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/search/JVASActivatorBleService.h"
#include "sdk/activator/search/JVASActivatorGatewayServices.h"
#include "sdk/activator/search/JVASActivatorMeshServices.h"
#include "sdk/activator/search/JVASActivatorWifiServices.h"

namespace {

constexpr const char* kEngineLog = "JVActivatorModule";

// The class is registered under its own kClassName, and the default factory asks for the bit's
// name plus "Service", so the two must agree.
template<class Cls> void registerSearchTechnology()
{
    ClassRegistry::shared().registerClass(Cls::kClassName, Cls::kSuperclassName,
        []() -> std::shared_ptr<NSObject> { return std::make_shared<Cls>(); });
}

// The kinds one device can be reported as by two routes. Other kinds pass through the engine
// unmerged.
bool engineMergesKind(std::uint64_t kind)
{
    return kind == JVActivatorKindWifi || kind == JVActivatorKindBleWifi4 || kind == JVActivatorKindBleWifi6;
}

} // namespace

void JVSearchActivatorService::registerTechnologies()
{
    // Static linking keeps a class only when something names it.
    registerSearchTechnology<JVASActivatorAutoService>();
    registerSearchTechnology<JVASActivatorWiredService>();
    registerSearchTechnology<JVASActivatorBleService>();
    registerSearchTechnology<JVASActivatorBleMeshService>();
    registerSearchTechnology<JVASActivatorSigMeshService>();
    registerSearchTechnology<JVASActivatorSubDeviceService>();
    registerSearchTechnology<JVASActivatorEZService>();
    registerSearchTechnology<JVASActivatorHomeKitService>();
    registerSearchTechnology<JVASActivatorRouterService>();
}

std::shared_ptr<JVSearchActivatorService> JVSearchActivatorService::create(ServiceFactory factory)
{
    // Must come before initServices, because the default factory finds classes by name in the
    // registry.
    registerTechnologies();
    if (!factory)
        factory = [](const std::string& name) {
            return ClassRegistry::shared().createAs<JVASActivatorAutoService>(name);
        };
    auto engine = std::shared_ptr<JVSearchActivatorService>(new JVSearchActivatorService());
    engine->initServices(factory);
    return engine;
}

void JVSearchActivatorService::initServices(const ServiceFactory& factory)
{
    for (std::int64_t bit : JVASActivatorTechnologies()) {
        std::string name = NSStringFromJVASActivator(bit);
        auto service = factory(name + "Service");
        if (!service) {
            // A missing service does not stop creation; startActivatorService later refuses a mask
            // that contains its bit.
            JVLOG(1, kEngineLog, "no service for %s", name.c_str());
            continue;
        }
        service->setIsCustomUI(m_isCustomUI);
        m_activatorDic[name] = service;
    }
}

std::shared_ptr<JVASActivatorAutoService> JVSearchActivatorService::serviceFor(std::int64_t bit) const
{
    auto it = m_activatorDic.find(NSStringFromJVASActivator(bit));
    return it == m_activatorDic.end() ? nullptr : it->second;
}

// Sets the delegate and the custom UI flag again before each use, so a service works with the
// engine's current values. The result is null when the bit has no service.
std::shared_ptr<JVASActivatorAutoService> JVSearchActivatorService::prepared(std::int64_t bit)
{
    auto service = serviceFor(bit);
    if (service) {
        service->setDelegate(weak_from_this());
        service->setIsCustomUI(m_isCustomUI);
    }
    return service;
}

Status JVSearchActivatorService::startActivatorService(std::int64_t mask, const JVSearchActivatorConfig& config)
{
    // Valid masks are 1 to 511, any mix of the nine bits.
    if (mask <= 0 || mask >= JVASActivatorEnd)
        return std::unexpected(JVActivatorErrors::badArgument("no search technology has that mask"));
    // Everything is checked before any member changes or any service starts, so a refused call
    // leaves a running search as it was. Mask 6, for example, needs both the BLE and the BLE mesh
    // service.
    for (std::int64_t bit : JVASActivatorTechnologies())
        if ((mask & bit) && !serviceFor(bit))
            return std::unexpected(JVSearchNotAvailable(NSStringFromJVASActivator(bit)));
    std::string token;
    // An empty token is accepted and leaves m_token empty, which later keeps activeDevice from
    // starting the poll.
    if (!config.token.empty()) {
        auto cut = JVSearchListToken(config.token);
        if (!cut)
            return std::unexpected(cut.error());
        token = *cut;
    }
    // Bits add up over calls, while the config and token are those of the latest call.
    m_activatorType |= mask;
    m_config = config;
    m_token = token;
    for (std::int64_t bit : JVASActivatorTechnologies()) {
        if (!(mask & bit))
            continue;
        auto service = prepared(bit);
        // The service needs its config before the search starts. It cannot be null here, since the
        // first loop found one for each bit in the mask.
        service->setConfig(config);
        service->startSearchDevice();
    }
    return {};
}

void JVSearchActivatorService::startConfig(const JVActivatorDeviceModels& entries, std::int64_t activatorType)
{
    if (entries.empty())
        return;
    // Takes a single bit: a combination has no name, finds no service and does nothing.
    if (auto service = prepared(activatorType))
        service->startConfig(entries);
}

void JVSearchActivatorService::activeDevice(const JVActivatorDeviceModelPtr& entry)
{
    if (!entry)
        return;
    // Activating an entry of any other kind clears the remembered one, so later reports are no
    // longer matched against it.
    m_blewifiDeviceModel = entry->deviceModelType == JVActivatorKindBleWifi6 ? entry : nullptr;
    if (m_blewifiDeviceModel) {
        auto it = m_deviceDic.find(entry->uuid());
        // Two records exist only after deviceUpdate has kept both sightings: [0] is the Bluetooth
        // entry and [1] the Wi-Fi one.
        if (it != m_deviceDic.end() && it->second.size() == 2) {
            // Already on the Wi-Fi: bound through the cloud, no Bluetooth.
            if (auto autoService = prepared(JVASActivatorAuto))
                autoService->startConfig({ it->second[1] });
            return;
        }
    }
    if (auto service = prepared(entry->activatorType))
        service->activeDevice(entry);
    // Polls only if a Wi-Fi technology was started and there is a token. The three bits make 352,
    // so a search with mask 66 (2 + 64) polls and one with mask 2 does not.
    if (m_blewifiDeviceModel && (m_activatorType & (JVASActivatorEZ | JVASActivatorAuto | JVASActivatorRouter))
        && !m_token.empty()) {
        m_stopRunning = false;
        // Forgets earlier ids, so devices reported in a previous poll are reported again in this
        // one.
        m_publishedSet.clear();
        searchDevice();
    }
}

void JVSearchActivatorService::stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache)
{
    m_stopRunning = true;
    m_polling = false;
    // Makes waiting timers and answers stale. The flags alone would not do, because searchDevice
    // sets them back: a step left from generation 3 must not run on beside generation 5.
    ++m_pollGeneration;
    for (std::int64_t bit : JVASActivatorTechnologies())
        if (mask & bit)
            if (auto service = prepared(bit))
                service->stopConfig(mask, config, clearCache);
}

void JVSearchActivatorService::resetUnbindDevices(const JVActivatorDeviceModels& entries)
{
    if (entries.empty() || !entries.back())
        return;
    // The last entry's technology picks the service for the whole list.
    if (auto service = prepared(entries.back()->activatorType))
        service->resetUnbindDevices(entries);
}

void JVSearchActivatorService::activatorInitial(const std::vector<JVSearchActivatorDeviceListModel>& lists)
{
    for (const auto& list : lists)
        resetUnbindDevices(list.deviceModels);
}

void JVSearchActivatorService::getTokenSuccess(std::function<void(const std::string&)> success,
    std::function<void(const NSError&)> failure)
{
    auto service = std::make_shared<JVASActivatorAutoService>();
    // The service lives until the kit answers.
    service->getTokenSuccess([service, success](const std::string& token) { success(token); },
        [service, failure](const NSError& error) { failure(error); });
}

void JVSearchActivatorService::searchDevice()
{
    // Monotonic time keeps a change of the phone's clock from stretching or cutting the poll
    // window.
    m_startDate = Clock::current().monotonicNow();
    m_polling = true;
    m_stopRunning = false;
    pollStep(++m_pollGeneration);
}

void JVSearchActivatorService::pollStep(unsigned generation)
{
    if (generation != m_pollGeneration || m_stopRunning || !m_polling)
        return;
    // Tested only as a round begins, so an answer to a request sent just before the limit is still
    // taken.
    if (Clock::current().monotonicNow() - m_startDate > kPollWindow) {
        JVLOG(0, kEngineLog, "device list poll timed out");
        m_polling = false;
        return;
    }
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    ++m_pollRounds;
    auto weak = weak_from_this();
    // The next round is timed from the end of the last one, so requests of one run never overlap.
    // The weak pointer lets the engine go away while a timer waits.
    auto next = [weak, generation] {
        DispatchQueue::main()->after(kPollInterval, [weak, generation] {
            if (auto self = weak.lock())
                self->pollStep(generation);
        });
    };
    m_request->requestWithApiName(kListTokenApi, Value::dict({ { "token", m_token } }), "3.0",
        [weak, generation, next](const Value& answer) {
            // A late answer from a stopped or replaced run is dropped; the step that follows it
            // then ends at the generation or stop check.
            if (auto self = weak.lock(); self && self->m_pollGeneration == generation && !self->m_stopRunning)
                self->takePollAnswer(answer);
            next();
        },
        [next](const NSError&) { next(); });
}

void JVSearchActivatorService::takePollAnswer(const Value& answer)
{
    // The list form: every device with its status (1 activated, else refused).
    std::vector<std::pair<Value, bool>> items;
    // A dictionary has its devices already split into two lists. Both shapes become pairs of item
    // and activated flag, so one loop serves them.
    if (answer.isDictionary()) {
        for (const Value& item : answer["successDevices"].arrayValue())
            items.push_back({ item, true });
        for (const Value& item : answer["errorDevices"].arrayValue())
            items.push_back({ item, false });
    } else {
        for (const Value& item : answer.arrayValue())
            items.push_back({ item, item["status"].intValue() == 1 });
    }
    for (const auto& [item, activated] : items) {
        std::string devId = item["id"].isNil() ? item["devId"].stringValue() : item["id"].stringValue();
        // The cloud repeats devices from round to round; insert returns false for an id already
        // seen, so each is handled once per run.
        if (!m_publishedSet.insert(devId).second)
            continue;
        std::shared_ptr<JarvoSmartDeviceModel> device;
        std::optional<NSError> error;
        if (activated) {
            device = JarvoSmartDeviceModel::fromJSON(item);
            if (!device)
                continue;
            device->setDevId(devId);
            // Keeps the fields the record already carries and adds the token to them, starting
            // from an empty dictionary when there are none.
            Value origin = device->originJson().isDictionary() ? device->originJson() : Value::dict();
            origin.set("token", m_token);
            device->setOriginJson(origin);
        } else {
            // A refused device is built by hand from the few fields needed to show it, together
            // with its error.
            device = std::make_shared<JarvoSmartDeviceModel>();
            device->setDevId(devId);
            device->setUuid(item["uuid"].stringValue());
            device->setIconUrl(item["iconUrl"].stringValue());
            device->setName(item["name"].stringValue());
            device->setOriginJson(Value::dict({ { "token", m_token } }));
            error = jvsdk_errorWithCodeString(item["errorCode"].stringValue(), item["errorMsg"].stringValue());
        }
        pollReport(device, error);
    }
}

void JVSearchActivatorService::pollReport(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::optional<NSError>& error)
{
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = JVActivatorKindWifi;
    entry->activatorType = JVASActivatorAuto;
    entry->deviceModel = device;
    entry->name = device->name();
    entry->iconUrl = device->iconUrl();
    entry->error = error;
    // Goes in by the same door as the services' reports, so a polled device is merged with its
    // Bluetooth sighting.
    deviceUpdate(entry);
}

std::shared_ptr<JVSearchActivatorDelegate> JVSearchActivatorService::delegateFor(JVSearchActivatorOp op) const
{
    auto delegate = m_delegate.lock();
    // Null when the delegate is gone or does not answer this report. The returned pointer keeps
    // the receiver alive during the call.
    return delegate && delegate->respondsTo(op) ? delegate : nullptr;
}

void JVSearchActivatorService::deviceUpdate(const JVActivatorDeviceModelPtr& entry)
{
    if (!entry)
        return;
    std::string uuid = entry->uuid();
    // Without a uuid there is nothing to merge by, so such an entry is passed on every time.
    if (!engineMergesKind(entry->deviceModelType) || uuid.empty()) {
        if (auto delegate = delegateFor(JVSearchActivatorOp::DeviceUpdate))
            delegate->deviceUpdate(entry);
        return;
    }
    auto it = m_deviceDic.find(uuid);
    if (it == m_deviceDic.end()) {
        m_deviceDic[uuid] = { entry };
        if (auto delegate = delegateFor(JVSearchActivatorOp::DeviceUpdate))
            delegate->deviceUpdate(entry);
        return;
    }
    // The latest stored record. Once that is a Wi-Fi one, further reports for the uuid are dropped
    // below.
    auto first = it->second.back();
    bool firstOverBluetooth = first->deviceModelType == JVActivatorKindBleWifi4
        || first->deviceModelType == JVActivatorKindBleWifi6;
    // Only Bluetooth first and Wi-Fi second goes on from here. A repeated Bluetooth sighting, or
    // Bluetooth after Wi-Fi, is ignored.
    if (!firstOverBluetooth || entry->deviceModelType != JVActivatorKindWifi)
        return;
    if (m_blewifiDeviceModel && m_blewifiDeviceModel->bleAdvModel && m_blewifiDeviceModel->bleAdvModel->uuid == uuid) {
        // The device being given Wi-Fi is already on it: bind it instead.
        if (auto autoService = prepared(JVASActivatorAuto))
            autoService->startConfig({ entry });
        // Stops the service directly rather than through the engine's stopConfig, so the poll's
        // own flags stay untouched.
        if (auto ble = prepared(m_blewifiDeviceModel->activatorType))
            ble->stopConfig(m_blewifiDeviceModel->activatorType, m_config, false);
        return;
    }
    if (m_noNeedChangeDeviceStatus) {
        // Keeps both records unchanged, which is the pair activeDevice looks for.
        it->second = { first, entry };
        return;
    }
    // Rewrites the found entry in place, so everyone holding the pointer sees the Wi-Fi record;
    // its name and icon stay those of the Bluetooth report.
    first->activatorType = entry->activatorType;
    first->deviceModel = entry->deviceModel;
    first->deviceModelType = JVActivatorKindWifi;
    first->error = entry->error;
}

void JVSearchActivatorService::activatorAction_deviceModel(std::uint64_t action, const JVActivatorDeviceModelPtr& entry)
{
    if (auto delegate = delegateFor(JVSearchActivatorOp::ActionDeviceModel))
        delegate->activatorAction_deviceModel(action, entry);
}

void JVSearchActivatorService::searchActivator_didReceiveDevice_error(JVDeviceActivatorProtocol* service,
    const JVActivatorDeviceModelPtr& entry, const std::optional<NSError>& error)
{
    if (auto delegate = delegateFor(JVSearchActivatorOp::DidReceiveDevice))
        delegate->searchActivator_didReceiveDevice_error(service, entry, error);
}

void JVSearchActivatorService::activatorAction_deviceModels(std::uint64_t action, const JVActivatorDeviceModels& entries)
{
    if (auto delegate = delegateFor(JVSearchActivatorOp::ActionDeviceModels))
        delegate->activatorAction_deviceModels(action, entries);
}

void JVSearchActivatorService::searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol* service,
    const JVActivatorDeviceModels& entries, const std::optional<NSError>& error)
{
    JVActivatorDeviceModels reported = entries;
    // Applies to a lone result that came by a route other than BLE but carries the uuid advertised
    // by the device being activated.
    if (entries.size() == 1 && entries.front() && m_blewifiDeviceModel && m_blewifiDeviceModel->bleAdvModel
        && entries.front()->activatorType != JVASActivatorBle
        && entries.front()->uuid() == m_blewifiDeviceModel->bleAdvModel->uuid) {
        // The caller gets its own BLE+Wi-Fi entry back with the bound record.
        const auto& result = entries.front();
        m_blewifiDeviceModel->deviceModel = result->deviceModel;
        m_blewifiDeviceModel->deviceStatus = result->deviceStatus;
        m_blewifiDeviceModel->error = result->error;
        // Forgets the sightings, so the next report of this uuid counts as a new device.
        m_deviceDic.erase(m_blewifiDeviceModel->bleAdvModel->uuid);
        reported = { m_blewifiDeviceModel };
    }
    // Compares pointers, so it holds both for the entry swapped in above and for the same entry
    // reported by its own service. Success or error, the poll has no more to wait for.
    if (reported.size() == 1 && m_blewifiDeviceModel && reported.front() == m_blewifiDeviceModel) {
        m_stopRunning = true;
        m_polling = false;
    }
    // The service and the error are passed on as they came, even when the entry was swapped.
    if (auto delegate = delegateFor(JVSearchActivatorOp::DidReceiveDevices))
        delegate->searchActivator_didReceiveDevices_error(service, reported, error);
}

void JVSearchActivatorService::activatorAction_actionStatus_deviceModels(std::uint64_t action, std::uint64_t status,
    const JVActivatorDeviceModels& entries)
{
    // Passed on unchanged, and dropped when no receiver answers it.
    if (auto delegate = delegateFor(JVSearchActivatorOp::ActionStatusDeviceModels))
        delegate->activatorAction_actionStatus_deviceModels(action, status, entries);
}
