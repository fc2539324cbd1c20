#include "tools/cloud/CloudHomeScreenCalls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "tools/cloud/CloudDashboardSortCall.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudNumberForms.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudTexts.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kParamIllegal = "PARAM_ILLEGAL";
constexpr const char* kNoPermission = "NO_PERMISSION";

struct City {
    // The city's id among the cloud's texts.
    const char* id;
    const char* name;
    double lon, lat;
    const char* condition;
    const char* icon;
};

constexpr City kCities[] = {
    { "city_new_york", "New York", -74.006, 40.7128, "Sunny", "sunny" },
    { "city_london", "London", -0.1276, 51.5072, "Overcast", "overcast" },
    { "city_berlin", "Berlin", 13.405, 52.52, "Light rain", "rain" },
    { "city_tokyo", "Tokyo", 139.6917, 35.6895, "Cloudy", "cloudy" },
    { "city_sydney", "Sydney", 151.2093, -33.8688, "Clear", "clear" },
};

bool isNumber(const Value& v)
{
    return (v.isNumber() && !v.isBool()) || (v.isString() && !v.stringValue().empty());
}

// Members of a home: its owner and whoever joined it (an invitation not
// yet accepted is not membership).
bool isMember(LocalCloud& cloud, std::int64_t homeId, const std::string& uid)
{
    return CloudHomeStore(cloud.store()).roleOf(homeId, uid) != CloudHomeStore::Role::None;
}

// A reading of a room the member sees (a custom member: of a granted room).
bool seesReading(CloudHomeStore& homes, std::int64_t homeId, const std::string& uid, const CloudDashboardItem& item)
{
    if (!homes.isCustomMember(homeId, uid))
        return true;
    for (const auto& room : homes.roomsOf(homeId))
        if (room["name"].stringValue() == item.roomName && homes.seesRoom(room, uid))
            return true;
    return false;
}

std::int64_t homeIdOf(const Value& v)
{
    return v.intValue();
}

// A "temp" reading in Fahrenheit for unit 2; everything else as stored.
std::pair<std::string, std::string> inUnit(const CloudDashboardItem& item, std::int64_t tempUnit)
{
    if (item.fieldName != "temp" || tempUnit != 2)
        return { item.value, item.unit };
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::strtod(item.value.c_str(), nullptr) * 9 / 5 + 32);
    return { text, "\xC2\xB0" "F" };
}

} // namespace

Value CloudHomeScreenCalls::weatherAt(const LocalCloud& cloud, double lon, double lat, std::string_view lang)
{
    const City* nearest = &kCities[0];
    double best = std::numeric_limits<double>::max();
    for (const auto& city : kCities) {
        double d = std::hypot(city.lon - lon, city.lat - lat);
        if (d < best) {
            best = d;
            nearest = &city;
        }
    }
    std::string icon = nearest->icon;
    return Value::dict({ { "city", CloudTexts::text(nearest->id, nearest->name, lang) },
        { "condition", CloudTexts::text("weather_" + icon, nearest->condition, lang) },
        { "iconUrl", CloudPictures::url(cloud, "weather_" + icon + ".png") },
        { "inIconUrl", CloudPictures::url(cloud, "weather_" + icon + "_orange.png") } });
}

void CloudHomeScreenCalls::setDashboard(std::int64_t homeId, std::vector<CloudDashboardItem> items)
{
    std::lock_guard lock(m_lock);
    m_dashboards[homeId] = std::move(items);
}

std::vector<CloudDashboardItem> CloudHomeScreenCalls::dashboard(std::int64_t homeId) const
{
    std::lock_guard lock(m_lock);
    auto it = m_dashboards.find(homeId);
    return it == m_dashboards.end() ? std::vector<CloudDashboardItem> {} : it->second;
}

bool CloudHomeScreenCalls::reorderDashboard(std::int64_t homeId, const std::vector<std::int64_t>& ids)
{
    std::lock_guard lock(m_lock);
    auto& items = m_dashboards[homeId];
    std::vector<CloudDashboardItem> ordered;
    std::vector<bool> taken(items.size(), false);
    for (auto id : ids) {
        auto it = std::find_if(items.begin(), items.end(), [id](const auto& item) { return item.infoId == id; });
        if (it == items.end() || taken[std::size_t(it - items.begin())])
            return false;
        taken[std::size_t(it - items.begin())] = true;
        ordered.push_back(*it);
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!taken[i])
            ordered.push_back(items[i]);
    items = std::move(ordered);
    return true;
}

std::int64_t CloudHomeScreenCalls::addWarning(CloudDeviceWarning warning)
{
    std::lock_guard lock(m_lock);
    warning.id = m_nextWarningId++;
    m_warnings.push_back(warning);
    return warning.id;
}

std::vector<CloudDeviceWarning> CloudHomeScreenCalls::warnings() const
{
    std::lock_guard lock(m_lock);
    return m_warnings;
}

std::shared_ptr<CloudHomeScreenCalls> CloudHomeScreenCalls::registerInto(LocalCloud& cloud)
{
    auto self = std::make_shared<CloudHomeScreenCalls>();
    std::weak_ptr<CloudHomeScreenCalls> weak = self;

    cloud.registerApi("jarvo.p.weather.city.aggregate", CloudApiEntry { { "2.0" }, false, [](CloudCallContext& call) {
        const Value& lon = call.params["lon"];
        const Value& lat = call.params["lat"];
        if (!isNumber(lon) || !isNumber(lat))
            return CloudReply::error(kParamIllegal, "lon and lat are required");
        double x = lon.doubleValue(), y = lat.doubleValue();
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 180 || std::fabs(y) > 90)
            return CloudReply::error(kParamIllegal, "position out of range");
        return CloudReply::ok(weatherAt(call.cloud, x, y, call.common["lang"].stringValue()));
    } });

    cloud.registerApi("jarvo.m.location.dashboard.list", CloudApiEntry { { "3.0" }, true, [weak](CloudCallContext& call) {
        auto me = weak.lock();
        std::int64_t homeId = homeIdOf(call.params["gid"]);
        if (!me || homeId <= 0)
            return CloudReply::error(kParamIllegal, "gid is required");
        if (!isMember(call.cloud, homeId, call.session->uid))
            return CloudReply::error(kNoPermission, "not a member of the home");
        std::int64_t limit = call.params["limit"].intValue();
        // The asked temperature unit, else the account's own.
        std::int64_t tempUnit = call.params["options"]["tempUnit"].intValue();
        if (tempUnit != 1 && tempUnit != 2) {
            auto account = call.cloud.store().account(call.session->uid);
            tempUnit = account ? account->tempUnit : 1;
        }
        Value::Array list;
        CloudHomeStore homes(call.cloud.store());
        std::lock_guard lock(me->m_lock);
        for (const auto& item : me->m_dashboards[homeId]) {
            if (limit > 0 && std::int64_t(list.size()) == limit)
                break;
            if (!seesReading(homes, homeId, call.session->uid, item))
                continue;
            // "id" too, for the device kit's weather records.
            auto [value, unit] = inUnit(item, tempUnit);
            list.push_back(Value::dict({ { "infoId", item.infoId }, { "id", item.infoId }, { "roomName", item.roomName },
                { "name", item.name }, { "unit", unit }, { "value", value }, { "icon", item.icon },
                { "fieldName", item.fieldName }, { "show", item.show } }));
        }
        return CloudReply::ok(Value(std::move(list)));
    } });

    cloud.registerApi("jarvo.m.device.latest.product.warn.info", CloudApiEntry { { "1.0" }, true, [weak](CloudCallContext& call) {
        auto me = weak.lock();
        std::int64_t homeId = homeIdOf(call.common["gid"]);
        if (!me || homeId <= 0)
            return CloudReply::error(kParamIllegal, "gid is required");
        if (!isMember(call.cloud, homeId, call.session->uid))
            return CloudReply::error(kNoPermission, "not a member of the home");
        Value::Array list;
        CloudHomeStore homes(call.cloud.store());
        std::lock_guard lock(me->m_lock);
        for (const auto& w : me->m_warnings) {
            auto device = call.cloud.store().device(w.devId);
            if (w.read || !device || device->homeId != homeId || !homes.seesDevice(*device, call.session->uid))
                continue;
            list.push_back(Value::dict({ { "id", w.id }, { "devId", w.devId }, { "productId", device->productId },
                { "dpId", w.dpId }, { "warnLevel", w.warnLevel }, { "latestWarnTime", CloudNumberForms::integerTime(w.latestWarnTime) } }));
        }
        return CloudReply::ok(Value(std::move(list)));
    } });

    cloud.registerApi("jarvo.m.device.latest.product.warn.read", CloudApiEntry { { "1.0" }, true, [weak](CloudCallContext& call) {
        auto me = weak.lock();
        std::string devId = call.params["devId"].stringValue();
        std::int64_t warnId = call.params["latestProdWarnId"].intValue();
        if (!me || devId.empty() || warnId <= 0)
            return CloudReply::error(kParamIllegal, "devId and latestProdWarnId are required");
        auto device = call.cloud.store().device(devId);
        if (!device || !isMember(call.cloud, device->homeId, call.session->uid)
            || !CloudHomeStore(call.cloud.store()).seesDevice(*device, call.session->uid))
            return CloudReply::error(kNoPermission, "not a member of the device's home");
        std::lock_guard lock(me->m_lock);
        for (auto& w : me->m_warnings)
            if (w.id == warnId && w.devId == devId) {
                w.read = true;
                return CloudReply::ok(true);
            }
        return CloudReply::error("NOT_EXISTS", "no such warning");
    } });
    registerDashboardSort(cloud, weak);
    return self;
}
