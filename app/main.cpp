// kalvorsmart: the app. Starts the platform with its bundle folder and data
// root, runs the main run loop, and ends cleanly on SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/ProcessInfo.h"

namespace {

const char* kUsage =
    "usage: kalvorsmart [--bundle DIR] [--data-root DIR]\n"
    "\n"
    "  --bundle DIR     the brand's bundle folder (default: JV_BUNDLE_DIR or the program's folder)\n"
    "  --data-root DIR  where settings, caches and logs live (default: JV_DATA_ROOT,\n"
    "                   $XDG_DATA_HOME/kalvorsmart or ~/.local/share/kalvorsmart)\n"
    "  --help           this text\n";

// Signals are taken by one thread with sigwait, so the handler side never
// touches the run loop from a signal context.
void watchTerminationSignals(sigset_t signals)
{
    std::thread([signals] {
        int received = 0;
        if (sigwait(&signals, &received) == 0)
            NSRunLoop::stop();
    }).detach();
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    ProcessInfo::processInfo()->setArguments(argc, argv);
    NSRunLoop::adoptCurrentThreadAsMain();

    auto bundle = NSBundle::mainBundle();
    if (!bundle) {
        std::fprintf(stderr, "kalvorsmart: no bundle at %s\n", ProcessInfo::processInfo()->bundleDirectory().c_str());
        return 1;
    }
    watchTerminationSignals(signals);
    std::fprintf(stderr, "kalvorsmart %s started (bundle %s, data %s)\n",
        bundle->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue().c_str(),
        ProcessInfo::processInfo()->bundleDirectory().c_str(), ProcessInfo::processInfo()->dataRoot().c_str());
    NSRunLoop::run();
    std::fprintf(stderr, "kalvorsmart stopped\n");
    return 0;
}
