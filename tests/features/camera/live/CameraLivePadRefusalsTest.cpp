// The live page headless, its camera unreachable: the pad shows a zoom
// button only for the camera's point that drives it, and the memory-point
// strip's edit button opens the sheet only while no cruise runs.

#include <gtest/gtest.h>

#include "features/camera/live/page/JVCameraPTZFocusPointEditViewController.h"
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/features/camera/live/CameraHeadlessFixture.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/ptz/JVCameraPTZNewControlView.h"

namespace {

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
    const struct {
        const char* name;
        std::optional<int> cruise;
        bool opens;
    } cases[] = {
        { "no cruise point", std::nullopt, true },
        { "cruising", 0, false },
        { "cruising, state 1", 1, false },
        { "resting", 2, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putPadCamera([&](Value& dps) {
            if (c.cruise)
                dps.set("179", *c.cruise);
            else
                dps.remove("179");
        });
        ASSERT_NO_FATAL_FAILURE(openPage());
        auto toast = JVCameraToastView::sharedToastView();
        toast->removeFromSuperview();
        page->focusView()->editAction();
        settle();
        auto sheet = std::dynamic_pointer_cast<JVCameraPTZFocusPointEditViewController>(page->presentedViewController());
        EXPECT_EQ(bool(sheet), c.opens);
        if (c.opens) {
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
