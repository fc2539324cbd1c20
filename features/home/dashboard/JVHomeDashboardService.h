#pragma once
// The dashboard's cloud operations for the current home: the weather
// summary at its place, its readings with unit options, the unit choices of
// one reading, and the order of the readings. Every callback gets (result,
// error), exactly once, on the main queue; a missing callback is skipped.
//
//   service->getDashboardList(Value::dict({ { "temperatureUnit", 2 } }), [](auto readings, auto error) { ... });
//
// Only "temperatureUnit", "pressureUnit", "windspeedUnit" and "limit" of an
// options dictionary count. A home at (0, 0) gets no weather call: it fails
// at once with ("location param illegal", 0).
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/home/dashboard/JVHomeDashboardModels.h"
#include "platform/foundation/NSError.h"

class JarvoSmartRequest;

class JVHomeDashboardService : public std::enable_shared_from_this<JVHomeDashboardService> {
public:
    using Error = std::optional<NSError>;
    using WeatherBlock = std::function<void(std::optional<JarvoSmartWeatherSketchModel>, Error)>;
    using ListBlock = std::function<void(std::optional<std::vector<JarvoSmartWeatherModel>>, Error)>;
    using ValueBlock = std::function<void(Value, Error)>;

    static JarvoSmartWeatherOptionModel convertDictToOptionModel(const Value& dict);
    // The request parameters for options: "gid", "limit" and, when a unit
    // is set, "options" {"tempUnit", "pressureUnit", "windspeedUnit"}.
    static Value listParameters(std::int64_t homeId, const JarvoSmartWeatherOptionModel& options);

    void getWeatherInfo(WeatherBlock block);
    void getDashboardList(const Value& options, ListBlock block);
    void getIndexDashboardList(const JarvoSmartWeatherOptionModel& options, ListBlock block);
    void getDashboardUnitList(const std::optional<std::string>& fieldName, ValueBlock block);
    void sortDashboardList(const std::vector<std::int64_t>& ids, ValueBlock block);

private:
    std::shared_ptr<JarvoSmartRequest> boardService();
    void list(const JarvoSmartWeatherOptionModel& options, ListBlock block);

    std::shared_ptr<JarvoSmartRequest> m_boardService;
};
