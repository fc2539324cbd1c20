#pragma once
// CloudNumberForms: the cloud's answers write times as whole integers
// ("expireTime": 600, "activeTime": 1700000042), never as 600.0 or with a
// fraction, so a client that decodes them as integers reads every answer.
// integerTime() makes a time value of a clock reading; floatTimes() finds
// what breaks the rule in an answer, for the tests.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace CloudNumberForms {

// Whole seconds (or milliseconds) of a clock reading, rounded down.
std::int64_t integerTime(double seconds);
// Is this key a time the answers write as an integer ("t", "time",
// "timestamp", "…Time", "…time", "expire…", "gmt…")?
bool isTimeKey(const std::string& key);
// The paths ("result.list[2].createTime") of non-integer numbers under
// time keys.
std::vector<std::string> floatTimes(const Value& answer);

} // namespace CloudNumberForms
