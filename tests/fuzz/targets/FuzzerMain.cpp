// The libFuzzer program of every target: it runs the one its file name
// names, fuzz_<target> (the build makes a link of that name per target).
// The program keeps its files under a data root of its own, as the test
// programs do.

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
