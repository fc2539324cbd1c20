#pragma once
// The settings pages' list helpers: map a list with a function that may
// answer nothing (those results are left out), with or without each
// element's index, and find the first element a test holds for.
//
//   auto texts = ipc_map(values, [](const std::string& v) -> std::optional<std::string> { ... });
//   auto level = ipc_find(levels, [&](const std::string& l) { return l == current; });
//
// Without a function ipc_map hands the list back as it is.
//
// Thread-safety: pure functions.

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

template<class T, class F> auto ipc_mapWithIndex(const std::vector<T>& list, F&& f)
{
    using Result = typename std::invoke_result_t<F, const T&, std::size_t>::value_type;
    std::vector<Result> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (auto r = f(list[i], i))
            out.push_back(std::move(*r));
    return out;
}

template<class T, class F> auto ipc_map(const std::vector<T>& list, F&& f)
{
    using Result = typename std::invoke_result_t<F, const T&>::value_type;
    // A function that may be absent (a std::function): the list itself then.
    if constexpr (std::is_same_v<Result, T> && std::is_constructible_v<bool, F&>)
        if (!static_cast<bool>(f))
            return list;
    return ipc_mapWithIndex(list, [&f](const T& element, std::size_t) { return f(element); });
}

template<class T, class F> std::optional<T> ipc_find(const std::vector<T>& list, F&& holds)
{
    for (const auto& element : list)
        if (holds(element))
            return element;
    return std::nullopt;
}
