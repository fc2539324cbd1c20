#include "features/scene/condition/JVGeofenceTypeSelectController.h"

#include "features/scene/condition/JVGeofenceLocationController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"

JV_REGISTER_CLASS(JVGeofenceTypeSelectController);

void JVGeofenceTypeSelectController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_geofence_title")));
    if (m_condition && JVGeofenceCondition::fenceType(*m_condition) == JVGeofenceCondition::Exit)
        m_type = JVGeofenceCondition::Exit;
    view()->addSubview(tableView());
    rebuild();
}

const std::shared_ptr<JVTableView>& JVGeofenceTypeSelectController::tableView()
{
    if (!m_tableView) {
        const double top = JV_NaviBarHeight();
        m_tableView = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) { m.cls("item", "JVGeoSelectCell"); }, "JVSmartSceneModule");
    }
    return m_tableView;
}

void JVGeofenceTypeSelectController::rebuild()
{
    std::weak_ptr<JVGeofenceTypeSelectController> weak = weakFromThis<JVGeofenceTypeSelectController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(20);
        for (unsigned type : { unsigned(JVGeofenceCondition::Exit), unsigned(JVGeofenceCondition::Enter) }) {
            bool arrive = type == JVGeofenceCondition::Enter;
            m.cell("item").height(48).accessibilityIdentifier(arrive ? "geographic_arrive" : "geographic_leave")
                .rawModel(jv_localized(arrive ? "jv_geofence_arrive" : "jv_geofence_leave"))
                .selectBlock([weak, type](const auto&) {
                    if (auto self = weak.lock())
                        self->choose(type);
                });
        }
    });
}

void JVGeofenceTypeSelectController::choose(unsigned type)
{
    m_type = type;
    auto draft = m_condition ? std::make_shared<JarvoSmartSceneConditionModel>(*m_condition)
                             : std::make_shared<JarvoSmartSceneConditionModel>();
    draft->entityType = JVGeofenceCondition::kEntityType;
    JVGeofenceCondition::setFenceType(*draft, m_type);
    auto map = std::make_shared<JVGeofenceLocationController>();
    map->setConditionModel(draft);
    if (auto nav = navigationController())
        nav->pushViewController(map, true);
}
