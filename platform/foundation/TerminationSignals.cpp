#include "platform/foundation/TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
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

// The write end of the watcher's pipe; -1 until watch().
std::atomic<int> g_wake { -1 };
std::atomic<int> g_signals { 0 };

// Async-signal-safe: one byte into the pipe, errno kept. A second signal
// takes the default action, so a program stuck on its way out still ends.
void onTerminationSignal(int signal)
{
    if (g_signals.fetch_add(1) > 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    int saved = errno;
    if (int fd = g_wake.load(std::memory_order_acquire); fd >= 0) {
        char byte = 1;
        (void)!::write(fd, &byte, 1);
    }
    errno = saved;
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

bool TerminationSignals::watch(std::function<void()> onSignal)
{
    int fds[2] { -1, -1 };
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    // Reads block; only the handler's writes must never wait.
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) & ~O_NONBLOCK);
    g_wake.store(fds[1], std::memory_order_release);
    // A handler rather than sigwait alone: threads that libraries started
    // before main (JavaScriptCore's) never blocked the signals, and one of
    // them taking SIGTERM with the default action would end the process
    // on the spot, without the clean exit.
    struct sigaction wake {};
    wake.sa_handler = onTerminationSignal;
    sigemptyset(&wake.sa_mask);
    wake.sa_flags = SA_RESTART;
    if (sigaction(SIGINT, &wake, nullptr) != 0 || sigaction(SIGTERM, &wake, nullptr) != 0)
        return false;
    std::thread([read = fds[0], onSignal = std::move(onSignal)] {
        // Nothing runs in a signal context: the handler only wakes this thread.
        sigset_t signals = terminationSet();
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
        char byte = 0;
        ssize_t got;
        do
            got = ::read(read, &byte, 1);
        while (got < 0 && errno == EINTR);
        if (got == 1 && onSignal)
            onSignal();
        // Stay, with the signals open: a second one must find a thread to
        // take its default action where every other thread blocks them.
        for (;;)
            ::pause();
    }).detach();
    return true;
}
