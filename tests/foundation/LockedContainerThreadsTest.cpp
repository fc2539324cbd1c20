/*
 * Runs the locking array and dictionary from detached threads and checks that writes are kept,
 * that comparisons in opposite orders finish, and that callbacks may call back into their own
 * container. The tests hand their jobs to runConcurrently and assert its result before they look
 * at the containers, because a timeout means a thread may still be using them. The containers are
 * held by shared_ptr and captured by value, so a thread that is left behind keeps valid objects.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/containers/JVSDKSafeMutableArray.h"
#include "foundation/containers/JVSDKSafeMutableDictionary.h"
#include "platform/foundation/Dispatch.h"

namespace {

// Runs each job on its own detached thread and waits, on the run loop and
// within a bound, for all of them. A job that deadlocks makes the wait fail
// instead of hanging the test program; its thread is left behind.
bool runConcurrently(std::vector<std::function<void()>> jobs, double timeoutSeconds = 30)
{
    // The counter is shared by value with the threads, because a job that ends after the timeout
    // still increments it when this call has long returned.
    auto finished = std::make_shared<std::atomic<int>>(0);
    const int count = int(jobs.size());
    for (auto& job : jobs)
        std::thread([job = std::move(job), finished] {
            job();
            ++*finished;
        }).detach();
    return NSRunLoop::runUntil([&] { return finished->load() == count; }, timeoutSeconds);
}

using Dictionary = JVSDKSafeMutableDictionary<std::string, int>;
using Array = JVSDKSafeMutableArray<int>;

} // namespace

TEST(LockedContainerThreadsTest, TwoWritersLoseNothing)
{
    auto dictionary = std::make_shared<Dictionary>();
    // The prefixes keep the keys apart, a0 to a9999 and b0 to b9999, so a total below 20000 can
    // only come from a lost insert.
    auto writer = [dictionary](const std::string& prefix) {
        return [dictionary, prefix] {
            for (int i = 0; i < 10000; ++i)
                dictionary->setObject_forKey(i, prefix + std::to_string(i));
        };
    };
    ASSERT_TRUE(runConcurrently({ writer("a"), writer("b") }));
    EXPECT_EQ(dictionary->count(), 20000u);
}

TEST(LockedContainerThreadsTest, ComparingInOppositeOrdersDoesNotDeadlock)
{
    auto first = std::make_shared<Dictionary>(Dictionary::Map { { "k", 1 } });
    auto second = std::make_shared<Dictionary>(Dictionary::Map { { "k", 1 } });
    auto arrayA = std::make_shared<Array>(Array::Vector { 1, 2 });
    auto arrayB = std::make_shared<Array>(Array::Vector { 1, 2 });
    auto compare = [](auto x, auto y) {
        return [x, y] {
            for (int i = 0; i < 20000; ++i) {
                (void)x->isEqual(*y);
                // The snapshot of y is complete before setDictionary is entered on x. Both maps
                // hold the same entry, so the final comparison is true whichever write came last.
                x->setDictionary(y->snapshot());
            }
        };
    };
    auto compareArrays = [](auto x, auto y) {
        return [x, y] {
            for (int i = 0; i < 20000; ++i) {
                (void)x->isEqualToArray(*y);
                // Appending nothing is a write that leaves the contents at 1, 2, so the arrays
                // still match after any number of passes.
                x->addObjectsFromArray(Array::Vector {});
                (void)x->mutableCopy();
            }
        };
    };
    ASSERT_TRUE(runConcurrently({ compare(first, second), compare(second, first), compareArrays(arrayA, arrayB),
        compareArrays(arrayB, arrayA) }));
    EXPECT_TRUE(first->isEqual(*second));
    EXPECT_TRUE(arrayA->isEqual(*arrayB));
}

TEST(LockedContainerThreadsTest, CallbacksMayUseTheirOwnContainer)
{
    auto dictionary = std::make_shared<Dictionary>(Dictionary::Map { { "a", 1 }, { "b", 2 } });
    auto array = std::make_shared<Array>(Array::Vector { 3, 1, 2 });
    // Shared with the job, which outlives this frame if it hangs.
    auto counts = std::make_shared<std::vector<std::size_t>>();
    bool finished = runConcurrently({ [dictionary, array, counts] {
        dictionary->enumerateKeysAndObjectsUsingBlock([&](const std::string& key, const int& value, bool&) {
            // The visit to one key adds one entry and removes one, so the count goes 2, 3, 2 and
            // the next visit sees 2 again, whichever key comes first.
            counts->push_back(dictionary->count());
            dictionary->setObject_forKey(value * 10, key + "0");
            dictionary->removeObjectForKey(key);
        });
        (void)dictionary->keysOfEntriesPassingTest([&](const std::string&, const int&, bool&) { return dictionary->count() > 0; });
        // Only the three values present at the start are visited. Visiting the appended ones too
        // would add elements without end.
        array->enumerateObjectsUsingBlock([&](const int& value, std::size_t, bool&) { array->addObject(value + 100); });
        array->sortUsingComparator([&](const int& a, const int& b) {
            (void)array->count();
            return a < b ? -1 : a > b ? 1 : 0;
        });
    } });
    ASSERT_TRUE(finished) << "a callback touching its own container hung";
    EXPECT_EQ(*counts, (std::vector<std::size_t> { 2, 2 }));
    EXPECT_EQ(dictionary->snapshot(), (Dictionary::Map { { "a0", 10 }, { "b0", 20 } }));
    EXPECT_EQ(array->snapshot(), (Array::Vector { 1, 2, 3, 101, 102, 103 }));
}

TEST(LockedContainerThreadsTest, SortingNeverLosesAConcurrentWrite)
{
    auto array = std::make_shared<Array>();
    auto sorted = std::make_shared<std::atomic<int>>(0);
    ASSERT_TRUE(runConcurrently({
        [array] {
            // The values go in from 5000 down to 1, so a new element belongs in front of those
            // already there and the sorts have real work to do.
            for (int i = 0; i < 5000; ++i)
                array->addObject(5000 - i);
        },
        [array, sorted] {
            // A sort may return false while the other thread is writing, so only those that return
            // true are counted, and one is enough for the test.
            for (int i = 0; i < 300; ++i)
                if (array->sortUsingComparator([](const int& a, const int& b) { return a < b ? -1 : a > b ? 1 : 0; }))
                    ++*sorted;
        },
    }));
    EXPECT_EQ(array->count(), 5000u);
    EXPECT_GT(sorted->load(), 0);
    EXPECT_TRUE(array->sortUsingComparator([](const int& a, const int& b) { return a < b ? -1 : a > b ? 1 : 0; }));
    auto items = array->snapshot();
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(items[std::size_t(i)], i + 1);
}

TEST(LockedContainerThreadsTest, EnumerationSeesEveryElementOnceWhileOthersWrite)
{
    auto array = std::make_shared<Array>();
    for (int i = 0; i < 1000; ++i)
        array->addObject(i);
    auto dictionary = std::make_shared<Dictionary>();
    ASSERT_TRUE(runConcurrently({
        [array, dictionary] {
            for (int i = 0; i < 2000; ++i) {
                // Only this thread changes the array, so removeLastObject takes off the -1 just
                // added and never one of the 1000 numbers.
                array->addObject(-1);
                array->removeLastObject();
                dictionary->setObject_forKey(i, "w" + std::to_string(i % 50));
            }
        },
        [array, dictionary] {
            for (int round = 0; round < 50; ++round) {
                int expected = 0;
                for (int value : array->snapshot()) {
                    // A snapshot may or may not catch the trailing -1. Without it the values must
                    // run from 0 to 999 in order, which shows a gap as well as a repeat.
                    if (value < 0)
                        continue;
                    // A failed ASSERT_EQ returns from this lambda only. The job then still counts
                    // as finished, and the recorded failure is what fails the test.
                    ASSERT_EQ(value, expected++);
                }
                ASSERT_EQ(expected, 1000);
                (void)dictionary->allKeys();
            }
        },
    }));
}
