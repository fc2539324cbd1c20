// The main settings page's value pickers and its sleep switch through
// mosquitto with camsim as the camera: a picked night vision is written,
// shown and the picker leaves; a video layout the camera keeps otherwise
// is told as busy with the row unchanged; an unanswered write takes the
// spinner away and keeps the picker open; the sleep switch writes the
// opposite of what the camera last reported, under a spinner; a restart
// asks first and, once the camera takes it, leaves for the root.

#include <gtest/gtest.h>

#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingRows.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "tests/features/camera/settings/pages/CameraSettingBrokerWorld.h"
#include "tests/support/ScreenWaits.h"
#include "uikit/core/JXIconToastView.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

using namespace camerasettingworld;
using MainPage = JarvoSmartCameraSettingViewController;

// The camera keeps only the three layouts it has (camsim's classic
// points, the video layout alone).
const char* kLayoutCamera = R"([
 {"devId": "cam_det", "name": "Porch", "kind": "standard", "p2pType": 4, "password": "pw-porch",
  "localKey": "0123456789abcdef", "productId": "camsim_standard", "width": 160, "height": 96,
  "classicPoints": {"only": ["196"], "start": {"196": "0"}}}
])";

bool spinning(const std::shared_ptr<UIView>& view)
{
    for (const auto& hud : JVProgressHUD::allHUDForView(view))
        if (hud->type() == JVProgressHUDTypeLoadingDefault && hud->alpha() > 0)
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

// The settings toast on the key window: the text alone, no picture.
bool toastSays(const std::string& text)
{
    auto window = JXProgressUtils::getKeyWindow();
    if (!window)
        return false;
    for (const auto& toast : JXIconToastView::toastsForView(*window))
        if ((toast->label()->text() == text || toast->detailsLabel()->text() == text)
            && !(toast->customView() && toast->customView()->image()))
            return true;
    return false;
}

class CameraMainPagePickers : public CameraSettingBrokerWorld {
protected:
    const char* camerasJSON() override { return kLayoutCamera; }
    Value extraSchema() override
    {
        Value schema = Value::array();
        auto choices = [](std::initializer_list<const char*> r) {
            Value range = Value::array();
            for (const char* v : r)
                range.append(v);
            return Value::dict({ { "type", "enum" }, { "range", range } });
        };
        addSchemaPoint(schema, 105, "basic_private", Value::dict({ { "type", "bool" } }));
        addSchemaPoint(schema, 108, "basic_nightvision", choices({ "0", "1", "2" }));
        // A fourth layout the product lists and this camera lacks.
        addSchemaPoint(schema, 196, "video_layout", choices({ "0", "1", "2", "3" }));
        addSchemaPoint(schema, 162, "device_restart", Value::dict({ { "type", "bool" } }));
        return schema;
    }
    Value extraPoints() override { return Value::dict({ { "105", false }, { "108", "0" }, { "196", "0" }, { "162", false } }); }
    void TearDown() override
    {
        main.reset();
        CameraSettingBrokerWorld::TearDown();
    }
    std::shared_ptr<MainPage> openMain()
    {
        main = std::make_shared<MainPage>();
        main->setDevId(kCamera);
        main->setDpManager(dp);
        nav->pushViewController(main, false);
        NSRunLoop::runUntilIdle();
        return main;
    }
    std::shared_ptr<JarvoSmartSelectorViewController> pick(const char* rowText)
    {
        auto r = row(*main, rowText);
        EXPECT_TRUE(r) << rowText << " in " << testing::PrintToString(texts(*main));
        if (!r)
            return nullptr;
        r->performAction();
        testsupport::settleScreen();
        return top<JarvoSmartSelectorViewController>();
    }
    std::shared_ptr<MainPage> main;
};

} // namespace

TEST_F(CameraMainPagePickers, APickedValueIsWrittenShownAndThePickerLeavesOnceTheCameraReportsIt)
{
    struct Case {
        const char* row;
        std::vector<std::string> options;
        std::size_t chosen;
        const char* point;
        Value kept;
        const char* shown;
    };
    const Case cases[] = {
        // Auto, on, off, whatever order the schema gives.
        { "Night vision", { "Auto", "On", "Off" }, 1, "108", Value("2"), "On" },
        { "Video layout", { "Wide and close-up", "Wide", "Close-up", "Wide and close-up" }, 2, "196", Value("2"), "Close-up" },
    };
    openMain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto picker = pick(c.row);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->optionArray(), c.options);
        EXPECT_EQ(picker->selectedIndex(), std::optional<std::size_t>(0));
        picker->selectionAction(*picker->datas().front()->rowModels[c.chosen]);
        EXPECT_TRUE(spinning(picker->view())) << "the picker waits under its spinner";
        ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() == main; })) << "popped on the camera's report";
        EXPECT_EQ(row(*main, c.row)->rightText(), c.shown);
        EXPECT_EQ(dp->valueForDP(c.point), c.kept);
        EXPECT_FALSE(spinning(picker->view()));
        testsupport::settleScreen();
    }
}

TEST_F(CameraMainPagePickers, ALayoutTheCameraDoesNotTakeIsToldAsBusyAndTheRowStays)
{
    openMain();
    auto picker = pick("Video layout");
    ASSERT_TRUE(picker);
    picker->selectionAction(*picker->datas().front()->rowModels[3]);
    ASSERT_TRUE(arrives([] { return UITestDriver::findViewWithText("The camera is busy. Try again in a moment.") != nullptr; }))
        << UITestDriver::viewDump(false);
    EXPECT_TRUE(UITestDriver::findViewWithText("The setting did not change"));
    EXPECT_EQ(nav->viewControllers().back(), picker) << "the picker stays to pick again";
    EXPECT_FALSE(spinning(picker->view()));
    EXPECT_EQ(row(*main, "Video layout")->rightText(), "Wide and close-up");
    EXPECT_EQ(kept("196"), Value()) << "camsim's detection points do not hold the layout";
    EXPECT_EQ(camsim->control(kCamera, Value::dict())["classic"]["196"], Value("0")) << "the camera kept its layout";
    testsupport::settleScreen();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Confirm")) << UITestDriver::viewDump(false);
    testsupport::settleScreen();
    EXPECT_FALSE(UITestDriver::findViewWithText("The camera is busy. Try again in a moment."));
}

TEST_F(CameraMainPagePickers, AnUnansweredPickLeavesThePickerOpenWithTheReasonAndNoSpinner)
{
    openMain();
    auto picker = pick("Night vision");
    ASSERT_TRUE(picker);
    camsim->control(kCamera, Value::dict({ { "ignorePoints", Value::array({ "108" }) } }));
    auto clock = ManualClock::install();
    picker->selectionAction(*picker->datas().front()->rowModels[2]);
    ASSERT_TRUE(publishesAnswered());
    EXPECT_TRUE(spinning(picker->view()));
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("108") + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(nav->viewControllers().back(), picker);
    EXPECT_FALSE(spinning(picker->view())) << "the toast takes the spinner's place";
    EXPECT_TRUE(toastSays(jv_localized("ipc_dp_save_fail"))) << "the camera did not take it";
    EXPECT_FALSE(warned(picker->view())) << "a toast, not the cover's warning mark";
    EXPECT_EQ(row(*main, "Night vision")->rightText(), "Auto");
    clock->advance(3);
}

TEST_F(CameraMainPagePickers, TheSleepSwitchWritesTheOppositeOfTheCamerasLastReportUnderASpinner)
{
    openMain();
    auto sleep = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row(*main, "Sleep mode"));
    ASSERT_TRUE(sleep) << testing::PrintToString(texts(*main));
    EXPECT_FALSE(sleep->switchOn);
    // The switch on screen already reads on (a flip the table showed at
    // once); the camera still says off, so on is what is written.
    sleep->switchOn = true;
    sleep->switchValuedChanged(nullptr);
    EXPECT_TRUE(spinning(main->view()));
    ASSERT_TRUE(arrives([&] { return dp->valueForDP("105") == Value(true); })) << "camsim reports sleep on";
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(sleep->switchOn);
    EXPECT_FALSE(spinning(main->view()));

    // Unanswered: the spinner goes, the reason shows, the switch reads the camera.
    camsim->control(kCamera, Value::dict({ { "ignorePoints", Value::array({ "105" }) } }));
    auto clock = ManualClock::install();
    sleep->switchValuedChanged(nullptr);
    ASSERT_TRUE(publishesAnswered());
    EXPECT_TRUE(spinning(main->view()));
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("105") + 1);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(spinning(main->view()));
    EXPECT_TRUE(toastSays(jv_localized("ipc_dp_save_fail"))) << "the camera did not take it";
    EXPECT_FALSE(warned(main->view())) << "a toast, not the cover's warning mark";
    EXPECT_TRUE(sleep->switchOn) << "still what the camera said";
    clock->advance(3);
}

TEST_F(CameraMainPagePickers, ARestartAsksFirstSaysWhyItFailedAndOnceTheCameraTakesItLeavesForTheRoot)
{
    auto clock = ManualClock::install();
    // Alerts come and go on the held clock.
    auto settle = [&] {
        for (int i = 0; i < 20; ++i) {
            clock->advance(0.05);
            NSRunLoop::runUntilIdle();
        }
    };
    // A page below the settings, as the camera's panel would be.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    openMain();
    std::shared_ptr<JarvoSmartCameraSettingRowModel> restart;
    for (const auto& s : main->datas())
        for (const auto& r : s->rowModels)
            if (JarvoSmartCameraSettingRows::keyOf(*r) == "ipc_restart_device")
                restart = r;
    ASSERT_TRUE(restart) << testing::PrintToString(texts(*main));
    auto ask = [&](const char* answer) {
        restart->performAction();
        settle();
        EXPECT_TRUE(UITestDriver::findViewWithText("Restart the camera now?")) << UITestDriver::viewDump(false);
        EXPECT_TRUE(UITestDriver::tapViewWithText(answer)) << answer;
        settle();
    };

    ask("Cancel");
    EXPECT_FALSE(spinning(main->view())) << "nothing runs";
    EXPECT_EQ(dp->pendingCount(), 0u) << "nothing is written";
    EXPECT_EQ(nav->viewControllers().back(), main);

    // A camera that never answers: the spinner, then the reason; the page stays.
    camsim->control(kCamera, Value::dict({ { "ignorePoints", Value::array({ "162" }) } }));
    ask("Confirm");
    ASSERT_TRUE(publishesAnswered());
    EXPECT_EQ(dp->pendingCount(), 1u);
    EXPECT_TRUE(spinning(main->view())) << "the restart runs under the spinner";
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("162") + 1);
    settle();
    EXPECT_FALSE(spinning(main->view()));
    EXPECT_TRUE(UITestDriver::findViewWithText("The camera did not take the setting")) << UITestDriver::viewDump(false);
    EXPECT_EQ(nav->viewControllers().back(), main);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // The camera takes it: back at the root, past the camera's own page.
    camsim->control(kCamera, Value::dict({ { "ignorePoints", Value::array() } }));
    ask("Confirm");
    ASSERT_TRUE(arrives([&] { return dp->valueForDP("162") == Value(true); }));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "back at the root";
}
