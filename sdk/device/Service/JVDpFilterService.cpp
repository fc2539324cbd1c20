#include "sdk/device/Service/JVDpFilterService.h"

#include <cctype>
#include <cmath>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "sdk/device/Service/JVDeviceKitLog.h"

namespace {

// The text form the schema checks read: "null" in any case reads as empty.
std::string textForm(const Value& value)
{
    if (value.isString())
        return jvsdk_toString(value).value_or("");
    if (value.isBool())
        return value.boolValue() ? "1" : "0";
    if (value.isNumber())
        return value.stringValue();
    return value.toJSON();
}

bool keepObject(const JarvoSmartSchemaModel& schema, const Value& value)
{
    const auto& p = schema.property;
    if (p.type == "bool")
        return value.isBool();
    if (p.type == "enum") {
        if (!p.rangeIsArray || !value.isString())
            return false;
        for (const auto& item : p.range)
            if (item == *value.asString())
                return true;
        return false;
    }
    if (p.type == "value") {
        double n = double(jvsdk_toInt(value));
        return p.min <= n && n <= p.max;
    }
    if (p.type == "bitmap") {
        std::int64_t n = jvsdk_toInt(value);
        // A bitmap of 63 bits or more holds every non-negative value; 2^maxlen
        // itself would not fit the integer.
        if (p.maxlen >= 63)
            return n >= 0;
        std::int64_t limit = p.maxlen <= 0 ? 0 : (std::int64_t(1) << p.maxlen) - 1;
        return n >= 0 && n <= limit;
    }
    if (p.type == "string")
        return std::uint64_t(textForm(value).size()) <= std::uint64_t(p.maxlen);
    return true;
}

} // namespace

const JarvoSmartSchemaModel* JVDpFilterService::getSchemaModel(const Value& dpId,
    const std::vector<JarvoSmartSchemaModel>& schemaArray)
{
    if (!dpId.isString())
        return nullptr;
    for (const auto& schema : schemaArray)
        if (schema.dpId == *dpId.asString())
            return &schema;
    return nullptr;
}

bool JVDpFilterService::isRawError(std::string_view text)
{
    if (text.size() % 2 != 0)
        return true;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return true;
    return false;
}

Value JVDpFilterService::filter(const Value& dps, const std::string& devId,
    const std::vector<JarvoSmartSchemaModel>& schemaArray, bool isPublish, std::optional<NSError>* error)
{
    Value result = Value::dict();
    const auto* input = dps.asDictionary();
    if (input) {
        for (const auto& [id, value] : *input) {
            const JarvoSmartSchemaModel* schema = getSchemaModel(Value(id), schemaArray);
            if (!schema)
                continue;
            if (value.isNull()) {
                result.set(id, value);
                continue;
            }
            if (isPublish && schema->mode == "ro")
                continue;
            if (schema->type == "obj") {
                if (keepObject(*schema, value))
                    result.set(id, value);
            } else if (schema->type == "raw") {
                std::string text = textForm(value);
                if (isPublish) {
                    if (!isRawError(text))
                        result.set(id, base64Encode(hexDecode(text).value_or(Bytes {})));
                } else if (auto bytes = base64Decode(text)) {
                    std::string hex = hexEncode(*bytes);
                    if (!isRawError(hex))
                        result.set(id, hex);
                } else {
                    result.set(id, value);
                }
            }
        }
    }
    std::size_t inputCount = input ? input->size() : 0;
    if (result.count() < inputCount || inputCount == 0) {
        JV_DEVICE_LOG_ERROR("dps invalid format devId:" + devId + " dps:" + dps.toJSON());
        if (error)
            *error = jvsdk_errorWithErrorCode(JVSDKErrorIllegalDpData, "dps data type error");
    }
    return result;
}
