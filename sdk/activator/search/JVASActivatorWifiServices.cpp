/*
 * Drives three device searches that share one shape: a start call hands work to a kit object or an
 * installed provider, callbacks turn what was found into entries, and a later config call adds the
 * chosen entries and reports through activateResult or failEntries. The two Wi-Fi searches create
 * their kit on first use and keep it, so the search, the bind and the stop act on the same object.
 * Callbacks hold the service weakly and do nothing once it is gone. A stop acts only if the mask
 * holds that service's bit.
 */
#include "sdk/activator/search/JVASActivatorWifiServices.h"

#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(JVASActivatorEZService);
JV_REGISTER_CLASS(JVASActivatorRouterService);
JV_REGISTER_CLASS(JVASActivatorHomeKitService);

namespace {
constexpr const char* kWifiSearchLog = "JVActivatorModule";
}

// Creates the kit on the first call and returns the same one afterwards. There is no lock, so
// calls must stay on the service's one thread.
std::shared_ptr<JarvoSmartDiscovery> JVASActivatorEZService::discovery()
{
    if (!m_discovery)
        m_discovery = std::make_shared<JarvoSmartDiscovery>();
    return m_discovery;
}

void JVASActivatorEZService::startSearchDevice()
{
    JVLOG(0, kWifiSearchLog, "EZ discovery starts");
    auto kit = discovery();
    // The delegate is set before discovery starts, so no early device is missed. It has to be set
    // on every search because stopConfig clears it.
    kit->setDelegate(std::dynamic_pointer_cast<JarvoSmartDiscoveryDelegate>(shared_from_this()));
    auto weak = weakFromThis<JVASActivatorEZService>();
    auto failed = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->showError(error);
    };
    // Name and password are copied now because the token may arrive later; the search then uses
    // the values it began with even if m_config has changed.
    std::string ssid = m_config.ssid;
    std::string password = m_config.password;
    // A token already in the configuration starts discovery at once. Otherwise one is requested
    // for the current home first, and a failure of either step ends in showError.
    if (!m_config.token.empty()) {
        kit->startDiscoveryWithSsid(ssid, password, m_config.token, kDiscoverySeconds, [] {}, failed);
        return;
    }
    kit->getTokenWithHomeId(currentHomeId(),
        [weak, ssid, password, failed](const std::string& token) {
            if (auto self = weak.lock())
                self->discovery()->startDiscoveryWithSsid(ssid, password, token, kDiscoverySeconds, [] {}, failed);
        },
        failed);
}

void JVASActivatorEZService::discovery_didDiscoveryDevice_error(JarvoSmartDiscovery& discovery,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    // The token lets a reset undo the device when nobody adds it.
    if (device && !discovery.pollToken().empty()) {
        // Other keys of the device's JSON are kept. Anything that is not a dictionary is replaced
        // by a new one, which then holds only the token. This happens before foundRecord, so the
        // device is passed on with its token.
        Value origin = device->originJson().isDictionary() ? device->originJson() : Value::dict();
        origin.set("token", discovery.pollToken());
        device->setOriginJson(origin);
    }
    foundRecord(device, error, false);
}

void JVASActivatorEZService::startConfig(const JVActivatorDeviceModels& entries)
{
    if (m_activatorType != JVASActivatorEZ || entries.empty())
        return;
    auto split = JVSearchBindSplit::of(entries, false);
    // With nothing to bind, the kit is not called and the entries are reported straight away
    // without an overall error; an error stored on an entry stays there.
    if (split.bindIds.empty()) {
        activateResult(entries, std::nullopt);
        return;
    }
    auto weak = weakFromThis<JVASActivatorEZService>();
    discovery()->bindDeviceWithHomeId(currentHomeId(), split.bindIds,
        [weak, entries] {
            if (auto self = weak.lock()) {
                // Bound despite an earlier error: the bind decides.
                for (const auto& entry : entries)
                    if (entry && !entry->isRefused())
                        entry->error.reset();
                self->activateResult(entries, std::nullopt);
            }
        },
        [weak, entries](const NSError& error) {
            if (auto self = weak.lock())
                self->activateResult(entries, error);
        });
}

void JVASActivatorEZService::stopConfig(std::int64_t mask, const JVSearchActivatorConfig&, bool)
{
    // The mask may name several technologies: 288 is 32 + 256, so it stops this search and the
    // router one but not HomeKit (128). Testing m_discovery directly avoids creating a kit just to
    // stop it.
    if (!(mask & JVASActivatorEZ) || !m_discovery)
        return;
    JVLOG(0, kWifiSearchLog, "EZ discovery stops");
    // Detaching first keeps a device that arrives during the stop from reaching this service.
    m_discovery->setDelegate({});
    m_discovery->stopDiscovery();
}

std::shared_ptr<JarvoSmartRouterActivator> JVASActivatorRouterService::routerActivator()
{
    if (!m_routerActivator)
        m_routerActivator = std::make_shared<JarvoSmartRouterActivator>();
    return m_routerActivator;
}

void JVASActivatorRouterService::startSearchDevice()
{
    auto kit = routerActivator();
    auto routers = kit->autoActiveRouterDeviceListWithHomeId(currentHomeId());
    // A home without usable routers ends the search quietly: no delegate is set and no error is
    // shown.
    if (routers.empty())
        return;
    std::vector<std::string> ids;
    for (const auto& router : routers)
        ids.push_back(router->devId());
    JVLOG(0, kWifiSearchLog, "router-assisted discovery through %zu routers", ids.size());
    kit->setDelegate(std::dynamic_pointer_cast<JarvoSmartRouterActivatorDelegate>(shared_from_this()));
    auto weak = weakFromThis<JVASActivatorRouterService>();
    auto failed = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->showError(error);
    };
    // Unlike the EZ search, no token is fetched here; without a configured one, the kit's overload
    // that takes none is used.
    if (!m_config.token.empty())
        kit->startDiscoverRouterWithDevIds(ids, m_config.token, 0, kDiscoverySeconds, [] {}, failed);
    else
        kit->startDiscoverRouterWithDevIds(ids, 0, kDiscoverySeconds, [] {}, failed);
}

void JVASActivatorRouterService::routerActivator_didReceiveAutoConfigDevice_error(JarvoSmartRouterActivator&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    foundRecord(device, error, true);
}

void JVASActivatorRouterService::startConfig(const JVActivatorDeviceModels& entries)
{
    if (m_activatorType != JVASActivatorRouter || entries.empty())
        return;
    auto split = JVSearchBindSplit::of(entries, false);
    if (split.bindIds.empty()) {
        activateResult(entries, std::nullopt);
        return;
    }
    auto weak = weakFromThis<JVASActivatorRouterService>();
    routerActivator()->bindDeviceWithHomeId(currentHomeId(), split.bindIds,
        [weak, entries] {
            // Entry errors are left as they are here, whereas a successful EZ bind clears them.
            if (auto self = weak.lock())
                self->activateResult(entries, std::nullopt);
        },
        [weak, entries](const NSError& error) {
            if (auto self = weak.lock())
                self->activateResult(entries, error);
        });
}

void JVASActivatorRouterService::stopConfig(std::int64_t mask, const JVSearchActivatorConfig&, bool)
{
    if (!(mask & JVASActivatorRouter) || !m_routerActivator)
        return;
    JVLOG(0, kWifiSearchLog, "router-assisted discovery stops");
    m_routerActivator->setDelegate({});
    m_routerActivator->stopDiscover();
}

void JVASActivatorHomeKitService::startSearchDevice()
{
    auto provider = JVSearchActivatorEnvironment::current().homeKit;
    if (!provider)
        return;
    auto weak = weakFromThis<JVASActivatorHomeKitService>();
    // The provider may call this once per accessory; each call makes a new entry, and a null
    // accessory is ignored.
    provider->startSearchHomekitDevice([weak](const std::shared_ptr<JVHomekitDevice>& accessory) {
        auto self = weak.lock();
        if (!self || !accessory)
            return;
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModelType = JVActivatorKindHomeKit;
        entry->homekitDevice = accessory;
        entry->name = accessory->name();
        entry->iconUrl = accessory->icon();
        entry->activatorType = JVASActivatorHomeKit;
        self->reportFound(entry);
    });
}

void JVASActivatorHomeKitService::startConfig(const JVActivatorDeviceModels& entries)
{
    if (entries.empty())
        return;
    auto provider = JVSearchActivatorEnvironment::current().homeKit;
    if (!provider) {
        failEntries(entries, JVSearchNotAvailable("HomeKit pairing"));
        return;
    }
    // One accessory is paired per call: the last entry is used, and the results below name that
    // entry alone.
    auto last = entries.back();
    if (!last || !last->homekitDevice) {
        failEntries({ last }, JVSearchCommonError());
        return;
    }
    auto weak = weakFromThis<JVASActivatorHomeKitService>();
    provider->configJarvoSmartHomeKitDevice(last->homekitDevice, kConfigSeconds, currentHomeId(),
        [weak, last](std::shared_ptr<JarvoSmartDeviceModel> device) {
            if (auto self = weak.lock()) {
                // The paired device is stored before the result goes out, so whoever receives the
                // entry finds its deviceModel filled.
                last->deviceModel = std::move(device);
                self->activateResult({ last }, std::nullopt);
            }
        },
        [weak, last](const NSError& error) {
            if (auto self = weak.lock())
                self->activateResult({ last }, error);
        });
}

void JVASActivatorHomeKitService::stopConfig(std::int64_t mask, const JVSearchActivatorConfig&, bool clearCache)
{
    if (!(mask & JVASActivatorHomeKit))
        return;
    // Without clearCache the provider's displayed accessories are left in place.
    if (auto provider = JVSearchActivatorEnvironment::current().homeKit; provider && clearCache)
        provider->clearDisplayHomekitDevices();
}

// The entries only decide whether anything happens: an empty list does nothing, while any other
// clears the provider's whole displayed list, not just the accessories passed in.
void JVASActivatorHomeKitService::resetUnbindDevices(const JVActivatorDeviceModels& entries)
{
    if (entries.empty())
        return;
    if (auto provider = JVSearchActivatorEnvironment::current().homeKit)
        provider->clearDisplayHomekitDevices();
}
