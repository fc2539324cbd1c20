// The base-station panel against the local cloud and camsim: a recorder
// station with two channels the cloud lists as its sub-devices, made by
// the panel factory for "ipcBaseStation". The rows follow the cloud's
// records in node order with their battery; the offline banner; the
// bottom bar plays both channels in the grid through the station's link;
// the station's cloud disk by each state of its plan and its channel limit;
// the siren sounding and stopping through the station.

#include "features/camera/grid/JVMultiCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/station/JVIPCBaseStationSubDeviceTableViewCell.h"
#include "features/camera/station/JVCameraMultiPlaybackViewController.h"
#include "features/camera/station/JVCloudDiskRules.h"
#include "features/camera/station/JVCloudDiskValueAddedServiceViewController.h"
#include "features/camera/station/JVIPCBaseStationCloudDiskViewController.h"
#include "features/camera/station/JVIPCBaseStationSettingViewController.h"
#include "features/camera/station/JVIPCBaseStationViewController.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVStatusBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "uikit/refresh/JVRefreshHeader.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/camera/live/CameraPanelDelegateRecorder.h"
#include "tests/features/camera/station/BaseStationWorldFixture.h"
#include "features/camera/message/JVCameraDetectViewController.h"
#include "features/camera/settings/JarvoSmartCameraTableViewCell.h"
#include "features/camera/settings/JarvoSmartCameraBadgeTableViewCell.h"
#include "tests/support/ClockWaits.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "uikit/refresh/JVRefreshHeader.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSBundle.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tools/cloud/CloudCloudDiskCalls.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudHomeStore.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "uikit/core/JVProgressHUD.h"

namespace {
// The empty subclass only gives the tests below a suite name. What they share comes from the
// fixture: the window, nav, panel, cloud and camsim members, kStation, and helpers such as
// openPanel, row, until and settle. GoogleTest builds a fresh fixture object for each test, but
// singletons such as JarvoSmartCameraSettingManager outlive it, so a test that sets a delegate
// there has to clear it again.
class BaseStationWorldTest : public BaseStationWorldFixture { };
} // namespace

TEST_F(BaseStationWorldTest, TheChannelsComeFromTheCloudInNodeOrder)
{
    // A fatal assertion inside a helper returns only from that helper. The macro also ends the
    // test, so the panel is not dereferenced below after a failed opening.
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_EQ(panel->modelArr()->size(), 2u);
    EXPECT_TRUE(UITestDriver::findViewWithText("Yard base station"));
    // The array stands in node order, so the index of an entry is also the row it is checked
    // against. The battery picture is recognised by its accessibility identifier: 80% must give
    // jv_camera_battery1 and 40% jv_camera_battery2.
    struct Expect {
        const char* name;
        const char* battery;
        const char* image;
    } expected[] = { { "Yard left", "80%", "jv_camera_battery1" }, { "Yard right", "40%", "jv_camera_battery2" } };
    for (long i = 0; i < 2; ++i) {
        auto cell = row(i);
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->deviceNameLabel()->text(), expected[i].name);
        EXPECT_EQ(cell->connectStateLabel()->text(), "Connected");
        EXPECT_FALSE(cell->electricityLabel()->isHidden());
        EXPECT_EQ(cell->electricityLabel()->text(), expected[i].battery);
        EXPECT_EQ(cell->electricityImageView()->accessibilityIdentifier(), expected[i].image);
        EXPECT_TRUE(cell->offlineCoverImageView()->isHidden());
        EXPECT_TRUE(cell->playBackBtn()->isEnabled());
    }
    ASSERT_TRUE(panel->sirenItem()) << "the station has a siren";
    EXPECT_EQ(panel->sirenItem()->status(), 0u);
    ASSERT_TRUE(panel->addSubDeviceBtn()) << "a digital recorder pairs channels";
    EXPECT_TRUE(panel->addSubDeviceBtn()->isEnabled());
    EXPECT_FALSE(panel->showsOfflineBanner());
    // The picture is taken before the station goes offline below, because the banner and the
    // disabled button would change the page.
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/station/reference",
        "station_page"));

    // The station drops off: the banner shows and pairing is off.
    auto station = panel->smartDevice();
    ASSERT_TRUE(station);
    // The record is changed first and the panel told afterwards: deviceInfoUpdate carries only the
    // device, so the new online state has to be in its model by then. No cloud message is
    // involved.
    station->deviceModel()->setIsOnline(false);
    panel->deviceInfoUpdate(*station);
    settle();
    EXPECT_TRUE(panel->showsOfflineBanner());
    EXPECT_TRUE(UITestDriver::findViewWithText("Offline"));
    EXPECT_FALSE(panel->addSubDeviceBtn()->isEnabled());
    // The siren item's status was 0 while the station was online and is 2 once it is offline. The
    // siren test at the end of the file sees 4 while it sounds.
    EXPECT_EQ(panel->sirenItem()->status(), 2u);
}

// The station's dark pages ask for a light status bar, the panel hides
// the home indicator, and leaving them brings back the style of the page
// below.
TEST_F(BaseStationWorldTest, TheStationsDarkPagesKeepALightStatusBarThatComesBackAfterThem)
{
    auto app = UIApplication::sharedApplication();
    // The page below asks for dark text.
    setJv_topBarStatusBarStyle(*nav->topViewController(), UIStatusBarStyle::DarkContent);
    // The start has to differ from the panel's light style. If both were the same, the last style
    // check could pass without anything having been restored.
    ASSERT_EQ(app->statusBarStyle(), UIStatusBarStyle::DarkContent);
    ASSERT_NO_FATAL_FAILURE(openPanel());
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent) << "over the panel";
    EXPECT_TRUE(nav->prefersHomeIndicatorAutoHidden()) << "the panel hides the home indicator";
    panel->pushMultiPlayback();
    settle();
    // The bar is already light over the panel, so the style alone could not tell whether the
    // playback page had opened. The cast proves which page is on top.
    ASSERT_TRUE(std::dynamic_pointer_cast<JVCameraMultiPlaybackViewController>(nav->topViewController()));
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent) << "over the channels' playback";
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent) << "back on the panel";
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::DarkContent) << "the page below's again";
    EXPECT_FALSE(nav->prefersHomeIndicatorAutoHidden());
}

// Each way out of the panel: a row opens the channel's live page, its
// buttons the channel's messages, playback and cloud pages and, through
// the panel's delegate, its settings; the more item the station's
// settings and the add button pairing under the station. Opening, the
// panel asks for its own firmware check, never for a shared or offline
// station.
TEST_F(BaseStationWorldTest, TheRowsButtonsAndTheBarLeadToTheChannelsAndTheStationsPages)
{
    // The recorder has to be in place before the panel opens, because the firmware check it should
    // catch is asked for during opening.
    cameralive::ScopedEntryRecorder responder;
    ASSERT_NO_FATAL_FAILURE(openPanel());
    // The whole list is compared, so a repeated check, or one for a channel, fails as well as a
    // missing one.
    EXPECT_EQ(responder->checks, std::vector<std::string> { std::string(kStation) + " on its own" });
    // The page on top, by class and the device it was given; then back.
    auto opened = [&]() -> std::string {
        // This value survives when the wait runs out with the panel still on top. The result of
        // until is ignored for that reason: for the settings button, no page opening is the
        // expected outcome.
        std::string what = "nothing";
        until([&] {
            settle();
            auto top = nav->topViewController();
            if (top == panel)
                return false;
            std::string devId;
            if (auto camera = std::dynamic_pointer_cast<JVBaseCameraViewController>(top))
                devId = camera->devId();
            else if (auto messages = std::dynamic_pointer_cast<JVCameraDetectViewController>(top))
                devId = messages->devId();
            // The answer is the class name, a space and the device id, so one string comparison
            // checks both the page and the device it was given. A page of neither cast type would
            // leave the id empty and fail the comparison.
            what = std::string(top->className()) + " " + devId;
            return true;
        }, 3);
        // Only a page that really opened is popped. With the panel itself on top, a pop would take
        // the panel away and the next row lookup would have nothing to work on.
        if (nav->topViewController() != panel)
            nav->popViewControllerAnimated(false);
        settle();
        return what;
    };
    auto left = row(0);
    ASSERT_TRUE(left);
    // This is the id of the first channel, not of the station. Comparing against it shows that the
    // row's pages receive the sub-device they belong to.
    const std::string channel = panel->modelArr()->front()->devId();
    ASSERT_TRUE(UITestDriver::tapView(*left->alertBtn()));
    EXPECT_EQ(opened(), "JVCameraDetectViewController " + channel);
    // The row is looked up again before each tap, so no tap relies on a cell kept from before
    // another page covered the list.
    ASSERT_TRUE(UITestDriver::tapView(*row(0)->playBackBtn()));
    EXPECT_EQ(opened(), "JVCameraNewPlaybackViewController " + channel);
    ASSERT_TRUE(UITestDriver::tapView(*row(0)->cloudBtn()));
    EXPECT_EQ(opened(), "JVCameraCloudViewController " + channel);
    ASSERT_TRUE(UITestDriver::tapView(*row(0)->settingBtn()));
    EXPECT_EQ(opened(), "nothing") << "the settings are the delegate's to open";
    ASSERT_TRUE(UITestDriver::tapView(*row(0)->deviceNameLabel()));
    EXPECT_EQ(opened(), "JVCameraViewController " + channel);
    EXPECT_FALSE(panel->tableView()->indexPathForSelectedRow()) << "the row lets go of its selection";
    panel->rightItem2Action();
    ASSERT_TRUE(panel->addSubDeviceBtn());
    // The add button sits under the rows: the user scrolls down to it.
    auto& list = *panel->tableView();
    list.layoutIfNeeded();
    // The offset is the part of the list that does not fit. Content 900 high in a list 600 high
    // scrolls to 300; content 400 high would give -200, which max turns into 0 so that a short
    // list stays put. The layout pass above brings the content size up to date first.
    list.setContentOffset({ 0, std::max(0.0, list.contentSize().height - list.bounds().size.height) });
    window->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapView(*panel->addSubDeviceBtn()));
    // One comparison covers the settings tap made earlier, the bar's more item and the add button,
    // in that order. It also shows that the messages, playback and cloud buttons did not go
    // through the delegate.
    EXPECT_EQ(responder->asked, (std::vector<std::string> { "settings " + channel, std::string("station settings ") + kStation,
                                     std::string("pair fkzyav14 under ") + kStation }));

    // A station shared with the user, or offline, is not checked on opening.
    auto record = panel->smartDevice()->deviceModel();
    // The navigation stack and the fixture's pointer both hold the panel. It is popped and then
    // released, so that the next openPanel starts without the old one.
    nav->popViewControllerAnimated(false);
    panel.reset();
    settle();
    // The first case is shared but online, the second owned but offline. With one condition at a
    // time, each must be enough on its own to keep the check from being asked.
    for (auto [shared, online] : { std::pair { true, true }, std::pair { false, false } }) {
        SCOPED_TRACE(shared ? "shared" : "offline");
        record->setIsShare(shared);
        record->setIsOnline(online);
        // The recorder still holds the check from the first opening, so the list has to be emptied
        // before an empty one can mean anything.
        responder->checks.clear();
        ASSERT_NO_FATAL_FAILURE(openPanel());
        EXPECT_TRUE(responder->checks.empty());
        nav->popViewControllerAnimated(false);
        panel.reset();
        settle();
    }
    // The last case leaves the record offline, so both flags are set back to those of an owned,
    // online station.
    record->setIsShare(false);
    record->setIsOnline(true);
}

TEST_F(BaseStationWorldTest, APullOnTheListAsksForTheChannelsAgainAndEndsWithTheAnswer)
{
    ASSERT_NO_FATAL_FAILURE(openPanel());
    // Opening the panel has already asked for the list, so the count is taken here and the pull is
    // measured as one more than it.
    std::size_t before = cloud.receivedCount("jarvo.m.device.sub.list");
    auto header = jv_refreshHeader(*panel->tableView());
    ASSERT_TRUE(header) << "the list has a pull-to-refresh header";
    // The pull is started through the method rather than by a drag. The header must show it at
    // once, before the run loop has had a chance to bring the answer.
    panel->initReload();
    EXPECT_TRUE(header->isRefreshing());
    ASSERT_TRUE(until([&] {
        settle();
        return !header->isRefreshing();
    })) << "the answer ends the refreshing";
    EXPECT_EQ(cloud.receivedCount("jarvo.m.device.sub.list"), before + 1) << "one question per pull";
    EXPECT_EQ(panel->modelArr()->size(), 2u);
}

// A list the cloud refuses: before any list, the panel has no rows and its
// multi-view button opens nothing; a refused pull says why and keeps the
// rows it had. The spinner and the pull end either way.
TEST_F(BaseStationWorldTest, ARefusedListSaysWhyAndKeepsWhatThePanelHad)
{
    // The fault is set before the panel is made, because the panel asks for its channels on
    // opening. It is used up by that question: the later pull succeeds without any clearing, and
    // the second refusal needs a fault of its own.
    cloud.injectFault(CloudFault::serverError("jarvo.m.device.sub.list", "SERVER_ERROR", "The station's list is being rebuilt"));
    // The panel is made and pushed by hand here, since the wait that follows is for the text of
    // the refusal and not for channels.
    auto made = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(kStation, "ipcBaseStation");
    panel = std::dynamic_pointer_cast<JVIPCBaseStationViewController>(made);
    ASSERT_TRUE(panel);
    nav->pushViewController(panel, false);
    ASSERT_TRUE(until([&] {
        settle();
        return UITestDriver::findViewWithText("The station's list is being rebuilt") != nullptr;
    }, 10)) << "the refusal is shown";
    // An unset optional means that no list has ever arrived, which is different from a list with
    // no channels in it.
    EXPECT_FALSE(panel->modelArr().has_value());
    EXPECT_EQ(panel->tableView()->numberOfRowsInSection(0), 0);
    // The user reads it and lets it go.
    ASSERT_TRUE(until([&] {
        // The tap is repeated until the alert accepts it. The alert has to be gone before the
        // multi-view button is tried and before its text can serve as proof of a second refusal.
        settle();
        return bool(UITestDriver::tapViewWithText("OK"));
    }, 5));
    ASSERT_TRUE(until([&] {
        settle();
        return bool(UITestDriver::tapView(*panel->multiViewBtn()));
    }, 5));
    settle();
    EXPECT_EQ(nav->topViewController(), panel) << "no grid without a list";

    // A pull lists the channels; a refused pull after it keeps them.
    auto header = jv_refreshHeader(*panel->tableView());
    ASSERT_TRUE(header);
    panel->initReload();
    ASSERT_TRUE(until([&] {
        settle();
        // Both conditions are needed. A refusal ends the refreshing too, so only the list itself
        // shows that this pull was answered with channels.
        return panel->modelArr().has_value() && !header->isRefreshing();
    }, 10));
    ASSERT_EQ(panel->modelArr()->size(), 2u);
    cloud.injectFault(CloudFault::serverError("jarvo.m.device.sub.list", "SERVER_ERROR", "The station's list is being rebuilt"));
    panel->initReload();
    EXPECT_TRUE(header->isRefreshing());
    ASSERT_TRUE(until([&] {
        settle();
        // The first alert was dismissed with OK, so finding the text again means that the second
        // refusal has been shown.
        return !header->isRefreshing() && UITestDriver::findViewWithText("The station's list is being rebuilt") != nullptr;
    }, 10));
    EXPECT_EQ(panel->modelArr()->size(), 2u) << "the rows it had stay";
    EXPECT_EQ(panel->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(JVProgressHUD::HUDForView(panel->view()), nullptr) << "the spinner went with the answer";
    // The second alert is not tapped away. The notification removes it, so that it does not stay
    // up after the test.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

TEST_F(BaseStationWorldTest, TheBottomBarPlaysEveryChannelInTheGrid)
{
    camsim->control(kStation, Value::dict({ { "hold", kHeldMs } }));
    ASSERT_NO_FATAL_FAILURE(openPanel());
    for (long i = 0; i < 2; ++i) {
        ASSERT_TRUE(row(i)) << i;
        // The rows must start without a picture. Otherwise the pictures checked after the grid
        // would not prove that they came from playing.
        EXPECT_FALSE(row(i)->preViewImageView()->image()) << "no channel has played yet";
    }
    ASSERT_TRUE(UITestDriver::tapView(*panel->multiViewBtn()));
    settle();
    auto grid = std::dynamic_pointer_cast<JVMultiCameraViewController>(nav->topViewController());
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->deviceList().size(), 2u);
    EXPECT_EQ(grid->deviceList()[0]->name(), "Yard left");
    // A tile counts as playing only when its camera exists, reports a preview and has its status
    // overlay hidden. The streamed text of the first tile is built only when the wait fails, and
    // then says what that tile was showing.
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        for (long i = 0; i < 2; ++i) {
            auto camera = grid->cameraAtIndex(i);
            if (!camera || !camera->isPreviewing() || !grid->playViewAtIndex(i)->statusView()->isHidden())
                return false;
        }
        return true;
    })) << "both channels play through the station: " << grid->playViewAtIndex(0)->statusView()->textLabel()->text() << " / "
        << grid->playViewAtIndex(0)->statusView()->errorLabel()->text() << " / "
        << grid->playViewAtIndex(0)->statusView()->loadingView()->text();
    EXPECT_TRUE(UITestDriver::findViewWithText("Yard left"));
    // These counters are of the home's own cameras. Session counts are not negative, so a sum of
    // zero means that neither of the two was contacted and the channels were reached another way.
    EXPECT_EQ(sessions(0) + sessions(1), 0) << "the home's own cameras stay unlinked";
    // Back on the station, each row shows the picture its channel's tile
    // last played, no longer the empty preview it opened with.
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        settle();
        for (long i = 0; i < 2; ++i) {
            auto cell = row(i);
            // The row must have gained an image and also have hidden its channel label. An image
            // with the label still over it would leave the row looking like the empty preview.
            if (!cell || !cell->preViewImageView()->image() || !cell->channelLabel()->isHidden())
                return false;
        }
        return true;
    })) << "the rows show the channels' pictures";
    EXPECT_EQ(row(0)->preViewImageView()->accessibilityLabel(), "Last picture");
}

TEST_F(BaseStationWorldTest, TheCloudDiskFollowsThePlanAndItsChannelLimit)
{
    // The settings the panel's more item opens, then their cloud-disk row.
    auto settings = JarvoSmartCameraSettingManager::sharedManager()->stationSettingViewControllerWithDeviceId(kStation);
    // The manager returns a holder around the page. The first test is for the holder, the second
    // for the page inside it, and both are needed before the page is dereferenced.
    ASSERT_TRUE(settings && *settings);
    nav->pushViewController(*settings, false);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cloud recordings"));
    // The tap may be answered later than it is made, so the test waits for a different page on top
    // before it casts to the cloud-disk page.
    ASSERT_TRUE(until([&] { return nav->topViewController() != *settings; }, 10));
    auto page = std::dynamic_pointer_cast<JVIPCBaseStationCloudDiskViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    auto loaded = [&] {
        return until([&] {
            window->layoutIfNeeded();
            return !page->isLoading();
        });
    };
    // Calling viewWillAppear makes the page ask the cloud again without leaving it. This relies on
    // isLoading turning true inside that call; if it did not, the wait could return at once and
    // the checks would read the previous state.
    auto reopen = [&] {
        page->viewWillAppear(false);
        return loaded();
    };
    ASSERT_TRUE(loaded());
    // Never bought, then expired: the full-page state with its button.
    EXPECT_FALSE(page->stateView()->isHidden());
    // Service state 0 is the plan never bought, with a button to subscribe, and 1 is the expired
    // plan, with a button to renew. The test for failed calls sees -1 when neither has been set.
    EXPECT_EQ(page->stateView()->serviceState(), 0);
    EXPECT_EQ(page->stateView()->button()->currentTitle(), "Subscribe");
    // The LL suffix keeps the arithmetic in 64 bits. The capacity of 100 * kGB is 107374182400,
    // far beyond what a 32-bit integer holds.
    constexpr std::int64_t kGB = 1024LL * 1024 * 1024;
    // Each call writes the station's whole plan to the cloud's store. The deviceCount of 1 is the
    // number of channels that may record, and open lists those switched on, as strings. The page
    // sees a new plan only once it is reopened.
    auto plan = [&](const char* status, Value open) {
        ASSERT_TRUE(CloudCloudDiskCalls::putPlan(cloud.store(), kStation,
            Value::dict({ { "status", status }, { "name", "Cloud disk 100 GB" }, { "capacity", 100 * kGB }, { "usedCapacity", 5 * kGB },
                { "expire", std::int64_t(1830000000000) }, { "deviceCount", 1 }, { "open", open } })));
    };
    plan("nonactivated", Value::array());
    ASSERT_TRUE(reopen());
    EXPECT_EQ(page->stateView()->serviceState(), 1);
    EXPECT_EQ(page->stateView()->button()->currentTitle(), "Renew");

    // Active, channel 1 on: the space, the end date and one switch per channel.
    plan("activated", Value::array({ "1" }));
    ASSERT_TRUE(reopen());
    EXPECT_TRUE(page->stateView()->isHidden());
    ASSERT_EQ(page->datas().size(), 2u);
    const auto& channelSection = page->datas()[1];
    // The title reads channels switched on over channels allowed: one is on and deviceCount is 1,
    // hence 1/1. The second number is the limit of the plan, not the two rows listed below it.
    EXPECT_EQ(channelSection->headerRightTitle().value_or(""), "1/1");
    ASSERT_EQ(channelSection->rowModels.size(), 2u);
    // These row models are kept to the end of the test. The later checks read their switchOn, so
    // they count on the page changing the same models when an answer comes, not on a new pair.
    auto first = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(channelSection->rowModels[0]);
    auto second = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(channelSection->rowModels[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->leftText().value_or(""), "Yard left");
    EXPECT_TRUE(first->switchOn);
    EXPECT_FALSE(second->switchOn);
    settle();
    // The unit is 1024 to the third power: 5 * kGB is 5368709120 bytes and shows as 5.00GB.
    // Dividing by a thousand million would have shown 5.37GB.
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("ipc_cloud_disk_used") + " 5.00GB/100.00GB"));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/station/reference",
        "cloud_disk_active"));

    // Channel 2 on while the plan's one channel is taken: refused, the switch goes back.
    page->nodeModelSwitchAction(*second);
    ASSERT_TRUE(loaded());
    settle();
    EXPECT_FALSE(second->switchOn);
    EXPECT_TRUE(UITestDriver::findViewWithText("Your plan records no more channels. Switch another channel off first."));
    // The alert takes a tap once it has come in.
    ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText("Confirm")); }, 10));
    settle();
    // Channel 1 off, flipped twice before the cloud answers, then 2 on: both
    // taken by the cloud, the first asked once.
    cloud.clearReceived();
    page->nodeModelSwitchAction(*first);
    // The second flip arrives while the first is still being asked and must be dropped. Had it
    // been taken, the row would be on again and the cloud would have received two requests.
    page->nodeModelSwitchAction(*first);
    EXPECT_FALSE(first->switchOn) << "the row shows the choice while it is asked";
    ASSERT_TRUE(loaded());
    EXPECT_EQ(cloud.receivedCount("jarvo.m.cloud.disk.status.set"), 1u) << "a flip while asking asks nothing more";
    EXPECT_FALSE(first->switchOn);
    // Channel 1 no longer uses the plan's single place, so the same request that was refused
    // before now has to succeed.
    page->nodeModelSwitchAction(*second);
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(second->switchOn);
    // The stored plan is read directly, so the check does not rest on what the page shows. Only
    // channel 2 may be left in the list, which proves that switching channel 1 off was saved as
    // well.
    auto stored = cloud.store().document(CloudCloudDiskCalls::kPlans, kStation);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["open"], Value::array({ "2" }));

    // Each refusal says why its own way and puts the switch back: the limit
    // as an alert, any other code as a warning with the code itself, a
    // missing order as the page of a plan never bought.
    enum class Says { Alert, Warning, Page };
    struct Refusal {
        const char* code;
        std::string text;
        Says how;
    };
    // The case that brings up the full-page state stands last, since the cases before it expect
    // that state to be still hidden.
    const Refusal refusals[] = {
        { "DEVICE_OVERRUN", jv_localized("ipc_errmsg_cloud_disk_limit_ch"), Says::Alert },
        { "SOME_NEW_CODE", "SOME_NEW_CODE", Says::Warning },
        { "", jv_localized("ipc_errmsg_cloud_disk_switch_failed"), Says::Warning },
        { "CAMERA_STORAGE_ORDER_NOT_EXISTED", jv_localized("ipc_cloud_subscribe_now"), Says::Page },
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.code);
        clearSettingToasts();
        // The row is put in the position the user would have chosen, and the handler is called
        // directly with the code, so no cloud request is needed for each refusal. Whatever the
        // code, the row must end up off again.
        first->switchOn = true;
        page->handlerErrorCodeWithErrorCodeStr_withRowModel_withSwitchState(r.code, *first, true);
        EXPECT_FALSE(first->switchOn) << "the switch shows what the station still does";
        if (r.how == Says::Warning) {
            auto toast = settingToast();
            ASSERT_TRUE(toast);
            EXPECT_EQ(toast->text, r.text);
            EXPECT_TRUE(toast->warning) << "the settings' warning picture";
        } else {
            EXPECT_TRUE(until([&] { return bool(UITestDriver::findViewWithText(r.text)); }, 5));
        }
        // The comparison works both ways: the state page must be up for the missing order and must
        // stay hidden for the alert and the warnings.
        EXPECT_EQ(!page->stateView()->isHidden(), r.how == Says::Page);
        // The alert of one case is removed here, so that its text cannot be found during the next
        // one.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
}

// The state view's button runs the block the page set last, and a button
// kept after its view has gone runs nothing.
TEST(CloudDiskStateView, ItsButtonRunsTheLastBlockOnlyWhileTheViewLives)
{
    int runs = 0;
    auto state = std::make_shared<JVIPCBaseStationCloudDiskStateView>(CGRect { 0, 0, 375, 600 });
    // The two blocks add different amounts, so the total tells which of them ran. The result 10
    // means only the second did, 1 would mean only the first and 11 both.
    state->setBtnActionBlock([&runs] { runs += 1; });
    state->setBtnActionBlock([&runs] { runs += 10; });
    // The test holds the button through its own pointer, so the button outlives the state view
    // that is released below.
    auto button = state->button();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(runs, 10) << "the block set last, once";
    // This gives up the test's only pointer to the view. If the button's action kept the view
    // alive, the next event would still run the block and the total would reach 20.
    state.reset();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(runs, 10) << "nothing runs for a view that has gone";
}

namespace {

// The shop's two ways in, with the device each was asked for.
struct CloudDiskShopDelegate : JarvoSmartCameraSettingDelegate {
    // The calls are kept in the order in which they arrive, each as a word for the way in followed
    // by the device id, so a test can compare the whole sequence at once.
    std::vector<std::string> calls;
    bool respondsTo(JarvoSmartCameraSettingOperation op) const override
    {
        // The two operations named here are the two whose handlers are overridden below. A handler
        // added to this delegate needs its operation here as well, or respondsTo will deny it.
        return op == JarvoSmartCameraSettingOperation::ValueAddedService || op == JarvoSmartCameraSettingOperation::ValueAddedOrderService;
    }
    void deviceGotoValueAddedServicePanel(const SettingDevice& d) override { calls.push_back("buy " + d->devId()); }
    void deviceGotoValueAddedOrderServicePanel(const SettingDevice& d) override { calls.push_back("orders " + d->devId()); }
};

} // namespace

// A cloud-disk call that fails: a missing order is the plan never bought
// (the full-page state); any other failure is a warning with the cloud's
// reason, and a failed status leaves the page empty without the state.
TEST_F(BaseStationWorldTest, AFailedCloudDiskCallWarnsOrShowsThatNoPlanWasBought)
{
    constexpr std::int64_t kGB = 1024LL * 1024 * 1024;
    // The cloud really holds an active plan throughout this test. A page that looks as if nothing
    // was ever bought can therefore come only from the injected error code.
    ASSERT_TRUE(CloudCloudDiskCalls::putPlan(cloud.store(), kStation,
        Value::dict({ { "status", "activated" }, { "name", "Cloud disk 100 GB" }, { "capacity", 100 * kGB }, { "usedCapacity", 5 * kGB },
            { "expire", std::int64_t(1830000000000) }, { "deviceCount", 1 }, { "open", Value::array() } })));
    // One failure of one call: api is the call that fails, code the error it fails with, and
    // noPlan says whether the page should then show the state of a plan never bought instead of a
    // warning.
    struct Case {
        const char* name;
        const char* api;
        const char* code;
        bool noPlan;
    };
    const Case cases[] = {
        { "the plan's state", "jarvo.m.ipc.serve.status.get", "SERVER_ERROR", false },
        { "the space, no order", "jarvo.m.cloud.disk.capacity.get", "CAMERA_STORAGE_ORDER_NOT_EXISTED", true },
        { "the space", "jarvo.m.cloud.disk.capacity.get", "SERVER_ERROR", false },
        { "the channels, no order", "jarvo.m.cloud.disk.property.get", "CAMERA_STORAGE_ORDER_NOT_EXISTED", true },
        { "the channels", "jarvo.m.cloud.disk.property.get", "SERVER_ERROR", false },
    };
    const std::string reason = "The cloud disk is being counted";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearSettingToasts();
        // The fault is placed before the page is made and pushed, since the page starts asking as
        // soon as it appears. A new page for each case also means that no state is carried over
        // from the previous one.
        cloud.injectFault(CloudFault::serverError(c.api, c.code, reason));
        auto page = std::make_shared<JVIPCBaseStationCloudDiskViewController>();
        page->setDevId(kStation);
        nav->pushViewController(page, false);
        ASSERT_TRUE(until([&] {
            settle();
            // A page that has not begun to ask is not loading either. Requiring that the failing
            // call was received keeps the wait from ending too early.
            return !page->isLoading() && cloud.receivedCount(c.api) > 0;
        }, 10));
        settle();
        if (c.noPlan) {
            EXPECT_FALSE(page->stateView()->isHidden()) << "as if never bought";
            EXPECT_EQ(page->stateView()->serviceState(), 0);
            EXPECT_FALSE(UITestDriver::findViewWithText(reason));
        } else {
            auto toast = settingToast();
            ASSERT_TRUE(toast) << "the cloud's reason";
            EXPECT_EQ(toast->text, reason);
            EXPECT_TRUE(toast->warning) << "the settings' warning picture";
            EXPECT_TRUE(page->stateView()->isHidden()) << "a failure is not a missing plan";
            // The state is neither 0 nor 1, so the page has claimed neither a plan never bought
            // nor one that has expired.
            EXPECT_EQ(page->stateView()->serviceState(), -1);
        }
        // The state of the plan is asked first, and the space only after a good answer. With the
        // first call failing, the capacity call must not have been sent at all.
        if (std::string(c.api) == "jarvo.m.ipc.serve.status.get") {
            EXPECT_EQ(cloud.receivedCount("jarvo.m.cloud.disk.capacity.get"), 0u) << "nothing asked after a failed state";
        }
        EXPECT_TRUE(page->datas().empty()) << "no channels listed";
        nav->popViewControllerAnimated(false);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        // Two cases in a row use the same call, for instance the capacity call with and without an
        // order. If the count were not cleared, the wait of the second would be met by the request
        // of the first.
        cloud.clearReceived();
    }

    // The service page warns the same way.
    clearSettingToasts();
    cloud.injectFault(CloudFault::serverError("jarvo.m.ipc.serve.status.get", "SERVER_ERROR", reason));
    auto service = std::make_shared<JVCloudDiskValueAddedServiceViewController>();
    service->setDevId(kStation);
    nav->pushViewController(service, false);
    ASSERT_TRUE(until([&] {
        settle();
        // The same double condition as for the disk page: the call must have reached the cloud and
        // the page must have finished with the answer.
        return !service->isLoading() && cloud.receivedCount("jarvo.m.ipc.serve.status.get") > 0;
    }, 10));
    auto toast = settingToast();
    ASSERT_TRUE(toast) << "the service page's failed state";
    EXPECT_EQ(toast->text, reason);
    EXPECT_TRUE(toast->warning);
    EXPECT_TRUE(service->datas().empty());
    nav->popViewControllerAnimated(false);
    settle();
}

TEST_F(BaseStationWorldTest, TheCloudDiskServicePageShowsThePlanAndLeadsToTheShop)
{
    auto shop = std::make_shared<CloudDiskShopDelegate>();
    JarvoSmartCameraSettingManager::sharedManager()->setDelegate(shop);
    // The manager is a shared singleton, and a failed ASSERT returns from the test early. Clearing
    // the delegate in a destructor makes sure that this happens on either way out.
    struct Restore {
        ~Restore() { JarvoSmartCameraSettingManager::sharedManager()->setDelegate(nullptr); }
    } restore;
    constexpr std::int64_t kGB = 1024LL * 1024 * 1024, kEnd = 1830000000000;
    // The lambda returns the result instead of asserting it, so that the ASSERT in the test body
    // can end the test itself.
    auto plan = [&](const char* status) {
        return CloudCloudDiskCalls::putPlan(cloud.store(), kStation,
            Value::dict({ { "status", status }, { "name", "Cloud disk 100 GB" }, { "capacity", 100 * kGB }, { "usedCapacity", 5 * kGB },
                { "expire", kEnd }, { "deviceCount", 1 }, { "open", Value::array() } }));
    };
    ASSERT_TRUE(plan("activated"));
    auto disk = std::make_shared<JVIPCBaseStationCloudDiskViewController>();
    disk->setDevId(kStation);
    nav->pushViewController(disk, false);
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return !disk->isLoading() && disk->datas().size() == 2;
    }));
    settle();
    // The expected date comes from the rule class, so the test looks for the text that rule
    // produces and spells out no date format of its own. It must not be empty, since it is used
    // below to find the row to tap.
    std::string end = JVCloudDiskRules::dateOf(Value(kEnd));
    ASSERT_FALSE(end.empty());
    // The capacity row's legend and the bar's outer ends, rounded once the row settled.
    EXPECT_TRUE(UITestDriver::findViewWithText("Free"));
    auto used = UITestDriver::findViewWithText("Used");
    ASSERT_TRUE(used);
    // The label's parent is taken first and then the parent of that, which should be the cell. If
    // the label has no parent the cast receives null, and the assertion below reports it.
    auto cell = std::dynamic_pointer_cast<JVCloudDiskStorageTableViewCell>(used->superview() ? used->superview()->superview() : nullptr);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(until([&] { return cell->usedBar()->layer()->cornerRadius() == 5; }, 5)) << "the bars round their ends";
    // The used bar is rounded at its left corners, those with the smallest x, and the free bar at
    // its right ones. Where the two meet neither corner is masked, so together they look like a
    // single bar.
    EXPECT_EQ(cell->usedBar()->layer()->maskedCorners(), unsigned(kCALayerMinXMinYCorner | kCALayerMinXMaxYCorner));
    EXPECT_EQ(cell->freeBar()->layer()->maskedCorners(), unsigned(kCALayerMaxXMinYCorner | kCALayerMaxXMaxYCorner));

    // The service row, with the plan's end, opens the service page.
    ASSERT_TRUE(UITestDriver::tapViewWithText(end));
    // The new page has to be on top and its transition finished before the test goes on to tap
    // things on it.
    ASSERT_TRUE(until([&] { return nav->topViewController() != disk && !nav->isTransitioning(); }, 10));
    auto service = std::dynamic_pointer_cast<JVCloudDiskValueAddedServiceViewController>(nav->topViewController());
    ASSERT_TRUE(service);
    // This turns the page into plain text, one list for each section. A centred row gives its
    // title, any other row its left and right texts joined by an equals sign, so the whole page
    // can be compared in one step.
    auto rows = [&] {
        std::vector<std::vector<std::string>> out;
        for (const auto& section : service->datas()) {
            out.emplace_back();
            for (const auto& row : section->rowModels)
                if (auto center = std::dynamic_pointer_cast<JarvoSmartCameraCenterTitleRowModel>(row))
                    out.back().push_back(center->centerTitle);
                else
                    out.back().push_back(row->leftText().value_or("") + "=" + row->rightText().value_or(""));
        }
        return out;
    };
    // Rows must be present in addition to the loading being over. Together with the emptying of
    // the rows further down, this makes the wait end on a new answer.
    auto loaded = [&] {
        return until([&] {
            window->layoutIfNeeded();
            return !service->isLoading() && !service->datas().empty();
        });
    };
    auto L = [](const char* key) { return jv_localized(key); };
    ASSERT_TRUE(loaded());
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>> {
                          { L("ipc_ai_fr_service_name") + "=Cloud disk 100 GB", L("ipc_ai_fr_service_status") + "=" + L("ipc_ai_fr_service_activated"),
                              L("ipc_ai_fr_expried_date") + "=" + end },
                          { L("ipc_cloud_disk_order_check"), L("ipc_ai_fr_renewal") } }));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Cloud disk 100 GB"));
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("ipc_cloud_disk_order_check")));
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("ipc_ai_fr_renewal")));
    // Checking the order row leads to the orders and renewing leads to the shop's buying page.
    // Both calls carry the station's id.
    EXPECT_EQ(shop->calls, (std::vector<std::string> { std::string("orders ") + kStation, std::string("buy ") + kStation }));

    // Each appearance asks again: expired, then never bought.
    struct Case {
        const char* status;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        { "nonactivated",
            { { L("ipc_ai_fr_service_name") + "=Cloud disk 100 GB", L("ipc_ai_fr_service_status") + "=" + L("ipc_ai_fr_service_expried"),
                  L("ipc_ai_fr_expried_date") + "=" + end },
                { L("ipc_cloud_disk_order_check"), L("ipc_ai_fr_renewal") } } },
        { nullptr, { { L("ipc_ai_fr_service_status") + "=" + L("ipc_ai_fr_service_inactive") }, { L("ipc_ai_fr_subscribe_now") } } },
    };
    for (const auto& c : cases) {
        if (c.status)
            ASSERT_TRUE(plan(c.status));
        else
            ASSERT_TRUE(cloud.store().removeDocument(CloudCloudDiskCalls::kPlans, kStation));
        // The rows of the previous case are taken out before the page asks again. If they stayed,
        // the loaded helper could be satisfied by them and the comparison would read old content.
        service->setDatas({});
        service->viewWillAppear(false);
        ASSERT_TRUE(loaded()) << (c.status ? c.status : "no plan");
        EXPECT_EQ(rows(), c.rows) << (c.status ? c.status : "no plan");
    }
    settle();
    // The calls of the first visit are dropped, so that the list below holds only what the
    // subscribe row caused. Subscribing uses the same way in as renewing.
    shop->calls.clear();
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("ipc_ai_fr_subscribe_now")));
    EXPECT_EQ(shop->calls, (std::vector<std::string> { std::string("buy ") + kStation }));
}

namespace {

// A delegate that answers for scenes and for help only. What respondsTo returns also decides which
// rows the settings page lists, as the expected titles in the next test show.
struct StationSettingsDelegate : JarvoSmartCameraSettingDelegate {
    std::vector<std::string> calls;
    bool respondsTo(JarvoSmartCameraSettingOperation op) const override
    {
        return op == JarvoSmartCameraSettingOperation::SmartScene || op == JarvoSmartCameraSettingOperation::Feedback;
    }
    void deviceGotoSmartScenePanel(const SettingDevice& d) override { calls.push_back("scenes " + d->devId()); }
    void deviceGotoFeedbackPanel(const SettingDevice& d) override { calls.push_back("help " + d->devId()); }
};

} // namespace

TEST_F(BaseStationWorldTest, TheSettingsListTheStationsRowsAndRemoveItAfterAsking)
{
    // The delegate is set before the page is made, because the rows on the page depend on what the
    // delegate answers.
    auto delegate = std::make_shared<StationSettingsDelegate>();
    JarvoSmartCameraSettingManager::sharedManager()->setDelegate(delegate);
    auto settings = JarvoSmartCameraSettingManager::sharedManager()->stationSettingViewControllerWithDeviceId(kStation);
    ASSERT_TRUE(settings && *settings);
    nav->pushViewController(*settings, false);
    settle();
    auto page = std::dynamic_pointer_cast<JarvoSmartCameraBaseSettingViewController>(*settings);
    ASSERT_TRUE(page);
    // The titles are collected section by section, so the comparison below checks the grouping and
    // order of the rows along with their words. Centred rows keep their title in another field and
    // are read separately.
    std::vector<std::vector<std::string>> titles;
    for (const auto& section : page->datas()) {
        titles.emplace_back();
        for (const auto& row : section->rowModels)
            if (auto center = std::dynamic_pointer_cast<JarvoSmartCameraCenterTitleRowModel>(row))
                titles.back().push_back(center->centerTitle);
            else
                titles.back().push_back(row->leftText().value_or(""));
    }
    // The delegate answers scenes and help, not share or the shortcut.
    auto L = [](const char* key) { return jv_localized(key); };
    EXPECT_EQ(titles, (std::vector<std::vector<std::string>> {
                          { "Yard base station", L("jv_equipment_information"), L("jv_scene_and_automation") },
                          { L("ipc_basic_status_indicator") }, { L("ipc_sdcard_settings") }, { L("ipc_cloudstorage_entry") },
                          { L("help_and_feedback"), L("firmware_info") }, { L("ipc_restart_device"), L("cancel_connect") } }));
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("jv_scene_and_automation")));

    // Help and removal, at the list's end; removal asks first and "cancel" keeps the station.
    ASSERT_TRUE(UITestDriver::drag({ 187, 600 }, { 187, 150 }));
    ASSERT_TRUE(until([&] { return !page->tableView()->isDecelerating(); }, 5));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("help_and_feedback")));
    EXPECT_EQ(delegate->calls, (std::vector<std::string> { std::string("scenes ") + kStation, std::string("help ") + kStation }));
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("cancel_connect")));
    ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText(L("device_confirm_remove"))); }, 5));
    ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText(L("cancel"))); }, 5));
    settle();
    // The cloud's own store is asked, not the page: after a cancel the station must still exist
    // there.
    EXPECT_TRUE(cloud.store().device(kStation)) << "a cancelled removal removes nothing";
    EXPECT_EQ(nav->topViewController(), *settings);
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("cancel_connect")));
    ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText(L("Confirm"))); }, 5));
    // The removal goes through the cloud before the page leaves, so the wait is given a longer
    // limit than the ones for the alert. It also waits for the transition, so the stack is at rest
    // when the root is checked.
    ASSERT_TRUE(until([&] { return nav->topViewController() != *settings && !nav->isTransitioning(); }, 20))
        << "a removed station leaves for the root";
    EXPECT_EQ(nav->topViewController(), nav->viewControllers().front());
    EXPECT_FALSE(cloud.store().device(kStation)) << "the cloud no longer holds the station";
    JarvoSmartCameraSettingManager::sharedManager()->setDelegate(nullptr);
}

// The status light follows the station: a flip writes the opposite of
// what the station holds and the switch settles on its report. A restart
// asks first: cancelled, the page stays; confirmed, the station is told
// and the app goes back to its first page.
TEST_F(BaseStationWorldTest, TheStatusLightFollowsTheStationAndARestartAsksFirst)
{
    auto settings = JarvoSmartCameraSettingManager::sharedManager()->stationSettingViewControllerWithDeviceId(kStation);
    ASSERT_TRUE(settings && *settings);
    nav->pushViewController(*settings, false);
    settle();
    auto page = std::dynamic_pointer_cast<JVIPCBaseStationSettingViewController>(*settings);
    ASSERT_TRUE(page);
    auto L = [](const char* key) { return jv_localized(key); };
    std::optional<NSIndexPath> at;
    std::shared_ptr<JarvoSmartCameraSwitchRowModel> light;
    // The row is found by its title, not by a fixed position, since the sections on this page
    // vary, for example with the partner services. The index path is kept for finding the cell and
    // the model for reading its state.
    for (std::size_t s = 0; s < page->datas().size(); ++s)
        for (std::size_t r = 0; r < page->datas()[s]->rowModels.size(); ++r)
            if (page->datas()[s]->rowModels[r]->leftText() == L("ipc_basic_status_indicator")) {
                at = NSIndexPath::indexPathForRow_inSection(long(r), long(s));
                light = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(page->datas()[s]->rowModels[r]);
            }
    ASSERT_TRUE(at && light) << "the station has a status light";
    EXPECT_TRUE(light->switchOn) << "as the station reports it";
    // The switch is fetched again for each use, after a layout pass, so that it belongs to the
    // cell now standing for the row. It is null when the row has no cell on screen.
    auto lightSwitch = [&] {
        window->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<JarvoSmartCameraTableViewCell>(page->tableView()->cellForRowAtIndexPath(*at));
        return cell ? cell->switchButton() : nullptr;
    };
    for (bool expected : { false, true }) {
        SCOPED_TRACE(expected ? "on again" : "off");
        auto control = lightSwitch();
        ASSERT_TRUE(control);
        ASSERT_TRUE(UITestDriver::tapView(*control));
        ASSERT_TRUE(until([&] {
            settle();
            // The row's model and the station's value have to agree. The model alone could still
            // be showing the user's choice before the station has reported it.
            return light->switchOn == expected && jv_bool(page->dpManager()->valueForDPCode("basic_indicator")) == expected;
        }, 10)) << "the station's report settles the switch";
        ASSERT_TRUE(lightSwitch());
        EXPECT_EQ(lightSwitch()->isOn(), expected);
    }

    ASSERT_TRUE(UITestDriver::drag({ 187, 600 }, { 187, 150 }));
    ASSERT_TRUE(until([&] { return !page->tableView()->isDecelerating(); }, 5));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("ipc_restart_device")));
    ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText(L("ipc_restart_device_comfirm"))); }, 5));
    ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText(L("cancel"))); }, 5));
    settle();
    EXPECT_EQ(nav->topViewController(), *settings) << "a cancelled restart keeps the page";
    // The restart point is still false after the cancel, which gives the true value found after
    // the confirmation its meaning.
    EXPECT_FALSE(jv_bool(page->dpManager()->valueForDPCode("device_restart"))) << "and tells the station nothing";
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("ipc_restart_device")));
    ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText(L("Confirm"))); }, 5));
    ASSERT_TRUE(until([&] { return nav->topViewController() != *settings && !nav->isTransitioning(); }, 20))
        << "a restarted station leaves for the root";
    EXPECT_EQ(nav->topViewController(), nav->viewControllers().front());
    // The page has already left the navigation stack. The test's own pointer keeps it and its
    // dpManager alive for this last reading.
    EXPECT_TRUE(jv_bool(page->dpManager()->valueForDPCode("device_restart"))) << "the station was told";
}

// The status light the station never answers: the write times out on the
// clock, the toast says why (a plain toast, no warning) and the switch shows
// the station's state again.
TEST_F(BaseStationWorldTest, AStatusLightTheStationNeverSetsSaysWhyAndPutsTheSwitchBack)
{
    // The manual clock is installed before the page is made and starts at the present wall time.
    // The timeout of the write and the life of the toast then pass when the test moves the clock,
    // without any real waiting.
    auto clock = ManualClock::install(Clock::current().wallNow());
    auto settings = JarvoSmartCameraSettingManager::sharedManager()->stationSettingViewControllerWithDeviceId(kStation);
    ASSERT_TRUE(settings && *settings);
    nav->pushViewController(*settings, false);
    settle();
    auto page = std::dynamic_pointer_cast<JVIPCBaseStationSettingViewController>(*settings);
    ASSERT_TRUE(page);
    std::optional<NSIndexPath> at;
    std::shared_ptr<JarvoSmartCameraSwitchRowModel> light;
    for (std::size_t s = 0; s < page->datas().size(); ++s)
        for (std::size_t r = 0; r < page->datas()[s]->rowModels.size(); ++r)
            if (page->datas()[s]->rowModels[r]->leftText() == jv_localized("ipc_basic_status_indicator")) {
                at = NSIndexPath::indexPathForRow_inSection(long(r), long(s));
                light = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(page->datas()[s]->rowModels[r]);
            }
    ASSERT_TRUE(at && light);
    ASSERT_TRUE(light->switchOn);
    auto lightSwitch = [&] {
        window->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<JarvoSmartCameraTableViewCell>(page->tableView()->cellForRowAtIndexPath(*at));
        return cell ? cell->switchButton() : nullptr;
    };
    // Camsim is told to leave this point unanswered, and the result that is not nil shows that it
    // took the order. Without it the station would report the new light and the write would not
    // run into its timeout.
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "deafPoints", Value::array({ "101" }) } })).isNil());
    ASSERT_TRUE(lightSwitch());
    ASSERT_TRUE(UITestDriver::tapView(*lightSwitch()));
    // The step of 11 carries the clock past the time the write waits for its answer, so the
    // failure is on the page when the checks begin.
    testsupport::advanceAfterLoads(*clock, 11);
    settle();
    const std::string why = jv_localized("ipc_dp_save_fail");
    EXPECT_TRUE(UITestDriver::findViewWithText(why)) << "the failure's own words";
    // Every HUD on the page is looked at. None may be of the warning type, and none may be the
    // loading spinner left over from the wait.
    for (const auto& hud : JVProgressHUD::allHUDForView(page->view())) {
        EXPECT_NE(hud->type(), JVProgressHUDTypeWarning) << "a plain toast";
        EXPECT_NE(hud->type(), JVProgressHUDTypeLoadingDefault) << "the wait is over";
    }
    EXPECT_TRUE(light->switchOn) << "the row keeps the station's state";
    ASSERT_TRUE(lightSwitch());
    EXPECT_TRUE(lightSwitch()->isOn()) << "and the switch shows it again";
    // The value of the point itself has not changed either: row, switch and station state all
    // agree on the light being on.
    EXPECT_TRUE(jv_bool(page->dpManager()->valueForDPCode("basic_indicator")));
    testsupport::advanceAfterLoads(*clock, 3);
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText(why)) << "the toast goes";
    // The empty list puts the station back to answering for all its points.
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "deafPoints", Value::array() } })).isNil());
}

// The firmware row wears its badge only while the cloud offers the station
// a newer main module, and each return to the page asks again.
TEST_F(BaseStationWorldTest, TheFirmwareRowWearsABadgeOnlyWhileTheStationsMainModuleHasANewerVersion)
{
    // The newer version is the same in every module made here, so the version numbers cannot be
    // what decides the badge. The cases differ only in type and upgradeStatus.
    auto module = [](int type, int status) {
        return Value::dict({ { "type", type }, { "version", "2.1.0" }, { "currentVersion", "2.0.0" }, { "upgradeStatus", status } });
    };
    auto settings = JarvoSmartCameraSettingManager::sharedManager()->stationSettingViewControllerWithDeviceId(kStation);
    ASSERT_TRUE(settings && *settings);
    auto page = std::dynamic_pointer_cast<JVIPCBaseStationSettingViewController>(*settings);
    ASSERT_TRUE(page);
    struct Case {
        const char* name;
        Value modules;
        bool badge;
    };
    bool pushed = false;
    // The station's record is of the older kind; either way it is the cloud's firmware query.
    auto asks = [&] { return cloud.receivedCount("s.m.upgrade.info") + cloud.receivedCount("jarvo.m.device.upgrade.info"); };
    // The badge appears only for type 0 with upgradeStatus 1. Module (9, 1) beside (0, 0) must not
    // raise it, while (9, 0) beside (0, 1) must. The expected values alternate between false and
    // true, so the same page has to put the badge on, take it off and put it on again.
    for (const auto& c : { Case { "nothing offered", Value::array(), false },
             Case { "a newer main module", Value::array({ module(9, 0), module(0, 1) }), true },
             Case { "only another module's", Value::array({ module(9, 1), module(0, 0) }), false },
             Case { "the main module again", Value::array({ module(0, 1) }), true } }) {
        SCOPED_TRACE(c.name);
        cloud.firmware().offerFirmware(kStation, c.modules);
        // The count is taken before the page appears, so that the check below sees the question
        // caused by this appearance and not an earlier one.
        std::size_t asked = asks();
        if (!pushed) {
            nav->pushViewController(page, false);
            pushed = true;
        } else {
            // A page above and back: the return asks the cloud again.
            nav->pushViewController(std::make_shared<UIViewController>(), false);
            settle();
            nav->popViewControllerAnimated(false);
        }
        settle();
        EXPECT_GT(asks(), asked) << "asked on appearing";
        EXPECT_EQ(page->hasNewFirmware(), c.badge);
        std::optional<NSIndexPath> at;
        for (std::size_t si = 0; si < page->datas().size(); ++si)
            for (std::size_t ri = 0; ri < page->datas()[si]->rowModels.size(); ++ri)
                if (page->datas()[si]->rowModels[ri]->leftText() == jv_localized("firmware_info"))
                    at = NSIndexPath::indexPathForRow_inSection(long(ri), long(si));
        ASSERT_TRUE(at);
        // Only rows on screen have a cell. The row is scrolled to the middle without animation, so
        // the cell can be fetched straight after.
        page->tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(*at, UITableViewScrollPosition::Middle, false);
        settle();
        auto cell = std::dynamic_pointer_cast<JarvoSmartCameraBadgeTableViewCell>(page->tableView()->cellForRowAtIndexPath(*at));
        ASSERT_TRUE(cell) << "the firmware row is a badge row";
        // A badge view that is missing and one that is hidden both count as not shown. When it is
        // shown, its label must also read 1.
        bool shown = cell->badgeView() && !cell->badgeView()->isHidden() && cell->badgeLabel()->text() == "1";
        EXPECT_EQ(shown, c.badge);
    }
}

TEST_F(BaseStationWorldTest, TheStationsPartnerServicesStandRightAfterItsInformation)
{
    // The brand's app key names the app to the cloud.
    testsupport::TempDir brand;
    testsupport::writeFile(brand.path() / "custom.json", Value::dict({ { "appEncryptKeyProd", "kalvorcameraapp" } }).toJSON());
    NSBundle::setMainBundle(NSBundle::bundleWithPath(brand.path().string()));
    // The configuration is a shared instance and may have been read already. Resetting it makes
    // the next use read custom.json from the temporary bundle.
    JVCustomConfig::resetSharedInstance();
    // Locals are destroyed in reverse order. This object is declared after the temporary
    // directory, so the real bundle is back and the configuration dropped before the directory
    // goes.
    struct Restore {
        ~Restore()
        {
            NSBundle::setMainBundle(nullptr);
            JVCustomConfig::resetSharedInstance();
        }
    } restore;
    // Each service carries the number of the attribute bit a device needs for it, here 5 and 7.
    // The page should offer a service only to a station whose attribute has that bit set.
    for (const auto& [key, bit] : std::vector<std::pair<const char*, int>> { { "ECHO_SUPPORT", 5 }, { "IFTTT_SUPPORT", 7 } })
        ASSERT_TRUE(cloud.store().putDocument("partnerService", key,
            Value::dict({ { "attributeKey", key }, { "attributeSign", bit }, { "iconMini", "x" },
                { "url", std::string("https://partner.example.test/") + key } })));
    // The station speaks to the voice assistant only, and keeps its cloud disk.
    JarvoSmartDevice::deviceWithDeviceId(kStation)->deviceModel()->setAttribute((1 << 5) | (1 << CloudCameraDemo::kCloudDiskBit));
    auto settings = JarvoSmartCameraSettingManager::sharedManager()->stationSettingViewControllerWithDeviceId(kStation);
    ASSERT_TRUE(settings && *settings);
    nav->pushViewController(*settings, false);
    auto page = std::dynamic_pointer_cast<JarvoSmartCameraBaseSettingViewController>(*settings);
    ASSERT_TRUE(page);
    // The partner list comes from the cloud after the page is already up, and until then another
    // section stands at index 1. The checks on size and on empty rows come first, so that the
    // indexing after them has something to read.
    ASSERT_TRUE(until([&] { return page->datas().size() > 1 && !page->datas()[1]->rowModels.empty()
                                && page->datas()[1]->rowModels[0]->reuseIdentifier() == "thirdParty"; }, 10));
    EXPECT_EQ(page->datas()[1]->headerTitle().value_or(""), "Works with");
    Value services = page->datas()[1]->rowModels[0]->extData()["datas"];
    ASSERT_EQ(services.arrayValue().size(), 1u) << "the service whose bit the station lacks is left out";
    EXPECT_EQ(services[0]["attributeKey"].stringValue(), "ECHO_SUPPORT");
    // The status light is the second section on a page without partners. Finding it at index 2
    // shows that the partners were put in before it and replaced nothing.
    EXPECT_EQ(page->datas()[2]->rowModels[0]->leftText().value_or(""), "Status light")
        << "the partners come before the status light";
    nav->popViewControllerAnimated(false);
    settle();

    // The cloud failing the list: the settings' warning with its reason, no partners.
    clearSettingToasts();
    // The first page has already asked for the partners. Without clearing, that request would meet
    // half of the wait below.
    cloud.clearReceived();
    const std::string reason = "Partner services are resting";
    cloud.injectFault(CloudFault::serverError("jarvo.m.app.third.party.info", "SERVER_ERROR", reason));
    auto again = JarvoSmartCameraSettingManager::sharedManager()->stationSettingViewControllerWithDeviceId(kStation);
    ASSERT_TRUE(again && *again);
    nav->pushViewController(*again, false);
    ASSERT_TRUE(until([&] {
        settle();
        return cloud.receivedCount("jarvo.m.app.third.party.info") > 0 && settingToast().has_value();
    }, 10));
    // The toast can be read without another check, because the wait above ends successfully only
    // when there is one.
    auto toast = settingToast();
    EXPECT_EQ(toast->text, reason);
    EXPECT_TRUE(toast->warning) << "the settings' warning picture";
    auto failed = std::dynamic_pointer_cast<JarvoSmartCameraBaseSettingViewController>(*again);
    // All sections are searched, so a partner row in some other place would be noticed too.
    for (const auto& section : failed->datas())
        for (const auto& row : section->rowModels)
            EXPECT_NE(row->reuseIdentifier(), "thirdParty");
}

TEST_F(BaseStationWorldTest, TheHeadFollowsARenameAndARoomChangeOfThisStationOnly)
{
    auto settings = JarvoSmartCameraSettingManager::sharedManager()->stationSettingViewControllerWithDeviceId(kStation);
    ASSERT_TRUE(settings && *settings);
    nav->pushViewController(*settings, false);
    settle();
    auto page = std::dynamic_pointer_cast<JVIPCBaseStationSettingViewController>(*settings);
    ASSERT_TRUE(page);
    auto head = [&] { return page->datas().front()->rowModels.front()->leftText().value_or(""); };
    EXPECT_EQ(head(), "Yard base station");
    auto station = JarvoSmartDevice::deviceWithDeviceId(kStation);
    auto other = JarvoSmartDevice::deviceWithDeviceId(cameras.front().devId);
    ASSERT_TRUE(station && other);
    // Another device's update changes nothing; the station's own shows its new name.
    station->deviceModel()->setName("Barn recorder");
    page->deviceInfoUpdate(*other);
    EXPECT_EQ(head(), "Yard base station");
    page->deviceInfoUpdate(*station);
    EXPECT_EQ(head(), "Barn recorder");
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Barn recorder"));

    // Moved into a room: only the station's own notice shows it beside the name.
    CloudHomeStore homes(cloud.store());
    auto barn = homes.createRoom(homeId, "Barn");
    ASSERT_TRUE(barn);
    // The flag is set on success and on failure alike, so a failed request cannot stall the wait.
    // Whether the room really arrived is shown by the text checked at the end.
    bool loaded = false;
    JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([&](auto) { loaded = true; }, [&](const NSError&) { loaded = true; });
    ASSERT_TRUE(until([&] { return loaded; }, 10));
    // The record gets its room before any notice is sent. The empty text checked next shows that
    // the change alone does not reach the page.
    station->deviceModel()->setRoomId(*barn);
    auto room = [&] { return page->datas().front()->rowModels.front()->rightText().value_or(""); };
    EXPECT_EQ(room(), "");
    auto& center = NSNotificationCenter::defaultCenter();
    center.post(JarvoSmartCameraSettingViewController::kRoomChangedNotification, nullptr,
        Value::dict({ { "devId", cameras.front().devId } }));
    EXPECT_EQ(room(), "") << "another device's move changes nothing";
    center.post(JarvoSmartCameraSettingViewController::kRoomChangedNotification, nullptr, Value::dict({ { "devId", kStation } }));
    // The escape is the full-width colon, so the row reads the word Room, that colon and the name
    // Barn.
    EXPECT_EQ(room(), "Room\uFF1ABarn");
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(room()));
}

// The siren goes through the station over MQTT: it sounds only after the
// confirmation, stops without asking, and the item follows the station's
// reports. Camsim once read the station's 114 as a camera's detection
// schedule, refused the boolean and the item never changed.
TEST_F(BaseStationWorldTest, TheSirenSoundsAfterAskingAndStopsWithoutAsking)
{
    ASSERT_NO_FATAL_FAILURE(openPanel());
    // An empty order changes nothing and returns the simulator's state. The test thus reads the
    // siren from the station's side, independently of what the panel shows.
    auto sounding = [&] { return camsim->control(kStation, Value::dict())["siren"].boolValue(); };
    ASSERT_TRUE(panel->sirenItem());
    EXPECT_EQ(panel->sirenItem()->status(), 0u);
    EXPECT_FALSE(sounding());
    // The item is found by its identifier, which stays the same while its picture and label
    // change. When it is not on the bar the lambda returns false and the assertion around it
    // fails.
    auto tapSiren = [&] {
        auto item = std::dynamic_pointer_cast<UIControl>(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_station_siren"));
        return item && UITestDriver::tapView(*item);
    };

    // Cancel: nothing is sent.
    ASSERT_TRUE(tapSiren());
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized("ipc_alert_siren_dialog")) != nullptr; }));
    ASSERT_TRUE(until([&] {
        settle();
        return bool(UITestDriver::tapViewWithText("Cancel"));
    }));
    settle();
    EXPECT_FALSE(sounding());
    EXPECT_EQ(panel->sirenItem()->status(), 0u);

    ASSERT_TRUE(tapSiren());
    ASSERT_TRUE(until([&] {
        settle();
        return bool(UITestDriver::tapViewWithText("Confirm"));
    }));
    // The two waits cover the two directions: first the order has reached the station, then the
    // station's report has come back and moved the item on the bar to status 4.
    ASSERT_TRUE(until([&] { return sounding(); })) << "the station was told to sound";
    ASSERT_TRUE(until([&] {
        settle();
        return panel->sirenItem()->status() == 4u;
    })) << "the station's report shows the siren sounding";
    // What a screen reader says of the item on the bar follows the report.
    auto barSays = [](const char* key) { return UITestDriver::findViewWithAccessibilityLabel(jv_localized(key)) != nullptr; };
    EXPECT_TRUE(barSays("ipc_siren_on"));
    EXPECT_FALSE(barSays("ipc_siren_title"));
    // Sounding, the item steps through the siren's three frames each second.
    auto frames = panel->sirenFrames();
    ASSERT_TRUE(frames);
    // Three steps make one second, so the timer's interval is a third of a second. That has no
    // exact binary value, hence the small tolerance.
    EXPECT_NEAR(frames->interval() * 3, 1.0, 1e-9);
    // The frame showing now is kept first and three more follow, four pictures in all, enough to
    // see the sequence come round once. The timer is fired by hand, so no time has to pass.
    std::vector<UIImagePtr> shown { panel->sirenItem()->selectImage() };
    for (int i = 0; i < 3; ++i) {
        frames->fire();
        shown.push_back(panel->sirenItem()->selectImage());
    }
    // Frames are told apart by their shape.
    auto samePicture = [](const UIImagePtr& a, const UIImagePtr& b) {
        // A missing image never matches, and different sizes are ruled out before any pixel is
        // read, so the loops stay inside both images.
        if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight())
            return false;
        for (int y = 0; y < a->pixelHeight(); ++y)
            for (int x = 0; x < a->pixelWidth(); ++x)
                if ((a->pixelAt(x, y) >> 24) != (b->pixelAt(x, y) >> 24))
                    return false;
        return true;
    };
    // The answer is the number of the matching frame from 1 to 3, or 0 when the image matches none
    // of them.
    auto frameOf = [&](const UIImagePtr& image) {
        for (int n = 1; n <= 3; ++n)
            if (samePicture(image, jv_ipc_panel_imageNamed("Station_Siren" + std::to_string(n))))
                return n;
        return 0;
    };
    // This has to be settled before the order is checked. An unknown picture counts as 0, and 0 %
    // 3 + 1 is 1, so followed by frame 1 it would pass for a correct step.
    for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_NE(frameOf(shown[i]), 0) << "step " << i << " shows a siren frame";
    // The rule gives 2 after 1, 3 after 2 and 1 after 3, so the check holds whichever frame was
    // showing at the start.
    for (std::size_t i = 0; i + 1 < shown.size(); ++i)
        EXPECT_EQ(frameOf(shown[i + 1]), frameOf(shown[i]) % 3 + 1) << "each step the next frame, round again after the third";

    // Sounding: a tap stops it at once.
    ASSERT_TRUE(tapSiren());
    ASSERT_TRUE(until([&] { return !sounding(); }));
    ASSERT_TRUE(until([&] {
        settle();
        return panel->sirenItem()->status() == 0u;
    }));
    EXPECT_FALSE(panel->sirenFrames()) << "quiet, the frames stop";
    EXPECT_TRUE(barSays("ipc_siren_title"));
    EXPECT_FALSE(barSays("ipc_siren_on"));
    // The question was removed when the first tap was confirmed. Its absence now shows that
    // stopping did not ask again.
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_alert_siren_dialog")));
}
