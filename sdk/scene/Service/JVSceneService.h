#pragma once
// JVSceneService: the linkage cloud's calls, one method per call
// (docs/protocols.md, section 27). Home ids travel as "gid" beside the
// business parameters; the two saves answer the saved record, calls whose
// answer is not read answer nothing.
//
//   service->exeuteSmartSceneWithParams(Value::dict({{"ruleId", id}}), done, failed);
//
// Thread-safety: call on the main thread; every call ends in exactly one
// of its blocks there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVSceneService : public JarvoSmartRequest {
    JV_CLASS(JVSceneService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;
    using Raw = JarvoSmartRequest::Success;
    using Failure = JarvoSmartRequest::Failure;
    using SceneSuccess = std::function<void(const std::shared_ptr<JarvoSmartSceneModel>&)>;

    void getSmartSceneListWithHomeId(std::int64_t homeId, Raw success, Failure failure);
    void getRecommendedSceneListWithHomeId(std::int64_t homeId, Raw success, Failure failure);
    void getCollectionSceneListWithHomeId(std::int64_t homeId, Raw success, Failure failure);
    // The rules a custom member of the home was granted.
    void getChildSceneListWithHomeId(std::int64_t homeId, Raw success, Failure failure);
    // Asks the cloud to match the home's recommendations again.
    void matchRecommendLibraryWithHomeId(std::int64_t homeId, Done success, Failure failure);
    void triggerRecommendSceneWithSceneId(std::int64_t sceneId, std::int64_t homeId, Done success, Failure failure);
    void removeRecommendSceneWithSceneId(std::int64_t sceneId, std::int64_t homeId, Done success, Failure failure);
    // `params`: the rule expression, sent as its JSON text.
    void saveRecommendSceneWithSceneId(std::int64_t sceneId, std::int64_t homeId, const Value& params,
        SceneSuccess success, Failure failure);
    // `params`: {"ruleExpr": expression object}.
    void addSmartSceneWithHomeId(std::int64_t homeId, const Value& params, SceneSuccess success, Failure failure);
    void modifySmartSceneWithParams(const Value& params, SceneSuccess success, Failure failure);
    void deleteSmartSceneWithParams(const Value& params, Done success, Failure failure);
    // Removes a rule the cloud put in the home itself; `params`: {"ruleId"}.
    void deleteDefaultSmartSceneWithParams(const Value& params, Done success, Failure failure);
    void exeuteSmartSceneWithParams(const Value& params, Done success, Failure failure);
    void enableSceneWithParams(const Value& params, Done success, Failure failure);
    void disableSceneWithParams(const Value& params, Done success, Failure failure);
    void sortSceneWithHomeId(std::int64_t homeId, const Value& params, Done success, Failure failure);
    void getCondicationDPListWithParams(const Value& params, Raw success, Failure failure);
    // A device's ("1.0", {"devId"}) or a group's ("2.0", {"groupId"}) action points.
    void getActionDPListWithParams(const Value& params, const std::string& version, Raw success, Failure failure);
    void getDeviceListWithHomeId(std::int64_t homeId, const Value& params, Raw success, Failure failure);
    // Cameras that recognise faces (the home as post data), locks that tell
    // who unlocked (kind 11).
    void getFaceDeviceListWithHomeId(std::int64_t homeId, Raw success, Failure failure);
    void getLockDeviceListWithHomeId(std::int64_t homeId, Raw success, Failure failure);
    // {"deviceIds", "groupIds", "exts"}: what actions may operate.
    void getActionGroupListAndDeviceListWithHomeId(std::int64_t homeId, Raw success, Failure failure);
    // `params`: "showFahrenheit", "condAbility", "windSpeedUnit".
    void getAllConditionListWithParams(const Value& params, std::int64_t homeId, Raw success, Failure failure);
    void getConditionListWithParams(const Value& params, Raw success, Failure failure);
    void getSmartSceneLogWithHomeId(std::int64_t homeId, const Value& params, Raw success, Failure failure);
    // The local scene ids of gateways that get a scene: [{"gwId", "sid", "gid"}].
    void getLocalSceneGroupWithGwIdList(const std::vector<std::string>& gwIds, Raw success, Failure failure);
    void getSmartSceneLogDetailWithHomeId(std::int64_t homeId, const Value& params, Raw success, Failure failure);
};
