#pragma once
// ProcessEnvironment: the variables the platform's engines read from the
// environment (the GL driver's shader cache, the web engine's drivers and
// theme), set once in main before the first thread starts. A setenv while
// another thread reads the environment (every library's getenv) can hand
// that thread freed memory, so nothing sets one later: an engine registers
// its defaults while the program loads, and main applies them all.
//
//   // the engine's file
//   [[maybe_unused]] const bool kThemeNamed = ProcessEnvironment::registerDefault("GTK_THEME", [] { return "x"; });
//   // main, once the data root is known
//   if (auto set = ProcessEnvironment::applyDefaults(); !set) complain(set.error());
//
// A value the environment already holds is kept. This is the one file of
// the programs that changes the environment (scripts/check-environment-writes).
//
// Thread-safety: registerDefault while the program loads; applyDefaults
// on the main thread before any other thread runs, and refused after.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/foundation/NSError.h"

namespace ProcessEnvironment {

inline constexpr const char* kErrorDomain = "ProcessEnvironment";
enum Code : int { kThreadsRunning = 1, kFailed = 2 };

// `value` runs in applyDefaults (it may read the data root). Answers true.
bool registerDefault(std::string name, std::function<std::string()> value);
// Sets each registered default the environment does not hold yet;
// kThreadsRunning (and nothing set) once this process runs a second thread.
Status applyDefaults();
// The threads this process runs now.
std::size_t threadCount();

} // namespace ProcessEnvironment
