// A benchmark program's main for rigs that hold threads, windows and
// singletons' registrations: the rig goes while main still runs, then the
// program ends through ProcessExit::finishMain, as the app and the tests
// do. A rig kept in a function-local static would instead be destroyed at
// exit after the statics made later (the views' and the drawing's
// registries), and its teardown would write into freed memory. Main
// thread only. Header-only; one per program, used as
//
//   int main(int argc, char** argv) { return benchmain::run(argc, argv, [] { rigHolder().reset(); }); }

#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

#include "platform/foundation/ProcessEnvironment.h"
#include "platform/foundation/ProcessExit.h"

namespace benchmain {

// The engines' settings (the GL shader cache, the web engine's drivers),
// set as the app's main sets them: before the first thread.
inline void applyEnvironment()
{
    if (auto set = ProcessEnvironment::applyDefaults(); !set)
        std::fprintf(stderr, "bench: %s\n", set.error().message().c_str());
}

// Google Benchmark's own main, after the engines' settings, for programs
// whose benchmarks hold nothing past their run.
inline int runPlain(int argc, char** argv)
{
    applyEnvironment();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

inline int run(int argc, char** argv, const std::function<void()>& teardown)
{
    applyEnvironment();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (teardown)
        teardown();
    return ProcessExit::finishMain(0);
}

} // namespace benchmain
