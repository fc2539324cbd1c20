#pragma once
// CloudSceneRules: what the local cloud accepts as a scene rule and how it
// keeps one (docs/protocols.md, section 27). A rule expression from
// "jarvo.m.linkage.rule.save" is checked against the home it is saved into
// and becomes a stored rule: the expression's keys, every condition and
// action with an id, and "homeId", "order".
//
//   auto rule = CloudSceneRules::accept(expr, homeId, ruleId, store, refusal);
//   if (!rule) return refusal;
//
// Thread-safety: reads the store (its own lock); no state.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudApi.h"

class CloudStore;

class CloudSceneRules {
public:
    static constexpr const char* kRuleKind = "scene-rule";
    // As the app counts them: UTF-16 units.
    static constexpr std::size_t kMaxNameUnits = 90;
    static constexpr std::size_t kMaxConditions = 10;
    static constexpr std::size_t kMaxPreConditions = 1;
    static constexpr std::size_t kMaxActions = 30;
    static constexpr std::int64_t kMaxDelaySeconds = 5 * 3600;
    static constexpr std::size_t kMaxRulesPerHome = 200;
    // Flags the cloud keeps as saved: a boolean of the expression, else
    // what the rule it replaces held, else false.
    static constexpr const char* kKeptFlags[] = { "localLinkage", "newLocalScene", "boundForPanel" };

    // The executors a rule may name.
    static bool isKnownExecutor(const std::string& executor);
    // A rule without conditions runs only by hand.
    static bool isTapToRun(const Value& rule) { return rule["conditions"].arrayValue().empty(); }
    // Seconds of a "delay" action; nullopt when its texts are not whole numbers.
    static std::optional<std::int64_t> delaySeconds(const Value& executorProperty);

    // The stored rule for `expr` in the home, `ruleId` being its id (a new
    // one, or the rule it replaces, whose "order" it keeps); nullopt with
    // `refusal` set when the expression is refused.
    static std::optional<Value> accept(const Value& expr, std::int64_t homeId, const std::string& ruleId,
        CloudStore& store, CloudReply& refusal);

    // A fresh id with a prefix ("rule-", "act-", ...).
    static std::string newId(const char* prefix);

    static std::optional<Value> rule(CloudStore& store, const std::string& ruleId);
    // The rule without the conditions and actions that name the device;
    // nullopt when it names none.
    static std::optional<Value> withoutDevice(const Value& rule, const std::string& devId);
    // A home's rules in their order.
    static std::vector<Value> rulesOf(CloudStore& store, std::int64_t homeId);
};
