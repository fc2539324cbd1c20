/*
 * Tells repeated device reports from new ones, by counter or by content, with all state under one
 * mutex. Both checks hand the current time to m_seen, and the repeating timer's checkHeartbeat
 * uses it to drop idle devices from m_seen and m_lastContent together.
 */
#include "sdk/device/Service/JVCommandFilterService.h"

std::shared_ptr<JVCommandFilterService> JVCommandFilterService::sharedInstance()
{
    static auto& instance = *new auto([] {
        auto service = std::make_shared<JVCommandFilterService>();
        // Started here and not in a constructor, because weak_from_this yields nothing until a
        // shared_ptr owns the object.
        service->startTimer();
        return service;
    }());
    return instance;
}

JVCommandFilterService::~JVCommandFilterService()
{
    if (m_timer)
        m_timer->invalidate();
}

void JVCommandFilterService::startTimer()
{
    std::weak_ptr<JVCommandFilterService> weak = weak_from_this();
    std::lock_guard l(m_lock);
    if (m_timer)
        m_timer->invalidate();
    m_timer = NSTimer::scheduledTimer(kHeartbeatInterval, true, [weak] {
        if (auto self = weak.lock())
            self->checkHeartbeat();
    });
}

bool JVCommandFilterService::isDuplicate(std::int64_t s, const std::string& devId)
{
    if (devId.empty())
        return false;
    std::lock_guard l(m_lock);
    return !m_seen.remember(devId, s, Clock::current().wallNow());
}

bool JVCommandFilterService::isDuplicateContent(const std::string& content, const std::string& devId)
{
    if (devId.empty())
        return false;
    std::lock_guard l(m_lock);
    auto it = m_lastContent.find(devId);
    if (it != m_lastContent.end() && it->second == content)
        return true;
    m_lastContent[devId] = content;
    // Stamped so that expiry also reaches devices that send only content; without it their
    // m_lastContent entry would stay.
    m_seen.stamp(devId, Clock::current().wallNow());
    return false;
}

void JVCommandFilterService::checkHeartbeat()
{
    std::lock_guard l(m_lock);
    m_seen.expire(Clock::current().wallNow(), kExpiry, [this](const std::string& gone) { m_lastContent.erase(gone); });
}

void JVCommandFilterService::reset()
{
    {
        std::lock_guard l(m_lock);
        m_seen.clear();
        m_lastContent.clear();
    }
    // Called after the block above has released m_lock, since startTimer takes the same
    // non-recursive mutex and would deadlock.
    startTimer();
}

std::size_t JVCommandFilterService::trackedDeviceCount() const
{
    std::lock_guard l(m_lock);
    return m_seen.deviceCount();
}
