#include "platform/crash/JVThreadSampler.h"

#include <execinfo.h>
#include <sched.h>
#include <signal.h>
#include <ucontext.h>

#include <atomic>
#include <mutex>

namespace {

constexpr std::size_t kMax = 128;

struct SampleState {
    std::mutex lock;
    std::atomic<bool> installed { false };
    std::atomic<int> phase { 0 }; // 0 idle, 1 asked, 2 answered
    std::uintptr_t frames[kMax] {};
    std::size_t count { 0 };
};

SampleState& sampleState()
{
    static auto* s = new SampleState;
    return *s;
}

void onSample(int, siginfo_t*, void* context)
{
    auto& s = sampleState();
    if (s.phase.load(std::memory_order_acquire) != 1)
        return;
    std::uintptr_t pc = 0;
    auto* uc = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
    if (uc)
        pc = std::uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    if (uc)
        pc = std::uintptr_t(uc->uc_mcontext.pc);
#endif
    void* walked[kMax];
    int n = backtrace(walked, int(kMax));
    // The walk starts in this handler; the interrupted code begins at pc.
    int from = 0;
    for (int i = 0; i < n; ++i)
        if (std::uintptr_t(walked[i]) == pc) {
            from = i;
            break;
        }
    std::size_t count = 0;
    if (from == 0 && pc) {
        s.frames[count++] = pc;
        from = n > 2 ? 3 : n;
    }
    for (int i = from; i < n && count < kMax; ++i)
        s.frames[count++] = std::uintptr_t(walked[i]);
    s.count = count;
    s.phase.store(2, std::memory_order_release);
}

} // namespace

int JVThreadSampler::signalNumber() { return SIGRTMIN + 4; }

std::vector<std::uintptr_t> JVThreadSampler::sample(pthread_t thread, std::size_t maxEntries)
{
    auto& s = sampleState();
    std::lock_guard lock(s.lock);
    if (!s.installed.exchange(true)) {
        void* warm[4];
        (void)backtrace(warm, 4);
        struct sigaction action {};
        action.sa_sigaction = onSample;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(signalNumber(), &action, nullptr);
    }
    s.count = 0;
    s.phase.store(1, std::memory_order_release);
    std::vector<std::uintptr_t> out;
    if (pthread_kill(thread, signalNumber()) != 0) {
        s.phase.store(0);
        return out;
    }
    // Bounded: a target that never runs its handler gives an empty sample.
    for (int turn = 0; turn < 2'000'000 && s.phase.load(std::memory_order_acquire) != 2; ++turn)
        sched_yield();
    int expected = 2;
    if (s.phase.compare_exchange_strong(expected, 0)) {
        std::size_t n = s.count < maxEntries ? s.count : maxEntries;
        out.assign(s.frames, s.frames + n);
    } else {
        // A late answer finds phase 0 and writes nothing.
        s.phase.store(0);
    }
    return out;
}
