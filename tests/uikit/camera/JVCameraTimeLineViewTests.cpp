// The classic playback strip: period dictionaries become seconds of the
// shown day, dates go to the ruler, and the buttons pack from the left.

#include <vector>

#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controls/UIButton.h"
#include "tests/uikit/camera/CameraKitFixture.h"
#include "uikit/camera/timeline/JVCameraTimeLineView.h"

using namespace camera_kit_test;

namespace {

// 2024-03-10 00:00 UTC, the wall-clock day the periods are written in.
constexpr double kDay0 = 1710028800;

// start and end are given in seconds from the day's 00:00 and stored as dates. startTime and
// endTime are passed on as they come, so a test can give a number, a string or nothing.
Value period(double start, double end, Value startTime = {}, Value endTime = {})
{
    return Value::dict({ { "start", Value::date(kDay0 + start) }, { "end", Value::date(kDay0 + end) }, { "startTime", std::move(startTime) },
        { "endTime", std::move(endTime) } });
}

// The two selection messages are told apart by word, and their order is kept in one list. A
// missing start date is stored as -1, which no period used here has.
struct StripHeard : JVCameraTimeLineViewDelegate {
    std::vector<std::string> said;
    std::vector<double> starts;
    std::vector<const JVTimeLinePeriodMode*> periods;
    void timeLineViewDidPlayAction(JVCameraTimeLineView&) override { said.push_back("play"); }
    // Periods are kept as plain pointers, enough to check that the delegate was given the strip's
    // own object and not an equal copy.
    void timeLineViewDidMuteAction(JVCameraTimeLineView&) override { said.push_back("mute"); }
    void timeLineView_didSelectTimeInterval_startDate_stopDate(JVCameraTimeLineView&, double, std::optional<double> start,
        std::optional<double>) override
    {
        said.push_back("dates");
        starts.push_back(start.value_or(-1));
    }
    void timeLineView_didSelectTimeInterval_periodModel(JVCameraTimeLineView&, double, const std::shared_ptr<JVTimeLinePeriodMode>& p) override
    {
        said.push_back("period");
        periods.push_back(p.get());
    }
};

struct StripTest : CameraKitTest {
    void SetUp() override
    {
        CameraKitTest::SetUp();
        savedBundle = NSBundle::mainBundle();
        // The bundle is replaced before the strip is made, because the strip's zoom phases come
        // from it.
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
        strip = std::make_shared<JVCameraTimeLineView>(CGRect::make(0, 400, 375, 90));
        heard = std::make_shared<StripHeard>();
        strip->setDelegate(heard);
        window->addSubview(strip);
        strip->layoutIfNeeded();
    }
    void TearDown() override
    {
        // The strip goes while the test bundle is still in place; the saved bundle and the base
        // fixture follow.
        strip->removeFromSuperview();
        NSBundle::setMainBundle(savedBundle);
        CameraKitTest::TearDown();
    }
    std::shared_ptr<NSBundle> savedBundle;
    std::shared_ptr<JVCameraTimeLineView> strip;
    std::shared_ptr<StripHeard> heard;
};

} // namespace

TEST(ClassicPeriods, PeriodsInSecondsOfTheDay)
{
    struct Case {
        const char* name;
        double start, end;
        // Deliberately of mixed kinds. Numbers and numeric strings give their value, true gives 1,
        // and an empty value or "junk" gives 0.
        Value startTime, endTime;
        double startInterval, endInterval, startOrigin, endOrigin;
    };
    // The intervals come from the dates and the origins from startTime and endTime: the first
    // row's origin lies 28800 s before its start date and is still returned unchanged. Ends are
    // counted from the day of the start, so the next midnight is 86400, not 0, and 87000 stays
    // 87000.
    const Case cases[] = {
        { "midnight", 0, 60, Value(1710000000), Value(1710000060), 0, 60, 1710000000, 1710000060 },
        { "an hour in the morning", 8 * 3600, 9 * 3600 + 30, Value("1710057600"), Value("1710061230"), 28800, 32430, 1710057600, 1710061230 },
        { "last second of the day", 86399, 86400, Value(), Value("junk"), 86399, 86400, 0, 0 },
        { "past midnight ends after 86400", 86000, 87000, Value(1.5), Value(true), 86000, 87000, 1.5, 1 },
    };
    for (const auto& c : cases) {
        JVTimeLinePeriodMode mode(period(c.start, c.end, c.startTime, c.endTime));
        EXPECT_DOUBLE_EQ(mode.startTimeIntervalSinceTheDay(), c.startInterval) << c.name;
        EXPECT_DOUBLE_EQ(mode.endTimeIntervalSinceTheDay(), c.endInterval) << c.name;
        EXPECT_DOUBLE_EQ(mode.startTimeIntervalOrigin(), c.startOrigin) << c.name;
        EXPECT_DOUBLE_EQ(mode.endTimeIntervalOrigin(), c.endOrigin) << c.name;
        EXPECT_DOUBLE_EQ(mode.startDate(), kDay0 + c.start) << c.name;
    }
    EXPECT_DOUBLE_EQ(JVTimeLinePeriodMode::playbackDate_yyyyMMdd(kDay0 + 86399.9), kDay0);
    // The division into days has to round down. One second before 1970 belongs to the day that
    // starts at -86400; rounding towards zero would give 0.
    EXPECT_DOUBLE_EQ(JVTimeLinePeriodMode::playbackDate_yyyyMMdd(-1), -86400) << "before 1970 still the day's 00:00";
}

TEST_F(StripTest, SettingPeriodsSelectsTheFirstWithBothMessages)
{
    // Setting the periods is enough to select the first one, with no touch or further call. The
    // message with dates comes before the one with the period.
    strip->setTimePeriods(Value::array({ period(3600, 7200), period(9000, 9600) }));
    ASSERT_EQ(strip->periods().size(), 2u);
    EXPECT_EQ(heard->said, (std::vector<std::string> { "dates", "period" }));
    EXPECT_DOUBLE_EQ(heard->starts[0], kDay0 + 3600);
    EXPECT_EQ(heard->periods[0], strip->periods()[0].get());
    EXPECT_DOUBLE_EQ(strip->timeLineView()->currentTime(), 3600);
    EXPECT_EQ(strip->timeLineView()->currentPhase(), 2) << "the bundle's phases, from phase 2";
    // The strip starts in phase 2, so the bundle has to supply more than two phases for that one
    // to exist.
    EXPECT_GT(strip->timeLineView()->zoomPhaseModes().size(), 2u);
}

TEST_F(StripTest, SetTimeIgnoresTheEpochAndOtherwiseSetsSecondsOfTheDay)
{
    // Takes a full date and passes on the seconds of its day, here 5000. Zero counts as no time,
    // so the ruler stays where it was instead of jumping to 00:00.
    strip->setTime(kDay0 + 5000);
    EXPECT_DOUBLE_EQ(strip->timeLineView()->currentTime(), 5000);
    strip->setTime(0);
    EXPECT_DOUBLE_EQ(strip->timeLineView()->currentTime(), 5000);
}

TEST_F(StripTest, HiddenButtonsLeaveTheOthersPackedFromTheLeft)
{
    // Each button takes 55 points. Sound stands first and play second, so hiding sound moves play
    // from 55 to 0 and halves the container; with both hidden its width is 0.
    EXPECT_EQ(strip->buttonContainer()->frame().size.width, 110);
    strip->hideSoundButton(true);
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->playButton()->frame().origin.x, 0);
    EXPECT_EQ(strip->buttonContainer()->frame().size.width, 55);
    strip->hidePlayButton(true);
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->buttonContainer()->frame().size.width, 0);
    // Showing both again must bring back the first arrangement, sound at 0 and play at 55, so
    // hiding leaves no lasting change in the order.
    strip->hideSoundButton(false);
    strip->hidePlayButton(false);
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->soundButton()->frame().origin.x, 0);
    EXPECT_EQ(strip->playButton()->frame().origin.x, 55);
    EXPECT_EQ(strip->buttonContainer()->frame().size.width, 110);
}

TEST_F(StripTest, TheButtonsReportAndShowTheirStates)
{
    // The actions are sent straight to the buttons, so this checks their wiring to the delegate
    // without depending on layout or touch handling.
    strip->playButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    strip->soundButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(heard->said, (std::vector<std::string> { "play", "mute" }));
    // Opposite values show that each setter changes its own state and that the two are not mixed
    // up.
    strip->setPaused(true);
    strip->setMuted(false);
    EXPECT_TRUE(strip->paused());
    EXPECT_FALSE(strip->muted());
}

TEST_F(StripTest, TheStripPictured)
{
    strip->timeLineView()->rulerLayer()->setContentsScale(1);
    strip->setTimePeriods(Value::array({ period(36000, 37800), period(38400, 40000) }));
    // The time is set after the periods, since setting those selects the first one and would move
    // the ruler to 36000. 37900 lies in the gap between the two periods.
    strip->setTime(kDay0 + 37900);
    strip->setPaused(false);
    strip->setMuted(true);
    strip->layoutIfNeeded();
    // The ruler's drawing is landed after the last layout and before the snapshot, so the picture
    // holds the final time and periods.
    landDrawings({ strip->timeLineView()->rulerLayer() });
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*strip, 1), kReferences, "classic_strip_dark"));
}
