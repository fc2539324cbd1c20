// The live page headless, its camera unreachable: the pad shows a zoom
// button only for the camera's point that drives it, the pad's add button
// asks for a name and the memory-point strip's edit button opens the sheet
// only while no cruise runs, and an added point's picture shrinks away.

#include <gtest/gtest.h>

#include "features/camera/live/page/JVCameraPTZFocusPointEditViewController.h"
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/live/CameraHeadlessFixture.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/ptz/JVCameraPTZNewControlView.h"

namespace {

// The cruise's states (data point 179): absent, or above 1, the memory
// points may change; at 0 or 1 a cruise runs.
const struct {
    const char* name;
    std::optional<int> cruise;
    bool pointsMayChange;
} kCruiseStates[] = {
    { "no cruise point", std::nullopt, true },
    { "cruising", 0, false },
    { "cruising, state 1", 1, false },
    { "resting", 2, true },
};

struct CameraLivePadRefusals : CameraHeadlessFixture {
    void releasePage() override { page.reset(); }
    // The PTZ camera with its points changed as `edit` says.
    void putPadCamera(const std::function<void(Value& dps)>& edit)
    {
        Value json = devicekit::deviceJSON("live-cam");
        json.set("name", "Porch camera");
        json.set("schema", cameralive::ptzSchema().toJSON());
        Value dps = cameralive::ptzPoints();
        edit(dps);
        json.set("dps", dps);
        json.set("skills", Value::dict({ { "p2pType", 2 } }));
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, 4);
        cache->drain();
    }
    // The pad camera with data point 179 (the cruise's state) as given, or
    // without it, its page open.
    void openPageWithCruiseState(std::optional<int> cruise)
    {
        putPadCamera([&](Value& dps) {
            if (cruise)
                dps.set("179", *cruise);
            else
                dps.remove("179");
        });
        ASSERT_NO_FATAL_FAILURE(openPage());
    }
    void openPage()
    {
        page = std::dynamic_pointer_cast<JVCameraViewController>(
            JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId("live-cam", "commonCamera2"));
        ASSERT_TRUE(page);
        nav->pushViewController(page, false);
        settle();
    }
    void closePage()
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (page && page->presentedViewController())
            page->dismissViewControllerAnimated(false);
        settle();
        nav->popViewControllerAnimated(false);
        settle();
        page.reset();
        settle();
    }

    std::shared_ptr<JVCameraViewController> page;
};

} // namespace

TEST_F(CameraLivePadRefusals, AZoomButtonShowsOnlyWithItsPoint)
{
    const struct {
        const char* name;
        std::vector<const char*> absent;
        bool zoomIn, zoomOut;
    } cases[] = {
        { "both points", {}, true, true },
        { "no zoom point", { "163" }, false, true },
        { "no zoom stop point", { "164" }, true, false },
        { "neither", { "163", "164" }, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putPadCamera([&](Value& dps) {
            for (const char* dp : c.absent)
                dps.remove(dp);
        });
        ASSERT_NO_FATAL_FAILURE(openPage());
        auto pad = page->ptzControlView();
        ASSERT_TRUE(pad && pad->zoomInButton() && pad->zoomOutButton());
        EXPECT_EQ(!pad->zoomInButton()->isHidden(), c.zoomIn);
        EXPECT_EQ(!pad->zoomOutButton()->isHidden(), c.zoomOut);
        EXPECT_EQ(page->presenter()->isSupportZoomIn(), c.zoomIn);
        EXPECT_EQ(page->presenter()->isSupportZoomOut(), c.zoomOut);
        closePage();
    }
}

// Data point 179 is the cruise's state: absent, or above 1, the points may
// change; at 0 or 1 a cruise runs and the edit button only says so.
TEST_F(CameraLivePadRefusals, TheEditButtonOpensTheSheetOnlyWhileNoCruiseRuns)
{
    for (const auto& c : kCruiseStates) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openPageWithCruiseState(c.cruise));
        auto toast = JVCameraToastView::sharedToastView();
        toast->removeFromSuperview();
        page->focusView()->editAction();
        settle();
        auto sheet = std::dynamic_pointer_cast<JVCameraPTZFocusPointEditViewController>(page->presentedViewController());
        EXPECT_EQ(bool(sheet), c.pointsMayChange);
        if (c.pointsMayChange) {
            EXPECT_EQ(sheet->devId, "live-cam");
            EXPECT_EQ(sheet->presenter, page->presenter()) << "the sheet deletes through the page's presenter";
            EXPECT_EQ(toast->superview(), nullptr);
        } else {
            ASSERT_TRUE(toast->superview()) << "the refusal is said";
            EXPECT_EQ(toast->superview(), page->view());
            EXPECT_EQ(toast->textLabel()->text(), jv_localized("ipc_errmsg_del_memory_point_cruise"));
        }
        closePage();
    }
}

// Data point 179 again: while a cruise runs (0 or 1) the add button only
// says so and asks no name; absent or resting (2) it opens the name dialog
// with nothing in it.
TEST_F(CameraLivePadRefusals, TheAddButtonAsksForANameOnlyWhileNoCruiseRuns)
{
    for (const auto& c : kCruiseStates) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openPageWithCruiseState(c.cruise));
        auto toast = JVCameraToastView::sharedToastView();
        toast->removeFromSuperview();
        auto add = page->ptzControlView()->addButton();
        ASSERT_TRUE(add && !add->isHidden());
        auto tapped = UITestDriver::tapView(*add);
        ASSERT_TRUE(tapped) << tapped.error().description();
        settle();
        auto dialog = UITestDriver::findViewWithText(jv_localized("ipc_memory_point_name_add"));
        if (c.pointsMayChange) {
            EXPECT_TRUE(dialog) << "the name dialog opens";
            EXPECT_EQ(toast->superview(), nullptr);
        } else {
            EXPECT_FALSE(dialog) << "no name is asked";
            ASSERT_TRUE(toast->superview()) << "the refusal is said";
            EXPECT_EQ(toast->superview(), page->view());
            EXPECT_EQ(toast->textLabel()->text(), jv_localized("ipc_errmasg_add_memory_point_cruise"));
        }
        closePage();
    }
}

// After an add the picture at screen width leaves the video's middle and
// shrinks in half a second, slowly at first, to a point at five eighths of
// the width 25 pt over the screen's foot; it goes 2 s after it got there.
TEST_F(CameraLivePadRefusals, AnAddedPointsPictureShrinksAwayAndGoes)
{
    putPadCamera([](Value&) { });
    ASSERT_NO_FATAL_FAILURE(openPage());
    auto before = page->view()->subviews();
    page->addFocusPointSuccessAnimating();
    std::shared_ptr<UIImageView> picture;
    for (const auto& sub : page->view()->subviews())
        if (std::find(before.begin(), before.end(), sub) == before.end())
            picture = std::dynamic_pointer_cast<UIImageView>(sub);
    ASSERT_TRUE(picture) << "a picture over the page";
    const double w = 375, h = 667;
    auto host = page->videoGestureView();
    CGPoint middle = host->convertPoint_toView({ host->bounds().size.width / 2, host->bounds().size.height / 2 }, nullptr);
    auto at = [&] { return picture->layer()->presentationState().frame(); };
    CGRect start = at();
    EXPECT_NEAR(start.size.width, w, 0.01);
    EXPECT_NEAR(start.size.height, w * 9 / 16, 0.01);
    EXPECT_NEAR(start.midX(), middle.x, 0.01);
    EXPECT_NEAR(start.midY(), middle.y, 0.01);

    clock->advance(0.25);
    NSRunLoop::runUntilIdle();
    EXPECT_GT(at().size.width, (w + 1) / 2 + 50) << "an ease-in: at half time less than half the way";
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    CGRect end = at();
    EXPECT_NEAR(end.size.width, 1, 0.01);
    EXPECT_NEAR(end.size.height, 1, 0.01);
    EXPECT_NEAR(end.midX(), w * 5 / 8, 0.01);
    EXPECT_NEAR(end.maxY(), h - 25, 0.01);
    clock->advance(1.8);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(picture->superview(), page->view()) << "still there 2 s after the shrink";
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(picture->superview(), nullptr) << "gone";
    closePage();
}
