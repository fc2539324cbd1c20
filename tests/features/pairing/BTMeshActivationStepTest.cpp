// The Bluetooth flow's mesh activation step on a flow page in a headless
// window: rows as nodes report, the title and button by the count, the
// 90 s time-out of the title, Done with nodes missing, and how the step
// leaves (home after 3 s with nodes added, one page back without).

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "features/pairing/flow/JVAActivatorMeshBleActiveView.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "platform/uikit/animation/CAPropertyAnimation.h"
#include "features/pairing/flow/JVBTMeshActivationStep.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/UIScreenJVNotch.h"

namespace {

JVActivatorDeviceModelPtr meshNode(const std::string& devId, const std::string& name)
{
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = JVActivatorKindSigMesh;
    entry->activatorType = JVASActivatorSigMesh;
    entry->name = "Sig Mesh";
    entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
    entry->deviceModel->setDevId(devId);
    entry->deviceModel->setName(name);
    entry->deviceModel->setNodeId("0100");
    return entry;
}

class BTMeshActivationStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        // The notch answer is kept for the process; this screen is another.
        jv_forgetNotchScreen();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        home = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(home);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        page = std::make_shared<JVActivatorVC>();
        nav->pushViewController(page, false);
        settle();
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        step.reset();
        window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        page.reset();
        NSRunLoop::runUntilIdle();
        resources.reset();
        UIScreen::mainScreen()->reset();
        // The notch answer is kept for the process; this screen is another.
        jv_forgetNotchScreen();
        clock.reset();
    }

    void open(std::size_t expected)
    {
        step = JVBTMeshActivationStep::make(page, expected, JVActivatorKindSigMesh, [this] { ++runsEnded; });
        page->showStep(step->view());
        settle();
    }

    void settle(double seconds = 0.5)
    {
        for (double t = 0; t < seconds; t += 0.1) {
            clock->advance(0.1);
            NSRunLoop::runUntilIdle();
        }
    }

    bool shows(const std::string& text) { return UITestDriver::findViewWithText(text) != nullptr; }

    std::shared_ptr<ManualClock> clock;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> home;
    std::shared_ptr<JVNavigationController> nav;
    std::shared_ptr<JVActivatorVC> page;
    std::shared_ptr<JVBTMeshActivationStep> step;
    int runsEnded { 0 };
};

} // namespace

TEST_F(BTMeshActivationStepTest, RowsCountTowardsTheChosenNodesOncePerDevice)
{
    open(2);
    auto view = step->view();
    EXPECT_EQ(view->title(), "Adding Bluetooth devices");
    EXPECT_TRUE(view->buttonHidden());
    EXPECT_TRUE(view->isCounting());

    struct Report {
        JVActivatorDeviceModelPtr node;
        std::optional<NSError> error;
        std::size_t rows;
        const char* title;
        const char* button;
        bool hidden;
    };
    const Report reports[] = {
        // A failed node only refreshes the page: it counts as missing.
        { meshNode("", ""), NSError("mesh", 3, "no answer"), 0, "Adding Bluetooth devices", "Done", true },
        { meshNode("jvsig01", "Hall light"), std::nullopt, 1, "Adding 1/2", "Stop adding", false },
        { meshNode("jvsig01", "Hall light"), std::nullopt, 1, "Adding 1/2", "Stop adding", false },
        { meshNode("jvsig02", ""), std::nullopt, 2, "Adding 2/2", "Done", false },
    };
    for (const auto& r : reports) {
        step->nodeResult(r.node, r.error);
        settle(0.1);
        EXPECT_EQ(step->activated(), r.rows) << r.title;
        EXPECT_EQ(view->title(), r.title);
        EXPECT_EQ(view->buttonTitle(), r.button) << r.title;
        EXPECT_EQ(view->buttonHidden(), r.hidden) << r.title;
    }
    EXPECT_FALSE(view->isCounting()) << "the first node stops the time-out";
    EXPECT_TRUE(shows("Hall light"));
    EXPECT_TRUE(shows("Sig Mesh")) << "a node the cloud did not name keeps the found name";
    settle(JVAActivatorMeshBleActiveView::kTimeout + 1);
    EXPECT_EQ(view->title(), "Adding 2/2");
}

TEST_F(BTMeshActivationStepTest, WithoutANodeTheTitleTurnsToTheFailureAfter90Seconds)
{
    open(1);
    settle(JVAActivatorMeshBleActiveView::kTimeout - 1);
    EXPECT_EQ(step->view()->title(), "Adding Bluetooth devices");
    settle(1.5);
    EXPECT_EQ(step->view()->title(), "No device could be added");
    EXPECT_FALSE(step->view()->isCounting());
}

TEST_F(BTMeshActivationStepTest, DoneWithNodesMissingWarnsWithTheirNumberThenGoesHome)
{
    open(3);
    step->nodeResult(meshNode("jvsig01", "Hall light"), std::nullopt);
    settle(0.1);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("bluetooth_connection"));
    settle();
    EXPECT_TRUE(shows("2 device(s) could not be added"));
    EXPECT_EQ(runsEnded, 0) << "nothing ends before the user answers";
    EXPECT_FALSE(step->view()->isIndicating());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Close"));
    settle();
    EXPECT_EQ(runsEnded, 1);
    EXPECT_EQ(nav->topViewController(), page) << "the page waits a moment for the home to catch up";
    settle(JVBTMeshActivationStep::kLeaveDelay + 1);
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(BTMeshActivationStepTest, FinishingWithEveryNodeGoesHomeAndWithNoneOnePageBack)
{
    for (std::size_t added : { 1u, 0u }) {
        SCOPED_TRACE(added);
        open(added);
        if (added)
            step->nodeResult(meshNode("jvsig01", "Hall light"), std::nullopt);
        else
            step->view()->setTitle_btnText_btnHidden("", "Done", false);
        settle(0.1);
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("bluetooth_connection"));
        settle();
        EXPECT_FALSE(shows(jv_localized("jv_ez_help"))) << "no warning";
        EXPECT_EQ(runsEnded, 1);
        EXPECT_EQ(nav->topViewController() == home, added == 0) << "with nodes added the home gets a moment";
        settle(JVBTMeshActivationStep::kLeaveDelay + 1);
        EXPECT_EQ(nav->topViewController(), home);
        runsEnded = 0;
        page = std::make_shared<JVActivatorVC>();
        nav->pushViewController(page, false);
        settle();
    }
}

TEST_F(BTMeshActivationStepTest, ANameMustBeGivenAndFitIn25Characters)
{
    open(1);
    step->nodeResult(meshNode("jvsig01", "Hall light"), std::nullopt);
    settle(0.1);
    const struct {
        std::string name;
        const char* refusal;
    } cases[] = {
        { "", "device_name_is_null" },
        { std::string(26, 'a'), "jv_modify_device_name_length_limit" },
    };
    for (const auto& c : cases) {
        step->renameRow(0, c.name);
        settle(0.1);
        EXPECT_TRUE(shows(jv_localized(c.refusal))) << c.refusal;
        EXPECT_EQ(step->view()->devList()[0].name, "Hall light");
        settle(5);
    }
}

// The step's own look: a failed row carries the warning picture, a row to
// rename its rename picture, and Done is the busy button, spinning from the
// tap until the flow is done with it.
TEST(BTMeshActivationStepView, RowsShowTheirPicturesAndDoneSpinsUntilTheFlowEndsIt)
{
    testsupport::ScopedAppResources resources;
    auto view = JVAActivatorMeshBleActiveView::make();
    view->setFrame(CGRect::make(0, 0, 375, 603));
    JVAMeshBleActiveModel added;
    added.name = "Hall light";
    JVAMeshBleActiveModel failed;
    failed.name = "Porch light";
    failed.error = NSError("mesh", 3, "no answer");
    failed.renameHidden = true;
    view->devList() = { added, failed };
    view->loadData();
    auto find = [&](const std::string& id) {
        std::shared_ptr<UIView> found;
        std::function<void(const std::shared_ptr<UIView>&)> walk = [&](const std::shared_ptr<UIView>& v) {
            if (v->accessibilityIdentifier() == id)
                found = v;
            for (const auto& sub : v->subviews())
                walk(sub);
        };
        walk(view);
        return found;
    };
    auto rename = std::dynamic_pointer_cast<UIButton>(find("activator_mesh_rename_0"));
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->imageForState(UIControlStateNormal), UIImage::imageNamed(JVAActivatorMeshBleActiveView::kRenameImage));
    EXPECT_TRUE(rename->imageForState(UIControlStateNormal)) << "the bundle has the picture";
    EXPECT_EQ(rename->accessibilityLabel(), "Rename");
    ASSERT_TRUE(find("activator_mesh_rename_1"));
    EXPECT_TRUE(find("activator_mesh_rename_1")->isHidden()) << "no rename for a row that asks for none";
    EXPECT_FALSE(rename->isHidden());
    ASSERT_TRUE(find("activator_mesh_warning_0"));
    EXPECT_TRUE(find("activator_mesh_warning_0")->isHidden()) << "no warning on a row that worked";
    auto warning = std::dynamic_pointer_cast<UIImageView>(find("activator_mesh_warning_1"));
    ASSERT_TRUE(warning);
    EXPECT_FALSE(warning->isHidden());
    EXPECT_EQ(warning->image(), UIImage::imageNamed(JVAActivatorMeshBleActiveView::kWarningImage));
    EXPECT_TRUE(warning->image());

    // The band: the Bluetooth icon, three rings pulsing out from it a
    // second apart, without end.
    view->layoutIfNeeded();
    EXPECT_EQ(view->iconImageView()->image(), UIImage::imageNamed(JVAActivatorMeshBleActiveView::kBluetoothImage));
    EXPECT_EQ(view->iconImageView()->frame().minY(), 60);
    EXPECT_EQ(view->scanView()->center().x, view->iconImageView()->center().x);
    EXPECT_EQ(view->scanView()->center().y, view->iconImageView()->center().y);
    ASSERT_EQ(view->pulseRings().size(), 3u);
    double firstBegin = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& ring = view->pulseRings()[i];
        auto scale = ring->animationForKey("plulsing.transform.scale");
        auto fade = ring->animationForKey("plulsing.opacity");
        ASSERT_TRUE(scale && fade) << i;
        EXPECT_EQ(scale->duration(), 3);
        EXPECT_TRUE(std::isinf(scale->repeatCount()));
        if (i == 0)
            firstBegin = scale->beginTime();
        EXPECT_NEAR(scale->beginTime() - firstBegin, double(i), 0.01) << "a second apart";
        EXPECT_EQ(ring->cornerRadius(), 25);
    }

    int done = 0;
    view->setOnDone([&] { ++done; });
    view->setTitle_btnText_btnHidden("Adding 1/2", "Done", false);
    auto button = std::dynamic_pointer_cast<JVActivityIndicatorButton>(find("bluetooth_connection"));
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(view->isIndicating());
    EXPECT_TRUE(button->isIndicating()) << "its spinner turns";
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(done, 1) << "not twice while it works";
    view->endActivityIndicating();
    EXPECT_FALSE(button->isIndicating());
    EXPECT_TRUE(button->isEnabled());
}
