#include "sdk/scene/Service/JVSceneService.h"

#include "sdk/scene/Model/JVSceneError.h"

JV_REGISTER_CLASS(JVSceneService);

namespace {

Value gid(std::int64_t homeId)
{
    return Value::dict({ { "gid", homeId } });
}

JarvoSmartRequest::Success nothing(JVSceneService::Done success)
{
    return [success](const Value&) {
        if (success)
            success();
    };
}

// The saved record; a reply that is not one fails, so the caller always
// hears once.
JarvoSmartRequest::Success record(JVSceneService::SceneSuccess success, JVSceneService::Failure failure)
{
    return [success, failure](const Value& result) {
        auto scene = JarvoSmartSceneModel::fromJSON(result);
        if (!scene) {
            if (failure)
                failure(JVSceneError::make("the cloud did not answer a scene"));
            return;
        }
        if (success)
            success(scene);
    };
}

} // namespace

void JVSceneService::getSmartSceneListWithHomeId(std::int64_t homeId, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.rule.query", Value::dict(), gid(homeId), "5.0", std::move(success), std::move(failure));
}

void JVSceneService::getRecommendedSceneListWithHomeId(std::int64_t homeId, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.recom.rule.list", Value::dict(), gid(homeId), "2.0", std::move(success), std::move(failure));
}

void JVSceneService::getCollectionSceneListWithHomeId(std::int64_t homeId, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.recom.query.collection", Value::dict(), gid(homeId), "1.0", std::move(success),
        std::move(failure));
}

void JVSceneService::getChildSceneListWithHomeId(std::int64_t homeId, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.auth.child.rule", Value::dict(), gid(homeId), "1.0", std::move(success),
        std::move(failure));
}

void JVSceneService::matchRecommendLibraryWithHomeId(std::int64_t homeId, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.recom.library.match", Value::dict(), gid(homeId), "1.0", nothing(std::move(success)),
        std::move(failure));
}

void JVSceneService::triggerRecommendSceneWithSceneId(std::int64_t sceneId, std::int64_t homeId, Done success,
    Failure failure)
{
    requestWithApiName("jarvo.m.linkage.recom.rule.handle", Value::dict({ { "recomRuleId", sceneId }, { "action", "trigger" } }),
        gid(homeId), "1.0", nothing(std::move(success)), std::move(failure));
}

void JVSceneService::removeRecommendSceneWithSceneId(std::int64_t sceneId, std::int64_t homeId, Done success,
    Failure failure)
{
    requestWithApiName("jarvo.m.linkage.recom.rule.handle", Value::dict({ { "recomRuleId", sceneId }, { "action", "remove" } }),
        gid(homeId), "1.0", nothing(std::move(success)), std::move(failure));
}

void JVSceneService::saveRecommendSceneWithSceneId(std::int64_t sceneId, std::int64_t homeId, const Value& params,
    SceneSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.recom.rule.handle",
        Value::dict({ { "recomRuleId", sceneId }, { "action", "save" }, { "ruleExpr", params.toJSON() } }), gid(homeId),
        "1.0", record(std::move(success), failure), failure);
}

void JVSceneService::addSmartSceneWithHomeId(std::int64_t homeId, const Value& params, SceneSuccess success,
    Failure failure)
{
    requestWithApiName("jarvo.m.linkage.rule.save", params, gid(homeId), "1.0", record(std::move(success), failure), failure);
}

void JVSceneService::modifySmartSceneWithParams(const Value& params, SceneSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.rule.save", params, "1.0", record(std::move(success), failure), failure);
}

void JVSceneService::deleteSmartSceneWithParams(const Value& params, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.rule.remove", params, "1.0", nothing(std::move(success)), std::move(failure));
}

void JVSceneService::deleteDefaultSmartSceneWithParams(const Value& params, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.rule.predefined.remove", params, "1.0", nothing(std::move(success)),
        std::move(failure));
}

void JVSceneService::exeuteSmartSceneWithParams(const Value& params, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.rule.trigger", params, "1.0", nothing(std::move(success)), std::move(failure));
}

void JVSceneService::enableSceneWithParams(const Value& params, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.rule.enable", params, "1.0", nothing(std::move(success)), std::move(failure));
}

void JVSceneService::disableSceneWithParams(const Value& params, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.rule.disable", params, "1.0", nothing(std::move(success)), std::move(failure));
}

void JVSceneService::sortSceneWithHomeId(std::int64_t homeId, const Value& params, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.rule.sort", params, gid(homeId), "1.0", nothing(std::move(success)), std::move(failure));
}

void JVSceneService::getCondicationDPListWithParams(const Value& params, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.condition.source", params, "3.0", std::move(success), std::move(failure));
}

void JVSceneService::getActionDPListWithParams(const Value& params, const std::string& version, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.action.list", params, version, std::move(success), std::move(failure));
}

void JVSceneService::getDeviceListWithHomeId(std::int64_t homeId, const Value& params, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.dev.list", params, gid(homeId), "2.0", std::move(success), std::move(failure));
}

void JVSceneService::getFaceDeviceListWithHomeId(std::int64_t homeId, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.face.dev.list", gid(homeId), "1.0", std::move(success), std::move(failure));
}

void JVSceneService::getLockDeviceListWithHomeId(std::int64_t homeId, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.cond.dev.list", Value::dict({ { "type", 11 } }), gid(homeId), "1.0", std::move(success),
        std::move(failure));
}

void JVSceneService::getActionGroupListAndDeviceListWithHomeId(std::int64_t homeId, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.dev.group.list", gid(homeId), "3.0", std::move(success), std::move(failure));
}

void JVSceneService::getAllConditionListWithParams(const Value& params, std::int64_t homeId, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.condition.all", params, gid(homeId), "3.0", std::move(success), std::move(failure));
}

void JVSceneService::getConditionListWithParams(const Value& params, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.condition.env", params, "2.0", std::move(success), std::move(failure));
}

void JVSceneService::getSmartSceneLogWithHomeId(std::int64_t homeId, const Value& params, Raw success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.log.info.query", params, gid(homeId), "1.0", std::move(success), std::move(failure));
}

void JVSceneService::getSmartSceneLogDetailWithHomeId(std::int64_t homeId, const Value& params, Raw success,
    Failure failure)
{
    requestWithApiName("jarvo.m.linkage.log.detail.query", params, gid(homeId), "1.0", std::move(success),
        std::move(failure));
}

void JVSceneService::getLocalSceneGroupWithGwIdList(const std::vector<std::string>& gwIds, Raw success, Failure failure)
{
    Value list = Value::array();
    for (const auto& id : gwIds)
        list.append(id);
    requestWithApiName("jarvo.m.device.scene", Value::dict({ { "gwIds", list } }), "1.0", std::move(success),
        std::move(failure));
}
