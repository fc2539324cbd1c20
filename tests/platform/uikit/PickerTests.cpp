/*
 * Exercises the picker view and the date picker built on it, in a window with a manual clock. One
 * object serves as data source and delegate, with switches for plain titles, attributed titles and
 * own views, and logs the selections it is told of. Wheels are turned by simulated touches or set
 * in code; a turn by touch reports a selection once the clock has let the wheel settle. The date
 * tests add a fixed calendar and locale and count the value-changed events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/GeometryPrinters.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

struct Wheels : UIPickerViewDataSource, UIPickerViewDelegate {
    // One entry per wheel, holding its number of rows. A test that changes it while the picker is
    // shown has to reload the picker before checking the result.
    std::vector<long> rows { 10, 5 };
    std::vector<std::string> log;
    bool customViews { false };
    bool attributedTitles { false };
    int viewsMade { 0 };

    long numberOfComponentsInPickerView(UIPickerView&) override { return long(rows.size()); }
    long pickerView_numberOfRowsInComponent(UIPickerView&, long c) override { return rows[std::size_t(c)]; }
    std::optional<std::string> pickerView_titleForRow_forComponent(UIPickerView&, long row, long c) override
    {
        // Different letters for the first and the other wheels keep titles apart, so looking for
        // "m2" on screen cannot find a row of the first wheel.
        return std::string(c == 0 ? "n" : "m") + std::to_string(row);
    }
    // Every other row in red at 15 points, the rest plain.
    std::optional<NSAttributedString> pickerView_attributedTitleForRow_forComponent(UIPickerView&, long row, long) override
    {
        // No value here lets the row fall back to its plain title, which is what odd rows always
        // do.
        if (!attributedTitles || row % 2)
            return std::nullopt;
        return NSAttributedString("a" + std::to_string(row), { .font = UIFont::systemFontOfSize(15), .foregroundColor = UIColor::redColor() });
    }
    std::shared_ptr<UIView> pickerView_viewForRow_forComponent_reusingView(UIPickerView&, long row, long,
        const std::shared_ptr<UIView>& reusing) override
    {
        // Without a view of its own the row is shown by its title.
        if (!customViews)
            return nullptr;
        // Nothing to reuse, or a view of another kind, gives null here. Only then is a label made
        // and counted, so the count shows whether reuse works.
        auto label = std::dynamic_pointer_cast<UILabel>(reusing);
        if (!label) {
            label = std::make_shared<UILabel>();
            ++viewsMade;
        }
        label->setText("view " + std::to_string(row));
        return label;
    }
    void pickerView_didSelectRow_inComponent(UIPickerView&, long row, long c) override
    {
        log.push_back(std::to_string(c) + ":" + std::to_string(row));
    }
};

struct PickerFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window = uikit_test::makeKeyWindow();

    // Drags a wheel by `distance` points slowly, holds still, lets go;
    // answers the row nearest to where the wheel was let go.
    long turn(UITableView& wheel, double distance)
    {
        // Converts the wheel's middle to window coordinates, which the touches use.
        CGPoint start = wheel.convertPoint_toView({ wheel.bounds().midX(), wheel.bounds().midY() }, nullptr);
        auto touch = UITestDriver::touchDown(start);
        EXPECT_TRUE(touch);
        for (int i = 1; i <= 10; ++i) {
            clock->advance(0.05);
            // The finger moves up for a positive distance, which turns the wheel towards higher
            // rows. Ten steps of 0.05 make the drag last half a second.
            UITestDriver::touchMove(*touch, { start.x, start.y - distance * i / 10 });
        }
        // Resting and then reporting the same point again lets the finger's speed drop to nothing
        // before release, so the wheel is not flung on.
        clock->advance(0.2);
        UITestDriver::touchMove(*touch, { start.x, start.y - distance });
        // Has to be read before the touch ends, because the wheel then moves to a whole row. With
        // rows 32 points high, a wheel 110 points along gives 3.44 and so row 3.
        long expected = std::lround((wheel.contentOffset().y + wheel.contentInset().top) / UIPickerView::kDefaultRowHeight);
        UITestDriver::touchUp(*touch);
        clock->advance(1);
        return expected;
    }
};

} // namespace

TEST_F(PickerFixture, WheelsShowTheirRowsAndSelectInCodeWithoutTellingTheDelegate)
{
    auto wheels = std::make_shared<Wheels>();
    auto picker = std::make_shared<UIPickerView>(CGRectMake(0, 300, 320, 216));
    picker->setDataSource(wheels);
    picker->setDelegate(wheels);
    window->addSubview(picker);
    window->layoutIfNeeded();
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 5);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // Two wheels share the width of 320, so each row is 160 wide.
    EXPECT_EQ(picker->rowSizeForComponent(0), CGSizeMake(160, 32));

    picker->selectRow_inComponent_animated(7, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 7);
    auto row = picker->viewForRow_forComponent(7, 0);
    ASSERT_TRUE(row);
    CGRect onScreen = row->convertRect_toView(row->bounds(), nullptr);
    // The picker starts at y = 300 and is 216 high, so its middle lies 108 below its top.
    EXPECT_NEAR(onScreen.midY(), 300 + 108, 0.5) << "the selected row sits in the middle band";
    EXPECT_TRUE(UITestDriver::findViewWithText("n7"));
    EXPECT_TRUE(wheels->log.empty());

    picker->selectRow_inComponent_animated(42, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 7) << "rows out of range are ignored";
}

TEST_F(PickerFixture, TurningAWheelSettlesOnARowAndTellsTheDelegateOnce)
{
    auto wheels = std::make_shared<Wheels>();
    wheels->rows = { 30 };
    auto picker = std::make_shared<UIPickerView>(CGRectMake(0, 300, 320, 216));
    picker->setDataSource(wheels);
    picker->setDelegate(wheels);
    window->addSubview(picker);
    window->layoutIfNeeded();
    auto wheel = picker->wheelForComponent(0);

    long expected = turn(*wheel, 130);
    // Guards against a wheel that hardly moved, for which the comparisons below could pass without
    // a real turn.
    EXPECT_GE(expected, 3);
    EXPECT_EQ(picker->selectedRowInComponent(0), expected);
    EXPECT_EQ(wheels->log, (std::vector<std::string> { "0:" + std::to_string(expected) }));
    // For row 4 the offset is 128 less the top inset. An exact comparison shows that the wheel
    // does not stop between rows.
    EXPECT_EQ(wheel->contentOffset().y, expected * 32.0 - wheel->contentInset().top) << "exactly on the row";

    // Turning past the end stops on the last row.
    wheels->log.clear();
    // Thirty rows are 960 points high, so 2000 points go well past the last one, at index 29.
    turn(*wheel, 2000);
    EXPECT_EQ(picker->selectedRowInComponent(0), 29);
    EXPECT_EQ(wheels->log, (std::vector<std::string> { "0:29" }));
}

TEST_F(PickerFixture, TappingARowTurnsItToTheMiddle)
{
    auto wheels = std::make_shared<Wheels>();
    auto picker = std::make_shared<UIPickerView>(CGRectMake(0, 300, 320, 216));
    picker->setDataSource(wheels);
    picker->setDelegate(wheels);
    window->addSubview(picker);
    window->layoutIfNeeded();
    auto two = UITestDriver::findViewWithText("m2");
    ASSERT_TRUE(two);
    ASSERT_TRUE(UITestDriver::tapView(*two));
    EXPECT_TRUE(wheels->log.empty()) << "not before the wheel has turned";
    // The tap merely starts the turn. The delegate hears of it when the wheel has arrived, so the
    // clock has to run first.
    clock->advance(1);
    EXPECT_EQ(wheels->log, (std::vector<std::string> { "1:2" }));
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
}

TEST_F(PickerFixture, AnAttributedTitleIsDrawnInItsOwnFontAndColourAndARowViewStillWins)
{
    auto wheels = std::make_shared<Wheels>();
    wheels->rows = { 6 };
    wheels->attributedTitles = true;
    auto picker = std::make_shared<UIPickerView>(CGRectMake(0, 300, 320, 216));
    picker->setDataSource(wheels);
    picker->setDelegate(wheels);
    window->addSubview(picker);
    window->layoutIfNeeded();
    // Gives null when the row is not shown by a table cell, as with a row that has its own view.
    auto titleOf = [&](long row) {
        auto cell = std::dynamic_pointer_cast<UITableViewCell>(picker->viewForRow_forComponent(row, 0));
        return cell ? cell->textLabel() : nullptr;
    };
    auto attributed = titleOf(2);
    ASSERT_TRUE(attributed);
    EXPECT_EQ(attributed->visibleText(), "a2");
    EXPECT_DOUBLE_EQ(attributed->frame().size.width, picker->rowSizeForComponent(0).width) << "a title spans its row";
    NSTextAttributes drawn = attributed->attributedText().attributesAtIndex(0);
    // The font and colour are dereferenced next, so the test has to stop if either is missing.
    ASSERT_TRUE(drawn.font && drawn.foregroundColor);
    EXPECT_DOUBLE_EQ(drawn.font->pointSize(), 15);
    EXPECT_TRUE(drawn.foregroundColor->isEqual(*UIColor::redColor()));
    // A row without one shows its plain title in the wheel's own face.
    auto plain = titleOf(1);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->visibleText(), "n1");
    EXPECT_DOUBLE_EQ(plain->attributedText().attributesAtIndex(0).font->pointSize(), 21);

    // Taken back, a reused row loses the colour it had.
    wheels->attributedTitles = false;
    // The picker does not know that the delegate's answers changed until it is told to ask again.
    picker->reloadAllComponents();
    window->layoutIfNeeded();
    ASSERT_TRUE(titleOf(2));
    EXPECT_EQ(titleOf(2)->visibleText(), "n2");
    auto colour = titleOf(2)->attributedText().attributesAtIndex(0).foregroundColor;
    // Accepts no colour at all as well as another colour; only a leftover red is wrong.
    EXPECT_FALSE(colour && colour->isEqual(*UIColor::redColor()));

    wheels->attributedTitles = true;
    wheels->customViews = true;
    picker->reloadAllComponents();
    window->layoutIfNeeded();
    auto view = std::dynamic_pointer_cast<UILabel>(picker->viewForRow_forComponent(2, 0));
    ASSERT_TRUE(view) << "the row's own view wins over its attributed title";
    EXPECT_EQ(view->text(), "view 2");
    EXPECT_FALSE(UITestDriver::findViewWithText("a2"));
}

TEST_F(PickerFixture, ReloadKeepsSelectionsInRangeAndReusesRowViews)
{
    auto wheels = std::make_shared<Wheels>();
    wheels->customViews = true;
    wheels->rows = { 100 };
    auto picker = std::make_shared<UIPickerView>(CGRectMake(0, 300, 320, 216));
    picker->setDataSource(wheels);
    picker->setDelegate(wheels);
    window->addSubview(picker);
    picker->selectRow_inComponent_animated(80, 0, false);
    window->layoutIfNeeded();
    auto view = std::dynamic_pointer_cast<UILabel>(picker->viewForRow_forComponent(80, 0));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->text(), "view 80");
    // Remembers how many views the first layout needed. Moving through the wheel afterwards must
    // not raise this number.
    int made = wheels->viewsMade;
    for (long r = 0; r < 100; r += 3)
        picker->selectRow_inComponent_animated(r, 0, false);
    window->layoutIfNeeded();
    EXPECT_EQ(wheels->viewsMade, made) << "row views come back through reusing";

    // Row 90 no longer exists once the wheel has 20 rows, so the selection moves to the last one,
    // 19.
    picker->selectRow_inComponent_animated(90, 0, false);
    wheels->rows = { 20 };
    picker->reloadComponent(0);
    window->layoutIfNeeded();
    EXPECT_EQ(picker->selectedRowInComponent(0), 19);
    // Without any wheels a question about wheel 0 is out of range and answers -1, not 0, which
    // would mean a first row.
    wheels->rows = {};
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfComponents(), 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
}

namespace {

struct DateFixture : PickerFixture {
    std::shared_ptr<UIDatePicker> picker = std::make_shared<UIDatePicker>(CGRectMake(0, 300, 375, 216));
    int changes { 0 };

    void SetUp() override
    {
        // Fixing the zone to UTC keeps the expected dates the same on a machine set to any other
        // zone.
        NSCalendar utc = NSCalendar::currentCalendar();
        utc.setTimeZone(NSTimeZone::UTC());
        picker->setCalendar(utc);
        // A 24-hour clock unless a test says otherwise.
        picker->setLocale(NSLocale("en_GB"));
        picker->addTarget([this](UIControl&) { ++changes; }, UIControlEventValueChanged);
        window->addSubview(picker);
    }
    // Uses the picker's own calendar, so the expected dates and the picker's results rest on the
    // same zone and rules. Parts left out mean midnight.
    NSDate utc(int y, int mo, int d, int h = 0, int mi = 0)
    {
        NSDateComponents c;
        c.year = y;
        c.month = mo;
        c.day = d;
        c.hour = h;
        c.minute = mi;
        return *picker->calendar().dateFromComponents(c);
    }
    std::shared_ptr<UITableView> wheel(long c) { return picker->pickerView()->wheelForComponent(c); }
};

} // namespace

TEST_F(DateFixture, TimeModeShowsHoursAndStepsOfMinutes)
{
    picker->setDatePickerMode(UIDatePickerMode::Time);
    picker->setMinuteInterval(15);
    picker->setDate(utc(2024, 5, 6, 14, 40));
    window->layoutIfNeeded();
    auto wheels = picker->pickerView();
    EXPECT_EQ(wheels->numberOfComponents(), 2);
    // Steps of 15 minutes leave 60 / 15 = 4 rows. Minute 40 lies between rows 2 and 3 and shows as
    // row 2.
    EXPECT_EQ(wheels->numberOfRowsInComponent(1), 4);
    EXPECT_EQ(wheels->selectedRowInComponent(0), 14);
    EXPECT_EQ(wheels->selectedRowInComponent(1), 2) << "40 shows as the 30 step";
    EXPECT_EQ(changes, 0) << "setting the date in code sends nothing";

    long row = turn(*wheel(1), 40);
    EXPECT_EQ(changes, 1);
    // The drag can carry the wheel past its end, where the nearest row would be 4 or more. The
    // wheel settles on row 3, so the minute is at most 45.
    long minute = std::min(row, 3L) * 15;
    EXPECT_EQ(picker->date(), utc(2024, 5, 6, 14, int(minute)));
}

TEST_F(DateFixture, ATwelveHourLocaleAddsTheDaysHalfAndCountsHoursFromTwelve)
{
    picker->setLocale(NSLocale("en_US"));
    picker->setDatePickerMode(UIDatePickerMode::Time);
    ASSERT_TRUE(picker->usesTwelveHourClock());
    picker->setDate(utc(2024, 5, 6, 21, 30));
    window->layoutIfNeeded();
    auto wheels = picker->pickerView();
    ASSERT_EQ(wheels->numberOfComponents(), 3);
    EXPECT_EQ(wheels->numberOfRowsInComponent(0), 12);
    EXPECT_EQ(wheels->numberOfRowsInComponent(2), 2);
    auto title = [&](long row, long component) {
        return wheels->delegate()->pickerView_titleForRow_forComponent(*wheels, row, component).value_or("");
    };
    EXPECT_EQ(title(0, 0), "12");
    EXPECT_EQ(title(9, 0), "9");
    EXPECT_EQ(title(0, 2), "AM");
    EXPECT_EQ(title(1, 2), "PM");
    // 21:30 is 12 + 9 hours, hence row 9 of the hours and row 1, the later half.
    EXPECT_EQ(wheels->selectedRowInComponent(0), 9);
    EXPECT_EQ(wheels->selectedRowInComponent(2), 1) << "9:30 in the evening";

    struct Case {
        const char* what;
        long hourRow, halfRow;
        int hour;
    } cases[] = {
        { "the morning's half", 9, 0, 9 },
        { "twelve in the morning is midnight", 0, 0, 0 },
        { "twelve in the afternoon is noon", 0, 1, 12 },
        { "eleven at night", 11, 1, 23 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wheels->selectRow_inComponent_animated(c.hourRow, 0, false);
        wheels->selectRow_inComponent_animated(c.halfRow, 2, false);
        // Selecting rows in code tells no delegate, so the date picker has to be told to read its
        // wheels.
        picker->wheelsChanged();
        EXPECT_EQ(picker->date(), utc(2024, 5, 6, c.hour, 30));
    }
    // A turned wheel of the day's half, by a finger.
    picker->setDate(utc(2024, 5, 6, 21, 30));
    window->layoutIfNeeded();
    // The cases above may have raised the count, so it starts again from zero for the turn by
    // finger.
    changes = 0;
    // A negative distance drags down by one row, from PM to AM, and takes 12 hours off: 21:30
    // becomes 9:30.
    turn(*wheel(2), -UIPickerView::kDefaultRowHeight);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker->date(), utc(2024, 5, 6, 9, 30)) << "back to the morning";

    picker->setDatePickerMode(UIDatePickerMode::DateAndTime);
    EXPECT_EQ(wheels->numberOfComponents(), 6) << "the date's wheels and the day's half";
    picker->setDatePickerMode(UIDatePickerMode::CountDownTimer);
    EXPECT_EQ(wheels->numberOfComponents(), 2) << "a length has no half of the day";
    EXPECT_EQ(wheels->numberOfRowsInComponent(0), 24);
    picker->setLocale(NSLocale("en_GB"));
    picker->setDatePickerMode(UIDatePickerMode::Time);
    EXPECT_FALSE(picker->usesTwelveHourClock());
    EXPECT_EQ(wheels->numberOfComponents(), 2);
}

TEST_F(DateFixture, DateModeKeepsRealDaysAndTheLimits)
{
    picker->setDatePickerMode(UIDatePickerMode::Date);
    picker->setMinimumDate(utc(2020, 1, 1));
    picker->setMaximumDate(utc(2030, 12, 31));
    picker->setDate(utc(2023, 2, 10));
    window->layoutIfNeeded();
    auto wheels = picker->pickerView();
    // Both end years count, 2020 to 2030, so there are 11 rows and 2023 is row 3.
    EXPECT_EQ(wheels->numberOfRowsInComponent(0), 11) << "the years from the minimum to the maximum";
    EXPECT_EQ(wheels->selectedRowInComponent(0), 3);

    // Day 31 in February falls back to the 28th, and the day wheel follows.
    wheels->selectRow_inComponent_animated(30, 2, false);
    picker->wheelsChanged();
    EXPECT_EQ(picker->date(), utc(2023, 2, 28));
    // The date is corrected at once, but the day wheel needs time to turn back to row 27, the
    // 28th.
    clock->advance(1);
    EXPECT_EQ(wheels->selectedRowInComponent(2), 27);
    EXPECT_EQ(changes, 1);

    picker->setDate(utc(2019, 6, 1));
    EXPECT_EQ(picker->date(), utc(2020, 1, 1)) << "held to the minimum";
    picker->setDate(utc(2030, 12, 20));
    wheels->selectRow_inComponent_animated(30, 2, false);
    picker->wheelsChanged();
    // December has 31 days and the maximum is that very day, so here the choice stands.
    EXPECT_EQ(picker->date(), utc(2030, 12, 31));
    picker->setMaximumDate(utc(2030, 12, 25));
    EXPECT_EQ(picker->date(), utc(2030, 12, 25)) << "a new maximum pulls the date in";
}

TEST_F(DateFixture, CountdownAddsHoursAndMinutes)
{
    picker->setDatePickerMode(UIDatePickerMode::CountDownTimer);
    // 7500 seconds, shown as 2 hours and 5 minutes.
    picker->setCountDownDuration(2 * 3600 + 5 * 60);
    window->layoutIfNeeded();
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(0), 2);
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(1), 5);
    // Changes the hours alone. The minutes must survive, so the result is 3900 seconds.
    picker->pickerView()->selectRow_inComponent_animated(1, 0, false);
    picker->wheelsChanged();
    EXPECT_EQ(picker->countDownDuration(), 3600 + 5 * 60);
    EXPECT_EQ(changes, 1);
}
