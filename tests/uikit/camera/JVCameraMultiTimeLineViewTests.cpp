// The multi-channel rows move, scale and answer together: one combined
// answer per stop, channels without a recording left out.

#include <map>
#include <vector>

#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/camera/CameraKitFixture.h"
#include "uikit/camera/timeline/JVCameraMultiTimeLineView.h"

using namespace camera_kit_test;

namespace {

// Supplies the rows with recordings and collects their combined answers. Set data and count before
// the view asks for them.
struct Channels : JVCameraMultiTimeLineDataSource, JVCameraMultiTimeLineDelegate {
    std::vector<JVCameraTimeLineSources> data;
    // Without a value the count question goes unanswered, and the view then makes its default of
    // four rows.
    std::optional<long> count;
    struct Answer {
        double time;
        // Bare addresses, used only to tell which slice was answered. The slices stay alive
        // through data.
        std::map<long, const JVCameraTimeLineViewSource*> sources;
    };
    std::vector<Answer> answers;
    int begins = 0, ends = 0;

    std::optional<long> numOfTimeLineForCameraMultiTimeLineView(JVCameraMultiTimeLineView&) override { return count; }
    std::optional<JVCameraTimeLineSources> cameraMultiTimeLineView_dataForTimeLineAtIndex(JVCameraMultiTimeLineView&, long i) override
    {
        // An index past the list gives no value, while a channel with an empty list gives a value
        // without slices; the tests use both kinds of empty channel.
        return std::size_t(i) < data.size() ? std::optional(data[std::size_t(i)]) : std::nullopt;
    }
    void cameraMultiTimeLineView_didEndScrollingAtTime_inSources(JVCameraMultiTimeLineView&, double t,
        const std::map<long, std::shared_ptr<JVCameraTimeLineViewSource>>& sources) override
    {
        Answer a { t, {} };
        for (auto& [k, v] : sources)
            a.sources[k] = v.get();
        answers.push_back(a);
    }
    void cameraMultiTimeLineViewWillBeginDraging(JVCameraMultiTimeLineView&) override { ++begins; }
    void cameraMultiTimeLineViewDidEndDraging(JVCameraMultiTimeLineView&) override { ++ends; }
};

struct MultiTest : CameraKitTest {
    void SetUp() override
    {
        CameraKitTest::SetUp();
        multi = std::make_shared<JVCameraMultiTimeLineView>(CGRect::make(0, 200, 375, 215));
        channels = std::make_shared<Channels>();
        // The slices are chosen around the start time of 3600. Channels 0 and 2 have a recording
        // there, channel 1 has none at all, and channel 3 has one only from 8000 to 9000.
        channels->data = {
            { std::make_shared<JVTimeLineSlice>(0, 7200) },
            {},
            { std::make_shared<JVTimeLineSlice>(3000, 5000) },
            { std::make_shared<JVTimeLineSlice>(8000, 9000) },
        };
        multi->setDataSource(channels);
        multi->setDelegate(channels);
        window->addSubview(multi);
        multi->layoutIfNeeded();
        multi->reload();
        // Comes last, once the rows are laid out and have their data, so that each test starts
        // from rows standing at 3600.
        multi->setCurrentTime(3600);
    }
    void TearDown() override
    {
        multi->removeFromSuperview();
        CameraKitTest::TearDown();
    }
    // The middle of row i, in window coordinates.
    CGPoint rowPoint(std::size_t i, double x = 250) const
    {
        auto frame = multi->timeLineViews()[i]->frame();
        // The view sits at y = 200 in the window and the row's frame is in the view's coordinates.
        // Row 2 begins at 115 and is 50 high, so its middle is at 200 + 140 = 340.
        return { x, 200 + frame.midY() };
    }
    std::shared_ptr<JVCameraMultiTimeLineView> multi;
    std::shared_ptr<Channels> channels;
};

} // namespace

TEST_F(MultiTest, FourRowsByDefaultTheFirstCarryingTheTimeTexts)
{
    ASSERT_EQ(multi->timeLineViews().size(), 4u);
    // 15 points go to the time texts and the rest is shared: (215 - 15) / 4 = 50. The first row is
    // therefore 65 high, and the third starts at 2 × 50 + 15 = 115.
    double h = (215.0 - 15) / 4;
    EXPECT_EQ(multi->timeLineViews()[0]->frame(), CGRect::make(0, 0, 375, h + 15));
    EXPECT_EQ(multi->timeLineViews()[2]->frame(), CGRect::make(0, 2 * h + 15, 375, h));
    EXPECT_TRUE(multi->timeLineViews()[0]->isNeedTimeBar());
    EXPECT_FALSE(multi->timeLineViews()[3]->isNeedTimeBar());
}

TEST_F(MultiTest, ADragMovesEveryRowAndOneCombinedAnswerLeavesOutEmptyChannels)
{
    // Row 1 has no recordings of its own, which shows that an empty channel can still lead the
    // others.
    ASSERT_TRUE(UITestDriver::drag(rowPoint(1), rowPoint(1, 240)));
    double offset = multi->timeLineViews()[1]->offset();
    for (auto& row : multi->timeLineViews())
        EXPECT_DOUBLE_EQ(row->offset(), offset);
    EXPECT_EQ(channels->begins, 1);
    EXPECT_EQ(channels->ends, 1);
    // At this point the rows stand but have not reported. The stack lists those still awaited and
    // the selected values are empty; after the wait it is the other way round.
    EXPECT_EQ(multi->timeLineCountStack(), multi->timeLineViews()) << "a pass waits on every row, top to bottom";
    EXPECT_TRUE(multi->selectedTimeLineValues().empty());
    // The answer follows once the rows have stood still for a while; a little over one second is
    // enough for it to be out.
    clock->advance(1.01);
    ASSERT_EQ(channels->answers.size(), 1u);
    EXPECT_TRUE(multi->timeLineCountStack().empty()) << "every row reported";
    EXPECT_EQ(multi->selectedTimeLineValues().size(), 2u);
    const auto& answer = channels->answers[0];
    EXPECT_NEAR(answer.time, multi->timeLineViews()[0]->currentTime(), 1e-9);
    EXPECT_EQ(answer.sources.size(), 2u) << "channels 1 and 3 have nothing at that time (rows attach nothing)";
    // Compared by address: the answer has to carry the very slice the data source gave, under its
    // channel's number.
    EXPECT_EQ(answer.sources.at(0), channels->data[0][0].get());
    EXPECT_EQ(answer.sources.at(2), channels->data[2][0].get());
}

TEST_F(MultiTest, NoChannelWithARecordingGivesAnEmptyAnswer)
{
    // Beyond the end of the last recording at 9000, and a drag of 20 points does not bring the
    // rows back into one. The stop is still answered, with an empty map.
    multi->setCurrentTime(20000);
    ASSERT_TRUE(UITestDriver::drag(rowPoint(2), rowPoint(2, 230)));
    clock->advance(1.01);
    ASSERT_EQ(channels->answers.size(), 1u);
    EXPECT_TRUE(channels->answers[0].sources.empty());
}

TEST_F(MultiTest, RepeatedDragsOfOneRowAnswerOnceButDragsOfTwoRowsAnswerTwice)
{
    ASSERT_TRUE(UITestDriver::drag(rowPoint(0), rowPoint(0, 240)));
    // Shorter than the wait for an answer, so the second drag comes while the first one's is still
    // pending. On the same row it replaces that answer; on another row, further down, both are
    // delivered.
    clock->advance(0.4);
    ASSERT_TRUE(UITestDriver::drag(rowPoint(0), rowPoint(0, 240)));
    clock->advance(1.01);
    EXPECT_EQ(channels->answers.size(), 1u);

    channels->answers.clear();
    ASSERT_TRUE(UITestDriver::drag(rowPoint(0), rowPoint(0, 240)));
    clock->advance(0.4);
    ASSERT_TRUE(UITestDriver::drag(rowPoint(3), rowPoint(3, 240)));
    clock->advance(1.01);
    EXPECT_EQ(channels->answers.size(), 2u) << "the other row's drag does not cancel the first row's selection";
}

TEST_F(MultiTest, PinchingTheLowestRowRescalesEveryRow)
{
    // The fingers close from 200 to 60 points apart around the middle of the row, so the scale
    // gets coarser while the time at the centre stays. The two 3600s are unrelated: one is seconds
    // per unit, the other the current time.
    ASSERT_TRUE(UITestDriver::pinch(rowPoint(3, 187), 200, 60));
    for (auto& row : multi->timeLineViews()) {
        EXPECT_EQ(row->secsPerUnit(), 3600);
        EXPECT_DOUBLE_EQ(row->currentTime(), 3600);
    }
}

TEST_F(MultiTest, ResetEmptiesTheViewUntilCreateUIAndAskedCountsAreHonoured)
{
    multi->reset();
    EXPECT_TRUE(multi->timeLineViews().empty());
    EXPECT_EQ(multi->numberOfTimeLine(), 0);
    // After reset() a reload is not enough to bring rows back. The count has to be asked for, then
    // the rows made, and only then can a reload fill them.
    multi->reload();
    EXPECT_TRUE(multi->subviews().empty());
    channels->count = 2;
    multi->prepareUIData();
    EXPECT_EQ(multi->numberOfTimeLine(), 2) << "the count is asked for";
    EXPECT_TRUE(multi->timeLineViews().empty()) << "but no row is made before createUI";
    multi->createUI();
    multi->layoutIfNeeded();
    EXPECT_EQ(multi->timeLineViews().size(), 2u);
    multi->reload();
    // Row 0 takes channel 0's single slice and row 1 the empty list of channel 1, so the rebuilt
    // rows match the channels by index.
    EXPECT_EQ(multi->timeLineViews()[0]->sourceModels().size(), 1u);
    EXPECT_TRUE(multi->timeLineViews()[1]->sourceModels().empty());
}
