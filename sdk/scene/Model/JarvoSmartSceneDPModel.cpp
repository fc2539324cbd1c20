/*
 * Reads a data point record and converts between picker row, raw value and shown text. fromJSON
 * merges the schema from several places, and modelWithEntityId then primes the record from a saved
 * condition or action through presetWith. Two fields hold the choice: selectedRow feeds
 * selectedValue for numbers and percentages, while schemaSelectedValue feeds the shown text and
 * the countdown value. Almost every conversion first asks displayType, which looks the device up
 * again on each call, so the answer can change with the device cache.
 */
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"

#include <cmath>
#include <cstdio>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {

// Cuts toward zero, so -2.7 gives -2. NaN and infinity become 0, since converting them to an
// integer is undefined in C++.
std::int64_t trunc64(double v)
{
    return std::isfinite(v) ? std::int64_t(std::trunc(v)) : 0;
}

std::string dpText(const Value& json, const char* key)
{
    return jv_recordScalarText(json[key]);
}

} // namespace

JarvoSmartSceneDPModel::SchemaExtOf JarvoSmartSceneDPModel::kitSchemaExt()
{
    return [](const std::string& devId) -> std::optional<std::string> {
        // An empty id skips the lookup. Without a device or its model the answer is nullopt, which
        // displayType treats as a plain number.
        auto device = devId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(devId);
        auto model = device ? device->deviceModel() : nullptr;
        if (!model)
            return std::nullopt;
        return model->schemaExt();
    };
}

JarvoSmartSceneDPModel JarvoSmartSceneDPModel::fromJSON(const Value& json, SchemaExtOf schemaExtOf)
{
    JarvoSmartSceneDPModel m;
    m.m_schemaExtOf = std::move(schemaExtOf);
    m.sceneDPId = json["id"].intValue();
    m.dpId = json["dpId"].intValue();
    m.entityId = dpText(json, "entityId");
    m.entityName = dpText(json, "entityName");
    m.entityType = json["entityType"].intValue();
    m.entitySubId = dpText(json, "entitySubId");
    m.iconUrl = dpText(json, "iconUrl");
    // Only [value, text] rows are choices; anything else would be a row
    // the picker cannot show.
    m.valueRangeJson = Value::array();
    for (const auto& row : json["valueRangeJson"].arrayValue())
        if (row.isArray() && row.arrayValue().size() >= 2)
            m.valueRangeJson.append(row);
    m.actDetail = dpText(json, "actDetail");
    m.operators = dpText(json, "operators");
    m.property = json["property"].isDictionary() ? json["property"] : Value::dict();
    m.mcGroups = json["mcGroups"];
    m.condCalExtraInfo = json["condCalExtraInfo"];
    // -1 means no row is chosen; it must stay distinct from row 0, the first choice.
    m.selectedRow = json.contains("selectedRow") ? json["selectedRow"].intValue() : -1;
    m.selectedOperationRow = json["selectedOperationRow"].intValue();
    m.expr = json["expr"];
    m.cityId = dpText(json, "cityId");
    m.cityName = dpText(json, "cityName");
    m.cityLatitude = json["cityLatitude"].doubleValue();
    m.cityLongitude = json["cityLongitude"].doubleValue();
    m.devId = dpText(json, "devId");
    // The schema is layered, later sources winning: actDetail first, then "property" replaces only
    // the property part, then a "dpModel" dictionary replaces the whole. Changing the order
    // changes which one wins.
    if (!m.actDetail.empty())
        if (auto schema = Value::fromJSON(m.actDetail); schema && schema->isDictionary())
            m.dpModel = JarvoSmartSchemaModel::fromValue(*schema);
    if (!m.property.isEmpty()) {
        m.dpModel.property = JarvoSmartSchemaPropertyModel::fromValue(m.property);
        if (m.dpModel.type.empty())
            m.dpModel.type = "obj";
    }
    if (json["dpModel"].isDictionary())
        m.dpModel = JarvoSmartSchemaModel::fromValue(json["dpModel"]);
    // Kind 3 is weather, where entityId names a city. For other kinds it names the device, and
    // entitySubId overrides the "dpId" read above.
    if (m.entityType == 3) {
        if (!m.entityId.empty())
            m.cityId = m.entityId;
        if (json.contains("newIcon"))
            m.iconUrl = dpText(json, "newIcon");
    } else {
        if (!m.entityId.empty())
            m.devId = m.entityId;
        if (!m.entitySubId.empty())
            m.dpId = jvsdk_toInt(Value(m.entitySubId));
    }
    // Has to follow the block above, which may still change dpId. displayType and percentDp both
    // rely on this text id.
    if (m.dpModel.dpId.empty() && m.dpId != 0)
        m.dpModel.dpId = std::to_string(m.dpId);
    if (m.entityName.empty())
        m.entityName = dpText(json, "name");
    return m;
}

std::vector<JarvoSmartSceneDPModel> JarvoSmartSceneDPModel::listFromJSON(const Value& array, SchemaExtOf schemaExtOf)
{
    std::vector<JarvoSmartSceneDPModel> out;
    for (const auto& entry : array.arrayValue())
        if (entry.isDictionary())
            out.push_back(fromJSON(entry, schemaExtOf));
    return out;
}

// Finds the entry with this point's id in the device's extended schema list. No lookup, no cached
// device, text that is no array, or no known "inputType" all give Number.
std::uint64_t JarvoSmartSceneDPModel::displayType() const
{
    auto ext = m_schemaExtOf ? m_schemaExtOf(devId) : std::nullopt;
    if (!ext)
        return Number;
    auto list = Value::fromJSON(*ext);
    if (!list || !list->isArray())
        return Number;
    std::int64_t id = jvsdk_toInt(Value(dpModel.dpId));
    for (const auto& entry : list->arrayValue()) {
        if (jvsdk_toInt(entry["id"]) != id)
            continue;
        std::string kind = entry["inputType"].stringValue();
        if (kind == "percent")
            return Percent;
        if (kind == "percent1")
            return Percent1;
        if (kind == "countdown")
            return Countdown;
        if (kind == "countdown1")
            return Countdown1;
    }
    return Number;
}

bool JarvoSmartSceneDPModel::isPercentDisplayDP() const
{
    auto t = displayType();
    return t == Percent || t == Percent1;
}

// Percent rows 0 to 100 stand for 0% to 100%; Percent1 rows 0 to 99 stand for 1% to 100%, so the
// range is split in 99 steps. For 10..1000, Percent row 50 gives 10 + 50 * 990 / 100 = 505.
// Multiplying before the integer division matters: 990 / 100 first would be 9 and give 460.
std::int64_t JarvoSmartSceneDPModel::percentToValue() const
{
    auto t = displayType();
    std::int64_t min = trunc64(dpModel.property.min), max = trunc64(dpModel.property.max);
    std::int64_t w = t == Percent ? 0 : 1;
    std::int64_t row = selectedRow + (t == Percent1 ? 1 : 0) - w;
    return min + row * (max - min) / (t == Percent ? 100 : 99);
}

std::int64_t JarvoSmartSceneDPModel::valueToPercent() const
{
    auto t = displayType();
    std::int64_t w = t == Percent ? 0 : 1;
    double min = dpModel.property.min, max = dpModel.property.max;
    // A range of one value has no percentages beyond its start.
    if (schemaSelectedValue == 0 || double(schemaSelectedValue) == min || max == min)
        return w;
    // Raw 505 in 10..1000 gives 100 * 495 / 990 = 50 for Percent. For Percent1 the scale starts at
    // 1, so 1000 gives 99 + 1 = 100.
    return std::int64_t(std::round(double(100 - w) * (double(schemaSelectedValue) - min) / (max - min) + double(w)));
}

std::int64_t JarvoSmartSceneDPModel::currentSelectRow() const
{
    // Percent1 has no 0% row, so 1% sits at row 0 and 100% at row 99.
    return valueToPercent() - (displayType() == Percent1 ? 1 : 0);
}

std::int64_t JarvoSmartSceneDPModel::selectedValue() const
{
    auto t = displayType();
    if (t == Percent || t == Percent1)
        return percentToValue();
    // With min 10 and step 5, row 3 gives 25. Countdowns fall through, as their value is kept raw
    // and not as a row.
    if (t == Number)
        return trunc64(dpModel.property.min + dpModel.property.step * double(selectedRow));
    return schemaSelectedValue;
}

// Works from schemaSelectedValue; selectedRow plays no part in the text.
std::string JarvoSmartSceneDPModel::selectedValueDisplayStr() const
{
    auto t = displayType();
    if (t == Percent || t == Percent1)
        return std::to_string(valueToPercent()) + "%";
    if (t == Countdown || t == Countdown1) {
        std::int64_t s = schemaSelectedValue;
        std::string hour = jvsdk_localizedStringForKey("jv_countdown_hour");
        std::string minute = jvsdk_localizedStringForKey("jv_countdown_minute");
        std::string second = jvsdk_localizedStringForKey("jv_countdown_second");
        std::string out;
        // 3725 seconds show as 1 hour, 2 minutes, 5 seconds; parts that are zero are left out.
        // Countdown1 drops the seconds, so 45 leaves nothing and falls back to "0" with the
        // seconds unit.
        if (s >= 3600)
            out += std::to_string(s / 3600) + hour;
        if (s % 3600 >= 60)
            out += std::to_string(s % 3600 / 60) + minute;
        if (s % 60 > 0 && t == Countdown)
            out += std::to_string(s % 60) + second;
        return out.empty() ? "0" + second : out;
    }
    // The scale is the number of decimals: raw 255 with scale 1 shows "25.5". The clamp bounds
    // both the divisor and the digits printed.
    std::int64_t scale = std::clamp<std::int64_t>(dpModel.property.scale, 0, 9);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", int(scale), double(schemaSelectedValue) / std::pow(10.0, double(scale)));
    return buffer;
}

Value JarvoSmartSceneDPModel::percentDp() const
{
    if (!isPercentDisplayDP())
        return Value::dict();
    return Value::dict({ { dpModel.dpId, selectedValueDisplayStr() } });
}

void JarvoSmartSceneDPModel::presetWith(const Value& value)
{
    if (!valueRangeJson.arrayValue().empty()) {
        if (dpModel.property.type == "bool") {
            // Row 0 stands for true and row 1 for false.
            selectedRow = jvsdk_toInt(value) != 0 ? 0 : 1;
            return;
        }
        const auto& range = dpModel.property.range;
        std::string wanted = jv_recordScalarText(value);
        // Without a match selectedRow keeps its earlier value, which is -1 when called from
        // modelWithEntityId. If a text occurs twice, the last one wins.
        for (std::size_t i = 0; i < range.size(); ++i)
            if (range[i] == wanted)
                selectedRow = std::int64_t(i);
        return;
    }
    // Must be set before the row is worked out, since currentSelectRow reads it. A plain number
    // reverses selectedValue: 250 with min 100 and step 50 is row 3.
    schemaSelectedValue = jvsdk_toInt(value);
    if (isPercentDisplayDP())
        selectedRow = currentSelectRow();
    else if (dpModel.property.step != 0)
        selectedRow = trunc64((double(schemaSelectedValue) - dpModel.property.min) / dpModel.property.step);
    else
        // No step: the only row is the first.
        selectedRow = 0;
}

JarvoSmartSceneDPModel& JarvoSmartSceneDPModel::modelWithEntityId(const std::string& entity, bool isCondition,
    const Value& conditionExpr, const Value& actDic)
{
    // Clears an earlier choice, so a condition or action that does not fit this point leaves no
    // row chosen.
    selectedRow = -1;
    entityId = entity;
    devId = entity;
    expr = conditionExpr;
    if (isCondition && conditionExpr.isArray() && conditionExpr.arrayValue().size() == 1) {
        const Value& term = conditionExpr[0];
        // A raw point's term holds only its name, so there is no value to apply.
        if (!term.isArray() || term.arrayValue().size() < 3)
            return *this;
        if (entityType != 3) {
            std::string name = term[0].stringValue();
            // Drops the "$dp" prefix: "$dp3" gives 3. Weather names such as "$temp" hold no id and
            // skip this check.
            std::int64_t id = name.size() > 3 ? jvsdk_toInt(Value(name.substr(3))) : 0;
            if (id != dpId)
                return *this;
        }
        presetWith(term[2]);
        return *this;
    }
    // Also reached by a condition whose expression is not a single-term list. The action's keys
    // are point ids as text, compared as numbers.
    for (const auto& [key, value] : actDic.dictionaryValue())
        if (jvsdk_toInt(Value(key)) == dpId)
            presetWith(value);
    return *this;
}
