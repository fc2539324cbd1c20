/*
 * Parses the function list into records whose data points hold the user's choice, then turns one
 * function and its choices into an action record. The pickers write selectedRow,
 * schemaSelectedValue or hsvColor into the shared points and functions, and
 * initWithSmartSceneFeatureModel reads them to fill three dictionaries: what the device receives,
 * what the user sees, and extra data. For a colour light, configureColorModelWithList has to run
 * before the action is built, because lightColor takes its brightness range from the linked point.
 */
#include "features/scene/action/JVSceneFunctionModels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/scene/action/JVSceneColorHelper.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace {

// Raw 255 at scale 1 reads "25.5". The scale is also the number of decimals printed, and its clamp
// to 0 to 9 bounds the text's length.
std::string scaledText(std::int64_t raw, std::int64_t scale)
{
    scale = std::clamp<std::int64_t>(scale, 0, 9);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", int(scale), double(raw) / std::pow(10.0, double(scale)));
    return buffer;
}

std::string countdownTextOf(std::int64_t s, bool withSeconds)
{
    std::string out;
    if (s >= 3600)
        out += std::to_string(s / 3600) + jv_localized("jv_countdown_hour");
    if (s % 3600 >= 60)
        out += std::to_string(s % 3600 / 60) + jv_localized("jv_countdown_minute");
    if (withSeconds && s % 60 > 0)
        out += std::to_string(s % 60) + jv_localized("jv_countdown_second");
    // Nothing was written for zero, or for less than a minute when seconds are left out: 45
    // without seconds shows as 0 with the second unit.
    return out.empty() ? "0" + jv_localized("jv_countdown_second") : out;
}

// Moves the chosen value linearly from the point's own range to lo..hi and truncates: 505 in 10 to
// 1000, mapped to 0 to 1000, gives 500. A range of zero width returns lo rather than dividing by
// zero.
std::int64_t mapped(const JarvoSmartSceneActionDpModel& dp, double lo, double hi)
{
    double min = dp.dpModel.property.min, max = dp.dpModel.property.max;
    if (max == min)
        return std::int64_t(lo);
    return std::int64_t(lo + (double(dp.schemaSelectedValue) - min) / (max - min) * (hi - lo));
}

} // namespace

std::shared_ptr<JarvoSmartSceneActionDpModel> JarvoSmartSceneActionDpModel::fromFunctionJSON(const Value& json,
    const std::string& devId, SchemaExtOf schemaExtOf)
{
    Value entry = json;
    // The function list names the point's schema property "dpProperty",
    // an object or the JSON text of one.
    Value property = json["dpProperty"];
    if (property.isString())
        property = Value::fromJSON(property.stringValue()).value_or(Value());
    // Text that does not parse leaves a value that is no dictionary, so the entry then keeps
    // whatever "property" it came with.
    if (property.isDictionary())
        entry.set("property", property);
    if (!entry.contains("devId"))
        entry.set("devId", devId);
    auto dp = std::make_shared<JarvoSmartSceneActionDpModel>();
    // The assignment goes through a base reference, so it fills only the inherited part; the
    // fields set below must come after it, selectedRow above all, since it would be overwritten.
    static_cast<JarvoSmartSceneDPModel&>(*dp) = JarvoSmartSceneDPModel::fromJSON(entry, std::move(schemaExtOf));
    // The check above covers a missing "devId"; this one also covers an empty one.
    if (dp->devId.empty())
        dp->devId = devId;
    dp->dpName = json["dpName"].stringValue();
    dp->editable = !json.contains("editable") || json["editable"].boolValue();
    dp->valueType = json["valueType"].stringValue();
    dp->defaultValue = json["defaultValue"];
    // A negative row means that nothing is chosen yet, and the action builder skips such a point
    // in a function of type 0.
    dp->selectedRow = -1;
    if (dp->dpModel.dpId.empty())
        dp->dpModel.dpId = std::to_string(dp->dpId);
    return dp;
}

// Returns the function's own point, not a copy, so changes to it are seen by the function. As
// colorType() is 0 for every role but "light_temp", asking for 0 gives the first editable point
// that is not a colour temperature.
JarvoSmartSceneFeatureModel::DpPtr JarvoSmartSceneFeatureModel::firstEditable(std::optional<int> colorType) const
{
    for (const auto& dp : dataPoints)
        if (dp && dp->editable && (!colorType || dp->colorType() == *colorType))
            return dp;
    return nullptr;
}

std::string JarvoSmartSceneFeatureModel::lightColor() const
{
    auto [h, s, v] = hsvColor;
    std::int64_t hue = std::int64_t(h * 360);
    auto colour = firstEditable();
    if (colour && colour->valueType == "color2")
        return JVSceneColorHelper::encodeNewHsvWithH(hue, std::int64_t(s * 1000), std::int64_t(v * 1000));
    // Without a brightness point the value byte never reaches 0: the light
    // would read it as off.
    std::int64_t low = 27, top = 255;
    // The linked point's range replaces the defaults, and its lower end is raised by a hundredth
    // of the span: 10 to 1000 starts at 19.
    if (brightModel) {
        double min = brightModel->dpModel.property.min, max = brightModel->dpModel.property.max;
        low = std::int64_t(min + (max - min) / 100);
        top = std::int64_t(max);
    }
    // The RGB bytes use the plain intensity; only the last byte is lifted into low..top. With the
    // default 27 to 255, an intensity of 0.5 gives 141. The hue takes two bytes since it can pass
    // 255: 300 is split into 1 and 44.
    auto rgb = JVSceneColorHelper::rgbOfHue(h, s, v);
    return JVSceneColorHelper::rgbhlsvWithR(std::int64_t(rgb[0] * 255), std::int64_t(rgb[1] * 255), std::int64_t(rgb[2] * 255),
        hue / 256, hue % 256, std::int64_t(s * 255), std::int64_t(v * double(top - low) + double(low)));
}

// Gives six bare digits for display only; the device gets lightColor or the raw values instead.
std::string JarvoSmartSceneFeatureModel::rgbColor() const
{
    std::array<double, 3> rgb {};
    if (functionCode == "color_light") {
        // Intensity 0 to 1 is shown as 0.2 to 1, so a dimmed colour never turns black on screen.
        rgb = JVSceneColorHelper::rgbOfHue(hsvColor[0], hsvColor[1], hsvColor[2] * 0.8 + 0.2);
    } else {
        auto bright = getBrightnessDpModel();
        auto temp = getTempDpModel();
        std::int64_t t = temp ? mapped(*temp, 0, 1000) : 307;
        float b = float(bright ? mapped(*bright, 0, 1000) : 0);
        // Brightness gets the same lift, 0 to 1000 becoming 200 to 1000, so 500 is shown as 600.
        // Without a brightness point the white is drawn at 200.
        auto white = JVSceneColorHelper::hsvColorWithBright(std::int64_t(b / 1000.0f * 800.0f + 200.0f), t);
        rgb = { white->red(), white->green(), white->blue() };
    }
    return JVSceneColorHelper::rgbHexWithRed_green_blue(std::int64_t(rgb[0] * 255), std::int64_t(rgb[1] * 255),
        std::int64_t(rgb[2] * 255));
}

std::vector<std::shared_ptr<JarvoSmartSceneFeatureModel>> JarvoSmartSceneFeatureModel::listFromJSON(const Value& answer,
    JarvoSmartSceneDPModel::SchemaExtOf schemaExtOf)
{
    std::vector<std::shared_ptr<JarvoSmartSceneFeatureModel>> out;
    for (const auto& json : answer.arrayValue()) {
        if (!json.isDictionary())
            continue;
        auto f = std::make_shared<JarvoSmartSceneFeatureModel>();
        f->featureId = json["id"].stringValue();
        f->devId = json["devId"].stringValue();
        f->productId = json["productId"].stringValue();
        f->functionName = json["functionName"].stringValue();
        f->functionCode = json["functionCode"].stringValue();
        f->functionType = json["functionType"].intValue();
        for (const auto& dp : json["dataPoints"].arrayValue())
            if (dp.isDictionary())
                f->dataPoints.push_back(JarvoSmartSceneActionDpModel::fromFunctionJSON(dp, f->devId, schemaExtOf));
        out.push_back(std::move(f));
    }
    return out;
}

namespace JVSceneActionBuilder {

// Rounds to the nearest byte, where lightColor and rgbColor truncate: a channel of 0.5 is 128 here
// and 127 there.
std::array<int, 3> rgbOfHSV(double h, double s, double v)
{
    h = std::clamp(h, 0.0, 1.0);
    s = std::clamp(s, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    double hh = std::fmod(h * 6.0, 6.0);
    int sector = int(hh);
    double f = hh - sector, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (sector) {
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;
    }
    return { int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255)) };
}

std::int64_t numberWithHexString(const std::string& text)
{
    std::int64_t value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        // Reading ends at the first character that is no hex digit and keeps what came before it:
        // "12G4" gives 18.
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

std::string colorIdWithId(const std::string& featureId) { return featureId + "COLOR_KEY"; }

void configureColorModelWithList(const std::vector<FeaturePtr>& functions)
{
    // Only the last of each kind counts; a list's other entries keep what they hold.
    FeaturePtr colour, white;
    for (const auto& f : functions) {
        if (f && f->functionCode == "color_light")
            colour = f;
        if (f && f->functionCode == "white_light")
            white = f;
    }
    // The point is shared with the white light, not copied. Without a white light the link is
    // cleared, and lightColor falls back to its default range.
    if (colour)
        colour->brightModel = white ? white->getBrightnessDpModel() : nullptr;
}

ActionPtr initWithSmartSceneFeatureModel(const JarvoSmartSceneFeatureModel& function, const std::string& deviceName)
{
    auto action = std::make_shared<JarvoSmartSceneActionModel>();
    action->actionExecutor = "dpIssue";
    action->entityName = deviceName;
    Value executor = Value::dict(), extra = Value::dict(), display = Value::dict(), percents = Value::dict();
    for (const auto& dp : function.dataPoints) {
        // A function of type 0 contributes only chosen points; the other types send every editable
        // point, chosen or not.
        if (!dp || (dp->selectedRow < 0 && function.functionType == 0))
            continue;
        // Set only once a point gets this far, so a function without any choice leaves entityId
        // untouched.
        action->entityId = function.devId;
        const std::string key = dp->dpKey();
        const auto& property = dp->dpModel.property;
        if (function.functionType != 0) {
            if (!dp->editable) {
                // A fixed point sends its default, and nothing without one.
                if (!dp->defaultValue.isNilOrNull())
                    executor.set(key, dp->defaultValue);
                continue;
            }
            // Compared by pointer: in a colour light just the first editable point carries the
            // encoded colour, and further editable points send their raw number.
            bool colourPoint = function.functionCode == "color_light" && dp == function.firstEditable();
            executor.set(key, colourPoint ? Value(function.lightColor()) : Value(dp->schemaSelectedValue));
            // The key belongs to the function, not the point, so several editable points still
            // share a single colour entry.
            display.set(colorIdWithId(function.featureId), Value::array({ Value(jv_localized("scene_color")), Value(function.rgbColor()) }));
            extra.set("rgba", function.rgbColor());
            extra.set("functionCode", function.functionCode);
            continue;
        }
        auto type = dp->displayType();
        // Tested before the property type, so a countdown shows hours and minutes rather than
        // falling into the scaled number branch. Countdown1 leaves the seconds out.
        if (type == JarvoSmartSceneDPModel::Countdown || type == JarvoSmartSceneDPModel::Countdown1) {
            executor.set(key, dp->schemaSelectedValue);
            display.set(key, Value::array({ Value(function.functionName),
                                 Value(countdownTextOf(dp->schemaSelectedValue, type == JarvoSmartSceneDPModel::Countdown)) }));
        } else if (property.type == "enum") {
            std::string chosen = dp->selectedRow < std::int64_t(property.range.size()) ? property.range[std::size_t(dp->selectedRow)] : "";
            executor.set(key, chosen);
            display.set(key, Value::array({ Value(function.functionName), Value(dp->valueRangeJson[std::size_t(dp->selectedRow)][1].stringValue()) }));
        } else if (property.type == "bool") {
            // Row 0 stands for true, any later row for false.
            executor.set(key, dp->selectedRow == 0);
            std::string name = dp->valueRangeJson[std::size_t(dp->selectedRow)][1].stringValue();
            display.set(key, Value::array({ Value(function.functionName), Value(name) }));
        } else if (property.type == "value") {
            executor.set(key, dp->schemaSelectedValue);
            std::string text;
            if (dp->isPercentDisplayDP()) {
                text = std::to_string(dp->valueToPercent()) + "%";
            } else {
                // The device gets the raw number and only the text is scaled: 255 at scale 1 with
                // unit "%" is shown as "25.5%".
                text = scaledText(dp->schemaSelectedValue, property.scale) + property.unit;
            }
            display.set(key, Value::array({ Value(function.functionName), Value(text) }));
        }
        if (dp->selectedRow >= 0) {
            // Collected over all points first, because the extra entry's name is settled after the
            // loop.
            const Value entry = dp->percentDp();
            for (const auto& [id, text] : entry.dictionaryValue())
                percents.set(id, text);
        }
    }
    // The first point's kind names the extra entry; every chosen percent
    // point keeps its text in it, whatever its own kind.
    if (!function.dataPoints.empty() && function.dataPoints.front()) {
        const auto& first = *function.dataPoints.front();
        switch (first.displayType()) {
        case JarvoSmartSceneDPModel::Countdown:
        case JarvoSmartSceneDPModel::Countdown1: extra.set("countdown", Value(first.schemaSelectedValue)); break;
        case JarvoSmartSceneDPModel::Percent: extra.set("percent", percents); break;
        case JarvoSmartSceneDPModel::Percent1: extra.set("percent1", percents); break;
        default: break;
        }
    }
    action->executorProperty = executor;
    action->extraProperty = extra;
    action->actionDisplayNew = display;
    return action;
}

} // namespace JVSceneActionBuilder

std::string JVSceneActionBuilder::countdownText(std::int64_t seconds, bool withSeconds)
{
    return countdownTextOf(seconds, withSeconds);
}
