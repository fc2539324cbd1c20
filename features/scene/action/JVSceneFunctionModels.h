#pragma once
// The functions a device or group offers to scene actions, as
// "jarvo.m.linkage.function.list" answers them, and how a chosen value
// becomes an action record: one data point of a function (the value
// conversions of the pickers' data points, plus its name, whether it may
// be set and its light role), one function (its points, and the colour a
// light function holds), and the action of a function's chosen value (the
// other action records are JarvoSmartSceneActionFactory's).
//
//   auto functions = JarvoSmartSceneFeatureModel::listFromJSON(answer);
//   functions[0]->dataPoints[0]->selectedRow = 1;         // the dialog's choice
//   auto action = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*functions[0], "Lamp");
//
// Values are raw integers as the device takes them; only texts shown to the
// user are scaled. Colour values follow the two light formats: "color1"
// (14 hex digits: r, g, b, hue, saturation, value) and "color2" (12 hex
// digits: hue, saturation, value, 4 each).
//
// Thread-safety: plain records; use from the main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

struct JarvoSmartSceneActionDpModel : JarvoSmartSceneDPModel {
    std::string dpName;
    bool editable { true };
    // "bright", "light_temp", "color1", "color2" or another role.
    std::string valueType;
    // What a non-editable point of a group function always sends.
    Value defaultValue;

    // 1 for a colour temperature point, else 0.
    int colorType() const { return valueType == "light_temp" ? 1 : 0; }
    std::string dpKey() const { return std::to_string(dpId); }

    static std::shared_ptr<JarvoSmartSceneActionDpModel> fromFunctionJSON(const Value& json, const std::string& devId,
        SchemaExtOf schemaExtOf);
};

struct JarvoSmartSceneFeatureModel {
    using DpPtr = std::shared_ptr<JarvoSmartSceneActionDpModel>;

    std::string featureId;
    std::string devId;
    std::string productId;
    std::string functionName;
    std::string functionCode;
    // 0 one data point, 1 a light function of several.
    std::int64_t functionType { 0 };
    std::vector<DpPtr> dataPoints;
    // Hue, saturation, intensity, each 0 to 1.
    std::array<double, 3> hsvColor { 0, 1, 1 };
    // The white light's brightness point, linked to a colour light.
    DpPtr brightModel;

    bool isColorSelectType() const { return functionCode == "white_light" || functionCode == "color_light"; }
    void setH_s_v(double h, double s, double v) { hsvColor = { h, s, v }; }
    // The colour point's value from hsvColor ("color1" or "color2" digits).
    std::string lightColor() const;
    // The colour shown for the function, "#RRGGBB".
    std::string rgbColor() const;
    DpPtr firstEditable(std::optional<int> colorType = std::nullopt) const;
    // The first editable colour temperature point, and brightness point.
    DpPtr getTempDpModel() const { return firstEditable(1); }
    DpPtr getBrightnessDpModel() const { return firstEditable(0); }

    static std::vector<std::shared_ptr<JarvoSmartSceneFeatureModel>> listFromJSON(const Value& answer,
        JarvoSmartSceneDPModel::SchemaExtOf schemaExtOf = JarvoSmartSceneDPModel::kitSchemaExt());
};

namespace JVSceneActionBuilder {

using ActionPtr = std::shared_ptr<JarvoSmartSceneActionModel>;
using FeaturePtr = std::shared_ptr<JarvoSmartSceneFeatureModel>;

// The display key of a light function's colour entry.
std::string colorIdWithId(const std::string& featureId);

// Links the white light's brightness point to the colour light function.
void configureColorModelWithList(const std::vector<FeaturePtr>& functions);

// The "dpIssue" action of a function whose points hold a choice (no choice: no
// executor properties); `deviceName` names its entity.
ActionPtr initWithSmartSceneFeatureModel(const JarvoSmartSceneFeatureModel& function, const std::string& deviceName);

// An "RRGGBB" colour of hue, saturation and brightness (0 to 1).
std::array<int, 3> rgbOfHSV(double h, double s, double v);
// A hex text as a number (what "%x" would read); 0 when it is not one.
std::int64_t numberWithHexString(const std::string& text);
// A countdown point's value as the pickers show it ("1h30min"), with its
// seconds for a countdown that counts them.
std::string countdownText(std::int64_t seconds, bool withSeconds);

} // namespace JVSceneActionBuilder
