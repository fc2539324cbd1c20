// The recording-day calendars: blank cells by weekday, paging across
// years, days the data source allows, the day delivered in the device's
// time zone and within its month, the sheet's placement and the day bar.

#include <vector>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/camera/CameraKitFixture.h"
#include "uikit/camera/calendar/JVCameraBlackCalendarView.h"
#include "uikit/camera/calendar/JVCameraCalendarCollectionViewCell.h"
#include "uikit/camera/calendar/JVCameraCalendarSelectView.h"
#include "uikit/camera/calendar/JVCameraCalendarView.h"
#include "uikit/core/UIScreenJVNotch.h"

using namespace camera_kit_test;

namespace {

// Plays both data source and delegate, and writes down what the calendar reports so a test can
// compare the whole sequence.
struct Days : JVCameraCalendarViewDataSource, JVCameraCalendarViewDelegate {
    // Holds day numbers only. The year and month asked about are ignored, so 29 in the set allows
    // the 29th of whichever month is shown.
    std::set<std::int64_t> withVideo;
    // When false the question gets no value at all, as from a data source that leaves it
    // unanswered. That is a different case from answering false.
    bool answers = true;
    std::vector<std::pair<std::int64_t, std::int64_t>> months;
    struct Chosen {
        std::int64_t year, month, day;
        // Seconds since 1970, so the instant can be compared without regard to a time zone.
        double date;
    };
    std::vector<Chosen> chosen;
    int dismissals = 0;
    std::optional<bool> calendarView_hasVideoOnYear_month_day(JVCameraCalendarBaseView&, std::int64_t, std::int64_t, std::int64_t d) override
    {
        if (!answers)
            return std::nullopt;
        return withVideo.contains(d);
    }
    void calendarView_didSelectYear_month(JVCameraCalendarBaseView&, std::int64_t y, std::int64_t m) override { months.push_back({ y, m }); }
    void calendarView_didSelectYear_month_day_date(JVCameraCalendarBaseView&, std::int64_t y, std::int64_t m, std::int64_t d,
        const NSDate& date) override
    {
        chosen.push_back({ y, m, d, date.timeIntervalSince1970() });
    }
    void calendarViewDismissByTapBlackArea(JVCameraCalendarBaseView&) override { ++dismissals; }
};

// Builds an instant from a date as read on the wall in the given zone. The zone is set on the
// calendar itself, so the result does not hang on the default one. Midnight on 2024-03-17 in
// Shanghai, for example, is 16:00 UTC on the 16th.
NSDate dayInZone(std::int64_t y, std::int64_t m, std::int64_t d, const char* zone = "Asia/Shanghai", int hour = 12)
{
    auto cal = *NSCalendar::calendarWithIdentifier(NSCalendar::kGregorian);
    cal.setTimeZone(*NSTimeZone::timeZoneWithName(zone));
    NSDateComponents c;
    c.year = y;
    c.month = m;
    c.day = d;
    c.hour = hour;
    return *cal.dateFromComponents(c);
}

struct CalendarTest : CameraKitTest {
    void SetUp() override
    {
        CameraKitTest::SetUp();
        // Fixes the zone the calendars under test take as the device's, so the expected midnights
        // hold on a machine set to any zone.
        NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        days = std::make_shared<Days>();
    }
    void TearDown() override
    {
        // The default zone is shared by the whole process; clearing it keeps later tests from
        // running on Shanghai time.
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        CameraKitTest::TearDown();
    }
    // Puts a calendar on screen ready for taps. Data source and delegate are set before show(),
    // which already announces a month. The two layouts then make the day cells, without which
    // cellOfDay() would find none.
    template<class Calendar> std::shared_ptr<Calendar> shown(std::shared_ptr<Calendar> calendar, const NSDate& date)
    {
        calendar->setDataSource(days);
        calendar->setDelegate(days);
        window->addSubview(calendar);
        calendar->show(date);
        calendar->layoutIfNeeded();
        calendar->collectionView()->layoutIfNeeded();
        return calendar;
    }
    std::shared_ptr<JVCameraCalendarCollectionViewCell> cellOfDay(JVCameraCalendarBaseView& calendar, std::int64_t day)
    {
        // The blank cells come first and items count from zero. In March 2024, with 5 blanks, the
        // 17th is item 5 + 17 - 1 = 21.
        long item = long(calendar.month().blankCells() + day - 1);
        return std::dynamic_pointer_cast<JVCameraCalendarCollectionViewCell>(
            calendar.collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
    }
    std::shared_ptr<Days> days;
};

} // namespace

// Weeks start on Sunday, so the number of blanks is the weekday of the 1st counted from Sunday as
// 0. A month that starts on a Saturday has the most, six.
TEST(CalendarMonth, BlankCellsForMonthsStartingOnEachWeekdayAndLeapFebruaries)
{
    struct Case {
        std::int64_t year, month;
        std::int64_t blanks, days;
    };
    const Case cases[] = {
        { 2024, 9, 0, 30 },  // Sunday
        { 2024, 7, 1, 31 },  // Monday
        { 2024, 10, 2, 31 }, // Tuesday
        { 2024, 5, 3, 31 },  // Wednesday
        { 2024, 2, 4, 29 },  // Thursday, leap year
        { 2024, 3, 5, 31 },  // Friday
        { 2024, 6, 6, 30 },  // Saturday
        { 2021, 2, 1, 28 },  // Monday, 28 days: exactly four weeks after the blank
        { 2000, 2, 2, 29 },  // divisible by 400: leap
        { 1900, 2, 4, 28 },  // divisible by 100: not leap
        { 2015, 2, 0, 28 },  // a February of exactly four rows
    };
    for (const auto& c : cases) {
        // The kept day must not influence the grid, so each month is tried with its first, a
        // middle and its last day.
        for (std::int64_t kept : { std::int64_t(1), std::int64_t(15), c.days }) {
            JVCameraCalendarMonth month { c.year, c.month, kept };
            EXPECT_EQ(month.blankCells(), c.blanks) << c.year << "-" << c.month << " on day " << kept;
            EXPECT_EQ(month.numberOfDays(), c.days) << c.year << "-" << c.month;
            EXPECT_EQ(month.numberOfItems(), c.blanks + c.days);
        }
    }
    // 5 blanks and 31 days. February 2021 below has 1 blank and 28 days, which makes 29.
    EXPECT_EQ((JVCameraCalendarMonth { 2024, 3, 9 }).numberOfItems(), 36);
    EXPECT_EQ((JVCameraCalendarMonth { 2021, 2, 1 }).numberOfItems(), 29);
}

// The kept day is carried along as it is and not cut to the month's length: 31 January, then
// February still keeping 31, then 31 March.
TEST(CalendarMonth, PagingCrossesYearsAndAKeptDayPastTheMonthStaysInIt)
{
    JVCameraCalendarMonth jan { 2024, 1, 31 };
    EXPECT_EQ(jan.previous().year, 2023);
    EXPECT_EQ(jan.previous().month, 12);
    JVCameraCalendarMonth dec { 2024, 12, 5 };
    EXPECT_EQ(dec.next().year, 2025);
    EXPECT_EQ(dec.next().month, 1);
    auto feb = jan.next();
    EXPECT_EQ(feb.month, 2) << "the 31st does not roll the grid into March";
    EXPECT_EQ(feb.numberOfDays(), 29);
    EXPECT_EQ(feb.blankCells(), 4);
    // After the 4 blanks, item 32 is the 29th. Item 33 lies beyond the last day, and 0 is the
    // answer for an item without a day.
    EXPECT_EQ(feb.dayAtItem(4 + 28), 29);
    EXPECT_EQ(feb.dayAtItem(4 + 29), 0) << "no 30th of February";
    EXPECT_EQ(feb.next().day, 31) << "back in a long month the day is the 31st again";
    EXPECT_EQ(feb.title(), "2024-02");
}

TEST_F(CalendarTest, OnlyDaysWithMaterialCanBeChosenAndTheStartOfTheDayIsDelivered)
{
    days->withVideo = { 3, 17 };
    auto calendar = shown(std::make_shared<JVCameraBlackCalendarView>(CGRect::make(0, 0, 375, 667)), dayInZone(2024, 3, 9));
    EXPECT_FALSE(calendar->isHidden());
    // show() itself announces the month, before an arrow is touched.
    EXPECT_EQ(days->months.back(), (std::pair<std::int64_t, std::int64_t> { 2024, 3 }));
    EXPECT_EQ(calendar->collectionView()->numberOfItemsInSection(0), 36);
    EXPECT_EQ(calendar->titleLabel()->text(), "2024-03");

    // March 2024 opens with 5 blanks, so item 0 is one of them.
    auto blank = calendar->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0));
    EXPECT_FALSE(blank->isUserInteractionEnabled());
    EXPECT_FALSE(cellOfDay(*calendar, 4)->isUserInteractionEnabled());
    auto seventeen = cellOfDay(*calendar, 17);
    ASSERT_TRUE(seventeen);
    EXPECT_EQ(seventeen->titleLabel()->text(), "17");
    (void)UITestDriver::tapView(*cellOfDay(*calendar, 4));
    EXPECT_TRUE(days->chosen.empty()) << "a day without material takes no tap";
    // Choosing a day does two things: the delegate hears of it once, and the calendar hides
    // itself.
    ASSERT_TRUE(UITestDriver::tapView(*seventeen));
    ASSERT_EQ(days->chosen.size(), 1u);
    EXPECT_EQ(days->chosen[0].day, 17);
    // The calendar was shown with an instant at noon, so midnight here proves that the hour is not
    // carried over into the chosen date.
    EXPECT_DOUBLE_EQ(days->chosen[0].date, dayInZone(2024, 3, 17, "Asia/Shanghai", 0).timeIntervalSince1970()) << "00:00 in Shanghai";
    EXPECT_TRUE(calendar->isHidden());
    calendar->removeFromSuperview();
}

TEST_F(CalendarTest, ADataSourceThatDoesNotAnswerAllowsNoDay)
{
    days->answers = false;
    // September 2024 starts on a Sunday and has no blanks, so the first, middle and last day sit
    // at items 0, 14 and 29.
    auto calendar = shown(std::make_shared<JVCameraCalendarView>(), dayInZone(2024, 9, 1));
    for (std::int64_t d : { 1, 15, 30 })
        EXPECT_FALSE(cellOfDay(*calendar, d)->isUserInteractionEnabled()) << d;
    calendar->removeFromSuperview();
}

// Starts on the 31st on purpose: that day is kept while paging through December and January into
// February, where it does not exist.
TEST_F(CalendarTest, ArrowsPageAcrossTheYearAndAnnounceEachMonth)
{
    auto calendar = shown(std::make_shared<JVCameraCalendarView>(), dayInZone(2024, 1, 31));
    ASSERT_TRUE(UITestDriver::tapView(*calendar->prevButton()));
    EXPECT_EQ(calendar->titleLabel()->text(), "2023-12");
    ASSERT_TRUE(UITestDriver::tapView(*calendar->nextButton()));
    ASSERT_TRUE(UITestDriver::tapView(*calendar->nextButton()));
    EXPECT_EQ(calendar->titleLabel()->text(), "2024-02");
    EXPECT_EQ(calendar->collectionView()->numberOfItemsInSection(0), 4 + 29) << "February's grid, not March's";
    days->withVideo = { 29 };
    // The cells took their answers when they were made. After the set changes, the reload makes
    // the grid ask again, and the layout creates the cells to be tapped.
    calendar->collectionView()->reloadData();
    calendar->collectionView()->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapView(*cellOfDay(*calendar, 29)));
    ASSERT_EQ(days->chosen.size(), 1u);
    EXPECT_EQ(days->chosen[0].month, 2);
    EXPECT_DOUBLE_EQ(days->chosen[0].date, dayInZone(2024, 2, 29, "Asia/Shanghai", 0).timeIntervalSince1970());
    // Four entries for three taps, as the first comes from show().
    EXPECT_EQ(days->months, (std::vector<std::pair<std::int64_t, std::int64_t>> { { 2024, 1 }, { 2023, 12 }, { 2024, 1 }, { 2024, 2 } }));
    calendar->removeFromSuperview();
}

// A new calendar starts hidden. Without a date it neither appears nor announces a month.
TEST_F(CalendarTest, ShowWithoutADateChangesNothing)
{
    auto calendar = std::make_shared<JVCameraCalendarView>();
    calendar->setDelegate(days);
    calendar->show(std::nullopt);
    EXPECT_TRUE(calendar->isHidden());
    EXPECT_TRUE(days->months.empty());
}

TEST_F(CalendarTest, TheDimmedAreaHidesTheLightCalendarSilentlyAndTellsOfTheDarkOne)
{
    auto light = shown(std::make_shared<JVCameraCalendarView>(), dayInZone(2024, 5, 2));
    // The point lies above the day sheet, which for the dark calendar starts at y = 667 - 349 =
    // 318 here. Both calendars hide on this tap, but only the dark one calls the delegate.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20, 20 }));
    EXPECT_TRUE(light->isHidden());
    EXPECT_EQ(days->dismissals, 0);
    light->removeFromSuperview();
    clock->advance(1);

    auto dark = shown(std::make_shared<JVCameraBlackCalendarView>(CGRect::make(0, 0, 375, 667)), dayInZone(2024, 5, 2));
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20, 20 }));
    EXPECT_TRUE(dark->isHidden());
    EXPECT_EQ(days->dismissals, 1);
    dark->removeFromSuperview();
}

TEST_F(CalendarTest, TheDarkSheetStandsAboveTheHomeIndicatorOrHangsFromTheTop)
{
    struct Case {
        bool notch, top;
        double containerY;
    };
    // Standing at the bottom, the sheet's top is at 284 with the indicator's 34 points and at 318
    // without. Hanging from the top it starts at 0, and the 44 points of the upper inset are not
    // added.
    for (auto c : { Case { true, false, 667 - 349 - 34 }, Case { false, false, 667 - 349 }, Case { true, true, 0 } }) {
        reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        // Bounds and insets are in place before the window and the calendar are made, so both are
        // built for this case's screen.
        UIScreen::mainScreen()->setSafeAreaInsets(c.notch ? UIEdgeInsets { 44, 0, 34, 0 } : UIEdgeInsets {});
        auto notchWindow = keyWindow();
        auto calendar = std::make_shared<JVCameraBlackCalendarView>(CGRect::make(0, 0, 375, 667), c.top);
        notchWindow->addSubview(calendar);
        calendar->show(dayInZone(2024, 5, 2));
        calendar->layoutIfNeeded();
        EXPECT_EQ(calendar->containerView()->frame(), CGRect::make(0, c.containerY, 375, 349)) << c.notch << c.top;
        // The last of seven equal columns: it starts at about 321.43 and is about 53.57 wide,
        // which ends it at the right edge, 375.
        EXPECT_EQ(calendar->weekdayLabels()[6]->frame(), CGRect::make(6 * 375.0 / 7, 0, 375.0 / 7, 28));
        notchWindow->setHidden(true);
    }
}

TEST_F(CalendarTest, TheCalendarsPictured)
{
    // Set before the calendars are shown, because the cells ask about their days while they are
    // laid out. The pictures thus hold both days that can be chosen and days that cannot.
    days->withVideo = { 2, 3, 9, 14, 21, 22 };
    auto dark = shown(std::make_shared<JVCameraBlackCalendarView>(CGRect::make(0, 0, 375, 667)), dayInZone(2024, 5, 2));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*dark, 1), kReferences, "calendar_dark"));
    dark->removeFromSuperview();
    auto light = shown(std::make_shared<JVCameraCalendarView>(), dayInZone(2024, 5, 2));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*light, 1), kReferences, "calendar_light"));
    light->removeFromSuperview();
}

namespace {
// One list for all three presses, so their order can be checked as well as their number.
struct DayBarPresses : JVCameraCalendarSelectViewDelegate {
    std::vector<std::string> presses;
    void didPressPreviousButton() override { presses.push_back("previous"); }
    void didPressNextButton() override { presses.push_back("next"); }
    void didPressTitle() override { presses.push_back("title"); }
};
} // namespace

TEST_F(CalendarTest, TheDayBarKeepsItsArrowsAgainstTheTitle)
{
    auto bar = std::make_shared<JVCameraCalendarSelectView>(CGRect::make(0, 100, 375, 44));
    auto presses = std::make_shared<DayBarPresses>();
    bar->setDelegate(presses);
    window->addSubview(bar);
    bar->setItem("05-02");
    double shortWidth = bar->titleLabel()->frame().size.width;
    // Read straight after setItem() with no layout asked for, so setItem() has to place the arrows
    // itself. Equal edges mean that there is no gap.
    EXPECT_EQ(bar->leftButton()->frame().maxX(), bar->titleLabel()->frame().minX());
    bar->setItem("Thursday 2024-05-02");
    EXPECT_GT(bar->titleLabel()->frame().size.width, shortWidth);
    EXPECT_EQ(bar->leftButton()->frame().maxX(), bar->titleLabel()->frame().minX());
    EXPECT_EQ(bar->rightButton()->frame().minX(), bar->titleLabel()->frame().maxX());
    // The title grows to both sides and stays centred on the bar, 375 / 2 = 187.5, give or take
    // half a point.
    EXPECT_NEAR(bar->titleLabel()->frame().midX(), 187.5, 0.5);
    ASSERT_TRUE(UITestDriver::tapView(*bar->leftButton()));
    ASSERT_TRUE(UITestDriver::tapView(*bar->rightButton()));
    ASSERT_TRUE(UITestDriver::tapView(*bar->titleLabel()));
    clock->advance(1);
    EXPECT_EQ(presses->presses, (std::vector<std::string> { "previous", "next", "title" }));
    bar->removeFromSuperview();
}
