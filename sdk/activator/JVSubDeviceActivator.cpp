#include "sdk/activator/JVSubDeviceActivator.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/base/mqtt/JarvoSmartMQTTLinkWaiter.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVMessageHandleService.h"

std::shared_ptr<JVSubDeviceActivator> JVSubDeviceActivator::start(const std::string& gwId, double timeout,
    Handler handler, std::shared_ptr<JarvoSmartRequest> request)
{
    auto run = std::shared_ptr<JVSubDeviceActivator>(new JVSubDeviceActivator());
    run->m_gwId = gwId;
    run->m_timeout = timeout <= 0 ? 100 : timeout;
    run->m_handler = std::move(handler);
    run->m_request = request ? std::move(request) : std::make_shared<JarvoSmartRequest>();
    run->m_running = true;
    if (gwId.empty()) {
        DispatchQueue::main()->async([weak = run->weak_from_this()] {
            if (auto self = weak.lock())
                self->finish(Update { nullptr, JVActivatorErrors::badArgument("no gateway"), {} });
        });
        return run;
    }
    DispatchQueue::main()->after(run->m_timeout, [weak = run->weak_from_this()] {
        auto self = weak.lock();
        if (!self || !self->m_running)
            return;
        if (self->m_found)
            self->finish(std::nullopt);
        else
            self->finish(Update { nullptr, JVActivatorErrors::timeout(), {} });
    });
    // What the gateway has before any join counts as old.
    run->askList(true);
    return run;
}

void JVSubDeviceActivator::stop()
{
    if (!m_running)
        return;
    m_running = false;
    // A gateway never opened needs no closing order.
    if (m_linkWaiter) {
        jvDeviceKitChannel()->removeDelegate(m_linkWaiter);
        m_linkWaiter.reset();
        return;
    }
    permitJoin(0, false);
}

void JVSubDeviceActivator::finish(std::optional<Update> last)
{
    if (!m_running)
        return;
    stop();
    if (last && m_handler)
        m_handler(*last);
}

void JVSubDeviceActivator::askList(bool first)
{
    std::weak_ptr<JVSubDeviceActivator> weak = weak_from_this();
    m_request->requestWithApiName(kListApi, Value::dict({ { "meshId", m_gwId } }), "1.1",
        [weak, first](const Value& list) {
            if (auto self = weak.lock(); self && self->m_running)
                self->takeList(list, first);
        },
        [weak, first](const NSError& error) {
            auto self = weak.lock();
            if (!self || !self->m_running)
                return;
            // Without the first list nothing could tell old from new.
            if (first) {
                self->finish(Update { nullptr, error, {} });
                return;
            }
            DispatchQueue::main()->after(JVPollDeviceService::kInterval, [weak] {
                if (auto me = weak.lock(); me && me->m_running)
                    me->askList(false);
            });
        });
}

void JVSubDeviceActivator::takeList(const Value& list, bool first)
{
    for (const Value& entry : list.arrayValue()) {
        std::string devId = entry["devId"].stringValue();
        if (devId.empty() || !m_known.insert(devId).second || first)
            continue;
        m_found = true;
        if (m_handler)
            m_handler(Update { JarvoSmartDeviceModel::fromJSON(entry), std::nullopt, {} });
        if (!m_running)
            return;
    }
    if (first)
        openWhenLinked();
    if (!m_running)
        return;
    DispatchQueue::main()->after(JVPollDeviceService::kInterval, [weak = weak_from_this()] {
        if (auto self = weak.lock(); self && self->m_running)
            self->askList(false);
    });
}

void JVSubDeviceActivator::permitJoin(double seconds, bool reportFailure)
{
    std::weak_ptr<JVSubDeviceActivator> weak = weak_from_this();
    JVMessageHandleService::sharedInstance()->publishMessage(
        Value::dict({ { "gwId", m_gwId }, { "duration", static_cast<std::int64_t>(seconds) } }), m_gwId,
        kPermitJoinProtocol, [] {},
        [weak, reportFailure](const NSError& error) {
            if (!reportFailure)
                return;
            if (auto self = weak.lock())
                self->finish(Update { nullptr, error, {} });
        });
}

void JVSubDeviceActivator::openWhenLinked()
{
    auto channel = jvDeviceKitChannel();
    if (channel->isConnected()) {
        permitJoin(m_timeout, true);
        return;
    }
    std::weak_ptr<JVSubDeviceActivator> weak = weak_from_this();
    m_linkWaiter = std::make_shared<JarvoSmartMQTTLinkWaiter>([weak] {
        if (auto self = weak.lock())
            self->linkUp();
    });
    channel->addDelegate(m_linkWaiter);
    std::uint64_t wait = ++m_linkWaits;
    DispatchQueue::main()->after(kLinkWait, [weak, wait] {
        if (auto self = weak.lock())
            self->linkWaitEnded(wait);
    });
    // It may have come up between the check and the registration.
    if (channel->isConnected())
        linkUp();
}

void JVSubDeviceActivator::linkUp()
{
    if (!m_linkWaiter || !m_running)
        return;
    jvDeviceKitChannel()->removeDelegate(m_linkWaiter);
    m_linkWaiter.reset();
    permitJoin(m_timeout, true);
}

void JVSubDeviceActivator::linkWaitEnded(std::uint64_t wait)
{
    if (wait != m_linkWaits || !m_linkWaiter || !m_running)
        return;
    jvDeviceKitChannel()->removeDelegate(m_linkWaiter);
    m_linkWaiter.reset();
    // Sent anyway: the channel answers a link still down with its own error.
    permitJoin(m_timeout, true);
}
