#pragma once
// Collection access that never fails on a bad index or a missing value.
//
// Over loose values (Value arrays and dictionaries) and over typed vectors:
//
//   const Value& slot = jv_safeObjectAtIndex(reply["list"], 3);   // nil when short
//   jv_safeAddObject(rows, maybeRow);                             // skipped when nil
//   std::shared_ptr<JVRoom> room = jv_safeObjectAtIndex(rooms, i); // nullptr when out of range
//
// Thread-safety: none of their own; the caller owns the collection.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Value.h"

// The element when `index` is within the array, else nil (also for values
// that are not arrays).
const Value& jv_safeObjectAtIndex(const Value& array, std::int64_t index);
const Value& jv_safeObjectAtIndex(Value&&, std::int64_t) = delete;

// Appends `object` unless it is nil. A nil `array` becomes an array first.
void jv_safeAddObject(Value& array, const Value& object);
// Inserts `object` (unless nil) at `index`: an index equal to the count
// appends, a larger or negative one does nothing.
void jv_safeInsertObject(Value& array, const Value& object, std::int64_t index);
// Sets `object` under `key` only when both are present. Keys that are not
// texts are used by their description.
void jv_safeSetObject(Value& dictionary, const Value& object, const Value& key);

template<class T>
std::shared_ptr<T> jv_safeObjectAtIndex(const std::vector<std::shared_ptr<T>>& array, std::int64_t index)
{
    if (index < 0 || std::uint64_t(index) >= array.size())
        return nullptr;
    return array[std::size_t(index)];
}

template<class T>
std::optional<T> jv_safeObjectAtIndex(const std::vector<T>& array, std::int64_t index)
{
    if (index < 0 || std::uint64_t(index) >= array.size())
        return std::nullopt;
    return array[std::size_t(index)];
}

template<class T>
void jv_safeAddObject(std::vector<std::shared_ptr<T>>& array, std::shared_ptr<T> object)
{
    if (object)
        array.push_back(std::move(object));
}

template<class T>
void jv_safeInsertObject(std::vector<std::shared_ptr<T>>& array, std::shared_ptr<T> object, std::int64_t index)
{
    if (!object || index < 0 || std::uint64_t(index) > array.size())
        return;
    array.insert(array.begin() + std::ptrdiff_t(index), std::move(object));
}
