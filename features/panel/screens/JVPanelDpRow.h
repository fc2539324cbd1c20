#pragma once
// What one row of the data-point list panel shows and sends for one schema
// entry: its kind (and reuse identifier), the value text, the sub-title
// ("bool | rw") and the value a plus or minus sends.
//
//   auto kind = JVPanelDpRow::kindOf(schema);          // Kind::Value, "CellValue"
//   Value next = JVPanelDpRow::steppedValue(schema, dps["2"], +1);   // value + step, cut toward zero
//
// Thread-safety: pure functions.

#include <string>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JVPanelDpRow {
public:
    enum class Kind { Bool, Enum, Value, Bitmap, String, Raw, Other };

    static Kind kindOf(const JarvoSmartSchemaModel& schema);
    static std::string reuseIdentifier(Kind kind);
    // "bool", "enum", "value", "bitmap", "string", "raw" (the property type
    // for kinds without a design).
    static std::string typeWord(const JarvoSmartSchemaModel& schema);
    // "<type> | rw|ro|wo".
    static std::string subTitle(const JarvoSmartSchemaModel& schema);
    // The text a row shows for the current value (nil counts as 0, off or
    // empty).
    static std::string shownText(const JarvoSmartSchemaModel& schema, const Value& value);
    // The current whole number plus `direction` steps, cut toward zero;
    // not held within the schema's range.
    static Value steppedValue(const JarvoSmartSchemaModel& schema, const Value& value, int direction);
};
