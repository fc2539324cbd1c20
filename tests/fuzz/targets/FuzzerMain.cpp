// One libFuzzer program per target: the build names the target with
// JV_FUZZ_TARGET. The program keeps its files under a data root of its own,
// as the test programs do.

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace {

const jvfuzz::Target* g_target = nullptr;
std::filesystem::path g_dataRoot;

void removeDataRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_dataRoot, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_target = jvfuzz::find(JV_FUZZ_TARGET);
    if (!g_target) {
        std::fprintf(stderr, "no fuzz target %s\n", JV_FUZZ_TARGET);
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
