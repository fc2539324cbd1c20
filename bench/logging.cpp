// Log lines per second: the whole path of JVLogger_impl into the encrypted
// log file, the file line's formatting alone, and a debug line that reaches
// no file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "bench/BenchWorkCheck.h"
#include "foundation/log/JVLogDispatcher.h"
#include "foundation/log/JVLogger.h"
#include "foundation/log/JVLoggerFileFormatter.h"
#include "foundation/log/JVLoggerImpl.h"
#include "foundation/log/JVLoggerService.h"

namespace fs = std::filesystem;

namespace {

struct BenchLogs {
    fs::path path { fs::temp_directory_path() / ("jv-bench-log-" + std::to_string(getpid())) };
    BenchLogs()
    {
        JVLoggerImpl::startLogWithFileManager(std::make_shared<JVLogFileManager>(path.string(), "bench"));
    }
    ~BenchLogs()
    {
        JVLoggerImpl::stopLog();
        fs::remove_all(path);
    }
    // The lines the log's files hold by now.
    std::int64_t lines() const
    {
        std::int64_t count = 0;
        std::error_code e;
        for (auto it = fs::recursive_directory_iterator(path, e); it != fs::recursive_directory_iterator(); it.increment(e))
            if (it->is_regular_file()) {
                std::ifstream in(it->path(), std::ios::binary);
                count += std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
            }
        return count;
    }
};

void BM_LogInfoLineToFile(benchmark::State& state)
{
    // Keeps the log library linked in, which switches JVLogger_impl on.
    benchmark::DoNotOptimize(&JVLoggerService::logWithLevel);
    BenchLogs logs;
    int i = 0;
    for (auto _ : state)
        JVLogger_impl(1, "Bench", __FILE__, __func__, __LINE__, "device %d reported dps {\"1\":true,\"2\":%d}", i, i * 3), ++i;
    JVLogDispatcher::shared().flush();
    state.SetItemsProcessed(state.iterations());
    benchDid(state, logs.lines(), "lines");
}
BENCHMARK(BM_LogInfoLineToFile)->UseRealTime();

void BM_LogErrorLineQueued(benchmark::State& state)
{
    BenchLogs logs;
    for (auto _ : state)
        JVLogger_impl(3, "Bench", __FILE__, __func__, __LINE__, "request failed: %s", "timeout");
    JVLogDispatcher::shared().flush();
    state.SetItemsProcessed(state.iterations());
    benchDid(state, logs.lines(), "lines");
}
BENCHMARK(BM_LogErrorLineQueued)->UseRealTime();

void BM_LogDebugLineNotWritten(benchmark::State& state)
{
    BenchLogs logs;
    for (auto _ : state)
        JVLogger_impl(0, "Bench", __FILE__, __func__, __LINE__, "tick %d", 1);
    state.SetItemsProcessed(state.iterations());
    // Its work is to write nothing.
    JVLogDispatcher::shared().flush();
    if (logs.lines() != 0)
        state.SkipWithError("a debug line was written");
}
BENCHMARK(BM_LogDebugLineNotWritten)->UseRealTime();

void BM_FileLineFormatting(benchmark::State& state)
{
    JVLoggerFileFormatter formatter;
    JVLogRecord record;
    record.flag = JVLogFlagInfo;
    record.function = "publishDps";
    record.message = std::string(std::size_t(state.range(0)), 'm');
    record.timestamp = 1'700'000'000;
    record.params = Value::dict({ { "module", "Device" } });
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = formatter.formatLogMessage(record);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetItemsProcessed(state.iterations());
    benchDid(state, done, "results");
}
BENCHMARK(BM_FileLineFormatting)->Arg(64)->Arg(1024);

} // namespace
