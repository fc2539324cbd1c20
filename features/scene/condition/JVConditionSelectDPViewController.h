#pragma once
// JVConditionSelectDPViewController: the value side of a data-point or
// weather condition, and the condition it makes. What it shows follows the
// point: a list of its values (bool, enum, weather kinds with fixed
// values; a raw point's one row), one "held for a while" row per value
// when the catalogue allows holding, a humidity note; or, for a number, the
// operator strip and the value input (slider, steps, unit; percent,
// brightness and colour-temperature styles); or, for a countdown, the
// seconds wheel. A device list makes its condition at the tap, a weather
// list and a number at "next"; a held row opens the held screen. A weather
// condition also needs its city: the edited condition's, else the home's;
// a home without a place is offered the map (the place then becomes the
// home's) or the phone's last position; or one chosen from the list.
//
//   auto picker = std::make_shared<JVConditionSelectDPViewController>();
//   picker->setModel(point);                       // selectType 0: a new one
//   // or: setSelectType(1 or 2), setConditionModel(c), setRow(index)
//   nav->pushViewController(picker, true);
//
// selectType 1 reopens a device condition (entity type 1, 7 or 13) from the
// device's condition points, 2 a weather condition from the catalogue;
// the choice starts from the condition. Nothing chosen, a point type that
// cannot be a condition, or weather without a city is refused with an
// alert; the screen stays. A failed load shows the error.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/scene/condition/JVConditionRowList.h"
#include "features/scene/condition/JVConditionSelectDpValueView.h"
#include "features/scene/condition/JVSelectCityViewController.h"
#include "features/scene/condition/JVSelectTimeWindowView.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVSelDPLocationView;
class JVTableView;

class JVConditionSelectDPViewController : public JXBaseViewController,
                                          public JVSelectCityViewControllerDelegate,
                                          public JVSelectTimeWindowViewDelegate,
                                          public JVConditionSelectDpValueHeaderViewDelegate,
                                          public JVConditionSelectDpValueViewDelegate {
    JV_CLASS(JVConditionSelectDPViewController, JXBaseViewController)
public:
    void JVConditionSelectDpValueHeaderView_didSelectIndex(JVConditionSelectDpValueHeaderView& header, std::size_t index) override;
    // The input's raw value, whole.
    void JVConditionSelectDpValueView_selectValue(JVConditionSelectDpValueView& view, double raw) override;
    void selectTimeWindowView_didSelectSeconds(JVSelectTimeWindowView& view, std::int64_t seconds) override;
    void viewController_didSelectCity(JVSelectCityViewController& controller, const JarvoSmartCityModel& city) override;
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setModel(JarvoSmartSceneDPModel model) { m_model = std::move(model); }
    void setRow(std::int64_t row) { m_row = row; }
    void setSelectType(std::uint64_t type) { m_selectType = type; }
    void setConditionModel(std::shared_ptr<JarvoSmartSceneConditionModel> c) { m_condition = std::move(c); }
    void setGroupId(std::string id) { m_groupId = std::move(id); }

    void viewDidLoad() override;

    const JarvoSmartSceneDPModel& model() const { return m_model; }
    bool isWeather() const { return m_model.entityType == 3; }
    // The point is known and its view is built.
    bool loaded() const { return m_loaded; }
    const std::vector<std::string>& operators() const { return m_operators; }
    const std::optional<JarvoSmartCityModel>& currentCity() const { return m_city; }
    std::int64_t row() const { return m_row; }
    // The value list (lists only) and the weather city row (weather only).
    const std::shared_ptr<JVTableView>& tableView();
    const std::shared_ptr<JVSelDPLocationView>& locationView() const { return m_locationView; }
    const std::shared_ptr<JVConditionSelectDpValueView>& valueView() const { return m_valueView; }
    const std::shared_ptr<JVSelectTimeWindowView>& countdownView() const { return m_countdown; }

    // As the user's taps: a value row, an operator.
    void tapValueRow(std::size_t index);
    void chooseOperator(std::size_t index);
    // Location services off, or the app may not use the location: says how.
    static void judgeLocationPermission();
    // Builds the condition; nullptr (after the alert) when refused.
    std::shared_ptr<JarvoSmartSceneConditionModel> next();
    // Builds the condition and hands it back (the next item, and a device list's tap).
    void jv_naviRightItemAction();

private:
    void initConditionDevDPView();
    void initConditionWeatherDPView();
    void initDPView();
    void initNavItem();
    void rebuild();
    // The top of the list or the input: the city row, the operator strip.
    std::shared_ptr<UIView> headerView();
    void initTableView();
    void initValueSelector();
    void initNormalSelectView();
    void initCountdownSelectView();
    // A new weather condition's city: the home's position, else asks for one.
    void getCityInfo();
    void getCityInfoFromHomeInfo();
    void getCityInfoFromGPS();
    void getCityInfoWithLatitude_longitude(const std::string& latitude, const std::string& longitude);
    void getCityInfoFromCityId(const std::string& cityId);
    // The answer to lookup `serial` (null: none), taken only while it is the newest.
    void cityAnswered(std::uint64_t serial, const JarvoSmartCityModel* city);
    void openCities();
    void openHeld(std::size_t index);
    void nextItemAction(JVNavigationBarItem& item);

    JarvoSmartSceneDPModel m_model;
    std::int64_t m_row { -1 };
    std::uint64_t m_selectType { 0 };
    std::shared_ptr<JarvoSmartSceneConditionModel> m_condition;
    std::string m_groupId;
    std::vector<std::string> m_operators;
    std::optional<JarvoSmartCityModel> m_city;
    // A lookup found no city (the row says so until one is chosen).
    bool m_cityFailed { false };
    std::uint64_t m_lookupSerial { 0 };
    std::optional<JVConditionRowList> m_rows;
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JVSelDPLocationView> m_locationView;
    std::shared_ptr<JVConditionSelectDpValueView> m_valueView;
    std::shared_ptr<JVSelectTimeWindowView> m_countdown;
    JVNavigationBarItemPtr m_nextItem;
    bool m_loaded { false };
    // The value input keeps pointing at m_model; it is built once.
    bool m_inputBuilt { false };
    // The last next() refused (and said why).
    bool m_refused { false };
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
