#include "sdk/activator/JVAssistedDiscoveryRun.h"

#include "sdk/device/Service/JVMessageHandleService.h"

JVAssistedDiscoveryRun::~JVAssistedDiscoveryRun()
{
    // No orders from a destructor: it may run at exit, after the channel.
    if (m_poll)
        m_poll->stopConfigWiFi();
}

void JVAssistedDiscoveryRun::order(const std::vector<std::string>& devIds, const std::string& token, double seconds,
    Done done)
{
    // One answer for all devices: the first failure, or success once all took it.
    struct Tally {
        std::size_t left;
        bool answered { false };
    };
    auto tally = std::make_shared<Tally>(Tally { devIds.size() });
    for (const auto& devId : devIds) {
        Value body = seconds > 0 && m_extra.isDictionary() ? m_extra : Value::dict();
        body.set("duration", static_cast<std::int64_t>(seconds));
        if (seconds > 0)
            body.set("token", token);
        JVMessageHandleService::sharedInstance()->publishMessage(body, devId, m_protocol,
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

void JVAssistedDiscoveryRun::start(const std::vector<std::string>& devIds, const std::string& registerString,
    double seconds, std::shared_ptr<JarvoSmartRequest> request, JVPollDeviceService::Handler handler, Done done)
{
    stop();
    m_devices = devIds;
    auto poll = JVPollDeviceService::create();
    m_poll = poll;
    if (request)
        poll->setRequest(std::move(request));
    poll->setHandler(std::move(handler));
    poll->startDiscoverWithRegisterString(registerString, seconds);
    std::weak_ptr<JVAssistedDiscoveryRun> weak = weak_from_this();
    std::weak_ptr<JVPollDeviceService> weakPoll = poll;
    order(devIds, registerString, seconds, [weak, weakPoll, done](std::optional<NSError> error) {
        auto self = weak.lock();
        // A refusal ends this run only, not one started after it.
        if (error && self && self->m_poll && self->m_poll == weakPoll.lock())
            self->stop();
        if (done)
            done(std::move(error));
    });
}

void JVAssistedDiscoveryRun::stop()
{
    // A stopped poll reports nothing more (the handler may be running now).
    if (auto poll = std::exchange(m_poll, nullptr)) {
        poll->stopConfigWiFi();
        order(std::exchange(m_devices, {}), {}, 0, nullptr);
    }
}
