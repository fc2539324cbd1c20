#include "sdk/activator/JVPollDeviceService.h"

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/JVRegisterString.h"

std::shared_ptr<JVPollDeviceService> JVPollDeviceService::create()
{
    return std::shared_ptr<JVPollDeviceService>(new JVPollDeviceService());
}

void JVPollDeviceService::startDiscoverWithRegisterString(const std::string& registerString, double timeout)
{
    if (timeout <= 0)
        timeout = 100;
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    ++m_generation;
    m_token = JVRegisterString::tokenOf(registerString);
    m_running = true;
    m_succeeded = false;
    m_rounds = 0;
    m_seen.clear();
    unsigned generation = m_generation;
    DispatchQueue::main()->after(timeout, [weak = weak_from_this(), generation] {
        if (auto self = weak.lock(); self && self->m_running && self->m_generation == generation)
            self->timeoutAction();
    });
    scheduleRound(kInterval);
}

void JVPollDeviceService::stopConfigWiFi()
{
    ++m_generation;
    m_running = false;
}

void JVPollDeviceService::scheduleRound(double delay)
{
    unsigned generation = m_generation;
    DispatchQueue::main()->after(delay, [weak = weak_from_this(), generation] {
        if (auto self = weak.lock(); self && self->m_running && self->m_generation == generation)
            self->round();
    });
}

void JVPollDeviceService::round()
{
    ++m_rounds;
    unsigned generation = m_generation;
    auto weak = weak_from_this();
    auto next = [weak, generation] {
        if (auto self = weak.lock(); self && self->m_running && self->m_generation == generation)
            self->scheduleRound(kInterval);
    };
    m_request->requestWithApiName(kApiName, Value::dict({ { "token", m_token } }), "3.0",
        [weak, generation, next](const Value& result) {
            if (auto self = weak.lock(); self && self->m_running && self->m_generation == generation)
                self->takeAnswer(result);
            next();
        },
        [next](const NSError&) { next(); });
}

void JVPollDeviceService::takeAnswer(const Value& list)
{
    unsigned generation = m_generation;
    for (const Value& entry : list.arrayValue()) {
        std::string key = entry["devId"].stringValue();
        if (key.empty())
            key = "uuid:" + entry["uuid"].stringValue();
        if (key == "uuid:" || !m_seen.insert(key).second)
            continue;
        Update update;
        update.token = m_token;
        update.device = JarvoSmartDeviceModel::fromJSON(entry);
        if (entry["status"].intValue() != 1)
            update.error = jvsdk_errorWithCodeString(entry["errorCode"].stringValue(), entry["errorMsg"].stringValue());
        else
            m_succeeded = true;
        report(std::move(update));
        // A handler may have stopped or restarted the poll.
        if (!m_running || m_generation != generation)
            return;
    }
}

void JVPollDeviceService::timeoutAction()
{
    bool succeeded = m_succeeded;
    stopConfigWiFi();
    if (!succeeded)
        report(Update { nullptr, JVActivatorErrors::timeout(), m_token });
}

void JVPollDeviceService::report(Update update)
{
    Value info = Value::dict({ { "token", update.token } });
    if (update.device)
        info.set("deviceModel", update.device->originJson());
    if (update.error)
        info.set("error", Value::dict({ { "code", static_cast<std::int64_t>(update.error->code()) },
                              { "message", update.error->message() }, { "errorCode", update.error->stringCode() } }));
    if (m_handler)
        m_handler(update);
    NSNotificationCenter::defaultCenter().post(kNotificationName, nullptr, info);
}
