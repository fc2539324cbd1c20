/*
 * Turns the points an action sets into "name:value" texts, using what the home cache knows of its
 * device or group. ofAction gathers the schema, the custom names, the product's texts and a device
 * id into one Names and hands it to ofPoints, which builds a text per key through pointName and
 * valueText. Both of these try their most specific source first and fall back step by step, so an
 * action whose device is not cached still gets texts, made from its keys and raw values.
 */
#include "features/scene/edit/JVSceneActionPointText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "features/scene/action/JVSceneFunctionModels.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"

namespace {

using Names = JVSceneActionPointText::Names;

std::string scaled(double raw, std::int64_t scale)
{
    // Keeps the power of ten and the number of printed decimals within 0 to 9. Raw 235 with scale
    // 1 is divided by 10 and reads "23.5"; decimals stay even when they are zero, so raw 50 reads
    // "5.0".
    scale = std::clamp<std::int64_t>(scale, 0, 9);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", int(scale), raw / std::pow(10.0, double(scale)));
    return buffer;
}

// "cold_white" reads "Cold white", as the pickers name an unnamed choice.
std::string readable(std::string text)
{
    std::replace(text.begin(), text.end(), '_', ' ');
    if (!text.empty())
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Keys are looked up in lower case, so a code "Work_Mode" finds "dp_work_mode". An entry that is
// absent or not a text gives an empty string, which the callers take as the sign to fall back.
std::string productText(const Names& names, const std::string& key)
{
    if (!names.displayMsgs.isDictionary())
        return {};
    const Value& text = names.displayMsgs[lower(key)];
    return text.isString() ? text.stringValue() : std::string();
}

std::string pointName(const std::string& key, const JarvoSmartSchemaModel* point, const Names& names)
{
    std::string name = names.dpNames.isDictionary() ? names.dpNames[key].stringValue() : std::string();
    if (name.empty() && point)
        name = productText(names, "dp_" + point->code);
    if (name.empty() && point)
        name = point->name.empty() ? readable(point->code) : point->name;
    // The key is the last resort, for a point without a schema entry or one with neither name nor
    // code.
    return name.empty() ? key : name;
}

std::string valueText(const Value& value, const JarvoSmartSchemaModel* point, const Names& names)
{
    const std::string type = point ? point->property.type : std::string();
    // Must come first: a point typed bool takes this path even when its value arrived in another
    // form, such as a number.
    if (value.isBool() || type == "bool") {
        bool on = value.boolValue();
        std::string named = point ? productText(names, "dp_" + point->code + (on ? "_on" : "_off")) : std::string();
        return named.empty() ? jv_localized(on ? "jv_scene_switch_on" : "jv_scene_switch_off") : named;
    }
    if (type == "value" && value.isNumber()) {
        // The type can only be "value" when there is a point, so point needs no check here. The
        // temporary model exists to ask how this device displays the point.
        auto dp = JarvoSmartSceneDPModel::fromJSON(Value::dict({ { "devId", names.devId } }));
        dp.dpModel = *point;
        dp.schemaSelectedValue = value.intValue();
        // Percent wins over countdown, and countdown over the plain scaled number with its unit.
        // Without a device id the first two are skipped.
        if (!names.devId.empty() && dp.isPercentDisplayDP())
            return std::to_string(dp.valueToPercent()) + "%";
        if (auto kind = names.devId.empty() ? 0 : dp.displayType();
            kind == JarvoSmartSceneDPModel::Countdown || kind == JarvoSmartSceneDPModel::Countdown1)
            return JVSceneActionBuilder::countdownText(value.intValue(), kind == JarvoSmartSceneDPModel::Countdown);
        return scaled(value.doubleValue(), point->property.scale) + point->property.unit;
    }
    if (type == "enum" && value.isString()) {
        std::string named = productText(names, "dp_" + point->code + "_" + value.stringValue());
        return named.empty() ? readable(value.stringValue()) : named;
    }
    if (value.isString())
        return value.stringValue();
    // A number whose point is unknown or has another type is shown without decimals: 2.6 reads
    // "3".
    if (value.isNumber())
        return scaled(value.doubleValue(), 0);
    return {};
}

} // namespace

std::vector<std::pair<std::string, std::string>> JVSceneActionPointText::ofPoints(const Value& executorProperty, const Names& names)
{
    std::vector<std::pair<std::string, std::string>> texts;
    if (!executorProperty.isDictionary())
        return texts;
    for (const auto& [key, value] : executorProperty.dictionaryValue()) {
        auto found = std::find_if(names.schema.begin(), names.schema.end(), [&](const auto& p) { return p.dpId == key; });
        const JarvoSmartSchemaModel* point = found == names.schema.end() ? nullptr : &*found;
        std::string name = pointName(key, point, names);
        std::string shown = valueText(value, point, names);
        // A value with no readable form leaves the name alone, without a colon.
        texts.emplace_back(key, shown.empty() ? name : name + ":" + shown);
    }
    return texts;
}

std::vector<std::pair<std::string, std::string>> JVSceneActionPointText::ofAction(const JarvoSmartSceneActionModel& action)
{
    Names names;
    // For this executor entityId is a group's id; for all others it is looked up as a device's id.
    if (action.actionExecutor == "deviceGroupDpIssue") {
        auto group = JarvoSmartGroup::groupWithGroupId(action.entityId);
        if (auto model = group ? group->groupModel() : nullptr) {
            names.schema = model->schemaArray();
            names.dpNames = model->dpName();
            // A group has no record of its own: its product's texts name its
            // points, its first member marks its percent and countdown points.
            names.displayMsgs = model->productInfo()["shortcut"]["displayMsgs"];
            auto members = JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(model->groupIdValue());
            if (!members.empty() && members.front())
                names.devId = members.front()->devId();
        }
        return ofPoints(action.executorProperty, names);
    }
    auto device = JarvoSmartDevice::deviceWithDeviceId(action.entityId);
    if (auto model = device ? device->deviceModel() : nullptr) {
        names.schema = model->schemaArray();
        names.dpNames = model->dpName();
        names.displayMsgs = model->displayMsgs();
        if (!names.displayMsgs.isDictionary() || names.displayMsgs.isEmpty())
            names.displayMsgs = model->originJson()["displayMsgs"];
        names.devId = model->devId();
    }
    return ofPoints(action.executorProperty, names);
}
