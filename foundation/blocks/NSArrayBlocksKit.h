#pragma once
// Block helpers on arrays (loose-value arrays): iterate, filter, map.
// A value that is not an array acts as an empty one.
//
//   bk_each(homes, [](const Value& h) { ... });
//   Value online = bk_select(devices, [](const Value& d) { return d["isOnline"].boolValue(); });
//   Value names = bk_map(devices, [](const Value& d) { return d["name"]; });  // nil -> null marker
//
// Thread-safety: as safe as reading the array.

#include <functional>

#include "platform/foundation/Value.h"

void bk_each(const Value& array, const std::function<void(const Value& element)>& block);
// The elements the block answers true for, in order.
Value bk_select(const Value& array, const std::function<bool(const Value& element)>& block);
// Same length; a nil result is stored as the null marker.
Value bk_map(const Value& array, const std::function<Value(const Value& element)>& block);
