#pragma once
// JVSceneSelectValidTimeViewController: an automation's effective period:
// all day, daytime or night at a city (sunrise to sunset, or back), or a
// custom span (JVTimePeriodPicker), on chosen week days (at least one). "go_next" makes the
// scene's one "timeCheck" pre-condition, keeping an edited period's ids,
// and hands it to the editor. Daytime and night need a city.
//
//   auto period = std::make_shared<JVSceneSelectValidTimeViewController>();
//   period->setPreConditionModel(scene->preConditions.front());   // when it has one
//   nav->pushViewController(period, true);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "features/scene/condition/JVSceneTimeText.h"
#include "features/scene/condition/JVTimePeriodPicker.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "features/scene/condition/JVSelWeekViewController.h"
#include "features/scene/condition/JVSelectCityViewController.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVSceneSelectValidTimeViewController : public JXBaseViewController, public JVTimePeriodPickerDelegate,
                                             public JVSelWeekViewControllerDelegate, public JVSelectCityViewControllerDelegate {
    JV_CLASS(JVSceneSelectValidTimeViewController, JXBaseViewController)
public:
    using Period = JVSceneTimeText::Period;

    void setPreConditionModel(std::shared_ptr<JarvoSmartScenePreConditionModel> p) { m_pre = std::move(p); }
    const std::shared_ptr<JarvoSmartScenePreConditionModel>& preConditionModel() const { return m_pre; }
    const std::optional<JarvoSmartCityModel>& currentCity() const { return m_city; }
    // Grouped, below the navigation bar: the city, the four kinds, the days.
    const std::shared_ptr<JVTableView>& tableView();
    void viewDidLoad() override;

    Period timeType() const { return m_type; }
    void chooseType(Period type);
    void openRepeat();
    void clickCityCell();
    // A city with an id is taken; one with only a position is looked up first.
    void viewController_didSelectCity(JVSelectCityViewController& controller, const JarvoSmartCityModel& city) override;
    void didSelectPeriod(const std::string& begin, const std::string& end);
    void JVTimePeriodPicker_didSelectBeginTime_endTime_nextDay(JVTimePeriodPicker& picker, const std::string& begin,
        const std::string& end, bool nextDay) override;
    void didSelectedLoop(const std::string& loop) override;
    // "go_next": the period handed back, or nullptr when refused.
    std::shared_ptr<JarvoSmartScenePreConditionModel> next();

private:
    void rebuild();
    void jv_naviRightItemAction(JVNavigationBarItem& item);
    void takeCity(const JarvoSmartCityModel& city);
    std::string customSubtitle() const;

    std::shared_ptr<JarvoSmartScenePreConditionModel> m_pre;
    Period m_type { Period::AllDay };
    std::string m_loop { "1111111" };
    std::string m_begin { "00:00" }, m_end { "23:59" };
    std::optional<JarvoSmartCityModel> m_city;
    std::string m_zone;
    std::shared_ptr<JVTableView> m_tableView;
    JVNavigationBarItemPtr m_nextItem;
};
