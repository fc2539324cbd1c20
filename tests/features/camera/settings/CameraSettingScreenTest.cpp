// The main camera settings screen in a 375 x 667 key window against the
// local cloud, as the setting manager hands it out: its rows for the
// camera's data points, the offline reminder the cloud offers, a tap on
// the hibernate switch answered by the device's report path failing on
// the manual clock, a tap leaving through the delegate, and its picture
// in the dark and the light theme.

#include <gtest/gtest.h>

#include "features/camera/face/screens/JVAIFaceViewController.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraDetailViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraInfoViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraPictureCell.h"
#include "platform/uikit/controls/UITextField.h"
#include "features/camera/settings/pages/JarvoSmartCameraRoomSelectViewController.h"
#include "features/camera/settings/JarvoSmartCameraTableViewCell.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "features/camera/settings/pages/JarvoSmartCameraThirdPartyCell.h"
#include "features/camera/settings/pages/JarvoSmartCameraThirdPartySection.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UIPageControl.h"
#include "uikit/web/JXBaseWebViewController.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ReferenceImage.h"
#include "tests/features/camera/settings/SettingsToastChecks.h"
#include "tools/cloud/CloudCameraSettingCalls.h"
#include "tools/cloud/CloudDeviceDetailCalls.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "tools/cloud/CloudFault.h"
#include "sdk/base/api/JarvoApi.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudShareRelations.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXIconToastView.h"
#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "uikit/core/alert/JVAlertView.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "uikit/avatar/JVAvatarCameraViewController.h"
#include "platform/uikit/graphics/CGContext.h"
#include "uikit/core/JXIconToastView.h"
#include "uikit/core/JXProgressUtils.h"
#include "features/camera/settings/JarvoSmartCameraSettingImages.h"

namespace {

constexpr const char* kScreenReferences = "tests/features/camera/settings/reference";

class ScreenDelegate : public JarvoSmartCameraSettingDelegate {
public:
    bool respondsTo(JarvoSmartCameraSettingOperation op) const override
    {
        return op == JarvoSmartCameraSettingOperation::Feedback || op == JarvoSmartCameraSettingOperation::ShareDevice
            || op == JarvoSmartCameraSettingOperation::H5Panel;
    }
    void gotoH5PanelWithUrl(const std::string& url) override { opened.push_back("web " + url); }
    void deviceGotoFeedbackPanel(const SettingDevice& device) override { opened.push_back("feedback " + device->devId()); }
    void deviceGotoShareDevicePanel(const SettingDevice& device) override { opened.push_back("share " + device->devId()); }
    std::vector<std::string> opened;
};

class CameraSettingScreen : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        root = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        // The lamp plays the camera: its record gets a camera's points.
        auto model = JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel();
        model->setName("Hall camera");
        model->setUiName("commonCamera2");
        model->setDps(*Value::fromJSON(R"({"105": false, "108": "0", "189": "1", "152": "2", "134": true, "110": 1})"));
        manager = JarvoSmartCameraSettingManager::makeWithCachePath((dir / "ipc_panelConfig").string());
        delegate = std::make_shared<ScreenDelegate>();
        JarvoSmartCameraSettingManager::sharedManager()->setDelegate(delegate);
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (clock)
            clock->advance(1);
        if (nav)
            nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
        // A settings toast on the window leaves by itself: let it finish
        // its two seconds and its fade rather than die half-faded.
        if (clock)
            clock->advance(3);
        window.reset();
        nav.reset();
        root.reset();
        JarvoSmartCameraSettingManager::sharedManager()->setDelegate(nullptr);
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
        resources.reset();
        DeviceCloudFixture::TearDown();
        UIScreen::mainScreen()->reset();
    }
    void settle()
    {
        testsupport::advanceAfterLoads(*clock, 0.6);
        NSRunLoop::runUntilIdle();
        clock->advance(0.01);
        NSRunLoop::runUntilIdle();
    }
    bool until(const std::function<bool()>& done) { return testsupport::waitMovingClock(*clock, done, 0.05, 30.0); }
    // The page's row for a text key, or none.
    static std::shared_ptr<JarvoSmartCameraSettingRowModel> rowWithKey(JarvoSmartCameraSettingViewController& page,
        const std::string& key)
    {
        for (const auto& s : page.datas())
            for (const auto& r : s->rowModels)
                if (JarvoSmartCameraSettingRows::keyOf(*r) == key)
                    return r;
        return nullptr;
    }
    static std::shared_ptr<JarvoSmartCameraSwitchRowModel> switchRowWithKey(JarvoSmartCameraSettingViewController& page,
        const std::string& key)
    {
        return std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(rowWithKey(page, key));
    }

    std::shared_ptr<JarvoSmartCameraSettingViewController> openSettings(const Value& config)
    {
        manager->setConfig_forDeivce(config, kLamp);
        auto page = manager->settingViewControllerWithDeviceId(kLamp);
        EXPECT_TRUE(page) << (page ? "" : page.error().description());
        if (!page)
            return nullptr;
        nav->pushViewController(*page, false);
        EXPECT_TRUE(callsAnswered());
        settle();
        return std::dynamic_pointer_cast<JarvoSmartCameraSettingViewController>(*page);
    }

    testsupport::TempDir dir;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JarvoSmartCameraSettingManager> manager;
    std::shared_ptr<ScreenDelegate> delegate;
};

} // namespace

TEST_F(CameraSettingScreen, TheMainPageShowsTheCamerasRowsInBothThemes)
{
    struct Case {
        const char* theme;
        const char* picture;
    };
    for (const auto& c : std::vector<Case> { { "0", "main_settings_dark" }, { "1", "main_settings_light" } }) {
        auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 }, { "settingTheme", c.theme } }));
        ASSERT_TRUE(page);
        EXPECT_TRUE(UITestDriver::findViewWithText("Hall camera")) << c.theme;
        EXPECT_TRUE(UITestDriver::findViewWithText("Night vision"));
        EXPECT_TRUE(UITestDriver::findViewWithText("Auto")) << "night vision 0 reads as auto";
        EXPECT_TRUE(UITestDriver::findViewWithText("Always on")) << "camera mode 1";
        auto pirRow = rowWithKey(*page, "ipc_pir_switch");
        std::string pir = pirRow ? pirRow->rightText().value_or("") : "";
        EXPECT_EQ(pir, "Medium") << "motion sensor 2, further down";
        EXPECT_FALSE(UITestDriver::findViewWithText("ipc_basic_feature_list")) << "no text key shows";
        EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kScreenReferences, c.picture));
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CameraSettingScreen, TheCloudsOfflineReminderJoinsTheListAndTapsLeaveThroughTheDelegate)
{
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 }, { "settingTheme", "1" } }));
    ASSERT_TRUE(page);
    bool reminder = rowWithKey(*page, "jv_activator_off_line_warn") != nullptr;
    EXPECT_TRUE(reminder) << "the cloud offers the reminder for the camera";
    // Help leaves the settings through the delegate with the camera's record.
    auto help = rowWithKey(*page, "help_and_feedback");
    ASSERT_TRUE(help);
    help->performAction();
    EXPECT_EQ(delegate->opened, std::vector<std::string> { std::string("feedback ") + kLamp });
}

// Switched on, the reminder says the cloud's text in an alert the user
// closes; switched off, nothing is said.
TEST_F(CameraSettingScreen, SwitchingTheOfflineReminderOnSaysTheCloudsTextUntilClosed)
{
    const std::string said = "You hear when the hall camera goes.";
    ASSERT_TRUE(CloudDeviceDetailCalls::putClientText(cloud->store(), "offlineSwitchRemind", said));
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    auto reminder = switchRowWithKey(*page, "jv_activator_off_line_warn");
    ASSERT_TRUE(reminder);
    ASSERT_FALSE(reminder->switchOn);
    reminder->switchValuedChanged(nullptr);
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(said) != nullptr; })) << "said on";
    settle();
    EXPECT_TRUE(reminder->switchOn);
    EXPECT_TRUE(UITestDriver::findViewWithText(said)) << "stays until closed";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Close"));
    ASSERT_TRUE(until([&] { return !UITestDriver::findViewWithText(said); }));

    reminder->switchValuedChanged(nullptr);
    ASSERT_TRUE(callsAnswered());
    settle();
    EXPECT_FALSE(reminder->switchOn);
    EXPECT_FALSE(UITestDriver::findViewWithText(said)) << "nothing said off";
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("cancel_tip")));
}

TEST_F(CameraSettingScreen, AHibernateWriteThatIsNeverReportedPutsTheSwitchBack)
{
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    auto hibernate = switchRowWithKey(*page, "ipc_basic_hibernate");
    ASSERT_TRUE(hibernate);
    EXPECT_FALSE(hibernate->switchOn);
    hibernate->switchValuedChanged(nullptr);
    // No device answers on this world's broker: the write times out on the clock.
    clock->advance(11);
    settle();
    EXPECT_FALSE(hibernate->switchOn) << "the row keeps its state when the write fails";
}

TEST_F(CameraSettingScreen, RemovingTheCameraAsksFirstThenLeavesItsScreens)
{
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    auto row = [&](const char* key) { return rowWithKey(*page, key); };
    auto remove = row("cancel_connect");
    ASSERT_TRUE(remove);
    EXPECT_FALSE(row("jv_share_delete")) << "an own camera cannot be unshared";
    // Cancel: nothing goes to the cloud.
    remove->performAction();
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    EXPECT_TRUE(callsAnswered());
    EXPECT_EQ(cloud->store().device(kLamp).has_value(), true);
    EXPECT_EQ(nav->viewControllers().back(), page);
    // Confirm: the cloud removes the camera and the user lands on the root.
    remove->performAction();
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Confirm"));
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == 1; }));
    EXPECT_FALSE(cloud->store().device(kLamp).has_value()) << "the camera left the home";
}

namespace {

bool coveredByLoading(const std::shared_ptr<UIView>& view)
{
    for (const auto& hud : JVProgressHUD::allHUDForView(view))
        if (hud->type() == JVProgressHUDTypeLoadingDefault)
            return true;
    return false;
}

bool warned(const std::shared_ptr<UIView>& view)
{
    for (const auto& hud : JVProgressHUD::allHUDForView(view))
        if (hud->type() == JVProgressHUDTypeWarning)
            return true;
    return false;
}

} // namespace

// The reminder's switch waits under the page's spinner for the cloud;
// a refusal says why and puts the switch back.
TEST_F(CameraSettingScreen, TheOfflineReminderSwitchWaitsUnderASpinnerAndARefusalPutsItBack)
{
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    auto reminder = switchRowWithKey(*page, "jv_activator_off_line_warn");
    ASSERT_TRUE(reminder);
    struct Case {
        const char* name;
        const char* failing;
        bool on;
        // The texts answered in another shape: put back without a word.
        bool textsNotADictionary { false };
    };
    const Case cases[] = {
        { "the text cannot be read", "jarvo.m.client.conf.get", false },
        { "the switch is refused", "jarvo.m.linkage.quick.function.switch", false },
        { "the texts are no dictionary", nullptr, false, true },
        { "the switch is taken", nullptr, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(reminder->switchOn);
        std::size_t switches = cloud->receivedCount("jarvo.m.linkage.quick.function.switch");
        if (c.textsNotADictionary) {
            cloud->injectFault(CloudFault::overrideResult("jarvo.m.client.conf.get", Value("no texts today")));
            reminder->switchValuedChanged(nullptr);
        } else if (c.failing) {
            cloud->injectFault(CloudFault::serverError(c.failing, "SERVER_ERROR", "Reminders are resting"));
            reminder->switchValuedChanged(nullptr);
        } else {
            // Held while the cover is looked at.
            cloud->injectFault(CloudFault::make("jarvo.m.linkage.quick.function.switch", CloudFault::Kind::Hold));
            reminder->switchValuedChanged(nullptr);
            ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
            EXPECT_TRUE(coveredByLoading(page->view())) << "the switch waits for the cloud";
            cloud->releaseHeld();
        }
        ASSERT_TRUE(until([&] { return JarvoApi::callsInFlight() == 0; }));
        cloud->clearFaults();
        settle();
        EXPECT_FALSE(coveredByLoading(page->view()));
        EXPECT_EQ(reminder->switchOn, c.on);
        bool told = false;
        for (const auto& toast : JXIconToastView::toastsForView(*window))
            told = told || toast->label()->text() == "Reminders are resting";
        EXPECT_EQ(told, c.failing != nullptr) << "the refusal is the settings toast";
        EXPECT_FALSE(warned(page->view())) << "not the cover's warning mark";
        if (c.textsNotADictionary) {
            EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.quick.function.switch"), switches) << "nothing is switched";
            EXPECT_TRUE(JXIconToastView::toastsForView(*window).empty()) << "and nothing is said";
        }
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        clock->advance(3);
        settle();
    }
}

TEST_F(CameraSettingScreen, ARefusedRestartUncoversThePageTellsWhyAndStaysOnIt)
{
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    // Cancel: nothing is written.
    page->restartDevice();
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_alert_confirm")));
    // The lamp's schema has no restart point: the device kit refuses the write.
    page->restartDevice();
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Confirm"));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("OK")) << "the refusal is told";
    EXPECT_FALSE(coveredByLoading(page->view())) << "a failed restart takes the cover away";
    EXPECT_EQ(nav->viewControllers().back(), page) << "a failed restart stays on the settings";
}

TEST_F(CameraSettingScreen, LeavingAShareTheCloudRefusesUncoversThePageWarnsAndStaysOnIt)
{
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setIsShare(true);
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    // Held in the cloud while the cover is looked at: a quick refusal had
    // already taken it away.
    cloud->injectFault(CloudFault::make("jarvo.m.sharing.sharer.remove.res", CloudFault::Kind::Hold));
    page->removeShareAction();
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Confirm"));
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    EXPECT_TRUE(coveredByLoading(page->view()));
    cloud->releaseHeld();
    // The home's own lamp was never shared with this account.
    ASSERT_TRUE(until([&] { return warned(page->view()); })) << "the cloud's refusal shows";
    EXPECT_FALSE(coveredByLoading(page->view())) << "the refusal takes the cover away";
    EXPECT_TRUE(callsAnswered());
    EXPECT_EQ(nav->viewControllers().back(), page);
    EXPECT_TRUE(cloud->store().device(kLamp).has_value());
}

TEST_F(CameraSettingScreen, ThePickerOffersTheValuesAndAWriteTheCameraNeverReportsLeavesTheRow)
{
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    auto night = rowWithKey(*page, "ipc_basic_night_vision");
    ASSERT_TRUE(night);
    night->performAction();
    settle();
    auto picker = std::dynamic_pointer_cast<JarvoSmartSelectorViewController>(nav->viewControllers().back());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->optionArray(), (std::vector<std::string> { "Auto", "On", "Off" }));
    // The current value again: nothing is written, the page stays.
    std::size_t pages = nav->viewControllers().size();
    picker->selectionAction(*picker->datas().front()->rowModels[0]);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), pages);
    // "On": the camera never reports it, the write times out on the clock.
    picker->selectionAction(*picker->datas().front()->rowModels[1]);
    clock->advance(11);
    settle();
    EXPECT_EQ(nav->viewControllers().back(), picker) << "the picker stays open to try again";
    EXPECT_EQ(night->rightText(), "Auto");
}

TEST_F(CameraSettingScreen, ThePickerMarksTheCurrentOptionByItsPlaceNotItsText)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::optional<std::size_t> selected;
        // Appended to a row's text by the opener's row mapping.
        const char* suffix;
        std::vector<bool> marked;
    };
    const Case cases[] = {
        { "plain texts", { "Auto", "On", "Off" }, 1, "", { false, true, false } },
        { "two options read alike, the second current", { "Off", "Low", "Off" }, 2, "", { false, false, true } },
        { "two options read alike, the first current", { "Off", "Low", "Off" }, 0, "", { true, false, false } },
        { "rows reading more than their option", { "Auto", "On", "Off" }, 0, " (recommended)", { true, false, false } },
        { "no current option", { "Auto", "On" }, std::nullopt, "", { false, false } },
    };
    ASSERT_TRUE(openSettings(Value::dict({ { "settingPanelVersion", 1 } })));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto picker = std::make_shared<JarvoSmartSelectorViewController>();
        picker->setOptionArray(c.options);
        picker->setSelectedIndex(c.selected);
        std::string suffix = c.suffix;
        if (!suffix.empty())
            picker->setRowModelMapBlock([suffix](JarvoSmartCameraSettingRowModel& row, std::size_t) {
                row.setLeftText(row.leftText().value_or("") + suffix);
            });
        nav->pushViewController(picker, false);
        settle();
        ASSERT_EQ(picker->datas().size(), 1u);
        const auto& rows = picker->datas().front()->rowModels;
        ASSERT_EQ(rows.size(), c.marked.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            auto cell = picker->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(i), 0));
            ASSERT_TRUE(cell) << "row " << i << " is on screen";
            EXPECT_EQ(rows[i]->isSelected(), c.marked[i]) << "row " << i;
        }
        nav->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CameraSettingScreen, ATapOnTheOptionPageMovesTheMarkAndHandsTheIndexOn)
{
    ASSERT_TRUE(openSettings(Value::dict({ { "settingPanelVersion", 1 } })));
    struct Case {
        const char* name;
        bool withCompletion;
    };
    for (const auto& c : { Case { "with a completion", true }, Case { "without one", false } }) {
        SCOPED_TRACE(c.name);
        auto picker = std::make_shared<JarvoSmartSelectorViewController>();
        picker->setOptionArray({ "Off", "Low", "High" });
        picker->setSelectedIndex(0);
        std::vector<std::size_t> handed;
        if (c.withCompletion)
            picker->setCompleteBlock([&](JarvoSmartSelectorViewController&, std::size_t index) { handed.push_back(index); });
        nav->pushViewController(picker, false);
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithText("High"));
        settle();
        EXPECT_EQ(picker->selectedIndex(), std::optional<std::size_t>(2));
        const auto& rows = picker->datas().front()->rowModels;
        EXPECT_EQ(std::vector<bool>({ rows[0]->isSelected(), rows[1]->isSelected(), rows[2]->isSelected() }),
            std::vector<bool>({ false, false, true }))
            << "the mark moved to the tapped option";
        // The marked option again: handed on again.
        ASSERT_TRUE(UITestDriver::tapViewWithText("High"));
        settle();
        std::vector<std::size_t> expected;
        if (c.withCompletion)
            expected = { 2, 2 };
        EXPECT_EQ(handed, expected);
        EXPECT_EQ(nav->topViewController(), picker) << "the page never pops itself";
        nav->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CameraSettingScreen, TheFirmwareRowWearsABadgeOnlyWhileTheMainModuleWaitsForAnUpgrade)
{
    struct Case {
        const char* name;
        Value modules;
        bool badge;
    };
    auto module = [](int type, int status) {
        return Value::dict({ { "type", type }, { "version", "1.2.0" }, { "currentVersion", "1.1.0" }, { "upgradeStatus", status } });
    };
    for (const auto& c : std::vector<Case> { { "main module ready", Value::array({ module(9, 0), module(0, 1) }), true },
             { "only the MCU's", Value::array({ module(9, 1) }), false },
             { "main module up to date", Value::array({ module(0, 0) }), false } }) {
        cloud->firmware().offerFirmware(kLamp, c.modules);
        auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
        ASSERT_TRUE(page) << c.name;
        ASSERT_TRUE(until([&] { return callsAnswered(); })) << c.name;
        settle();
        EXPECT_EQ(page->hasNewFirmware(), c.badge) << c.name;
        std::optional<NSIndexPath> at;
        for (std::size_t si = 0; si < page->datas().size(); ++si)
            for (std::size_t ri = 0; ri < page->datas()[si]->rowModels.size(); ++ri)
                if (JarvoSmartCameraSettingRows::keyOf(*page->datas()[si]->rowModels[ri]) == "firmware_info")
                    at = NSIndexPath::indexPathForRow_inSection(long(ri), long(si));
        ASSERT_TRUE(at) << c.name;
        page->tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(*at, UITableViewScrollPosition::Middle, false);
        settle();
        std::shared_ptr<UIView> cell = page->tableView()->cellForRowAtIndexPath(*at);
        ASSERT_TRUE(cell) << c.name;
        bool badgeShown = false;
        std::function<void(const std::shared_ptr<UIView>&)> look = [&](const std::shared_ptr<UIView>& v) {
            if (v->isHidden())
                return;
            auto label = std::dynamic_pointer_cast<UILabel>(v);
            if (label && label->text() == "1")
                badgeShown = true;
            for (const auto& sub : v->subviews())
                look(sub);
        };
        look(cell);
        EXPECT_EQ(badgeShown, c.badge) << c.name;
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CameraSettingScreen, ANameChangedInTheCloudShowsInTheHeadRow)
{
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    ASSERT_TRUE(UITestDriver::findViewWithText("Hall camera"));
    auto object = JarvoSmartDevice::deviceWithDeviceId(kLamp);
    bool renamed = false;
    object->updateName("Garden camera", [&] { renamed = true; }, [](const NSError&) { });
    ASSERT_TRUE(until([&] { return renamed; }));
    settle();
    EXPECT_EQ(cloud->store().device(kLamp)->name, "Garden camera");
    EXPECT_TRUE(UITestDriver::findViewWithText("Garden camera")) << "the head row took the new name";
    EXPECT_FALSE(UITestDriver::findViewWithText("Hall camera"));
}

namespace {

// What the face module's page looks like to the settings: a page told its camera.

} // namespace

TEST_F(CameraSettingScreen, TheFaceRowOpensTheFaceModulesPageForThisCamera)
{
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setAttribute(1ull << 28);
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    auto face = rowWithKey(*page, "ipc_ai_fr");
    ASSERT_TRUE(face) << "capability 28 offers face recognition";
    EXPECT_EQ(face->leftText(), "Face recognition");
    std::size_t pages = nav->viewControllers().size();
    face->performAction();
    settle();
    ASSERT_EQ(nav->viewControllers().size(), pages + 1);
    auto opened = std::dynamic_pointer_cast<JVAIFaceViewController>(nav->viewControllers().back());
    ASSERT_TRUE(opened) << "the face module's page";
    EXPECT_EQ(opened->devId(), kLamp) << "for this camera";
}

namespace {

// The brand's app key, which names the app to the cloud, for one test.
struct BrandAppKey {
    BrandAppKey()
    {
        testsupport::writeFile(brand.path() / "custom.json", Value::dict({ { "appEncryptKeyProd", "kalvorcameraapp" } }).toJSON());
        NSBundle::setMainBundle(NSBundle::bundleWithPath(brand.path().string()));
        JVCustomConfig::resetSharedInstance();
    }
    ~BrandAppKey()
    {
        NSBundle::setMainBundle(nullptr);
        JVCustomConfig::resetSharedInstance();
        JXBaseWebViewController::setRemotePageTrust(nullptr);
    }
    testsupport::TempDir brand;
};

} // namespace

TEST_F(CameraSettingScreen, ThePartnerStripPagesFourServicesAtATimeAndATapOpensTheServicesPage)
{
    BrandAppKey brand;
    JXBaseWebViewController::setRemotePageTrust([](const std::string& url) { return url.starts_with("https://partner.example.test/"); });
    const std::vector<std::pair<const char*, int>> services { { "ECHO_SUPPORT", 5 }, { "GOOGLE_HOME_SUPPORT", 6 },
        { "IFTTT_SUPPORT", 7 }, { "ECHO_SHOW", 8 }, { "HOME_HUB", 9 }, { "NOT_THIS_CAMERA", 10 } };
    for (const auto& [key, bit] : services)
        ASSERT_TRUE(cloud->store().putDocument("partnerService", key,
            Value::dict({ { "attributeKey", key }, { "attributeSign", bit },
                { "iconMini", std::string(key) == "ECHO_SHOW" || std::string(key) == "HOME_HUB" ? "ipc_echo_icon" : "x" },
                { "url", std::string("https://partner.example.test/") + key } })));
    // The camera has every bit but the last service's.
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setAttribute(0x3E0);
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 }, { "settingTheme", "1" } }));
    ASSERT_TRUE(page);
    ASSERT_TRUE(until([&] { return page->datas().size() > 1 && page->datas()[1]->rowModels.size() == 1
                                && page->datas()[1]->rowModels[0]->reuseIdentifier() == "thirdParty"; }))
        << "the partner section stands second";
    settle();
    auto strip = std::dynamic_pointer_cast<JarvoSmartCameraThirdPartyCell>(
        page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 1)));
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->dataSource().arrayValue().size(), 5u) << "the service the camera lacks is left out";
    EXPECT_EQ(strip->dataSource()[0]["iconMini"].stringValue(), "ipc_echo_icon_white");
    EXPECT_TRUE(strip->emptyView()->isHidden());
    ASSERT_TRUE(strip->pageControl()) << "five services need a second screen";
    EXPECT_EQ(strip->pageControl()->numberOfPages(), 2);
    EXPECT_EQ(strip->pageControl()->currentPage(), 0);
    // Reloads lay the cell out again; it keeps one indicator.
    page->tableView()->reloadData();
    settle();
    strip->layoutSubviews();
    int indicators = 0;
    for (const auto& v : strip->contentView()->subviews())
        indicators += std::dynamic_pointer_cast<UIPageControl>(v) != nullptr;
    EXPECT_EQ(indicators, 1);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kScreenReferences, "main_settings_partners"));
    // A swipe to the left shows the second screen and its dot.
    CGRect frame = strip->collectionView()->convertRect_toView(strip->collectionView()->bounds(), nullptr);
    double y = frame.origin.y + frame.size.height / 2;
    ASSERT_TRUE(UITestDriver::drag({ frame.size.width - 20, y }, { 20, y }, 10, 0.3));
    settle();
    EXPECT_EQ(strip->pageControl()->currentPage(), 1);
    // The fifth icon (IFTTT in the cloud's order), alone on the second screen, opens its page with the app key and language.
    CGRect fifth = strip->collectionView()->convertRect_toView(
        CGRect { strip->collectionView()->contentOffset().x, 0, frame.size.width / 4, frame.size.height }, nullptr);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ fifth.origin.x + fifth.size.width / 2, fifth.origin.y + fifth.size.height / 2 }));
    settle();
    ASSERT_EQ(delegate->opened.size(), 1u);
    EXPECT_TRUE(delegate->opened[0].starts_with("web https://partner.example.test/IFTTT_SUPPORT?clientId=kalvorcameraapp&lang="))
        << delegate->opened[0];
}

TEST(CameraSettingPartnerStrip, WithoutServicesTheStripShowsItsEmptyPicture)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    auto cell = std::make_shared<JarvoSmartCameraThirdPartyCell>();
    cell->setFrame(CGRect::make(0, 0, 375, 96));
    cell->setDataSource(Value::array({ Value::dict({ { "iconMini", "ipc_echo_icon_white" }, { "attributeKey", "ECHO_SUPPORT" } }) }));
    cell->layoutSubviews();
    EXPECT_FALSE(cell->collectionView()->isHidden());
    EXPECT_FALSE(cell->pageControl()) << "one service fits one screen";
    cell->setDataSource(Value::array());
    cell->layoutSubviews();
    EXPECT_TRUE(cell->collectionView()->isHidden());
    EXPECT_FALSE(cell->emptyView()->isHidden());
    EXPECT_TRUE(cell->emptyView()->emptyImageView()->image());
}

// One dot a screen of four services, and a tapped dot turns the strip to
// its screen.
TEST(CameraSettingPartnerStrip, TheDotsCountScreensAndATappedDotTurnsTheStripToIt)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    auto clock = ManualClock::install();
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto services = [](int n) {
        Value list = Value::array();
        for (int i = 0; i < n; ++i)
            list.append(Value::dict({ { "iconMini", "ipc_echo_icon_white" }, { "attributeKey", "S" + std::to_string(i) },
                { "url", "https://partner.example.test/s" } }));
        return list;
    };
    struct Case {
        int services;
        int dots;
    };
    for (const Case& c : { Case { 4, 0 }, Case { 5, 2 }, Case { 8, 2 }, Case { 9, 3 } }) {
        SCOPED_TRACE(c.services);
        auto cell = std::make_shared<JarvoSmartCameraThirdPartyCell>();
        cell->setFrame(CGRect::make(0, 100, 375, 96));
        window->addSubview(cell);
        cell->setDataSource(services(c.services));
        window->layoutIfNeeded();
        cell->layoutSubviews();
        ASSERT_EQ(bool(cell->pageControl()), c.dots > 0);
        if (!cell->pageControl()) {
            cell->removeFromSuperview();
            continue;
        }
        auto dots = cell->pageControl();
        EXPECT_EQ(dots->numberOfPages(), c.dots);
        auto strip = cell->collectionView();
        strip->layoutIfNeeded();
        double width = strip->frame().size.width;
        for (int page : { c.dots - 1, 0 }) {
            dots->setCurrentPage(page);
            dots->sendActionsForControlEvents(UIControlEventTouchUpInside);
            EXPECT_NE(strip->contentOffset().x, page * width) << "turns, animated, not at once";
            clock->advance(0.5);
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(strip->contentOffset().x, page * width) << "screen " << page;
        }
        cell->removeFromSuperview();
    }
    window.reset();
    NSRunLoop::runUntilIdle();
    UIScreen::mainScreen()->reset();
}

TEST(CameraSettingDetail, SignalsReadInDecibelsOrPercentAndTheOwnerFallsBackToMobileThenMail)
{
    struct Signal {
        const char* reported;
        std::optional<std::string> shown;
    };
    for (const auto& c : std::vector<Signal> { { "-45", "-45dBm" }, { "0", "0dBm" }, { "76", "76%" }, { "98", "98%" },
             { "99", std::nullopt }, { "100", std::nullopt }, { "", std::nullopt }, { "weak", std::nullopt } })
        EXPECT_EQ(JarvoSmartCameraDetailViewController::signalText(c.reported), c.shown) << c.reported;
    EXPECT_EQ(JarvoSmartCameraDetailViewController::ownerText("Ann", "+49 1", "ann@x.test"), "Ann");
    EXPECT_EQ(JarvoSmartCameraDetailViewController::ownerText("", "+49 1", "ann@x.test"), "+49 1");
    EXPECT_EQ(JarvoSmartCameraDetailViewController::ownerText("", "", "ann@x.test"), "ann@x.test");
    EXPECT_EQ(JarvoSmartCameraDetailViewController::ownerText("", "", ""), "");
}

TEST_F(CameraSettingScreen, TheDeviceInformationRowShowsTheCloudsFactsAndAValueCopiesWithALongPress)
{
    CloudHomeStore homes(cloud->store());
    Value extras = homes.deviceExtras(kLamp);
    extras.set("ip", "192.168.1.23");
    ASSERT_TRUE(homes.putDeviceExtras(kLamp, extras));
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setTimezoneId("Europe/Berlin");
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Device information"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JarvoSmartCameraDetailViewController>(nav->viewControllers().back()) != nullptr; }));
    auto detail = std::dynamic_pointer_cast<JarvoSmartCameraDetailViewController>(nav->viewControllers().back());
    ASSERT_TRUE(until([&] { return !detail->datas().empty() && detail->datas()[0]->rowModels.size() >= 4; }));
    settle();
    std::vector<std::string> rows;
    for (const auto& r : detail->datas()[0]->rowModels)
        rows.push_back(r->leftText().value_or("") + "=" + r->rightText().value_or(""));
    auto user = JarvoSmartUser::sharedInstance();
    EXPECT_EQ(rows, (std::vector<std::string> { "Owner=" + (user ? user->userName() : std::string()), std::string("Virtual ID=") + kLamp,
                        "IP address=192.168.1.23", "Time zone=Europe/Berlin" }));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kScreenReferences, "device_detail_page"));
    // A long press on the id offers to copy it.
    UIPasteboard::generalPasteboard().setString(std::nullopt);
    auto id = UITestDriver::findViewWithText(kLamp);
    ASSERT_TRUE(id);
    auto at = UITestDriver::tapPointOfView(*id);
    ASSERT_TRUE(at);
    auto touch = UITestDriver::touchDown(*at);
    ASSERT_TRUE(touch);
    // The table hands the touch on after its short delay; then the press is held.
    for (int step = 0; step < 8; ++step) {
        clock->advance(0.1);
        NSRunLoop::runUntilIdle();
    }
    UITestDriver::touchUp(*touch);
    settle();
    ASSERT_TRUE(until([] { return bool(UITestDriver::tapViewWithText("Copy")); }));
    settle();
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), std::optional<std::string>(kLamp));
    // The themed back arrow still leads back to the settings.
    ASSERT_TRUE(until([] { return bool(UITestDriver::tapViewWithAccessibilityIdentifier("jv_back")); }));
    ASSERT_TRUE(until([&] { return nav->viewControllers().back() == page; }));
}

TEST_F(CameraSettingScreen, AnAdministratorRenamesTheCameraWithinFiftyUnitsAndMovesItToAnotherRoom)
{
    CloudHomeStore homes(cloud->store());
    std::int64_t hall = *homes.createRoom(homeId, "Hall");
    std::int64_t attic = *homes.createRoom(homeId, "Attic");
    Value room = *homes.room(hall);
    room.set("devIds", Value::array({ kLamp }));
    ASSERT_TRUE(homes.putRoom(room));
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    ASSERT_TRUE(home);
    bool loaded = false;
    home->getHomeDetailWithSuccess([&](auto) { loaded = true; }, [](const NSError&) { });
    ASSERT_TRUE(until([&] { return loaded; }));
    // The camera stands in the hall, as the home's rooms say.
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setRoomId(hall);
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setName("Hall camera");
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    // The head row opens the camera's picture, name and room.
    page->datas()[0]->rowModels[0]->performAction();
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JarvoSmartCameraInfoViewController>(nav->viewControllers().back()) != nullptr; }));
    auto info = std::dynamic_pointer_cast<JarvoSmartCameraInfoViewController>(nav->viewControllers().back());
    settle();
    ASSERT_TRUE(info->isAdmin()) << "the owner administers the home";
    auto rows = [&] {
        std::vector<std::string> out;
        for (const auto& r : info->datas()[0]->rowModels)
            out.push_back(r->leftText().value_or("") + "=" + r->rightText().value_or(""));
        return out;
    };
    EXPECT_EQ(rows(), (std::vector<std::string> { "Icon=", "Name and icon=Hall camera", "Room=Hall" }));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kScreenReferences, "device_info_page"));

    // 51 UTF-16 units (an emoji counts two) never reach the cloud; 50 do.
    std::string fifty = std::string(48, 'a') + "\xF0\x9F\x93\xB7";
    EXPECT_FALSE(JarvoSmartCameraInfoViewController::nameProblem(fifty));
    EXPECT_EQ(JarvoSmartCameraInfoViewController::nameProblem(fifty + "b"), std::optional<std::string>("jv_modify_device_name_length_limit"));
    EXPECT_EQ(JarvoSmartCameraInfoViewController::nameProblem(""), std::optional<std::string>("device_name_is_null"));
    std::string before = cloud->store().device(kLamp)->name;
    // Refused on the page, with the settings' warning toast and its picture.
    for (const auto& [name, key] : { std::pair { fifty + "b", "jv_modify_device_name_length_limit" }, std::pair { std::string(), "device_name_is_null" } }) {
        SCOPED_TRACE(key);
        info->rename(name);
        settle();
        EXPECT_EQ(cloud->store().device(kLamp)->name, before);
        auto toasts = JXIconToastView::toastsForView(*window);
        ASSERT_EQ(toasts.size(), 1u) << UITestDriver::viewDump(false);
        std::string text = toasts[0]->label()->text() + toasts[0]->detailsLabel()->text();
        EXPECT_EQ(text, jv_localized(key));
        // The same text serves pages of shorter names: it names no length.
        EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << text;
        ASSERT_TRUE(toasts[0]->customView());
        auto picture = toasts[0]->customView()->image();
        auto warning = ipc_setting_imageNamed("ipc_toast_warning");
        ASSERT_TRUE(picture && warning);
        auto shown = picture->pngData(), meant = warning->pngData();
        ASSERT_TRUE(shown && meant);
        EXPECT_EQ(*shown, *meant);
        for (double step : { 2.1, 0.5 }) {
            clock->advance(step);
            NSRunLoop::runUntilIdle();
        }
        EXPECT_TRUE(JXIconToastView::toastsForView(*window).empty()) << "gone after its two seconds";
    }
    // Refused by the cloud: its reason in the settings toast, the old name kept.
    cloud->injectFault(CloudFault::serverError("s.m.gw.name.update", "SERVER_ERROR", "Names are resting"));
    info->rename("Garden camera");
    ASSERT_TRUE(until([&] { return settingstoast::plainToastSays("Names are resting"); })) << UITestDriver::viewDump(false);
    cloud->clearFaults();
    EXPECT_FALSE(warned(info->view())) << "not the cover's warning mark";
    EXPECT_FALSE(coveredByLoading(info->view())) << "the spinner is gone";
    EXPECT_EQ(rows()[1], "Name and icon=Hall camera");
    EXPECT_EQ(cloud->store().device(kLamp)->name, before);
    clock->advance(3);
    NSRunLoop::runUntilIdle();
    info->rename(fifty);
    ASSERT_TRUE(until([&] { return rows()[1] == "Name and icon=" + fifty; }));
    EXPECT_EQ(cloud->store().device(kLamp)->name, fifty);

    // The room row: Attic chosen and saved moves the camera; both pages show it.
    info->datas()[0]->rowModels[2]->performAction();
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JarvoSmartCameraRoomSelectViewController>(nav->viewControllers().back()) != nullptr; }));
    auto rooms = std::dynamic_pointer_cast<JarvoSmartCameraRoomSelectViewController>(nav->viewControllers().back());
    settle();
    EXPECT_EQ(rooms->selectedRoomId(), hall);
    // The marks on screen: which rows carry the check, by their room's name.
    auto marked = [&] {
        std::vector<std::string> names;
        rooms->tableView()->reloadData();
        settle();
        for (const auto& cell : rooms->tableView()->visibleCells())
            if (auto row = std::dynamic_pointer_cast<JarvoSmartCameraTableViewCell>(cell);
                row && row->jv_accessoryType() == JarvoSmartCameraAccessoryType::Selection && row->jv_accessoryView()
                && !row->jv_accessoryView()->isHidden())
                names.push_back(row->leftTextLabel()->text());
        return names;
    };
    EXPECT_EQ(marked(), std::vector<std::string> { "Hall" }) << "the camera's room is marked, also after a reload";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Attic"));
    settle();
    EXPECT_EQ(rooms->selectedRoomId(), attic);
    EXPECT_EQ(marked(), std::vector<std::string> { "Attic" }) << "the mark follows the choice";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Attic"));
    settle();
    EXPECT_EQ(rooms->selectedRoomId(), 0);
    EXPECT_TRUE(marked().empty()) << "the marked room again: no room, and no mark says so";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Attic"));
    settle();
    EXPECT_EQ(marked(), std::vector<std::string> { "Attic" });
    rooms->deviceFlow();
    ASSERT_TRUE(until([&] { return nav->viewControllers().back() == info; })) << "saved and closed";
    settle();
    EXPECT_EQ(rows()[2], "Room=Attic");
    // The room notification speaks for one camera: another's leaves this row.
    auto lampModel = JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel();
    lampModel->setRoomId(hall);
    auto announce = [](const std::string& devId) {
        NSNotificationCenter::defaultCenter().post(JarvoSmartCameraSettingViewController::kRoomChangedNotification, nullptr,
            Value::dict({ { "devId", devId } }));
        NSRunLoop::runUntilIdle();
    };
    announce("another-camera");
    EXPECT_EQ(rows()[2], "Room=Attic") << "another camera's move";
    announce(kLamp);
    EXPECT_EQ(rows()[2], "Room=Hall") << "this camera's move";
    lampModel->setRoomId(attic);
    announce(kLamp);
    ASSERT_EQ(rows()[2], "Room=Attic");
    auto stored = homes.room(attic);
    ASSERT_TRUE(stored);
    EXPECT_NE((*stored)["devIds"].toJSON().find(kLamp), std::string::npos) << "the cloud moved the camera";

    // A room removed elsewhere after the list was drawn: Save says so and
    // the list shows the home's rooms as they are; the camera stays put.
    info->datas()[0]->rowModels[2]->performAction();
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JarvoSmartCameraRoomSelectViewController>(nav->viewControllers().back()) != nullptr; }));
    rooms = std::dynamic_pointer_cast<JarvoSmartCameraRoomSelectViewController>(nav->viewControllers().back());
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Hall"));
    settle();
    bool removed = false;
    home->removeHomeRoomWithRoomId(hall, [&] { removed = true; }, [](const NSError&) { });
    ASSERT_TRUE(until([&] { return removed; }));
    rooms->deviceFlow();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized("ipc_room_not_found")) != nullptr; }));
    EXPECT_EQ(nav->viewControllers().back(), rooms) << "the page stays for another choice";
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText("Hall")) << "the removed room is no longer offered";
    EXPECT_EQ(marked(), std::vector<std::string> { "Attic" }) << "the camera's room";
    EXPECT_EQ(JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->roomId(), attic);
}

// Save on the room page, from where the camera stands and what was
// tapped: to another room under a spinner, out of its room without one,
// nothing to do, and a move the cloud refuses.
TEST_F(CameraSettingScreen, TheRoomPagesSaveMovesTakesOutOrOnlyClosesAndARefusalKeepsTheChoice)
{
    CloudHomeStore homes(cloud->store());
    std::int64_t hall = *homes.createRoom(homeId, "Hall");
    std::int64_t attic = *homes.createRoom(homeId, "Attic");
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    ASSERT_TRUE(home);
    struct Case {
        const char* name;
        std::int64_t standsIn;
        const char* tapped;
        const char* refused;
        std::int64_t endsIn;
        bool announced;
        bool spinner;
    };
    const Case cases[] = {
        { "its own room saved again", hall, nullptr, nullptr, hall, false, false },
        { "another room", hall, "Attic", nullptr, attic, true, true },
        { "its marked room tapped off", hall, "Hall", nullptr, 0, true, false },
        { "no room and none chosen", 0, nullptr, nullptr, 0, false, false },
        { "a move the cloud refuses", hall, "Attic", "jarvo.m.device.relation.save", hall, false, true },
        { "a removal the cloud refuses", hall, "Hall", "jarvo.m.device.relation.delete", hall, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        for (std::int64_t id : { hall, attic }) {
            Value room = *homes.room(id);
            room.set("devIds", id == c.standsIn ? Value::array({ kLamp }) : Value::array());
            ASSERT_TRUE(homes.putRoom(room));
        }
        bool loaded = false;
        home->getHomeDetailWithSuccess([&](auto) { loaded = true; }, [](const NSError&) { });
        ASSERT_TRUE(until([&] { return loaded; }));
        JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setRoomId(c.standsIn);
        std::vector<Value> announced;
        auto listener = std::make_shared<int>(0);
        auto observer = NSNotificationCenter::defaultCenter().addObserver(listener,
            JarvoSmartCameraSettingViewController::kRoomChangedNotification,
            [&](const NSNotification& note) { announced.push_back(note.userInfo); });
        auto rooms = std::make_shared<JarvoSmartCameraRoomSelectViewController>();
        rooms->setDevId(kLamp);
        auto info = std::make_shared<JarvoSmartCameraInfoViewController>();
        info->setDevId(kLamp);
        nav->pushViewController(info, false);
        settle();
        nav->pushViewController(rooms, false);
        settle();
        if (c.tapped) {
            ASSERT_TRUE(UITestDriver::tapViewWithText(c.tapped));
            settle();
        }
        std::int64_t chosen = rooms->selectedRoomId();
        if (c.refused) {
            cloud->injectFault(CloudFault::serverError(c.refused, "SERVER_ERROR", "The rooms are being rearranged"));
            rooms->deviceFlow();
        } else {
            // Held while the cover is looked at.
            for (const char* call : { "jarvo.m.device.relation.save", "jarvo.m.device.relation.delete" })
                cloud->injectFault(CloudFault::make(call, CloudFault::Kind::Hold));
            rooms->deviceFlow();
            if (c.standsIn != c.endsIn) {
                ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
            } else {
                settle();
                EXPECT_EQ(cloud->heldCount(), 0u) << "a request only for a change";
            }
            EXPECT_EQ(coveredByLoading(rooms->view()), c.spinner);
            cloud->releaseHeld();
        }
        ASSERT_TRUE(until([&] { return JarvoApi::callsInFlight() == 0; }));
        cloud->clearFaults();
        settle();
        if (c.refused) {
            EXPECT_TRUE(settingstoast::saidByToast(rooms->view(), "The rooms are being rearranged")) << "the refusal is told";
            EXPECT_EQ(nav->viewControllers().back(), rooms) << "the page stays";
            EXPECT_EQ(rooms->selectedRoomId(), chosen) << "with the user's choice";
            EXPECT_FALSE(coveredByLoading(rooms->view()));
        } else {
            EXPECT_EQ(nav->viewControllers().back(), info) << "saved and closed";
        }
        EXPECT_EQ(JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->roomId(), c.endsIn);
        EXPECT_EQ(info->datas()[0]->rowModels[2]->rightText().value_or(""),
            c.endsIn == hall ? "Hall" : c.endsIn == attic ? "Attic" : "")
            << "the information page's room row";
        for (std::int64_t id : { hall, attic })
            EXPECT_EQ((*homes.room(id))["devIds"].toJSON().find(kLamp) != std::string::npos, id == c.endsIn)
                << "the cloud's room " << id;
        ASSERT_EQ(announced.size(), c.announced ? 1u : 0u);
        if (c.announced) {
            EXPECT_EQ(announced[0]["devId"].stringValue(), kLamp);
        }
        NSNotificationCenter::defaultCenter().removeObserver(observer);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// A home without rooms: the room page says so in the theme's quieter text,
// centred, and saving a camera that stands in no room only closes it.
TEST_F(CameraSettingScreen, AHomeWithoutRoomsSaysSoAndSavingOnlyCloses)
{
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    ASSERT_TRUE(home);
    bool loaded = false;
    home->getHomeDetailWithSuccess([&](auto) { loaded = true; }, [](const NSError&) { });
    ASSERT_TRUE(until([&] { return loaded; }));
    ASSERT_TRUE(home->roomList().empty());
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setRoomId(0);
    auto info = std::make_shared<JarvoSmartCameraInfoViewController>();
    info->setDevId(kLamp);
    nav->pushViewController(info, false);
    settle();
    auto rooms = std::make_shared<JarvoSmartCameraRoomSelectViewController>();
    rooms->setDevId(kLamp);
    nav->pushViewController(rooms, false);
    settle();
    EXPECT_TRUE(rooms->datas().empty()) << "no rows";
    auto shown = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithText(jv_localized("room_list_empty")));
    ASSERT_TRUE(shown) << UITestDriver::viewDump(false);
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    EXPECT_EQ(shown->superview(), rooms->view());
    EXPECT_EQ(shown->font()->pointSize(), config->rightTextFont()->pointSize());
    EXPECT_EQ(shown->textColor()->argb(), config->subTextColor()->argb());
    EXPECT_EQ(shown->numberOfLines(), 0);
    EXPECT_EQ(shown->textAlignment(), NSTextAlignment::Center);
    CGRect page = rooms->view()->bounds(), frame = shown->frame();
    EXPECT_EQ(frame.origin.x, 30);
    EXPECT_EQ(frame.origin.x + frame.size.width, page.size.width - 30);
    EXPECT_NEAR(frame.origin.y + frame.size.height / 2, page.size.height / 2, 0.5) << "centred in the page";

    for (const char* call : { "jarvo.m.device.relation.save", "jarvo.m.device.relation.delete" })
        cloud->injectFault(CloudFault::make(call, CloudFault::Kind::Hold));
    rooms->deviceFlow();
    settle();
    EXPECT_EQ(cloud->heldCount(), 0u) << "nothing asked of the cloud";
    cloud->clearFaults();
    EXPECT_EQ(nav->viewControllers().back(), info) << "closed";
}

namespace {

// Three bands across the longer side: red, green for the centre square, blue.
UIImagePtr bandedPicture(double w, double h)
{
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), true, 1);
    auto* context = UIGraphicsGetCurrentContext();
    bool wide = w > h;
    double edge = (std::max(w, h) - std::min(w, h)) / 2;
    context->setFillColor(UIColor::greenColor());
    context->fillRect(CGRect::make(0, 0, w, h));
    context->setFillColor(UIColor::redColor());
    context->fillRect(wide ? CGRect::make(0, 0, edge, h) : CGRect::make(0, 0, w, edge));
    context->setFillColor(UIColor::blueColor());
    context->fillRect(wide ? CGRect::make(w - edge, 0, edge, h) : CGRect::make(0, h - edge, w, edge));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

} // namespace

TEST_F(CameraSettingScreen, TheCamerasPictureIsTheCentreSquareOfWhatTheUserPicksScaledTo200)
{
    struct Case {
        const char* name;
        double width, height;
    };
    const Case cases[] = { { "landscape", 400, 300 }, { "portrait", 300, 400 }, { "square", 120, 120 }, { "wide strip", 900, 100 } };
    auto green = bandedPicture(10, 10)->pixelAt(5, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto square = JarvoSmartCameraInfoViewController::squareImageFromImage_scaledToSize(bandedPicture(c.width, c.height), 200);
        ASSERT_TRUE(square);
        EXPECT_EQ(square->size().width, 200);
        EXPECT_EQ(square->size().height, 200);
        // Only the centre band: none of the side bands' colour at any edge.
        for (auto [x, y] : { std::pair { 1, 100 }, { 198, 100 }, { 100, 1 }, { 100, 198 }, { 100, 100 } })
            EXPECT_EQ(square->pixelAt(x, y), green) << x << "," << y;
    }
    EXPECT_FALSE(JarvoSmartCameraInfoViewController::squareImageFromImage_scaledToSize(nullptr, 200));
}

TEST_F(CameraSettingScreen, AnAdministratorChangesTheCamerasPictureFromTheAlbumAndTheCloudKeepsTheSquare)
{
    PHPhotoLibrary::setPicturesDirectory(dir / "pictures");
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    std::filesystem::create_directories(dir / "pictures");
    auto png = bandedPicture(400, 300)->pngData();
    ASSERT_TRUE(png);
    testsupport::writeFile((dir / "pictures" / "garden.png").string(), std::string(png->begin(), png->end()));
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    bool loaded = false;
    home->getHomeDetailWithSuccess([&](auto) { loaded = true; }, [](const NSError&) { });
    ASSERT_TRUE(until([&] { return loaded; }));
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    page->datas()[0]->rowModels[0]->performAction();
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JarvoSmartCameraInfoViewController>(nav->viewControllers().back()) != nullptr; }));
    auto info = std::dynamic_pointer_cast<JarvoSmartCameraInfoViewController>(nav->viewControllers().back());
    settle();
    std::string before = JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->iconUrl();

    // The sheet: cancel and the album, and the camera where the phone has
    // one (this one has none); cancel changes nothing.
    info->datas()[0]->rowModels[0]->performAction();
    settle();
    for (const char* id : { "select_album_cancel", "select_from_album" })
        EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier(id)) << id;
    EXPECT_EQ(bool(UITestDriver::findViewWithAccessibilityIdentifier("select_from_camera")),
        JVAvatarCameraViewController::isAvailableCamera());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("select_album_cancel"));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("select_from_album"));

    info->datas()[0]->rowModels[0]->performAction();
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("select_from_album"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("garden.png") != nullptr; })) << UITestDriver::viewDump();
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("garden.png"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("crop_done"));
    ASSERT_TRUE(until([&] { return JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->iconUrl() != before; }));
    std::string url = JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->iconUrl();
    ASSERT_NE(url.find("/storage/DEVICE_ICON/"), std::string::npos) << url;
    auto stored = cloud->storedObject(url.substr(url.find("/storage/") + 9));
    ASSERT_TRUE(stored);
    auto picture = UIImage::imageWithData(*stored);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 200);
    EXPECT_EQ(picture->pixelHeight(), 200);
    EXPECT_TRUE(JXProgressUtils::shownErrorText().empty());

    // Refused by the cloud: the spinner goes, the error's alert says why,
    // and the camera keeps the picture it had.
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.update", "SERVER_ERROR", "Pictures are resting"));
    info->uploadImage(bandedPicture(300, 300));
    EXPECT_TRUE(coveredByLoading(info->view())) << "the upload runs under the spinner";
    ASSERT_TRUE(until([] { return !JXProgressUtils::shownErrorText().empty(); })) << UITestDriver::viewDump(false);
    cloud->clearFaults();
    EXPECT_NE(JXProgressUtils::shownErrorText().find("Pictures are resting"), std::string::npos) << JXProgressUtils::shownErrorText();
    EXPECT_FALSE(coveredByLoading(info->view()));
    EXPECT_EQ(JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->iconUrl(), url);
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
}

// The rename alert opens on the current name; Cancel keeps it, Save sends
// the typed one. The picture row is the page's own cell.
TEST_F(CameraSettingScreen, TheNameRowsAlertKeepsTheNameOnCancelAndSavesTheTypedOne)
{
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    bool loaded = false;
    home->getHomeDetailWithSuccess([&](auto) { loaded = true; }, [](const NSError&) { });
    ASSERT_TRUE(until([&] { return loaded; }));
    auto info = std::make_shared<JarvoSmartCameraInfoViewController>();
    info->setDevId(kLamp);
    nav->pushViewController(info, false);
    settle();
    ASSERT_TRUE(info->isAdmin());
    auto pictureCell = std::dynamic_pointer_cast<JarvoSmartCameraPictureCell>(
        info->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(pictureCell) << "the picture row";
    pictureCell->layoutIfNeeded();
    EXPECT_EQ(pictureCell->iconView()->frame(), CGRect::make(375 - 80, (pictureCell->contentView()->bounds().size.height - 40) / 2, 40, 40));

    const std::string before = cloud->store().device(kLamp)->name;
    struct Case {
        const char* button;
        std::string cloudKeeps;
        std::string rowShows;
    };
    for (const auto& c : { Case { "Cancel", before, before }, Case { "Save", "Shed camera", "Shed camera" } }) {
        SCOPED_TRACE(c.button);
        info->datas()[0]->rowModels[1]->performAction();
        settle();
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("camera_name_field"));
        ASSERT_TRUE(field) << UITestDriver::viewDump(false);
        EXPECT_EQ(field->text(), before) << "the alert starts with the name";
        field->setText("Shed camera");
        ASSERT_TRUE(UITestDriver::tapViewWithText(c.button));
        ASSERT_TRUE(callsAnswered());
        settle();
        EXPECT_EQ(cloud->store().device(kLamp)->name, c.cloudKeeps);
        EXPECT_EQ(info->datas()[0]->rowModels[1]->rightText(), std::optional<std::string>(c.rowShows));
    }
}

TEST_F(CameraSettingScreen, APictureThatCannotReachTheCloudSaysWhy)
{
    struct Case {
        const char* name;
        std::string devId;
        UIImagePtr picture;
        const char* told;
    };
    const Case cases[] = {
        { "no picture to encode", kLamp, nullptr, "The picture could not be read" },
        { "an empty picture", kLamp, std::make_shared<UIImage>(), "The picture could not be read" },
        { "the camera left the home", "cam-no-longer-here", bandedPicture(40, 30), "The camera is no longer in this home" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        auto info = std::make_shared<JarvoSmartCameraInfoViewController>();
        info->setDevId(c.devId);
        nav->pushViewController(info, false);
        settle();
        std::string icon = JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->iconUrl();
        info->uploadImage(c.picture);
        settle();
        EXPECT_EQ(JXProgressUtils::shownErrorText(), c.told);
        EXPECT_EQ(JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->iconUrl(), icon);
        nav->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CameraSettingScreen, AMemberSeesThePictureNameAndRoomWithoutArrowsAndATapDoesNothing)
{
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    bool loaded = false;
    home->getHomeDetailWithSuccess([&](auto) { loaded = true; }, [](const NSError&) { });
    ASSERT_TRUE(until([&] { return loaded; }));
    struct Case {
        const char* name;
        std::int64_t role;
        bool arrows;
    };
    for (const auto& c : { Case { "member", 0, false }, Case { "administrator", 1, true }, Case { "owner", 2, true } }) {
        SCOPED_TRACE(c.name);
        home->homeModel()->setRole(c.role);
        auto info = std::make_shared<JarvoSmartCameraInfoViewController>();
        info->setDevId(kLamp);
        nav->pushViewController(info, false);
        settle();
        EXPECT_EQ(info->isAdmin(), c.arrows);
        const auto& rows = info->datas()[0]->rowModels;
        ASSERT_EQ(rows.size(), 3u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->accessoryType() == JarvoSmartCameraAccessoryType::Arrow, c.arrows) << "row " << i;
            auto cell = std::dynamic_pointer_cast<JarvoSmartCameraTableViewCell>(
                info->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(i), 0)));
            ASSERT_TRUE(cell) << "row " << i;
            EXPECT_EQ(cell->jv_accessoryType() == JarvoSmartCameraAccessoryType::Arrow, c.arrows) << "row " << i << " on screen";
        }
        if (!c.arrows) {
            // Taps on the picture, the name and the room open nothing.
            for (std::size_t i = 0; i < rows.size(); ++i) {
                rows[i]->performAction();
                settle();
                EXPECT_EQ(nav->viewControllers().back(), info) << "row " << i;
                EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("select_from_album")) << "row " << i;
                EXPECT_EQ(UITestDriver::findViewsWithText("Name and icon").size(), 1u) << "row " << i << ": the row, no rename alert";
            }
        }
        nav->popViewControllerAnimated(false);
        settle();
    }
}

// A camera a friend shares with this account: giving it back ends the
// share in the cloud and leaves the settings for the root.
TEST_F(CameraSettingScreen, GivingBackASharedCameraEndsTheShareAndLeavesTheSettings)
{
    CloudHome friendHome;
    friendHome.ownerUid = "friend-uid";
    friendHome.name = "Friend's flat";
    auto friendHomeId = cloud->store().createHome(friendHome);
    ASSERT_TRUE(friendHomeId);
    CloudShareRelations shares(cloud->store());
    auto relation = shares.relationFor(*friendHomeId, "friend-uid", "owner-uid", false);
    ASSERT_TRUE(relation);
    ASSERT_TRUE(shares.shareDevice(*relation, kLamp));
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setIsShare(true);
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);

    page->removeShareAction();
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Confirm"));
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == 1; })) << "the settings are left";
    auto held = shares.devicesOf((*relation)["id"].intValue());
    EXPECT_EQ(std::count(held.begin(), held.end(), std::string(kLamp)), 0) << "the share ended in the cloud";
    EXPECT_FALSE(warned(page->view()));
}

TEST_F(CameraSettingScreen, ASharedCamerasDetailNamesItsOwnerAsTheCloudKnowsThem)
{
    struct Case {
        const char* ownerUid;
        std::optional<CloudAccount> account;
        std::optional<std::string> owner;
    };
    CloudAccount named;
    named.uid = "friend-ann";
    named.username = "ann@flat.test";
    named.nickname = "Ann";
    CloudAccount unnamed;
    unnamed.uid = "friend-bo";
    unnamed.mobile = "+49 170 1234";
    const std::vector<Case> cases { { "friend-ann", named, "Ann" }, { "friend-bo", unnamed, "+49 170 1234" },
        { "friend-gone", std::nullopt, std::nullopt } };
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setIsShare(true);
    CloudShareRelations shares(cloud->store());
    std::optional<Value> last;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ownerUid);
        if (c.account) {
            ASSERT_TRUE(cloud->store().createAccount(*c.account, ""));
        }
        CloudHome home;
        home.ownerUid = c.ownerUid;
        home.name = std::string(c.ownerUid) + "'s flat";
        auto homeId = cloud->store().createHome(home);
        ASSERT_TRUE(homeId);
        // The camera reaches the user through this home only.
        if (last) {
            ASSERT_TRUE(shares.unshareDevice(*last, kLamp));
        }
        auto relation = shares.relationFor(*homeId, c.ownerUid, "owner-uid", false);
        ASSERT_TRUE(relation);
        ASSERT_TRUE(shares.shareDevice(*relation, kLamp));
        last = *relation;

        auto detail = std::make_shared<JarvoSmartCameraDetailViewController>();
        detail->setDevId(kLamp);
        nav->pushViewController(detail, false);
        ASSERT_TRUE(until([&] { return !detail->datas().empty(); }));
        ASSERT_TRUE(until([] { return JarvoApi::callsInFlight() == 0; }));
        settle();
        std::optional<std::string> owner;
        for (const auto& r : detail->datas()[0]->rowModels)
            if (r->leftText() == jv_localized("pps_owner"))
                owner = r->rightText().value_or("");
        EXPECT_EQ(owner, c.owner);
        if (c.owner) {
            EXPECT_EQ(detail->datas()[0]->rowModels[0]->leftText(), "Owner") << "the owner stands first";
        }
        nav->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CameraSettingScreen, ADetailTheCloudRefusesSaysWhyAndShowsNoRows)
{
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.get", "SERVER_ERROR", "Records are resting"));
    auto detail = std::make_shared<JarvoSmartCameraDetailViewController>();
    detail->setDevId(kLamp);
    nav->pushViewController(detail, false);
    ASSERT_TRUE(until([&] { return settingstoast::plainToastSays("Records are resting"); })) << "the cloud's refusal shows";
    EXPECT_FALSE(warned(detail->view())) << "not the cover's warning mark";
    ASSERT_TRUE(until([] { return JarvoApi::callsInFlight() == 0; }));
    settle();
    EXPECT_TRUE(detail->datas().empty()) << "neither the facts nor the owner nor the signal";
    EXPECT_FALSE(coveredByLoading(detail->view()));
    EXPECT_TRUE(UITestDriver::findViewWithText("Records are resting"));
    cloud->clearFaults();
    nav->popViewControllerAnimated(false);
    settle();
}

TEST_F(CameraSettingScreen, APartnerListTheCloudRefusesWarnsAndLeavesTheListWithoutIt)
{
    BrandAppKey brand;
    ASSERT_TRUE(cloud->store().putDocument("partnerService", "ECHO_SUPPORT",
        Value::dict({ { "attributeKey", "ECHO_SUPPORT" }, { "attributeSign", 5 }, { "iconMini", "x" },
            { "url", "https://partner.example.test/echo" } })));
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setAttribute(1u << 5);
    cloud->injectFault(CloudFault::serverError(JarvoSmartCameraThirdPartySection::kApi, "SERVER_ERROR", "Partners are resting"));
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    // The refusal is the settings' warning toast on the key window, with its picture.
    auto warning = [&]() -> std::shared_ptr<JXIconToastView> {
        for (const auto& toast : JXIconToastView::toastsForView(*window))
            if (toast->label()->text() == "Partners are resting")
                return toast;
        return nullptr;
    };
    ASSERT_TRUE(until([&] { return warning() != nullptr; })) << "the cloud's refusal shows";
    auto shown = warning();
    ASSERT_TRUE(shown->customView() && shown->customView()->image());
    auto pixels = [](const UIImagePtr& image) {
        if (!image)
            return std::string();
        auto png = image->pngData();
        return png ? std::string(png->begin(), png->end()) : std::string();
    };
    EXPECT_EQ(pixels(shown->customView()->image()), pixels(ipc_setting_imageNamed("ipc_toast_warning")));
    EXPECT_FALSE(warned(page->view())) << "not the loading cover's warning mark";
    shown.reset();
    ASSERT_TRUE(until([&] { return warning() == nullptr; })) << "the toast goes by itself";
    ASSERT_TRUE(until([] { return JarvoApi::callsInFlight() == 0; }));
    settle();
    for (const auto& section : page->datas())
        for (const auto& row : section->rowModels)
            EXPECT_NE(row->reuseIdentifier(), "thirdParty");
    EXPECT_EQ(cloud->receivedCount(JarvoSmartCameraThirdPartySection::kApi), 1u) << "asked once, not again";
    cloud->clearFaults();
}

TEST_F(CameraSettingScreen, ThePartnerSectionStandsSecondWhicheverCloudAnswerComesFirst)
{
    BrandAppKey brand;
    ASSERT_TRUE(cloud->store().putDocument("partnerService", "ECHO_SUPPORT",
        Value::dict({ { "attributeKey", "ECHO_SUPPORT" }, { "attributeSign", 5 }, { "iconMini", "x" },
            { "url", "https://partner.example.test/echo" } })));
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setAttribute(1u << 5);
    for (const char* later : { "jarvo.m.linkage.dynamic.configuration", JarvoSmartCameraThirdPartySection::kApi }) {
        SCOPED_TRACE(std::string("answered last: ") + later);
        cloud->injectFault(CloudFault::make(later, CloudFault::Kind::Hold));
        manager->setConfig_forDeivce(Value::dict({ { "settingPanelVersion", 1 } }), kLamp);
        auto made = manager->settingViewControllerWithDeviceId(kLamp);
        ASSERT_TRUE(made);
        auto page = std::dynamic_pointer_cast<JarvoSmartCameraSettingViewController>(*made);
        ASSERT_TRUE(page);
        nav->pushViewController(page, false);
        ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
        // The other answer lands first.
        bool partnerFirst = std::string(later) != JarvoSmartCameraThirdPartySection::kApi;
        ASSERT_TRUE(until([&] {
            return partnerFirst ? page->datas().size() > 1 && page->datas()[1]->rowModels[0]->reuseIdentifier() == "thirdParty"
                                : switchRowWithKey(*page, "jv_activator_off_line_warn") != nullptr;
        }));
        cloud->releaseHeld();
        ASSERT_TRUE(until([] { return JarvoApi::callsInFlight() == 0; }));
        cloud->clearFaults();
        settle();
        ASSERT_GT(page->datas().size(), 1u);
        ASSERT_EQ(page->datas()[1]->rowModels.size(), 1u);
        EXPECT_EQ(page->datas()[1]->rowModels[0]->reuseIdentifier(), "thirdParty");
        EXPECT_TRUE(switchRowWithKey(*page, "jv_activator_off_line_warn")) << "and the reminder joined too";
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// A camera behind a network video recorder is the recorder's channel: it
// can be neither shared nor removed on its own. Any other parent, an
// unknown one or none keeps both rows.
TEST_F(CameraSettingScreen, AChannelOfARecorderOffersNeitherShareNorRemove)
{
    struct Case {
        const char* what;
        const char* parentId;
        const char* parentCategory;
        bool ownRows;
    };
    const Case cases[] = {
        { "a recorder's channel", kPlug, "nvr", false },
        { "under another kind of device", kPlug, "dvr", true },
        { "a parent the home does not know", "gone-recorder", "nvr", true },
        { "no parent", "", "nvr", true },
    };
    const std::string category = JarvoSmartDevice::deviceWithDeviceId(kPlug)->deviceModel()->category();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JarvoSmartDevice::deviceWithDeviceId(kPlug)->deviceModel()->setCategory(c.parentCategory);
        JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setParentId(c.parentId);
        auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
        ASSERT_TRUE(page);
        EXPECT_EQ(rowWithKey(*page, "menu_title_share") != nullptr, c.ownRows);
        EXPECT_EQ(rowWithKey(*page, "cancel_connect") != nullptr, c.ownRows);
        EXPECT_TRUE(rowWithKey(*page, "help_and_feedback")) << "the rest of the list stays";
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setParentId("");
    JarvoSmartDevice::deviceWithDeviceId(kPlug)->deviceModel()->setCategory(category);
}

// The head row is as tall as its cell needs: 81 points for a short name,
// more for a name that wraps, and the cell's name and room then fill it
// to 12 points above its bottom.
TEST_F(CameraSettingScreen, TheHeadRowGrowsWithANameThatWraps)
{
    struct Case {
        const char* name;
        bool taller;
    };
    const Case cases[] = {
        { "Hall camera", false },
        { "The camera by the garden shed's back door, next to the old apple tree", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setName(c.name);
        auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
        ASSERT_TRUE(page);
        auto head = page->rowModelAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0));
        ASSERT_TRUE(head);
        double height = head->rowHeight();
        if (c.taller)
            EXPECT_GT(height, 81);
        else
            EXPECT_EQ(height, 81);
        auto cell = std::dynamic_pointer_cast<JarvoSmartCameraHeadCell>(
            page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame().size.height, height);
        cell->layoutIfNeeded();
        CGRect name = cell->nameLabel()->frame();
        EXPECT_EQ(cell->nameLabel()->text(), c.name);
        if (c.taller) {
            EXPECT_GT(name.size.height, 1.5 * cell->nameLabel()->font()->lineHeight()) << "the name wraps";
            EXPECT_NEAR(cell->positionLabel()->frame().maxY(), height - 12, 0.5) << "the row ends 12 under the room line";
        }
        EXPECT_LE(cell->positionLabel()->frame().maxY(), height) << "nothing hangs out of the row";
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}
