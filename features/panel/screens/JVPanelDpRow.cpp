/*
 * Derives what one row shows and sends from a schema entry and its current value. The entry's
 * outer type and property type are first folded into a kind, and that kind then picks how the
 * value is read as text. Nothing is stored between calls, so they can come in any order.
 */
#include "features/panel/screens/JVPanelDpRow.h"

#include <cmath>

JVPanelDpRow::Kind JVPanelDpRow::kindOf(const JarvoSmartSchemaModel& schema)
{
    if (schema.type == "raw")
        return Kind::Raw;
    if (schema.type != "obj")
        return Kind::Other;
    // The property type counts only for "obj" entries; a raw entry has already returned above.
    const std::string& type = schema.property.type;
    if (type == "bool")
        return Kind::Bool;
    if (type == "enum")
        return Kind::Enum;
    if (type == "value")
        return Kind::Value;
    if (type == "bitmap")
        return Kind::Bitmap;
    if (type == "string")
        return Kind::String;
    return Kind::Other;
}

std::string JVPanelDpRow::reuseIdentifier(Kind kind)
{
    switch (kind) {
    case Kind::Bool:
        return "CellBool";
    case Kind::Enum:
        return "CellEnum";
    case Kind::Value:
        return "CellValue";
    case Kind::Bitmap:
        return "cellBitmap";
    case Kind::String:
        return "CellString";
    case Kind::Raw:
        return "CellRaw";
    case Kind::Other:
        break;
    }
    return "CellOther";
}

std::string JVPanelDpRow::typeWord(const JarvoSmartSchemaModel& schema)
{
    return schema.type == "raw" ? "raw" : schema.property.type;
}

std::string JVPanelDpRow::subTitle(const JarvoSmartSchemaModel& schema)
{
    // Any mode other than "rw" and "ro", an empty one included, reads as "wo".
    std::string mode = schema.mode == "rw" ? "rw" : schema.mode == "ro" ? "ro" : "wo";
    return typeWord(schema) + " | " + mode;
}

std::string JVPanelDpRow::shownText(const JarvoSmartSchemaModel& schema, const Value& value)
{
    switch (kindOf(schema)) {
    case Kind::Bool:
        return value.boolValue() ? "on" : "off";
    case Kind::Value:
        return std::to_string(value.intValue());
    case Kind::Bitmap: {
        std::int64_t index = value.intValue();
        // The sign is tested first because a negative number cast to size_t would become huge.
        if (index >= 0 && static_cast<std::size_t>(index) < schema.property.label.size())
            return schema.property.label[static_cast<std::size_t>(index)];
        return {};
    }
    case Kind::Enum:
    case Kind::String:
    case Kind::Raw:
    case Kind::Other:
        return value.isNil() || value.isNull() ? std::string() : value.stringValue();
    }
    return {};
}

Value JVPanelDpRow::steppedValue(const JarvoSmartSchemaModel& schema, const Value& value, int direction)
{
    // The sum is made in floating point so that a fractional step survives until the cut: 10 with
    // step 2.5 gives 12 upward and 7 downward.
    double next = static_cast<double>(value.intValue()) + direction * schema.property.step;
    return Value(static_cast<std::int64_t>(std::trunc(next)));
}
