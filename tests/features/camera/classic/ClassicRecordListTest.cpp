// The SD playback page's record list: records read from a camera's time
// slices (newest first, all videos), their start and duration texts, the
// rows' icons and type texts, the empty day, and a row reported once; and
// what the page and the panel make of the card's status.

#include <gtest/gtest.h>

#include "features/camera/classic/JVCameraRecordCell.h"
#include "features/camera/classic/JVCameraRecordListView.h"
#include "features/camera/classic/JVClassicSDCard.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Builds time slices by hand, turns them into records and follows those into the list view, its
// rows, its empty-day picture and the delegate that hears of a chosen row. A slice carries two
// clocks: "start" and "end" are shifted seconds from which the texts are read, while "startTime"
// and "endTime" are the real instants. Rows are chosen by calling the table's callback directly,
// so the list itself has to remember what it last reported. The card tests stand apart from the
// records and check the status table and the question asked before formatting.
Value slice(double start, double end, std::int64_t startTime, std::int64_t endTime)
{
    return Value::dict({ { "start", start }, { "end", end }, { "startTime", startTime }, { "endTime", endTime } });
}

TEST(ClassicRecords, DurationIsTheWholeSecondsBetweenTheTwoDates)
{
    struct Case {
        double start, end;
        const char* text;
    };
    const Case cases[] = {
        { 36005, 36127, "00:02:02" },      // 10:00:05 to 10:02:07
        { 0, 0, "00:00:00" },
        { 0, 3725, "01:02:05" },
        { 100, 100.99, "00:00:00" },       // cut toward zero
        { 0, 86399, "23:59:59" },
        { 0, 90061, "25:01:01" },          // longer than a day still adds up
        { 500, 400, "00:00:00" },          // an end before the start never reads negative
    };
    // The label and the time are joined by the full-width colon U+FF1A. For the third case, 3725 =
    // 1 * 3600 + 2 * 60 + 5 gives "01:02:05"; hours are not wrapped at 24, so 90061 gives 25.
    for (const auto& c : cases)
        EXPECT_EQ(JVCameraRecordModel::durationTimeStampWithStart(c.start, c.end, "Length"), std::string("Length\uFF1A") + c.text)
            << c.start << " " << c.end;
}

TEST(ClassicRecords, SlicesBecomeVideosNewestFirstWithTheirWallClockStart)
{
    // Shifted dates of 2021-03-01 08:00:00, 09:30:15 and 23:59:59 as read in UTC.
    const double day = 1614556800;
    // The slices go in oldest first. The first one's shifted start is two hours ahead of its real
    // instant: 28800 seconds into the day reads 08:00:00, while reading the instant instead would
    // give 06:00:00.
    Value slices = Value::array({ slice(day + 28800, day + 29400, 1614578400, 1614579000),
        slice(day + 34215, day + 34815, 1614583815, 1614584415), slice(day + 86399, day + 86400, 1614639599, 1614639600) });
    auto records = JVCameraRecordModel::listFromSlices(slices);
    // The loop and the check on the last record index into the list, so a wrong size must stop the
    // test here.
    ASSERT_EQ(records.size(), 3u);
    const char* starts[] = { "23:59:59", "09:30:15", "08:00:00" };
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].startText(), starts[i]) << i;
        EXPECT_EQ(records[i].type, JVCameraRecordModel::Video);
    }
    // The list is turned round, so index 2 holds the slice that went in first.
    EXPECT_EQ(records[2].startInstant, 1614578400) << "the slice's own instant is kept";
    // Input that is no array, whether an empty value or a dictionary, gives an empty list and not
    // an error.
    EXPECT_TRUE(JVCameraRecordModel::listFromSlices(Value()).empty());
    EXPECT_TRUE(JVCameraRecordModel::listFromSlices(Value::dict({ { "start", 1 } })).empty());
}

TEST(ClassicRecords, TypesNameTheirIconAndTextAndUnknownOnesNothing)
{
    struct Case {
        unsigned type;
        const char* icon;
        const char* key;
    };
    const Case cases[] = {
        { 0, "jv_camera_record_video", "ipc_record_type_video_txt" },
        { 1, "jv_camera_record_doorbell", "ipc_record_type_doorbell_txt" },
        { 2, "jv_camera_record_motionDetected", "ipc_record_type_motion_detected_txt" },
        { 3, "", "" },
        { 99, "", "" },
    };
    for (const auto& c : cases) {
        // An unknown type has to give an empty string, not null: EXPECT_STREQ treats the two as
        // different.
        EXPECT_STREQ(JVCameraRecordModel::iconName(c.type), c.icon) << c.type;
        EXPECT_STREQ(JVCameraRecordModel::typeKey(c.type), c.key) << c.type;
    }
}

TEST(ClassicSDCard, StatusDecidesTheMessageTheOfferAndWhoPlays)
{
    struct Case {
        unsigned status;
        const char* key;
        bool offer, panelPlays, pagePlays;
    };
    // Statuses 0 and 6 are where the two players part: the page plays and the panel does not.
    // Among these cases only 2 offers to format; 4 and 5 have a message but no offer.
    const Case cases[] = {
        { 0, "", false, false, true },   // no status point at all
        { 1, "", false, true, true },
        { 2, "ipc_errmsg_record_play_failed", true, false, false },
        { 3, "", false, true, true },
        { 4, "ipc_status_sdcard_format", false, false, false },
        { 5, "pps_no_sdcard", false, false, false },
        { 6, "", false, false, true },
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(JVClassicSDCard::messageKey(c.status), c.key) << c.status;
        EXPECT_EQ(JVClassicSDCard::offersFormat(c.status), c.offer) << c.status;
        EXPECT_EQ(JVClassicSDCard::panelMayPlay(c.status), c.panelPlays) << c.status;
        EXPECT_EQ(JVClassicSDCard::pageMayPlay(c.status), c.pagePlays) << c.status;
    }
}

// Notes the start text of each record the list reports, copied out so that nothing depends on the
// record reference after the call. The order of the entries is the order of the reports.
struct Picks : JVCameraRecordListViewDelegate {
    std::vector<std::string> starts;
    void cameraRecordListView_didSelectedRecord(JVCameraRecordListView&, const JVCameraRecordModel& r) override
    {
        starts.push_back(r.startText());
    }
};

// Gives each test a list of 375 by 400 points in the window, with its delegate already set.
struct ClassicRecordList : alert_test::AlertTest {
    std::shared_ptr<JVCameraRecordListView> makeList()
    {
        auto list = std::make_shared<JVCameraRecordListView>(CGRect { 0, 0, 375, 400 });
        window->addSubview(list);
        list->setDelegate(picks);
        return list;
    }
    // The fixture holds the delegate as well, so the picks can be read after the taps, and gtest
    // builds a new fixture for each test, so they start empty.
    std::shared_ptr<Picks> picks = std::make_shared<Picks>();
};

TEST_F(ClassicRecordList, AnEmptyDayShowsItsPictureAndTextCentred)
{
    auto list = makeList();
    // Setting no records is what swaps the table for the picture; the layout pass after it gives
    // the frames measured below.
    list->setDataSource({});
    window->layoutIfNeeded();
    EXPECT_TRUE(list->tableView()->isHidden());
    auto empty = list->emptyDataView();
    ASSERT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->textLabel()->text(), "No recordings on this day");
    CGRect image = empty->imageView()->frame(), text = empty->textLabel()->frame();
    EXPECT_DOUBLE_EQ(text.origin.y, image.origin.y + image.size.height + JVCameraEmptyDataView::kGap);
    // Picture, gap and text are centred as one block. If they came to 130 points together, the
    // picture would start at (400 - 130) / 2 = 135.
    double pair = image.size.height + text.size.height + JVCameraEmptyDataView::kGap;
    EXPECT_DOUBLE_EQ(image.origin.y, (400 - pair) / 2);
    EXPECT_DOUBLE_EQ(text.origin.x + text.size.width / 2, 375.0 / 2);
}

TEST_F(ClassicRecordList, ARowIsReportedOnceAndAgainOnlyAfterNewRecords)
{
    auto list = makeList();
    const double day = 1614556800;
    auto records = JVCameraRecordModel::listFromSlices(
        Value::array({ slice(day + 36005, day + 36127, 0, 0), slice(day + 40000, day + 40060, 0, 0) }));
    // The newest record comes first: row 0 starts 40000 seconds into the day, 11:06:40, and row 1
    // at 36005, 10:00:05.
    list->setDataSource(records);
    window->layoutIfNeeded();
    EXPECT_FALSE(list->tableView()->isHidden());
    EXPECT_TRUE(list->emptyDataView()->isHidden());
    auto table = list->tableView();
    auto first = NSIndexPath::indexPathForRow_inSection(0, 0), second = NSIndexPath::indexPathForRow_inSection(1, 0);
    // Row 1 is chosen twice but reported once; choosing row 0 afterwards is a change and is
    // reported.
    list->tableView_didSelectRowAtIndexPath(*table, second);
    list->tableView_didSelectRowAtIndexPath(*table, second);
    list->tableView_didSelectRowAtIndexPath(*table, first);
    EXPECT_EQ(picks->starts, (std::vector<std::string> { "10:00:05", "11:06:40" }));
    // Setting the data clears the remembered row even when the records are the same, so row 0, the
    // last one reported, counts as new again.
    list->setDataSource(records);
    EXPECT_FALSE(list->selectedIndexPath());
    list->tableView_didSelectRowAtIndexPath(*table, first);
    EXPECT_EQ(picks->starts.size(), 3u) << "the same row again after a reload";

    // The second row as drawn: its start, the video text and the duration
    // sized to its text against the right edge.
    auto cell = std::dynamic_pointer_cast<JVCameraRecordCell>(table->cellForRowAtIndexPath(second));
    // The cast gives null both when there is no cell for the row and when the cell is of another
    // class.
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->startTimeLabel()->text(), "10:00:05");
    EXPECT_EQ(cell->typeLabel()->text(), "Video");
    // 36127 - 36005 = 122 seconds, which is 2 minutes and 2 seconds.
    EXPECT_EQ(cell->durationLabel()->text(), "Length\uFF1A00:02:02");
    CGRect d = cell->durationLabel()->frame();
    // The right edge stays at 360 whatever the text's width, so a longer duration grows to the
    // left.
    EXPECT_DOUBLE_EQ(d.origin.x + d.size.width, 375 - 15);
    EXPECT_GT(d.size.width, 0);
}

TEST_F(ClassicRecordList, AReusedRowOfAnUnknownTypeKeepsNothingOfTheLastRecord)
{
    // The cell is made without a table and configured twice in a row. No reuse step runs in
    // between, so config itself has to clear what the first record left.
    JVCameraRecordCell cell;
    JVCameraRecordModel bell;
    bell.type = JVCameraRecordModel::Doorbell;
    cell.config(bell);
    EXPECT_EQ(cell.typeLabel()->text(), "Doorbell");
    JVCameraRecordModel odd;
    // Type 7 has neither icon nor text, which is the case where skipping the assignment would
    // leave "Doorbell" standing.
    odd.type = 7;
    cell.config(odd);
    EXPECT_EQ(cell.typeLabel()->text(), "");
    EXPECT_EQ(cell.iconImageView()->image(), nullptr);
}

TEST_F(ClassicRecordList, AnAbnormalCardIsFormattedOnceItsOneQuestionIsConfirmed)
{
    struct Case {
        const char* answer;
        int formats;
    };
    for (const Case& c : { Case { "Cancel", 0 }, Case { "OK", 1 } }) {
        // Counted afresh for each answer, so a callback that ran twice would show as 2 and not
        // pass for one.
        int formats = 0;
        JVClassicSDCard::askToFormat([&] { ++formats; });
        // The question is looked for only after settling, and the count is read only after
        // settling again, so neither check runs ahead of the alert.
        settle();
        ASSERT_TRUE(UITestDriver::findViewWithText("The SD card cannot be read. Format it?")) << c.answer;
        ASSERT_TRUE(UITestDriver::tapViewWithText(c.answer));
        settle();
        EXPECT_EQ(formats, c.formats) << c.answer;
        // One tap on "OK" must be enough: the count is already 1 and no further question may be on
        // screen.
        EXPECT_FALSE(UITestDriver::findViewWithText("Formatting erases every recording on the SD card. Format it now?"))
            << "no second question after " << c.answer;
    }
}

} // namespace
