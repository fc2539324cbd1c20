// The execution log loader with its page call answered by the test: the
// window and cursor it asks for, the day groups and timeline places in the
// device's zone, the end of the list, and a refresh that overtakes a page.

#include <gtest/gtest.h>

#include <deque>

#include "features/scene/log/JVSceneLogManager.h"
#include "platform/foundation/Dispatch.h"

namespace {

// Drives the loader with its network calls replaced by the fixture: a list request is parked in a
// queue with both its callbacks, and the test later answers it in whatever order it wants. That
// makes paging, late answers and failures repeatable without a server. Time comes from a manual
// clock and the zone and locale are set by hand, so windows and day groups do not depend on the
// machine. Times passed to the calls are in milliseconds, while the clock counts seconds.
struct Asked {
    std::int64_t homeId, start, end;
    int size;
    std::optional<std::string> lastId;
    std::int64_t lastTime;
    std::function<void(const JarvoSmartSceneLogModel&)> success;
    JVSceneLogManager::Failure failure;
};

// Builds a successful run. The time is stored as decimal text, so the loader has to parse it to
// group by day, and the id is what later comes back as the paging cursor.
JarvoSmartSceneLogData run(const std::string& id, std::int64_t ms)
{
    JarvoSmartSceneLogData d;
    d.eventId = id;
    d.ruleName = "rule " + id;
    d.execTime = std::to_string(ms);
    d.execResult = 1;
    return d;
}

JarvoSmartSceneLogModel page(std::vector<JarvoSmartSceneLogData> rows)
{
    JarvoSmartSceneLogModel m;
    m.datas = std::move(rows);
    // Counts from the stored rows because the parameter has been moved from. The total covers this
    // page only, so a full page reports 20 even when 40 rows are loaded.
    m.totalCount = std::int64_t(m.datas->size());
    return m;
}

// 2023-03-15 00:00:00 UTC in ms.
constexpr std::int64_t kMarch15 = 1678838400000;
constexpr std::int64_t kHour = 3600000;

class JVSceneLogManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is installed before the loader exists. 1,678,900,000 s is 2023-03-15 17:06:40
        // UTC, the same day as kMarch15.
        clock = ManualClock::install(1'678'900'000.0);
        loader = std::make_shared<JVSceneLogManager>();
        // Reads the fixture's field when called, so a test can change the home after SetUp.
        loader->setHomeIdSource([this] { return homeId; });
        loader->setZone(*NSTimeZone::timeZoneWithName("UTC"));
        loader->setLocale(NSLocale::localeWithLocaleIdentifier("en_GB"));
        // The list call only records its arguments and returns, leaving the load pending until the
        // test runs success or failure. The detail call is noted as id and return type, then
        // answered at once with an empty result.
        loader->setCalls(
            [this](std::int64_t home, std::int64_t start, std::int64_t end, int size, const std::optional<std::string>& lastId,
                std::int64_t lastTime, auto success, auto failure) {
                asked.push_back({ home, start, end, size, lastId, lastTime, success, failure });
            },
            [this](std::int64_t, const std::string& eventId, std::int64_t, std::int64_t, std::int64_t returnType, auto success,
                auto) {
                detailsAsked.push_back(eventId + " " + std::to_string(returnType));
                success({});
            });
    }
    void TearDown() override
    {
        // Releases the loader before the clock, the reverse of SetUp. Requests still parked in the
        // queue are destroyed with the fixture, unanswered.
        loader.reset();
        clock.reset();
    }

    // The day keys and each day's places.
    static std::vector<std::pair<std::string, std::vector<std::int64_t>>> shape(const JVSceneLogManager::Days& days)
    {
        // Reduces the groups to plain pairs, so that a case can be compared with one equality and
        // a mismatch shows both day order and places.
        std::vector<std::pair<std::string, std::vector<std::int64_t>>> out;
        for (const auto& d : days) {
            std::vector<std::int64_t> places;
            for (const auto& r : d.logs)
                places.push_back(r.indexType);
            out.push_back({ d.date, places });
        }
        return out;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<JVSceneLogManager> loader;
    std::int64_t homeId { 7 };
    // Oldest request first. Tests answer an entry before popping it, since popping destroys the
    // callback being run.
    std::deque<Asked> asked;
    std::vector<std::string> detailsAsked;
};

} // namespace

TEST_F(JVSceneLogManagerTest, DaysGroupNewestFirstWithTheirTimelinePlaces)
{
    // The place says where a run sits in its day: -1 alone, 0 first, 1 in between, 2 last. In "two
    // days", b and c fall at 23:00 and 22:00 on the 14th, so they become 0 and 2 while a, alone on
    // the 15th, gets -1.
    struct Case {
        const char* what;
        std::vector<JarvoSmartSceneLogData> rows;
        std::vector<std::pair<std::string, std::vector<std::int64_t>>> days;
    } cases[] = {
        { "nothing", {}, {} },
        { "one run", { run("a", kMarch15 + kHour) }, { { "2023-03-15", { -1 } } } },
        { "three runs of a day", { run("a", kMarch15 + 3 * kHour), run("b", kMarch15 + 2 * kHour), run("c", kMarch15 + kHour) },
            { { "2023-03-15", { 0, 1, 2 } } } },
        { "two days", { run("a", kMarch15 + kHour), run("b", kMarch15 - kHour), run("c", kMarch15 - 2 * kHour) },
            { { "2023-03-15", { -1 } }, { "2023-03-14", { 0, 2 } } } },
        // The delivery order stays inside a day; days still sort newest first.
        { "days out of order", { run("a", kMarch15 - kHour), run("b", kMarch15 + kHour) },
            { { "2023-03-15", { -1 } }, { "2023-03-14", { -1 } } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One loader serves all the cases, so filterLogs must group just the rows it is handed;
        // anything carried over from the case before would show up as extra days.
        EXPECT_EQ(shape(loader->filterLogs(c.rows)), c.days);
    }
}

TEST_F(JVSceneLogManagerTest, DaysAndTimesAreInTheDevicesZoneAndLocale)
{
    // 2023-03-05 13:05 UTC, a Sunday.
    std::int64_t ms = 1678021500000;
    // One instant is read in several zones. Kiritimati is 14 hours ahead, so 13:05 UTC becomes
    // 03:05 on Monday the 6th, and day, time and weekday must all move together. Los Angeles is 8
    // hours behind on that date, giving 05:05. The en_US row changes the time alone, to a 12-hour
    // clock with the mark in front.
    struct Case {
        const char* zone;
        const char* locale;
        const char* day;
        const char* time;
        std::vector<std::string> texts;
    } cases[] = {
        { "UTC", "en_GB", "2023-03-05", "13:05", { "05", "Mar", "Sunday" } },
        { "UTC", "en_US", "2023-03-05", "PM 01:05", { "05", "Mar", "Sunday" } },
        // Past midnight in Tokyo: the next day.
        { "Asia/Tokyo", "en_GB", "2023-03-05", "22:05", { "05", "Mar", "Sunday" } },
        { "Pacific/Kiritimati", "en_GB", "2023-03-06", "03:05", { "06", "Mar", "Monday" } },
        { "America/Los_Angeles", "en_GB", "2023-03-05", "05:05", { "05", "Mar", "Sunday" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // Zone and locale change on a loader that has already formatted dates, so a formatter kept
        // from the previous case would fail here.
        loader->setZone(*NSTimeZone::timeZoneWithName(c.zone));
        loader->setLocale(NSLocale::localeWithLocaleIdentifier(c.locale));
        EXPECT_EQ(loader->dateFromTimestamp(ms), c.day);
        EXPECT_EQ(loader->timeFromTimestamp(ms), c.time);
        EXPECT_EQ(loader->fetchDetailDateInfoFrom(ms), c.texts);
    }
}

TEST_F(JVSceneLogManagerTest, PagesAskForSevenDaysByCursorAndEndOnAShortPage)
{
    JVSceneLogManager::Days shown;
    int failures = 0;
    bool ended = false;
    loader->getSceneLogListWithSuccess_failure([&](const auto& days) { shown = days; }, [&](const NSError&) { failures++; });
    ASSERT_EQ(asked.size(), 1u);
    // In seconds, like the clock; the request bounds are this times 1000.
    std::int64_t now = 1'678'900'000;
    EXPECT_EQ(asked[0].homeId, 7);
    EXPECT_EQ(asked[0].end, now * 1000);
    // 604800 s is seven days, so the window runs from exactly a week ago up to now.
    EXPECT_EQ(asked[0].start, (now - 604800) * 1000);
    EXPECT_EQ(asked[0].size, 20);
    // A first load carries no cursor.
    EXPECT_FALSE(asked[0].lastId);
    std::vector<JarvoSmartSceneLogData> first;
    // Twenty runs a minute apart, from 20:00 down to 19:41 on the 15th: exactly the requested page
    // size, so the list has to count as unfinished.
    for (int i = 0; i < 20; ++i)
        first.push_back(run("e" + std::to_string(i), kMarch15 + 20 * kHour - i * 60000));
    asked[0].success(page(first));
    asked.pop_front();
    EXPECT_EQ(shape(shown).size(), 1u);
    // The cursor is the last row delivered, here the oldest one.
    EXPECT_EQ(loader->lastEvent(), "e19");

    // The window slides with the clock.
    clock->advance(60);
    loader->getMoreSceneLogListWithSuccess_failure([&](const auto& days, bool end) { shown = days, ended = end; },
        [&](const NSError&) { failures++; });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].lastId, "e19");
    // The cursor's time goes along with its id: 19 minutes before 20:00, that is 19:41.
    EXPECT_EQ(asked[0].lastTime, kMarch15 + 20 * kHour - 19 * 60000);
    EXPECT_EQ(asked[0].end, (now + 60) * 1000);
    // The placeholder rows are all overwritten below with runs from 10:00 down to 09:41, still on
    // the 15th.
    std::vector<JarvoSmartSceneLogData> second(20, run("x", 0));
    for (int i = 0; i < 20; ++i)
        second[i] = run("f" + std::to_string(i), kMarch15 + 10 * kHour - i * 60000);
    asked[0].success(page(second));
    asked.pop_front();
    EXPECT_FALSE(ended) << "a full page goes on";
    // One day across two pages: page 1's last run is now in between.
    ASSERT_EQ(shown.size(), 1u);
    // The callback receives the whole list so far, not just the new page: 20 and 20 rows under one
    // day.
    EXPECT_EQ(shown[0].logs.size(), 40u);
    // Row 19 closed the day after page one and would have been 2 then. Places therefore have to be
    // worked out again over all the rows when a page is added.
    EXPECT_EQ(shown[0].logs[19].indexType, 1);
    EXPECT_EQ(shown[0].logs[39].indexType, 2);

    loader->getMoreSceneLogListWithSuccess_failure([&](const auto& days, bool end) { shown = days, ended = end; },
        [&](const NSError&) { failures++; });
    // One row against a page size of 20 ends the list. It ran at 23:00 on the 14th, so it opens a
    // second day and stands alone there.
    asked[0].success(page({ run("g", kMarch15 - kHour) }));
    asked.pop_front();
    EXPECT_TRUE(ended);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].logs[0].indexType, -1);
    EXPECT_EQ(failures, 0);
}

TEST_F(JVSceneLogManagerTest, ARefreshOvertakesAPageUnderWay)
{
    // A completed first load gives the next request a cursor to page from.
    loader->getSceneLogListWithSuccess_failure([](const auto&) {}, [](const NSError&) {});
    asked.front().success(page({ run("a", kMarch15) }));
    asked.pop_front();

    std::optional<NSError> pageError;
    // Counts success and failure alike, so a final 1 means the overtaken page was answered exactly
    // once, neither dropped silently nor reported twice.
    int pageAnswers = 0;
    loader->getMoreSceneLogListWithSuccess_failure([&](const auto&, bool) { pageAnswers++; },
        [&](const NSError& e) { pageAnswers++, pageError = e; });
    JVSceneLogManager::Days refreshed;
    loader->getSceneLogListWithSuccess_failure([&](const auto& days) { refreshed = days; }, [](const NSError&) {});
    // Entry 0 is the page, entry 1 the refresh. Both must be in flight together for the overtaking
    // to happen.
    ASSERT_EQ(asked.size(), 2u);
    // The refresh answers first, the old page after it.
    asked[1].success(page({ run("b", kMarch15 + kHour) }));
    asked[0].success(page({ run("old", kMarch15 - kHour) }));
    EXPECT_EQ(pageAnswers, 1);
    ASSERT_TRUE(pageError);
    EXPECT_EQ(pageError->code(), JVSceneLogManager::kCancelledCode);
    // The refresh replaces the earlier run "a", and the late row "old" must neither join the list
    // nor move the cursor.
    ASSERT_EQ(loader->previousLogs().size(), 1u);
    EXPECT_EQ(loader->previousLogs()[0].eventId, "b");
    EXPECT_EQ(loader->lastEvent(), "b");
    EXPECT_EQ(loader->lastExecTime(), std::to_string(kMarch15 + kHour)) << "the cursor's time, as text";
    // A run's detail is asked with the return type it is given.
    loader->getSceneLogDetailEventId_returnType_success_failure("b", JVSceneLogManager::kDetailReturnType,
        [](const auto&) {}, [](const NSError&) {});
    EXPECT_EQ(detailsAsked, std::vector<std::string> { "b 1" });
}

TEST_F(JVSceneLogManagerTest, WithoutAHomeEveryLoadFailsWithAnErrorAndAsksNothing)
{
    // Zero stands for no current home.
    homeId = 0;
    int failures = 0;
    std::vector<NSError> errors;
    auto failed = [&](const NSError& e) { failures++, errors.push_back(e); };
    loader->getSceneLogListWithSuccess_failure([](const auto&) { FAIL(); }, failed);
    loader->getMoreSceneLogListWithSuccess_failure([](const auto&, bool) { FAIL(); }, failed);
    loader->getSceneLogDetailEventId_returnType_success_failure("e1", JVSceneLogManager::kDetailReturnType,
        [](const auto&) { FAIL(); }, failed);
    // Lets failures that are delivered a little later arrive before they are counted. It must run
    // while the locals captured by reference still exist.
    clock->advance(0.1);
    EXPECT_EQ(failures, 3);
    for (const auto& e : errors)
        EXPECT_FALSE(e.message().empty());
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(detailsAsked.empty());
}

TEST_F(JVSceneLogManagerTest, AFailedPageKeepsTheCursorForAnotherTry)
{
    loader->getSceneLogListWithSuccess_failure([](const auto&) {}, [](const NSError&) {});
    asked.front().success(page({ run("a", kMarch15) }));
    asked.pop_front();
    int failures = 0;
    loader->getMoreSceneLogListWithSuccess_failure([](const auto&, bool) {}, [&](const NSError&) { failures++; });
    // Fails the parked page as the cloud call would, after the loader has already sent its cursor.
    asked.front().failure(NSError("cloud", 1, "offline"));
    asked.pop_front();
    EXPECT_EQ(failures, 1);
    loader->getMoreSceneLogListWithSuccess_failure([](const auto&, bool) {}, [](const NSError&) {});
    // The retry asks from "a" again, so no rows are skipped, and the first page stays in the list.
    EXPECT_EQ(asked.front().lastId, "a");
    EXPECT_EQ(loader->previousLogs().size(), 1u);
}
