#include "platform/foundation/TerminationSignals.h"

#include <csignal>
#include <pthread.h>
#include <thread>

namespace {

sigset_t terminationSet()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

} // namespace

bool TerminationSignals::ignoreBrokenPipes()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    return sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

void TerminationSignals::blockInThisThread()
{
    sigset_t signals = terminationSet();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void TerminationSignals::watch(std::function<void()> onSignal)
{
    // sigwait in a thread of its own: nothing runs in a signal context.
    std::thread([onSignal = std::move(onSignal)] {
        sigset_t signals = terminationSet();
        int received = 0;
        if (sigwait(&signals, &received) == 0 && onSignal)
            onSignal();
    }).detach();
}
