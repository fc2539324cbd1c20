#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessExit.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/TestSupport.h"

// fontconfig keeps blocks it allocates while scanning font files for the
// life of the process and drops its own pointers to some of them; the leak
// checker sees those as leaks of ours. Nothing of our own is suppressed.
// The web engine and the GTK, GLib, D-Bus and JavaScriptCore libraries
// under it keep process-wide caches the same way (seen with symbol-less
// stacks that end in their own code). sphinxbase's grammar reader (the
// local cloud's speech) drops blocks of every grammar it reads, which the
// decoder's free never reaches. glibc's resolver keeps a reply buffer per
// thread that asked for a name (the pool's threads live until exit), with
// no pointer the checker can follow.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libwebkit2gtk-4.1.so\n"
           "leak:libjavascriptcoregtk-4.1.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libdbus-1.so\n"
           "leak:libsphinxbase.so\n"
           "leak:__res_context_send\n";
}

int main(int argc, char** argv)
{
    // The test thread is the main thread: main-queue work runs when a test
    // drains it or advances the manual clock.
    NSRunLoop::adoptCurrentThreadAsMain();

    // Keep every test program out of the user's real data root. Child
    // processes that a test starts inherit the same root.
    static testsupport::TempDir dataRoot;
    if (!std::getenv("JV_DATA_ROOT"))
        setenv("JV_DATA_ROOT", dataRoot.path().c_str(), 1);
    ProcessInfo::processInfo()->setDataRoot(std::getenv("JV_DATA_ROOT"));

    ::testing::InitGoogleTest(&argc, argv);
    int status = RUN_ALL_TESTS();
    // Tasks still running reach the statics that exit destroys.
    return ProcessExit::finishMain(status);
}
