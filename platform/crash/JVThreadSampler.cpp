#include "platform/crash/JVThreadSampler.h"

#include <execinfo.h>
#include <sched.h>
#include <signal.h>
#include <ucontext.h>

#include <atomic>
#include <mutex>

namespace {

constexpr std::size_t kMax = 128;
constexpr int kTurns = 2'000'000;

// The state word: the sample's number above two phase bits. A handler
// answers only the sample it claimed, in the thread it was asked of, so a
// handler that runs late (after its sampler gave up) writes nothing into
// a later sample, and a later sample never starts while one still writes.
enum class SamplePhase : std::uint64_t { Idle = 0, Asked = 1, Writing = 2, Answered = 3 };

std::uint64_t word(std::uint64_t number, SamplePhase phase) { return number << 2 | std::uint64_t(phase); }
SamplePhase phaseOf(std::uint64_t w) { return SamplePhase(w & 3); }

struct SampleState {
    std::mutex lock;
    std::atomic<bool> installed { false };
    std::atomic<std::uint64_t> state { 0 };
    std::atomic<pthread_t> target {};
    std::uint64_t number { 0 };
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
    std::uint64_t asked = s.state.load(std::memory_order_acquire);
    if (phaseOf(asked) != SamplePhase::Asked || !pthread_equal(s.target.load(std::memory_order_acquire), pthread_self()))
        return;
    if (!s.state.compare_exchange_strong(asked, (asked & ~std::uint64_t(3)) | std::uint64_t(SamplePhase::Writing), std::memory_order_acq_rel))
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
    s.state.store((asked & ~std::uint64_t(3)) | std::uint64_t(SamplePhase::Answered), std::memory_order_release);
}

template<class Done> bool waitFor(Done done)
{
    for (int turn = 0; turn < kTurns; ++turn) {
        if (done())
            return true;
        sched_yield();
    }
    return done();
}

} // namespace

int JVThreadSampler::signalNumber() { return SIGRTMIN + 4; }

std::vector<std::uintptr_t> JVThreadSampler::sample(pthread_t thread, std::size_t maxEntries)
{
    // A thread cannot stand still for its own walk: the stack would be the
    // sampler's, not what the thread was doing.
    if (pthread_equal(thread, pthread_self()))
        return {};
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
    std::vector<std::uintptr_t> out;
    // A handler of an abandoned sample still writing owns the buffer.
    if (!waitFor([&] { return phaseOf(s.state.load(std::memory_order_acquire)) != SamplePhase::Writing; }))
        return out;
    const std::uint64_t number = ++s.number;
    s.count = 0;
    s.target.store(thread, std::memory_order_release);
    s.state.store(word(number, SamplePhase::Asked), std::memory_order_release);
    if (pthread_kill(thread, signalNumber()) != 0) {
        s.state.store(word(number, SamplePhase::Idle), std::memory_order_release);
        return out;
    }
    // Bounded: a target that never runs its handler gives an empty sample;
    // one that has begun writing is let finish.
    waitFor([&] { return phaseOf(s.state.load(std::memory_order_acquire)) == SamplePhase::Answered; });
    std::uint64_t asked = word(number, SamplePhase::Asked);
    if (s.state.compare_exchange_strong(asked, word(number, SamplePhase::Idle), std::memory_order_acq_rel))
        return out;
    if (!waitFor([&] { return s.state.load(std::memory_order_acquire) == word(number, SamplePhase::Answered); }))
        return out;
    std::size_t n = s.count < maxEntries ? s.count : maxEntries;
    out.assign(s.frames, s.frames + n);
    s.state.store(word(number, SamplePhase::Idle), std::memory_order_release);
    return out;
}
