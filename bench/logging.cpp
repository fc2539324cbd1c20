// Log lines per second: the whole path of JVLogger_impl into the encrypted
// log file, the file line's formatting alone, and a debug line that reaches
// no file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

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
}
BENCHMARK(BM_LogInfoLineToFile)->UseRealTime();

void BM_LogErrorLineQueued(benchmark::State& state)
{
    BenchLogs logs;
    for (auto _ : state)
        JVLogger_impl(3, "Bench", __FILE__, __func__, __LINE__, "request failed: %s", "timeout");
    JVLogDispatcher::shared().flush();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogErrorLineQueued)->UseRealTime();

void BM_LogDebugLineNotWritten(benchmark::State& state)
{
    BenchLogs logs;
    for (auto _ : state)
        JVLogger_impl(0, "Bench", __FILE__, __func__, __LINE__, "tick %d", 1);
    state.SetItemsProcessed(state.iterations());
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
    for (auto _ : state)
        benchmark::DoNotOptimize(formatter.formatLogMessage(record));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FileLineFormatting)->Arg(64)->Arg(1024);

} // namespace
