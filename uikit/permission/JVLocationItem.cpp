/*
 * Turns the stored dictionary into a record of texts and back into degrees only when a distance is
 * asked for. Reading gives nothing if no dictionary is stored, but a dictionary that lacks fields
 * still gives a record, with those texts empty.
 */
#include "uikit/permission/JVLocationItem.h"

#include <cstdlib>

#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/CLLocation.h"

namespace {

// Reads the leading number and ignores what follows: "31.23 N" gives 31.23. If strtod takes no
// characters, end stays at the start and the result is 0.
double degrees(const std::string& text)
{
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0 : v;
}

// Numbers are accepted as well as strings, so a latitude stored as a number still reads.
std::string text(const Value& v)
{
    return v.isString() || v.isNumber() ? v.stringValue() : std::string();
}

} // namespace

JVLocationItem JVLocationItem::fromValue(const Value& d)
{
    return { text(d["latitude"]), text(d["longitude"]), text(d["city"]), text(d["zipCode"]) };
}

std::optional<JVLocationItem> JVLocationItem::getLocationInfo()
{
    Value stored = JVSLKVOperator::objectValueForKey_objectClass(kDefaultUserLocationKey, "NSDictionary");
    if (!stored.isDictionary())
        return std::nullopt;
    return fromValue(stored);
}

bool JVLocationItem::setLocationInfo(const Value& dictionary)
{
    return JVSLKVOperator::setObjectValue(dictionary, kDefaultUserLocationKey);
}

void JVLocationItem::clearLocationInfo() { JVSLKVOperator::removeValueForKey(kDefaultUserLocationKey); }

double JVLocationItem::distanceFromLocation(const JVLocationItem& other) const
{
    return CLLocation(degrees(latitude), degrees(longitude)).distanceFromLocation(CLLocation(degrees(other.latitude), degrees(other.longitude)));
}
