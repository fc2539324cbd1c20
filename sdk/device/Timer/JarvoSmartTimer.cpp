#include "sdk/device/Timer/JarvoSmartTimer.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// Posts `name`, then runs the success block.
JarvoSmartTimer::Done postingThen(const char* name, JarvoSmartTimer::Done success)
{
    return [name, success] {
        NSNotificationCenter::defaultCenter().post(name);
        if (success)
            success();
    };
}

} // namespace

std::shared_ptr<JXTimerService> JarvoSmartTimer::timerService()
{
    if (!m_timerService)
        m_timerService = std::make_shared<JXTimerService>();
    return m_timerService;
}

void JarvoSmartTimer::addTimerWithTask(const std::string& task, const Value& loops, const std::string& devId,
    const Value& time, const Value& dps, const Value& timeZone, bool isAppPush, const Value& aliasName, Done success,
    Failure failure)
{
    timerService()->addTimerCategory(task, loops, devId, JXTimerService::instructWith(time, dps), timeZone, isAppPush,
        aliasName, postingThen(JXNotificationAddTimer, std::move(success)), std::move(failure));
}

void JarvoSmartTimer::getTimerTaskStatusWithDeviceId(const std::string& devId, JXTimerService::TasksSuccess success,
    Failure failure)
{
    timerService()->getTimerCategoryList(devId, std::move(success), std::move(failure));
}

void JarvoSmartTimer::updateTimerTaskStatusWithTask(const std::string& task, const std::string& devId,
    std::int64_t status, Done success, Failure failure)
{
    timerService()->updateTimerCategoryStatus(task, devId, status,
        postingThen(JXNotificationUpdateCategoryList, std::move(success)), std::move(failure));
}

void JarvoSmartTimer::updateTimerStatusWithTask(const std::string& task, const std::string& devId,
    const std::string& timerId, std::int64_t status, Done success, Failure failure)
{
    timerService()->updateTimerGroupStatus(task, devId, timerId, status, std::move(success), std::move(failure));
}

void JarvoSmartTimer::removeTimerWithTask(const std::string& task, const std::string& devId,
    const std::string& timerId, Done success, Failure failure)
{
    timerService()->removeTimerGroup(task, devId, timerId, std::move(success), std::move(failure));
}

void JarvoSmartTimer::updateTimerWithTask(const std::string& task, const Value& loops, const std::string& devId,
    const std::string& timerId, const Value& time, const Value& dps, const Value& timeZone, bool isAppPush,
    const Value& aliasName, Done success, Failure failure)
{
    timerService()->updateTimerGroup(task, loops, devId, timerId, JXTimerService::instructWith(time, dps), timeZone,
        isAppPush, aliasName, postingThen(JXNotificationUpdateTimer, std::move(success)), std::move(failure));
}

void JarvoSmartTimer::getTimerWithTask(const std::string& task, const std::string& devId,
    JXTimerService::TimersSuccess success, Failure failure)
{
    timerService()->getTimerGroupListWithCategory(task, devId, std::move(success), std::move(failure));
}

void JarvoSmartTimer::getAllTimerWithDeviceId(const std::string& devId, JXTimerService::AllTimersSuccess success,
    Failure failure)
{
    timerService()->getAllTimerGroupList(devId, std::move(success), std::move(failure));
}

void JarvoSmartTimer::updateTimerWithDeviceId(const std::string& devId, const std::string& timezoneId, Done success,
    Failure failure)
{
    timerService()->updateTimerWithDeviceId(devId, timezoneId,
        [devId, timezoneId, success] {
            if (auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId))
                device->setTimezoneId(timezoneId);
            if (success)
                success();
        },
        std::move(failure));
}

void JarvoSmartTimer::cancelRequest()
{
    m_timerService.reset();
}
