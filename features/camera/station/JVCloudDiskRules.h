#pragma once
// The cloud-disk page's readings of the cloud's answers: the plan's state,
// capacities in GB, the used bar's share, and what a refused switch says.
//
// Thread-safety: pure functions.

#include <string>

#include "platform/foundation/Value.h"

namespace JVCloudDiskRules {

// Which page a plan state gives.
enum class Plan { Active, Expired, None };
Plan planOf(const Value& status);
// Bytes (a number or a text of one) as "5.00GB".
std::string gigabytes(const Value& bytes);
// The used share of the bar, 0 to 1; 0 without a capacity.
double usedShare(const Value& used, const Value& capacity);
// What a refused switch shows.
enum class Refusal { NoPlan, Overrun, Other };
Refusal refusalOf(const std::string& code);
// "yyyy/MM/dd" in the local zone of a time in ms since 1970; empty without one.
std::string dateOf(const Value& ms);

} // namespace JVCloudDiskRules
