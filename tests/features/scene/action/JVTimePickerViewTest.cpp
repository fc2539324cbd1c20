// The bounded duration picker: the wheels its maximum gives, lower wheels
// that never offer a value past the maximum, and each pick told in seconds.

#include <gtest/gtest.h>

#include <vector>

#include "features/scene/action/JVTimePickerView.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Keeps the picks in order: the last entry is the latest pick, and an empty list means the
// delegate was never told.
class Picks : public JVTimePickerDelegate {
public:
    std::vector<std::int64_t> seconds;
    void timepicker_didSelectAtTime(JVTimePickerView&, std::int64_t value) override { seconds.push_back(value); }
};

// What a user's turn of a wheel to `row` does.
void turn(JVTimePickerView& view, long component, long row) { view.pickerView()->wheelSettled(component, row, true); }

std::vector<long> rowCounts(JVTimePickerView& view)
{
    // Asks the view itself, as the wheel would, so the counts follow the rows chosen at that
    // moment.
    std::vector<long> counts;
    for (long c = 0; c < view.componentNumber(); ++c)
        counts.push_back(view.pickerView_numberOfRowsInComponent(*view.pickerView(), c));
    return counts;
}

} // namespace

TEST(DurationPicker, TheMaximumChoosesTheWheelsAndTheirRows)
{
    struct Case {
        std::shared_ptr<JVTimePickerView> view;
        long columns;
        // Rows count from 0, so 45 needs 46 of them. 330 s is 5 min 30 s: minutes 0 to 5 and a
        // full wheel of seconds. 7230 s is 2 h 0 min 30 s, so hours 0 to 2. The lower wheels are
        // full because the upper ones stand at 0.
        std::vector<long> rows;
        double width;
    } cases[] = {
        { JVTimePickerView::initWithTime(45), 1, { 46 }, 200 },
        { JVTimePickerView::initWithTime(330), 2, { 6, 60 }, 150 },
        { JVTimePickerView::initWithTime(7230), 3, { 3, 60, 60 }, (JV_ScreenWidth() - 100) / 3 },
        { JVTimePickerView::initWithHour(0, 5, 30), 2, { 6, 60 }, 150 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.view->totalTime());
        EXPECT_EQ(c.view->componentNumber(), c.columns);
        EXPECT_EQ(rowCounts(*c.view), c.rows);
        EXPECT_EQ(c.view->pickerView_widthForComponent(*c.view->pickerView(), 0), c.width);
        EXPECT_EQ(c.view->pickerView_rowHeightForComponent(*c.view->pickerView(), 0), 40);
    }
    EXPECT_EQ(JVTimePickerView::initWithHour(0, 5, 30)->totalTime(), 330);
}

TEST(DurationPicker, AtTheMaximumTheLowerWheelsShrinkAndAPickIsLoweredToFit)
{
    auto picks = std::make_shared<Picks>();
    auto view = JVTimePickerView::initWithTime(330);
    view->setDelegate(picks);
    turn(*view, 1, 45);
    EXPECT_EQ(picks->seconds.back(), 45);
    // Minute 5 leaves 330 - 300 = 30 s, so the seconds wheel has rows 0 to 30.
    turn(*view, 0, 5);
    EXPECT_EQ(rowCounts(*view), (std::vector<long> { 6, 31 }));
    EXPECT_EQ(picks->seconds.back(), 330) << "45 s lowered to 30 at minute 5";
    // The lowered 30 stays although 45 would fit again: 2 * 60 + 30 = 150, not 165.
    turn(*view, 0, 2);
    EXPECT_EQ(rowCounts(*view), (std::vector<long> { 6, 60 }));
    EXPECT_EQ(picks->seconds.back(), 150);

    auto hours = JVTimePickerView::initWithTime(7230);
    hours->setDelegate(picks);
    turn(*hours, 1, 40);
    // Hour 2 takes 7200 of the 7230 s, which leaves minute 0 alone and the seconds 0 to 30. The
    // limit thus passes down through both lower wheels.
    turn(*hours, 0, 2);
    EXPECT_EQ(rowCounts(*hours), (std::vector<long> { 3, 1, 31 }));
    EXPECT_EQ(picks->seconds.back(), 7200) << "minute 40 lowered to 0 at hour 2";
    turn(*hours, 0, 1);
    EXPECT_EQ(rowCounts(*hours), (std::vector<long> { 3, 60, 60 })) << "a lower hour restores the wheels";
    // A sum of 0 shows that the 40 minutes did not come back with the full wheel, and that zero is
    // told like another pick.
    turn(*hours, 0, 0);
    EXPECT_EQ(picks->seconds.back(), 0) << "all wheels at zero";
}

TEST(DurationPicker, SelectingPastTheMaximumLeavesTheWheels)
{
    auto picks = std::make_shared<Picks>();
    auto view = JVTimePickerView::initWithTime(7230);
    view->setDelegate(picks);
    // 4500 s is 3600 + 900, so hour 1 and minute 15.
    view->selectAtTime(4500);
    const long h = view->pickerView()->selectedRowInComponent(0);
    const long m = view->pickerView()->selectedRowInComponent(1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 15);
    // One second too many is ignored, not lowered to 7230, which would have moved the wheels to
    // hour 2 and minute 0.
    view->selectAtTime(7231);
    EXPECT_EQ(view->pickerView()->selectedRowInComponent(0), h);
    EXPECT_EQ(view->pickerView()->selectedRowInComponent(1), m);
    EXPECT_TRUE(picks->seconds.empty()) << "a selection from code is not a pick";
}
