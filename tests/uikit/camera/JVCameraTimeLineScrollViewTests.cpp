// The scrolling time bar: its binary search, the selection one second after
// a drag (platform clock), the day edges, the one-step pinch and its marks.

#include <vector>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/camera/CameraKitFixture.h"
#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"

using namespace camera_kit_test;

namespace {

// Builds recordings from pairs of start and stop, both in seconds of the day. The callers list
// them in ascending order, as the binary search needs.
JVCameraTimeLineSources slices(std::initializer_list<std::pair<double, double>> spans)
{
    JVCameraTimeLineSources out;
    for (auto [a, b] : spans)
        out.push_back(std::make_shared<JVTimeLineSlice>(a, b));
    return out;
}

// 1,000 recordings of 60 s, one every 86 s, from 00:00.
JVCameraTimeLineSources thousand()
{
    // Each recording is followed by a gap of 26 s. The last one runs from 85914 to 85974, which
    // leaves 426 s without a recording at the end of the day.
    JVCameraTimeLineSources out;
    for (int i = 0; i < 1000; ++i)
        out.push_back(std::make_shared<JVTimeLineSlice>(i * 86.0, i * 86.0 + 60));
    return out;
}

// Drag and day messages share one list so that their order can be checked; selections and pinch
// steps have lists of their own.
struct BarHeard : JVCameraTimeLineScrollViewDelegate {
    struct Selection {
        double time;
        // Kept as a plain pointer to compare identity with the list the test passed in; null means
        // that no recording was selected. It owns nothing, so the test's list must outlive the
        // comparison.
        const JVCameraTimeLineViewSource* source;
    };
    std::vector<Selection> selections;
    std::vector<std::string> events;
    std::vector<long> pinches;
    void timeLineViewWillBeginDraging(JVCameraTimeLineScrollView&) override { events.push_back("begin"); }
    void timeLineViewDidEndDraging(JVCameraTimeLineScrollView&) override { events.push_back("end"); }
    void timeLineView_didEndScrollingAtTime_inSource(JVCameraTimeLineScrollView&, double t,
        const std::shared_ptr<JVCameraTimeLineViewSource>& s) override
    {
        selections.push_back({ t, s.get() });
    }
    void timeLineViewNeedPreviousDaySources(JVCameraTimeLineScrollView&) override { events.push_back("previous day"); }
    void timeLineViewNeedNextDaySources(JVCameraTimeLineScrollView&) override { events.push_back("next day"); }
    void timeLineView_pinchedWithSecsPreUnit(JVCameraTimeLineScrollView&, long secs) override { pinches.push_back(secs); }
};

struct TimeBarTest : CameraKitTest {
    void SetUp() override
    {
        CameraKitTest::SetUp();
        // The bar covers y 100 to 160, so gestures at y 130 run along its middle. The marker is at
        // the centre, x 187.5.
        bar = std::make_shared<JVCameraTimeLineScrollView>(CGRect::make(0, 100, 375, 60));
        bar->setSpacePerUnit(60);
        heard = std::make_shared<BarHeard>();
        bar->setDelegate(heard);
        window->addSubview(bar);
        bar->layoutIfNeeded();
    }
    void TearDown() override
    {
        bar->removeFromSuperview();
        CameraKitTest::TearDown();
    }
    std::shared_ptr<JVCameraTimeLineScrollView> bar;
    std::shared_ptr<BarHeard> heard;
};

} // namespace

TEST_F(TimeBarTest, BinarySearchFindsTheRecordingOrTheNextOneAcrossTheDay)
{
    struct Case {
        const char* name;
        JVCameraTimeLineSources list;
        double t;
        // For a hit, the recording's index; for a miss, the index of the first recording that
        // starts later. That is the count when none follows, and 0 for an empty list.
        std::int64_t index;
        bool found;
    };
    auto big = thousand();
    // Both ends belong to a recording. In the long list 43070 falls behind recording 500, which
    // ends at 43060, so the search gives 501, not found. Half a second before recording 777 starts
    // gives 777, also not found.
    const Case cases[] = {
        { "no recordings", {}, 0, 0, false },
        { "no recordings, end of day", {}, 86400, 0, false },
        { "a start belongs to its recording", slices({ { 0, 10 }, { 100, 200 } }), 100, 1, true },
        { "a stop belongs to its recording", slices({ { 0, 10 }, { 100, 200 } }), 10, 0, true },
        { "between two: the later one", slices({ { 0, 10 }, { 100, 200 } }), 50, 1, false },
        { "after the last: the count", slices({ { 0, 10 }, { 100, 200 } }), 86400, 2, false },
        { "before the first", slices({ { 3600, 3700 } }), 0, 0, false },
        { "1,000: 00:00 is the first's start", big, 0, 0, true },
        { "1,000: the last's stop", big, 999 * 86.0 + 60, 999, true },
        { "1,000: a gap in the middle", big, 500 * 86.0 + 70, 501, false },
        { "1,000: past the last, end of day", big, 86400, 1000, false },
        { "1,000: just before a start", big, 777 * 86.0 - 0.5, 777, false },
    };
    for (const auto& c : cases) {
        bar->setSourceModels(c.list);
        // The bounds are inclusive. The size is made signed before 1 is taken off, so an empty
        // list searches from 0 to -1 instead of wrapping to a huge number.
        auto r = bar->indexForTime(c.t, 0, std::int64_t(c.list.size()) - 1);
        EXPECT_EQ(r.index, c.index) << c.name;
        EXPECT_EQ(r.found, c.found) << c.name;
    }
}

TEST_F(TimeBarTest, TheScrollEndSelectionAtDayEdgesWithAndWithoutAttaching)
{
    auto two = slices({ { 0, 600 }, { 43200, 86400 } });
    auto big = thousand();
    struct Case {
        const char* name;
        // Points at a list declared before the table, so the thousand recordings are not copied
        // into each case; the lists must stay alive while the cases run.
        const JVCameraTimeLineSources* list;
        double t;
        bool attach;
        double time;
        long index; // -1: no recording
    };
    const JVCameraTimeLineSources none;
    // Attaching looks forward to the next start: 319 lies just behind recording 3, which stops at
    // 318, and becomes 344, the start of recording 4. At 86399 nothing follows, so the time is
    // reported unchanged and without a recording.
    const Case cases[] = {
        { "empty day at 00:00", &none, 0, true, 0, -1 },
        { "empty day at 24:00", &none, 86400, true, 86400, -1 },
        { "00:00 inside the first", &two, 0, true, 0, 0 },
        { "24:00 is the last's stop", &two, 86400, true, 86400, 1 },
        { "a gap attaches to the later start", &two, 1000, true, 43200, 1 },
        { "a gap without attaching", &two, 1000, false, 1000, -1 },
        { "1,000: after the last", &big, 86399, true, 86399, -1 },
        { "1,000: a gap attaches", &big, 86.0 * 3 + 61, true, 86.0 * 4, 4 },
        { "1,000: 00:00", &big, 0, false, 0, 0 },
    };
    for (const auto& c : cases) {
        bar->setSourceModels(*c.list);
        bar->setIsAutoAttach(c.attach);
        bar->setCurrentTime(c.t);
        // Cleared after the setup calls and right before the trigger, so the count of one covers
        // the trigger alone. The trigger selects at once, without the second's wait that follows a
        // drag.
        heard->selections.clear();
        bar->triggerScrollEndedSelection();
        ASSERT_EQ(heard->selections.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(heard->selections[0].time, c.time) << c.name;
        EXPECT_EQ(heard->selections[0].source, c.index < 0 ? nullptr : (*c.list)[std::size_t(c.index)].get()) << c.name;
        // An attached time goes to the delegate, while the bar keeps the time it was set to: with
        // 1000 attached to 43200, currentTime() is still 1000.
        EXPECT_DOUBLE_EQ(bar->currentTime(), std::min(c.t, 86400.0)) << c.name << ": the bar does not move itself";
    }
}

TEST_F(TimeBarTest, ADragSelectsOneSecondAfterItEndsAndASecondDragPutsItOff)
{
    // One recording fills the day, so any time the drags reach lies inside it. Attaching then has
    // no gap to jump over, and the selected time must equal the bar's own.
    bar->setSourceModels(slices({ { 0, 86400 } }));
    bar->setCurrentTime(3600);
    ASSERT_TRUE(UITestDriver::drag({ 250, 130 }, { 150, 130 }));
    EXPECT_EQ(heard->events.front(), "begin");
    EXPECT_EQ(heard->events.back(), "end");
    EXPECT_GT(bar->currentTime(), 3600) << "dragging left moves to later times";
    clock->advance(0.5);
    ASSERT_TRUE(UITestDriver::drag({ 250, 130 }, { 200, 130 }));
    // By now at least 1.4 s have passed since the first drag, so its selection would have arrived
    // had it not been cancelled. The second drag is at 0.9 s and becomes due within the next 0.2
    // s.
    clock->advance(0.9);
    EXPECT_TRUE(heard->selections.empty()) << "the first drag's selection was cancelled, the second's is not due";
    clock->advance(0.2);
    ASSERT_EQ(heard->selections.size(), 1u);
    EXPECT_DOUBLE_EQ(heard->selections[0].time, bar->currentTime());
    // The wait is a single shot: five more seconds bring no second selection.
    clock->advance(5);
    EXPECT_EQ(heard->selections.size(), 1u);
}

TEST_F(TimeBarTest, DraggingPastTheDayEitherStopsAtTheLimitOrAsksForTheNeighbouringDay)
{
    struct Case {
        bool limit;
        double from, to;
        // A negative value is a marker, not a position: it chooses the check for a jump to the
        // other end of the day.
        double offset;
        const char* request;
    };
    // Dragging right moves to earlier times; at 00:00 the bar is at offset 0.
    for (auto c : { Case { false, 100, 300, -1, "previous day" }, Case { true, 100, 300, 0, nullptr } }) {
        heard->events.clear();
        // With the limit off, a drag past 00:00 moves on into the previous day; with it on, the
        // bar stays at offset 0 and asks for nothing.
        bar->setPrevDayLimit(c.limit);
        bar->setCurrentTime(0);
        ASSERT_TRUE(UITestDriver::drag({ c.from, 130 }, { c.to, 130 }));
        if (c.offset < 0) // jumped to 24:00, then followed the rest of the drag back
            EXPECT_GT(bar->offset(), bar->contentWidth() - 200);
        else
            EXPECT_EQ(bar->offset(), c.offset);
        // A drag delivers its movement in several steps, yet the neighbouring day may be asked for
        // once in the whole gesture.
        EXPECT_EQ(std::ranges::count(heard->events, std::string("previous day")), c.request ? 1 : 0);
    }
    heard->events.clear();
    bar->setNextDayLimit(false);
    bar->setCurrentTime(86400);
    ASSERT_TRUE(UITestDriver::drag({ 300, 130 }, { 100, 130 }));
    // The drag is 200 points long. After the jump to 00:00 the bar can follow for no more than
    // that, so a larger offset would mean that it had not jumped.
    EXPECT_LT(bar->offset(), 200) << "past 24:00 the bar jumps to 00:00 and follows on";
    EXPECT_EQ(std::ranges::count(heard->events, std::string("next day")), 1);
}

TEST_F(TimeBarTest, APinchTakesOneStepPerGestureAndNoneBeyondTheEnds)
{
    struct Case {
        long from;
        // Distances between the two fingers at the start and the end. Closing them leads to a
        // coarser scale, spreading them to a finer one.
        double d0, d1;
        long to;
        bool reported;
    };
    // The scales are 60, 600 and 3600 seconds a unit. Spreading from 60 to 250 points is more than
    // a fourfold change, yet 3600 goes to 600 and not on to 60. At either end the scale stays and
    // nothing is reported.
    const Case cases[] = {
        { 600, 200, 60, 3600, true },  // out
        { 3600, 200, 60, 3600, false }, // out at the coarsest
        { 600, 60, 250, 60, true },    // in, however far
        { 60, 60, 250, 60, false },    // in at the finest
        { 3600, 60, 250, 600, true },
    };
    for (const auto& c : cases) {
        bar->setSecsPerUnit(c.from);
        bar->setCurrentTime(7200);
        heard->pinches.clear();
        ASSERT_TRUE(UITestDriver::pinch({ 187, 130 }, c.d0, c.d1));
        EXPECT_EQ(bar->secsPerUnit(), c.to) << c.from << " " << c.d0 << "→" << c.d1;
        EXPECT_EQ(heard->pinches.size(), c.reported ? 1u : 0u);
        EXPECT_DOUBLE_EQ(bar->currentTime(), 7200) << "the time under the marker stays";
        // The content is as wide as the day's units at 60 points each: 144 units and 8640 points
        // at 600 s, 24 units and 1440 points at 3600 s.
        EXPECT_DOUBLE_EQ(bar->contentWidth(), 60.0 * double(86400 / c.to));
    }
}

TEST_F(TimeBarTest, TimesBeyondTheDayAndMarkTexts)
{
    // The two ends differ: a time after 24:00 is cut to 86400, but one before 00:00 is kept. At
    // 600 s to a unit of 60 points, -60 s is an offset of -6.
    bar->setCurrentTime(90000);
    EXPECT_DOUBLE_EQ(bar->currentTime(), 86400);
    EXPECT_DOUBLE_EQ(bar->offset(), bar->contentWidth());
    bar->setCurrentTime(-60);
    EXPECT_DOUBLE_EQ(bar->offset(), -6) << "kept below 00:00";
    struct Case {
        double seconds;
        bool h24;
        const char* text;
    };
    // Times wrap around the day, so -600 gives 23:50 and 87000 gives 00:10. Seconds are cut off,
    // not rounded: 3725 is 1 h 2 min 5 s and reads 01:02. In 12-hour form both midnight and noon
    // read 12, with nothing to tell them apart.
    const Case cases[] = { { 0, true, "00:00" }, { -600, true, "23:50" }, { -1200, true, "23:40" }, { 86400, true, "00:00" },
        { 87000, true, "00:10" }, { 3725, true, "01:02" }, { 59.9, true, "00:00" }, { 0, false, "12:00" }, { 13 * 3600, false, "01:00" },
        { 12 * 3600 + 1800, false, "12:30" } };
    for (const auto& c : cases)
        EXPECT_EQ(jv_timeLineMarkText(c.seconds, c.h24), c.text) << c.seconds;
}

TEST_F(TimeBarTest, TheVisibleRangeHoldsOnlyTheRecordingsNearTheMarker)
{
    bar->setSourceModels({});
    EXPECT_EQ(bar->rangeOfDisplayedSources(), (JVTimeLineRange { 0, 0 }));
    bar->setSourceModels(thousand());
    bar->setSecsPerUnit(60);
    bar->setCurrentTime(43000);
    auto r = bar->rangeOfDisplayedSources();
    // 375 points at 60 points a minute: 187.5 s either side.
    double left = 43000 - 187.5, right = 43000 + 187.5;
    ASSERT_GT(r.length, 0u);
    // The view spans 42812.5 to 43187.5, which touches recordings 498 to 502. The checks leave
    // room for one more on the right: 503 starts at 43258, below right + 86, and would make six.
    EXPECT_GE(bar->sourceModels()[r.location]->stopTimeIntervalSinceCurrentDay(), left);
    EXPECT_LT(bar->sourceModels()[r.location + r.length - 1]->startTimeIntervalSinceCurrentDay(), right + 86);
    EXPECT_LE(r.length, 6u);
}

TEST_F(TimeBarTest, TheBarPictured)
{
    bar->removeFromSuperview();
    auto drawn = std::make_shared<JVCameraTimeLineScrollView>(CGRect::make(0, 0, 320, 60));
    // Drawn at one pixel a point, the same scale as the snapshot below, so the layer's content is
    // not resampled before the comparison.
    drawn->displayLayer()->setContentsScale(1);
    drawn->setSpacePerUnit(50);
    drawn->setShowShortLine(true);
    drawn->setSourceModels(slices({ { 36000, 36900 }, { 37200, 39000 } }));
    // The marker stands in the gap between the two recordings, which end at 36900 and start again
    // at 37200, so the picture shows a block on each side of it.
    drawn->setCurrentTime(37000);
    auto place = [&](UIColorPtr page) {
        auto holder = std::make_shared<UIView>(CGRect::make(0, 0, 340, 80));
        holder->setBackgroundColor(std::move(page));
        drawn->setFrame(CGRect::make(10, 10, 320, 60));
        // The one bar serves both pictures: adding it to a new holder moves it out of the previous
        // one. Its frame leaves 10 points of the page's colour around it.
        holder->addSubview(drawn);
        window->addSubview(holder);
        holder->layoutIfNeeded();
        landDrawings({ drawn->displayLayer() });
        auto image = ViewRenderer::snapshot(*holder, 1);
        holder->removeFromSuperview();
        return image;
    };
    EXPECT_TRUE(testsupport::matchesReference(place(JV_HexColor(0x000000)), kReferences, "time_bar_dark"));
    // The second picture also replaces the block and mark colours, so it covers the custom colours
    // as well as the light page.
    drawn->setGradientColors({ JV_HexAlphaColor(0x2F7BFF, 0.8), JV_HexAlphaColor(0x2F7BFF, 0.3) });
    drawn->setMarkLineColor(UIColor::colorWithWhite(1, 0.4));
    EXPECT_TRUE(testsupport::matchesReference(place(JV_HexColor(0xF2F3F7)), kReferences, "time_bar_light"));
}

TEST_F(TimeBarTest, WithoutASpacingOnlyTheBackgroundIsDrawn)
{
    auto blank = std::make_shared<JVCameraTimeLineScrollView>(CGRect::make(0, 0, 120, 40));
    // A recording over the whole day would colour the full width if blocks were drawn without a
    // spacing, so an untouched background is a real result.
    blank->setSourceModels(slices({ { 0, 86400 } }));
    auto s = blank->snapshot();
    s.atlas = nullptr;
    auto context = CGContext::bitmap({ 120, 40 }, 1, true);
    JVCameraTimeLineScrollView::drawSnapshot(s, CGRect::make(0, 0, 120, 40), *context, [] { return false; });
    auto image = CGContext::imageByFinishing(std::move(context));
    for (int y : { 1, 20, 38 })
        for (int x : { 0, 30, 60, 119 })
            EXPECT_EQ(image->pixelAt(x, y), image->pixelAt(0, y)) << "a plain vertical gradient at " << x << "," << y;
    // The loop compares each row with its own left edge, which a single flat colour would pass
    // too. Top and bottom must differ for it to be a gradient.
    EXPECT_NE(image->pixelAt(0, 1), image->pixelAt(0, 38));
}

TEST_F(TimeBarTest, EachScaleDrawsItsOwnWidthsAndMarkSteps)
{
    // A 600 s recording around the marker at 10:16:50, 50 points a unit.
    auto drawn = std::make_shared<JVCameraTimeLineScrollView>(CGRect::make(0, 0, 320, 40));
    drawn->setSpacePerUnit(50);
    drawn->setIsNeedTimeBar(false);
    drawn->setSourceModels(slices({ { 36900, 37500 } }));
    window->addSubview(drawn);
    drawn->layoutIfNeeded();
    // Draws one kind of content at a time by making the other transparent: clear marks leave the
    // blocks, clear gradient colours leave white marks. The changes are made to a local snapshot,
    // so the bar keeps its own colours.
    auto render = [&](bool blocks) {
        auto s = drawn->snapshot();
        s.atlas = nullptr;
        if (blocks)
            s.markLineColor = UIColor::clearColor();
        else
            s.gradientColors = { UIColor::clearColor(), UIColor::clearColor() };
        if (!blocks)
            s.markLineColor = UIColor::whiteColor();
        auto context = CGContext::bitmap({ 320, 40 }, 1, true);
        JVCameraTimeLineScrollView::drawSnapshot(s, CGRect::make(0, 0, 320, 40), *context, [] { return false; });
        return CGContext::imageByFinishing(std::move(context));
    };
    // The columns of row 20 that differ from the plain background's.
    auto columns = [](const UIImagePtr& image, auto&& marked) {
        std::vector<int> xs;
        for (int x = 0; x < 320; ++x)
            if (marked(image->pixelAt(x, 20)))
                xs.push_back(x);
        return xs;
    };
    // The low byte is blue and the third byte red; a pixel counts as part of a block when blue
    // exceeds red by more than 8.
    auto blue = [](std::uint32_t p) { return int(p & 0xff) > int((p >> 16) & 0xff) + 8; };
    // A half-point line may fall across two columns, each a quarter lit.
    auto bright = [](std::uint32_t p) { return ((p >> 8) & 0xff) > 0x38; };
    struct Case {
        long secs;
        double blockStart, blockEnd; // x, clipped to the view
        double firstMark;            // x of the leftmost mark
        // At 600 s the left edge is 35090. The next full step is 35400, 310 s later, so its mark
        // stands at 310 / 600 * 50 = 25.83. Five more follow at 50-point steps, the last at
        // 275.83, which makes six.
        int marks;
    } cases[] = {
        { 60, 160 - 110.0 / 60 * 50, 320, 18.33, 7 },
        { 600, 160 - 110.0 / 600 * 50, 160 + 490.0 / 600 * 50, 25.83, 6 },
        { 3600, 160 - 110.0 / 3600 * 50, 160 + 490.0 / 3600 * 50, 45.97, 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secs);
        drawn->pinchTimeLineWithSecsPreUnit(c.secs);
        // The time is set again after each change of scale, so that 37010 is at x 160 in every
        // case and the table's positions hold.
        drawn->setCurrentTime(37010);
        auto block = columns(render(true), blue);
        ASSERT_FALSE(block.empty());
        EXPECT_NEAR(block.front(), c.blockStart, 1.5);
        // The last column's number is its left side, so one is added to get the right end of the
        // block.
        EXPECT_NEAR(block.back() + 1, c.blockEnd, 1.5);
        auto marks = columns(render(false), bright);
        ASSERT_FALSE(marks.empty());
        EXPECT_NEAR(marks.front(), c.firstMark, 1.5);
        // One mark every 50 points across the view, whatever the scale.
        int runs = 0;
        // A new mark is counted where a column does not directly follow the one before, so a line
        // spread over two neighbouring columns counts once.
        for (std::size_t i = 0; i < marks.size(); ++i)
            runs += i == 0 || marks[i] > marks[i - 1] + 1;
        EXPECT_EQ(runs, c.marks);
    }
    drawn->removeFromSuperview();
}
