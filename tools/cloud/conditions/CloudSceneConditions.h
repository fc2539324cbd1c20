#pragma once
// CloudSceneConditions: the condition kinds of the local cloud's
// automations beyond a device's data points (docs/protocols.md, section
// 45): timers (6), weather in a city (3), a data point held for a time
// (13), geofences the phone crossed (10), a lock's members (11) and faces a
// camera recognised (9). Pure
// bookkeeping like CloudSceneTriggers: the engine hands it the rules, the
// reports, the weather and the time, and runs the rules it names.
//
//   conditions.put(rule, now, pointsOf, weatherOf);
//   auto fired = conditions.due(from, to);           // timers and held points
//   auto fired = conditions.onFence("fence-1a2b", "enter", now);
//
// Timers are moments: a timer fires its rule when its time comes; with
// "all" (matchType 2) only while the rule's other conditions hold. Weather,
// held points and lock members keep whether they hold and fire when they
// turn true, as data points do. Timers of one minute among many rules are
// found through an index by due time, not by a walk over the rules.
// Disabled rules and rules outside their effective period do not fire.
//
// Thread-safety: none; the engine holds one lock around it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class CloudSceneConditions {
public:
    using PointsOf = std::function<Value(const std::string& devId)>;
    using WeatherOf = std::function<Value(std::int64_t cityId, const std::string& kind)>;

    // Replaces the rule; rules without such conditions are dropped.
    void put(const Value& rule, double now, const PointsOf& pointsOf, const WeatherOf& weatherOf);
    void remove(const std::string& ruleId);
    void clear();
    std::size_t ruleCount() const { return m_rules.size(); }
    std::size_t timerCount() const { return m_timers.size(); }

    // Timers due in (from, to] and held points whose time ran out by `to`;
    // each rule at most once, in the order the rules were put.
    std::vector<std::string> due(double from, double to, const PointsOf& pointsOf, const WeatherOf& weatherOf);
    // A city's weather changed.
    std::vector<std::string> onWeather(std::int64_t cityId, const WeatherOf& weatherOf, double now,
        const PointsOf& pointsOf);
    // A device reported points: held points start or stop counting, lock
    // members are recognised.
    std::vector<std::string> onReport(const std::string& devId, const Value& reported, double now,
        const PointsOf& pointsOf, const WeatherOf& weatherOf);
    std::vector<std::string> onFence(const std::string& fenceId, const std::string& action, double now,
        const PointsOf& pointsOf, const WeatherOf& weatherOf);

    // For a rule of "all": whether every condition of the rule that this
    // index keeps holds now (timers, geofences, lock members and faces, being
    // moments, never do); true for a rule of "any" or one it does not keep. The engine asks it before an "all" rule fires on a
    // data point.
    bool othersHold(const std::string& ruleId) const;

    // The rules whose geofence has this id.
    std::vector<std::string> rulesOfFence(const std::string& fenceId) const;

    // Whether the held-point expression [[[["$dp<id>","==",v],"condCalculate","$calObj"],"==",true]]
    // is well formed; its data point and value.
    static std::optional<std::pair<std::string, Value>> heldTerm(const Value& expr);
    // Whether a face condition's terms are [["$bknow", "==", bool]] and, for
    // a known face, one ["$faceId" | "$groupId", "inRange", "<ids>"].
    static bool faceTerms(const Value& expr);
    // Whether a camera's recognition, a report value that is the JSON text
    // {"bknow", "faceId", "groupId"}, meets those terms.
    static bool faceRecognised(const Value& expr, const Value& reported);

private:
    enum class Kind { Timer, Weather, Held, Fence, Lock, Face };
    struct Condition {
        Kind kind;
        std::string entity;   // device, city id, fence id
        std::string dpId;     // held point, or lock points "12,13"
        std::string op;
        Value value;          // compared value; fence action; lock ids
        Value timer;          // a timer's expression object
        double window { 0 };  // held seconds
        std::optional<double> heldSince;
        bool heldFired { false };
        bool held { false };
    };
    struct Rule {
        std::string id;
        std::uint64_t order { 0 };
        bool all { false };
        bool enabled { false };
        Value preConditions;
        Value dataPoints;     // the rule's data-point conditions, for "all"
        std::vector<Condition> conditions;
    };
    using RulePtr = std::shared_ptr<Rule>;

    void schedule(const RulePtr& rule, std::size_t index, double after);
    bool dataPointsHold(const Rule& rule, const PointsOf& pointsOf) const;
    bool othersHoldExcept(const Rule& rule, const Condition* except, const PointsOf& pointsOf) const;
    bool fires(const Rule& rule, double now) const;
    static std::vector<std::string> ordered(std::vector<std::pair<std::uint64_t, std::string>> fired);

    std::map<std::string, RulePtr> m_rules;
    // due time -> (rule, condition index)
    std::multimap<double, std::pair<std::weak_ptr<Rule>, std::size_t>> m_timers;
    std::uint64_t m_nextOrder { 0 };
};
