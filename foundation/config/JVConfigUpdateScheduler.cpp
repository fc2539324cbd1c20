#include "foundation/config/JVConfigUpdateScheduler.h"

#include "foundation/config/JVConfigHubInternal.h"
#include "platform/foundation/NSNotificationCenter.h"

JVConfigUpdateScheduler::JVConfigUpdateScheduler(Task trigger)
    : m_triggerBlock(std::move(trigger))
{
}

std::shared_ptr<JVConfigUpdateScheduler> JVConfigUpdateScheduler::create(Task trigger,
    std::shared_ptr<JVConfigHubInternal> hub)
{
    auto scheduler = std::make_shared<JVConfigUpdateScheduler>(std::move(trigger));
    std::weak_ptr<JVConfigUpdateScheduler> weak = scheduler;
    scheduler->m_hubConfig = JVConfigObject::create("wait", "config", "mosaiq", JVConfigValueClass::number(),
        Value(kDefaultMinUpdateInterval),
        [weak](const std::string&, const std::string&, const std::string&, const Value&, const Value& newValue) {
            if (auto self = weak.lock()) {
                std::lock_guard guard(self->m_lock);
                self->m_minUpdateInterval = newValue.doubleValue();
            }
        },
        std::move(hub));
    {
        std::lock_guard guard(scheduler->m_lock);
        scheduler->m_minUpdateInterval = scheduler->m_hubConfig->value().doubleValue();
    }
    scheduler->setupScheduler();
    {
        std::lock_guard guard(scheduler->m_lock);
        scheduler->m_lastUpdateTriggerTime = Clock::current().wallNow();
    }
    if (scheduler->m_triggerBlock)
        DispatchQueue::main()->async(scheduler->m_triggerBlock);
    return scheduler;
}

JVConfigUpdateScheduler::~JVConfigUpdateScheduler()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void JVConfigUpdateScheduler::setupScheduler()
{
    std::weak_ptr<JVConfigUpdateScheduler> weak = weak_from_this();
    NSNotificationCenter::defaultCenter().addObserver(shared_from_this(), kJVApplicationWillEnterForegroundNotification,
        [weak](const NSNotification& n) {
            if (auto self = weak.lock())
                self->applicationDidEnterBackground(n);
        });
}

void JVConfigUpdateScheduler::applicationDidEnterBackground(const NSNotification&)
{
    double now = Clock::current().wallNow();
    {
        std::lock_guard guard(m_lock);
        if (!(m_minUpdateInterval < now - m_lastUpdateTriggerTime))
            return;
        m_lastUpdateTriggerTime = now;
    }
    if (m_triggerBlock)
        m_triggerBlock();
}

double JVConfigUpdateScheduler::minUpdateInterval() const
{
    std::lock_guard guard(m_lock);
    return m_minUpdateInterval;
}

double JVConfigUpdateScheduler::lastUpdateTriggerTime() const
{
    std::lock_guard guard(m_lock);
    return m_lastUpdateTriggerTime;
}
