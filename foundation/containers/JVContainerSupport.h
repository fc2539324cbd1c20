#pragma once
// What the locked containers share: the platform's option bits for
// enumeration, sorting and binary search, the "nil" of an element type, and
// how a fault is reported.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "foundation/helpers/NSObjectJVConvert.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

enum NSEnumerationOptions : unsigned {
    NSEnumerationConcurrent = 1u << 0,
    NSEnumerationReverse = 1u << 1,
};

enum NSSortOptions : unsigned {
    NSSortConcurrent = 1u << 0,
    NSSortStable = 1u << 4,
};

enum NSBinarySearchingOptions : unsigned {
    NSBinarySearchingFirstEqual = 1u << 8,
    NSBinarySearchingLastEqual = 1u << 9,
    NSBinarySearchingInsertionIndex = 1u << 10,
};

namespace jvcontainer {

// Element types with a nil of their own: a lookup that finds nothing gives
// that nil; other types give an empty std::optional.
template<class T> struct Nullable : std::false_type {};
template<> struct Nullable<Value> : std::true_type {};
template<class U> struct Nullable<std::shared_ptr<U>> : std::true_type {};
template<class U> struct Nullable<std::optional<U>> : std::true_type {};

template<class T> using Lookup = std::conditional_t<Nullable<T>::value, T, std::optional<T>>;

template<class T> bool isNil(const T& v)
{
    if constexpr (std::is_same_v<T, Value>)
        return v.isNil();
    else if constexpr (Nullable<T>::value)
        return !v;
    else
        return false;
}

template<class T> struct IsSharedPtr : std::false_type {};
template<class U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

// Identity for references (the same object), equality for values.
template<class T> bool identical(const T& a, const T& b)
{
    if constexpr (IsSharedPtr<T>::value)
        return a.get() == b.get();
    else if constexpr (std::is_same_v<T, Value>) {
        if (a.isObject() || b.isObject())
            return a.isObject() && b.isObject() && a.objectValue() == b.objectValue();
        return a == b;
    } else
        return a == b;
}

template<class T> std::string describe(const T& v)
{
    if constexpr (std::is_same_v<T, Value>)
        return jv_description(v);
    else if constexpr (std::is_same_v<T, std::string>)
        return v;
    else if constexpr (std::is_arithmetic_v<T>)
        return std::to_string(v);
    else if constexpr (IsSharedPtr<T>::value) {
        if constexpr (std::is_base_of_v<NSObject, typename T::element_type>)
            return v ? v->description() : "(null)";
        else
            return v ? "<object>" : "(null)";
    } else
        return std::string("<") + typeid(T).name() + ">";
}

// Reports a fault the container recovered from to crash protection. Never
// called with a container's lock held.
void reportFault(const char* name, std::string reason);

} // namespace jvcontainer
