/*
 * Forwards named events to the core under one fixed event name and drops them while the service is
 * not started. The start and stop signals set the flag and hold or release the token that keeps
 * the notification observed. A notification passes through APMEvent(), which picks a sendEvent()
 * overload by what its userInfo holds, so direct calls and notifications meet the same started
 * check.
 */
#include "features/diagnostics/analytics/JarvoSmartAPMEvent.h"

#include <mutex>

#include "platform/foundation/NSNotificationCenter.h"

JV_REGISTER_CLASS(JarvoSmartAPMEvent);

namespace {

std::atomic<bool> s_eventStarted { false };

std::mutex& eventClassLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<int>& eventObserver()
{
    static std::shared_ptr<int>& owner = *new std::shared_ptr<int>();
    return owner;
}

} // namespace

void JarvoSmartAPMEvent::sendEvent(const std::string& name, const Value& attributes)
{
    if (isStarted())
        JVAPM::sendEvent(kEvent, name, attributes);
}

void JarvoSmartAPMEvent::sendEvent(const std::string& name, const Value& attributes, const std::string& identifier)
{
    if (isStarted())
        JVAPM::sendEvent(kEvent, name, attributes, identifier);
}

void JarvoSmartAPMEvent::sendEvent(const std::string& name, const std::string& identifier, const Value& attributes,
    std::int64_t limit, std::shared_ptr<JVAPMUnpackHandler> handler)
{
    if (isStarted())
        JVAPM::sendEvent(kEvent, name, attributes, identifier, limit, std::move(handler));
}

void JarvoSmartAPMEvent::registerSignals()
{
    JVAPM::didStartSignal([](const Value&) { start(); });
    JVAPM::willStopSignal([](const Value&) { stop(); });
}

void JarvoSmartAPMEvent::start()
{
    std::lock_guard lock(eventClassLock());
    // No explicit removal exists; stop() ends the registration by releasing this token.
    eventObserver() = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(eventObserver(), kNotification,
        [](const NSNotification& n) { APMEvent(n.userInfo); });
    s_eventStarted = true;
}

void JarvoSmartAPMEvent::stop()
{
    std::lock_guard lock(eventClassLock());
    eventObserver().reset();
    s_eventStarted = false;
}

bool JarvoSmartAPMEvent::isStarted() { return s_eventStarted; }

void JarvoSmartAPMEvent::APMEvent(const Value& userInfo)
{
    std::string name = userInfo["event"].stringValue();
    const Value& attributes = userInfo["attributes"];
    std::int64_t limit = userInfo["limit"].intValue();
    auto handler = userInfo["handler"].objectAs<JVAPMUnpackHandler>();
    // The limit counts only together with a handler. With limit 5 and no handler the event falls
    // through to the next test, where a string eventId "a" is sent as the identifier and a missing
    // one gives the plain form.
    if (limit >= 1 && handler)
        sendEvent(name, userInfo["eventId"].stringValue(), attributes, limit, std::move(handler));
    else if (userInfo["eventId"].isString())
        sendEvent(name, attributes, userInfo["eventId"].stringValue());
    else
        sendEvent(name, attributes);
}
