// The live page's cloud-event strip pulled to refresh with a finger,
// against the local cloud's seeded recordings: the refresh area's spinner
// turns as the drag begins; a pull of 60 pt or more past the first item
// asks for the days first and, once they answered, for the newest day's
// first nine events, and only then does the row show what came (the
// spinner stopped, a new pull possible); a shorter pull asks nothing. A
// refresh whose days or events fail still ends with the row rebuilt and
// the spinner stopped, the selected day and the events kept.

#include <gtest/gtest.h>

#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/LiveCloudStripPage.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudFault.h"

namespace {

constexpr const char* kDays = "jarvo.m.ipc.storage.info.day.count";
constexpr const char* kEvents = "jarvo.m.ipc.storage.event.timerange.query";
constexpr const char* kPorch = "camsim-porch-01";

class CloudStripRefresh : public LiveCloudStripPage {
protected:
    // The live page of the porch camera, its strip holding `events` of the
    // newest day (the camera's clips join the seeded ones).
    void open(std::int64_t events)
    {
        openPage(kPorch);
        auto strip = page->cloudPresenter();
        ASSERT_TRUE(until([&] { return strip->selectedDay().has_value() && !cells().empty(); }));
        ASSERT_LE(strip->eventCount(), events);
        while (strip->eventCount() + std::int64_t(clips) < events)
            ASSERT_NO_FATAL_FAILURE(addClip());
        page->requestCloudData();
        ASSERT_TRUE(until([&] { return std::int64_t(cells().size()) == events; })) << cells().size();
    }
    // One more motion clip of the newest day, an hour in and a minute apart.
    void addClip()
    {
        const auto day = *page->cloudPresenter()->selectedDay();
        std::int64_t at = day.startTime + 3600 + 60 * std::int64_t(++clips);
        ASSERT_TRUE(CloudCameraStorage::addClip(*cloud, kPorch, "motion", at, at + 4, Bytes { 1, 2, 3 },
            "m-pull-" + std::to_string(clips)));
    }
    JVCameraScrollPageView& row() { return *page->cloudEventView()->eventScrollView(); }
    bool spinning()
    {
        auto spinner = row().activityIndicatorView();
        return spinner && spinner->isAnimating();
    }
    // A finger on the first item pulls the row `distance` to the right;
    // `held` looks at the strip before the finger lifts.
    void pull(double distance, const std::function<void()>& held = {})
    {
        auto scroll = row().scrollView();
        CGPoint from = scroll->convertPoint_toView({ 20, 75 }, window.get());
        auto touch = UITestDriver::touchDown(from);
        ASSERT_TRUE(touch);
        for (int step = 1; step <= 10; ++step) {
            clock->advance(0.02);
            UITestDriver::touchMove(*touch, { from.x + distance * step / 10, from.y });
        }
        if (held)
            held();
        UITestDriver::touchUp(*touch);
        // A call the cloud holds on purpose is no work to wait for.
        testsupport::settleQueues();
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    // The calls of the cloud-storage area, in the order they came.
    std::vector<std::string> storageCalls()
    {
        std::vector<std::string> names;
        for (const auto& call : cloud->received())
            if (call.apiName == kDays || call.apiName == kEvents)
                names.push_back(call.apiName);
        return names;
    }

    int clips { 0 };
};

} // namespace

TEST_F(CloudStripRefresh, APullAsksForTheDaysThenTheNineEventsAndTheRowShowsThemOnlyThen)
{
    ASSERT_NO_FATAL_FAILURE(open(3));
    auto strip = page->cloudPresenter();
    const auto days = strip->cloudStorageDays();
    // The camera uploads a fourth event. An older day is on show when the
    // pull comes: the refresh goes back to the newest. The days' answer
    // waits.
    ASSERT_NO_FATAL_FAILURE(addClip());
    strip->setSelectedDay(days.front());
    cloud->injectFault(CloudFault::make(kDays, CloudFault::Kind::Hold));
    cloud->clearReceived();
    EXPECT_FALSE(spinning());
    ASSERT_NO_FATAL_FAILURE(pull(240, [&] {
        EXPECT_TRUE(spinning()) << "the spinner turns as the drag begins";
        EXPECT_TRUE(storageCalls().empty()) << "nothing is asked before the finger lifts";
    }));
    EXPECT_TRUE(row().isRefreshing());
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; })) << "the days are asked";
    EXPECT_EQ(cloud->receivedCount(kEvents), 0u) << "the events wait for the days' answer";
    EXPECT_TRUE(spinning()) << "it turns while the answers come";
    EXPECT_EQ(cells().size(), 3u) << "the row keeps what it had";
    // A pull while one runs asks nothing: one call of each comes in the end.
    ASSERT_NO_FATAL_FAILURE(pull(240));

    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return cells().size() == 4u; })) << cells().size();
    settle();
    EXPECT_EQ(storageCalls(), (std::vector<std::string> { kDays, kEvents })) << "the days first, the events after them";
    auto asked = cloud->receivedCalls(kEvents).front().params;
    EXPECT_EQ(asked["limit"].intValue(), 9) << "the strip shows nine at most";
    EXPECT_EQ(asked["offset"].intValue(), 0);
    ASSERT_TRUE(strip->selectedDay());
    EXPECT_EQ(strip->selectedDay()->uploadDay, days.back().uploadDay) << "the newest day again";
    EXPECT_EQ(asked["timeGT"].intValue(), days.back().startTime) << "its events";
    EXPECT_FALSE(row().isRefreshing());
    EXPECT_FALSE(spinning()) << "the spinner stops with the new row";
    EXPECT_FALSE(page->cloudEventView()->titleView()->isHidden());

    // Short of 60 pt, the row springs back and nothing is asked.
    cloud->clearReceived();
    ASSERT_NO_FATAL_FAILURE(pull(60, [&] { EXPECT_TRUE(spinning()); }));
    settle();
    EXPECT_FALSE(row().isRefreshing());
    EXPECT_TRUE(storageCalls().empty());

    // A full pull is heard again.
    ASSERT_NO_FATAL_FAILURE(pull(240));
    ASSERT_TRUE(until([&] { return storageCalls().size() == 2 && !row().isRefreshing(); }));
    EXPECT_EQ(storageCalls(), (std::vector<std::string> { kDays, kEvents }));
}

// The days fail: the selection stays (here an older day) and its events
// come all the same. The events fail: the newest day is selected again but
// the row keeps the events it had. Either way the row is built anew and
// the spinner stops, so that the next pull brings what was held back.
TEST_F(CloudStripRefresh, ARefreshThatFailsStillEndsWithTheRowRebuiltAndTheSpinnerStopped)
{
    ASSERT_NO_FATAL_FAILURE(open(3));
    auto strip = page->cloudPresenter();
    const auto days = strip->cloudStorageDays();
    const auto oldest = days.front(), newest = days.back();
    std::size_t oldestEvents = 0;
    for (const auto& event : CloudCameraStorage::events(*cloud, kPorch))
        if (event.start >= oldest.startTime && event.start < oldest.endTime)
            ++oldestEvents;
    ASSERT_EQ(oldestEvents, 2u) << "the seeded day's two";

    strip->setSelectedDay(oldest);
    cloud->injectFault(CloudFault::serverError(kDays, "SYSTEM_ERROR", "The recordings are resting"));
    cloud->clearReceived();
    auto before = cells();
    ASSERT_NO_FATAL_FAILURE(pull(240));
    ASSERT_TRUE(until([&] { return !row().isRefreshing(); }));
    settle();
    EXPECT_EQ(storageCalls(), (std::vector<std::string> { kDays, kEvents })) << "the events are asked all the same";
    EXPECT_EQ(cloud->receivedCalls(kEvents).front().params["timeGT"].intValue(), oldest.startTime);
    EXPECT_EQ(strip->selectedDay()->uploadDay, oldest.uploadDay) << "failed days move no selection";
    EXPECT_EQ(strip->cloudStorageDays().size(), days.size());
    EXPECT_EQ(cells().size(), oldestEvents) << "that day's events";
    EXPECT_FALSE(spinning());

    cloud->clearFaults();
    cloud->injectFault(CloudFault::serverError(kEvents, "SYSTEM_ERROR", "The recordings are resting"));
    cloud->clearReceived();
    before = cells();
    ASSERT_NO_FATAL_FAILURE(pull(240));
    ASSERT_TRUE(until([&] { return !row().isRefreshing(); }));
    settle();
    EXPECT_EQ(storageCalls(), (std::vector<std::string> { kDays, kEvents }));
    EXPECT_EQ(strip->selectedDay()->uploadDay, newest.uploadDay);
    auto after = cells();
    ASSERT_EQ(after.size(), oldestEvents) << "the events it had";
    EXPECT_NE(after.front(), before.front()) << "the row was built anew";
    EXPECT_FALSE(spinning());

    cloud->clearFaults();
    ASSERT_NO_FATAL_FAILURE(pull(240));
    ASSERT_TRUE(until([&] { return cells().size() == 3u && !row().isRefreshing(); })) << cells().size();
}
