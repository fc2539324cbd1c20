/*
 * Converts the endpoint record between a dynamic Value and plain strings. Both directions walk one
 * table that pairs each key with its struct member, so a new field is read and written only once
 * it has a row there.
 */
#include "sdk/base/env/JVDomainModel.h"

#include <array>
#include <utility>

namespace {

using Field = std::string JVDomainModel::*;

constexpr std::array<std::pair<const char*, Field>, 9> kFields { {
    { "voxletHttpsUrl", &JVDomainModel::voxletHttpsUrl },
    { "gwApiUrl", &JVDomainModel::gwApiUrl },
    { "gwMqttUrl", &JVDomainModel::gwMqttUrl },
    { "mobileApiUrl", &JVDomainModel::mobileApiUrl },
    { "mobileMqttUrl", &JVDomainModel::mobileMqttUrl },
    { "mobileMqttsUrl", &JVDomainModel::mobileMqttsUrl },
    { "mobileMediaMqttUrl", &JVDomainModel::mobileMediaMqttUrl },
    { "pxApiUrl", &JVDomainModel::pxApiUrl },
    { "regionCode", &JVDomainModel::regionCode },
} };

// Numbers are accepted beside text, so a code sent as a bare number still fills its field.
std::string textOf(const Value& value)
{
    if (value.isString() || value.isInteger() || value.isDouble())
        return value.stringValue();
    return {};
}

} // namespace

std::optional<JVDomainModel> JVDomainModel::fromValue(const Value& value)
{
    if (!value.isDictionary())
        return std::nullopt;
    JVDomainModel model;
    for (const auto& [key, field] : kFields)
        model.*field = textOf(value[key]);
    return model;
}

Value JVDomainModel::toValue() const
{
    Value out = Value(Value::Dictionary {});
    // Skipping empty fields loses nothing on a round trip, because fromValue() reads a missing key
    // as empty.
    for (const auto& [key, field] : kFields)
        if (!(this->*field).empty())
            out.set(key, this->*field);
    return out;
}
