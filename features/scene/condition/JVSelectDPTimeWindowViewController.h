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
//   held->setPoint("plug-1", "1", "Power", Value(true), "On", 3600);
//   nav->pushViewController(held, true);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVSelectTimeWindowView;

class JVSelectDPTimeWindowViewController : public JXBaseViewController {
    JV_CLASS(JVSelectDPTimeWindowViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setPoint(std::string devId, std::string dpId, std::string dpName, Value value, std::string valueText,
        std::int64_t maxSeconds);
    // An edited held condition: the wheel starts at its time when it holds the same value.
    void setConditionModel(std::shared_ptr<JarvoSmartSceneConditionModel> c, std::int64_t position)
    {
        m_condition = std::move(c);
        m_position = position;
    }
    void viewDidLoad() override;

    std::int64_t selectedSeconds() const { return m_seconds; }
    std::int64_t defaultSeconds() const;
    const std::shared_ptr<JVSelectTimeWindowView>& wheel() const { return m_wheel; }
    // The duration text: "1h2min5s", "0s".
    static std::string durationText(std::int64_t seconds);
    // The condition "next" hands back; nullptr when refused.
    std::shared_ptr<JarvoSmartSceneConditionModel> next();

private:
    void nextItemAction(JVNavigationBarItem&);

    std::string m_devId, m_dpId, m_dpName, m_valueText;
    Value m_value;
    std::int64_t m_max { 0 };
    std::int64_t m_seconds { 0 };
    std::int64_t m_position { -1 };
    std::shared_ptr<JarvoSmartSceneConditionModel> m_condition;
    std::shared_ptr<JVSelectTimeWindowView> m_wheel;
    JVNavigationBarItemPtr m_nextItem;
};
