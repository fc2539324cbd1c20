#pragma once
// The home screen's texts for a device's data points: the name and value
// texts the cloud delivers with the device ("displayMsgs", looked up by
// lower-cased key), the schema entry of a data-point id, its input type from
// the schema extension, and the per-cent, scaled and unit displays of
// numbers.
//
//   JVHomeDpTexts texts = JVHomeDpTexts::fromDevice(*device);
//   auto schema = texts.getSchemaByDpId(Value(1));
//   std::optional<std::string> on = texts.localizedDpValue(*schema, true);   // "On" or the key
//
// Cloud texts are data: they are copied into results, never used as a format.
// A range whose min equals max has no per-cent; the value shows plainly.
//
// Thread-safety: a plain value built from a snapshot of the device.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JVHomeDpTexts {
public:
    std::vector<JarvoSmartSchemaModel> schemaArray;
    // JSON text: [{"id": 2, "inputType": "percent"}, ...].
    std::string schemaExt;
    Value dps = Value::dict();
    Value displayMsgs = Value::dict();

    static JVHomeDpTexts fromDevice(const JarvoSmartDeviceModel& device);

    std::optional<JarvoSmartSchemaModel> getSchemaByDpId(const Value& dpId) const;
    std::optional<std::string> inputTypeForSchema(const JarvoSmartSchemaModel& schema) const;
    std::optional<std::string> localizedDpName(const JarvoSmartSchemaModel& schema, bool isQuickOp) const;
    std::optional<std::string> localizedDpValue(const JarvoSmartSchemaModel& schema, bool isQuickOp) const;
    std::optional<std::string> localizedDpValue(const Value& value, const JarvoSmartSchemaModel& schema, bool isQuickOp) const;

    // "dp_<code>" / "dp_<code>_<value>", with "quickop_" first for quick
    // operations, lower-cased.
    static std::string nameKey(const std::string& code, bool isQuickOp);
    static std::string valueKey(const std::string& code, const std::string& valuePart, bool isQuickOp);
};
