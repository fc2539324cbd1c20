#pragma once
// JVFunctionalType: map and flatMap over the arrays the cloud returns and
// over any array or set. `map` keeps what the block makes, dropping
// nothing-results, so it filters too, and hands a nested collection to the
// block whole; `flatMap` flattens nested arrays and sets to any depth and
// hands the block only the leaves. Without a block an element (or leaf)
// is kept as it is. Either way the result is a new array.
//
//   using Face = std::shared_ptr<JVFaceStrangerModel>;
//   auto faces = JVFunctionalType(result).map<Face>([](const Value& v) -> std::optional<Face> { return JVFaceStrangerModel::fromJSON(v); });
//   auto leaves = JVFunctionalType(nested).flatMap<Value>({});   // no block: the leaves themselves
//
// The receiver is never changed and must outlive the call; the block runs
// on the caller's thread, once per element visited, in the collection's own
// order (a set's is its ordering).

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/foundation/Value.h"

namespace jvfunctional {

// An array or set other than text; a JSON value counts when it is an array.
template<class E>
concept Collection = !std::is_same_v<E, Value> && !std::is_convertible_v<const E&, std::string_view>
    && requires(const E& e) {
           typename E::value_type;
           e.begin();
           e.end();
       };

template<class E> struct LeafOf {
    using type = E;
};
template<Collection E> struct LeafOf<E> {
    using type = typename LeafOf<typename E::value_type>::type;
};

template<class C> struct ElementOf {
    using type = typename C::value_type;
};
template<> struct ElementOf<Value> {
    using type = Value;
};

} // namespace jvfunctional

template<class Receiver> class JVFunctionalType {
public:
    using Element = typename jvfunctional::ElementOf<Receiver>::type;
    using Leaf = typename jvfunctional::LeafOf<Element>::type;

    explicit JVFunctionalType(const Receiver& receiver)
        : m_receiver(receiver)
    {
    }

    template<class T> std::vector<T> map(const std::function<std::optional<T>(const Element&)>& block) const
    {
        std::vector<T> out;
        for (const auto& element : elements(m_receiver))
            put(out, element, block);
        return out;
    }

    template<class T> std::vector<T> flatMap(const std::function<std::optional<T>(const Leaf&)>& block) const
    {
        std::vector<T> out;
        flatten(elements(m_receiver), block, out);
        return out;
    }

private:
    // A JSON value's elements when it is an array; any other value has none.
    template<class C> static const auto& elements(const C& collection)
    {
        if constexpr (std::is_same_v<C, Value>)
            return collection.arrayValue();
        else
            return collection;
    }

    template<class T, class E, class Block> static void put(std::vector<T>& out, const E& element, const Block& block)
    {
        if (!block) {
            if constexpr (std::is_convertible_v<const E&, T>)
                out.push_back(element);
            return;
        }
        if (auto value = block(element))
            out.push_back(std::move(*value));
    }

    template<class T, class C, class Block> static void flatten(const C& collection, const Block& block, std::vector<T>& out)
    {
        for (const auto& element : collection) {
            using E = std::decay_t<decltype(element)>;
            if constexpr (std::is_same_v<E, Value>) {
                if (element.isArray())
                    flatten(element.arrayValue(), block, out);
                else
                    put(out, element, block);
            } else if constexpr (jvfunctional::Collection<E>) {
                flatten(element, block, out);
            } else {
                put(out, element, block);
            }
        }
    }

    const Receiver& m_receiver;
};
