#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/DiskWrites.h"
#include "platform/foundation/HostLookups.h"
#include "platform/foundation/ProcessEnvironment.h"
#include "platform/foundation/ProcessExit.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/TerminationSignals.h"
#include "tests/support/LeftChildren.h"
#include "tests/support/LibraryLeakSuppressions.h"
#include "tests/support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Only the libraries' own process-wide caches are suppressed
// (tests/support/LibraryLeakSuppressions.h). JV_LEAK_SUPPRESSIONS=none
// drops them, for a child run that checks a library leaves none to match.
extern "C" const char* __lsan_default_suppressions()
{
    const char* chosen = std::getenv("JV_LEAK_SUPPRESSIONS");
    return chosen && std::strcmp(chosen, "none") == 0 ? "" : jvLibraryLeakSuppressions();
}

#if defined(__SANITIZE_ADDRESS__)
// This toolchain's leak checker takes a library's dynamic TLS block that
// starts 16 bytes into a page for an old C library's block and reads its
// bounds from the 16 bytes before it; a block the allocator made has its
// own chunk header there, so about one block in 256 gets a range far
// outside memory, and the check at exit faults on it (seen once LLVM's
// thread_locals, which the GL driver uses, have a block on one of our
// threads). The blocks are scanned all the same: each thread's TLS points
// at its vector of blocks, and the vector at them.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

#if defined(__SANITIZE_ADDRESS__)
// Pango matches fonts on threads of its own, named "[pango] ...", and one
// pattern a font description matched there is never freed nor pointed to
// again. The leak checker leaves those threads alone from the moment they
// name themselves, as it does our own calls into the font libraries
// (platform/uikit/graphics/FontWorkUnwatched.h): with no leak of theirs to
// suppress, a program's exit need not symbolize its whole stack.
extern "C" int pthread_setname_np(pthread_t thread, const char* name)
{
    using Setter = int (*)(pthread_t, const char*);
    static const auto setName = reinterpret_cast<Setter>(dlsym(RTLD_NEXT, "pthread_setname_np"));
    if (std::strncmp(name, "[pango]", 7) == 0 && pthread_equal(thread, pthread_self()))
        __lsan_disable();
    return setName ? setName(thread, name) : ENOSYS;
}
#endif

int main(int argc, char** argv)
{
    // The test thread is the main thread: main-queue work runs when a test
    // drains it or advances the manual clock.
    NSRunLoop::adoptCurrentThreadAsMain();
    // As the app and the local cloud's program do: a peer closing a socket
    // under an in-process server's TLS write must not end the program.
    TerminationSignals::ignoreBrokenPipes();

    // Keep every test program out of the user's real data root. Child
    // processes that a test starts inherit the same root, so a child that
    // runs this program again (and may end by _exit) makes no folder.
    static std::optional<testsupport::TempDir> dataRoot;
    if (!std::getenv("JV_DATA_ROOT")) {
        dataRoot.emplace();
        setenv("JV_DATA_ROOT", dataRoot->path().c_str(), 1);
    }
    ProcessInfo::processInfo()->setDataRoot(std::getenv("JV_DATA_ROOT"));
    // The libraries' runtime files (the sound server's client, the
    // settings cache) go there too, not into the home folder or /tmp.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        auto runtime = std::filesystem::path(std::getenv("JV_DATA_ROOT")) / "run";
        std::error_code made;
        std::filesystem::create_directories(runtime, made);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, made);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    // Launcher entries (the app's own, device shortcuts) stay there as well,
    // out of the desktop's menu.
    if (!std::getenv("JV_DESKTOP_ENTRIES"))
        setenv("JV_DESKTOP_ENTRIES", (std::filesystem::path(std::getenv("JV_DATA_ROOT")) / "DesktopEntries").c_str(), 1);

    // The engines' settings (the GL shader cache under this data root, the
    // web engine's drivers and theme), as the app's main sets them, before
    // any test starts a thread.
    if (auto set = ProcessEnvironment::applyDefaults(); !set)
        std::fprintf(stderr, "test main: %s\n", set.error().message().c_str());

    // No test outlives a power cut; a flush per write only costs time.
    DiskWrites::setReachDisk(false);
    // Every peer is named by an address or an override; a made-up name
    // must not wait on the machine's shared name server.
    HostLookups::setAskSystemResolver(false);

    ::testing::InitGoogleTest(&argc, argv);
    int status = RUN_ALL_TESTS();
    // Tasks still running reach the statics that exit destroys; the data
    // root is one of them.
    ProcessExit::stopWorkers();
    testsupport::endLeftChildren();
    return ProcessExit::finishMain(status);
}
