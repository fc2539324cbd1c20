#pragma once
// JSON text to loose values and back, for the device SDK.
//
//   Value body = jvsdk_objectFromJSONString(text);            // nil on error
//   Result<Value> doc = jvsdk_objectFromJSONString_error(text, 0);  // containers only
//   std::optional<std::string> json = jvsdk_JSONString(dps);
//
// The option bits keep the platform's numbering. Mutability options have no
// meaning for values and are accepted and ignored; so is the option that
// leaves slashes unescaped, as slashes are never escaped here.
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

inline constexpr unsigned long kJVJSONReadingMutableContainers = 1;
inline constexpr unsigned long kJVJSONReadingMutableLeaves = 2;
inline constexpr unsigned long kJVJSONReadingFragmentsAllowed = 4;

inline constexpr unsigned long kJVJSONWritingPrettyPrinted = 1;
inline constexpr unsigned long kJVJSONWritingSortedKeys = 2;
inline constexpr unsigned long kJVJSONWritingFragmentsAllowed = 4;
inline constexpr unsigned long kJVJSONWritingWithoutEscapingSlashes = 8;

// Any JSON value, a bare top-level value included; nil on error.
Value jvsdk_objectFromJSONString(std::string_view text);
// With reading options: without kJVJSONReadingFragmentsAllowed only an
// array or a dictionary is accepted at the top level.
Result<Value> jvsdk_objectFromJSONString_error(std::string_view text, unsigned long options);

// Compact JSON of an array or a dictionary; nullopt for anything else or
// for a value JSON cannot hold.
std::optional<std::string> jvsdk_JSONString(const Value& object);
Result<std::string> jvsdk_JSONStringWithOptions(const Value& object, unsigned long options);
