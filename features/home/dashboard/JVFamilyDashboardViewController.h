#pragma once
// The current home's sensor dashboard page: the weather at the home's place
// on top and the home's readings below. A reading that offers units opens
// a sheet of them; an administrator reorders readings by long press.
//
//   nav->pushViewController(std::make_shared<JVFamilyDashboardViewController>(), true);
//
// A unit chosen for the temperature ("temp") is saved as the user's
// temperature unit and asked of the readings as "temperatureUnit", the
// option the readings request understands; a failed save is shown. Leaving
// the page always asks the home header to load again.
//
// Thread-safety: main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/home/dashboard/JVHomeDashboardModels.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVHomeDashboardService;
class JVTableView;

class JVFamilyDashboardViewController : public JXBaseViewController {
    JV_CLASS(JVFamilyDashboardViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kReloadDashboardTemperature = "kNotificationReloadDashboardTemperature";
    static constexpr const char* kHeaderNeedRefresh = "kJVJXNotificationHomeHeaderNeedRefresh";

    JVFamilyDashboardViewController();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void loadData(const Value& options);
    void loadTableView();
    void selectReading(const JarvoSmartWeatherModel& reading);
    void reloadData(const Value& unit);
    void longPressEnd();
    // The options dictionary that asks for `unit` for the reading `fieldName`.
    static Value optionsForUnit(const std::string& fieldName, const Value& unit);

    std::shared_ptr<JVTableView> tableView() const { return m_tableView; }
    const std::vector<JarvoSmartWeatherModel>& infos() const { return m_infos; }
    const std::optional<JarvoSmartWeatherSketchModel>& weather() const { return m_weather; }
    int loads() const { return m_loads; }

private:
    void actionSheet();

    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JVHomeDashboardService> m_dashboardService;
    std::optional<JarvoSmartWeatherSketchModel> m_weather;
    std::vector<JarvoSmartWeatherModel> m_infos;
    Value m_unitDict;
    std::string m_fieldName;
    int m_loads { 0 };
};
