// Lookups per second of the configuration hub: a value held in memory, a
// value read from the sealed file store (memory emptied before each read),
// and one merge of a patch of many keys into both stores.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/BenchWorkCheck.h"
#include "foundation/config/JVConfigDiffPatcher.h"
#include "foundation/config/JVConfigHubInternal.h"
#include "platform/foundation/ProcessInfo.h"

namespace fs = std::filesystem;

namespace {

// Times configuration reads through a hub whose files live in a throwaway data root, and patch
// merging on plain values with no hub at all. Both lookup benchmarks create the root first and the
// hub second, so the hub is destroyed while the root still stands. The data root is process-wide
// state, so the earlier one is put back afterwards. The lookups ask for "key1", so the generated
// data needs at least two keys.
struct BenchRoot {
    fs::path path { fs::temp_directory_path() / ("jv-bench-config-" + std::to_string(getpid())) };
    // Read in the member initializer, before the constructor's body replaces the data root.
    std::string previous { ProcessInfo::processInfo()->dataRoot() };
    BenchRoot()
    {
        fs::create_directories(path);
        ProcessInfo::processInfo()->setDataRoot(path.string());
    }
    ~BenchRoot()
    {
        ProcessInfo::processInfo()->setDataRoot(previous);
        fs::remove_all(path);
    }
};

Value dataOfSize(int keys)
{
    Value data = Value::dict();
    for (int i = 0; i < keys; i++)
        data.set("key" + std::to_string(i), "value" + std::to_string(i));
    return data;
}

std::shared_ptr<JVConfigHubInternal> hubWithConfig(int keys)
{
    auto hub = JVConfigHubInternal::create();
    hub->setupWithAppId("1001");
    // Group comes before name here, while valueForKey in the lookups takes name before group; both
    // must mean the same pair.
    auto record = *JVConfigMetaData::createMetaDataWithGroup("bench", "config", 1, "d1", "1.0");
    hub->setConfig(record, dataOfSize(keys));
    hub->localStore()->ioTaskSync([] {});
    return hub;
}

void BM_ConfigLookupInMemory(benchmark::State& state)
{
    BenchRoot root;
    auto hub = hubWithConfig(int(state.range(0)));
    std::int64_t found = 0;
    for (auto _ : state) {
        auto value = hub->valueForKey("key1", "config", "bench");
        benchmark::DoNotOptimize(value);
        found += benchProduced(value);
    }
    state.SetItemsProcessed(state.iterations());
    benchDid(state, found, "found");
}
BENCHMARK(BM_ConfigLookupInMemory)->Arg(10)->Arg(1000);

void BM_ConfigLookupFromFile(benchmark::State& state)
{
    BenchRoot root;
    auto hub = hubWithConfig(int(state.range(0)));
    std::int64_t found = 0;
    for (auto _ : state) {
        // Inside the timed part, so the emptying is counted too; without it a later pass could be
        // answered from memory.
        hub->memoryStore()->clearMemoryStore();
        auto value = hub->valueForKey("key1", "config", "bench");
        benchmark::DoNotOptimize(value);
        found += benchProduced(value);
    }
    state.SetItemsProcessed(state.iterations());
    benchDid(state, found, "found");
}
BENCHMARK(BM_ConfigLookupFromFile)->Arg(10)->Arg(1000);

void BM_ConfigApplyIncrementalPatch(benchmark::State& state)
{
    Value current = dataOfSize(int(state.range(0)));
    JVConfigPatch patch;
    patch.setModule("jarvoclient:bench:config");
    patch.version = 2;
    // For 10 keys, "c" carries key0 to key4 with the values current already holds, so the one key
    // not yet in current is "new".
    patch.setData(Value::dict({ { "c", dataOfSize(int(state.range(0)) / 2) }, { "i", Value::dict({ { "new", "1" } }) } })
                      .toJSON());
    std::int64_t applied = 0;
    for (auto _ : state) {
        // Fresh in each pass, so a "new" left by an earlier merge cannot satisfy the check below.
        Value next;
        auto result = JVConfigDiffPatcher::applyPatch(patch, current, next);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(next);
        applied += benchProduced(result) && next["new"].stringValue() == "1";
    }
    state.SetItemsProcessed(state.iterations());
    benchDid(state, applied, "applied");
}
BENCHMARK(BM_ConfigApplyIncrementalPatch)->Arg(10)->Arg(1000);

} // namespace
