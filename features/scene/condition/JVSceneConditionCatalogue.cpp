#include "features/scene/condition/JVSceneConditionCatalogue.h"

#include "sdk/base/api/JarvoSmartRequest.h"

std::shared_ptr<JVSceneConditionCatalogue> JVSceneConditionCatalogue::shared()
{
    static const auto instance = std::make_shared<JVSceneConditionCatalogue>();
    return instance;
}

void JVSceneConditionCatalogue::load(bool fahrenheit, std::int64_t homeId, std::function<void(const Catalogue&)> success,
    std::function<void(const NSError&)> failure)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    std::weak_ptr<JVSceneConditionCatalogue> weak = shared();
    request->requestWithApiName(kApi,
        Value::dict({ { "showFahrenheit", fahrenheit }, { "condAbility", 6 }, { "windSpeedUnit", "" } }),
        Value::dict({ { "gid", homeId } }), kApiVersion,
        [request, weak, success](const Value& result) {
            Catalogue catalogue;
            catalogue.envConditions = JarvoSmartSceneDPModel::listFromJSON(result["envConds"]);
            catalogue.devConditions = JarvoSmartSceneDPModel::listFromJSON(result["devConds"]);
            if (auto self = weak.lock())
                self->m_last = catalogue;
            if (success)
                success(catalogue);
        },
        [request, failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}
