#include "features/scene/condition/JVGeofenceTypeSelectController.h"

#include "features/scene/condition/JVGeofenceLocationController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"

JV_REGISTER_CLASS(JVGeofenceTypeSelectController);

void JVGeofenceTypeSelectController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_geofence_title")));
    m_nextItem = JVNavigationBarItem::itemWithTitle(jv_localized("next"));
    m_nextItem->setAccessibilityIdentifier("geofence_type_next");
    m_nextItem->setTargetAction(sharedFromThis<JVGeofenceTypeSelectController>(), &JVGeofenceTypeSelectController::nextItemAction);
    setJv_topBarRightItem(*this, m_nextItem);
    if (m_condition && JVGeofenceCondition::fenceType(*m_condition) == JVGeofenceCondition::Exit)
        m_type = JVGeofenceCondition::Exit;
    m_rows.emplace(view());
    rebuild();
}

void JVGeofenceTypeSelectController::rebuild()
{
    m_rows->clear();
    m_rows->header("", 16);
    std::weak_ptr<JVGeofenceTypeSelectController> weak = weakFromThis<JVGeofenceTypeSelectController>();
    for (unsigned type : { unsigned(JVGeofenceCondition::Enter), unsigned(JVGeofenceCondition::Exit) })
        m_rows->tickRow(jv_localized(type == JVGeofenceCondition::Enter ? "jv_geofence_arrive" : "jv_geofence_leave"), "",
            m_type == type, type == JVGeofenceCondition::Enter ? "geofence_enter" : "geofence_exit", [weak, type] {
                if (auto self = weak.lock())
                    self->choose(type);
            }, 56);
}

void JVGeofenceTypeSelectController::choose(unsigned type)
{
    m_type = type;
    rebuild();
}

void JVGeofenceTypeSelectController::next()
{
    auto draft = m_condition ? std::make_shared<JarvoSmartSceneConditionModel>(*m_condition)
                             : std::make_shared<JarvoSmartSceneConditionModel>();
    draft->entityType = JVGeofenceCondition::kEntityType;
    JVGeofenceCondition::setFenceType(*draft, m_type);
    auto map = std::make_shared<JVGeofenceLocationController>();
    map->setConditionModel(draft, m_condition);
    if (auto nav = navigationController())
        nav->pushViewController(map, true);
}
