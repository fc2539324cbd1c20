#pragma once
// A benchmark's figure counts only when what it timed did its work: a loop
// whose call failed at once (an error, an empty result, nothing drawn or
// sent) would read as fast. Each iteration counts what it produced, and
// the benchmark ends through benchDid(), which fails the run when the
// count falls short and reports it otherwise.
//
//   std::int64_t done = 0;
//   for (auto _ : state)
//       done += !encrypt(data).empty();
//   benchDid(state, done, "encrypted");
//
// Header-only.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/foundation/Value.h"

// Whether one call's result is something: true, a value held (and that
// value something), a pointer set, a container or text not empty, a Value
// not nil; any other object is something.
template<class T> bool benchProduced(const T& result)
{
    if constexpr (std::is_same_v<T, bool>)
        return result;
    else if constexpr (std::is_same_v<T, Value>)
        return !result.isNilOrNull();
    else if constexpr (requires { result.has_value(); typename T::value_type; }) {
        if constexpr (std::is_void_v<typename T::value_type>)
            return result.has_value();
        else
            return result.has_value() && benchProduced(*result);
    } else if constexpr (requires { result.empty(); })
        return !result.empty();
    else if constexpr (std::is_constructible_v<bool, const T&>)
        return static_cast<bool>(result);
    else
        return true;
}

// `expected`: how many there must be; the iterations when negative.
inline bool benchDid(benchmark::State& state, std::int64_t done, const char* what, std::int64_t expected = -1)
{
    if (expected < 0)
        expected = std::int64_t(state.iterations());
    if (done < expected) {
        state.SkipWithError(("did its work " + std::to_string(done) + " of " + std::to_string(expected) + " times (" + what + ")").c_str());
        return false;
    }
    state.counters[what] = double(done);
    return true;
}
