/*
 * Turns a device's raw data points into display text. fromDevice() copies the schema, current
 * values, cloud texts and extension JSON out of the device model, and the lookups then read only
 * that copy. Names and on/off or enum values are found by a built key in displayMsgs, while
 * numbers are formatted from the schema's range, scale and unit. A later change on the device
 * shows only after fromDevice() runs again.
 */
#include "features/home/JVHomeDpTexts.h"

#include <cmath>
#include <cstdio>

#include "foundation/helpers/NSObjectJVSDKConvert.h"

namespace {

// Changes only A to Z, whatever the locale, so the bytes of non-ASCII characters in a code or
// value stay intact.
std::string asciiLower(std::string text)
{
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string fixed(double number, int decimals)
{
    // snprintf cuts the text at 63 characters rather than writing past the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, number);
    return buffer;
}

std::string plain(const Value& value, const std::string& unit)
{
    std::string text = jvsdk_toString(value).value_or("");
    return unit.empty() ? text : text + " " + unit;
}

} // namespace

JVHomeDpTexts JVHomeDpTexts::fromDevice(const JarvoSmartDeviceModel& device)
{
    JVHomeDpTexts texts;
    texts.schemaArray = device.schemaArray();
    texts.dps = device.dps();
    Value origin = device.originJson();
    Value recordMessages = device.displayMsgs();
    // An empty dictionary counts as no texts, so the origin JSON gets its turn; if neither has
    // any, the default empty dictionary stays.
    if (recordMessages.isDictionary() && !recordMessages.isEmpty())
        texts.displayMsgs = recordMessages;
    else if (origin["displayMsgs"].isDictionary())
        texts.displayMsgs = origin["displayMsgs"];
    // The model keeps the extension wherever the cloud sent it (its own
    // field or the product's schema info); the bare field is the fallback.
    texts.schemaExt = device.schemaExt().empty() ? origin["schemaExt"].stringValue() : device.schemaExt();
    return texts;
}

std::string JVHomeDpTexts::nameKey(const std::string& code, bool isQuickOp)
{
    return asciiLower(std::string(isQuickOp ? "quickop_" : "") + "dp_" + code);
}

// For code "Switch_1", part "on" and a quick operation this gives "quickop_dp_switch_1_on". The
// lower-casing covers the value part too, so enum values differing only in case share one text.
std::string JVHomeDpTexts::valueKey(const std::string& code, const std::string& valuePart, bool isQuickOp)
{
    return asciiLower(std::string(isQuickOp ? "quickop_" : "") + "dp_" + code + "_" + valuePart);
}

std::optional<JarvoSmartSchemaModel> JVHomeDpTexts::getSchemaByDpId(const Value& dpId) const
{
    auto id = jvsdk_toString(dpId);
    if (!id)
        return std::nullopt;
    for (const auto& schema : schemaArray)
        if (schema.dpId == *id)
            return schema;
    return std::nullopt;
}

std::optional<std::string> JVHomeDpTexts::inputTypeForSchema(const JarvoSmartSchemaModel& schema) const
{
    auto ext = Value::fromJSON(schemaExt);
    if (!ext || !ext->isArray())
        return std::nullopt;
    // Ids are compared as integers because the schema holds its id as text while the extension may
    // hold a number. The first matching entry decides, even if it has no input type.
    std::int64_t id = jvsdk_toInt(Value(schema.dpId));
    for (const auto& entry : ext->arrayValue())
        if (jvsdk_toInt(entry["id"]) == id)
            return entry["inputType"].isString() ? std::optional(entry["inputType"].stringValue()) : std::nullopt;
    return std::nullopt;
}

std::optional<std::string> JVHomeDpTexts::localizedDpName(const JarvoSmartSchemaModel& schema, bool isQuickOp) const
{
    const Value& text = displayMsgs[nameKey(schema.code, isQuickOp)];
    // A missing name gives nullopt, unlike a missing on/off or enum text, which falls back to its
    // key.
    if (!text.isString())
        return std::nullopt;
    return text.stringValue();
}

std::optional<std::string> JVHomeDpTexts::localizedDpValue(const JarvoSmartSchemaModel& schema, bool isQuickOp) const
{
    return localizedDpValue(dps[schema.dpId], schema, isQuickOp);
}

std::optional<std::string> JVHomeDpTexts::localizedDpValue(const Value& value, const JarvoSmartSchemaModel& schema,
    bool isQuickOp) const
{
    const auto& property = schema.property;
    if (property.type == "bool" || property.type == "enum") {
        std::string part = property.type == "bool" ? (jvsdk_toBool(value) ? "on" : "off") : jvsdk_toString(value).value_or("");
        std::string key = valueKey(schema.code, part, isQuickOp);
        const Value& text = displayMsgs[key];
        return text.isString() ? text.stringValue() : key;
    }
    if (property.type != "value")
        return std::nullopt;

    auto inputType = inputTypeForSchema(schema).value_or("");
    double span = property.max - property.min;
    bool hasRange = span != 0 && std::isfinite(span);
    // With min 0 and max 255, a value of 128 gives 50.2 and shows as "50%".
    if (inputType == "percent" && hasRange)
        return fixed(double(jvsdk_toInt(value) - property.min) / span * 100, 0) + "%";
    // This variant runs from 1 to 100: the minimum shows as "1%" and the maximum as "100%".
    if (inputType == "percent1" && hasRange)
        return fixed((jvsdk_toDouble(value) - property.min) / span * 99 + 1, 0) + "%";
    // A per-cent type without a usable range ends here and ignores any scale.
    if (inputType == "percent" || inputType == "percent1" || property.scale <= 0)
        return plain(value, property.unit);
    // Scales beyond a double's precision show as the plain value.
    if (property.scale > 15)
        return plain(value, property.unit);
    // With scale 1 and unit "V", 235 shows as "23.5V"; the unscaled path puts a space before the
    // unit.
    double number = double(jvsdk_toInt(value)) / std::pow(10.0, double(property.scale));
    return fixed(number, int(property.scale)) + property.unit;
}
