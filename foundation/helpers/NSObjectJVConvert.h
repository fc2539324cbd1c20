#pragma once
// Reading loose values: how replies, data-point dictionaries and user infos
// are read all over the app.
//
// Every read takes any Value and never fails. Nil gives 0, false or nullopt.
// Numbers convert directly; anything else is read from its description text
// the lenient way (leading white space, optional sign, leading digits), so
// " 42abc" reads as 42 and "abc" as 0.
//
//   std::int64_t code = jv_int(reply["code"]);
//   if (auto name = jv_string(reply["name"])) title = *name;
//   for (const Value& row : jv_array(reply["list"]).arrayValue()) ...
//
// The SDK has its own twins with slightly different rules
// (NSObjectJVSDKConvert.h).
//
// Thread-safety: pure functions.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// The value's standard text form, as the platform describes objects: texts
// as they are, numbers in decimal, booleans as 1/0, the null marker as
// "<null>", dates as "2023-11-14 22:13:20 +0000", data as "<0a0b0c0d 0e>",
// arrays and dictionaries in the old property-list style, objects by their
// own description(). Nil describes as "(null)".
std::string jv_description(const Value& object);

std::int64_t jv_int(const Value& object);
// A number's unsigned value, or the signed value of the text taken as
// unsigned: "-1" reads as 18446744073709551615.
std::uint64_t jv_uInt(const Value& object);
// Computed in single precision, then widened: jv_float("0.1") is the float
// nearest 0.1, not the double.
double jv_float(const Value& object);
double jv_double(const Value& object);
// Numbers: non-zero. Texts: false only for "null" in any case; "0", "false"
// and "" are true. The null marker: false. Anything else present: true.
bool jv_bool(const Value& object);
// Texts as they are but nullopt for "null" in any case; the null marker
// nullopt; anything else its description.
std::optional<std::string> jv_string(const Value& object);

// The value itself when it is an array (a dictionary), else nil. A temporary
// cannot be passed: the result refers into the argument.
const Value& jv_array(const Value& object);
const Value& jv_array(Value&&) = delete;
const Value& jv_dictionary(const Value& object);
const Value& jv_dictionary(Value&&) = delete;

bool jv_isArrayAndNotEmpty(const Value& object);
bool jv_isDictionaryAndNotEmpty(const Value& object);
bool jv_isStringAndNotEmpty(const Value& object);
