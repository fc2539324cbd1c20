/*
 * Parses JSON text to loose values, with nil for a failed parse, and writes values back after a
 * recursive check. The check covers the whole value before any text is made, so one date deep
 * inside an array rejects everything rather than leaving a gap.
 */
#include "foundation/helpers/NSObjectJVJSON.h"

#include <cmath>

bool jv_isJSONWritable(const Value& object)
{
    switch (object.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Bool:
    case Value::Kind::Integer:
    case Value::Kind::String:
        return true;
    case Value::Kind::Double:
        return std::isfinite(object.doubleValue());
    case Value::Kind::Array:
        for (const Value& item : object.arrayValue())
            if (!item.isNil() && !jv_isJSONWritable(item))
                return false;
        return true;
    case Value::Kind::Dictionary:
        // Unlike in an array, a nil entry here is refused, because the recursive call meets the
        // Nil kind and falls to the default case.
        for (const auto& [key, item] : object.dictionaryValue())
            if (!jv_isJSONWritable(item))
                return false;
        return true;
    default:
        return false;
    }
}

Value jv_jsonSerialization(std::string_view text)
{
    auto parsed = Value::fromJSON(text);
    return parsed ? std::move(*parsed) : Value();
}

Value jv_objectFromJson(std::string_view text)
{
    return jv_jsonSerialization(text);
}

std::optional<std::string> jv_jsonString(const Value& object)
{
    if (!jv_isJSONWritable(object))
        return std::nullopt;
    return object.toJSON();
}
