/*
 * Sends the dashboard's requests for weather, readings, units and sort order, and turns the
 * replies into models. All of them share one request object, which is created on first use.
 * Replies reach the caller's block through answer(), on the main queue. The checks for a missing
 * place or home id instead call the block directly, before the method returns, so callers must
 * cope with both.
 */
#include "features/home/dashboard/JVHomeDashboardService.h"

#include <cmath>

#include "features/home/JarvoSmartHomeUtil.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/api/JarvoSmartRequest.h"

namespace {

constexpr const char* kJVHomeDashboardErrorDomain = "JVHomeDashboardService";

// The arguments are taken and captured by value, because the reply they come from may be gone when
// the queued block runs. An empty block is allowed.
template<class Block, class... Args> void answer(const Block& block, Args... args)
{
    DispatchQueue::main()->async([block, args...] {
        if (block)
            block(args...);
    });
}

} // namespace

std::shared_ptr<JarvoSmartRequest> JVHomeDashboardService::boardService()
{
    if (!m_boardService)
        m_boardService = std::make_shared<JarvoSmartRequest>();
    return m_boardService;
}

JarvoSmartWeatherOptionModel JVHomeDashboardService::convertDictToOptionModel(const Value& dict)
{
    return JarvoSmartWeatherOptionModel::fromJSON(dict);
}

Value JVHomeDashboardService::listParameters(std::int64_t homeId, const JarvoSmartWeatherOptionModel& o)
{
    Value params = Value::dict({ { "gid", homeId }, { "limit", o.limit } });
    // The units are sent only if at least one is set, and then all three go together, with 0 for
    // the others. A temperatureUnit of 2 alone gives tempUnit 2, pressureUnit 0 and windspeedUnit
    // 0. Note that the request's key is "tempUnit", while the option model reads
    // "temperatureUnit".
    if (o.temperatureUnit || o.pressureUnit || o.windspeedUnit)
        params.set("options", Value::dict({ { "tempUnit", std::int64_t(o.temperatureUnit) },
                                  { "pressureUnit", std::int64_t(o.pressureUnit) },
                                  { "windspeedUnit", std::int64_t(o.windspeedUnit) } }));
    return params;
}

void JVHomeDashboardService::getWeatherInfo(WeatherBlock block)
{
    auto home = JarvoSmartHomeUtil::currentHome()->homeModel();
    double lon = home ? home->longitude() : 0, lat = home ? home->latitude() : 0;
    // A missing home counts as 0, 0, which stands for "no place set". Both coordinates must be
    // near zero to be refused, so a home on the equator or on the prime meridian still passes.
    if (std::fabs(lon) <= 1e-6 && std::fabs(lat) <= 1e-6) {
        if (block)
            block(std::nullopt, NSError("location param illegal", 0, "location param illegal"));
        return;
    }
    boardService()->requestWithApiName("jarvo.p.weather.city.aggregate", Value::dict({ { "lon", lon }, { "lat", lat } }),
        "2.0",
        [block](const Value& r) {
            auto sketch = JarvoSmartWeatherSketchModel::fromJSON(r);
            // A reply of the wrong shape is a failure, not an empty summary.
            answer(block, sketch, sketch ? Error() : Error(NSError(kJVHomeDashboardErrorDomain, 1501, "unexpected weather reply")));
        },
        [block](const NSError& e) { answer(block, std::optional<JarvoSmartWeatherSketchModel>(), Error(e)); });
}

void JVHomeDashboardService::list(const JarvoSmartWeatherOptionModel& options, ListBlock block)
{
    std::int64_t homeId = JarvoSmartHomeUtil::currentHome()->homeId();
    // Zero means there is no current home, so no request is sent.
    if (homeId == 0) {
        if (block)
            block(std::nullopt, NSError("homeId param illegal", 0, "homeId param illegal"));
        return;
    }
    // A reply always yields a list, perhaps an empty one, while a failure yields nullopt, so the
    // caller can tell them apart.
    boardService()->requestWithApiName("jarvo.m.location.dashboard.list", listParameters(homeId, options), "3.0",
        [block](const Value& r) { answer(block, std::optional(JVHomeDashboardReadings(r)), Error()); },
        [block](const NSError& e) { answer(block, std::optional<std::vector<JarvoSmartWeatherModel>>(), Error(e)); });
}

void JVHomeDashboardService::getDashboardList(const Value& options, ListBlock block)
{
    // The dictionary is of the kind that JVFamilyDashboardViewController::optionsForUnit() builds,
    // for example {"temperatureUnit": 2}.
    list(convertDictToOptionModel(options), std::move(block));
}

void JVHomeDashboardService::getIndexDashboardList(const JarvoSmartWeatherOptionModel& options, ListBlock block)
{
    auto copy = options;
    // A limit of 0 counts as not set and becomes 3 here; getDashboardList() sends the 0 as it is.
    // The change is made on a copy, as the caller's options are const.
    if (copy.limit == 0)
        copy.limit = 3;
    list(copy, std::move(block));
}

void JVHomeDashboardService::getDashboardUnitList(const std::optional<std::string>& fieldName, ValueBlock block)
{
    // A missing field name is sent under a key of its own, which keeps it distinct from an empty
    // name.
    Value params = fieldName ? Value::dict({ { "fieldName", *fieldName } }) : Value::dict({ { "fieldName_nil", "" } });
    boardService()->requestWithApiName("jarvo.m.location.dashboard.unit.list.get", params, "1.0",
        [block](const Value& r) { answer(block, r, Error()); }, [block](const NSError& e) { answer(block, Value(), Error(e)); });
}

void JVHomeDashboardService::sortDashboardList(const std::vector<std::int64_t>& ids, ValueBlock block)
{
    // The position in this array is the new order, so the ids must be appended in the order given.
    Value list = Value::array();
    for (auto id : ids)
        list.append(Value(id));
    std::int64_t homeId = JarvoSmartHomeUtil::currentHome()->homeId();
    // The home id travels in a second dictionary, apart from the ids, unlike in listParameters(),
    // where "gid" is one of the request's own parameters.
    boardService()->requestWithApiName("jarvo.m.location.dashboard.sort", Value::dict({ { "ids", list } }),
        Value::dict({ { "gid", homeId } }), "1.0", [block](const Value& r) { answer(block, r, Error()); },
        [block](const NSError& e) { answer(block, Value(), Error(e)); });
}
