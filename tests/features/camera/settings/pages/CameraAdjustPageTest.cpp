// The adjustment page through mosquitto with camsim as the camera: the
// main settings page's display row opens it with the schema's ranges and
// the sharpness by its code; the siren's time shows in tens of seconds and
// a slider let go at 45.6 writes 450; dragging moves only the number, and
// a release writes what the camera then reports.

#include <gtest/gtest.h>

#include "features/camera/settings/pages/JarvoSmartAdjustViewController.h"
#include "features/camera/settings/pages/JarvoSmartVolumeTableViewCell.h"
#include "platform/uikit/controls/UISlider.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "tests/features/camera/settings/pages/CameraSettingBrokerWorld.h"
#include "tests/support/ScreenWaits.h"

namespace {

using namespace camerasettingworld;
using AdjustPage = JarvoSmartAdjustViewController;

class CameraAdjustPage : public CameraSettingBrokerWorld {
protected:
    Value extraSchema() override
    {
        Value schema = Value::array();
        auto value = [](int low, int high) { return Value::dict({ { "type", "value" }, { "min", low }, { "max", high } }); };
        addSchemaPoint(schema, 193, "basic_bright", value(0, 255));
        addSchemaPoint(schema, 192, "basic_contrast", value(0, 255));
        addSchemaPoint(schema, 200, "ipc_sharp", value(0, 10));
        addSchemaPoint(schema, 195, "siren_volume", value(1, 10));
        addSchemaPoint(schema, 194, "siren_duration", value(10, 600));
        return schema;
    }
    Value extraPoints() override
    {
        return Value::dict({ { "193", 128 }, { "192", 60 }, { "200", 5 }, { "195", 5 }, { "194", 300 } });
    }
    std::shared_ptr<JarvoSmartCameraSliderRowModel> slider(const AdjustPage& page, const char* title)
    {
        return std::dynamic_pointer_cast<JarvoSmartCameraSliderRowModel>(row(page, title));
    }
};

} // namespace

TEST_F(CameraAdjustPage, TheDisplayRowOpensSlidersInTheSchemasRangesThatWriteOnRelease)
{
    auto main = std::make_shared<JarvoSmartCameraSettingViewController>();
    main->setDevId(kCamera);
    main->setDpManager(dp);
    nav->pushViewController(main, false);
    NSRunLoop::runUntilIdle();
    auto display = row(*main, "Picture");
    ASSERT_TRUE(display) << testing::PrintToString(texts(*main));
    display->performAction();
    ASSERT_TRUE(arrives([&] { return top<AdjustPage>() != nullptr; }));
    auto page = top<AdjustPage>();
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Brightness", "Contrast", "Sharpness" }));
    auto brightness = slider(*page, "Brightness");
    EXPECT_EQ(brightness->minValue, 0);
    EXPECT_EQ(brightness->maxValue, 255);
    EXPECT_EQ(brightness->value, 128);
    auto sharp = slider(*page, "Sharpness");
    EXPECT_EQ(sharp->maxValue, 10);
    // What went out before (the pages' own reads and writes) has its answer first.
    ASSERT_TRUE(arrives([&] { return dp->pendingCount() == 0; }));
    page->sliderValueChangingAction(*sharp, 8.7);
    EXPECT_EQ(sharp->value, 8) << "the number follows the finger";
    EXPECT_EQ(dp->pendingCount(), 0u) << "nothing is written while dragging";
    page->sharpnessSilderAction(*sharp, 8.7);
    ASSERT_TRUE(arrives([&] { return jv_int(dp->valueForDP("200")) == 8; })) << "written by its code, as camsim reports";
    EXPECT_TRUE(arrives([&] { return sharp->value == 8; }));

    // Let go on screen: each cell's slider writes its own point, the
    // sharpness by its code.
    struct Case {
        long row;
        const char* point;
        float at;
        std::int64_t written;
    };
    for (const auto& c : { Case { 0, "193", 200.4f, 200 }, Case { 2, "200", 3.9f, 3 } }) {
        SCOPED_TRACE(c.point);
        auto cell = std::dynamic_pointer_cast<JarvoSmartVolumeTableViewCell>(
            page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(c.row, 0)));
        ASSERT_TRUE(cell);
        cell->slider()->setValue(c.at);
        cell->slider()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        ASSERT_TRUE(arrives([&] { return jv_int(dp->valueForDP(c.point)) == c.written; }));
    }
}

TEST_F(CameraAdjustPage, TheSirensTimeIsInTensOfSeconds)
{
    auto page = std::make_shared<AdjustPage>();
    page->setDevId(kCamera);
    page->setDpManager(dp);
    page->setType(AdjustPage::kSiren);
    nav->pushViewController(page, false);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Siren volume", "Siren time" }));
    auto volume = slider(*page, "Siren volume");
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->maxValue, 100) << "whatever the schema says";
    auto time = slider(*page, "Siren time");
    EXPECT_EQ(time->value, 30);
    EXPECT_TRUE(UITestDriver::findViewWithText("300s"));
    page->silderAction(*time, 45.6);
    ASSERT_TRUE(arrives([&] { return time->value == 45; })) << "the camera's report, back in tens";
    EXPECT_EQ(jv_int(dp->valueForDP("194")), 450);
}

TEST_F(CameraAdjustPage, AnEdgeSwipeLeavesTheSettingsButNeverTheSliders)
{
    // A finger from the left edge across the screen, as a back-swipe.
    auto swipe = [&] {
        EXPECT_TRUE(UITestDriver::drag({ 2, 400 }, { 300, 400 }, 12, 0.3));
        NSRunLoop::runUntilIdle();
        testsupport::settleScreen();
    };
    auto main = std::make_shared<JarvoSmartCameraSettingViewController>();
    main->setDevId(kCamera);
    main->setDpManager(dp);
    nav->pushViewController(main, false);
    NSRunLoop::runUntilIdle();
    for (auto type : { AdjustPage::kSiren, AdjustPage::kDisplay }) {
        SCOPED_TRACE(type == AdjustPage::kSiren ? "siren" : "display");
        auto page = std::make_shared<AdjustPage>();
        page->setDevId(kCamera);
        page->setDpManager(dp);
        page->setType(type);
        nav->pushViewController(page, false);
        NSRunLoop::runUntilIdle();
        testsupport::settleScreen();
        EXPECT_EQ(jv_topBarPopGestureType(*page), 0u);
        swipe();
        EXPECT_EQ(nav->topViewController(), page) << "a drag near the edge must not leave the sliders";
        nav->popViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
    }
    // The same swipe on the settings page goes back: the swipe is a real one.
    ASSERT_EQ(nav->topViewController(), main);
    swipe();
    EXPECT_NE(nav->topViewController(), main);
}
