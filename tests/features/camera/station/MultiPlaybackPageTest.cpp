// The channels' playback headless, with channels that never reach a
// camera: an empty list, channels that cannot join and why, five channels
// over two pages, the double tap between four and one to a page, and the
// clock that waits for a time.

#include <gtest/gtest.h>

#include "features/camera/station/JVCameraMultiPlaybackViewController.h"
#include "features/camera/grid/JVCameraPlayViewCollectionViewCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/features/camera/live/CameraLiveSchema.h"
#include "tests/features/camera/module/CameraModuleFixture.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

// The tests drive the page with no camera behind it. open() turns channel descriptions into device
// models, puts them in the home cache, gives the page the same list and pushes it on the
// navigation stack. The replaced config fetcher notes who was asked for and fails at once, which
// tells a channel that was tried from one ruled out beforehand. The tests then call the page's
// actions and delegate methods directly, and read back its ranges, overlays and clock.
constexpr std::int64_t kHome = 6;

// A channel given by its ID alone is offline, awake and of type 2, so being offline is the one
// thing that stops it.
struct Channel {
    std::string devId;
    bool online { false };
    std::int64_t p2pType { 2 };
    bool asleep { false };
};

struct MultiPlaybackPage : CameraModuleTest {
    void SetUp() override
    {
        CameraModuleTest::SetUp();
        devicekit::resetKit();
        // The answer comes inside the call itself, so a tried channel has failed before the
        // fetcher returns.
        JarvoSmartCamera::setConfigFetcher([this](const std::string& devId, const std::string&, auto done) {
            fetched.push_back(devId);
            done(std::unexpected(NSError::errorWithDomain("JarvoApiErrorDomain", 1500, "offline")));
        });
    }
    void TearDown() override
    {
        settle();
        page.reset();
        // The fetcher is static and holds this fixture's pointer; left in place it would write to
        // a destroyed fetched list.
        JarvoSmartCamera::setConfigFetcher(nullptr);
        devicekit::resetKit();
        CameraModuleTest::TearDown();
    }
    void open(const std::vector<Channel>& channels)
    {
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> list;
        for (const auto& c : channels) {
            Value json = devicekit::deviceJSON(c.devId);
            json.set("name", "Channel " + c.devId);
            json.set("category", "sp");
            json.set("isOnline", c.online);
            json.set("schema", cameralive::ptzSchema().toJSON());
            Value dps = cameralive::ptzPoints();
            // This overrides the shared points for one channel, and is all that separates "sleepy"
            // from an ordinary online camera.
            dps.set("105", c.asleep);
            json.set("dps", dps);
            // With 0 the skills are left out altogether, so "bare" covers a device that reports no
            // type, while "old" reports 1.
            if (c.p2pType > 0)
                json.set("skills", Value::dict({ { "p2pType", c.p2pType } }));
            list.push_back(JarvoSmartDeviceModel::fromJSON(json));
        }
        auto cache = JVHomeCacheService::sharedInstance();
        // The cache is filled and drained before the page is made, so the page never starts ahead
        // of its devices.
        cache->updateDeviceList(list, kHome);
        cache->drain();
        page = std::make_shared<JVCameraMultiPlaybackViewController>();
        page->setDeviceList(list);
        nav->pushViewController(page, false);
        settle();
    }
    // What the channel's overlay says; empty while it is hidden.
    std::string statusText(long i)
    {
        // The index counts through the whole list, not the page. Errors have a label of their own,
        // so the status decides which one is read.
        auto status = page->playViewAtIndex(i)->statusView();
        if (status->isHidden())
            return {};
        auto label = status->status() == JVCameraStatusViewStatusError ? status->errorLabel() : status->textLabel();
        return label->text();
    }

    std::shared_ptr<JVCameraMultiPlaybackViewController> page;
    // IDs in the order asked, repeats kept; empty means no channel got as far as connecting.
    std::vector<std::string> fetched;
};

TEST_F(MultiPlaybackPage, AnEmptyStationShowsFourEmptyBarsAndItsControlsDoNothing)
{
    open({});
    EXPECT_EQ(page->visibleRange().length, 0u);
    EXPECT_EQ(page->timeLineView()->numberOfTimeLine(), 4);
    for (long bar = 0; bar < 4; ++bar)
        EXPECT_FALSE(page->cameraMultiTimeLineView_dataForTimeLineAtIndex(*page->timeLineView(), bar)) << bar;
    // Called directly, past the disabled buttons, so the actions themselves must cope with having
    // no channel.
    page->snapAction();
    page->recordAction();
    page->pauseAction();
    settle();
    EXPECT_TRUE(fetched.empty()) << "nothing connects";
    EXPECT_FALSE(page->isClockRunning());
    for (const auto& button : page->controlBar()->itemButtons())
        EXPECT_FALSE(button->isEnabled()) << "nothing plays yet";
}

TEST_F(MultiPlaybackPage, ChannelsThatCannotJoinSayWhyAndAreNeverAsked)
{
    // One reason each: type 1, no type, offline, asleep. The last two have type 2, so the type
    // check cannot hide their own text.
    open({ { "old", true, 1 }, { "bare", true, 0 }, { "off", false }, { "sleepy", true, 2, true } });
    const char* shown[] = { "This camera cannot play back with the other channels",
        "This camera cannot play back with the other channels", "The device is offline", "The camera is in privacy mode" };
    for (long i = 0; i < 4; ++i) {
        auto status = page->playViewAtIndex(i)->statusView();
        EXPECT_FALSE(status->isHidden()) << i;
        EXPECT_EQ(status->status(), JVCameraStatusViewStatusError) << i;
        EXPECT_EQ(statusText(i), shown[i]) << i;
        EXPECT_TRUE(page->timeslicesOf(page->deviceList()[std::size_t(i)]->devId()).isNil()) << i << " never listed";
    }
    EXPECT_TRUE(fetched.empty()) << "no channel connects";
    EXPECT_NE(jv_localized("ipc_multi_view_not_compatiable"), "ipc_multi_view_not_compatiable") << "a text, not its key";
}

TEST_F(MultiPlaybackPage, FiveChannelsTakeTwoPagesAndADoubleTapSwapsFourAndOne)
{
    std::vector<Channel> channels;
    for (int i = 0; i < 8; ++i)
        channels.push_back({ "ch" + std::to_string(i) });
    channels.resize(5);
    // All five are offline by default, so an overlay with text marks a channel that was tried.
    open(channels);
    EXPECT_EQ(page->visibleRange(), (JVMultiPlaybackRules::Range { 0, 4 }));
    EXPECT_EQ(page->camerasAtPage(1).size(), 1u);
    EXPECT_EQ(statusText(4), "") << "the second page was not loaded";
    page->scrollToPage(1);
    settle();
    EXPECT_EQ(page->currentPage(), 1u);
    // First channel and count: page 1 starts at 1 * 4 = 4 and holds the 5 - 4 = 1 left.
    EXPECT_EQ(page->visibleRange(), (JVMultiPlaybackRules::Range { 4, 1 }));
    EXPECT_EQ(page->selectedIndex(), 4u);
    EXPECT_EQ(statusText(4), "The device is offline") << "the page's channel is tried";
    // Bars count from the page's first channel, so bar 0 here is 4 + 0.
    auto bar0 = page->cameraMultiTimeLineView_dataForTimeLineAtIndex(*page->timeLineView(), 0);
    EXPECT_FALSE(bar0) << "bar 0 is channel 4's, which has no list";

    // A double tap on channel 4: one to a page, on its own page.
    auto cell = std::dynamic_pointer_cast<JVCameraPlayViewCollectionViewCell>(
        page->playerView()->collectionView_cellForItemAtIndexPath(*page->gridView(), NSIndexPath::indexPathForItem_inSection(4, 0)));
    ASSERT_TRUE(cell);
    cell->doubleTapAction();
    settle();
    EXPECT_EQ(page->pageSize(), 1u);
    // With one to a page the page number is the channel's index. The range is {4, 1} as before, so
    // only the size and page show the change.
    EXPECT_EQ(page->currentPage(), 4u);
    EXPECT_EQ(page->visibleRange(), (JVMultiPlaybackRules::Range { 4, 1 }));
    page->pickCameraAtIndex(4);
    settle();
    EXPECT_EQ(page->pageSize(), 4u);
    // Back at four to a page, channel 4 falls on page 4 / 4 = 1 and stays selected.
    EXPECT_EQ(page->currentPage(), 1u);
    EXPECT_EQ(page->selectedIndex(), 4u);

    // A swipe back to the first page: the page plays it from its first channel.
    auto grid = page->gridView();
    ASSERT_TRUE(grid);
    grid->setContentOffset({ 0, 0 });
    // Setting the offset is not a swipe, so the end of the movement is reported by hand.
    page->playerView()->scrollViewDidEndDecelerating(*grid);
    settle();
    EXPECT_EQ(page->currentPage(), 0u);
    EXPECT_EQ(page->selectedIndex(), 0u);
    EXPECT_EQ(page->visibleRange(), (JVMultiPlaybackRules::Range { 0, 4 }));
}

TEST_F(MultiPlaybackPage, TheClockWaitsForATimeAndADragWithoutRecordingsSetsItGoing)
{
    // This is 10:00 UTC, so the date below holds from UTC-10 to UTC+13. The clock goes in before
    // the page is opened.
    auto clock = ManualClock::install(1798452000.0);
    open({ { "a" }, { "b" } });
    EXPECT_EQ(page->dateButton()->titleForState(UIControlStateNormal), "2026-12-28");
    clock->advance(5.0);
    EXPECT_EQ(page->timeInterval(), 0) << "suspended until a time is picked";
    page->cameraMultiTimeLineViewWillBeginDraging(*page->timeLineView());
    // The empty sources mean no recording at that time; the fraction is dropped, 3600.7 giving
    // 3600.
    page->cameraMultiTimeLineView_didEndScrollingAtTime_inSources(*page->timeLineView(), 3600.7, {});
    EXPECT_EQ(page->timeInterval(), 3600);
    // The first tick waits for the run loop, hence 3600 before this line and 3601 after it.
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(page->isClockRunning());
    EXPECT_EQ(page->timeInterval(), 3601) << "a resumed clock ticks at once";
    clock->advance(2.0);
    EXPECT_EQ(page->timeInterval(), 3603);
    page->cameraMultiTimeLineViewWillBeginDraging(*page->timeLineView());
    clock->advance(3.0);
    EXPECT_EQ(page->timeInterval(), 3603) << "a drag holds it";
    page->cameraMultiTimeLineView_didEndScrollingAtTime_inSources(*page->timeLineView(), 7200, {});
    NSRunLoop::runUntilIdle();
    // The picked 7200 plus the tick on resuming; the 3 seconds of the drag are not made up.
    EXPECT_EQ(page->timeInterval(), 7201);
    // Off screen the clock stands; it is kept running for the return.
    nav->popViewControllerAnimated(false);
    settle();
    // The fixture's own pointer keeps the page alive after the pop, so it can be read and pushed
    // again.
    clock->advance(3.0);
    EXPECT_EQ(page->timeInterval(), 7201);
    EXPECT_TRUE(page->isClockRunning());
    nav->pushViewController(page, false);
    settle();
    // 7201 plus one tick; the 3 seconds spent off screen are not added.
    EXPECT_EQ(page->timeInterval(), 7202) << "made again, it ticks at once";
    clock->advance(1.0);
    EXPECT_EQ(page->timeInterval(), 7203);
}

} // namespace
