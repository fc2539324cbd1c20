// Reads and writes per second of the key-value store: the encrypted LMDB
// store itself, and typed reads through JVSLKVOperator.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/BenchWorkCheck.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/kv/JVSLKVStore.h"
#include "platform/foundation/ProcessInfo.h"

namespace fs = std::filesystem;

namespace {

// Measures the store at two levels: JVSLKVStore opened directly in a temporary folder, and integer
// reads through the static JVSLKVOperator. Keys are used in a cycle, so runs of any length touch a
// bounded set of entries. The folder must outlive the store opened in it, which decides the order
// of declarations and clean-up throughout.
constexpr int kKeys = 1000;

// A folder of its own under the system's temporary folder, removed at the end.
struct BenchDir {
    fs::path path { fs::temp_directory_path() / ("jv-bench-kv-" + std::to_string(getpid())) };
    BenchDir() { fs::create_directories(path); }
    ~BenchDir() { fs::remove_all(path); }
};

// Returns null after marking the benchmark as skipped, so callers only have to return.
std::shared_ptr<JVSLKVStore> openStore(const BenchDir& dir, benchmark::State& state)
{
    auto store = JVSLKVStore::open(dir.path.string(), "bench", bytesFromString("0123456789abcdef"));
    if (!store)
        state.SkipWithError(store.error().description().c_str());
    return store ? *store : nullptr;
}

void BM_KVStoreWrite(benchmark::State& state)
{
    // Declared before the store, so it is destroyed after it and the folder is removed only once
    // this function has let go of the store.
    BenchDir dir;
    auto store = openStore(dir, state);
    if (!store)
        return;
    std::string value(std::size_t(state.range(0)), 'v');
    int i = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        // The first 1000 writes add keys and later ones overwrite them: write 2500 goes to key500.
        auto result = store->setString(value, "key" + std::to_string(i++ % kKeys));
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * state.range(0));
    benchDid(state, done, "results");
}
BENCHMARK(BM_KVStoreWrite)->Arg(16)->Arg(1024)->UseRealTime();

void BM_KVStoreRead(benchmark::State& state)
{
    BenchDir dir;
    auto store = openStore(dir, state);
    if (!store)
        return;
    for (int i = 0; i < kKeys; ++i)
        store->setString(std::string(std::size_t(state.range(0)), 'v'), "key" + std::to_string(i));
    int i = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = store->getString("key" + std::to_string(i++ % kKeys));
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetItemsProcessed(state.iterations());
    benchDid(state, done, "results");
}
BENCHMARK(BM_KVStoreRead)->Arg(16)->Arg(1024)->UseRealTime();

// The statics are shared by the four threads. Thread 0 fills them before its loop, and the library
// holds all threads at the start and end of the loop until each has arrived, so the others may use
// the store only inside it.
void BM_KVStoreReadFromThreads(benchmark::State& state)
{
    static BenchDir* dir = nullptr;
    static std::shared_ptr<JVSLKVStore> store;
    if (state.thread_index() == 0) {
        dir = new BenchDir;
        store = openStore(*dir, state);
        for (int i = 0; store && i < kKeys; ++i)
            store->setString("value", "key" + std::to_string(i));
    }
    // Each thread starts at its own index, so they do not all begin on the same key.
    int i = state.thread_index();
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = store->getString("key" + std::to_string(i++ % kKeys));
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        // The store is let go before its folder is deleted.
        store.reset();
        delete dir;
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_KVStoreReadFromThreads)->Threads(4)->UseRealTime();

void BM_KVOperatorIntRead(benchmark::State& state)
{
    // The operator's one store opens under the data root at first use and
    // stays open, so its folder lives as long as the program.
    static BenchDir dataRoot;
    ProcessInfo::processInfo()->setDataRoot(dataRoot.path.string());
    for (int i = 0; i < 100; ++i)
        JVSLKVOperator::setNumberValue(Value(i), "count" + std::to_string(i));
    int i = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        int key = i++ % 100;
        auto result = JVSLKVOperator::intValueForKey("count" + std::to_string(key));
        benchmark::DoNotOptimize(result);
        // Counts only correct reads: with i at 237 the key is count37 and the value must be 37.
        done += result == key;
    }
    state.SetItemsProcessed(state.iterations());
    benchDid(state, done, "results");
}
BENCHMARK(BM_KVOperatorIntRead)->UseRealTime();

} // namespace
