#pragma once
// CloudSceneEngine: the local cloud runs its scene rules (docs/protocols.md,
// section 27). A run sends the rule's actions in order to the devices,
// through the cloud's own broker client (CloudPublisher), waits out delays
// on the platform clock (a test's manual clock too), runs or switches other
// rules, and logs every action's outcome ("scene-log" documents). A device
// report reaches it from the publisher and fires the enabled automations
// whose conditions it makes hold (CloudSceneTriggers).
//
//   engine->start();                                    // with the cloud
//   std::string eventId = engine->run(rule, "manual", uid);
//   engine->stop();                                     // before the store goes
//
// Chains end at kMaxDepth: a rule run by a rule, or an automation fired by
// a report that a run's command caused, counts one deeper than its cause;
// an action past the limit is logged as cut, not run.
//
// A rule commands and is fired only by devices of its own home, checked at
// every command and report: a device removed and paired into another home
// keeps its id. A removed device leaves no reference in any rule
// (deviceRemoved).
//
// Outside input cannot exhaust it: runs wait in a queue of at most
// kQueueLimit for a pool of kWorkers threads made at start(); a delay is a
// timer on the cloud's clock that holds no thread; a report only queues
// the look at what it fires; each home keeps its kLogsPerHome newest logs.
//
// Thread-safety: every method may be called from any thread. stop() ends
// waiting delays and queued runs (logged as stopped) and joins the pool.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudSceneTriggers.h"
#include "tools/cloud/conditions/CloudSceneConditions.h"
#include "tools/cloud/conditions/CloudWeatherTable.h"

class LocalCloud;

class CloudSceneEngine : public std::enable_shared_from_this<CloudSceneEngine> {
public:
    static constexpr int kMaxDepth = 4;
    static constexpr std::size_t kWorkers = 4;
    static constexpr std::size_t kQueueLimit = 256;
    static constexpr std::size_t kLogsPerHome = 200;
    static constexpr const char* kLogKind = "scene-log";

    // Per-action outcomes in the log.
    enum ActionStatus : std::int64_t { Done = 1, Failed = 2, Skipped = 3, Cut = 4 };
    // A run's "execResult": 0 while it runs.
    enum RunResult : std::int64_t { Running = 0, Succeeded = 1, SomeFailed = 2 };

    explicit CloudSceneEngine(LocalCloud& cloud);
    ~CloudSceneEngine();

    // Indexes the stored automations and listens to the publisher.
    void start();
    void stop();

    // Keeps the trigger index in step with the store.
    void ruleSaved(const Value& rule);
    void ruleRemoved(const std::string& ruleId);

    // Queues a run; the event id of its log entry, empty after stop() or
    // when kQueueLimit runs wait already.
    std::string run(const Value& rule, const std::string& trigger, const std::string& uid, int depth = 0);
    // Keeps the log of a run that ended before now (the demo's history):
    // each action done, but the one at `failedAction` failed with the code
    // and message, with `failedDetail` its sub-results (a group's members,
    // each {"detailId", "detailName", "icon", "status", "code", "msg"});
    // its event id.
    std::string addPastRun(const Value& rule, double at, std::size_t failedAction, const std::string& code,
        const std::string& message, const Value& failedDetail = Value::array());
    // A device's reported points (already stored); fires automations.
    void onReport(const std::string& devId, const Value& dps);
    // The device left its home: its conditions and actions leave every
    // rule; an automation left without a condition goes.
    void deviceRemoved(const std::string& devId);
    // The home's logs, newest last ("eventId" begins with logPrefix(homeId)).
    static std::string logPrefix(std::int64_t homeId);

    // The other condition kinds (CloudSceneConditions): a tick on the
    // cloud's clock every second runs due timers and held points.
    static constexpr double kConditionTick = 1.0;
    CloudWeatherTable& weather() { return m_weather; }
    // Sets a city's weather and fires what it makes hold; false when the
    // table refuses the value.
    bool setWeather(std::int64_t cityId, const std::string& kind, const Value& value);
    // The phone crossed a fence; the ids of the rules that fired.
    std::vector<std::string> fenceCrossed(const std::string& fenceId, const std::string& action);
    // One look at the timers and held points now.
    void conditionTickNow();

    // Runs queued, running or in a delay.
    std::size_t activeRuns() const;
    std::size_t waitingDelays() const;
    std::size_t workerCount() const;
    // Report looks and runs refused because the queue was full.
    std::size_t refusedCount() const;

    // Tells the home's apps that a rule changed (MQTT 401).
    static void announce(LocalCloud& cloud, std::int64_t homeId, const std::string& type, const std::string& ruleId);

private:
    struct RunContext;
    using Job = std::function<void()>;
    bool enqueue(Job job);
    void work();
    void step(const std::shared_ptr<RunContext>& context);
    void park(const std::shared_ptr<RunContext>& context, std::int64_t seconds, Value detail);
    void delayPassed(std::uint64_t parkId);
    void addDetail(RunContext& context, const Value& detail, bool failed);
    void finish(RunContext& context);
    static Value detailOf(const Value& action, double now);
    Value runAction(RunContext& context, const Value& action, bool& failed);
    Value commandDevice(const std::string& devId, const Value& dps, int depth, std::int64_t homeId);
    void writeLog(const Value& log);
    void keepLog(std::int64_t homeId, const std::string& eventId);
    Value pointsOf(const std::string& devId) const;
    Value weatherOf(std::int64_t cityId, const std::string& kind) const;
    // `fromDevice`: the reporting device, whose home must be the rule's.
    void fireAll(const std::vector<std::string>& ids, int depth, const std::string& fromDevice = {});
    void armConditionTick();

    LocalCloud& m_cloud;
    mutable std::mutex m_lock;
    std::condition_variable m_work;
    CloudSceneTriggers m_triggers;
    CloudSceneConditions m_conditions;
    CloudWeatherTable m_weather;
    double m_lastConditionLook { 0 };
    std::mutex m_tickLock;
    // devId -> depth of the run whose command it answers next.
    std::map<std::string, int> m_causes;
    std::vector<std::thread> m_workers;
    std::deque<Job> m_queue;
    // Runs in a delay, by the id their timer carries.
    std::map<std::uint64_t, std::shared_ptr<RunContext>> m_parked;
    std::uint64_t m_nextParkId { 1 };
    // homeId -> its logs' event ids, oldest first (loaded at a home's first log).
    std::map<std::int64_t, std::deque<std::string>> m_logs;
    std::mutex m_logLock;
    std::size_t m_active { 0 };
    // Jobs a worker has taken off the queue and not finished: a report's look
    // about to start a run counts as that run.
    std::size_t m_jobsInHand { 0 };
    std::size_t m_refused { 0 };
    bool m_stopping { false };
};
