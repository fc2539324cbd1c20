#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/sweeper/laser/JVRCTSweeperCropView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

struct CropViewFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVRCTSweeperCropView> zone = std::make_shared<JVRCTSweeperCropView>(CGRect { 100, 100, 120, 80 }, 3);
    std::vector<std::string> heard;

    void SetUp() override
    {
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setFrame({ 0, 0, 400, 400 });
        window->makeKeyAndVisible();
        window->addSubview(zone);
        auto hear = [this](const char* what) { return [this, what](JVRCTSweeperCropView&) { heard.push_back(what); }; };
        zone->didBeginEditing = hear("begin");
        zone->didChangeEditing = hear("change");
        zone->didEndEditing = hear("end");
        zone->didShowEditingHandles = hear("show");
        zone->didHideEditingHandles = hear("hide");
    }
    CGPoint onScreen(const std::shared_ptr<UIView>& handle)
    {
        return handle->convertPoint_toView({ handle->bounds().size.width / 2, handle->bounds().size.height / 2 }, nullptr);
    }
    // What an edit told, with the changes counted once.
    std::vector<std::string> steps()
    {
        std::vector<std::string> out;
        for (const auto& h : heard)
            if (out.empty() || out.back() != h)
                out.push_back(h);
        heard.clear();
        return out;
    }
};

TEST_F(CropViewFixture, EveryEditTellsItsBeginningChangesAndEnd)
{
    zone->setRotateEnabled(true);
    zone->showEditingHandles();
    EXPECT_EQ(steps(), (std::vector<std::string> { "show" }));
    const std::vector<std::string> edit { "begin", "change", "end" };

    ASSERT_TRUE(UITestDriver::drag({ 160, 140 }, { 190, 150 }, 10, 0.3));
    EXPECT_EQ(steps(), edit) << "a move";
    EXPECT_EQ(zone->center(), (CGPoint { 190, 150 }));

    ASSERT_TRUE(UITestDriver::drag(onScreen(zone->resizeHandle()), { onScreen(zone->resizeHandle()).x + 40, onScreen(zone->resizeHandle()).y }, 10, 0.3));
    EXPECT_EQ(steps(), edit) << "a resize";
    EXPECT_GT(zone->bounds().size.width, 140);

    CGPoint turn = onScreen(zone->rotateHandle());
    ASSERT_TRUE(UITestDriver::drag(turn, { turn.x + 60, turn.y - 60 }, 10, 0.3));
    EXPECT_EQ(steps(), edit) << "a turn";
    EXPECT_NE(zone->angle(), 0);

    zone->hideEditingHandles();
    EXPECT_EQ(steps(), (std::vector<std::string> { "hide" }));
    EXPECT_TRUE(zone->resizeHandle()->isHidden());
}

} // namespace
