#include "sdk/device/Service/JVCommandFilterService.h"

std::shared_ptr<JVCommandFilterService> JVCommandFilterService::sharedInstance()
{
    static auto instance = [] {
        auto service = std::make_shared<JVCommandFilterService>();
        service->startTimer();
        return service;
    }();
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
    auto& seen = m_queueList[devId];
    if (seen.contains(s))
        return true;
    seen.insert(s);
    m_timeList[devId] = Clock::current().wallNow();
    return false;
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
    m_timeList[devId] = Clock::current().wallNow();
    return false;
}

void JVCommandFilterService::checkHeartbeat()
{
    std::lock_guard l(m_lock);
    double now = Clock::current().wallNow();
    for (auto it = m_timeList.begin(); it != m_timeList.end();) {
        if (now - it->second > kExpiry) {
            m_queueList.erase(it->first);
            m_lastContent.erase(it->first);
            it = m_timeList.erase(it);
        } else {
            ++it;
        }
    }
}

void JVCommandFilterService::reset()
{
    {
        std::lock_guard l(m_lock);
        m_queueList.clear();
        m_lastContent.clear();
        m_timeList.clear();
    }
    startTimer();
}

std::size_t JVCommandFilterService::trackedDeviceCount() const
{
    std::lock_guard l(m_lock);
    return m_timeList.size();
}
