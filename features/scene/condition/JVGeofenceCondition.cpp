/*
 * Reads and writes a fence's fields straight in the condition record, keeping no state of its own.
 * The setters of place, radius and name take the current extraInfo, change one entry and store it
 * back, so the other entries survive; the direction lives apart, in expr.
 */
#include "features/scene/condition/JVGeofenceCondition.h"

namespace JVGeofenceCondition {

namespace {

// A record whose extraInfo is no dictionary starts from an empty one.
Value extra(const JarvoSmartSceneConditionModel& c) { return c.extraInfo.isDictionary() ? c.extraInfo : Value::dict(); }

} // namespace

FenceType fenceType(const JarvoSmartSceneConditionModel& c)
{
    const Value& clause = c.expr[0];
    // Only the first clause counts, and of it the third element: [["$action", "==", "exit"]] gives
    // Exit, while a shorter clause or another word gives Unknown.
    if (!clause.isArray() || clause.arrayValue().size() < 3 || !clause[2].isString())
        return Unknown;
    const std::string& action = clause[2].stringValue();
    return action == "enter" ? Enter : action == "exit" ? Exit : Unknown;
}

void setFenceType(JarvoSmartSceneConditionModel& c, unsigned type)
{
    if (type != Enter && type != Exit)
        return;
    // Replaces the whole expression, not just the direction's word.
    c.expr = Value::array({ Value::array({ "$action", "==", type == Enter ? "enter" : "exit" }) });
}

std::optional<std::string> geoTitle(const JarvoSmartSceneConditionModel& c)
{
    const Value& title = c.extraInfo["geotitle"];
    return title.isString() ? std::optional(title.stringValue()) : std::nullopt;
}

void setGeoTitle(JarvoSmartSceneConditionModel& c, const std::optional<std::string>& title)
{
    Value info = extra(c);
    // Without a title the stored one stays.
    if (title)
        info.set("geotitle", *title);
    c.extraInfo = info;
}

double geoLati(const JarvoSmartSceneConditionModel& c) { return c.extraInfo["center"]["latitude"].doubleValue(); }
double geoLonti(const JarvoSmartSceneConditionModel& c) { return c.extraInfo["center"]["longitude"].doubleValue(); }

void setGeoLati(JarvoSmartSceneConditionModel& c, double latitude)
{
    Value info = extra(c);
    // The centre is written whole, so the longitude is read back from the record; otherwise
    // setting one coordinate would drop the other.
    info.set("center", Value::dict({ { "latitude", latitude }, { "longitude", geoLonti(c) } }));
    c.extraInfo = info;
}

void setGeoLonti(JarvoSmartSceneConditionModel& c, double longitude)
{
    Value info = extra(c);
    info.set("center", Value::dict({ { "latitude", geoLati(c) }, { "longitude", longitude } }));
    c.extraInfo = info;
}

double geoRadius(const JarvoSmartSceneConditionModel& c) { return c.extraInfo["radius"].doubleValue(); }

void setGeoRadius(JarvoSmartSceneConditionModel& c, double metres)
{
    Value info = extra(c);
    info.set("radius", metres);
    c.extraInfo = info;
}

std::optional<CLLocation> geoLocation(const JarvoSmartSceneConditionModel& c)
{
    const Value& centre = c.extraInfo["center"];
    // Both coordinates must be present, so half a centre is not taken for a place.
    if (!centre.isDictionary() || !centre.contains("latitude") || !centre.contains("longitude"))
        return std::nullopt;
    return CLLocation(centre["latitude"].doubleValue(), centre["longitude"].doubleValue());
}

} // namespace JVGeofenceCondition
