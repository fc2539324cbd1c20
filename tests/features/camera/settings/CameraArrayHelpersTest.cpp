// The settings pages' list helpers: a map leaves out what answers nothing
// and keeps the order, its index form counts from 0, an absent function
// hands the list back, and a search stops at the first match.

#include <gtest/gtest.h>

#include <string>

#include "features/camera/settings/JarvoSmartCameraArrayHelpers.h"

TEST(CameraArrayHelpers, MapsLeaveOutNothingsAndKeepTheOrder)
{
    const std::vector<int> list { 1, 2, 3 };
    auto texts = ipc_map(list, [](int v) -> std::optional<std::string> {
        if (v == 2)
            return std::nullopt;
        return std::to_string(v * 10);
    });
    EXPECT_EQ(texts, (std::vector<std::string> { "10", "30" }));

    std::vector<std::size_t> seen;
    auto pairs = ipc_mapWithIndex(std::vector<std::string> { "a", "b" }, [&](const std::string& s, std::size_t i) {
        seen.push_back(i);
        return std::optional<std::string>(s + std::to_string(i));
    });
    EXPECT_EQ(seen, (std::vector<std::size_t> { 0, 1 }));
    EXPECT_EQ(pairs, (std::vector<std::string> { "a0", "b1" }));

    std::function<std::optional<int>(const int&)> none;
    EXPECT_EQ(ipc_map(list, none), list) << "no function: the list itself";
    EXPECT_TRUE(ipc_map(std::vector<int> {}, [](int v) { return std::optional<int>(v); }).empty());
}

TEST(CameraArrayHelpers, FindAnswersTheFirstMatchOrNothing)
{
    struct Entry {
        int value;
        int place;
    };
    const std::vector<Entry> entries { { 1, 0 }, { 2, 1 }, { 2, 2 } };
    auto found = ipc_find(entries, [](const Entry& e) { return e.value == 2; });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->place, 1);
    EXPECT_FALSE(ipc_find(std::vector<Entry> {}, [](const Entry&) { return true; }));
    EXPECT_FALSE(ipc_find(entries, [](const Entry& e) { return e.value == 7; }));
}
