// The thread sampler against threads that answer at once, late, or never.

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>

#include "platform/crash/JVThreadSampler.h"

namespace {

// A thread that holds the sampling signal blocked until told, then spins.
struct Target {
    std::atomic<bool> blocked { false };
    std::atomic<bool> unblock { false };
    std::atomic<bool> signalPending { false };
    std::atomic<bool> stop { false };
    std::thread thread;

    explicit Target(bool holdSignal, std::atomic<bool>* unblockWhenPending = nullptr)
    {
        thread = std::thread([this, holdSignal, unblockWhenPending] {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, JVThreadSampler::signalNumber());
            if (holdSignal)
                pthread_sigmask(SIG_BLOCK, &set, nullptr);
            blocked = true;
            while (!stop) {
                if (holdSignal && unblock.exchange(false))
                    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
                sigset_t pending;
                sigpending(&pending);
                if (sigismember(&pending, JVThreadSampler::signalNumber()) == 1) {
                    signalPending = true;
                    if (unblockWhenPending)
                        *unblockWhenPending = true;
                }
                std::this_thread::yield();
            }
            pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        });
        while (!blocked)
            std::this_thread::yield();
    }
    ~Target()
    {
        stop = true;
        thread.join();
    }
};

} // namespace

TEST(JVThreadSamplerTest, AThreadThatAnswersGivesItsStack)
{
    Target target(false);
    auto stack = JVThreadSampler::sample(target.thread.native_handle(), 64);
    EXPECT_FALSE(stack.empty());
    EXPECT_LE(stack.size(), 64u);
}

// Asked for its own stack, the sampler answers nothing and sends no signal:
// the walk would show the sampler, not the thread's work.
TEST(JVThreadSamplerTest, TheCallingThreadIsNeverSampled)
{
    sigset_t set, old;
    sigemptyset(&set);
    sigaddset(&set, JVThreadSampler::signalNumber());
    pthread_sigmask(SIG_BLOCK, &set, &old);
    EXPECT_TRUE(JVThreadSampler::sample(pthread_self(), 64).empty());
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, JVThreadSampler::signalNumber())) << "a signal was sent";
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    // Sampling others still works from here.
    Target other(false);
    EXPECT_FALSE(JVThreadSampler::sample(other.thread.native_handle(), 64).empty());
}

// A handler that runs after its sampler gave up must not answer a later
// sample of another thread: that sample comes back empty (its own target
// never answers), not with the late thread's stack.
TEST(JVThreadSamplerTest, ALateHandlerNeverAnswersALaterSample)
{
    Target late(true);
    EXPECT_TRUE(JVThreadSampler::sample(late.thread.native_handle(), 64).empty()) << "the blocked thread answered";
    ASSERT_TRUE(late.signalPending);

    // The second target holds the signal too, and lets the first one run its
    // old handler the moment the second sample has been asked for.
    Target silent(true, &late.unblock);
    auto stack = JVThreadSampler::sample(silent.thread.native_handle(), 64);
    EXPECT_TRUE(silent.signalPending);
    EXPECT_TRUE(stack.empty()) << "a late handler of another thread answered with " << stack.size() << " frames";

    // Afterwards sampling works as before.
    Target fresh(false);
    EXPECT_FALSE(JVThreadSampler::sample(fresh.thread.native_handle(), 64).empty());
}
