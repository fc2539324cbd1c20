#include "sdk/device/Service/JVAntiReplayService.h"

#include <algorithm>

#include "foundation/helpers/NSNumberJVSDKRandom.h"
#include "sdk/device/Service/JVHomeCacheService.h"

std::shared_ptr<JVAntiReplayService> JVAntiReplayService::sharedInstance()
{
    static auto& instance = *new auto([] {
        auto service = std::make_shared<JVAntiReplayService>();
        service->startTimer();
        return service;
    }());
    return instance;
}

JVAntiReplayService::JVAntiReplayService() = default;

void JVAntiReplayService::startTimer()
{
    std::weak_ptr<JVAntiReplayService> weak = weak_from_this();
    std::lock_guard l(m_lock);
    if (m_timer)
        m_timer->invalidate();
    m_timer = NSTimer::scheduledTimer(kHeartbeatInterval, true, [weak] {
        if (auto self = weak.lock())
            self->checkHeartbeat();
    });
}

std::int64_t JVAntiReplayService::getRandom()
{
    return jvsdk_randomIntBetweenMin(1000, 100000000);
}

std::shared_ptr<JVAntiReplayModel> JVAntiReplayService::getReplayPublishModel(const std::string& devId)
{
    std::lock_guard l(m_lock);
    auto& record = m_item[devId];
    if (!record) {
        record = std::make_shared<JVAntiReplayModel>();
        record->publishR = getRandom();
    }
    return record;
}

JVAntiReplayService::PublishCounters JVAntiReplayService::takePublishCounters(const std::string& devId, bool advance)
{
    std::lock_guard l(m_lock);
    auto& record = m_item[devId];
    if (!record) {
        record = std::make_shared<JVAntiReplayModel>();
        record->publishR = getRandom();
    }
    if (advance)
        record->publishS += 1;
    return { record->publishS, record->publishR };
}

bool JVAntiReplayService::isNormalReplayReport(std::int64_t s, std::int64_t r, const std::string& devId)
{
    if (devId.empty())
        return true;
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    if (!device || device->pv() < 2.2)
        return true;
    std::lock_guard l(m_lock);
    double now = Clock::current().wallNow();
    if (m_item.contains(devId))
        return m_accepted.remember(devId, s, now);
    auto record = std::make_shared<JVAntiReplayModel>();
    record->reportS = s;
    record->reportR = r;
    record->publishR = getRandom();
    m_item[devId] = record;
    // The first report is kept and stamped too, so its list expires like any.
    m_accepted.remember(devId, s, now);
    return true;
}

void JVAntiReplayService::checkHeartbeat()
{
    std::lock_guard l(m_lock);
    m_accepted.expire(Clock::current().wallNow(), kExpiry, [](const std::string&) {});
}

void JVAntiReplayService::reset()
{
    {
        std::lock_guard l(m_lock);
        m_item.clear();
        m_accepted.clear();
    }
    startTimer();
}

std::size_t JVAntiReplayService::trackedDeviceCount() const
{
    std::lock_guard l(m_lock);
    return m_accepted.deviceCount();
}
