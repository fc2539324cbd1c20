// The libFuzzer program of every target: it runs the one its file name
// names, fuzz_<target> (the build makes a link of that name per target).
// The program keeps its files under a data root of its own, as the test
// programs do.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/fuzz/targets/FuzzTargets.h"
#include "tests/support/LibraryLeakSuppressions.h"

namespace {

const jvfuzz::Target* g_target = nullptr;
std::filesystem::path g_dataRoot;

void removeDataRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_dataRoot, ignored);
}

} // namespace

// GCC's block coverage calls one hook per block, with no block number: each
// block's return address is hashed onto a counter libFuzzer reads with its
// own (the extra counters' section), so a new block or a new count of one
// is new coverage. Collisions only merge two blocks' counts.
namespace {
constexpr unsigned kBlockBits = 16;
[[gnu::used, gnu::section("__libfuzzer_extra_counters")]] std::uint8_t g_blockCounters[std::size_t { 1 } << kBlockBits];
} // namespace

// Unchecked: instrumented code can run before the sanitizers are set up
// (a loader's resolver did), and the hook reads nothing outside its table.
extern "C" [[gnu::no_sanitize_address, gnu::no_sanitize_undefined]] void __wrap___sanitizer_cov_trace_pc()
{
    const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    ++g_blockCounters[(pc * 0x9E3779B97F4A7C15ull) >> (64 - kBlockBits)];
}

// Targets that draw load fonts and the like: the libraries' own caches are
// no leak of the target's.
extern "C" const char* __lsan_default_suppressions()
{
    return jvLibraryLeakSuppressions();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::string name = (argc && *argc > 0) ? std::filesystem::path((*argv)[0]).filename().string() : std::string();
    constexpr std::string_view prefix = "fuzz_";
    if (name.starts_with(prefix))
        name.erase(0, prefix.size());
    g_target = jvfuzz::find(name);
    if (!g_target) {
        std::fprintf(stderr, "no fuzz target '%s': run it as fuzz_<target>\n", name.c_str());
        std::abort();
    }
    NSRunLoop::adoptCurrentThreadAsMain();
    std::string pattern = (std::filesystem::temp_directory_path() / "jv-fuzz-root-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_dataRoot = pattern;
    std::atexit(removeDataRoot);
    ProcessInfo::processInfo()->setDataRoot(g_dataRoot.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return g_target->run(data, size);
}
