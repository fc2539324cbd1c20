#include "sdk/activator/JarvoSmartAutoActivator.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/JVRegisterString.h"
#include "sdk/activator/JarvoSmartDiscovery.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"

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

void JarvoSmartAutoActivator::order(const std::vector<std::string>& devIds, const std::string& token, double seconds,
    std::function<void(std::optional<NSError>)> done)
{
    // One answer for all helpers: the first failure, or success once all took it.
    struct Tally {
        std::size_t left;
        bool answered { false };
    };
    auto tally = std::make_shared<Tally>(Tally { devIds.size() });
    for (const auto& devId : devIds) {
        Value body = Value::dict({ { "duration", static_cast<std::int64_t>(seconds) } });
        if (seconds > 0)
            body.set("token", token);
        JVMessageHandleService::sharedInstance()->publishMessage(body, devId, kAssistProtocol,
            [tally, done] {
                if (--tally->left == 0 && !tally->answered) {
                    tally->answered = true;
                    if (done)
                        done(std::nullopt);
                }
            },
            [tally, done](const NSError& error) {
                if (!tally->answered) {
                    tally->answered = true;
                    if (done)
                        done(error);
                }
            });
    }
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
    unsigned run = m_run;
    m_helpers = devIds;
    std::weak_ptr<JarvoSmartAutoActivator> weak = weak_from_this();
    m_poll = JVPollDeviceService::create();
    if (m_request)
        m_poll->setRequest(m_request);
    m_poll->setHandler([weak, run](const JVPollDeviceService::Update& update) {
        auto self = weak.lock();
        if (!self || self->m_run != run)
            return;
        if (!update.device)
            self->stopDiscover();
        if (auto delegate = self->m_delegate.lock(); delegate && delegate->respondsToDidReceiveAutoConfigDevice())
            delegate->autoActivator_didReceiveAutoConfigDevice_error(*self, update.device, update.error);
    });
    m_poll->startDiscoverWithRegisterString(token, timeout);
    order(devIds, token, timeout, [weak, run, success, failure](std::optional<NSError> error) {
        auto self = weak.lock();
        if (error && self && self->m_run == run)
            self->stopDiscover();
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
    ++m_run;
    if (auto poll = std::exchange(m_poll, nullptr)) {
        poll->stopConfigWiFi();
        order(std::exchange(m_helpers, {}), {}, 0, nullptr);
    }
}

void JarvoSmartAutoActivator::bindDeviceWithHomeId(std::int64_t homeId, const std::vector<std::string>& devIds,
    Success success, Failure failure)
{
    JarvoSmartDiscovery discovery;
    discovery.setRequest(m_request);
    discovery.bindDeviceWithHomeId(homeId, devIds, std::move(success), std::move(failure));
}
