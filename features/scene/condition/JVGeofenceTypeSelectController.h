#pragma once
// JVGeofenceTypeSelectController: leave or arrive, the first step of a
// geofence condition. A tap on a direction writes it into a copy of the
// condition and opens the map (JVGeofenceLocationController), so the
// condition the editor holds changes only when the map confirms.
//
//   auto type = std::make_shared<JVGeofenceTypeSelectController>();
//   type->setConditionModel(existing);            // nothing for a new geofence
//   nav->pushViewController(type, true);
//
// Thread-safety: main thread only.

#include <memory>

#include "features/scene/condition/JVGeofenceCondition.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVGeofenceTypeSelectController : public JXBaseViewController {
    JV_CLASS(JVGeofenceTypeSelectController, JXBaseViewController)
public:
    void setConditionModel(std::shared_ptr<JarvoSmartSceneConditionModel> c) { m_condition = std::move(c); }
    void viewDidLoad() override;

    // The last direction tapped.
    unsigned chosen() const { return m_type; }
    // The direction into a copy of the condition, and the map opened on it.
    void choose(unsigned type);
    // Leave, then arrive: each a JVGeoSelectCell.
    const std::shared_ptr<JVTableView>& tableView();

private:
    void rebuild();

    std::shared_ptr<JarvoSmartSceneConditionModel> m_condition;
    unsigned m_type { JVGeofenceCondition::Enter };
    std::shared_ptr<JVTableView> m_tableView;
};
