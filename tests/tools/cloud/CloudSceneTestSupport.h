/*
 * Builds rule expressions as plain values and sends them through a test client, so scene tests
 * share one request shape. Actions and conditions are small pieces that go into arrays, which
 * become a tap-to-run scene or an automation, and the result is handed to the save call. The
 * functions keep no state of their own; what lasts between calls lives in the client and the cloud
 * passed in.
 */
#pragma once
// Rule expressions and calls the scene tests share: the demo home's lamp
// and plug, tap-to-run scenes and automations built from small pieces.

#include <string>

#include "platform/foundation/Value.h"
#include "tests/tools/cloud/CloudTestClient.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace scenetest {

inline constexpr const char* kLamp = "demo-lamp-0001";
inline constexpr const char* kPlug = "demo-plug-0001";

inline Value switchAction(const std::string& devId, bool on)
{
    return Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", devId },
        { "executorProperty", Value::dict({ { "1", on } }) } });
}

// Both parts are sent as strings and nothing is carried over: 0 minutes and 90 seconds goes out as
// "0" and "90", not as "1" and "30".
inline Value delayAction(int minutes, int seconds)
{
    return Value::dict({ { "actionExecutor", "delay" }, { "entityId", "delay" },
        { "executorProperty", Value::dict({ { "minutes", std::to_string(minutes) }, { "seconds", std::to_string(seconds) } }) } });
}

inline Value ruleAction(const std::string& executor, const std::string& ruleId)
{
    return Value::dict({ { "actionExecutor", executor }, { "entityId", ruleId } });
}

inline Value switchCondition(const std::string& devId, bool on)
{
    // The sub id "1" and "$dp1" in the expression name the same data point, so change them
    // together.
    return Value::dict({ { "entityType", 1 }, { "entityId", devId }, { "entitySubIds", "1" },
        { "expr", Value::array({ Value::array({ "$dp1", "==", on }) }) } });
}

inline Value tapToRun(const std::string& name, Value actions)
{
    return Value::dict({ { "name", name }, { "preConditions", Value::array() }, { "actions", actions },
        { "stickyOnTop", true }, { "matchType", 1 }, { "enabled", true }, { "background", "" } });
}

inline Value automation(const std::string& name, Value conditions, Value actions, int matchType = 1, bool enabled = true)
{
    // Starts from the tap-to-run shape, which has no "conditions" entry, then adds one and
    // overwrites the fields that differ.
    Value expr = tapToRun(name, std::move(actions));
    expr.set("conditions", conditions);
    expr.set("matchType", matchType);
    expr.set("enabled", enabled);
    expr.set("stickyOnTop", false);
    return expr;
}

// Removes the demo's rules, so a test starts from none.
inline void clearRules(LocalCloud& cloud)
{
    for (const auto& [id, rule] : cloud.store().documents(CloudSceneRules::kRuleKind)) {
        (void)cloud.store().removeDocument(CloudSceneRules::kRuleKind, id);
        // Removing the document directly bypasses the remove call, so the engine has to be told
        // separately that the rule is gone.
        cloud.scenes().ruleRemoved(id);
    }
}

// "jarvo.m.linkage.rule.save" into the home; the reply's envelope.
inline Value save(CloudTestClient& client, std::int64_t homeId, const Value& expr)
{
    CloudTestRequest request = client.make("jarvo.m.linkage.rule.save", "1.0", Value::dict({ { "ruleExpr", expr } }));
    // The home travels in the request's common parameters, not beside the rule in the payload.
    request.common.set("gid", std::to_string(homeId));
    return client.send(request).envelope;
}

// A `homeId` of 0 means the call belongs to no home, and "gid" is then left out instead of being
// sent as "0".
inline Value call(CloudTestClient& client, const std::string& api, const std::string& version, Value params,
    std::int64_t homeId = 0)
{
    CloudTestRequest request = client.make(api, version, std::move(params));
    if (homeId)
        request.common.set("gid", std::to_string(homeId));
    return client.send(request).envelope;
}

} // namespace scenetest
