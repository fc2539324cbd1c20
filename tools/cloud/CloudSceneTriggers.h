#pragma once
// CloudSceneTriggers: which automations a device report fires. Pure
// bookkeeping, no store and no clock of its own: the engine hands it the
// rules, the points a device holds and the time.
//
//   triggers.put(rule, pointsOf);                // primes the rule's state
//   auto fired = triggers.onReport("lamp", {"1": false}, pointsOf, now);
//
// A rule fires once per change: with "any" (matchType 1) when one of its
// conditions turns from false to true, with "all" (2) when the whole
// conjunction does; a report that keeps a condition true fires nothing.
// Disabled rules and rules outside their effective period keep their state
// but do not fire. Rules are indexed by watched device, so a report costs
// only the conditions on its device.
//
// Thread-safety: none; the engine holds one lock around it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class CloudSceneTriggers {
public:
    // The points a device holds now ({} when unknown).
    using PointsOf = std::function<Value(const std::string& devId)>;

    // Replaces the rule (its "id"); a rule without data-point conditions is
    // dropped from the index.
    void put(const Value& rule, const PointsOf& pointsOf);
    void remove(const std::string& ruleId);
    void clear();
    std::size_t ruleCount() const { return m_rules.size(); }

    // `reported`: the points of this report. Returns the ids of the rules
    // that fire, in the order they were put.
    std::vector<std::string> onReport(const std::string& devId, const Value& reported, const PointsOf& pointsOf,
        double now);

    // Whether a data-point condition ["$dp<id>", op, value] holds for `current`.
    static bool holds(const std::string& op, const Value& current, const Value& wanted);
    // Whether `now` (seconds since 1970) lies in every "timeCheck" period.
    static bool inPeriod(const Value& preConditions, double now);

private:
    struct Condition {
        std::string devId;
        std::string dpId;
        std::string op;
        Value value;
        bool held { false };
    };
    struct Rule {
        std::string id;
        std::uint64_t order { 0 };
        bool all { false };
        bool enabled { false };
        Value preConditions;
        std::vector<Condition> conditions;
        bool allHeld { false };
    };

    bool allHold(const Rule& rule) const;

    std::map<std::string, std::shared_ptr<Rule>> m_rules;
    // devId -> rules with a condition on it.
    std::map<std::string, std::vector<std::shared_ptr<Rule>>> m_byDevice;
    std::uint64_t m_nextOrder { 0 };
};
