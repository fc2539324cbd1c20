/*
 * Creates the picker pages, hands them what is being edited and pushes them on the given
 * navigation controller. The functions hold no state of their own. openNewGeofence is the one that
 * may push later or not at all, since it waits for a confirmation and looks at the location
 * settings before it goes on to openGeofence.
 */
#include "features/scene/condition/JVSceneConditionRoutes.h"

#include "features/scene/action/JVSmartSceneUtil.h"

#include "features/scene/condition/JVFenceTableViewCell.h"
#include "features/scene/condition/JVGeofencePrivacyController.h"
#include "features/scene/condition/JVGeofenceTypeSelectController.h"
#include "features/scene/condition/JVSceneSelectValidTimeViewController.h"
#include "features/scene/condition/JVSelConditionViewController.h"
#include "features/scene/condition/JVSelDateViewController.h"
#include "features/scene/condition/JVSelectDPTimeWindowViewController.h"
#include "features/scene/condition/JVSelectWhetherViewController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/session/JarvoUser.h"

namespace JVSceneConditionRoutes {

void openTimer(UINavigationController& nav, const std::shared_ptr<JarvoSmartSceneConditionModel>& existing,
    std::int64_t row)
{
    auto timer = std::make_shared<JVSelDateViewController>();
    timer->setConditionModel(existing);
    // A new timer has no place in the list, so its row is -1 whatever the caller passed.
    timer->setRow(existing ? row : -1);
    nav.pushViewController(timer, true);
}

void openValidTime(UINavigationController& nav, const JarvoSmartSceneModel& scene)
{
    auto period = std::make_shared<JVSceneSelectValidTimeViewController>();
    // An empty list leaves the page without a model, and it then starts a new period; further
    // entries are not looked at.
    if (!scene.preConditions.empty())
        period->setPreConditionModel(scene.preConditions.front());
    nav.pushViewController(period, true);
}

void openWeather(UINavigationController& nav) { nav.pushViewController(std::make_shared<JVSelectWhetherViewController>(), true); }

void openConditionMenu(UINavigationController& nav)
{
    auto menu = std::make_shared<JVSelConditionViewController>();
    // Signed out, the user's unit is not read and the menu gets false.
    menu->setFahrenheit(JarvoUser::isLogin() && JarvoUser::sharedInstance()->tempUnit() == 2);
    nav.pushViewController(menu, true);
}

void openGeofence(UINavigationController& nav, const std::shared_ptr<JarvoSmartSceneConditionModel>& existing)
{
    auto type = std::make_shared<JVGeofenceTypeSelectController>();
    type->setConditionModel(existing);
    nav.pushViewController(type, true);
}

void openNewGeofence(UINavigationController& nav)
{
    // The completion may run after the page stack is gone, so it holds a weak pointer; nav has to
    // be owned by a shared_ptr for this.
    std::weak_ptr<UINavigationController> weak = std::dynamic_pointer_cast<UINavigationController>(nav.shared_from_this());
    JVSmartSceneUtil::alertPrivacyIfFirstUseGeofenceWithCompletion([weak] {
        auto nav = weak.lock();
        if (!nav || !JVFenceTableViewCell::locationServicesAvailable())
            return;
        // Without location at all times, the guidance first; it moves on
        // by itself once "Always" is granted.
        if (JVSmartSceneUtil::checkLocationAuthorization())
            openGeofence(*nav, nullptr);
        else
            nav->pushViewController(std::make_shared<JVGeofencePrivacyController>(), true);
    });
}

} // namespace JVSceneConditionRoutes
