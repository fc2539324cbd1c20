// The ruler time line: zoom phases from the property list, the pinch that
// walks them, inertia that decays by 0.9 a frame, the animated seek and the
// selection that moves on to the next recording.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/uikit/camera/CameraKitFixture.h"
#include "uikit/camera/timeline/JVTimeLineView.h"

using namespace camera_kit_test;

namespace {

// Only the seconds per tick and the spacing limits vary between the test phases. The fixed values
// are mark heights of 4 and 8 and six ticks to a unit.
JVTimeLineZoomPhaseMode phase(std::int64_t secs, double minSpacing, double maxSpacing)
{
    return { 4, 8, secs, 6, minSpacing, maxSpacing };
}

// Finest first: 1 s, 10 s and 60 s a tick.
std::vector<JVTimeLineZoomPhaseMode> threePhases() { return { phase(1, 2, 12), phase(10, 2, 20), phase(60, 3.3, 12) }; }

// Records what the ruler reports to its delegate, in order. Tests clear a list just before the
// step they examine, so that a count such as one selection covers that step alone.
struct RulerHeard : JVTimeLineViewDelegate {
    struct Selection {
        double time;
        // Used only to tell which recording was meant, and null when none was. It does not keep
        // the recording alive, so a test that compares it holds the recording itself.
        const JVTimeLineViewSourceModeType* source;
    };
    std::vector<Selection> selections;
    std::vector<double> scrolls;
    std::vector<bool> ends;
    int begins = 0;
    void timeLineViewWillBeginDragging(JVTimeLineView&) override { ++begins; }
    void timeLineViewDidEndDragging_willDecelerate(JVTimeLineView&, bool d) override { ends.push_back(d); }
    void timeLineView_didScrollToTimeInterval(JVTimeLineView&, double t) override { scrolls.push_back(t); }
    void timeLineView_didSelectTimeInterval_inSource(JVTimeLineView&, double t, const std::shared_ptr<JVTimeLineViewSourceModeType>& s) override
    {
        selections.push_back({ t, s.get() });
    }
};

struct RulerTest : CameraKitTest {
    void SetUp() override
    {
        CameraKitTest::SetUp();
        // The ruler covers y from 300 to 380 in the window. The touches below at y = 340 therefore
        // land on its middle line, and x = 187 is next to the pointer.
        ruler = std::make_shared<JVTimeLineView>(CGRect::make(0, 300, 375, 80));
        heard = std::make_shared<RulerHeard>();
        ruler->setDelegate(heard);
        window->addSubview(ruler);
        ruler->layoutIfNeeded();
    }
    void TearDown() override
    {
        ruler->removeFromSuperview();
        CameraKitTest::TearDown();
    }
    // One call is one zoom step. The recognizer is made by hand and passed straight to the
    // handler, so no touches are involved; the scale only gives the direction, above 1 in and
    // otherwise out.
    void pinchOnce(double scale)
    {
        auto pinch = std::make_shared<UIPinchGestureRecognizer>();
        pinch->setScale(scale);
        ruler->handlePinch(*pinch);
    }
    std::shared_ptr<JVTimeLineView> ruler;
    std::shared_ptr<RulerHeard> heard;
};

} // namespace

TEST(TimeLineZoomPhases, LaterEntriesStartFromTheFirstAndBadFilesGiveNone)
{
    testsupport::TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) {
        auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    };
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)";
    // The first entry gives all six values, one of them as text. The second gives only the seconds
    // per tick and the third is no dictionary, so both show what is taken over from the first.
    auto good = write("good.plist", head + R"(<array><dict>
        <key>smallScaleMarkHeight</key><real>4</real><key>largeScaleMarkHeight</key><real>9.5</real>
        <key>timeIntervalPerScale</key><integer>10</integer><key>numberOfScalesPerUnit</key><integer>6</integer>
        <key>minScaleMarkSpacing</key><real>3</real><key>maxScaleMarkSpacing</key><string>10</string></dict>
        <dict><key>timeIntervalPerScale</key><integer>60</integer></dict>
        <string>not a phase</string></array></plist>)");
    auto phases = JVTimeLineZoomPhaseMode::zoomPhaseModesWithConfigFile(good);
    ASSERT_EQ(phases.size(), 3u);
    EXPECT_EQ(phases[0], (JVTimeLineZoomPhaseMode { 4, 9.5, 10, 6, 3, 10 })) << "a number text reads as its number";
    JVTimeLineZoomPhaseMode second = phases[0];
    second.timeIntervalPerScale = 60;
    EXPECT_EQ(phases[1], second);
    EXPECT_EQ(phases[2], phases[0]) << "an entry that is not a dictionary copies the first unchanged";

    // Here the first entry itself is incomplete, so there is nothing to fall back on for the other
    // five values.
    auto partial = JVTimeLineZoomPhaseMode::zoomPhaseModesWithConfigFile(
        write("partial.plist", head + "<array><dict><key>timeIntervalPerScale</key><integer>5</integer></dict></array></plist>"));
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0], (JVTimeLineZoomPhaseMode { 0, 0, 5, 0, 0, 0 })) << "keys missing everywhere are 0";

    // Four ways to fail: a dictionary where the list should be, text that is no property list, an
    // empty list and a file that does not exist. Each gives an empty result, so a caller has a
    // single case to handle.
    for (const auto& bad : { write("dict.plist", head + "<dict><key>a</key><integer>1</integer></dict></plist>"),
             write("junk.plist", "<<<not a list"), write("empty.plist", head + "<array/></plist>"), (dir / std::string("missing.plist")).string() })
        EXPECT_TRUE(JVTimeLineZoomPhaseMode::zoomPhaseModesWithConfigFile(bad).empty()) << bad;
}

TEST_F(RulerTest, BuiltInValuesStayWithoutPhasesOrWithAnIndexOutside)
{
    // Index 0 goes with an empty list, while 3 and -1 lie just outside a list of three. All must
    // leave the built-in scale untouched.
    for (long index : { 0L, 3L, -1L }) {
        ruler->setZoomPhaseModes_initialIndex(index == 0 ? std::vector<JVTimeLineZoomPhaseMode> {} : threePhases(), index);
        EXPECT_EQ(ruler->timeIntervalPerScale(), 10);
        EXPECT_EQ(ruler->numberOfScalesPerUnit(), 6);
        EXPECT_DOUBLE_EQ(ruler->scaleMarksSpacing(), 10);
        // A day has 86400 / 10 = 8640 ticks, and at 10 points each the ruler is 86400 points long.
        // With the built-in values one point is thus one second.
        EXPECT_DOUBLE_EQ(ruler->rulerLength(), 86400);
        EXPECT_DOUBLE_EQ(ruler->maxMarksNum(), 8640);
    }
}

TEST_F(RulerTest, ThePinchChoosesThePhaseAtTheSpacingLimits)
{
    struct Case {
        const char* name;
        long phase;
        double spacing; // reached by pinching from the phase's own spacing
        double scale;
        long phaseAfter;
        double spacingAfter;
        std::int64_t secondsPerTick;
    };
    // The float 0.15f widened to a double is not quite 0.15, so the expected spacings are built
    // from the same value.
    const double step = double(0.15f);
    const Case cases[] = {
        { "out inside a phase", 1, 10, 0.5, 1, 10 - step, 10 },
        { "in inside a phase", 1, 10, 1.5, 1, 10 + step, 10 },
        { "scale 1 counts as out", 1, 10, 1.0, 1, 10 - step, 10 },
        { "out at the minimum: coarser phase at its maximum", 1, 2, 0.5, 2, 12, 60 },
        { "in at the maximum: finer phase at its minimum", 1, 20, 1.5, 0, 2, 1 },
        { "out at the coarsest minimum: nothing", 2, 3.3, 0.5, 2, 3.3, 60 },
        { "in at the finest maximum: nothing", 0, 12, 1.5, 0, 12, 1 },
    };
    for (const auto& c : cases) {
        // The walk goes down first and then up, because the spacing a phase starts with may lie on
        // either side of the wanted one. A thousand steps cover 150 points, far more than the
        // range of these phases, so the guard only ends a walk that is stuck.
        ruler->setZoomPhaseModes_initialIndex(threePhases(), c.phase);
        // Walk the spacing to the case's start with single steps; a limit
        // is reached exactly, by the clamp.
        for (int guard = 0; guard < 1000 && ruler->scaleMarksSpacing() > c.spacing + 1e-9; ++guard)
            pinchOnce(0.5);
        for (int guard = 0; guard < 1000 && ruler->scaleMarksSpacing() < c.spacing - 1e-9; ++guard)
            pinchOnce(1.5);
        // A step too many at a limit would have moved on to the next phase, and the case would
        // then start from the wrong place.
        ASSERT_EQ(ruler->currentPhase(), c.phase) << c.name;
        double before = ruler->scaleMarksSpacing();
        ruler->setCurrentTime_animated(30000, false);
        pinchOnce(c.scale);
        EXPECT_EQ(ruler->currentPhase(), c.phaseAfter) << c.name;
        // The walk ends within one step of the wanted spacing, hence a tolerance just above 0.15.
        // Where nothing should change, the spacing measured before the pinch is the one to compare
        // with.
        EXPECT_NEAR(ruler->scaleMarksSpacing(), c.spacingAfter == c.spacing ? before : c.spacingAfter, 0.16) << c.name;
        EXPECT_EQ(ruler->timeIntervalPerScale(), c.secondsPerTick) << c.name;
        // The offset has to be worked out again when the spacing changes. With 10 seconds a tick,
        // 30000 s is tick 3000, which lies at 30000 points for a spacing of 10 but at about 29550
        // for 9.85.
        EXPECT_NEAR(ruler->currentTime(), 30000, 1e-6) << c.name << ": the time under the pointer stays";
        // The day's length follows the new phase: at 60 seconds a tick there are 1440 ticks, and
        // 12 points each make 17280.
        EXPECT_DOUBLE_EQ(ruler->rulerLength(), ruler->scaleMarksSpacing() * double(86400 / c.secondsPerTick)) << c.name;
    }
}

TEST_F(RulerTest, AFlingKeepsNineTenthsOfItsSpeedEachFrameAndStopsAtTheEndOfTheDay)
{
    // One recording covers the whole day, so wherever the fling comes to rest there is something
    // to select.
    ruler->setSourceModes({ std::make_shared<JVTimeLineSlice>(0, 86400) });
    ruler->setCurrentTime_animated(40000, false);
    ASSERT_TRUE(UITestDriver::drag({ 300, 340 }, { 100, 340 }, 4, 0.05));
    ASSERT_EQ(heard->ends, (std::vector<bool> { true })) << "a quick drag decelerates";
    ASSERT_TRUE(ruler->isMoving());
    double v = ruler->velocity();
    ASSERT_GT(v, 10);
    // Each frame moves by v/60 and keeps 0.9 of the speed.
    for (int frame = 0; frame < 5; ++frame) {
        double before = ruler->offsetX();
        // Time moves in slices of 2 ms until the speed changes, which marks exactly one frame. At
        // a speed of 600 that frame moves the ruler by 10 points and leaves a speed of 540. The
        // guard gives up after 0.2 s.
        for (int guard = 0; guard < 100 && ruler->velocity() == v; ++guard)
            clock->advance(0.002);
        EXPECT_NEAR(ruler->offsetX() - before, v / 60, 1e-6) << "frame " << frame;
        EXPECT_NEAR(ruler->velocity(), v * 0.9, 1e-6) << "frame " << frame;
        v = ruler->velocity();
    }
    heard->selections.clear();
    clock->advance(3);
    EXPECT_FALSE(ruler->isMoving());
    EXPECT_EQ(heard->selections.size(), 1u) << "the selection follows once the ruler rests";

    // A fling at the end of the day is clamped there and ends.
    ruler->setCurrentTime_animated(86390, false);
    ASSERT_TRUE(UITestDriver::drag({ 300, 340 }, { 60, 340 }, 4, 0.05));
    clock->advance(2);
    EXPECT_DOUBLE_EQ(ruler->offsetX(), ruler->rulerLength());
    EXPECT_FALSE(ruler->isMoving());
}

TEST_F(RulerTest, AnAnimatedSeekTakesAboutTwentyFramesAndBackwardsJumps)
{
    ruler->setCurrentTime_animated(1000, false);
    heard->selections.clear();
    // At one point a second this is 2000 points ahead, so about twenty frames make some 100 points
    // a frame on average.
    ruler->setCurrentTime_animated(3000, true);
    EXPECT_TRUE(ruler->isMoving());
    int frames = 0;
    // The limit of 100 frames keeps a seek that never ends from hanging the test; the upper bound
    // below then reports it.
    while (ruler->isMoving() && frames < 100) {
        clock->advance(1.0 / 60);
        ++frames;
    }
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 23);
    // The tolerance is 10 seconds, one tick of the built-in scale.
    EXPECT_NEAR(ruler->currentTime(), 3000, 10);
    EXPECT_EQ(heard->selections.size(), 1u);

    heard->selections.clear();
    ruler->setCurrentTime_animated(500, true);
    EXPECT_FALSE(ruler->isMoving()) << "behind the offset: at once";
    EXPECT_NEAR(ruler->currentTime(), 500, 10);
    EXPECT_EQ(heard->selections.size(), 1u);
    ruler->setCurrentTime_animated(503, true);
    EXPECT_FALSE(ruler->isMoving()) << "less than 5 points ahead: at once";
}

TEST_F(RulerTest, SettingRecordingsSelectsTheFirstAndARestBetweenTwoMovesToTheLater)
{
    // Without recordings nothing is selected, but the delegate still hears of a scroll to 0.
    ruler->setSourceModes({});
    EXPECT_TRUE(heard->selections.empty());
    EXPECT_EQ(heard->scrolls.back(), 0);

    auto a = std::make_shared<JVTimeLineSlice>(3600, 7200), b = std::make_shared<JVTimeLineSlice>(10000, 12000);
    ruler->setSourceModes({ a, b });
    ASSERT_EQ(heard->selections.size(), 1u);
    EXPECT_EQ(heard->selections[0].source, a.get());
    EXPECT_DOUBLE_EQ(ruler->currentTime(), 3600);

    struct Case {
        double rest;
        double time;
        const JVTimeLineViewSourceModeType* source;
    };
    // 5000 lies inside the first recording, and 7200 is its end, which still counts as inside.
    // 8000 falls in the gap, so the time moves on to 10000, where the second one starts. After the
    // last recording the time stays and the source is null.
    for (auto c : { Case { 5000, 5000, a.get() }, Case { 7200, 7200, a.get() }, Case { 8000, 10000, b.get() }, Case { 20000, 20000, nullptr } }) {
        heard->selections.clear();
        ruler->setCurrentTime_animated(c.rest, false);
        // Stands for the moment the ruler comes to rest. The seek and this call together must give
        // exactly one selection.
        ruler->contentViewDidEndScrolling();
        ASSERT_EQ(heard->selections.size(), 1u) << c.rest;
        EXPECT_DOUBLE_EQ(heard->selections[0].time, c.time) << c.rest;
        EXPECT_EQ(heard->selections[0].source, c.source) << c.rest;
    }
}

TEST_F(RulerTest, LabelsDoNotWrapAtMidnight)
{
    struct Case {
        std::int64_t seconds;
        bool h24;
        const char* text;
    };
    // 86400 is the label at the ruler's right end, so it reads 24:00 and not 00:00. On the 12 hour
    // clock 50400 s is 14 h and reads 02:00, while 12 stays 12. Seconds are dropped without
    // rounding, so 59 gives 00:00.
    for (auto c : { Case { 0, true, "00:00" }, Case { 86400, true, "24:00" }, Case { 86400, false, "12:00" }, Case { 45000, true, "12:30" },
             Case { 45000, false, "12:30" }, Case { 50400, false, "02:00" }, Case { 59, true, "00:00" } })
        EXPECT_EQ(jv_timeLineLabelText(c.seconds, c.h24), c.text) << c.seconds;
}

TEST_F(RulerTest, ThePointerStaysInTheMiddleInTheTintAndTheLabelsFontCanBeChanged)
{
    auto pointer = ruler->timePointerView();
    ASSERT_TRUE(pointer);
    // The pointer is 2 points wide, so it starts 1 point left of the middle: 187.5 - 1 = 186.5,
    // and 149 once the width is 300.
    EXPECT_EQ(pointer->frame(), CGRect::make(375 / 2.0 - 1, 0, 2, 80));
    ruler->setFrame(CGRect::make(0, 300, 300, 60));
    ruler->layoutIfNeeded();
    EXPECT_EQ(pointer->frame(), CGRect::make(149, 0, 2, 60)) << "it follows a new size";
    ruler->setTintColor(UIColor::redColor());
    EXPECT_EQ(pointer->backgroundColor(), UIColor::redColor());

    EXPECT_EQ(ruler->timeStringFont()->pointSize(), 10) << "labels start at the system font of 10";
    ruler->setTimeStringFont(UIFont::systemFontOfSize(14));
    EXPECT_EQ(ruler->timeStringFont()->pointSize(), 14);
    ruler->setTimeStringFont(nullptr);
    EXPECT_EQ(ruler->timeStringFont()->pointSize(), 10) << "no font falls back to the default";
}

TEST_F(RulerTest, TheRulerPictured)
{
    ruler->removeFromSuperview();
    auto drawn = std::make_shared<JVTimeLineView>(CGRect::make(0, 0, 320, 70));
    // The same scale as the snapshot below, so that one pixel of the layer is one pixel of the
    // picture.
    drawn->rulerLayer()->setContentsScale(1);
    drawn->setZoomPhaseModes_initialIndex(threePhases(), 2);
    drawn->setTopInset(21);
    drawn->setSourceModes({ std::make_shared<JVTimeLineSlice>(36000, 37800), std::make_shared<JVTimeLineSlice>(38400, 40000) });
    // 37900 lies in the gap between the two recordings, so the picture has a block on either side
    // of the pointer.
    drawn->setCurrentTime_animated(37900, false);
    // Called once for each colour scheme. The same ruler goes into a new holder each time, so the
    // background set between the two calls affects only the second picture.
    auto place = [&](UIColorPtr tint, UIColorPtr blocks) {
        drawn->setTintColor(std::move(tint));
        drawn->setSourceColor(std::move(blocks));
        auto holder = std::make_shared<UIView>(CGRect::make(0, 0, 320, 70));
        holder->addSubview(drawn);
        window->addSubview(holder);
        holder->layoutIfNeeded();
        // The ruler layer's drawing has to be in place before the snapshot, and it needs the size
        // that the layout just above gives it.
        landDrawings({ drawn->rulerLayer() });
        auto image = ViewRenderer::snapshot(*holder, 1);
        holder->removeFromSuperview();
        return image;
    };
    EXPECT_TRUE(testsupport::matchesReference(place(UIColor::whiteColor(), UIColor::colorWithWhite(1, 0.1)), kReferences, "ruler_dark"));
    drawn->setBackgroundColor(JV_HexColor(0xF5F6FA));
    EXPECT_TRUE(testsupport::matchesReference(place(JV_HexColor(0x303030), JV_HexAlphaColor(0x4083FF, 0.2)), kReferences, "ruler_light"));
}

TEST_F(RulerTest, APhaseOfZerosStillLeavesAFiniteRuler)
{
    // Zeros for the seconds and the ticks per unit are raised to 1, as the ruler divides the day
    // by them. The second phase has limits of -4 and 0, which cannot serve as spacings either.
    ruler->setZoomPhaseModes_initialIndex({ JVTimeLineZoomPhaseMode {}, phase(60, -4, 0) }, 0);
    EXPECT_EQ(ruler->timeIntervalPerScale(), 1);
    EXPECT_EQ(ruler->numberOfScalesPerUnit(), 1);
    // Up to 200 steps of 0.15 are 30 points, enough to run into the lower limit of both phases;
    // the spacing must still not fall below 0.5.
    for (int i = 0; i < 200; ++i)
        pinchOnce(0.5);
    EXPECT_GE(ruler->scaleMarksSpacing(), 0.5);
    EXPECT_EQ(ruler->currentPhase(), 1);
    // Far beyond any ruler length, so the offset is clamped to the end and the time comes out as
    // 86400.
    ruler->setOffsetX(1e9);
    EXPECT_TRUE(std::isfinite(ruler->currentTime()));
    EXPECT_NEAR(ruler->currentTime(), 86400, 1e-6);
    ruler->contentViewDidEndScrolling();
}

TEST_F(RulerTest, ATouchStopsAFlingQuietlyAndItsLiftSelects)
{
    ruler->setSourceModes({ std::make_shared<JVTimeLineSlice>(0, 86400) });
    ruler->setCurrentTime_animated(40000, false);
    ASSERT_TRUE(UITestDriver::drag({ 300, 340 }, { 100, 340 }, 4, 0.05));
    ASSERT_TRUE(ruler->isMoving());
    clock->advance(0.1);
    // The drag has already reported an end with deceleration. Clearing it leaves only what the new
    // touch causes.
    heard->selections.clear();
    heard->ends.clear();
    auto touch = UITestDriver::touchDown({ 187, 340 });
    ASSERT_TRUE(touch);
    EXPECT_FALSE(ruler->isMoving());
    EXPECT_EQ(ruler->velocity(), 0);
    EXPECT_TRUE(heard->selections.empty()) << "stopped without a word";
    double stoppedAt = ruler->offsetX();
    // The finger still rests on the ruler for this half second, and the stopped fling must not
    // take up again.
    clock->advance(0.5);
    EXPECT_EQ(ruler->offsetX(), stoppedAt);
    UITestDriver::touchUp(*touch);
    EXPECT_EQ(heard->selections.size(), 1u);
    // The lift ends a touch that did not move, so it is reported without deceleration and the
    // selection comes at once.
    EXPECT_EQ(heard->ends, (std::vector<bool> { false }));
}

TEST_F(RulerTest, AFingerPinchZoomsStepByStepKeepingTheTimeUnderThePointer)
{
    ruler->setZoomPhaseModes_initialIndex(threePhases(), 1);
    ruler->setCurrentTime_animated(30000, false);
    double before = ruler->scaleMarksSpacing();
    // The fingers close from 200 to 80 points apart in 12 moves, centred next to the pointer.
    ASSERT_TRUE(UITestDriver::pinch({ 187, 340 }, 200, 80, 12, 0.3));
    double after = ruler->scaleMarksSpacing();
    EXPECT_LT(after, before) << "pinching in zooms out";
    double steps = (before - after) / double(0.15f);
    EXPECT_NEAR(steps, std::round(steps), 1e-6) << "whole steps of 0.15 points, one per event";
    // Two of the 12 moves may pass without a step. Even all 12 would change the spacing by only
    // 1.8 points.
    EXPECT_GE(steps, 10);
    EXPECT_NEAR(ruler->currentTime(), 30000, 1e-6);
    EXPECT_EQ(ruler->currentPhase(), 1);
    ASSERT_TRUE(UITestDriver::pinch({ 187, 340 }, 80, 200, 12, 0.3));
    EXPECT_GT(ruler->scaleMarksSpacing(), after);
}
