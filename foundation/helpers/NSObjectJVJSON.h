#pragma once
// JSON text to loose values and back, for the app kit.
//
//   Value reply = jv_jsonSerialization(text);      // nil on any parse error
//   std::optional<std::string> body = jv_jsonString(params);
//
// Parsing accepts a bare value at the top level ("123", "\"a\"", "null").
// Writing is compact; it gives nullopt for what JSON cannot hold (dates,
// data, objects, non-finite numbers) anywhere in the value, and for nil.
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

Value jv_jsonSerialization(std::string_view text);
// The class operation of the same meaning.
Value jv_objectFromJson(std::string_view text);
std::optional<std::string> jv_jsonString(const Value& object);

// True when every part of `object` can be written as JSON (nil elements
// inside arrays are written as null).
bool jv_isJSONWritable(const Value& object);
