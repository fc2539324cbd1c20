// The classic panel in a headless window, without a camera to reach: the
// factory's panel names, an offline camera that is not connected, the
// partner's camera that only shows its transfer guide, the list-style
// panel without tabs, the settings button asking only a responder that is
// there, toasts only while the panel is on top, and the zoomed picture's
// pan limits.

#include <gtest/gtest.h>

#include "features/camera/classic/JVCameraPanelViewController.h"
#include "features/camera/classic/JVCameraPlaybackViewController.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/app/UIScreenTurner.h"
#include "features/camera/classic/JVSelectBellTypeView.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIDevice.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/features/camera/BarTitleClearance.h"
#include "tests/features/camera/FullScreenBackSwipe.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Writes each request down as a word. Settings and the guide also carry the device id, because the
// tests check which camera was passed with them.
struct Responder : JarvoSmartCameraPanelDelegate {
    std::vector<std::string> calls;
    void deviceGotoSettingPanel(const Device& d) override { calls.push_back("settings " + d->devId()); }
    void deviceGotoAlarmSettingPanel(const Device&) override { calls.push_back("alarm"); }
    void deviceGotoStationSettingPanel(const Device&) override { calls.push_back("station"); }
    void device_checkOTAManual(const Device&, bool) override { calls.push_back("ota"); }
    void deviceGotoCloudServicePanel(const Device&) override { calls.push_back("cloud"); }
    void gotoH5PanelWithUrl(const std::string&) override { calls.push_back("h5"); }
    void deviceGotoActivatorPanelWithGatewayId(const std::string&, const std::string&) override { calls.push_back("activator"); }
    void deviceGotoCameraNewPlayBackPanel(const Device&) override { calls.push_back("playback"); }
    void deviceGotoCameraCloudStoragePanel(const Device&) override { calls.push_back("storage"); }
    void deviceGotoCameraMessageCenterPanel(const Device&) override { calls.push_back("messages"); }
    void deviceGotoPhotoLibrary(const Device&) override { calls.push_back("photos"); }
    void deviceGotoMultiPlayPanel(const Device&) override { calls.push_back("multi"); }
    void deviceGotoPelmUnspportGuidePanel(const Device& d) override { calls.push_back("guide " + d->devId()); }
};

// The base of the other camera builders. It sets no online flag, and the tests rely on such a
// camera counting as offline.
Value cameraJSON(const std::string& devId, const std::string& name, const std::string& uiName)
{
    return Value::dict({ { "devId", devId }, { "name", name }, { "productId", "classic.product" }, { "uiName", uiName },
        { "skills", Value::dict({ { "p2pType", 2 } }) } });
}

// A camera whose card reports `status` on its "sd_status" point.
Value cardCameraJSON(const std::string& devId, std::int64_t status)
{
    Value camera = cameraJSON(devId, "Card camera", "commonCamera");
    // The id 110 in the schema and the key "110" in the dps name the same point; the code
    // "sd_status" is tied to its value through that number.
    Value schema = Value::array({ Value::dict({ { "id", 110 }, { "code", "sd_status" }, { "mode", "ro" }, { "type", "obj" },
        { "property", Value::dict({ { "type", "value" }, { "min", 1 }, { "max", 5 }, { "scale", 0 } }) } }) });
    camera.set("schemaInfo", Value::dict({ { "schema", schema.toJSON() } }));
    camera.set("dps", Value::dict({ { "110", status } }));
    return camera;
}

// A camera with cloud storage: its point 144 in the schema.
Value cloudCameraJSON(const std::string& devId)
{
    Value camera = cameraJSON(devId, "Porch camera", "commonCamera");
    Value schema = Value::array({ Value::dict({ { "id", 144 }, { "code", "cloud_storage" }, { "mode", "ro" }, { "type", "obj" },
        { "property", Value::dict({ { "type", "bool" } }) } }) });
    camera.set("schemaInfo", Value::dict({ { "schema", schema.toJSON() } }));
    camera.set("dps", Value::dict({ { "144", true } }));
    return camera;
}

// The one product streamed whatever its online flag says, reported offline.
Value alwaysStreamedJSON()
{
    Value camera = cameraJSON("cam-always", "Barn camera", "commonCamera");
    // Replaces the product id set by cameraJSON(). The panel's own constant is used, so the test
    // follows it if the product changes.
    camera.set("productId", JVCameraPanelViewController::kAlwaysStreamProduct);
    return camera;
}

// A camera for the firmware check: online or not, the user's own or shared.
Value firmwareJSON(const std::string& devId, bool online, bool shared, const std::string& uiName)
{
    Value camera = cameraJSON(devId, "Loft camera", uiName);
    camera.set("isOnline", online);
    camera.set("isShare", shared);
    return camera;
}

struct ClassicPanelPage : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        cache = JVHomeCacheService::sharedInstance();
        // The cache is one shared object, so whatever an earlier test left in it is cleared before
        // this test's home and cameras go in.
        cache->reset();
        cache->drain();
        // The home comes first, because the cameras below are filed under its id 9 and it is made
        // the current home afterwards.
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 9 }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(cameraJSON("cam-classic", "Shed camera", "commonCamera")),
                                    JarvoSmartDeviceModel::fromJSON(cameraJSON("cam-list", "Gate camera", "CameraPbList")),
                                    JarvoSmartDeviceModel::fromJSON(cameraJSON("cam-partner", "Old camera", "KAVRICamera")),
                                    JarvoSmartDeviceModel::fromJSON(alwaysStreamedJSON()),
                                    JarvoSmartDeviceModel::fromJSON(firmwareJSON("cam-own-online", true, false, "commonCamera")),
                                    JarvoSmartDeviceModel::fromJSON(firmwareJSON("cam-shared-online", true, true, "commonCamera")),
                                    JarvoSmartDeviceModel::fromJSON(firmwareJSON("cam-partner-online", true, false, "KAVRICamera")),
                                    JarvoSmartDeviceModel::fromJSON(
                                        cameraJSON("cam-long", "Shed classic camera by the garden gate", "commonCamera")),
                                    JarvoSmartDeviceModel::fromJSON(cardCameraJSON("cam-card-1", 1)),
                                    JarvoSmartDeviceModel::fromJSON(cardCameraJSON("cam-card-2", 2)),
                                    JarvoSmartDeviceModel::fromJSON(cardCameraJSON("cam-card-4", 4)),
                                    JarvoSmartDeviceModel::fromJSON(cardCameraJSON("cam-card-5", 5)),
                                    JarvoSmartDeviceModel::fromJSON(cloudCameraJSON("cam-cloud")) },
            9);
        cache->drain();
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(9);
        nav = std::make_shared<JVNavigationController>();
        // A plain page lies at the bottom of the stack, so a panel pushed on it can be popped
        // again.
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        window->setRootViewController(nav);
        // Made but not yet installed as the delegate. Tests that need it set it themselves, so the
        // others run without a responder.
        responder = std::make_shared<Responder>();
        settle();
    }
    void TearDown() override
    {
        // Goes through each panel that open() made, including those already popped, and does so
        // while the window, the home and the cache are still in place.
        for (auto& p : panels)
            p->clear();
        panels.clear();
        // The delegate, like the current home below, sits in a shared object and would otherwise
        // carry over into the next test.
        JVCameraPanelSDK::sharedInstance()->setDelegate(nullptr);
        window->setRootViewController(nullptr);
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        cache->reset();
        cache->drain();
        AlertTest::TearDown();
    }
    // Takes the panel from the factory, so uiName decides its class, and returns null if that is
    // not the classic panel. The push is not animated, and the loop settles before returning, so
    // callers find the panel loaded and showing.
    std::shared_ptr<JVCameraPanelViewController> open(const std::string& devId, const std::string& uiName)
    {
        auto made = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(devId, uiName);
        auto panel = std::dynamic_pointer_cast<JVCameraPanelViewController>(made);
        if (!panel)
            return nullptr;
        // Set before the push, so the id is in place when the panel loads.
        panel->setGwId(devId);
        panels.push_back(panel);
        nav->pushViewController(panel, false);
        settle();
        return panel;
    }
    std::shared_ptr<JVHomeCacheService> cache;
    std::shared_ptr<JVNavigationController> nav;
    std::shared_ptr<Responder> responder;
    // Holds a reference to each opened panel, so popping one does not destroy it before TearDown()
    // has cleared it.
    std::vector<std::shared_ptr<JVCameraPanelViewController>> panels;
};

TEST_F(ClassicPanelPage, FactoryMakesTheClassicPanelForItsThreeNames)
{
    for (const char* name : { "commonCamera", "CameraPbList", "KAVRICamera" }) {
        auto made = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId("cam-classic", name);
        EXPECT_TRUE(std::dynamic_pointer_cast<JVCameraPanelViewController>(made)) << name;
    }
    // Names are matched with their case: "commoncamera" must not give the classic panel. The cast
    // also yields null if the factory returns nothing.
    EXPECT_FALSE(std::dynamic_pointer_cast<JVCameraPanelViewController>(
        JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId("cam-classic", "commoncamera")));
}

TEST_F(ClassicPanelPage, AnOfflineCameraIsNotConnectedAndSaysSo)
{
    auto panel = open("cam-classic", "commonCamera");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->statusView()->text(), "The device is offline");
    // The message style, unlike the retry style, goes with a state in which no new attempt is
    // offered.
    EXPECT_EQ(panel->statusView()->style(), JVCameraStatusViewStyleMessage);
    EXPECT_FALSE(panel->camera()->isConnecting());
    EXPECT_FALSE(panel->previewGridView()->isEnabled("jv_camera_rec_icon"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Shed camera"));
    EXPECT_TRUE(panel->tabsView() && !panel->tabsView()->isHidden());
    // The retry of a foreground return shows the same.
    NSNotificationCenter::defaultCenter().post(kJVClassicCameraCouldStartNotification);
    EXPECT_EQ(panel->statusView()->text(), "The device is offline");
}

// Reported offline, the one product is still tried: without a camera to
// reach here, the attempt is either still running or has failed with a
// retry, however fast its answer came, and never reads "offline".
TEST_F(ClassicPanelPage, TheOneProductThatSkipsTheOnlineCheckIsConnectedWhileOffline)
{
    auto panel = open("cam-always", "commonCamera");
    ASSERT_TRUE(panel);
    settle();
    auto status = panel->statusView();
    bool trying = status->text() == jv_localized("ipc_errmsg_stream_connect");
    // A failed attempt counts only together with the retry style; the text alone would not show
    // that the user can try again.
    bool failed = status->text() == jv_localized("ipc_errmsg_stream_connectfail") && status->style() == JVCameraStatusViewStyleRetry;
    EXPECT_TRUE(trying || failed) << status->text();
    EXPECT_NE(status->text(), "The device is offline");
}

// The screen stays awake while the panel shows, and may sleep again once
// another screen covers it.
TEST_F(ClassicPanelPage, TheScreenStaysAwakeOnlyWhileThePanelShows)
{
    auto app = UIApplication::sharedApplication();
    ASSERT_TRUE(app);
    // The flag belongs to the whole app, so it is put into a known state before the panel can
    // change it.
    app->setIdleTimerDisabled(false);
    auto panel = open("cam-classic", "commonCamera");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(app->isIdleTimerDisabled());
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    EXPECT_FALSE(app->isIdleTimerDisabled());
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(app->isIdleTimerDisabled()) << "awake again on its return";
    // The pop above took away the covering page; this one takes away the panel itself and leaves
    // the bottom page showing.
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(app->isIdleTimerDisabled());
}

// The firmware check is asked once, as the panel loads, and only for the
// user's own camera that is online and not the partner's.
TEST_F(ClassicPanelPage, TheFirmwareCheckIsAskedOnlyForTheUsersOwnOnlineCamera)
{
    // Installed before the panels are opened, because the question is asked while a panel loads
    // and would otherwise reach nobody.
    JVCameraPanelSDK::sharedInstance()->setDelegate(responder);
    struct Case {
        const char* devId;
        const char* uiName;
        bool asked;
    };
    // The first camera meets each condition. The others break one apiece: shared, the partner's,
    // offline.
    for (const auto& c : { Case { "cam-own-online", "commonCamera", true }, Case { "cam-shared-online", "commonCamera", false },
             Case { "cam-partner-online", "KAVRICamera", false }, Case { "cam-classic", "commonCamera", false } }) {
        SCOPED_TRACE(c.devId);
        responder->calls.clear();
        auto panel = open(c.devId, c.uiName);
        ASSERT_TRUE(panel);
        EXPECT_EQ(std::count(responder->calls.begin(), responder->calls.end(), "ota"), c.asked ? 1 : 0);
        // A second start of the same panel must not bring a second question, so the count is taken
        // again afterwards.
        NSNotificationCenter::defaultCenter().post(kJVClassicCameraCouldStartNotification);
        settle();
        EXPECT_LE(std::count(responder->calls.begin(), responder->calls.end(), "ota"), 1) << "once per panel";
        // Clears alerts this row may have raised, such as the partner's guide, so they do not lie
        // over the next row's panel.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(ClassicPanelPage, ThePartnersCameraShowsItsGuideInsteadOfStreaming)
{
    JVCameraPanelSDK::sharedInstance()->setDelegate(responder);
    auto panel = open("cam-partner", "KAVRICamera");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->camera()->isConnecting());
    EXPECT_EQ(panel->tabsView(), nullptr) << "list-style: no tabs";
    ASSERT_TRUE(UITestDriver::findViewWithText("This camera moved to another app"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("How to move"));
    settle();
    // The id shows that the guide was requested for this camera and not just requested.
    EXPECT_EQ(responder->calls.back(), "guide cam-partner");
    // Every start brings the guide again.
    NSNotificationCenter::defaultCenter().post(kJVClassicCameraCouldStartNotification);
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("This camera moved to another app"));
}

TEST_F(ClassicPanelPage, ListStylePanelHasOneGridWithItsPlaybackButton)
{
    auto panel = open("cam-list", "CameraPbList");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->tabsView(), nullptr);
    EXPECT_EQ(panel->playbackGridView(), nullptr);
    EXPECT_EQ(panel->backScrollView(), nullptr) << "nothing to swipe between";
    // Also guards the back() below. Without tabs the recordings are reached through a grid item,
    // which stands last.
    ASSERT_FALSE(panel->previewGridView()->items().empty());
    EXPECT_EQ(panel->previewGridView()->items().back().action, "playback");
    EXPECT_TRUE(UITestDriver::findViewWithText("Playback"));
}

// The cloud's recordings need no camera: the playback page's cloud button
// works while the camera is offline and opens the camera's cloud page.
TEST_F(ClassicPanelPage, ACameraWithCloudStorageOpensItsCloudPageFromThePlaybackGrid)
{
    // The same kind of panel for a camera without point 144 has no cloud button, so the button
    // depends on the camera's schema and not on the panel's style.
    auto plain = open("cam-classic", "commonCamera");
    ASSERT_TRUE(plain && plain->playbackGridView());
    for (const auto& item : plain->playbackGridView()->items())
        EXPECT_NE(item.action, "cloud");

    auto panel = open("cam-cloud", "commonCamera");
    ASSERT_TRUE(panel && panel->playbackGridView());
    auto grid = panel->playbackGridView();
    std::vector<std::string> actions;
    for (const auto& item : grid->items())
        actions.push_back(item.action);
    // The exact order matters here: the cloud button stands directly after the date.
    EXPECT_EQ(actions, (std::vector<std::string> { "date", "cloud", "rec", "photo" }));
    EXPECT_TRUE(grid->isEnabled("jv_camera_cloud_icon")) << "offline, the cloud still opens";
    EXPECT_FALSE(grid->isEnabled("jv_camera_rec_icon"));
    // Calls the delegate method as the grid would after a tap: first the action, then the image
    // name, then the selected flag.
    panel->gridView_didTapAction(*grid, "cloud", "jv_camera_cloud_icon", false);
    settle();
    auto top = nav->topViewController();
    ASSERT_NE(top, panel) << "a page opened";
    // The class is checked by name because its header is not included here. The cast to the common
    // camera base below is enough to read the device id.
    EXPECT_EQ(std::string(top->className()), "JVCameraCloudViewController");
    auto page = std::dynamic_pointer_cast<JVBaseCameraViewController>(top);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->devId(), "cam-cloud");
    nav->popViewControllerAnimated(false);
    settle();
}

TEST_F(ClassicPanelPage, SettingsAskOnlyAResponderThatIsThere)
{
    auto panel = open("cam-classic", "commonCamera");
    ASSERT_TRUE(panel);
    // No test step has installed a delegate yet, so there is nobody to open the settings.
    panel->rightItemClicked();
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Settings cannot be opened right now"))
        << "no responder: the tap says so";
    // Gives the toast time to go before the bar's item is tapped.
    settle(3);
    JVCameraPanelSDK::sharedInstance()->setDelegate(responder);
    auto status = UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_settings");
    ASSERT_TRUE(status) << status.error().message();
    settle();
    ASSERT_FALSE(responder->calls.empty());
    EXPECT_EQ(responder->calls.back(), "settings cam-classic");
}

// The bar's title is the camera's name; a long one is cut short between
// the back arrow and the settings item, never drawn under either. The item
// is the "more" picture, named for what it opens.
TEST_F(ClassicPanelPage, TheNameKeepsClearOfTheBarsItems)
{
    struct Case {
        const char* devId;
        const char* name;
        bool cut;
    };
    for (const Case& c : { Case { "cam-classic", "Shed camera", false },
             Case { "cam-long", "Shed classic camera by the garden gate", true } }) {
        SCOPED_TRACE(c.devId);
        auto panel = open(c.devId, "commonCamera");
        ASSERT_TRUE(panel);
        auto title = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("jv_center"));
        auto back = UITestDriver::findViewWithAccessibilityIdentifier("jv_back");
        auto settings = UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_settings");
        ASSERT_TRUE(title && back && settings);
        auto item = std::dynamic_pointer_cast<UIButton>(settings);
        ASSERT_TRUE(item);
        // The bar tints a copy of the picture.
        auto shown = item->imageForState(UIControlStateNormal);
        auto more = jv_ipc_panel_imageNamed("jvsmart_more");
        ASSERT_TRUE(shown && more);
        // The tinted copy is another object than the original picture, so the two are compared by
        // size rather than by pointer.
        EXPECT_EQ(shown->size(), more->size());
        // The item must show its picture alone; a missing title and an empty one both pass.
        EXPECT_TRUE(item->titleForState(UIControlStateNormal).value_or("").empty());
        // The spoken label and the identifier must lead to the same view.
        EXPECT_EQ(settings, UITestDriver::findViewWithAccessibilityLabel("Settings"));
        EXPECT_EQ(title->titleLabel()->text(), c.name);
        testsupport::expectTitleClearOfItems(*title, { back }, { settings }, c.cut);
        // Popped before the next row, so that the identifiers are looked up with one panel's bar
        // in place.
        nav->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(ClassicPanelPage, ToastsShowOnlyWhileThePanelIsOnTop)
{
    auto panel = open("cam-classic", "commonCamera");
    ASSERT_TRUE(panel);
    panel->showError("Recording failed here");
    EXPECT_TRUE(UITestDriver::findViewWithText("Recording failed here"));
    // Lets the first toast run out before the panel is covered.
    settle(3);
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    // The panel is still in the stack and alive, only covered, so the call does reach it and the
    // panel itself has to hold the toast back.
    panel->showError("Not on top");
    EXPECT_FALSE(UITestDriver::findViewWithText("Not on top"));
}

TEST_F(ClassicPanelPage, TheCardSaysWhyItCannotPlayAndOnlyAnAbnormalOneOffersAFormat)
{
    struct Case {
        const char* devId;
        unsigned status;
        const char* shown;
    };
    // The abnormal card stands last on purpose: its question is still open when the loop ends, and
    // the tap on "Cancel" below needs it. A null text means that a usable card has no message to
    // check.
    const Case cases[] = { { "cam-card-1", 1, nullptr }, { "cam-card-4", 4, "The SD card is being formatted" },
        { "cam-card-5", 5, "No SD card in the camera" }, { "cam-card-2", 2, "Could not play the recording" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devId);
        auto panel = open(c.devId, "commonCamera");
        ASSERT_TRUE(panel);
        // The call returns the card's status and, for a card that cannot be played, also puts the
        // reason on the status view or asks about formatting.
        EXPECT_EQ(panel->checkSDCardAvailable(), c.status);
        settle();
        if (c.shown) {
            EXPECT_EQ(panel->statusView()->text(), c.shown);
            EXPECT_EQ(panel->statusView()->style(), JVCameraStatusViewStyleMessage);
        }
        // The question must appear for status 2 and stay away for the other three, so one
        // comparison covers both directions.
        EXPECT_EQ(bool(UITestDriver::findViewWithText("The SD card cannot be read. Format it?")), c.status == 2);
    }
    // "Cancel" on the abnormal card's one question formats nothing.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    // Formatting takes two questions, and cancelling the first must not lead on to this second
    // one.
    EXPECT_FALSE(UITestDriver::findViewWithText("Formatting erases every recording on the SD card. Format it now?"));
    // The panels of this loop are not popped, so the last one belongs to the abnormal card. No
    // progress view on it means that no formatting was started.
    EXPECT_EQ(panels.back()->firmwareLoadingView(), nullptr);
}

TEST_F(ClassicPanelPage, TheDayBarNeverGoesPastToday)
{
    auto panel = open("cam-classic", "commonCamera");
    ASSERT_TRUE(panel);
    // Taken from the panel's own calendar, so the later comparisons use the same day format.
    std::string today = panel->calendarService().getDayString();
    panel->didPressNextButton();
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("There are no recordings after today"));
    EXPECT_EQ(panel->calendarService().getDayString(), today);
    // Closes the first alert, so that the last check of this test cannot find it instead of a new
    // one.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Confirm"));
    settle();
    panel->didPressPreviousButton();
    EXPECT_NE(panel->calendarService().getDayString(), today);
    panel->didPressNextButton();
    settle();
    // Yesterday plus one day is today, which is still allowed, so this press moves the day without
    // an alert. The first press already stood on today and was refused.
    EXPECT_EQ(panel->calendarService().getDayString(), today) << "back to today, not past it";
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_errmsg_overdate")));
}

// The panel offers no back swipe: in full screen it would stand the
// screen upright under the landscape controls; upright the back button
// is the one way out.
TEST_F(ClassicPanelPage, ABackSwipeLeavesThePanelAsItWasUprightOrInFullScreen)
{
    camera_test::TurningScreen screen;
    std::shared_ptr<JVCameraPanelViewController> panel;
    // The helper gets four steps: open the panel in full screen, tell whether it still is, let the
    // loop settle, and undo it all.
    camera_test::expectFullScreenOutlastsBackSwipes(*nav,
        { [&]() -> std::shared_ptr<UIViewController> {
             panel = open("cam-classic", "commonCamera");
             panel->fullscreenAction();
             settle();
             return panel;
         },
            [&] { return !panel->isPortrait() && panel->maskView()->isFullScreen(); }, [&] { settle(); },
            [&] {
                // fullscreenAction() switches back and forth, so it is called only while the panel
                // lies on its side. Called on an upright panel it would turn it the wrong way.
                if (!panel->isPortrait())
                    panel->fullscreenAction();
                settle();
                nav->popToRootViewControllerAnimated(false);
                settle();
            } });
    panel = open("cam-classic", "commonCamera");
    // Starts 4 points from the left edge, where a back swipe begins, and crosses most of the
    // 375-point width, so a swipe that was allowed would have gone through.
    ASSERT_TRUE(UITestDriver::drag({ 4, 300 }, { 340, 300 }, 10, 0.3));
    settle();
    EXPECT_EQ(nav->topViewController().get(), panel.get()) << "no swipe upright either";
    EXPECT_FALSE(camera_test::screenOnItsSide());
}

TEST_F(ClassicPanelPage, TalkOverThePlaybackKeepsNoSpinner)
{
    auto panel = open("cam-classic", "commonCamera");
    ASSERT_TRUE(panel);
    // Tab 2 is the playback and tab 1 the live picture.
    panel->segmentValueChanged(2);
    settle();
    auto mic = panel->maskView()->micButton();
    // Compared with the state before the tap, so the check does not depend on which state the
    // button starts in.
    unsigned before = mic->loadingState();
    panel->maskView()->micAction();
    EXPECT_EQ(mic->loadingState(), before);
    EXPECT_FALSE(mic->isSpinning()) << "nothing in playback would end it";
    EXPECT_FALSE(panel->camera()->isTalking());
}

// Snapshot and recording need the photo library first: a refusal at the
// prompt ends that tap, the next one leads to the settings, and a grant
// lets the tapped action run (here against a camera that is not
// connected, so each says it failed and gives its button back).
TEST_F(ClassicPanelPage, ThePhotoLibraryIsAskedFirstAndARefusalLeadsToTheSettings)
{
    auto panel = open("cam-classic", "commonCamera");
    ASSERT_TRUE(panel);
    auto grid = panel->previewGridView();
    // Both values are static and outlive the test. A destructor puts them back, so this also
    // happens when an ASSERT leaves the test early.
    struct Restore {
        ~Restore()
        {
            PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
            PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Authorized);
        }
    } restore;
    struct Case {
        const char* action;
        const char* imageName;
        const char* failure;
    };
    // With no camera connected the action can only fail, so its failure text is the sign that it
    // ran at all.
    for (const auto& c : { Case { "photo", "jv_camera_photo_icon", "fail" },
             Case { "rec", "jv_camera_rec_icon", "ipc_errmsg_record_failed" } }) {
        SCOPED_TRACE(c.action);
        auto shown = [](const char* key) { return bool(UITestDriver::findViewWithText(jv_localized(key))); };
        // Refused at the prompt: the tap ends there.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        // The status set above brings the prompt up; this value is the answer the prompt will
        // give.
        PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Denied);
        panel->gridView_willTapAction(*grid, c.action, c.imageName);
        // Checked before the loop settles: the permission is withdrawn inside the call itself. The
        // lift of the same tap comes later and then finds the button without permission.
        EXPECT_FALSE(grid->hasPermission(c.imageName)) << "the tap in progress does nothing";
        settle();
        EXPECT_FALSE(grid->hasPermission(c.imageName));
        EXPECT_FALSE(shown(c.failure)) << "the action did not run";
        EXPECT_FALSE(shown("ipc_errmsg_photos_noauthority"));
        // The next tap finds access denied and offers the settings.
        panel->gridView_willTapAction(*grid, c.action, c.imageName);
        settle();
        EXPECT_TRUE(shown("ipc_errmsg_photos_noauthority"));
        // Being shown the way to the settings does not give the button its permission back; only a
        // grant does.
        EXPECT_FALSE(grid->hasPermission(c.imageName));
        ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
        settle();
        // Granted at the prompt: the button counts again and the action runs.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Authorized);
        panel->gridView_willTapAction(*grid, c.action, c.imageName);
        // Only the start of the tap is reported here and no lift follows, so the action has to be
        // started by the grant itself.
        settle();
        EXPECT_TRUE(grid->hasPermission(c.imageName));
        EXPECT_TRUE(shown(c.failure)) << "the action ran";
        EXPECT_TRUE(grid->isEnabled(c.imageName)) << "its button is given back";
        // The failed recording must not leave its button selected, or the next tap would count as
        // a stop.
        EXPECT_FALSE(grid->isSelected(c.imageName));
        EXPECT_FALSE(shown("ipc_errmsg_photos_noauthority"));
        // Lets the failure toast go, so that it cannot be taken for one of the next row's.
        settle(3);
    }
}

// The grid's other words: the alarm settings through the factory's
// delegate, the direction pad, the month calendar; a word without an
// action does nothing.
TEST_F(ClassicPanelPage, GridWordsOpenTheAlarmSettingsThePadAndTheCalendar)
{
    auto panel = open("cam-classic", "commonCamera");
    ASSERT_TRUE(panel);
    JVCameraPanelSDK::sharedInstance()->setDelegate(responder);
    // The words do not name their targets plainly: "move" leads to the alarm settings, and "arrow"
    // further down to the direction pad.
    panel->doGridAction("move", false);
    ASSERT_FALSE(responder->calls.empty());
    EXPECT_EQ(responder->calls.back(), "alarm");
    // Hidden at the start, so seeing it later is the work of the action.
    ASSERT_TRUE(panel->ptzControlView()->isHidden());
    panel->doGridAction("arrow", false);
    settle();
    EXPECT_FALSE(panel->ptzControlView()->isHidden());
    // The last subview is drawn over the others, which is how being on top is checked here and for
    // the calendar.
    EXPECT_EQ(panel->view()->subviews().back(), panel->ptzControlView()) << "the pad is on top";
    panel->doGridAction("date", false);
    settle();
    EXPECT_FALSE(panel->calendarView()->isHidden());
    // The test has not closed the pad, so the calendar has to be raised above it and not merely
    // shown.
    EXPECT_EQ(panel->view()->subviews().back(), panel->calendarView()) << "the calendar is on top";
    std::size_t calls = responder->calls.size();
    panel->doGridAction("weather", false);
    settle();
    EXPECT_EQ(responder->calls.size(), calls) << "a word without an action does nothing";
    // Nothing was pushed either, so the panel is still the top page.
    EXPECT_EQ(nav->topViewController(), panel);
}

// The direction pad opens under the video and its band, with the circle of
// arrows inside it, stays there through a layout pass, and slides away
// below the screen when closed.
TEST_F(ClassicPanelPage, TheDirectionPadOpensUnderTheVideoWithItsCircleInside)
{
    auto panel = open("cam-classic", "commonCamera");
    ASSERT_TRUE(panel);
    auto pad = panel->ptzControlView();
    ASSERT_TRUE(pad->isLargeLayout()) << "a 375 x 667 screen has room for the circle";
    // The lower edge of the video. The places expected below are worked out from it, so they hold
    // for whatever height the video has.
    double video = panel->maskView()->frame().maxY();
    ASSERT_GT(video, 0);
    EXPECT_EQ(pad->originTop(), video) << "made on its place under the video";
    panel->doGridAction("arrow", false);
    settle();
    ASSERT_FALSE(pad->isHidden());
    // With the video ending at 260, say, the open pad starts at 315 and is 667 - 260 - 55 = 352
    // high.
    CGRect shown = CGRect::make(0, video + 55, 375, 667 - video - 55);
    EXPECT_EQ(pad->frame(), shown) << "under the 55-point band, down to the screen's bottom";
    // The circle is reached through one of its arrows, whose superview it is.
    auto circle = pad->leftView()->superview();
    ASSERT_TRUE(circle);
    CGRect c = circle->frame();
    EXPECT_EQ(c.size.width, 228);
    EXPECT_EQ(c.origin.x, (375 - 228) / 2.0);
    // The pad is made on the full height under the video, so the 55-point band is not taken off
    // here. With the video ending at 260 this gives (667 - 260 - 47 - 230) / 2 + 47 = 112.
    EXPECT_EQ(c.origin.y, (667 - video - 47 - 230) / 2 + 47) << "centred under the close strip as made";
    EXPECT_GE(c.origin.y, 47) << "below the close strip";
    // The open pad is 55 points shorter than the height the circle was centred in, so the circle's
    // lower edge is checked against the real frame.
    EXPECT_LE(c.maxY(), pad->frame().size.height) << "inside the shown pad";
    // The circle's own origin, turned into the panel's coordinates, where it can be compared with
    // the video.
    CGPoint top = circle->convertPoint_toView({ 0, 0 }, panel->view().get());
    EXPECT_GT(top.y, video + 55) << "never over the video";

    // Run while the pad is open: the pass must not send it back to the place it was made on, which
    // is 55 points higher.
    panel->layoutForPortrait();
    settle();
    EXPECT_EQ(pad->frame(), shown) << "a layout pass keeps the open pad where it is";

    ASSERT_TRUE(UITestDriver::tapView(*pad->closeButton()));
    settle();
    EXPECT_TRUE(pad->isHidden());
    panel->doGridAction("arrow", false);
    settle();
    EXPECT_FALSE(pad->isHidden());
    EXPECT_EQ(pad->frame(), shown) << "opened again in the same place";
}

TEST(ClassicPanelGeometry, PlaybackClockTextsAreWholeHoursMinutesAndSeconds)
{
    struct Case {
        int seconds;
        const char* text;
    };
    // 3725 is 1 x 3600 + 2 x 60 + 5 and so reads "01:02:05". 59 and 3600 lie on either side of a
    // carry, and 86399 is the last second of a day.
    const Case cases[] = { { 0, "00:00:00" }, { 3725, "01:02:05" }, { 86399, "23:59:59" }, { 59, "00:00:59" }, { 3600, "01:00:00" } };
    for (const auto& c : cases)
        EXPECT_EQ(JVCameraPanelViewController::timeFormatted(c.seconds), c.text) << c.seconds;
}

TEST(ClassicPanelGeometry, PansStopAtTheZoomedPicturesEdges)
{
    struct Case {
        CGPoint offset;
        double scale;
        CGPoint limited;
    };
    // The limit each way is the side times (scale - 1). At scale 2 that is 375 by 211, so 500
    // stops at 375 while 10 passes; at scale 3 it is 750 by 422, so 900 stops at 750. At scale 1
    // it is 0 and nothing moves.
    const Case cases[] = {
        { { 50, -20 }, 1, { 0, 0 } },
        { { 500, 10 }, 2, { 375, 10 } },
        { { -500, -400 }, 2, { -375, -211 } },
        { { 100, 100 }, 3, { 100, 100 } },
        { { 900, 0 }, 3, { 750, 0 } },
    };
    for (const auto& c : cases) {
        CGPoint got = JVCameraPanelViewController::clampOffset(c.offset, 375, 211, c.scale);
        EXPECT_DOUBLE_EQ(got.x, c.limited.x) << c.scale;
        EXPECT_DOUBLE_EQ(got.y, c.limited.y) << c.scale;
    }
}

} // namespace

namespace {

// Never answers: the pop-up must not write to an offline camera at all.
struct CountingWriter : JVCameraDPWriting {
    int writes { 0 };
    bool supportsDP(const std::string&) const override { return true; }
    Value currentValue(const std::string&) const override { return Value(0); }
    // Counts the call and drops both callbacks, so whoever waits for the answer of such a write
    // waits for good.
    void write(const Value&, const std::string&, std::function<void()>, std::function<void(const NSError&)>) override { ++writes; }
};

TEST_F(ClassicPanelPage, ChimeDoneOnAnOfflineCameraSaysSoAndWritesNothing)
{
    auto bell = std::make_shared<JVSelectBellTypeView>(CGRect { 0, 0, 375, 667 });
    auto writer = std::make_shared<CountingWriter>();
    bell->setWriter(writer);
    bell->setDevice(JarvoSmartDevice::deviceWithDeviceId("cam-classic"));
    window->addSubview(bell);
    bell->show();
    bell->selectRow(0);
    bell->doAction();
    // Looked for without settling first, so the text has to appear within doAction() itself.
    EXPECT_TRUE(UITestDriver::findViewWithText("The device is offline")) << "offline says so";
    settle(1.5);
    EXPECT_FALSE(bell->isShown()) << "then the pop-up closes";
    // Checked after the pop-up has closed, so a write made late would be counted too.
    EXPECT_EQ(writer->writes, 0);
}

// Keeps what it is asked to write and answers it at once.
struct RecordingBellService : JVCameraBellService {
    struct Write {
        std::int64_t seconds, mode;
        std::shared_ptr<JVCameraDPWriting> dps;
    };
    std::vector<Write> writes;
    // Takes the place of the real writing: the arguments are kept and no point is touched, which
    // is why the writer's own count can stay at 0.
    void setBellTime(std::int64_t seconds, std::int64_t mode, const std::shared_ptr<JVCameraDPWriting>& dps,
        std::function<void()> success, std::function<void(const NSError&)>) override
    {
        writes.push_back({ seconds, mode, dps });
        // Success is reported before setBellTime() returns, so the pop-up has to cope with an
        // answer that arrives inside its own call.
        success();
    }
};

// The pop-up keeps one bell service, made on first use, and writes each
// choice through it: the chosen row's type, the stepper's time and the
// camera's points.
TEST_F(ClassicPanelPage, ChimeDoneWritesTheChoiceThroughThePopUpsBellService)
{
    auto bell = std::make_shared<JVSelectBellTypeView>(CGRect { 0, 0, 375, 667 });
    // Asked for before a service is set, so the pop-up has to make one; the second request must
    // return the same object.
    auto made = bell->bellService();
    ASSERT_TRUE(made);
    EXPECT_EQ(bell->bellService(), made) << "kept";
    auto service = std::make_shared<RecordingBellService>();
    bell->setBellService(service);
    auto writer = std::make_shared<CountingWriter>();
    bell->setWriter(writer);
    // The camera must be online, because the pop-up turns an offline one away before it reaches
    // the service.
    bell->setDevice(JarvoSmartDevice::deviceWithDeviceId("cam-own-online"));
    window->addSubview(bell);
    bell->show();
    bell->selectRow(1);
    // Hands over the time directly, in place of pressing the stepper in the cell.
    bell->didSelectTime(12);
    bell->doAction();
    ASSERT_EQ(service->writes.size(), 1u);
    EXPECT_EQ(service->writes[0].seconds, 12);
    EXPECT_EQ(service->writes[0].mode, 2) << "digital";
    // The very same writer must arrive at the service, not a substitute made by the pop-up.
    EXPECT_EQ(service->writes[0].dps, writer);
    EXPECT_EQ(writer->writes, 0) << "the service decides what is written";
    settle(1);
    EXPECT_FALSE(bell->isShown()) << "a written choice closes the pop-up";
}

// A host that knows only the device id: the pop-up finds the device and
// makes its DP manager itself, keeps both, and writes through them; an
// offline device still says so.
TEST_F(ClassicPanelPage, ChimePopUpGivenOnlyADeviceIdFindsItsDeviceAndPoints)
{
    struct Case {
        const char* devId;
        bool online;
    } cases[] = { { "cam-own-online", true }, { "cam-classic", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devId);
        auto bell = std::make_shared<JVSelectBellTypeView>(CGRect { 0, 0, 375, 667 });
        auto service = std::make_shared<RecordingBellService>();
        bell->setBellService(service);
        // The id is all this pop-up gets: neither a device nor a writer is set, so both have to be
        // found from it.
        bell->setDevId(c.devId);
        auto device = bell->device();
        ASSERT_TRUE(device && device->deviceModel());
        EXPECT_EQ(device->deviceModel()->devId(), c.devId);
        // A second request must return the object found the first time, so that later steps work
        // on the same device.
        EXPECT_EQ(bell->device(), device) << "kept";
        auto dp = bell->dpManager();
        ASSERT_TRUE(dp);
        EXPECT_EQ(bell->dpManager(), dp) << "kept";
        window->addSubview(bell);
        bell->show();
        bell->selectRow(0);
        bell->doAction();
        if (c.online) {
            ASSERT_EQ(service->writes.size(), 1u);
            EXPECT_EQ(service->writes[0].mode, 1);
            // The test holds no pointer to these points, so it can only check that some were
            // passed along.
            EXPECT_TRUE(service->writes[0].dps) << "written through the device's own points";
        } else {
            EXPECT_TRUE(service->writes.empty());
            EXPECT_TRUE(UITestDriver::findViewWithText("The device is offline"));
        }
        settle(1.5);
        // Both rows end the same way, the online one after its write and the offline one after its
        // message.
        EXPECT_FALSE(bell->isShown());
    }
}

} // namespace

TEST_F(ClassicPanelPage, SwipingThePagesSwitchesTheModeAsTheTabsDo)
{
    auto panel = open("cam-classic", "commonCamera");
    ASSERT_TRUE(panel);
    auto pages = panel->backScrollView();
    ASSERT_TRUE(pages);
    // Converting to a null view gives window coordinates, which the drags below are made in.
    CGRect area = pages->convertRect_toView(pages->bounds(), nullptr);
    double y = area.origin.y + area.size.height / 2;
    double w = area.size.width;
    struct Step {
        const char* what;
        double from, to;
        // The tab expected after the drag; it also fixes the expected mode and page offset.
        int tab;
    };
    // A short nudge springs back onto the mode's page and switches nothing.
    const Step steps[] = { { "nudge left", w - 20, w - 60, 1 }, { "swipe left", w - 20, 20, 2 },
        { "swipe left again", w - 20, 20, 2 }, { "swipe right", 20, w - 20, 1 } };
    // Each drag starts from the page the last one left. The nudge covers 40 points whatever the
    // width, the swipes the width less 40. The second swipe left finds no page beyond tab 2 and
    // stays there.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(UITestDriver::drag({ s.from, y }, { s.to, y }, 10, 0.4));
        settle(1);
        EXPECT_EQ(panel->segmentedControl()->selectedIndex(), s.tab);
        EXPECT_EQ(panel->isPreivew(), s.tab == 1);
        // Tabs count from 1 and pages from 0, so tab 1 rests at 0 and tab 2 at one page width.
        EXPECT_DOUBLE_EQ(pages->contentOffset().x, (s.tab - 1) * w);
    }
    // A tap on a tab moves the pages with it.
    panel->segmentValueChanged(2);
    settle();
    EXPECT_DOUBLE_EQ(pages->contentOffset().x, w);
    EXPECT_FALSE(pages->isHidden());
}

TEST_F(ClassicPanelPage, TurningThePhoneKeepsTheModesPageInView)
{
    auto panel = open("cam-classic", "commonCamera");
    ASSERT_TRUE(panel);
    auto pages = panel->backScrollView();
    ASSERT_TRUE(pages);
    auto device = UIDevice::currentDevice();
    // Playback comes first because its page has an offset other than 0, which depends on the
    // width; the preview then has to return to 0.
    for (int tab : { 2, 1 }) {
        SCOPED_TRACE(tab);
        panel->segmentValueChanged(tab);
        settle();
        // A new screen width leaves the pages scrolled where the old one put them.
        pages->setContentOffset({ 37, 5 });
        device->turnDevice(UIDeviceOrientation::LandscapeLeft);
        // The width is read after the turn, so the expected offset follows the width then in
        // force. Nothing settles in between, so the pages must be put right within the turn
        // itself.
        EXPECT_DOUBLE_EQ(pages->contentOffset().x, tab == 2 ? JV_ScreenWidth() : 0);
        EXPECT_DOUBLE_EQ(pages->contentOffset().y, 0);
        // Back upright, so that the second tab starts from the same position as the first.
        device->turnDevice(UIDeviceOrientation::Portrait);
    }
}

// The window turning tells the SD playback page: its bar goes at once and
// the date bar and list go in landscape or come back in portrait; the
// video, the status over it and the mask move with the turn; the page's
// orientation follows, and in portrait its bar, once the turn has ended.
TEST_F(ClassicPanelPage, TheSDPlaybackPageFollowsTheWindowsTurn)
{
    auto panel = open("cam-list", "CameraPbList");
    ASSERT_TRUE(panel);
    auto page = std::make_shared<JVCameraPlaybackViewController>();
    // The page borrows the camera of the panel below it, so both work with one video view.
    page->setCamera(panel->camera());
    nav->pushViewController(page, false);
    settle();
    // The bar's back item is the presented screen's, white.
    auto back = jv_topBarBackItem(*page);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->normalTintColor());
    EXPECT_TRUE(back->normalTintColor()->isEqual(*UIColor::whiteColor()));
    // The page must also give a white item when asked for one anew, not only on the item already
    // in its bar.
    auto again = page->leftBackItemWhenNormal();
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->normalTintColor());
    EXPECT_TRUE(again->normalTintColor()->isEqual(*UIColor::whiteColor()));
    // Moves the camera's video view into this page, so that the turns below can be followed on it.
    page->resetVideoView();
    auto video = panel->camera()->videoView();
    ASSERT_TRUE(video && video->superview() == page->view());
    // Copied before the first turn; turning back has to restore exactly this frame.
    const CGRect portraitVideo = page->videoFrame();
    struct Turn {
        UIInterfaceOrientation to;
        bool portrait;
        CGRect video;
    };
    // In landscape the video fills the whole screen, whose sides are swapped to 667 by 375.
    for (const auto& turn : { Turn { UIInterfaceOrientation::LandscapeRight, false, CGRect { 0, 0, 667, 375 } },
             Turn { UIInterfaceOrientation::Portrait, true, portraitVideo } }) {
        SCOPED_TRACE(turn.portrait);
        UIScreenTurner::turnTo(turn.to);
        // Holds for both directions: even on the way back to portrait the bar stays away until the
        // turn has ended.
        EXPECT_TRUE(jv_topBarHidden(*page)) << "no bar while turning";
        EXPECT_EQ(page->calendarBar()->isHidden(), !turn.portrait);
        EXPECT_EQ(page->recordListView()->isHidden(), !turn.portrait);
        EXPECT_EQ(video->frame(), turn.video);
        // The status keeps to the middle of the video, which in landscape is 333.5 by 187.5.
        EXPECT_EQ(page->statusView()->center(), (CGPoint { turn.video.midX(), turn.video.midY() }));
        EXPECT_EQ(page->maskView()->isFullScreen(), !turn.portrait);
        EXPECT_EQ(page->maskView()->frame(), turn.video);
        // During the turn the page still reports the orientation it came from, hence the negation;
        // the same check after the wait expects the new one.
        EXPECT_EQ(page->isPortrait(), !turn.portrait) << "until the turn has ended";
        // The length of the turn and a tenth of a second more, so the work done at its end has
        // run.
        settle(UIScreenTurner::kTurnSeconds + 0.1);
        EXPECT_EQ(page->isPortrait(), turn.portrait);
        EXPECT_EQ(jv_topBarHidden(*page), !turn.portrait);
    }
}
