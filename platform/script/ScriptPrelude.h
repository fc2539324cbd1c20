#pragma once
// The script side of the runtime, run in every bridge before its first
// bundle: native modules, callbacks, the two event channels, timers, the
// console, the view description helper h() and the app registry. The
// contract it offers scripts is docs/script-runtime.md.
#include <string_view>

std::string_view scriptPreludeSource();
