#include "sdk/activator/JarvoSmartAutoActivator.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/JVRegisterString.h"
#include "sdk/activator/JarvoSmartDiscovery.h"
#include "sdk/device/Service/JVHomeCacheService.h"

std::shared_ptr<JarvoSmartAutoActivator> JarvoSmartAutoActivator::sharedInstance()
{
    static std::shared_ptr<JarvoSmartAutoActivator> instance(new JarvoSmartAutoActivator());
    return instance;
}

std::vector<std::shared_ptr<JarvoSmartDeviceModel>> JarvoSmartAutoActivator::autoActiveSupportedDeviceListWithHomeId(
    std::int64_t homeId)
{
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> helpers;
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId))
        if (device && device->isOnline() && (device->attribute() & 1u))
            helpers.push_back(device);
    return helpers;
}

void JarvoSmartAutoActivator::reset()
{
    stopDiscover();
    m_delegate.reset();
    m_request.reset();
}

void JarvoSmartAutoActivator::getTokenWithHomeId(std::int64_t homeId, std::function<void(const std::string&)> success,
    Failure failure)
{
    JarvoSmartDiscovery discovery;
    discovery.setRequest(m_request);
    discovery.getTokenWithHomeId(homeId, std::move(success), std::move(failure));
}

void JarvoSmartAutoActivator::startDiscoverWithDevIds(const std::vector<std::string>& devIds, const std::string& token,
    double timeout, Success success, Failure failure)
{
    stopDiscover();
    if (timeout <= 0)
        timeout = 120;
    if (devIds.empty() || !JVRegisterString::parse(token)) {
        DispatchQueue::main()->async([failure] {
            if (failure)
                failure(JVActivatorErrors::badArgument("helper devices and a pairing token are needed"));
        });
        return;
    }
    auto run = std::make_shared<JVAssistedDiscoveryRun>(kAssistProtocol, Value::dict());
    m_run = run;
    std::weak_ptr<JarvoSmartAutoActivator> weak = weak_from_this();
    std::weak_ptr<JVAssistedDiscoveryRun> weakRun = run;
    run->start(devIds, token, timeout, m_request,
        [weak, weakRun](const JVPollDeviceService::Update& update) {
            auto self = weak.lock();
            if (!self || !self->m_run || self->m_run != weakRun.lock())
                return;
            if (!update.device)
                self->stopDiscover();
            if (auto delegate = self->m_delegate.lock(); delegate && delegate->respondsToDidReceiveAutoConfigDevice())
                delegate->autoActivator_didReceiveAutoConfigDevice_error(*self, update.device, update.error);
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

void JarvoSmartAutoActivator::stopDiscover()
{
    if (auto run = std::exchange(m_run, nullptr))
        run->stop();
}

void JarvoSmartAutoActivator::bindDeviceWithHomeId(std::int64_t homeId, const std::vector<std::string>& devIds,
    Success success, Failure failure)
{
    JarvoSmartDiscovery discovery;
    discovery.setRequest(m_request);
    discovery.bindDeviceWithHomeId(homeId, devIds, std::move(success), std::move(failure));
}
