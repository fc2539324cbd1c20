// The cache's lists sort by keys read once each: a record written while its
// list sorts moves only with what was read when the sort began.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/device/Service/JVSortedByKey.h"

TEST(SortedByKey, EachKeyIsReadOnceAndTiesKeepTheirOrder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> items;
        std::vector<std::string> ascending;
    } cases[] = {
        { "empty", {}, {} },
        { "one", { { "a", 3 } }, { "a" } },
        { "ties keep their order", { { "a", 2 }, { "b", 1 }, { "c", 2 }, { "d", 1 } }, { "b", "d", "a", "c" } },
        { "already sorted", { { "a", 1 }, { "b", 2 }, { "c", 3 } }, { "a", "b", "c" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = c.items;
        int reads = 0;
        jv_sortByKey(items, [&](const std::pair<std::string, int>& item) { ++reads; return item.second; }, std::less<>());
        EXPECT_EQ(reads, int(c.items.size())) << "one read per item";
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(item.first);
        EXPECT_EQ(names, c.ascending);
    }
}

TEST(SortedByKey, AKeyThatMovesWhileSortingCannotUnsettleTheSort)
{
    // A writer on another thread, played as a key that differs on every
    // read: the sort still ends with every item once, ordered by the
    // values it read.
    std::vector<int> items;
    for (int i = 0; i < 500; ++i)
        items.push_back(i);
    int tick = 0;
    std::vector<int> seen;
    jv_sortByKey(items, [&](int item) { int key = (item * 7919 + ++tick * 104729) % 1000; seen.push_back(key); return key; },
        std::greater<>());
    ASSERT_EQ(seen.size(), items.size());
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(sorted[i], i) << "every item once";
    std::vector<int> keysInOrder;
    for (int item : items)
        keysInOrder.push_back(seen[item]);
    EXPECT_TRUE(std::is_sorted(keysInOrder.begin(), keysInOrder.end(), std::greater<>()));
}
