/*
 * Asks the routers of a home to admit new devices and passes what their run reports to a weakly
 * held delegate. Both start forms end the current run first; the one without a token fetches one,
 * then goes on through the other. Late callbacks are told apart by the run object or by a
 * generation number, so reports of an earlier run no longer reach the delegate. Binding is a
 * separate step that needs no running discovery.
 */
#include "sdk/activator/JarvoSmartRouterActivator.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/JVRegisterString.h"
#include "sdk/activator/JarvoSmartDiscovery.h"
#include "sdk/device/Service/JVHomeCacheService.h"

JarvoSmartRouterActivator::~JarvoSmartRouterActivator()
{
    // The routers would admit devices for nobody until their order ran out.
    stopDiscover();
}

std::vector<std::shared_ptr<JarvoSmartDeviceModel>> JarvoSmartRouterActivator::autoActiveRouterDeviceListWithHomeId(
    std::int64_t homeId) const
{
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> routers;
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId))
        if (device && device->isOnline() && device->attributeIsSupport(kRouterAttributeBit))
            routers.push_back(device);
    return routers;
}

void JarvoSmartRouterActivator::startDiscoverRouterWithDevIds(const std::vector<std::string>& devIds,
    const std::string& token, std::int64_t type, double timeout, Success success, Failure failure)
{
    // Comes before the argument checks, so even a start that then fails has ended the earlier run.
    stopDiscover();
    if (timeout <= 0)
        timeout = kDefaultTimeout;
    if (devIds.empty() || !JVRegisterString::parse(token)) {
        // Queued rather than called here, so a caller on the main queue gets control back before
        // its block runs.
        DispatchQueue::main()->async([failure] {
            if (failure)
                failure(JVActivatorErrors::badArgument("routers and a pairing token are needed"));
        });
        return;
    }
    auto run = std::make_shared<JVAssistedDiscoveryRun>(kRouterProtocol, Value::dict({ { "type", type } }));
    // Stored before the start, because the update block drops whatever does not match m_run.
    m_run = run;
    std::weak_ptr<JarvoSmartRouterActivator> weak = weak_from_this();
    std::weak_ptr<JVAssistedDiscoveryRun> weakRun = run;
    run->start(devIds, token, timeout, m_request,
        [weak, weakRun](const JVPollDeviceService::Update& update) {
            auto self = weak.lock();
            // The null test is needed besides the comparison: with m_run empty and the run already
            // destroyed, both sides would be null and count as equal.
            if (!self || !self->m_run || self->m_run != weakRun.lock())
                return;
            // An update without a device closes the run. The stop comes before the delegate call,
            // so a new run started from the delegate is not ended here.
            if (!update.device)
                self->stopDiscover();
            if (auto delegate = self->m_delegate.lock(); delegate && delegate->respondsToDidReceiveRouterConfigDevice())
                delegate->routerActivator_didReceiveAutoConfigDevice_error(*self, update.device, update.error);
        },
        [success, failure](std::optional<NSError> error) {
            if (error) {
                if (failure)
                    failure(*error);
            } else if (success) {
                success();
            }
        });
}

void JarvoSmartRouterActivator::startDiscoverRouterWithDevIds(const std::vector<std::string>& devIds,
    std::int64_t type, double timeout, Success success, Failure failure)
{
    stopDiscover();
    // The routers' home is where the devices they bring are meant to go.
    std::int64_t homeId = 0;
    // Only the first router decides the home; 0 counts as no home.
    if (!devIds.empty())
        if (auto router = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devIds.front()))
            homeId = router->homeId();
    if (devIds.empty() || homeId == 0) {
        DispatchQueue::main()->async([failure] {
            if (failure)
                failure(JVActivatorErrors::badArgument("routers of a home are needed"));
        });
        return;
    }
    // Read after stopDiscover has raised it. If that made it 1, another start or stop while the
    // token is on its way makes it 2, and the token block fails instead of starting.
    unsigned generation = m_generation;
    std::weak_ptr<JarvoSmartRouterActivator> weak = weak_from_this();
    JarvoSmartDiscovery discovery;
    discovery.setRequest(m_request);
    discovery.getTokenWithHomeId(homeId,
        [weak, generation, devIds, type, timeout, success, failure](const std::string& token) {
            auto self = weak.lock();
            if (!self || self->m_generation != generation) {
                // Stopped meanwhile: the start still ends once.
                if (failure)
                    failure(JVActivatorErrors::badArgument("the router discovery was stopped"));
                return;
            }
            self->startDiscoverRouterWithDevIds(devIds, token, type, timeout, success, failure);
        },
        failure);
}

void JarvoSmartRouterActivator::stopDiscover()
{
    ++m_generation;
    // m_run is emptied before the run is stopped, so a repeated call only raises the generation.
    if (auto run = std::exchange(m_run, nullptr))
        run->stop();
}

void JarvoSmartRouterActivator::bindDeviceWithHomeId(std::int64_t homeId, const std::vector<std::string>& devIds,
    Success success, Failure failure)
{
    JarvoSmartDiscovery discovery;
    discovery.setRequest(m_request);
    discovery.bindDeviceWithHomeId(homeId, devIds, std::move(success), std::move(failure));
}
