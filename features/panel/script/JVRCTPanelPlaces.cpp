/*
 * Turns WGS-84 coordinates into place records by asking the cloud. placeAt handles one point and
 * answers with no place for a bad point, a failed request or an answer without an address.
 * placesOf runs a list through it one point after another, with a shared Walk holding the progress
 * between answers, and calls back with the places found, in the order of the points.
 */
#include "features/panel/script/JVRCTPanelPlaces.h"

#include <cmath>

#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "foundation/geo/JVCoordinateTransform.h"
#include "platform/foundation/Dispatch.h"

namespace {

// The bounds themselves count as valid: latitude 90 passes, 90.5 does not.
bool onTheGlobe(JVLocationCoordinate2D c)
{
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::fabs(c.latitude) <= 90
        && std::fabs(c.longitude) <= 180;
}

std::optional<Value> placeOf(const Value& answer, JVLocationCoordinate2D wgs84)
{
    std::string address = answer["address"].stringValue();
    if (!answer.isDictionary() || address.empty())
        return std::nullopt;
    Value lines = Value::array();
    if (std::string name = answer["name"].stringValue(); !name.empty())
        lines.append(name);
    lines.append(address);
    auto gcj = JV_CoordinateWGS84ToGCJ02(wgs84);
    // subAddress ends before the first comma: "1 Main St, Town" gives "1 Main St". Without a comma
    // find returns npos, and substr then keeps the whole address.
    return Value::dict({ { "latitude", gcj.latitude }, { "longitude", gcj.longitude }, { "address", lines },
        { "subAddress", address.substr(0, address.find(',')) } });
}

struct Walk {
    std::shared_ptr<JVRCTPanelDeviceKit> kit;
    std::vector<JVLocationCoordinate2D> points;
    std::size_t next { 0 };
    Value::Array places;
    std::function<void(const Value::Array&)> done;
};

void step(std::shared_ptr<Walk> walk)
{
    if (walk->next == walk->points.size())
        return walk->done(walk->places);
    // The index moves on before the request, so the step made from the callback takes the
    // following point.
    JVLocationCoordinate2D point = walk->points[walk->next++];
    JVRCTPanelPlaces::placeAt(walk->kit, point, [walk](const std::optional<Value>& place) {
        if (place)
            walk->places.push_back(*place);
        step(walk);
    });
}

} // namespace

void JVRCTPanelPlaces::placeAt(const std::shared_ptr<JVRCTPanelDeviceKit>& kit, JVLocationCoordinate2D wgs84,
    std::function<void(const std::optional<Value>& place)> done)
{
    if (!kit || !onTheGlobe(wgs84))
        return DispatchQueue::main()->async([done] { done(std::nullopt); });
    kit->request(kReverseApi, Value::dict({ { "lat", wgs84.latitude }, { "lon", wgs84.longitude } }), Value::dict(), "1.0",
        [done, wgs84](const Value& answer) { done(placeOf(answer, wgs84)); },
        [done](const NSError&) { done(std::nullopt); });
}

void JVRCTPanelPlaces::placesOf(const std::shared_ptr<JVRCTPanelDeviceKit>& kit,
    std::vector<JVLocationCoordinate2D> wgs84, std::function<void(const Value::Array& places)> done)
{
    auto walk = std::make_shared<Walk>(Walk { kit, std::move(wgs84), 0, {}, std::move(done) });
    // Queued, so that even an empty list is answered from the main queue.
    DispatchQueue::main()->async([walk] { step(walk); });
}
