// The multi-channel playback's rules as tables: the period that plays at a
// time, the channels a page shows, why a channel may not join, when a tick
// or a seek starts one, and which listings still belong to the day shown.

#include <gtest/gtest.h>

#include "features/camera/station/JVMultiPlaybackRules.h"

using namespace JVMultiPlaybackRules;

namespace {
Value slices(std::initializer_list<std::pair<std::int64_t, std::int64_t>> spans)
{
    Value list = Value::array({});
    for (auto [start, end] : spans)
        list.append(Value::dict({ { "startTime", start }, { "endTime", end } }));
    return list;
}
} // namespace

TEST(MultiPlaybackRules, TheSliceForATimeCoversStartUpToEnd)
{
    Value day = slices({ { 100, 200 }, { 200, 260 }, { 300, 400 } });
    struct Case {
        std::int64_t t;
        std::int64_t start; // -1: none plays
    } cases[] = {
        { 99, -1 },  // before the first
        { 100, 100 }, // its start plays it
        { 199, 100 },
        { 200, 200 }, // an end where the next starts plays the next
        { 259, 200 },
        { 260, -1 }, // an end followed by a gap stops
        { 299, -1 },
        { 300, 300 },
        { 399, 300 },
        { 400, -1 }, // the last end
        { 401, -1 }, // after the last end
    };
    for (const auto& c : cases) {
        Value found = timesliceForTime(c.t, day);
        if (c.start < 0)
            EXPECT_TRUE(found.isNil()) << c.t;
        else
            EXPECT_EQ(found["startTime"].intValue(), c.start) << c.t;
    }
    EXPECT_TRUE(timesliceForTime(150, Value()).isNil()) << "no list";
    EXPECT_TRUE(timesliceForTime(150, Value::array({})).isNil()) << "an empty list";
}

TEST(MultiPlaybackRules, APageShowsItsOwnChannels)
{
    struct Case {
        std::size_t page, pageSize, count;
        Range range;
    } cases[] = {
        { 0, 4, 0, { 0, 0 } }, // no channels
        { 0, 4, 2, { 0, 2 } },
        { 0, 4, 5, { 0, 4 } },
        { 1, 4, 5, { 4, 1 } }, // the last page holds what is left
        { 2, 4, 5, { 5, 0 } },
        { 6, 1, 8, { 6, 1 } },
        { 1, 4, 8, { 4, 4 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(visibleRange(c.page, c.pageSize, c.count), c.range) << c.page << " of " << c.pageSize << " over " << c.count;
}

TEST(MultiPlaybackRules, AChannelJoinsByTheFirstRuleThatApplies)
{
    ChannelFacts ready { true, true, 2, true, false, false, false };
    struct Case {
        const char* what;
        ChannelFacts facts;
        Join join;
        const char* text;
    } cases[] = {
        { "missing", {}, Join::Missing, "" },
        { "no link type", { true, false, 0, true }, Join::NotCompatible, "ipc_multi_view_not_compatiable" },
        { "type 1", { true, true, 1, true }, Join::NotCompatible, "ipc_multi_view_not_compatiable" },
        { "offline before asleep", { true, true, 2, false, true }, Join::Offline, "title_device_offline" },
        { "asleep", { true, true, 2, true, true }, Join::Asleep, "ipc_errmsg_device_sleep_tip" },
        { "connecting", { true, true, 2, true, false, true }, Join::Waiting, "" },
        { "connected", { true, true, 2, true, false, false, true }, Join::Connected, "" },
        { "ready", ready, Join::Connect, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(join(c.facts), c.join) << c.what;
        EXPECT_EQ(joinText(join(c.facts)), c.text) << c.what;
    }
}

TEST(MultiPlaybackRules, ATickStartsIdleOrFinishedChannelsAndASeekAnyConnectedOne)
{
    struct Case {
        bool connected, started, seek, finished, starts;
    } cases[] = {
        { false, false, true, false, false },
        { false, true, false, true, false }, // finished but no longer connected
        { true, false, false, false, true },
        { true, true, false, false, false }, // playing its period: left alone
        { true, true, false, true, true }, // its period played to the end: the next one starts
        { true, true, true, false, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shouldStart(c.connected, c.started, c.seek, c.finished), c.starts)
            << c.connected << c.started << c.seek << c.finished;
}
