// The cruise window's two wheels turned by a finger: each keeps its time
// as a 24-hour "HH:mm" text whatever the phone's clock, and with a 12-hour
// clock each wheel takes half the width, its last wheel the day's half. Any pair is taken as it is.

#include <gtest/gtest.h>

#include <cmath>

#include "features/camera/live/cruise/JVCameraTimePeriodPicker.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// Fixes what the picker's layout and motion depend on: a 375 by 667 screen, a key window, the
// locale and a clock moved by hand. A test calls show() first, because turn() needs wheels that
// are laid out in the window to find its touch point.
class CruiseTimePicker : public testing::Test {
protected:
    void SetUp() override
    {
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The picker goes before the window that shows it, then the shared locale and screen are
        // put back so that no later test inherits them.
        picker.reset();
        window.reset();
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
        UIScreen::mainScreen()->reset();
    }
    void show(const char* locale)
    {
        // The locale is set before the picker is built, so its wheels are made for that clock from
        // the start.
        NSLocale::setCurrentLocaleIdentifier(std::string(locale));
        picker = std::make_shared<JVCameraTimePeriodPicker>(CGRect::make(0, 100, 375, JVCameraTimePeriodPicker::kContentHeight));
        window->addSubview(picker);
        // Without this pass the wheels would have no final frames, and turn() would compute its
        // touch point from them.
        window->layoutIfNeeded();
    }
    // Drags one wheel up by `rows` rows slowly, holds, lets go and lets it settle.
    void turn(UIDatePicker& wheels, long component, long rows)
    {
        // A positive count moves the finger up, towards later values; a negative one moves it
        // down, towards earlier ones.
        auto wheel = wheels.pickerView()->wheelForComponent(component);
        ASSERT_TRUE(wheel);
        CGPoint start = wheel->convertPoint_toView({ wheel->bounds().midX(), wheel->bounds().midY() }, nullptr);
        double distance = rows * UIPickerView::kDefaultRowHeight;
        auto touch = UITestDriver::touchDown(start);
        ASSERT_TRUE(touch);
        // Ten equal steps over half a second make a drag instead of one jump.
        for (int i = 1; i <= 10; ++i) {
            clock->advance(0.05);
            UITestDriver::touchMove(*touch, { start.x, start.y - distance * i / 10 });
        }
        // The pause and the repeated position leave the finger without speed at release, so the
        // wheel settles on the row it was dragged to instead of rolling on.
        clock->advance(0.2);
        UITestDriver::touchMove(*touch, { start.x, start.y - distance });
        UITestDriver::touchUp(*touch);
        // Time for the wheel to come to rest, after which queued work runs and the picker's texts
        // can be read.
        clock->advance(1);
        NSRunLoop::runUntilIdle();
    }

    // Built with the fixture, so it is in place before SetUp runs; time then advances just when
    // turn() asks for it.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVCameraTimePeriodPicker> picker;
};

} // namespace

TEST_F(CruiseTimePicker, TurnedWheelsKeepTwentyFourHourTextsWhateverThePhonesClock)
{
    // Turns of the hour wheel and of the day's half (a 12-hour clock's
    // last wheel) that reach a time.
    struct Turns {
        long hours, halves;
    };
    struct Case {
        const char* name;
        const char* locale;
        double wheelWidth;
        long wheels;
        // A 24-hour wheel goes 21 rows from 00 to 21. A 12-hour one goes 9 rows from 12 AM to 9
        // AM, then one half to 9 PM. The minutes are turned separately by 30.
        Turns toHalfPastNineInTheEvening; // from midnight
        // From 23 the 24-hour wheel goes back 17 rows to 06. On the 12-hour clock 11 PM goes back
        // 5 rows to 6 PM, then one half to 6 AM. The minutes are not touched, so the time reached
        // is 06:59.
        Turns toSixInTheMorning;          // from 23:59
    };
    const Case cases[] = {
        { "24-hour clock", "en_GB", 375.0 / 3, 2, { 21, 0 }, { -17, 0 } },
        { "12-hour clock", "en_US", 375.0 / 2, 3, { 9, 1 }, { -5, -1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(show(c.locale));
        EXPECT_EQ(picker->leftPicker()->frame().size.width, c.wheelWidth);
        EXPECT_EQ(picker->rightPicker()->frame().size.width, c.wheelWidth);
        // Each picker is centred in its half of the 375 points, at 93.75 and 281.25, whatever its
        // width: at 125 wide there is room left over, at 187.5 the two meet in the middle.
        EXPECT_EQ(picker->leftPicker()->center().x, 375.0 / 4);
        EXPECT_EQ(picker->rightPicker()->center().x, 375.0 * 3 / 4);
        EXPECT_EQ(picker->leftPicker()->pickerView()->numberOfComponents(), c.wheels) << "hour, minute and any AM/PM";

        picker->setBeginTime_endTime("00:00", "23:59");
        // A failed ASSERT inside turn() leaves that function alone; the wrapper makes it stop this
        // test as well.
        ASSERT_NO_FATAL_FAILURE(turn(*picker->leftPicker(), 0, c.toHalfPastNineInTheEvening.hours));
        ASSERT_NO_FATAL_FAILURE(turn(*picker->leftPicker(), 1, 30));
        if (c.toHalfPastNineInTheEvening.halves) {
            ASSERT_NO_FATAL_FAILURE(turn(*picker->leftPicker(), 2, c.toHalfPastNineInTheEvening.halves));
        }
        EXPECT_EQ(picker->beginTime(), "21:30");
        EXPECT_EQ(picker->endTime(), "23:59") << "the other wheel keeps its time";
        // The end wheel back to before the start: taken as it is, over midnight.
        ASSERT_NO_FATAL_FAILURE(turn(*picker->rightPicker(), 0, c.toSixInTheMorning.hours));
        if (c.toSixInTheMorning.halves) {
            ASSERT_NO_FATAL_FAILURE(turn(*picker->rightPicker(), 2, c.toSixInTheMorning.halves));
        }
        EXPECT_EQ(picker->endTime(), "06:59");
        // Moving the end before the start must not push the start along or swap the two.
        EXPECT_EQ(picker->beginTime(), "21:30");
        // The window keeps its subviews, so the old picker has to leave before the next pass adds
        // one in the same place.
        picker->removeFromSuperview();
    }
}

TEST_F(CruiseTimePicker, GivenTextsAreKeptAndTheWheelsShowThem)
{
    ASSERT_NO_FATAL_FAILURE(show("en_GB"));
    struct Case {
        const char *begin, *end;
        const char *leftShows, *rightShows;
    };
    // The picker returns the texts exactly as given, even when they are no times: "25:99" and
    // "noon" come back unchanged while their wheels fall back to 00:00. Equal times are accepted
    // as well.
    const Case cases[] = {
        { "00:00", "23:59", "00:00", "23:59" },
        { "22:00", "06:00", "22:00", "06:00" },
        { "08:15", "08:15", "08:15", "08:15" },
        { "25:99", "noon", "00:00", "00:00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + "-" + c.end);
        picker->setBeginTime_endTime(c.begin, c.end);
        EXPECT_EQ(picker->beginTime(), c.begin);
        EXPECT_EQ(picker->endTime(), c.end);
        EXPECT_EQ(JVCameraTimePeriodPicker::textOfDate(picker->leftPicker()->date()), c.leftShows);
        EXPECT_EQ(JVCameraTimePeriodPicker::textOfDate(picker->rightPicker()->date()), c.rightShows);
    }
}

// The wheels sit on the dark sheet: clear behind, their digits white.
TEST_F(CruiseTimePicker, TheWheelsDrawWhiteDigitsOnTheSheet)
{
    show("en_GB");
    for (const auto& wheels : { picker->leftPicker(), picker->rightPicker() }) {
        ASSERT_TRUE(wheels);
        auto inner = wheels->pickerView();
        ASSERT_TRUE(inner->backgroundColor());
        EXPECT_TRUE(inner->backgroundColor()->isEqual(*UIColor::clearColor())) << "no white block behind the digits";
        // The centred row is the one in view, so its title, as the wheel's delegate gives it,
        // leads to the label really on screen.
        long row = inner->selectedRowInComponent(0);
        auto shown = inner->viewForRow_forComponent(row, 0);
        ASSERT_TRUE(shown);
        auto title = inner->delegate()->pickerView_titleForRow_forComponent(*inner, row, 0);
        ASSERT_TRUE(title);
        auto label = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithText(*title));
        ASSERT_TRUE(label);
        // The colour is read from the first character's attributes, because it comes with the
        // attributed title and not from the label's plain text colour.
        auto colour = label->attributedText().attributesAtIndex(0).foregroundColor;
        ASSERT_TRUE(colour) << "the title's own colour";
        EXPECT_TRUE(colour->isEqual(*UIColor::whiteColor()));
    }
}
