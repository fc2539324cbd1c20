// The main camera settings screen in a 375 x 667 key window against the
// local cloud, as the setting manager hands it out: its rows for the
// camera's data points, the offline reminder the cloud offers, a tap on
// the hibernate switch answered by the device's report path failing on
// the manual clock, a tap leaving through the delegate, and its picture
// in the dark and the light theme.

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ReferenceImage.h"
#include "tools/cloud/CloudCameraSettingCalls.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

constexpr const char* kScreenReferences = "tests/features/camera/settings/reference";

class ScreenDelegate : public JarvoSmartCameraSettingDelegate {
public:
    bool respondsTo(JarvoSmartCameraSettingOperation op) const override
    {
        return op == JarvoSmartCameraSettingOperation::Feedback || op == JarvoSmartCameraSettingOperation::ShareDevice;
    }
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
        std::string pir;
        for (const auto& s : page->datas())
            for (const auto& r : s->rowModels)
                if (JarvoSmartCameraSettingRows::keyOf(*r) == "ipc_pir_switch")
                    pir = r->rightText().value_or("");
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
    bool reminder = false;
    for (const auto& s : page->datas())
        for (const auto& r : s->rowModels)
            reminder = reminder || JarvoSmartCameraSettingRows::keyOf(*r) == "jv_activator_off_line_warn";
    EXPECT_TRUE(reminder) << "the cloud offers the reminder for the camera";
    // Help leaves the settings through the delegate with the camera's record.
    std::shared_ptr<JarvoSmartCameraSettingRowModel> help;
    for (const auto& s : page->datas())
        for (const auto& r : s->rowModels)
            if (JarvoSmartCameraSettingRows::keyOf(*r) == "help_and_feedback")
                help = r;
    ASSERT_TRUE(help);
    help->performAction();
    EXPECT_EQ(delegate->opened, std::vector<std::string> { std::string("feedback ") + kLamp });
}

TEST_F(CameraSettingScreen, AHibernateWriteThatIsNeverReportedPutsTheSwitchBack)
{
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    std::shared_ptr<JarvoSmartCameraSwitchRowModel> hibernate;
    for (const auto& s : page->datas())
        for (const auto& r : s->rowModels)
            if (JarvoSmartCameraSettingRows::keyOf(*r) == "ipc_basic_hibernate")
                hibernate = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(r);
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
    auto row = [&](const char* key) -> std::shared_ptr<JarvoSmartCameraSettingRowModel> {
        for (const auto& s : page->datas())
            for (const auto& r : s->rowModels)
                if (JarvoSmartCameraSettingRows::keyOf(*r) == key)
                    return r;
        return nullptr;
    };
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

TEST_F(CameraSettingScreen, ThePickerOffersTheValuesAndAWriteTheCameraNeverReportsLeavesTheRow)
{
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    std::shared_ptr<JarvoSmartCameraSettingRowModel> night;
    for (const auto& s : page->datas())
        for (const auto& r : s->rowModels)
            if (JarvoSmartCameraSettingRows::keyOf(*r) == "ipc_basic_night_vision")
                night = r;
    ASSERT_TRUE(night);
    night->performAction();
    settle();
    auto picker = std::dynamic_pointer_cast<JarvoSmartSelectorViewController>(nav->viewControllers().back());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->optionArray(), (std::vector<std::string> { "Auto", "On", "Off" }));
    // The current value again: nothing is written, the page stays.
    std::size_t pages = nav->viewControllers().size();
    picker->choose(0);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), pages);
    // "On": the camera never reports it, the write times out on the clock.
    picker->choose(1);
    clock->advance(11);
    settle();
    EXPECT_EQ(nav->viewControllers().back(), picker) << "the picker stays open to try again";
    EXPECT_EQ(night->rightText(), "Auto");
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
class CameraSettingFacePageStandIn : public UIViewController, public JarvoSmartCameraDeviceSettingPage {
    JV_CLASS(CameraSettingFacePageStandIn, UIViewController)
public:
    void setDevId(const std::string& devId) override { givenDevId = devId; }
    std::string givenDevId;
};

} // namespace

TEST_F(CameraSettingScreen, TheFaceRowOpensTheFaceModulesPageWhenThereIsOne)
{
    JarvoSmartDevice::deviceWithDeviceId(kLamp)->deviceModel()->setAttribute(1ull << 28);
    auto page = openSettings(Value::dict({ { "settingPanelVersion", 1 } }));
    ASSERT_TRUE(page);
    std::shared_ptr<JarvoSmartCameraSettingRowModel> face;
    for (const auto& s : page->datas())
        for (const auto& r : s->rowModels)
            if (JarvoSmartCameraSettingRows::keyOf(*r) == "ipc_ai_fr")
                face = r;
    ASSERT_TRUE(face) << "capability 28 offers face recognition";
    EXPECT_EQ(face->leftText(), "Face recognition");
    std::size_t pages = nav->viewControllers().size();
    if (!ClassRegistry::shared().hasClass(JarvoSmartCameraSettingViewController::kFacePageClass)) {
        face->performAction();
        settle();
        EXPECT_EQ(nav->viewControllers().size(), pages) << "without the face module the tap does nothing";
        ClassRegistry::shared().registerClass(JarvoSmartCameraSettingViewController::kFacePageClass, "UIViewController",
            [] { return std::make_shared<CameraSettingFacePageStandIn>(); });
    }
    face->performAction();
    settle();
    ASSERT_EQ(nav->viewControllers().size(), pages + 1);
    auto opened = std::dynamic_pointer_cast<JarvoSmartCameraDeviceSettingPage>(nav->viewControllers().back());
    ASSERT_TRUE(opened);
    if (auto standIn = std::dynamic_pointer_cast<CameraSettingFacePageStandIn>(opened))
        EXPECT_EQ(standIn->givenDevId, kLamp);
}
