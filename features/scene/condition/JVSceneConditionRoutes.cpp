#include "features/scene/condition/JVSceneConditionRoutes.h"

#include "features/scene/condition/JVSceneSelectValidTimeViewController.h"
#include "features/scene/condition/JVSelDateViewController.h"
#include "features/scene/condition/JVSelectWhetherViewController.h"
#include "platform/uikit/controllers/UINavigationController.h"

namespace JVSceneConditionRoutes {

void openTimer(UINavigationController& nav, const std::shared_ptr<JarvoSmartSceneConditionModel>& existing,
    std::int64_t row)
{
    auto timer = std::make_shared<JVSelDateViewController>();
    timer->setConditionModel(existing);
    timer->setRow(existing ? row : -1);
    nav.pushViewController(timer, true);
}

void openValidTime(UINavigationController& nav, const JarvoSmartSceneModel& scene)
{
    auto period = std::make_shared<JVSceneSelectValidTimeViewController>();
    if (!scene.preConditions.empty())
        period->setPreConditionModel(scene.preConditions.front());
    nav.pushViewController(period, true);
}

void openWeather(UINavigationController& nav) { nav.pushViewController(std::make_shared<JVSelectWhetherViewController>(), true); }

} // namespace JVSceneConditionRoutes
