// The alarm message page against the local cloud, which holds 45 messages
// of today made from camsim's own event upload (its sealed picture and
// clip): pages of 20, 20 and 5, the type filter's codes, edit mode with
// select all and a delete that the cloud carries out, a failed next page
// that keeps its place, a late answer to a replaced request that changes
// nothing, a day without messages, and the reference picture.

#include <gtest/gtest.h>

#include "features/camera/message/JVCameraDetectViewController.h"
#include "features/camera/message/JVDetectMediaCell.h"
#include "features/camera/message/JVCameraDetectService.h"
#include "features/camera/message/JVDetectTypeCollectionViewCell.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "features/camera/message/player/JVCameraMessageMediaViewController.h"
#include "features/camera/module/media/JVMessageMediaPlayerViewController.h"
#include "uikit/photobrowser/JVPhotoBrowser.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Base64.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tools/camsim/CamSimUploads.h"
#include "tools/cloud/CloudCameraMessages.h"
#include "tests/support/ClockWaits.h"

namespace {

// The camera that the seeded messages belong to. A test that opens the page for another id, as the
// empty-day one does, finds none of them.
constexpr const char* kCamera = "camsim-porch-01";
// The fixture's clock: 2023-11-14 22:13:20 UTC; its day starts here.
constexpr std::int64_t kToday = 1699920000;

// Adds to the cloud fixture what the page needs to run on screen: seeded messages, a window and a
// navigation stack. The page itself isn't made in SetUp. A test calls open() when its cloud is
// ready, so it can first add messages or choose another camera.
class CameraDetectPageTest : public CloudCameraFixture {
protected:
    void SetUp() override
    {
        CloudCameraFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so this one has to
        // look and stop by itself. Seeding would otherwise go on against a cloud that may not have
        // started.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(seedMessages(45));
        resources.emplace();
        UIScreen::mainScreen()->reset();
        // The frame numbers in the tests rest on this size: 375 points of width leave 375 - 48 -
        // 48 = 279 for a row's text. The scale of 1 matches the scale at which the reference
        // picture is taken.
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }
    // Runs after a SetUp that stopped early as well, hence the checks on clock and window before
    // they are used. The order is page, window content, window, navigation stack, then the
    // resources, and the cloud fixture last.
    void TearDown() override
    {
        // A loading indicator goes away only once its fade has run.
        if (clock)
            clock->advance(1);
        NSRunLoop::runUntilIdle();
        page.reset();
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        // A second pass, for work that was queued while the page and window were let go. It runs
        // while the app resources and the base fixture are still there.
        NSRunLoop::runUntilIdle();
        resources.reset();
        CloudCameraFixture::TearDown();
    }
    // One camsim upload, taken in `n` times a minute apart from 01:00 on;
    // every third is a sound, the rest motions.
    void seedMessages(int n)
    {
        // The upload event takes its time in milliseconds, while the messages below count in
        // seconds, so the same moment is multiplied by 1000 here.
        CamSimUploads::Event event { kCamera, "0123456789abcdef", "Front porch camera", 0, "motion",
            std::uint64_t(kToday + 3600) * 1000 };
        std::string key = "AbCdEfGhIjKlMnOpQrStUvWxYz012345";
        auto body = Value::fromJSON(CamSimUploads::build(event, key).body);
        ASSERT_TRUE(body);
        // The upload's body carries picture and clip as base64 text within JSON. They are turned
        // back into bytes once, before the loop, and both must decode, since the loop dereferences
        // them.
        auto picture = base64Decode((*body)["picture"].stringValue());
        auto clip = base64Decode((*body)["clip"].stringValue());
        ASSERT_TRUE(picture && clip);
        for (int i = 0; i < n; ++i) {
            // One minute apart from 01:00: i = 0 is 01:00, and i = 44 is 3600 + 2640 = 6240
            // seconds into the day, 01:44. Distinct times give the newest-first order a single
            // right answer.
            std::int64_t at = kToday + 3600 + i * 60;
            // The key given to the builder goes along with every message, because the page needs
            // it to open the sealed picture and clip.
            CloudCameraMessages::Event upload { kCamera, i % 3 == 2 ? "sound" : "motion", at, key, *picture, *clip, at,
                at + 4 };
            ASSERT_TRUE(CloudCameraMessages::intake(*cloud, upload));
        }
    }
    // Lets work that is already due finish, lays the window out, then runs the loop again for
    // whatever the layout itself has queued. Use it where there is no condition to wait for, above
    // all to show that nothing happened.
    void settle()
    {
        testsupport::settleWork();
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    // Waits for a condition and lays the window out before each check, so that views made during
    // layout can come into being while waiting. On a timeout it returns false and fails nothing by
    // itself, which is why callers put it in ASSERT_TRUE.
    bool until(const std::function<bool()>& done, double seconds = 30)
    {
        return NSRunLoop::runUntil([&] {
            if (window)
                window->layoutIfNeeded();
            return done();
        }, seconds);
    }
    // Creates the page by its registered class name and pushes it without animation. It doesn't
    // wait for the first messages, because the number to expect depends on the test; callers
    // follow it with until().
    void open(const char* devId = kCamera)
    {
        page = ClassRegistry::shared().createAs<JVCameraDetectViewController>("JVCameraDetectViewController");
        ASSERT_TRUE(page);
        // Set before the push, so that the page knows its camera by the time its view loads.
        page->setDevId(devId);
        nav->pushViewController(page, false);
        settle();
    }
    std::size_t rows() const { return page->detectData().size(); }
    // The "json" of the list calls the cloud got, oldest first.
    std::vector<Value> listCalls()
    {
        std::vector<Value> out;
        for (const auto& call : cloud->receivedCalls("jarvo.m.msg.list.by.json")) {
            // The parameter may arrive as a JSON text or as a value already parsed, and both end
            // up as a value here. A text that can't be parsed becomes an empty Value, so the
            // expectations on its fields fail and the test doesn't crash.
            Value json = call.params["json"];
            if (json.isString())
                json = Value::fromJSON(json.stringValue()).value_or(Value());
            out.push_back(json);
        }
        return out;
    }
    // Asks for the next page and waits for the total number of rows, not the size of the page:
    // from 20 rows, a full page is loadMore(40). The comparison is exact, so a page added twice
    // runs into the timeout and prints the count it reached.
    void loadMore(std::size_t expect)
    {
        page->loadMore();
        ASSERT_TRUE(until([&] { return rows() == expect; })) << rows();
    }

    // Optional so that its lifetime can be set by hand: made in SetUp after seeding, dropped in
    // TearDown after the views that may use it.
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVCameraDetectViewController> page;
};

} // namespace

TEST_F(CameraDetectPageTest, TodaysMessagesComeInPagesOfTwentyTwentyAndFive)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return rows() == 20; })) << rows();
    EXPECT_TRUE(page->noDataCoverView()->isHidden());
    EXPECT_EQ(page->dateBtn()->titleForState(UIControlStateNormal).value_or(""), "2023-11-14");
    // A full page of 20 can't tell whether more follow, so the list has to assume so. The same
    // holds at 40 rows; only the short page of 5 settles it.
    EXPECT_TRUE(page->list()->mayHaveMore());
    EXPECT_EQ(page->detectData().front().time, kToday + 3600 + 44 * 60) << "newest first";
    ASSERT_NO_FATAL_FAILURE(loadMore(40));
    EXPECT_TRUE(page->list()->mayHaveMore());
    ASSERT_NO_FATAL_FAILURE(loadMore(45));
    EXPECT_FALSE(page->list()->mayHaveMore()) << "a page of 5 is the last";
    auto calls = listCalls();
    // Guards against too few calls here; the comparison of offsets at the end also catches one too
    // many.
    ASSERT_GE(calls.size(), 3u);
    std::vector<std::int64_t> offsets;
    for (const auto& c : calls) {
        offsets.push_back(c["offset"].intValue());
        EXPECT_EQ(c["limit"].intValue(), 20);
        EXPECT_EQ(c["startTime"].intValue(), kToday);
        // 1699920000 + 86399 is 23:59:59 of the same day. With 86400 a message from the next
        // midnight would belong to both days.
        EXPECT_EQ(c["endTime"].intValue(), kToday + 86399) << "the day's last second, not the next day's first";
        EXPECT_FALSE(c.contains("msgCodes")) << "no type chosen yet";
    }
    // The offset is the number of rows already held, not a page number.
    EXPECT_EQ(offsets, (std::vector<std::int64_t> { 0, 20, 40 }));
}

TEST_F(CameraDetectPageTest, ATypeAsksForItsCodesAndShowsOnlyThoseMessages)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // Rows and types are waited for together, since either may arrive last and the type list can't
    // be opened usefully before its four entries are there.
    ASSERT_TRUE(until([&] { return rows() == 20 && page->typeModelArr().size() == 4; }));
    EXPECT_EQ(page->typeSelectBtn()->titleForState(UIControlStateNormal).value_or(""), "All types");
    page->typeButtonAction();
    EXPECT_FALSE(page->typeSelectCollectionView()->isHidden());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Sound"));
    // Both halves matter: the codes show that the choice was taken, the 15 rows that its answer
    // replaced the 20 unfiltered ones and wasn't added to them.
    ASSERT_TRUE(until([&] { return rows() == 15 && page->requestMsgCodesArr() == std::vector<std::string> { "ipc_sound" }; }))
        << rows();
    EXPECT_TRUE(page->typeSelectCollectionView()->isHidden());
    EXPECT_EQ(page->typeSelectBtn()->titleForState(UIControlStateNormal).value_or(""), "Sound");
    for (const auto& row : page->detectData())
        EXPECT_EQ(row.msgCode, "ipc_sound");
    EXPECT_EQ(listCalls().back()["msgCodes"], Value::array({ Value("ipc_sound") }));
    // 15 is less than the page size of 20, so this first page is also the last.
    EXPECT_FALSE(page->list()->mayHaveMore());
    // The list's first entry leads back to every type.
    page->typeButtonAction();
    ASSERT_TRUE(UITestDriver::tapViewWithText("All types"));
    // Every type is expressed by an empty list of codes, not by a list of all codes.
    ASSERT_TRUE(until([&] { return rows() == 20 && page->requestMsgCodesArr().empty(); })) << rows();
    EXPECT_EQ(page->typeSelectBtn()->titleForState(UIControlStateNormal).value_or(""), "All types");
}

TEST_F(CameraDetectPageTest, EditModeSelectsAllOrSomeAndTheCloudDeletesThem)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return rows() == 20; }));
    // The bar's Edit and Select all, tapped.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Edit"));
    settle();
    ASSERT_TRUE(page->edittingMode());
    EXPECT_FALSE(page->confirmDeleteBtn()->isHidden());
    EXPECT_FALSE(page->confirmDeleteBtn()->isEnabled()) << "nothing chosen";
    EXPECT_FALSE(page->dateBtn()->isEnabled());
    // Select all covers the rows loaded so far, so the count is 20 although the cloud holds 45
    // messages.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Select all"));
    settle();
    EXPECT_TRUE(page->fullSelectMode());
    EXPECT_EQ(page->list()->selectedCount(), 20u);
    // In edit mode a row tap switches the row's selection. Row 0 was chosen by Select all, so this
    // takes it out and leaves 19 to delete.
    page->tableView_didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow_inSection(0, 0));
    EXPECT_EQ(page->list()->selectedCount(), 19u);
    EXPECT_TRUE(page->fullSelectMode()) << "a row tap leaves the select-all state";
    EXPECT_EQ(page->confirmDeleteBtn()->titleForState(UIControlStateNormal).value_or(""),
        "Delete (19)");
    // Copied before the delete: row 0 is the one left unselected, so it must be the single row
    // that remains. A delete that took the wrong rows would keep the count right but not this id.
    std::string kept = page->detectData().front().msgId;
    ASSERT_TRUE(UITestDriver::tapView(*page->confirmDeleteBtn()));
    ASSERT_TRUE(until([&] { return rows() == 1; }));
    EXPECT_EQ(page->detectData().front().msgId, kept);
    EXPECT_TRUE(page->edittingMode()) << "the page stays in edit mode";
    EXPECT_FALSE(page->confirmDeleteBtn()->isEnabled());

    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    EXPECT_FALSE(page->edittingMode());
    // Looked up through the localized text, so the check follows the string table. While editing,
    // this word stood where the back arrow is now.
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("cancel"))) << "the back arrow is back";
    EXPECT_TRUE(UITestDriver::findViewWithText("Edit"));
    EXPECT_FALSE(page->fullSelectMode());
    EXPECT_TRUE(page->confirmDeleteBtn()->isHidden());
    // The cloud holds what is left: 45 less 19.
    page->loadDay(2023, 11, 14);
    // Loading the day again asks the cloud afresh: 45 - 19 = 26 messages remain, so a page of 20
    // comes first and loadMore(26) brings the last 6. This shows that the deletion reached the
    // cloud and not just the page.
    ASSERT_TRUE(until([&] { return rows() == 20; }));
    ASSERT_NO_FATAL_FAILURE(loadMore(26));
}

TEST_F(CameraDetectPageTest, AFailedNextPageKeepsItsPlaceAndEditModeLoadsNothing)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return rows() == 20; }));
    // The fault is spent on one list call: the loadMore(40) further down succeeds without anything
    // being cleared. It is set after the first page has arrived, so it hits the second.
    cloud->injectFault(CloudFault::serverError("jarvo.m.msg.list.by.json", "SYSTEM_ERROR", "busy"));
    std::size_t before = listCalls().size();
    page->loadMore();
    // A failed page changes no row, so the wait is for the request to reach the cloud. settle()
    // then lets the failure reach the page.
    ASSERT_TRUE(until([&] { return listCalls().size() == before + 1; }));
    settle();
    EXPECT_EQ(rows(), 20u);
    // The list's offset is that of the last page that arrived, here the first one. The request
    // after it asks for 0 + 20 = 20. Had the failure moved the offset on, rows 20 to 39 would have
    // been skipped.
    EXPECT_EQ(page->list()->offset(), 0) << "the failed page is asked for again";
    ASSERT_NO_FATAL_FAILURE(loadMore(40));
    EXPECT_EQ(listCalls().back()["offset"].intValue(), 20);

    page->jv_naviRightItemAction(nullptr);
    // Counted again because the retry above has added a call. With no answer to wait for in edit
    // mode, settle() gives a stray request the time to show up.
    before = listCalls().size();
    page->loadMore();
    settle();
    EXPECT_EQ(listCalls().size(), before) << "edit mode holds the list";
}

TEST_F(CameraDetectPageTest, ALateAnswerToAReplacedRequestChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return rows() == 20 && page->typeModelArr().size() == 4; }));
    // Hold keeps the answer to the next list call back until releaseHeld(). It is set once the
    // first page is in, so that it catches the motion request; the sound request after it is
    // answered at once.
    cloud->injectFault(CloudFault::make("jarvo.m.msg.list.by.json", CloudFault::Kind::Hold));
    // Entry 0 is every type; then motion and sound.
    page->chooseType(1);
    // The motion request must be at the cloud before the sound one is made. Otherwise the hold
    // could catch the wrong request, and the answers would not arrive in swapped order.
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    page->chooseType(2);
    ASSERT_TRUE(until([&] { return rows() == 15; }));
    cloud->releaseHeld();
    // The held motion answer arrives after the sound one.
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 0; }));
    settle();
    // There are 30 motion messages, so the late answer would bring a page of 20. Both the count
    // and the codes would then differ from the 15 sounds.
    EXPECT_EQ(rows(), 15u);
    for (const auto& row : page->detectData())
        EXPECT_EQ(row.msgCode, "ipc_sound");
}

TEST_F(CameraDetectPageTest, ADayWithoutMessagesShowsTheCover)
{
    // No message is seeded for this camera, so today's answer is an empty list. The page must
    // still show its date and put the cover up.
    ASSERT_NO_FATAL_FAILURE(open("camsim-garage-01"));
    ASSERT_TRUE(until([&] { return !page->noDataCoverView()->isHidden(); }));
    EXPECT_EQ(rows(), 0u);
    EXPECT_EQ(page->dateBtn()->titleForState(UIControlStateNormal).value_or(""), "2023-11-14");
    page->jv_naviRightItemAction(nullptr);
    EXPECT_FALSE(page->edittingMode()) << "no edit mode on an empty list";
}

TEST_F(CameraDetectPageTest, TheListShowsTheMessagesWithTheirPictures)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return rows() == 20 && page->typeModelArr().size() == 4; }));
    ASSERT_TRUE(until([&] {
        auto cells = page->tableView()->visibleCells();
        // An empty list has to count as not ready. The loop below would find no cell without a
        // picture and end the wait too early.
        if (cells.empty())
            return false;
        for (const auto& cell : cells)
            if (auto row = std::dynamic_pointer_cast<JVDetectMediaCell>(cell); row && !row->detectImage()->image())
                return false;
        return true;
    })) << "the sealed pictures open with the message's key";
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/message/reference",
        "alarm_list_porch"));
}

TEST(CameraDetectCell, ASoundWinsOverAClipAndAClipOverAPictureInTheRowsLayout)
{
    using Kind = JVDetectMediaCell::Kind;
    // The texts take 48 points off either side of a 375-point row, which leaves 279. A sound strip
    // then adds 15 + 279 * 0.227 = 78.333 points, and a clip or picture adds 15 + 279 * 0.56 =
    // 171.24. With several attachments the row takes the height of the winning kind alone, not the
    // sum.
    struct Case {
        bool audio, video, picture;
        Kind kind;
        double below; // under the texts, at 375 points wide
    } cases[] = {
        { true, true, true, Kind::Audio, 15 + (375 - 48 - 48) * 0.227 },
        { true, false, false, Kind::Audio, 15 + (375 - 48 - 48) * 0.227 },
        { false, true, false, Kind::Video, 15 + (375 - 48 - 48) * 0.56 },
        { false, false, true, Kind::Picture, 15 + (375 - 48 - 48) * 0.56 },
        { false, false, false, Kind::Text, 0 },
    };
    for (const auto& c : cases) {
        JVCameraMessageListModel row;
        if (c.audio)
            row.attachAudios = { "https://cloud/a.aac@k" };
        if (c.video)
            row.attachVideos = { "https://cloud/v.mp4@k" };
        if (c.picture)
            row.attachPics = "https://cloud/p.jpg@k";
        EXPECT_EQ(JVDetectMediaCell::kindOf(row), c.kind) << c.audio << c.video << c.picture;
        // The row has no description here, which counts as the one line already within
        // kTextRowHeight. The difference is therefore the attachment area alone.
        EXPECT_NEAR(JVDetectMediaCell::heightForRow(row, 375), JVDetectMediaCell::kTextRowHeight + c.below, 1e-9);
        JVDetectMediaCell cell;
        cell.setModel(row);
        EXPECT_EQ(cell.audioAreaView()->isHidden(), c.kind != Kind::Audio);
        // A clip and a picture share this image view; the sign on top is what tells a clip from a
        // still picture.
        EXPECT_EQ(cell.detectImage()->isHidden(), c.kind != Kind::Video && c.kind != Kind::Picture);
        EXPECT_EQ(cell.videoSignImage()->isHidden(), c.kind != Kind::Video);
    }
}

TEST(CameraDetectCell, ADescriptionOnTwoLinesShowsBothAndPushesTheSoundDown)
{
    const std::string shortText = "Front door bell";
    const std::string twoLines = "Front door bell: Someone rang the door bell";
    const std::string many = twoLines + " and waited a long while before going away again";
    // The width must be the one the row gives its texts, 279 points. Measured against another
    // width, the text could break elsewhere and the heights would not match the laid-out label.
    double textW = 375 - 48 - 48;
    double line = JVDetectMediaCell::descriptionHeight(shortText, textW);
    double two = JVDetectMediaCell::descriptionHeight(twoLines, textW);
    EXPECT_EQ(line, JVDetectMediaCell::kOneLine);
    EXPECT_GT(two, line + 10) << "the second line has room of its own";
    EXPECT_EQ(JVDetectMediaCell::descriptionHeight(many, textW), two) << "never more than two lines";
    for (const auto& text : { shortText, twoLines }) {
        JVDetectMediaCell cell;
        // The frame's height of 200 is only room to lay out in. The row's real height comes from
        // heightForRow, which is compared below.
        cell.setFrame({ 0, 0, 375, 200 });
        JVCameraMessageListModel row;
        row.msgContent = text;
        row.attachAudios = { "https://cloud/a.aac@k" };
        cell.setModel(row);
        cell.layoutIfNeeded();
        double desc = JVDetectMediaCell::descriptionHeight(text, textW);
        EXPECT_EQ(cell.messageDescLabel()->frame().size.height, desc) << text;
        EXPECT_EQ(cell.audioAreaView()->frame().minY(), cell.messageDescLabel()->frame().maxY() + 15) << text;
        // heightForRow works without a cell, so it has to agree with the layout checked above.
        // kTextRowHeight already includes one line, hence the subtraction: the short text adds 0
        // and leaves 15 + 279 * 0.227, and the two-line text adds the height of its second line.
        // Without that, the strip would be cut off at the bottom of the row.
        EXPECT_NEAR(JVDetectMediaCell::heightForRow(row, 375),
            JVDetectMediaCell::kTextRowHeight + desc - JVDetectMediaCell::kOneLine + 15 + textW * 0.227, 1e-9)
            << text;
    }
}

// A sealed reference is split into address and key at its single '@', and only when there is text
// on both sides of it. Two '@', an empty address, an empty key or no '@' at all give nullopt, and
// the reference is then taken as a plain address.
TEST(CameraDetectCell, APictureReferenceWithOneAtIsSealedAndAnyOtherIsPlain)
{
    struct Case {
        const char* reference;
        std::optional<std::pair<std::string, std::string>> sealed;
    } cases[] = {
        { "https://cloud/ipc/pictures/m1@AbCdEf0123456789", std::pair<std::string, std::string> { "https://cloud/ipc/pictures/m1", "AbCdEf0123456789" } },
        { "https://cloud/ipc/pictures/m1", std::nullopt },
        { "https://a@b/c@key", std::nullopt },
        { "@key", std::nullopt },
        { "https://cloud/p@", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVDetectMediaCell::sealedPicture(c.reference), c.sealed) << c.reference;
}

TEST_F(CameraDetectPageTest, ARingOfSoundAloneOpensInTheViewersSoundPlayer)
{
    // The ring comes 45 minutes after 01:00, one minute later than the newest seeded message (i =
    // 44). That puts it in row 0, where the rest of the test looks for it.
    CamSimUploads::Event event { kCamera, "0123456789abcdef", "Front porch camera", 0, "doorbell",
        std::uint64_t(kToday + 3600 + 45 * 60) * 1000 };
    event.soundOnly = true;
    std::string key = "AbCdEfGhIjKlMnOpQrStUvWxYz012345";
    auto body = Value::fromJSON(CamSimUploads::build(event, key).body);
    ASSERT_TRUE(body);
    auto picture = base64Decode((*body)["picture"].stringValue());
    auto clip = base64Decode((*body)["clip"].stringValue());
    ASSERT_TRUE(picture && clip);
    std::int64_t at = kToday + 3600 + 45 * 60;
    ASSERT_TRUE(CloudCameraMessages::intake(*cloud, { kCamera, "doorbell", at, key, *picture, *clip, at, at + 4 }));

    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return rows() == 20; }));
    // A reference into the page's own rows, so it holds only while the list isn't loaded again.
    // Nothing below reloads it before the last use.
    const auto& ring = page->detectData()[0];
    ASSERT_EQ(ring.attachAudios.size(), 1u) << "the newest row is the ring";
    EXPECT_EQ(ring.attachVideos.size(), 0u);
    EXPECT_FALSE(ring.attachPics.empty()) << "the ring has a picture, yet its row shows the sound";
    auto cell = std::dynamic_pointer_cast<JVDetectMediaCell>(
        page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->kind(), JVDetectMediaCell::Kind::Audio);
    EXPECT_TRUE(cell->detectImage()->isHidden());
    ASSERT_FALSE(cell->audioAreaView()->isHidden());
    EXPECT_EQ(cell->audioDurationTimeLabel()->text(), "");
    CGRect area = cell->audioAreaView()->frame();
    // The strip keeps the same 0.227 proportion that heightForRow reckons with, so the strip fits
    // the height set aside for it.
    EXPECT_NEAR(area.size.height, area.size.width * 0.227, 1e-9);
    // 15 of margin, 18 of icon and 15 of gap make 48, the left part of the 48 + 48 taken off the
    // row's width in the height tests.
    EXPECT_EQ(area.origin.x, 15 + 18 + 15) << "after the icon";
    auto stack = cell->audioAreaStack();
    ASSERT_EQ(stack->subviews().size(), 3u);
    auto music = std::dynamic_pointer_cast<UIImageView>(stack->subviews()[0]);
    auto arrow = std::dynamic_pointer_cast<UIImageView>(stack->subviews()[2]);
    ASSERT_TRUE(music && arrow);
    EXPECT_TRUE(music->image()) << "the note is drawn";
    EXPECT_TRUE(arrow->image()) << "and the arrow";
    EXPECT_EQ(music->frame().size, (CGSize { 25, 29 }));
    EXPECT_EQ(arrow->frame().size, (CGSize { 8, 16 }));
    // The arrow's frame is in the stack's coordinates. One 16 is where the stack starts in the
    // strip, the other the space left at the right: in a strip 279 wide the arrow ends at 247.
    EXPECT_EQ(arrow->frame().maxX() + 16 + 16, area.size.width) << "16 in from the strip's right edge";
    // A screen reader names the strip by what it does, and that name taps it.
    EXPECT_EQ(cell->audioAreaView()->accessibilityLabel(), "Play the alarm sound");
    auto spoken = UITestDriver::findViewWithAccessibilityLabel("Play the alarm sound");
    // Checks that the label belongs to the strip itself and not to a view inside it, so the tap
    // below lands where a screen reader's would.
    ASSERT_EQ(spoken, cell->audioAreaView());
    ASSERT_TRUE(UITestDriver::tapView(*spoken));
    settle();
    auto viewer = std::dynamic_pointer_cast<JVMessageMediaPlayerViewController>(nav->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->type(), 1) << "a sound";
    auto player = std::dynamic_pointer_cast<JVCameraMessageMediaViewController>(viewer->clipPlayer());
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->isVideo());
    // The viewer has to pass the attachment on as it stands in the message, with its key still
    // attached.
    EXPECT_EQ(player->url(), ring.attachAudios[0]);
    nav->popViewControllerAnimated(false);
    settle();
}

TEST_F(CameraDetectPageTest, TheViewersPictureTypeOpensTheSealedPictureFullScreen)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return rows() == 20; }));
    const auto& message = page->detectData()[0];
    ASSERT_NE(message.attachPics.find('@'), std::string::npos) << "a sealed picture: address@key";
    auto viewer = std::make_shared<JVMessageMediaPlayerViewController>(2, std::vector<std::string> { message.attachPics },
        message.msgId, message.msgTitle, "10:15:00");
    nav->pushViewController(viewer, false);
    settle();
    auto browser = viewer->photoBrowser();
    ASSERT_TRUE(browser) << "pictures page in the photo pager";
    ASSERT_EQ(browser->count(), 1u);
    EXPECT_EQ(browser->view()->frame(), viewer->view()->bounds()) << "full screen";
    // Three things arrive one after another: the photo object, its download and the opened image.
    // The lambda checks them in that order, so that it doesn't touch a photo that isn't there yet.
    ASSERT_TRUE(until([&] {
        auto photo = browser->photoArray().empty() ? nullptr : browser->photoArray()[0];
        return photo && photo->imageDownloaded() && photo->imageView()->image();
    })) << "the picture opens with its key";
    EXPECT_TRUE(UITestDriver::findViewWithText("10:15:00"));
    nav->popViewControllerAnimated(false);
    settle();

    // Type 3 shows nothing at all: no bars, no delete button.
    auto empty = std::make_shared<JVMessageMediaPlayerViewController>(3, std::vector<std::string> { message.attachPics },
        message.msgId, message.msgTitle, "10:15:00");
    nav->pushViewController(empty, false);
    settle();
    EXPECT_FALSE(empty->photoBrowser());
    EXPECT_FALSE(empty->deleteBtn());
    EXPECT_FALSE(UITestDriver::findViewWithText("10:15:00"));
    nav->popViewControllerAnimated(false);
    settle();
}

TEST_F(CameraDetectPageTest, ADeletionConfirmedOnTheViewerRemovesTheMessageInTheCloud)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return rows() == 20; }));
    // A copy, not a reference: the row is about to be deleted, and the id is still needed
    // afterwards to show that it is gone.
    std::string first = page->detectData()[0].msgId;
    page->openMedia(0);
    settle();
    auto viewer = std::dynamic_pointer_cast<JVMessageMediaPlayerViewController>(nav->topViewController());
    ASSERT_TRUE(viewer) << "the row's clip opens in the viewer";
    // Row 0 is message i = 44, taken 3600 + 44 * 60 = 6240 seconds into the day, which is 1 hour
    // and 44 minutes.
    EXPECT_EQ(viewer->msgTime(), "01:44:00") << "the message's time on the phone's clock";
    EXPECT_EQ(viewer->msgTitle(), page->detectData()[0].msgTitle);
    ASSERT_FALSE(viewer->deleteBtn()->isHidden());
    ASSERT_TRUE(UITestDriver::tapView(*viewer->deleteBtn()));
    // Cancel keeps everything.
    bool tapped = false;
    // The question appears with an animation that runs on the test's clock, and its button can't
    // be tapped straight away. Each round moves the clock on by 0.1 seconds and tries again, for 2
    // seconds at most, and stops at the first tap that lands.
    for (int i = 0; i < 20 && !tapped; ++i) {
        clock->advance(0.1);
        settle();
        tapped = UITestDriver::tapViewWithText("Cancel").has_value();
    }
    ASSERT_TRUE(tapped);
    clock->advance(1);
    settle();
    EXPECT_EQ(nav->topViewController(), viewer);
    EXPECT_TRUE(cloud->receivedCalls("jarvo.m.msg.remove").empty());

    ASSERT_TRUE(UITestDriver::tapView(*viewer->deleteBtn()));
    settle();
    {
        // The question's delete is red, its cancel is not.
        auto colourOf = [](const char* text) {
            auto view = UITestDriver::findViewWithText(text);
            while (view && !std::dynamic_pointer_cast<UIButton>(view))
                view = view->superview();
            auto button = std::dynamic_pointer_cast<UIButton>(view);
            return button ? button->titleColorForState(UIControlStateNormal) : nullptr;
        };
        auto sure = colourOf("Delete"), cancel = colourOf(jv_localized("ipc_confirm_cancel").c_str());
        ASSERT_TRUE(sure && cancel);
        EXPECT_TRUE(sure->isEqual(*JVAlertAction::destructiveColor()));
        EXPECT_FALSE(cancel->isEqual(*JVAlertAction::destructiveColor()));
    }
    tapped = false;
    for (int i = 0; i < 20 && !tapped; ++i) {
        clock->advance(0.1);
        settle();
        tapped = UITestDriver::tapViewWithText("Delete").has_value(); // the word, not its key
    }
    ASSERT_TRUE(tapped);
    // The row goes from the page without a reload: 20 less 1 is 19, and no further message is
    // fetched to fill the gap.
    ASSERT_TRUE(until([&] { return rows() == 19; }));
    clock->advance(1);
    settle();
    EXPECT_EQ(nav->topViewController(), page) << "the viewer leaves first";
    // Exactly one removal for the whole test, so the cancelled question sent nothing, not even
    // late.
    ASSERT_EQ(cloud->receivedCalls("jarvo.m.msg.remove").size(), 1u);
    for (const auto& row : page->detectData())
        EXPECT_NE(row.msgId, first);
    viewer.reset();
    page->loadDay(2023, 11, 14);
    // 44 messages are left in the cloud, so a fresh first page is full again. Its first row is now
    // the message of 01:43.
    ASSERT_TRUE(until([&] { return rows() == 20; }));
    EXPECT_NE(page->detectData()[0].msgId, first) << "the cloud no longer holds it";
}

// Month and day are padded to two digits, so 2027, 1, 1 reads 2027-01-01. The request for a
// month's days, checked further down, writes its month without padding.
TEST(CameraDetectPageDay, ReadsAsTheOtherCameraPagesDays)
{
    const std::tuple<long, long, long, const char*> cases[] = {
        { 2027, 1, 1, "2027-01-01" }, { 2023, 11, 14, "2023-11-14" }, { 2026, 12, 9, "2026-12-09" },
    };
    for (const auto& [y, m, d, text] : cases)
        EXPECT_EQ(JVCameraDetectViewController::dayTitle(y, m, d), text);
}

// Drives the service directly, without the page, and checks both directions: the parameters as the
// cloud received them and the models made from its answers.
TEST_F(CameraDetectPageTest, TheServiceAsksTheMessageCentreInItsShapesAndMapsItsAnswers)
{
    auto service = JVCameraDetectService::initWithDeviceId(kCamera);
    // Used where an answer is expected, so that an error is reported with its text and not only as
    // a wait that timed out.
    auto failed = [](const NSError& error) { ADD_FAILURE() << error.localizedDescription(); };
    // The same window the page sends: the day's first second and its last, 86399 seconds later.
    auto [start, end] = JVCameraDetectList::dayWindow(2023, 11, 14);

    // The list, with and without codes: "keepOrig" always, "msgCodes" only when there are some.
    struct ListCase {
        std::vector<std::string> codes;
        // The first case is cut to the limit of 20 out of 45 messages. The second is the full set
        // of 15 sounds.
        std::size_t rows;
    } lists[] = { { {}, 20 }, { { "ipc_sound" }, 15 } };
    for (const auto& c : lists) {
        auto got = std::make_shared<std::optional<std::vector<JVCameraMessageListModel>>>();
        bool answered = false;
        service->requestDetectTypeEventWithMsgCodes(c.codes, double(start), double(end), 0, 20,
            [&, got](auto models) { *got = std::move(models); answered = true; }, failed);
        ASSERT_TRUE(until([&] { return answered; }));
        ASSERT_TRUE(got->has_value());
        ASSERT_EQ((*got)->size(), c.rows) << c.codes.size();
        for (const auto& m : **got) {
            EXPECT_FALSE(m.msgId.empty()) << "from the reply's \"id\"";
            EXPECT_EQ(m.rightIconType, 0);
            EXPECT_EQ(m.msgSrcId, kCamera);
            EXPECT_FALSE(m.attachVideos.empty());
            EXPECT_NE(m.attachPics.find('@'), std::string::npos) << "the sealed picture keeps its key";
        }
        Value sent = listCalls().back();
        EXPECT_EQ(sent["msgSrcId"].stringValue(), kCamera);
        EXPECT_TRUE(sent["keepOrig"].isBool() && sent["keepOrig"].boolValue());
        EXPECT_EQ(sent["msgType"].intValue(), 4);
        // With no codes the key is left out altogether; it isn't sent as an empty array.
        EXPECT_EQ(sent.contains("msgCodes"), !c.codes.empty());
    }

    // The days of a month: the month without a leading zero, in the zone given.
    struct DaysCase {
        long year, month;
        const char* sent;
    } months[] = { { 2024, 12, "2024-12" }, { 2024, 5, "2024-5" }, { 2023, 11, "2023-11" } };
    for (const auto& c : months) {
        bool answered = false;
        std::optional<Value> days;
        service->requestMoveDetectEventListDateWithYear(c.year, c.month, NSTimeZone::UTC(),
            [&](std::optional<Value> answer) { days = std::move(answer); answered = true; }, failed);
        ASSERT_TRUE(until([&] { return answered; }));
        auto calls = cloud->receivedCalls("jarvo.m.msg.days.by.json");
        ASSERT_FALSE(calls.empty());
        Value json = calls.back().params["json"];
        if (json.isString())
            json = Value::fromJSON(json.stringValue()).value_or(Value());
        EXPECT_EQ(json["month"].stringValue(), c.sent);
        EXPECT_EQ(json["timeZone"].stringValue(), NSTimeZone::UTC().name());
        ASSERT_TRUE(days.has_value()) << c.sent;
        // Messages exist only in November 2023. The other months must still give an answer, just
        // with no days in it, so an empty month is not an error.
        EXPECT_EQ(days->count() > 0, c.month == 11 && c.year == 2023) << c.sent;
    }
    // Without a zone, or without a camera, nothing is asked and no block runs.
    std::size_t before = cloud->receivedCount("jarvo.m.msg.days.by.json");
    bool called = false;
    service->requestMoveDetectEventListDateWithYear(2023, 11, std::nullopt, [&](auto) { called = true; },
        [&](const NSError&) { called = true; });
    JVCameraDetectService::initWithDeviceId("")->requestMoveDetectEventListDateWithYear(2023, 11, NSTimeZone::UTC(),
        [&](auto) { called = true; }, [&](const NSError&) { called = true; });
    // Since no block is due to run, there is nothing to wait for. settle() gives a wrongly sent
    // request or a stray callback time to show itself before the checks.
    settle();
    EXPECT_FALSE(called);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.msg.days.by.json"), before);

    // The types: their labels and the codes each stands for.
    std::vector<JVCameraMessageTypeModel> types;
    bool typed = false;
    service->requestDetectEventTypeWithSuccess([&](auto answer) { types = std::move(answer); typed = true; }, failed);
    ASSERT_TRUE(until([&] { return typed; }));
    ASSERT_EQ(types.size(), 4u);
    auto sound = std::find_if(types.begin(), types.end(), [](const auto& t) { return t.typeLabelStr == "Sound"; });
    // Checked before the iterator is used on the next line, which would be undefined at end().
    ASSERT_NE(sound, types.end());
    EXPECT_EQ(sound->msgCodeArr, std::vector<std::string> { "ipc_sound" });

    // Removal: the ids in the order given, one comma between, none for an empty list.
    struct RemoveCase {
        std::vector<std::string> ids;
        const char* sent;
    } removals[] = { { { "m2", "m1" }, "m2,m1" }, { {}, "" } };
    for (const auto& c : removals) {
        bool done = false;
        // Success and failure both end the wait, because only the request's shape is tested: m2
        // and m1 are made-up ids that no seeded message is known to have.
        service->deleteWithEventIdArray(c.ids, [&] { done = true; }, [&](const NSError&) { done = true; });
        ASSERT_TRUE(until([&] { return done; }));
        auto calls = cloud->receivedCalls("jarvo.m.msg.remove");
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().params["ids"].stringValue(), c.sent);
    }
}

// Several keys change their name on the way in: "id" becomes msgId and "describe" becomes
// typeLabelStr. "msgCode" is a single string in a message but an array in a type, where it fills
// msgCodeArr.
TEST(CameraMessageModels, TheMapperReadsTheCloudsKeys)
{
    auto message = JVCameraMessageListModel::modelWithJSON(*Value::fromJSON(R"({"id":"m9","msgCode":"ipc_motion",
        "attachPics":"https://cloud/p.jpg@k","attachVideos":["https://cloud/v.mp4@k"],"attachAudios":[],
        "actionURL":"kalvor://open","provider":2,"time":1699920000,"msgTitle":"Porch","dateTime":"2023-11-14"})"));
    EXPECT_EQ(message.msgId, "m9");
    // The JSON has no such key, so this is the default value.
    EXPECT_EQ(message.rightIconType, 0);
    EXPECT_EQ(message.attachPics, "https://cloud/p.jpg@k");
    EXPECT_EQ(message.attachVideos, std::vector<std::string> { "https://cloud/v.mp4@k" });
    EXPECT_TRUE(message.attachAudios.empty());
    EXPECT_EQ(message.actionURL, "kalvor://open");
    EXPECT_EQ(message.provider, 2);
    EXPECT_EQ(message.time, 1699920000);
    auto type = JVCameraMessageTypeModel::modelWithJSON(
        *Value::fromJSON(R"({"typeId":"t2","describe":"People","msgCode":["ipc_human","ipc_face"]})"));
    EXPECT_EQ(type.typeId, "t2");
    EXPECT_EQ(type.typeLabelStr, "People");
    EXPECT_EQ(type.msgCodeArr, (std::vector<std::string> { "ipc_human", "ipc_face" }));
    // The number 3 and the string "x" are skipped and the entries around them kept, so four
    // elements give two models.
    EXPECT_EQ(JVCameraMessageListModel::modelArrayWithJSON(*Value::fromJSON(R"([{"id":"a"},3,"x",{"id":"b"}])")).size(), 2u)
        << "only dictionaries become messages";
}

TEST_F(CameraDetectPageTest, TheTypeListShowsTheFirstTypeChosenAndColoursThePickedOne)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return rows() == 20 && page->typeModelArr().size() == 4; }));
    auto list = page->typeSelectCollectionView();
    // 4 * 44 = 176 points.
    EXPECT_EQ(list->frame().size.height, 4 * 44) << "one 44-point entry per type";
    page->typeSelectBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    ASSERT_FALSE(list->isHidden());
    // Looks the cell up anew on each call, so the colours checked after the pick come from the
    // cells in use by then. An item without a cell gives null, which is why both cells are
    // asserted before accent() dereferences them.
    auto cellAt = [&](long item) {
        return std::dynamic_pointer_cast<JVDetectTypeCollectionViewCell>(
            list->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
    };
    auto accent = [&](long item) { return cellAt(item)->typeStrLabel()->textColor()->isEqual(*JV_HexColor(0x6279FC)); };
    ASSERT_TRUE(cellAt(0) && cellAt(1));
    EXPECT_EQ(cellAt(1)->typeStrLabel()->text(), page->typeModelArr()[1].typeLabelStr);
    EXPECT_TRUE(accent(0)) << "shown chosen at load";
    EXPECT_FALSE(accent(1));
    // The colour and the filter are separate states at load: entry 0 looks chosen while the list
    // of codes is still empty. From the first real pick on, the two go together.
    EXPECT_TRUE(page->requestMsgCodesArr().empty()) << "shown chosen, yet every type is asked for";
    EXPECT_FALSE(listCalls().back().contains("msgCodes"));
    // A real tap on an entry picks it.
    ASSERT_TRUE(UITestDriver::tapView(*cellAt(1)));
    ASSERT_TRUE(until([&] { return page->requestMsgCodesArr() == page->typeModelArr()[1].msgCodeArr; }));
    EXPECT_TRUE(list->isHidden());
    EXPECT_FALSE(page->typeSelectBtn()->isSelected());
    EXPECT_EQ(page->typeSelectBtn()->titleForState(UIControlStateNormal).value_or(""), page->typeModelArr()[1].typeLabelStr);
    EXPECT_TRUE(accent(1));
    EXPECT_FALSE(accent(0));
}

TEST_F(CameraDetectPageTest, TheViewerShowsItsMediumFullScreenUnderAClearBarWithTheBinAtTheBottomRight)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return rows() == 20; }));
    const auto& message = page->detectData()[0];
    ASSERT_FALSE(message.attachVideos.empty());
    // The types cover the viewer's branches: 0 is a clip, 2 a picture, 7 an unknown type that gets
    // the bars but no content, and 3 gets neither. The picture case also hides the bin, which must
    // then exist but not show.
    struct Case {
        long type;
        std::string data;
        bool bars, content;
        bool hideBin; // set before the view loads
    } cases[] = {
        { 0, message.attachVideos[0], true, true, false },
        { 2, message.attachPics, true, true, true },
        { 7, message.attachPics, true, false, false },
        { 3, message.attachPics, false, false, false },
    };
    CGRect screen = UIScreen::mainScreen()->bounds();
    for (const auto& c : cases) {
        auto viewer = std::make_shared<JVMessageMediaPlayerViewController>(c.type, std::vector<std::string> { c.data },
            message.msgId, "Front porch camera", "01:44:00");
        EXPECT_FALSE(viewer->hideDeleteBtn()) << "the bin shows unless hidden";
        // Set before the push, because the push makes the view load and the bin is built then.
        viewer->setHideDeleteBtn(c.hideBin);
        nav->pushViewController(viewer, false);
        settle();
        EXPECT_TRUE(jv_topBarHidden(*viewer)) << c.type;
        EXPECT_EQ(jv_topBarPopGestureType(*viewer), 0u) << "no back swipe";
        EXPECT_TRUE(viewer->prefersStatusBarHidden());
        EXPECT_EQ(viewer->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
        EXPECT_TRUE(viewer->view()->backgroundColor()->isEqual(*UIColor::blackColor()));
        EXPECT_EQ(viewer->contentView() != nullptr, c.content) << c.type;
        if (c.content) {
            EXPECT_EQ(viewer->contentView()->frame(), screen) << c.type;
        }
        if (c.type == 0) {
            EXPECT_TRUE(viewer->clipPlayer()) << "the sealed clip plays in the alarm clip player";
            EXPECT_EQ(viewer->contentView(), viewer->clipPlayer()->view());
        }
        EXPECT_EQ(viewer->naviBar() != nullptr, c.bars) << c.type;
        EXPECT_EQ(viewer->deleteBtn() != nullptr, c.bars) << c.type;
        // Without bars there is no back arrow to tap, so the test takes this viewer off the stack
        // itself and skips the checks on the bar and bin, whose pointers are null here.
        if (!c.bars) {
            nav->popViewControllerAnimated(false);
            settle();
            continue;
        }
        auto bar = viewer->naviBar();
        EXPECT_TRUE(bar->backgroundColor()->isEqual(*UIColor::clearColor()));
        EXPECT_EQ(bar->frame(), CGRect::make(0, JV_StatusBarHeight(), screen.size.width, JV_NaviBarHeight()));
        EXPECT_EQ(viewer->backButton()->frame(), CGRect::make(5, 0, 44, 44));
        EXPECT_TRUE(viewer->backButton()->imageForState(UIControlStateNormal)) << "the panel's back arrow";
        EXPECT_EQ(viewer->titleLabel()->text(), "Front porch camera");
        EXPECT_EQ(viewer->timeLabel()->text(), "01:44:00");
        // The middle is 187.5 on this screen, so half a point is allowed for a frame set on whole
        // points.
        EXPECT_NEAR(viewer->titleLabel()->frame().midX(), screen.size.width / 2, 0.5);
        EXPECT_EQ(viewer->titleLabel()->frame().minY(), 2);
        EXPECT_EQ(viewer->timeLabel()->frame().minY(), 22);
        EXPECT_EQ(viewer->titleLabel()->font()->pointSize(), 14);
        EXPECT_EQ(viewer->timeLabel()->font()->pointSize(), 12);
        auto bin = viewer->deleteBtn();
        EXPECT_FALSE(bin->titleForState(UIControlStateNormal).has_value()) << "a picture, not a word";
        ASSERT_TRUE(bin->imageForState(UIControlStateNormal));
        // Placed from the bottom right corner: 24 points from the edge and 20 above the safe area.
        // On the 375 by 667 screen that is x = 375 - 24 - 32 = 319 and y = 615 less the safe
        // bottom.
        EXPECT_EQ(bin->frame(),
            CGRect::make(screen.size.width - 24 - 32, screen.size.height - JV_ScreenSafeBottom() - 20 - 32, 32, 32));
        EXPECT_EQ(bin->isHidden(), c.hideBin) << c.type;
        // The back arrow leaves.
        ASSERT_TRUE(UITestDriver::tapView(*viewer->backButton())) << c.type;
        // The back arrow's way out may be animated, so the clock moves on a second before the
        // stack is checked. The next case also needs the page back on top.
        clock->advance(1);
        settle();
        EXPECT_EQ(nav->topViewController(), page) << c.type;
    }
}
