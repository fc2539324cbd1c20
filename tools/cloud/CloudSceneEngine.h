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
// Thread-safety: every method may be called from any thread. Each run has
// a thread of its own (its commands block on the devices); stop() ends
// waiting delays and commands and joins them.

#include <atomic>
#include <condition_variable>
#include <cstdint>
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

    // Starts a run in the background; the event id of its log entry, empty
    // after stop().
    std::string run(const Value& rule, const std::string& trigger, const std::string& uid, int depth = 0);
    // A device's reported points (already stored); fires automations.
    void onReport(const std::string& devId, const Value& dps);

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

    std::size_t activeRuns() const;
    std::size_t waitingDelays() const;

    // Tells the home's apps that a rule changed (MQTT 401).
    static void announce(LocalCloud& cloud, std::int64_t homeId, const std::string& type, const std::string& ruleId);

private:
    struct RunContext;
    void execute(RunContext& context);
    Value runAction(RunContext& context, const Value& action, bool& failed);
    Value commandDevice(const std::string& devId, const Value& dps, int depth);
    bool waitSeconds(std::int64_t seconds);
    void writeLog(const Value& log);
    Value pointsOf(const std::string& devId) const;
    Value weatherOf(std::int64_t cityId, const std::string& kind) const;
    void fireAll(const std::vector<std::string>& ids, int depth);
    void armConditionTick();

    LocalCloud& m_cloud;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    CloudSceneTriggers m_triggers;
    CloudSceneConditions m_conditions;
    CloudWeatherTable m_weather;
    double m_lastConditionLook { 0 };
    std::mutex m_tickLock;
    // devId -> depth of the run whose command it answers next.
    std::map<std::string, int> m_causes;
    std::vector<std::thread> m_threads;
    std::size_t m_active { 0 };
    std::size_t m_delays { 0 };
    bool m_stopping { false };
};
