#include "features/home/tab/JVHomeSceneStrip.h"

#include <memory>
#include <set>

#include "features/scene/module/JVSmartSceneProtocol.h"
#include "modulekit/JVModule.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"
#include "features/home/JVSmartHouseRequestBiz.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

// Runs in flight, kept alive until they answer.
std::set<std::shared_ptr<JarvoSmartScene>>& running()
{
    static std::set<std::shared_ptr<JarvoSmartScene>> scenes;
    return scenes;
}

} // namespace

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
    if (auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>()) {
        scenes->executeScene(record, nullptr, nullptr);
        return;
    }
    // An app without the scene module runs it through the kit, without a card.
    auto scene = JarvoSmartScene::sceneWithSceneModel(record);
    if (!scene)
        return;
    running().insert(scene);
    scene->executeSceneWithSuccess([scene] { running().erase(scene); },
        [scene](const NSError& error) {
            running().erase(scene);
            JXProgressUtils::showError(error);
        });
}
