#pragma once
// The arithmetic between a value data point and its number page: which
// display a schema's input type asks for, where the page starts for the
// device's value, and which integer a page value publishes. Single and
// paged dialogs share it, so a page value always publishes the same number.
//
//   auto kind = JVHomeDpValueConversion::kindOf("percent1");
//   double page = JVHomeDpValueConversion::pageValue(kind, 128, property);   // 1 ... 100
//   std::int64_t raw = JVHomeDpValueConversion::rawValue(kind, page, property);
//
// A range whose min equals max has no per-cent: the page starts at its
// lowest per-cent and publishes min. Results never leave min..max.
//
// Thread-safety: stateless.

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/device/Model/JarvoSmartSchemaModel.h"

enum class JVHomeDpInputKind { Plain, Percent, Percent1, Countdown };

class JVHomeDpValueConversion {
public:
    static JVHomeDpInputKind kindOf(const std::optional<std::string>& inputType);
    // The page's start value for the device's raw value v.
    static double pageValue(JVHomeDpInputKind kind, double v, const JarvoSmartSchemaPropertyModel& property);
    // The integer a page value x publishes ("other" pages report x already
    // divided by 10^scale).
    static std::int64_t rawValue(JVHomeDpInputKind kind, double x, const JarvoSmartSchemaPropertyModel& property);
};
