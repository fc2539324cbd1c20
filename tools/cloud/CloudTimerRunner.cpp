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
    {
        std::lock_guard l(m_runLock);
        m_stopped = true;
    }
    // Commands still on their way use the cloud: it must outlive them (the
    // cloud's stop has already ended their waits for a device).
    std::unique_lock l(m_flightLock);
    m_flightEnded.wait(l, [&] { return m_inFlight == 0; });
}

void CloudTimerRunner::arm()
{
    std::weak_ptr<CloudTimerRunner> weak = weak_from_this();
    DispatchQueue::global()->after(kTick, [weak] {
        auto me = weak.lock();
        if (!me)
            return;
        bool stopped;
        {
            std::lock_guard l(me->m_runLock);
            stopped = me->m_stopped;
        }
        // The next tick is armed before this look is counted, so a clock
        // moved on as soon as the count shows always finds it waiting.
        if (!stopped)
            me->arm();
        // The look is counted once its commands ended; the next one does
        // not wait for them.
        me->look([weak] {
            if (auto counted = weak.lock())
                ++counted->m_ticks;
        });
    });
}

void CloudTimerRunner::tickNow()
{
    look([] {});
}

void CloudTimerRunner::look(std::function<void()> ended)
{
    std::vector<Command> commands;
    {
        std::lock_guard l(m_runLock);
        if (!m_stopped && m_cloud.isRunning()) {
            double now = m_cloud.now();
            double from = m_lastLook;
            // A clock set far ahead (or back) runs nothing of the time it skipped.
            if (now - from > 86400.0 || now < from)
                from = now;
            m_lastLook = now;
            if (now > from)
                commands = dueCommands(from, now);
        }
    }
    if (commands.empty()) {
        ended();
        return;
    }
    // Each device is commanded on its own: a silent one holds back neither
    // the other devices of this look nor the next looks.
    auto left = std::make_shared<std::atomic<std::size_t>>(commands.size());
    auto done = std::make_shared<std::function<void()>>(std::move(ended));
    {
        std::lock_guard l(m_flightLock);
        m_inFlight += commands.size();
    }
    auto me = shared_from_this();
    for (auto& command : commands) {
        DispatchQueue::global()->async([me, command = std::move(command), left, done] {
            me->send(command);
            if (left->fetch_sub(1) == 1)
                (*done)();
            std::lock_guard l(me->m_flightLock);
            if (--me->m_inFlight == 0)
                me->m_flightEnded.notify_all();
        });
    }
}

std::vector<CloudTimerRunner::Command> CloudTimerRunner::dueCommands(double from, double to)
{
    std::vector<Command> commands;
    auto timers = m_timers.lock();
    if (!timers)
        return commands;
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
        Value devIds = timer["devIds"];
        if (timer["type"].stringValue() == "device_group")
            devIds = homes.group(timer["bizId"].stringValue()).value_or(Value::dict())["devIds"];
        for (const Value& devIdValue : devIds.arrayValue())
            commands.push_back({ timer["id"], devIdValue.stringValue(), timer["value"], *due });
        // Marked as run at once, so the next look never takes it again
        // while its commands are still on their way.
        ran(timer, *due);
    }
    return commands;
}

void CloudTimerRunner::send(const Command& command)
{
    auto timers = m_timers.lock();
    if (!timers)
        return;
    CloudHomeStore homes(m_cloud.store());
    std::string outcome = "ok";
    auto device = m_cloud.store().device(command.devId);
    if (!device) {
        outcome = "NOT_EXISTS";
    } else if (!device->online) {
        outcome = "GW_OFFLINE";
    } else if (auto* publisher = m_cloud.publisher()) {
        std::string pv = homes.deviceJSON(*device)["moduleMap"]["wifi"]["pv"].stringValue();
        auto reported = publisher->sendCommand(*device, command.dps, pv.empty() ? "2.2" : pv);
        if (!reported)
            outcome = reported.error().code;
    } else {
        // No road to the device: the cloud stands in for it.
        for (const auto& [dp, value] : command.dps.dictionaryValue())
            device->dps.set(dp, value);
        if (!m_cloud.store().updateDevice(*device))
            outcome = "JARVO_COMMON_ERROR";
    }
    timers->noteRun(Value::dict({ { "id", command.timerId }, { "devId", command.devId }, { "dps", command.dps },
        { "at", command.due }, { "outcome", outcome } }));
}
