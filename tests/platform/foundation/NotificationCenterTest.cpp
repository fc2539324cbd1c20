/*
 * Each test builds a notification centre of its own, registers callbacks under an owner object,
 * posts names, and compares what was heard with what the rules allow. The owner's lifetime is the
 * thread running through the tests, since a registration counts only while its owner lives. Posts
 * without a queue are checked on the very next line, so they must deliver before post returns. The
 * tests with a queue, the main thread or workers instead run the loop or sync the queue before
 * they read a result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSObject.h"

namespace {

// Serves both as the lifetime a registration is tied to and as the place where results gather.
// Several callbacks may share one owner, so the order of entries shows the order of delivery.
struct Owner {
    // Entries read tag, colon, posted name: tag "1" hearing kNotificationA adds
    // "1:kNotificationA".
    std::vector<std::string> heard;
};

// Records what an observer heard into its owner, held weakly as real
// observers hold theirs.
NSNotificationCenter::Callback recordInto(const std::shared_ptr<Owner>& owner, std::string tag)
{
    // The tag is copied into the closure because the parameter is gone by the time a post arrives.
    // A strong capture of the owner would let the stored callback keep its own owner alive, and
    // the registration could then never lapse.
    return [weak = std::weak_ptr(owner), tag](const NSNotification& n) {
        if (auto o = weak.lock())
            o->heard.push_back(tag + ":" + n.name);
    };
}

} // namespace

TEST(NSNotificationCenterTest, DeliversByNameInRegistrationOrder)
{
    NSNotificationCenter center;
    auto owner = std::make_shared<Owner>();
    center.addObserver(owner, "kNotificationA", recordInto(owner, "1"));
    center.addObserver(owner, "kNotificationB", recordInto(owner, "2"));
    center.addObserver(owner, "kNotificationA", recordInto(owner, "3"));
    // This fourth registration hears both names posted below, and within one post it takes its
    // turn by registration order like the others.
    center.addObserver(owner, "", recordInto(owner, "all"));

    center.post("kNotificationA");
    center.post("kNotificationC");
    EXPECT_EQ(owner->heard, (std::vector<std::string> { "1:kNotificationA", "3:kNotificationA", "all:kNotificationA",
                                "all:kNotificationC" }));
    // The count for a name covers only registrations made under that very name: 2 here, although
    // three callbacks heard the post. The count without a name covers the four of them.
    EXPECT_EQ(center.observerCount("kNotificationA"), 2u);
    EXPECT_EQ(center.observerCount(), 4u);
}

TEST(NSNotificationCenterTest, PassesObjectAndUserInfo)
{
    NSNotificationCenter center;
    auto owner = std::make_shared<Owner>();
    auto sender = std::make_shared<NSObject>();
    NSNotification got;
    // The notification is copied out because the reference is only good during the call. The owner
    // plays no part in the result and merely keeps the registration alive.
    center.addObserver(owner, "kNotificationHomeChanged", [&](const NSNotification& n) { got = n; });
    center.post("kNotificationHomeChanged", sender, Value::dict({ { "homeId", 7 } }));
    EXPECT_EQ(got.name, "kNotificationHomeChanged");
    EXPECT_EQ(got.object, sender);
    EXPECT_EQ(got.userInfo["homeId"].intValue(), 7);
}

TEST(NSNotificationCenterTest, SenderFilter)
{
    NSNotificationCenter center;
    auto owner = std::make_shared<Owner>();
    auto a = std::make_shared<NSObject>();
    auto b = std::make_shared<NSObject>();
    // The last argument limits this observer to posts whose sender is that object. The one below
    // has no such limit and hears the name from any sender or none.
    center.addObserver(owner, "kNotificationX", recordInto(owner, "fromA"), a);
    center.addObserver(owner, "kNotificationX", recordInto(owner, "any"));

    {
        // The table lives in a block of its own because its first row holds a strong reference to
        // a. Without the block, the reset further down would not end the sender's life.
        struct Case {
            std::shared_ptr<NSObject> sender;
            std::vector<std::string> heard;
        };
        const Case cases[] = {
            { a, { "fromA:kNotificationX", "any:kNotificationX" } },
            { b, { "any:kNotificationX" } },
            { nullptr, { "any:kNotificationX" } },
        };
        for (const auto& c : cases) {
            // One owner collects for the whole table, so what the previous row left must go first.
            owner->heard.clear();
            center.post("kNotificationX", c.sender);
            EXPECT_EQ(owner->heard, c.heard);
        }
    }

    // A sender that died matches nothing, not even an object at its address.
    std::weak_ptr<NSObject> watch = a;
    a.reset();
    // Passes only if the centre holds the sender weakly, as the test has dropped its own last
    // reference by now.
    ASSERT_TRUE(watch.expired());
    owner->heard.clear();
    // A fresh object may be given the memory the dead sender had. A filter that compared bare
    // addresses could then let "fromA" hear this post.
    center.post("kNotificationX", std::make_shared<NSObject>());
    EXPECT_EQ(owner->heard, (std::vector<std::string> { "any:kNotificationX" }));
}

TEST(NSNotificationCenterTest, DeadOwnerIsNeverCalledAndIsForgotten)
{
    NSNotificationCenter center;
    auto owner = std::make_shared<Owner>();
    bool called = false;
    // A callback that would notice a call after its owner died.
    center.addObserver(owner, "kNotificationX", [&](const NSNotification&) { called = true; });
    EXPECT_EQ(center.observerCount("kNotificationX"), 1u);
    // This is the only strong reference, so the owner dies here unless the centre wrongly held one
    // too.
    owner.reset();
    center.post("kNotificationX");
    EXPECT_FALSE(called);
    // The dead registration no longer counts, though nobody removed it.
    EXPECT_EQ(center.observerCount("kNotificationX"), 0u);

    // No owner at all registers nothing.
    EXPECT_EQ(center.addObserver(std::shared_ptr<Owner>(), "kNotificationX", [&](const NSNotification&) { called = true; }),
        0u);
    // The 0 returned above is the token of a registration that was not made, and this post shows
    // that no callback was kept behind it.
    center.post("kNotificationX");
    EXPECT_FALSE(called);
}

TEST(NSNotificationCenterTest, OwnerKilledByAnEarlierObserverOfTheSamePost)
{
    NSNotificationCenter center;
    auto killer = std::make_shared<Owner>();
    auto victim = std::make_shared<Owner>();
    bool victimCalled = false;
    // The killer must be registered first, so that the victim dies while the post is under way and
    // before its own turn. The centre therefore has to look at an owner right before calling its
    // observer, not once for the whole list.
    center.addObserver(killer, "kNotificationX", [&](const NSNotification&) { victim.reset(); });
    center.addObserver(victim, "kNotificationX", [&](const NSNotification&) { victimCalled = true; });
    center.post("kNotificationX");
    EXPECT_FALSE(victimCalled);
}

TEST(NSNotificationCenterTest, ObserversChangeTheCentreDuringDelivery)
{
    NSNotificationCenter center;
    auto owner = std::make_shared<Owner>();
    // The callback captures both tokens by reference, as their values are known only once
    // addObserver has returned. They are read during the post, when both are set.
    NSNotificationCenter::Token self = 0, later = 0;
    std::vector<std::string> calls;
    self = center.addObserver(owner, "kNotificationX", [&](const NSNotification&) {
        calls.push_back("self");
        // The closure goes on reading its captures after removing itself, so the centre has to
        // keep a running callback alive until it returns.
        center.removeObserver(self);
        center.removeObserver(later);
        // The inner closure refers to the test's own calls vector, not to the outer closure, so it
        // still works once that one is gone.
        center.addObserver(owner, "kNotificationX", [&](const NSNotification&) { calls.push_back("added"); });
    });
    center.addObserver(owner, "kNotificationX", [&](const NSNotification&) { calls.push_back("next"); });
    later = center.addObserver(owner, "kNotificationX", [&](const NSNotification&) { calls.push_back("later"); });

    center.post("kNotificationX");
    // Removed during the post: not called; added during it: not yet.
    EXPECT_EQ(calls, (std::vector<std::string> { "self", "next" }));
    calls.clear();
    // The observer that adds others removed itself in the first post, so exactly one "added"
    // exists now, and it comes after the older "next".
    center.post("kNotificationX");
    EXPECT_EQ(calls, (std::vector<std::string> { "next", "added" }));
}

TEST(NSNotificationCenterTest, RemoveByOwnerAndName)
{
    NSNotificationCenter center;
    auto one = std::make_shared<Owner>();
    auto two = std::make_shared<Owner>();
    center.addObserver(one, "kNotificationA", recordInto(one, "a"));
    center.addObserver(one, "kNotificationB", recordInto(one, "b"));
    center.addObserver(two, "kNotificationA", recordInto(two, "a"));

    // The owner is named by its raw address, and both conditions must match: one keeps its
    // kNotificationB, and two keeps the same name under another owner.
    center.removeObserver(one.get(), "kNotificationA");
    center.post("kNotificationA");
    center.post("kNotificationB");
    EXPECT_EQ(one->heard, (std::vector<std::string> { "b:kNotificationB" }));
    EXPECT_EQ(two->heard, (std::vector<std::string> { "a:kNotificationA" }));

    // Without a name, whatever the owner still has goes: here its kNotificationB, which leaves the
    // single registration of two.
    center.removeObserver(one.get());
    EXPECT_EQ(center.observerCount(), 1u);
    // A token that was never handed out and a null owner are accepted and remove nothing. The cast
    // picks the overload that takes a token.
    center.removeObserver(NSNotificationCenter::Token(999));
    center.removeObserver(nullptr);
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NSNotificationCenterTest, DeliversOnTheObserversQueue)
{
    NSNotificationCenter center;
    auto owner = std::make_shared<Owner>();
    auto queue = DispatchQueue::serial("test.notify");
    std::atomic<int> calls { 0 };
    std::atomic<bool> onQueue { false };
    center.addObserver(owner, "kNotificationX", [&](const NSNotification& n) {
        // The verdict is stored before the counter goes up, so a test thread that sees calls at 1
        // also sees the verdict.
        onQueue = queue->isCurrent() && n.userInfo["n"].intValue() == 5;
        ++calls;
    }, nullptr, queue);
    center.post("kNotificationX", nullptr, Value::dict({ { "n", 5 } }));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return calls == 1; }));
    EXPECT_TRUE(onQueue);

    // Removed before the queued delivery ran: dropped.
    std::atomic<bool> release { false };
    // Holds the serial queue busy, so the delivery posted next has to wait behind this block while
    // the observer is removed.
    queue->async([&] { release.wait(false); });
    center.post("kNotificationX", nullptr, Value::dict({ { "n", 5 } }));
    center.removeObserver(owner.get());
    release = true;
    release.notify_all();
    // An empty block on a serial queue returns only after what was queued earlier has finished.
    // Without it the count could be read too soon, and the first block might still be using
    // release as the test ends.
    queue->sync([] {});
    EXPECT_EQ(calls, 1);
}

TEST(NSNotificationCenterTest, PostOnMainDeliversOnTheMainThread)
{
    NSNotificationCenter center;
    auto owner = std::make_shared<Owner>();
    // Needs no lock as long as deliveries come on the main thread, which is also the one that
    // reads it.
    std::vector<bool> onMain;
    center.addObserver(owner, "kNotificationX", [&](const NSNotification&) {
        onMain.push_back(DispatchQueue::isMainThread());
    });

    center.postOnMain("kNotificationX");
    EXPECT_EQ(onMain, (std::vector<bool> { true })); // at once on the main thread

    std::atomic<bool> posted { false };
    DispatchQueue::global()->async([&] {
        center.postOnMain("kNotificationX");
        posted = true;
    });
    // Both conditions are needed: the delivery may run before the worker sets posted, and the
    // worker must be done with these locals before the test ends.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return posted && onMain.size() == 2; }));
    EXPECT_EQ(onMain, (std::vector<bool> { true, true }));
}

TEST(NSNotificationCenterTest, PostOnMainOutlivedByItsCentre)
{
    auto owner = std::make_shared<Owner>();
    bool called = false;
    {
        NSNotificationCenter center;
        center.addObserver(owner, "kNotificationX", [&](const NSNotification&) { called = true; });
        // Posting from another thread leaves the delivery waiting for the main loop. The join
        // makes sure it was handed over before the centre goes, and the loop does not run until
        // after that.
        std::thread poster([&] { center.postOnMain("kNotificationX"); });
        poster.join();
    }
    // The waiting delivery gets its turn now, with the centre gone. The owner still lives, so only
    // the end of the centre can hold the call back.
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(called);
}

TEST(NSNotificationCenterTest, ConcurrentPostsAndRegistrations)
{
    NSNotificationCenter center;
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::atomic<int> delivered { 0 }, finished { 0 };
    auto steady = std::make_shared<Owner>();
    center.addObserver(steady, "kNotificationX", [&](const NSNotification&) { ++delivered; });
    for (int t = 0; t < kThreads; ++t) {
        DispatchQueue::global()->async([&] {
            for (int i = 0; i < kRounds; ++i) {
                // The owner dies at the end of each round. Odd rounds remove their token first,
                // and even rounds leave the centre to forget a dead owner, so both ways race with
                // the posts of other threads.
                auto passing = std::make_shared<Owner>();
                auto token = center.addObserver(passing, "kNotificationX", [](const NSNotification&) { });
                center.post("kNotificationX");
                if (i % 2)
                    center.removeObserver(token);
            }
            ++finished;
        });
    }
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return finished == kThreads; }));
    // 4 threads with 300 posts each must reach the steady observer 1200 times, none lost and none
    // doubled.
    EXPECT_EQ(delivered, kThreads * kRounds);
    // Only the steady registration is left, so those abandoned in the even rounds no longer count.
    EXPECT_EQ(center.observerCount("kNotificationX"), 1u);
}
