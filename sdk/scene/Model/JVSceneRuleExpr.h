#pragma once
// JVSceneRuleExpr: the rule expression a scene record is saved as
// ("ruleExpr" of "jarvo.m.linkage.rule.save", docs/protocols.md 27.2). A
// tap-to-run scene writes no conditions and is always enabled; a device
// condition on a raw data point carries "condType": 2; keys the record
// lacks go out as JSON null where the cloud expects them.
//
//   Value expr = JVSceneRuleExpr::build(*scene);                 // schemas from the device cache
//   Value expr = JVSceneRuleExpr::build(*scene, schemaOf);       // tests
//
// Thread-safety: pure; the default schema lookup reads the home cache.

#include <functional>
#include <string>

#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVSceneRuleExpr {
public:
    // The device's schema JSON text, "" when the device is not cached.
    using SchemaOf = std::function<std::string(const std::string& devId)>;

    static Value build(const JarvoSmartSceneModel& scene);
    static Value build(const JarvoSmartSceneModel& scene, const SchemaOf& schemaOf);
    // Whether any condition is the tap-to-run marker.
    static bool hasTapToRunCondition(const JarvoSmartSceneModel& scene);
};
