#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "features/home/JVSmartAsyncGroup.h"
#include "features/home/JVSmartAsyncSerial.h"
#include "platform/foundation/Dispatch.h"

namespace {

// How each task of a group ends.
enum class Ends { AtOnce, Later, Twice, FromOtherThread, Never };

struct GroupCase {
    const char* name;
    std::vector<Ends> tasks;
    bool withCompletion;
    int completionsExpected;
};

class GroupCases : public ::testing::TestWithParam<GroupCase> { };

TEST_P(GroupCases, CompletesOnceOnTheMainQueueAfterEveryTask)
{
    const auto& c = GetParam();
    std::vector<JVSmartAsyncFinish> held;
    std::vector<int> started;
    int completions = 0;
    bool completionInsideRun = false;
    bool inRun = false;

    JVSmartAsyncGroup::Self group = std::make_shared<JVSmartAsyncGroup>();
    for (std::size_t i = 0; i < c.tasks.size(); ++i) {
        group = group->addGroupBlock()([&, i, ends = c.tasks[i]](JVSmartAsyncFinish finish) {
            started.push_back(int(i));
            switch (ends) {
            case Ends::AtOnce: finish(); break;
            case Ends::Twice: finish(); finish(); break;
            case Ends::FromOtherThread: std::thread(finish).join(); break;
            case Ends::Later: held.push_back(finish); break;
            case Ends::Never: break;
            }
        });
    }
    if (c.withCompletion)
        group->setGroupCompleteCallback()([&] {
            EXPECT_TRUE(DispatchQueue::isMainThread());
            completionInsideRun = inRun;
            completions++;
        });
    inRun = true;
    group->run()();
    inRun = false;

    std::vector<int> order;
    for (std::size_t i = 0; i < c.tasks.size(); ++i)
        order.push_back(int(i));
    EXPECT_EQ(started, order) << "tasks start in the order added, all inside run";
    EXPECT_EQ(group->pendingTaskCount(), 0u);
    EXPECT_EQ(completions, 0) << "never inside run";

    NSRunLoop::runUntilIdle();
    if (!held.empty()) {
        EXPECT_EQ(completions, 0) << "a late task holds the completion back";
        for (auto& finish : held) {
            finish();
            finish();
        }
        NSRunLoop::runUntilIdle();
    }
    EXPECT_EQ(completions, c.completionsExpected);
    EXPECT_FALSE(completionInsideRun);
}

INSTANTIATE_TEST_SUITE_P(Group, GroupCases,
    ::testing::Values(GroupCase { "Empty", {}, true, 0 },
        GroupCase { "AllAtOnce", { Ends::AtOnce, Ends::AtOnce, Ends::AtOnce }, true, 1 },
        GroupCase { "NoCompletion", { Ends::AtOnce, Ends::Later }, false, 0 },
        GroupCase { "LateTasks", { Ends::Later, Ends::AtOnce, Ends::Later }, true, 1 },
        GroupCase { "TwiceDoesNotEndEarly", { Ends::Twice, Ends::Later }, true, 1 },
        GroupCase { "OtherThread", { Ends::FromOtherThread, Ends::AtOnce }, true, 1 },
        GroupCase { "NeverFinished", { Ends::AtOnce, Ends::Never }, true, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JVSmartAsyncGroupTest, ClassBuilderMakesANewGroupAndTheCompletionIsKeptForTheNextRun)
{
    int completions = 0;
    auto group = JVSmartAsyncGroup::addGroupBlockToNew()([](JVSmartAsyncFinish f) { f(); });
    auto other = JVSmartAsyncGroup::addGroupBlockToNew()([](JVSmartAsyncFinish f) { f(); });
    EXPECT_NE(group, other);
    group->setGroupCompleteCallback()([&] { completions++; })->run()();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(completions, 1);
    group->run()();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(completions, 1) << "the emptied group does nothing";
    group->addGroupBlock()([](JVSmartAsyncFinish f) { f(); })->run()();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(completions, 2);
}

TEST(JVSmartAsyncGroupTest, ARunningGroupOutlivesItsCaller)
{
    JVSmartAsyncFinish later;
    int completions = 0;
    std::weak_ptr<JVSmartAsyncGroup> weak;
    {
        auto group = JVSmartAsyncGroup::addGroupBlockToNew()([&](JVSmartAsyncFinish f) { later = f; });
        group->setGroupCompleteCallback()([&] { completions++; });
        weak = group;
        group->run()();
    }
    EXPECT_FALSE(weak.expired());
    later();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(completions, 1);
    later = nullptr;
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(weak.expired());
}

TEST(JVSmartAsyncSerialTest, EmptyQueueCompletesSynchronouslyOnEveryRun)
{
    int completions = 0;
    auto serial = std::make_shared<JVSmartAsyncSerial>();
    serial->setSerialCompleteCallback()([&] { completions++; })->run()();
    EXPECT_EQ(completions, 1);
    serial->run()();
    EXPECT_EQ(completions, 2);
}

TEST(JVSmartAsyncSerialTest, TasksStartOneAfterAnotherEachAfterAMainQueueTurn)
{
    std::vector<std::string> log;
    std::vector<JVSmartAsyncFinish> finishes;
    auto task = [&](std::string name) {
        return [&, name](JVSmartAsyncFinish finish) {
            log.push_back("start " + name);
            finishes.push_back(finish);
        };
    };
    auto serial = JVSmartAsyncSerial::addSerialBlockToNew()(task("A"))->addSerialBlock()(task("B"));
    serial->setSerialCompleteCallback()([&] { log.push_back("done"); })->run()();
    EXPECT_EQ(log, (std::vector<std::string> { "start A" }));
    EXPECT_TRUE(serial->isDoing());

    serial->run()();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(log.size(), 1u) << "B waits for A's finish";

    serial->addSerialBlock()(task("C"));
    finishes[0]();
    finishes[0]();
    EXPECT_EQ(log.size(), 1u) << "the next task starts only after a main-queue turn";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string> { "start A", "start B" })) << "a second finish starts nothing more";

    finishes[1]();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string> { "start A", "start B", "start C" })) << "a task added meanwhile is taken up";
    std::thread(finishes[2]).join();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(log.back(), "done");
    EXPECT_FALSE(serial->isDoing());
    EXPECT_EQ(std::count(log.begin(), log.end(), "done"), 1);
}

} // namespace
