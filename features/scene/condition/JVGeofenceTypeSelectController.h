#pragma once
// JVGeofenceTypeSelectController: arrive or leave, the first step of a
// geofence condition. A tap only marks the choice; "next" writes it into a
// copy of the condition and opens the map (JVGeofenceLocationController),
// so the condition the editor holds changes only when the map confirms.
//
//   auto type = std::make_shared<JVGeofenceTypeSelectController>();
//   type->setConditionModel(existing);            // nothing for a new geofence
//   nav->pushViewController(type, true);
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>

#include "features/scene/condition/JVConditionRowList.h"
#include "features/scene/condition/JVGeofenceCondition.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVGeofenceTypeSelectController : public JXBaseViewController {
    JV_CLASS(JVGeofenceTypeSelectController, JXBaseViewController)
public:
    void setConditionModel(std::shared_ptr<JarvoSmartSceneConditionModel> c) { m_condition = std::move(c); }
    void viewDidLoad() override;

    unsigned chosen() const { return m_type; }
    void choose(unsigned type);
    void next();

private:
    void rebuild();
    void nextItemAction(JVNavigationBarItem&) { next(); }

    std::shared_ptr<JarvoSmartSceneConditionModel> m_condition;
    unsigned m_type { JVGeofenceCondition::Enter };
    std::optional<JVConditionRowList> m_rows;
    JVNavigationBarItemPtr m_nextItem;
};
