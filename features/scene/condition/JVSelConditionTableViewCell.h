#pragma once
// JVSelConditionTableViewCell: a row of the condition type menu for every
// kind but tap-to-run: the kind's name (its raw model, a
// JarvoSmartSceneDPModel) and, for a weather kind, what the condition
// handed to the menu holds (its customData's "conditionModel", the
// condition's JSON, when it watches the same weather kind). A weather row
// that has no select block of its own opens the data-point picker for its
// kind and records the kind's event.
//
//   m.cell("item").rawModel(kind).customData(Value::dict({ { "conditionModel", condition->toJSON() } }));
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/scene/edit/JVSceneLeftRightLabelTableViewCell.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class UINavigationController;

class JVSelConditionTableViewCell : public JVSceneLeftRightLabelTableViewCell {
    JV_CLASS(JVSelConditionTableViewCell, JVSceneLeftRightLabelTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void didSelectRow() override;

    // The subtitle of a weather row of kind `subId` for a handed-in
    // condition: the last part of its text after a ":", when it watches
    // that kind; else nothing.
    static std::string subtitleFor(const JarvoSmartSceneConditionModel* condition, const std::string& subId);
    // The event a weather kind records when opened ("" for kinds without one).
    static std::string eventOfWeatherKind(const std::string& subId);
    // Pushes the value picker for a new condition of the weather kind on
    // `nav` and records the kind's event.
    static void openWeatherKind(const JarvoSmartSceneDPModel& kind, const std::shared_ptr<UINavigationController>& nav);
    // The selected state's background, shared by the menu's rows.
    static std::shared_ptr<UIView> makeSelectBackView();
    const std::shared_ptr<UIView>& selectBackView();

private:
    std::shared_ptr<UIView> m_selectBackView;
};
