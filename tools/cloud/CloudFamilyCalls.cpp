#include "tools/cloud/CloudFamilyCalls.h"

#include <algorithm>
#include <cmath>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/LocalCloud.h"

namespace {

struct DefaultRoom {
    const char* name;
    bool selected;
};

constexpr DefaultRoom kDefaultRooms[] = {
    { "Living room", true },
    { "Master bedroom", true },
    { "Second bedroom", false },
    { "Dining room", true },
    { "Kitchen", true },
    { "Study", false },
};

constexpr const char* kRecommendedRooms[] = { "Living room", "Bedroom", "Kitchen", "Study", "Bathroom", "Balcony",
    "Garage", "Garden", "Children's room", "Hallway" };

double metresBetween(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double kEarthRadius = 6'371'000;
    constexpr double kRad = 3.141592653589793 / 180;
    double dLat = (lat2 - lat1) * kRad, dLon = (lon2 - lon1) * kRad;
    double a = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

std::string folded(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

Value placeJSON(const CloudPlace& place)
{
    return Value::dict({ { "name", place.name }, { "address", place.address }, { "locality", place.locality },
        { "lat", place.lat }, { "lon", place.lon } });
}

bool validCoordinate(const Value& params)
{
    if (!params.contains("lat") || !params.contains("lon"))
        return false;
    double lat = params["lat"].doubleValue(), lon = params["lon"].doubleValue();
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
}

} // namespace

const std::vector<CloudPlace>& CloudFamilyCalls::places()
{
    static const std::vector<CloudPlace> list = {
        { "New York", "Manhattan, New York, NY, USA", 40.7128, -74.0060 },
        { "Central Park", "New York, NY, USA", 40.7829, -73.9654, "New York" },
        { "Brooklyn", "Brooklyn, NY, USA", 40.6782, -73.9442, "New York" },
        { "Amsterdam", "Dam, Amsterdam, Netherlands", 52.3731, 4.8926 },
        { "Berlin", "Alexanderplatz, Berlin, Germany", 52.5219, 13.4132 },
        { "Paris", "Place de la Concorde, Paris, France", 48.8656, 2.3212 },
        { "London", "Trafalgar Square, London, United Kingdom", 51.5080, -0.1281 },
        { "Madrid", "Puerta del Sol, Madrid, Spain", 40.4169, -3.7035 },
        { "Beijing", "Dongcheng, Beijing, China", 39.9042, 116.4074 },
        { "Shanghai", "Huangpu, Shanghai, China", 31.2304, 121.4737 },
        { "The Bund", "Zhongshan East 1st Road, Shanghai, China", 31.2400, 121.4900, "Shanghai" },
        { "Shenzhen", "Futian, Shenzhen, China", 22.5431, 114.0579 },
        { "Tokyo", "Chiyoda, Tokyo, Japan", 35.6812, 139.7671 },
        { "Sydney", "Circular Quay, Sydney, Australia", -33.8610, 151.2108 },
        { "Sao Paulo", "Se, Sao Paulo, Brazil", -23.5505, -46.6333 },
    };
    return list;
}

void CloudFamilyCalls::registerInto(LocalCloud& cloud)
{
    // Homes of every account here may give members the custom role.
    cloud.registerApi("jarvo.m.app.family.edit.get", CloudApiEntry { { "1.0" }, true, [](CloudCallContext&) {
        return CloudReply::ok(true);
    } });

    cloud.registerApi("jarvo.m.room.default.list", CloudApiEntry { { "1.0" }, true, [](CloudCallContext&) {
        Value list = Value::array();
        for (const auto& room : kDefaultRooms)
            list.append(Value::dict({ { "name", room.name }, { "sel", room.selected ? 1 : 0 } }));
        return CloudReply::ok(list);
    } });

    cloud.registerApi("jarvo.m.room.recommend.list", CloudApiEntry { { "1.0" }, true, [](CloudCallContext&) {
        Value list = Value::array();
        for (const char* name : kRecommendedRooms)
            list.append(name);
        return CloudReply::ok(list);
    } });

    // Places whose name or address holds the keyword (any case), nearest
    // to the given point first when there is one, else in list order.
    cloud.registerApi("jarvo.m.place.search", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        std::string keyword = folded(call.params["keyword"].stringValue());
        if (keyword.find_first_not_of(" \t\r\n") == std::string::npos)
            return cloudParamError("a keyword is needed");
        std::vector<CloudPlace> found;
        for (const auto& place : places())
            if (folded(place.name).find(keyword) != std::string::npos || folded(place.address).find(keyword) != std::string::npos)
                found.push_back(place);
        if (validCoordinate(call.params)) {
            double lat = call.params["lat"].doubleValue(), lon = call.params["lon"].doubleValue();
            std::stable_sort(found.begin(), found.end(), [&](const CloudPlace& a, const CloudPlace& b) {
                return metresBetween(lat, lon, a.lat, a.lon) < metresBetween(lat, lon, b.lat, b.lon);
            });
        }
        Value list = Value::array();
        for (const auto& place : found)
            list.append(placeJSON(place));
        return CloudReply::ok(list);
    } });

    // The nearest place within the radius; a point far from all of them
    // gets its coordinates as its name.
    cloud.registerApi("jarvo.m.place.reverse", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        if (!validCoordinate(call.params))
            return cloudParamError("\"lat\" and \"lon\" must be a coordinate");
        double lat = call.params["lat"].doubleValue(), lon = call.params["lon"].doubleValue();
        const CloudPlace* nearest = nullptr;
        double best = kReverseRadiusMetres;
        for (const auto& place : places())
            if (double d = metresBetween(lat, lon, place.lat, place.lon); d <= best)
                best = d, nearest = &place;
        if (nearest)
            return CloudReply::ok(placeJSON(CloudPlace { nearest->name, nearest->address, lat, lon, nearest->locality }));
        char text[64];
        std::snprintf(text, sizeof text, "%.4f, %.4f", lat, lon);
        return CloudReply::ok(placeJSON(CloudPlace { text, "", lat, lon }));
    } });
}
