// One push through the notification extension and the local cloud: the cloud
// makes the push, `alertext` (the real program) confirms it, fetches what the
// account missed and hands the content back. Budget: under 300 ms a push.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/extension/AlertextWorld.h"

namespace {

void BM_PushThroughAlertext(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    char pattern[] = "/tmp/bench-alertext-XXXXXX";
    std::filesystem::path folder = ::mkdtemp(pattern);
    ProcessInfo::processInfo()->setDataRoot((folder / "data").string());
    {
        AlertextWorld world(JV_BENCH_SOURCE_DIR, ALERTEXT_PATH, folder);
        std::string failed = world.start();
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
        int n = 0;
        for (auto _ : state) {
            Value payload = world.push("m" + std::to_string(++n), "Door open");
            auto run = world.runAlertext(payload, "request-" + std::to_string(n));
            if (run.exitCode != 0 || run.out.empty()) {
                state.SkipWithError(world.errors().c_str());
                break;
            }
            benchmark::DoNotOptimize(run.out);
        }
        world.stop();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

BENCHMARK(BM_PushThroughAlertext)->Unit(benchmark::kMillisecond)->Iterations(20);
