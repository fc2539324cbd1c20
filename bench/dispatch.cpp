// Tasks per second through the queues, and what a read of the clock costs.
#include <benchmark/benchmark.h>

#include <atomic>

#include "bench/BenchWorkCheck.h"
#include "platform/foundation/Dispatch.h"

namespace {

// Posts batches of tiny tasks to serial, global and main queues and waits for each batch before
// the next pass, so a pass covers both posting and running. Tasks add to a counter, and its total
// is compared at the end with what the posted tasks must give. Where the main queue is involved,
// the benchmark's thread first adopts the main role and then runs that queue itself. The last
// benchmark uses no queue and times bare clock reads.
constexpr int kBatch = 1000;

void BM_SerialQueueAsync(benchmark::State& state)
{
    auto queue = DispatchQueue::serial("bench.serial");
    std::int64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            queue->async([&sum, i] { sum += i; });
        // The queue is serial, so this empty task runs after the whole batch; from then on sum can
        // be read here without a lock.
        queue->sync([] {}); // waits for the batch
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
    // One batch adds 0 to 999, which is 1000 * 999 / 2 = 499,500.
    benchDid(state, sum, "summed", std::int64_t(state.iterations()) * (kBatch * (kBatch - 1) / 2));
}
BENCHMARK(BM_SerialQueueAsync);

void BM_SerialQueueSync(benchmark::State& state)
{
    auto queue = DispatchQueue::serial("bench.sync");
    std::int64_t sum = 0;
    for (auto _ : state)
        queue->sync([&sum] { ++sum; });
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    benchDid(state, sum, "ran");
}
BENCHMARK(BM_SerialQueueSync);

void BM_SerialQueueFromManyProducers(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    const int producers = int(state.range(0));
    auto queue = DispatchQueue::serial("bench.producers");
    std::int64_t ran = 0;
    for (auto _ : state) {
        // Atomic because the queue's tasks add to it while this thread reads it in the wait below.
        // It belongs to one pass, so the pass has to wait for every task that refers to it.
        std::atomic<int> done { 0 };
        for (int p = 0; p < producers; ++p)
            DispatchQueue::global()->async([&] {
                for (int i = 0; i < kBatch; ++i)
                    queue->async([&done] { done.fetch_add(1, std::memory_order_relaxed); });
            });
        NSRunLoop::runUntil([&] { return done.load() == producers * kBatch; }, 60);
        ran += done.load();
    }
    state.SetItemsProcessed(state.iterations() * producers * kBatch);
    benchDid(state, ran, "ran", std::int64_t(state.iterations()) * producers * kBatch);
}
// The work runs on other threads, which the calling thread's CPU time would leave out, so wall
// time is used.
BENCHMARK(BM_SerialQueueFromManyProducers)->Arg(2)->Arg(8)->UseRealTime();

void BM_MainQueueAsync(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto main = DispatchQueue::main();
    std::int64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            main->async([&sum, i] { sum += i; });
        NSRunLoop::runUntilIdle();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
    benchDid(state, sum, "summed", std::int64_t(state.iterations()) * (kBatch * (kBatch - 1) / 2));
}
BENCHMARK(BM_MainQueueAsync);

void BM_MainQueueFromAWorker(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto main = DispatchQueue::main();
    std::int64_t ran = 0;
    for (auto _ : state) {
        // A plain int is enough: the worker only posts, while the increments and the wait's test
        // both run on the main thread.
        int done = 0;
        DispatchQueue::global()->async([&] {
            for (int i = 0; i < kBatch; ++i)
                main->async([&done] { ++done; });
        });
        NSRunLoop::runUntil([&] { return done == kBatch; }, 60);
        ran += done;
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    benchDid(state, ran, "ran", std::int64_t(state.iterations()) * kBatch);
}
BENCHMARK(BM_MainQueueFromAWorker)->UseRealTime();

// Every timer, time-out and animation reads the clock, so a read must stay
// a steady-clock read (the real clock's offset is one relaxed load).
void BM_RealClockRead(benchmark::State& state)
{
    // Looked up once, so the loop times the read and not the finding of the clock.
    auto& clock = Clock::current();
    std::int64_t inOrder = 0;
    double last = clock.monotonicNow();
    for (auto _ : state) {
        double now = clock.monotonicNow();
        // Equal readings count as in order, since two reads can fall within the same clock tick.
        inOrder += now >= last;
        last = now;
    }
    benchmark::DoNotOptimize(last);
    state.SetItemsProcessed(state.iterations());
    benchDid(state, inOrder, "read in order", std::int64_t(state.iterations()));
}
BENCHMARK(BM_RealClockRead);

} // namespace
