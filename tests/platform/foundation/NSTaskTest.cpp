// NSTask runs a program with its arguments as they are and answers once on
// the main queue: its exit status, a program that cannot start, one ended
// by a signal, and one killed at its time limit on the platform clock.

#include <gtest/gtest.h>

#include <csignal>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTask.h"

namespace {

struct Ended {
    int calls { 0 };
    std::optional<Result<int>> result;
};

std::shared_ptr<Ended> launch(const std::string& program, const std::vector<std::string>& args, double limit = 30)
{
    auto ended = std::make_shared<Ended>();
    NSTask::launch(program, args, limit, [ended](const Result<int>& r) {
        ++ended->calls;
        ended->result = r;
    });
    return ended;
}

} // namespace

TEST(NSTask, AnswersTheExitStatusOnceAndPassesArgumentsUnparsed)
{
    auto clock = ManualClock::install();
    // A shell would split or expand these; the program gets them whole.
    auto ended = launch("/bin/sh", { "-c", "test \"$1\" = 'a b;$HOME' && exit 7", "sh", "a b;$HOME" });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ended->calls > 0; }, 20));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(ended->calls, 1);
    ASSERT_TRUE(ended->result->has_value());
    EXPECT_EQ(**ended->result, 7);
}

TEST(NSTask, FailuresComeAsErrors)
{
    auto clock = ManualClock::install();
    auto missing = launch("/nonexistent/program", {});
    auto signalled = launch("/bin/sh", { "-c", "kill -TERM $$" });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return missing->calls > 0 && signalled->calls > 0; }, 20));
    ASSERT_FALSE(missing->result->has_value());
    EXPECT_EQ(missing->result->error().domain(), "NSPOSIXErrorDomain");
    ASSERT_FALSE(signalled->result->has_value());
    EXPECT_EQ(signalled->result->error().code(), NSTask::kEndedBySignal);

    // The time limit runs on the platform clock: moving it kills the program.
    auto sleeper = launch("/bin/sleep", { "60" }, 5);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(sleeper->calls, 0);
    clock->advance(5.1);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return sleeper->calls > 0; }, 20));
    ASSERT_FALSE(sleeper->result->has_value());
    EXPECT_EQ(sleeper->result->error().code(), NSTask::kTimedOut);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(sleeper->calls, 1);
}
