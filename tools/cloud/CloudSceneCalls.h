#pragma once
// CloudSceneCalls: the local cloud's linkage calls (docs/protocols.md,
// section 27): a home's scene rules (list, save, remove, run, enable,
// disable, order), their execution log, and a fixed library of recommended
// templates, the rules granted to a custom member ("child" rules) and the
// recommendations' re-match request. Rules live in the store ("scene-rule" documents); the engine
// (CloudSceneEngine) runs them and fires automations.
//
// Rights: every joined member lists, runs and reads the log, a custom
// member only the rules granted to it ("jarvo.m.auth.rule.save"); only the
// owner and admins change rules. Each change is told to the home's apps
// as MQTT 401.
//
// Thread-safety: as the gateway's handlers; the engine guards itself.

#include <memory>

class LocalCloud;
class CloudSceneEngine;

class CloudSceneCalls {
public:
    // Per home id (its decimal text): {"count": re-match requests so far}.
    static constexpr const char* kRecomMatchKind = "scene-recom-match";
    static std::shared_ptr<CloudSceneEngine> registerInto(LocalCloud& cloud);
};
