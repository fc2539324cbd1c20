#pragma once
// JVSelectDPTimeWindowViewController: "the point has had this value for
// at least this long" (entity type 13). The duration comes from the wheel
// (JVSelectTimeWindowView, up to the point's longest); "next" makes the
// held condition [[[["$dp<id>","==",v],"condCalculate","$calObj"],"==",true]]
// with {"timeWindow", "calType": "duration"} and hands it to the editor.
// A point whose device the cache no longer holds, or a value that makes no
// expression, is refused with an alert and nothing is handed back.
//
//   auto held = std::make_shared<JVSelectDPTimeWindowViewController>();
//   held->setDpModel(point);                        // its rows: plain values, then the held ones
//   held->setUserSelectIndex(3);                    // the held row tapped
//   held->setConditionModel(edited);                // or nullptr for a new one
//   held->setConditionListIndex(row);               // -1 appends
//   nav->pushViewController(held, true);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "features/scene/condition/JVSelectTimeWindowView.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVSelectDPTimeWindowViewController : public JXBaseViewController, public JVSelectTimeWindowViewDelegate {
    JV_CLASS(JVSelectDPTimeWindowViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setDpModel(JarvoSmartSceneDPModel dp) { m_dpModel = std::move(dp); }
    // An edited held condition: the wheel starts at its time when it holds the same value.
    void setConditionModel(std::shared_ptr<JarvoSmartSceneConditionModel> c) { m_condition = std::move(c); }
    void setUserSelectIndex(std::int64_t index) { m_userSelectIndex = index; }
    void setConditionListIndex(std::int64_t index) { m_conditionListIndex = index; }
    void viewDidLoad() override;

    const JarvoSmartSceneDPModel& dpModel() const { return m_dpModel; }
    std::int64_t userSelectIndex() const { return m_userSelectIndex; }
    std::int64_t conditionListIndex() const { return m_conditionListIndex; }
    std::int64_t selectedSeconds() const { return m_seconds; }
    // The catalogue's longest hold ("maxSeconds"), 0 when it names none.
    std::int64_t maxSeconds() const;
    std::int64_t defaultSeconds() const;
    // The held time: "1h2min5s", "0s".
    std::string selectTimeDiscription() const;
    const std::shared_ptr<JVSelectTimeWindowView>& wheel() const { return m_wheel; }
    // The condition "next" hands back; nullptr when refused.
    std::shared_ptr<JarvoSmartSceneConditionModel> next();
    void jv_naviRightItemAction(JVNavigationBarItem&);

    void selectTimeWindowView_didSelectSeconds(JVSelectTimeWindowView&, std::int64_t seconds) override { m_seconds = seconds; }

private:
    void initNavi();
    // The value the chosen row stands for: an enum's range entry, a bool's
    // true for the first; nullopt for another type or an index off the range.
    std::optional<Value> chosenValue() const;
    std::int64_t valueIndex() const;

    JarvoSmartSceneDPModel m_dpModel;
    std::int64_t m_userSelectIndex { 0 };
    std::int64_t m_conditionListIndex { -1 };
    std::int64_t m_seconds { 0 };
    std::shared_ptr<JarvoSmartSceneConditionModel> m_condition;
    std::shared_ptr<JVSelectTimeWindowView> m_wheel;
    JVNavigationBarItemPtr m_nextItem;
};
