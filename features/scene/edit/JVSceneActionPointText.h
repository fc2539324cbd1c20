#pragma once
// The texts of a device or group action's points read from the product's
// schema, for a rule that came without the cloud's display texts: the
// point's name (the device's own name for it, then the product's text for
// it, then the schema's) and the value it sets, as the action pickers
// would have written them (a percentage, a countdown); never a bare code.
//
//   for (auto& [key, text] : JVSceneActionPointText::ofAction(*action)) ...  // {"1", "Switch:On"}
//
// Reads the home cache; main thread.

#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

namespace JVSceneActionPointText {

// What names a device's points.
struct Names {
    std::vector<JarvoSmartSchemaModel> schema;
    // The user's own names by point id.
    Value dpNames;
    // The product's texts ("dp_<code>", "dp_<code>_<value>").
    Value displayMsgs;
    // The device whose schema extension marks percent points; "" for none.
    std::string devId;
};

// One "name:value" per point the action sets, in its executorProperty's
// order; a point the schema does not know reads by its key.
std::vector<std::pair<std::string, std::string>> ofPoints(const Value& executorProperty, const Names& names);
// Of the action's cached device or group; empty when the action sets nothing.
std::vector<std::pair<std::string, std::string>> ofAction(const JarvoSmartSceneActionModel& action);

} // namespace JVSceneActionPointText
