#include "features/home/tab/JVHomeSceneStrip.h"

#include <memory>

#include "features/scene/module/JVSmartSceneProtocol.h"
#include "modulekit/JVModule.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"
#include "features/home/JVSmartHouseRequestBiz.h"
#include "uikit/core/JXProgressUtils.h"

Value JVHomeSceneStrip::listEntry(const Value& sceneJSON)
{
    auto record = JarvoSmartSceneModel::fromJSON(sceneJSON);
    if (!record)
        return Value();
    Value entry = record->toJSON();
    entry.set("isManualScene", record->isManualScene());
    return entry;
}

void JVHomeSceneStrip::install()
{
    // A source set before (a test's) stays.
    if (JVSmartHouseRequestBiz::hasSceneListSource())
        return;
    JVSmartHouseRequestBiz::setSceneListSource(
        [](std::int64_t homeId, std::function<void(const Value&)> success, std::function<void(const NSError&)> failure) {
            JarvoSmartSceneManager::sharedInstance()->getSceneListWithHomeId(homeId,
                [success](const JarvoSmartSceneManager::SceneList& scenes, bool) {
                    Value list = Value::array();
                    for (const auto& scene : scenes)
                        list.append(listEntry(scene->toJSON()));
                    success(list);
                },
                failure);
        });
}

void JVHomeSceneStrip::run(const Value& model)
{
    auto record = JarvoSmartSceneModel::fromJSON(model);
    if (!record)
        return;
    // The scene module runs it with its run card, as the scene tab does.
    auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>();
    if (!scenes) {
        JXProgressUtils::showError(JVSceneError::make("Error scene"));
        return;
    }
    scenes->executeScene(record, nullptr, nullptr);
}
