#include "tools/cloud/CloudTimerRunner.h"

#include "platform/foundation/Dispatch.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudLinkageTimerCalls.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudTimerSchedule.h"
#include "tools/cloud/LocalCloud.h"

CloudTimerRunner::CloudTimerRunner(LocalCloud& cloud, std::weak_ptr<CloudLinkageTimerCalls> timers)
    : m_cloud(cloud)
    , m_timers(std::move(timers))
{
}

void CloudTimerRunner::addSource(Source source)
{
    std::lock_guard l(m_sourceLock);
    m_sources.push_back(std::move(source));
}

void CloudTimerRunner::start()
{
    {
        std::lock_guard l(m_runLock);
        m_lastLook = m_cloud.now();
    }
    arm();
}

void CloudTimerRunner::stop()
{
    std::lock_guard l(m_runLock);
    m_stopped = true;
}

void CloudTimerRunner::arm()
{
    std::weak_ptr<CloudTimerRunner> weak = weak_from_this();
    DispatchQueue::global()->after(kTick, [weak] {
        auto me = weak.lock();
        if (!me)
            return;
        me->tickNow();
        bool stopped;
        {
            std::lock_guard l(me->m_runLock);
            stopped = me->m_stopped;
        }
        if (!stopped)
            me->arm();
        ++me->m_ticks;
    });
}

void CloudTimerRunner::tickNow()
{
    std::lock_guard l(m_runLock);
    if (m_stopped || !m_cloud.isRunning())
        return;
    double now = m_cloud.now();
    double from = m_lastLook;
    // A clock set far ahead (or back) runs nothing of the time it skipped.
    if (now - from > 86400.0 || now < from)
        from = now;
    m_lastLook = now;
    if (now > from)
        runDue(from, now);
}

void CloudTimerRunner::runDue(double from, double to)
{
    auto timers = m_timers.lock();
    if (!timers)
        return;
    CloudHomeStore homes(m_cloud.store());
    // Each record with what to tell its keeper once it ran.
    std::vector<std::pair<Value, std::function<void(const Value&, double)>>> all;
    std::weak_ptr<CloudLinkageTimerCalls> weakTimers = timers;
    for (Value& timer : timers->allTimers())
        all.emplace_back(std::move(timer), [weakTimers](const Value& ran, double due) {
            auto kept = weakTimers.lock();
            if (!kept)
                return;
            std::int64_t id = ran["id"].intValue();
            kept->setTimerField(id, "lastRun", due);
            // A one-off timer has done its work.
            if (ran["loops"].stringValue() == "0000000")
                kept->setTimerField(id, "status", false);
        });
    std::vector<Source> sources;
    {
        std::lock_guard l(m_sourceLock);
        sources = m_sources;
    }
    for (const auto& source : sources)
        for (Value& timer : source.timers())
            all.emplace_back(std::move(timer), source.ran);
    for (const auto& [timer, ran] : all) {
        if (!timer["status"].boolValue())
            continue;
        auto due = CloudTimerSchedule::nextRun(timer, from);
        if (!due || *due > to)
            continue;
        Value id = timer["id"];
        Value devIds = timer["devIds"];
        if (timer["type"].stringValue() == "device_group")
            devIds = homes.group(timer["bizId"].stringValue()).value_or(Value::dict())["devIds"];
        for (const Value& devIdValue : devIds.arrayValue()) {
            std::string devId = devIdValue.stringValue();
            std::string outcome = "ok";
            auto device = m_cloud.store().device(devId);
            if (!device) {
                outcome = "NOT_EXISTS";
            } else if (!device->online) {
                outcome = "GW_OFFLINE";
            } else if (auto* publisher = m_cloud.publisher()) {
                std::string pv = homes.deviceJSON(*device)["moduleMap"]["wifi"]["pv"].stringValue();
                auto reported = publisher->sendCommand(*device, timer["value"], pv.empty() ? "2.2" : pv);
                if (!reported)
                    outcome = reported.error().code;
            } else {
                // No road to the device: the cloud stands in for it.
                for (const auto& [dp, value] : timer["value"].dictionaryValue())
                    device->dps.set(dp, value);
                if (!m_cloud.store().putDevice(*device))
                    outcome = "JARVO_COMMON_ERROR";
            }
            timers->noteRun(Value::dict({ { "id", id }, { "devId", devId }, { "dps", timer["value"] },
                { "at", *due }, { "outcome", outcome } }));
        }
        ran(timer, *due);
    }
}
