/*
 * Checks the helpers that work without a screen: array operations on Value, values attached to
 * objects or class names, delayed blocks and timers. Delays and timers follow a manual clock,
 * which makes the moment just before and at the deadline exact. Blocks sent to another thread
 * become due on that clock but finish in real time, so those checks wait on the run loop for an
 * atomic flag.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/blocks/NSArrayBlocksKit.h"
#include "foundation/blocks/NSObjectBlocksKit.h"
#include "foundation/blocks/NSTimerBlocksKit.h"
#include "platform/foundation/Dispatch.h"

TEST(BlockHelpersTest, ArraysIterateFilterAndMap)
{
    // The second device has no name on purpose, to show what map does with a missing entry.
    Value devices = Value::array({ Value::dict({ { "name", "lamp" }, { "on", true } }), Value::dict({ { "on", false } }),
        Value::dict({ { "name", "fan" }, { "on", true } }) });

    std::vector<Value> seen;
    bk_each(devices, [&](const Value& d) { seen.push_back(d); });
    // Rebuilding an array from the visited items proves that each was seen once and in order.
    EXPECT_EQ(Value(Value::Array(seen)), devices);

    EXPECT_EQ(bk_select(devices, [](const Value& d) { return d["on"].boolValue(); }),
        Value::array({ devices[0], devices[2] }));
    // The result keeps one entry per input, so the unnamed device gives null instead of being
    // skipped and the positions still match.
    EXPECT_EQ(bk_map(devices, [](const Value& d) { return d["name"]; }), Value::array({ "lamp", Value::null(), "fan" }));

    // Null, text and dictionaries are treated as having no items: the result is an empty array,
    // not null and not an error.
    for (const Value& notArray : { Value(), Value("text"), Value::dict({ { "a", 1 } }) }) {
        EXPECT_EQ(bk_select(notArray, [](const Value&) { return true; }), Value::array());
        EXPECT_EQ(bk_map(notArray, [](const Value& v) { return v; }), Value::array());
    }
}

TEST(BlockHelpersTest, ValuesAttachToObjectsAndClasses)
{
    // The address is the key, not the content: both characters are 0, yet they name two separate
    // entries.
    static const char kKey = 0;
    static const char kOther = 0;
    auto a = std::make_shared<NSObject>();
    auto b = std::make_shared<NSObject>();
    bk_associateValue(*a, Value("a"), &kKey);
    bk_associateCopyOfValue(*b, Value::dict({ { "n", 1 } }), &kKey);
    EXPECT_EQ(bk_associatedValueForKey(*a, &kKey), Value("a"));
    EXPECT_EQ(bk_associatedValueForKey(*b, &kKey), Value::dict({ { "n", 1 } }));
    EXPECT_EQ(bk_associatedValueForKey(*a, &kOther), Value());

    // Storing an empty Value reads back the same as a key that was never set.
    bk_associateValue(*a, Value(), &kKey);
    EXPECT_EQ(bk_associatedValueForKey(*a, &kKey), Value());

    bk_associateValue("JVHomeViewController", Value(3), &kKey);
    EXPECT_EQ(bk_associatedValueForKey("JVHomeViewController", &kKey), Value(3));
    EXPECT_EQ(bk_associatedValueForKey("JVSceneViewController", &kKey), Value());
    EXPECT_EQ(bk_associatedValueForKey(*b, &kKey), Value::dict({ { "n", 1 } })) << "classes and instances apart";
    // An entry under a class name does not go away with any object in this test, so it is cleared
    // by hand.
    bk_associateValue("JVHomeViewController", Value(), &kKey);
}

TEST(BlockHelpersTest, DelayedBlocksRunOnTimeUnlessCancelled)
{
    auto clock = ManualClock::install();
    int ran = 0;
    auto handle = bk_performBlock_afterDelay([&] { ++ran; }, 2.0);
    clock->advance(1.9);
    EXPECT_EQ(ran, 0);
    // 1.9 + 0.1 reaches the 2.0 deadline exactly, and the block runs on it rather than after it.
    clock->advance(0.1);
    EXPECT_EQ(ran, 1);
    bk_cancelBlock(handle); // after the run: no effect
    clock->advance(5);
    EXPECT_EQ(ran, 1);

    int cancelledRuns = 0;
    auto cancelled = bk_performBlock_afterDelay([&] { ++cancelledRuns; }, 1.0);
    clock->advance(0.5);
    bk_cancelBlock(cancelled);
    // Takes the time to 1.5, past the 1.0 deadline, so a cancel that had failed would show.
    clock->advance(1.0);
    EXPECT_EQ(cancelledRuns, 0);

    int early = 0;
    // A negative delay is due at once but still goes through the queue, so the caller's next lines
    // run before the block.
    bk_performBlock_afterDelay([&] { ++early; }, -5.0);
    EXPECT_EQ(early, 0) << "queued, not run inline";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(early, 1);
}

TEST(BlockHelpersTest, TheInstanceFormHandsOverAndKeepsItsReceiver)
{
    auto clock = ManualClock::install();
    auto receiver = std::make_shared<NSObject>();
    std::weak_ptr<NSObject> weak = receiver;
    std::shared_ptr<NSObject> got;
    auto handle = bk_performBlock_afterDelay(receiver, [&](const std::shared_ptr<NSObject>& r) { got = r; }, 1.0);
    // Leaves the pending block as the receiver's only owner.
    receiver.reset();
    EXPECT_FALSE(weak.expired()) << "kept until the run";
    clock->advance(1.0);
    EXPECT_EQ(got, weak.lock());
    // Needed beside the comparison above, which would also hold if both pointers were null.
    EXPECT_TRUE(got);
}

TEST(BlockHelpersTest, BackgroundBlocksRunOffTheMainThread)
{
    auto clock = ManualClock::install();
    std::atomic<bool> ran { false };
    // Starts as true, so only a block that really ran on another thread can turn it false.
    std::atomic<bool> onMain { true };
    bk_performBlockInBackground([&] {
        onMain = DispatchQueue::isMainThread();
        // Set last, so once the waiting test sees this flag, onMain already holds its final value.
        ran = true;
    }, 3.0);
    clock->advance(2.0);
    EXPECT_FALSE(ran.load());
    clock->advance(1.0);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ran.load(); }));
    EXPECT_FALSE(onMain.load());

    auto queue = DispatchQueue::serial("bk.test");
    std::atomic<int> onQueue { 0 };
    // 0 means not run yet, 1 run on the given queue, 2 run somewhere else; the wait below ends on
    // either result.
    auto handle = bk_performBlock_onQueue_afterDelay([&] { onQueue = queue->isCurrent() ? 1 : 2; }, queue, 0.5);
    clock->advance(0.5);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return onQueue.load() != 0; }));
    EXPECT_EQ(onQueue.load(), 1);
}

TEST(BlockHelpersTest, TimersCallTheirBlockWithThemselves)
{
    auto clock = ManualClock::install();
    int fired = 0;
    NSTimer* seen = nullptr;
    auto timer = bk_scheduledTimerWithTimeInterval(1.0, [&](NSTimer& t) {
        seen = &t;
        // The timer is stopped from inside its own call, on the third firing.
        if (++fired == 3)
            t.invalidate();
    }, true);
    // A one-second timer fires at 1 and 2 within 2.5 seconds. The next step goes on to 7.5, but
    // only the firing at 3 happens.
    clock->advance(2.5);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(seen, timer.get());
    clock->advance(5);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->isValid());

    int once = 0;
    auto oneShot = bk_scheduledTimerWithTimeInterval(0.5, [&](NSTimer&) { ++once; }, false);
    clock->advance(3);
    EXPECT_EQ(once, 1);

    int later = 0;
    NSTimer* laterSeen = nullptr;
    auto unscheduled = bk_timerWithTimeInterval(1.0, [&](NSTimer& t) {
        laterSeen = &t;
        ++later;
    }, false);
    clock->advance(3);
    EXPECT_EQ(later, 0) << "waits to be scheduled";
    // The interval counts from here and not from creation: three seconds have passed without a
    // firing, and one more brings it.
    unscheduled->schedule();
    clock->advance(1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(laterSeen, unscheduled.get());
}
