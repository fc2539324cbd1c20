// The analytics pipeline's costs: an event on the caller's thread (goal: a
// median under 2 µs), 10,000 events stored on SQLCipher and handed to the
// upload with their JSON body (goal: under 1.5 s), a crash report written
// (goal: within 20 ms), and one main-thread stack sample (goal: 20 a second
// take under 1 % of that thread).
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/BenchWorkCheck.h"
#include "features/diagnostics/analytics/JVAPM.h"
#include "features/diagnostics/analytics/JVAPMLocalService.h"
#include "features/diagnostics/analytics/JVAPMRemoteService.h"
#include "features/diagnostics/analytics/JVAPMStore.h"
#include "features/diagnostics/analytics/JarvoSmartAPM.h"
#include "platform/crash/JVCrashReporter.h"
#include "platform/crash/JVThreadSampler.h"
#include "platform/foundation/ProcessInfo.h"

namespace fs = std::filesystem;

namespace {

struct BenchRoot {
    fs::path path { fs::temp_directory_path() / ("jv-bench-analytics-" + std::to_string(getpid())) };
    std::string previous { ProcessInfo::processInfo()->dataRoot() };
    BenchRoot()
    {
        fs::create_directories(path);
        ProcessInfo::processInfo()->setDataRoot(path.string());
        JVAPMStore::resetShared();
    }
    ~BenchRoot()
    {
        JVAPM::resetForTesting();
        JVAPMStore::resetShared();
        ProcessInfo::processInfo()->setDataRoot(previous);
        fs::remove_all(path);
    }
};

// Uploads answer at once, after building the body the cloud would get.
std::atomic<std::size_t> s_uploaded { 0 };

void startWithInstantUpload()
{
    JVAPM::hook().setUpload([](const std::vector<JVAPMModel>& models, JVAPMHook::UploadCompletion done) {
        benchmark::DoNotOptimize(JarvoSmartAPM::postBody(models));
        s_uploaded += models.size();
        done(Value(true), std::nullopt);
    });
    JVAPM::start();
    JVAPM::waitUntilIdle();
}

void BM_EventOnCallerThread(benchmark::State& state)
{
    BenchRoot root;
    startWithInstantUpload();
    Value attributes = Value::dict({ { "screen", "home" }, { "count", 3 } });
    s_uploaded = 0;
    for (auto _ : state)
        JVAPM::sendEvent("Event", "tap_lamp", attributes);
    JVAPM::performOnAPMThread(JVAPMRemoteService::forceUploadOnAPMThread);
    JVAPM::waitUntilIdle();
    benchDid(state, std::int64_t(s_uploaded), "uploaded");
}
// A fixed count: every event is stored on the APM thread after the loop,
// and a count scaled to a second of the caller's time would take minutes.
BENCHMARK(BM_EventOnCallerThread)->Iterations(50'000)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TenThousandEventsStoredAndUploaded(benchmark::State& state)
{
    BenchRoot root;
    startWithInstantUpload();
    Value attributes = Value::dict({ { "screen", "home" } });
    for (auto _ : state) {
        s_uploaded = 0;
        for (int i = 0; i < 10'000; ++i)
            JVAPM::sendEvent("Event", "tap", attributes);
        JVAPM::performOnAPMThread(JVAPMRemoteService::forceUploadOnAPMThread);
        JVAPM::waitUntilIdle();
        if (s_uploaded < 10'000)
            state.SkipWithError("not every event was uploaded");
    }
}
BENCHMARK(BM_TenThousandEventsStoredAndUploaded)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CrashReportWritten(benchmark::State& state)
{
    BenchRoot root;
    JVCrashReporter::install((root.path / "reports").string());
    std::vector<std::uintptr_t> stack(64, reinterpret_cast<std::uintptr_t>(&BM_CrashReportWritten));
    std::int64_t written = 0;
    for (auto _ : state) {
        bool reported = JVCrashReporter::reportUserException("BenchReport", "reason", stack, true);
        state.PauseTiming();
        written += reported && JVCrashReporter::storedReports().size() == 1;
        JVCrashReporter::deleteAllReports();
        state.ResumeTiming();
    }
    benchDid(state, written, "reports");
}
BENCHMARK(BM_CrashReportWritten)->Unit(benchmark::kMicrosecond);

// One sample of a thread that spins; 20 a second cost 20 × this of it.
void BM_MainThreadSample(benchmark::State& state)
{
    std::atomic<bool> run { true };
    pthread_t target {};
    std::atomic<bool> ready { false };
    std::thread spinner([&] {
        target = pthread_self();
        ready = true;
        while (run)
            benchmark::ClobberMemory();
    });
    while (!ready)
        std::this_thread::yield();
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = JVThreadSampler::sample(target, 100);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    run = false;
    spinner.join();
    // 20 × seconds per sample: the share of the target's time at 20 Hz.
    state.counters["share_at_20Hz"] = benchmark::Counter(1.0 / 20.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchDid(state, done, "results");
}
BENCHMARK(BM_MainThreadSample)->Unit(benchmark::kMicrosecond);

} // namespace
