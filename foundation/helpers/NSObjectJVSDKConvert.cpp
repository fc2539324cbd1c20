#include "foundation/helpers/NSObjectJVSDKConvert.h"

#include "foundation/helpers/JVTextScan.h"
#include "foundation/helpers/NSObjectJVConvert.h"

// The SDK reads numbers and description texts exactly as the app kit does;
// only texts and the null marker differ, and those are handled here.

std::int64_t jvsdk_toInt(const Value& object)
{
    return jv_int(object);
}

std::uint64_t jvsdk_toUInt(const Value& object)
{
    return jv_uInt(object);
}

float jvsdk_toFloat(const Value& object)
{
    return static_cast<float>(jv_double(object));
}

double jvsdk_toDouble(const Value& object)
{
    return jv_double(object);
}

std::optional<std::string> jvsdk_toString(const Value& object)
{
    if (object.isNil())
        return std::nullopt;
    if (object.isNull())
        return std::string();
    if (const std::string* s = object.asString())
        return jvtext::equalsIgnoringASCIICase(*s, "null") ? std::string() : *s;
    return jv_description(object);
}

bool jvsdk_toBool(const Value& object)
{
    return jv_bool(object);
}

void jvsdk_safeSetObject(Value& dictionary, const Value& object, const Value& key)
{
    if (object.isNil() || key.isNilOrNull())
        return;
    dictionary.set(key.isString() ? *key.asString() : jv_description(key), object);
}
