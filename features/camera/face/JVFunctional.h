#pragma once
// map and flatMap over the arrays the cloud returns (and over any other
// container): `jvMap` keeps what the block makes, dropping nothing-results,
// so it filters too; `jvFlatMap` flattens nested arrays to any depth and
// hands the block only the leaves.
//
//   auto models = jvMap<JVFaceStrangerModel>(result, [](const Value& v) { return JVFaceStrangerModel::fromJSON(v); });
//   auto leaves = jvFlatMap<Value>(nested, {});         // no block: the leaves themselves
//
// The receiver is never changed; the block runs on the caller's thread,
// once per element visited, in the container's order.

#include <functional>
#include <optional>
#include <vector>

#include "platform/foundation/Value.h"

template<class T, class Container, class Element = typename Container::value_type>
std::vector<T> jvMap(const Container& collection, const std::function<std::optional<T>(const Element&)>& block)
{
    std::vector<T> out;
    for (const auto& element : collection) {
        if (!block) {
            if constexpr (std::is_convertible_v<const Element&, T>)
                out.push_back(element);
            continue;
        }
        if (auto value = block(element))
            out.push_back(std::move(*value));
    }
    return out;
}

// A JSON array's elements; any other value is no collection and maps to nothing.
template<class T>
std::vector<T> jvMap(const Value& array, const std::function<std::optional<T>(const Value&)>& block)
{
    return jvMap<T, Value::Array, Value>(array.arrayValue(), block);
}

template<class T>
void jvFlatMapInto(const Value& array, const std::function<std::optional<T>(const Value&)>& block, std::vector<T>& out)
{
    for (const auto& element : array.arrayValue()) {
        if (element.isArray()) {
            jvFlatMapInto(element, block, out);
            continue;
        }
        if (!block) {
            if constexpr (std::is_convertible_v<const Value&, T>)
                out.push_back(element);
            continue;
        }
        if (auto value = block(element))
            out.push_back(std::move(*value));
    }
}

template<class T>
std::vector<T> jvFlatMap(const Value& array, const std::function<std::optional<T>(const Value&)>& block)
{
    std::vector<T> out;
    jvFlatMapInto(array, block, out);
    return out;
}
