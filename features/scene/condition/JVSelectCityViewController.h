#pragma once
// JVSelectCityViewController: the weather cities the cloud knows
// ("jarvo.p.weather.city.info.list"), one row each, headed by the city the
// cloud names for the phone's position ("jarvo.p.weather.city.info.position",
// found once on the scheduled location; "Locate again" asks anew). A tap
// hands the city back and leaves; the position row does nothing while it
// has no city. A failed load shows the error and lists nothing.
//
//   auto cities = std::make_shared<JVSelectCityViewController>();
//   cities->setDidSelectCity([weak](const JarvoSmartCityModel& city) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/scene/condition/JVConditionRowList.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/location/JXScheduledLocationManager.h"

class JVSelectCityViewController : public JXBaseViewController, public JXScheduledLocationManagerDelegate {
    JV_CLASS(JVSelectCityViewController, JXBaseViewController)
public:
    static constexpr const char* kPositionApi = "jarvo.p.weather.city.info.position";
    static constexpr const char* kApi = "jarvo.p.weather.city.info.list";
    using DidSelect = std::function<void(const JarvoSmartCityModel& city)>;

    void setDidSelectCity(DidSelect block) { m_didSelect = std::move(block); }
    void viewDidLoad() override;
    const std::vector<JarvoSmartCityModel>& cities() const { return m_cities; }
    void choose(std::size_t index);
    // The city found for the position; cityId 0 while there is none.
    const JarvoSmartCityModel& locationedCity() const { return m_locationedCity; }
    void chooseLocated();
    void relocate();

    void scheduledLocationManageDidUpdateLocations(const CLLocation& location) override;
    void scheduledLocationManageDidFailWithError(const NSError& error) override;

private:
    void rebuild();
    void placeholder(const char* key);

    DidSelect m_didSelect;
    std::vector<JarvoSmartCityModel> m_cities;
    std::optional<JVConditionRowList> m_rows;
    JarvoSmartCityModel m_locationedCity;
    std::shared_ptr<JXScheduledLocationManager> m_location;
    bool m_located { false };
};
