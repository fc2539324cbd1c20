/*
 * Decodes the weather replies and builds the options of a dashboard request. The summary and the
 * dashboard item are refused unless they come as dictionaries, whereas the options decoder returns
 * a record with no failure signal. In the options a unit code of 0 stands for no choice, from
 * decoding through to the request.
 */
#include "sdk/device/Model/JarvoSmartWeatherModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Model/JVRecordText.h"

namespace {

std::int64_t weatherRecordInt(const Value& v)
{
    return v.isNumber() || v.isString() ? jvsdk_toInt(v) : 0;
}

std::uint64_t weatherRecordUnit(const Value& v)
{
    // Negative codes are clamped before the cast; -1 cast directly would become
    // 18446744073709551615 and be sent as a chosen unit.
    std::int64_t n = weatherRecordInt(v);
    return n > 0 ? std::uint64_t(n) : 0;
}

} // namespace

std::optional<JarvoSmartWeatherSketchModel> JarvoSmartWeatherSketchModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return std::nullopt;
    JarvoSmartWeatherSketchModel m;
    m.condition = jv_recordScalarText(json["condition"]);
    m.iconUrl = jv_recordScalarText(json["iconUrl"]);
    m.inIconUrl = jv_recordScalarText(json["inIconUrl"]);
    m.city = jv_recordScalarText(json["city"]);
    m.mark = jv_recordScalarText(json["mark"]);
    m.temp = jv_recordScalarText(json["temp"]);
    return m;
}

std::optional<JarvoSmartWeatherModel> JarvoSmartWeatherModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return std::nullopt;
    JarvoSmartWeatherModel m;
    m.objId = weatherRecordInt(json["id"]);
    m.icon = jv_recordScalarText(json["icon"]);
    m.name = jv_recordScalarText(json["name"]);
    m.unit = jv_recordScalarText(json["unit"]);
    const Value& show = json["show"];
    // Only a boolean or a number can show the item; the text "true" leaves it hidden.
    m.show = (show.isBool() || show.isNumber()) && jvsdk_toBool(show);
    m.value = jv_recordScalarText(json["value"]);
    m.metaValue = jv_recordScalarText(json["metaValue"]);
    m.fieldName = jv_recordScalarText(json["fieldName"]);
    m.roomName = jv_recordScalarText(json["roomName"]);
    return m;
}

JarvoSmartWeatherOptionModel JarvoSmartWeatherOptionModel::fromJSON(const Value& json)
{
    JarvoSmartWeatherOptionModel m;
    m.temperatureUnit = weatherRecordUnit(json["temperatureUnit"]);
    m.pressureUnit = weatherRecordUnit(json["pressureUnit"]);
    m.windspeedUnit = weatherRecordUnit(json["windspeedUnit"]);
    m.limit = weatherRecordInt(json["limit"]);
    return m;
}

// The limit is not part of the result. The temperature goes out as "tempUnit" but fromJSON reads
// "temperatureUnit", so this output does not decode back to the same record.
Value JarvoSmartWeatherOptionModel::requestOptions() const
{
    Value options = Value::dict();
    if (temperatureUnit != 0)
        options.set("tempUnit", std::int64_t(temperatureUnit));
    if (pressureUnit != 0)
        options.set("pressureUnit", std::int64_t(pressureUnit));
    if (windspeedUnit != 0)
        options.set("windspeedUnit", std::int64_t(windspeedUnit));
    // A temperature code of 1 with the others 0 gives {"tempUnit": 1}.
    return options.count() == 0 ? Value() : options;
}
