// The more menu's pointer: a dark triangle 14 pt wide and 7 pt high above
// the menu's top edge, its apex 18 pt in from the right, whatever the
// menu's width, drawn in the menu's own colour so the two read as one.

#include <gtest/gtest.h>

#include "features/camera/live/views/JVCameraMenuView.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "uikit/core/JVUIKitFunctions.h"

TEST(CameraMenuView, ThePointerStandsAboveTheMenu18PointsInFromItsRight)
{
    const double widths[] = { 157, 214 };
    std::uint32_t menuColour = 0;
    for (double w : widths) {
        SCOPED_TRACE(w);
        // A white backdrop with the menu 20 pt down, so the pointer has room.
        auto backdrop = std::make_shared<UIView>(CGRect::make(0, 0, w + 20, 140));
        backdrop->setBackgroundColor(UIColor::whiteColor());
        auto menu = std::make_shared<JVCameraMenuView>(CGRect::make(10, 20, w, 2 * JVCameraMenuView::kRowHeight - 1));
        menu->setItems({ { nullptr, "Album", "menu_album", nullptr }, { nullptr, "Settings", "menu_settings", nullptr } });
        backdrop->addSubview(menu);
        backdrop->layoutIfNeeded();
        auto picture = ViewRenderer::snapshot(*backdrop, 1);
        ASSERT_TRUE(picture);
        int apexX = int(10 + w - 18), top = 20;
        if (!menuColour)
            menuColour = picture->pixelAt(apexX, top + 10);
        // Inside the triangle near its base and just under the apex: the menu's colour.
        EXPECT_EQ(picture->pixelAt(apexX, top - 1), menuColour) << "the base, under the apex";
        EXPECT_EQ(picture->pixelAt(apexX, top - 5), menuColour) << "just under the apex";
        EXPECT_EQ(picture->pixelAt(apexX - 5, top - 1), menuColour) << "the base's left part";
        EXPECT_EQ(picture->pixelAt(apexX + 5, top - 1), menuColour) << "the base's right part";
        // Outside it: the backdrop.
        auto white = picture->pixelAt(2, 2);
        EXPECT_EQ(picture->pixelAt(apexX, top - 9), white) << "above the apex";
        EXPECT_EQ(picture->pixelAt(apexX - 9, top - 1), white) << "left of the base";
        EXPECT_EQ(picture->pixelAt(apexX + 9, top - 1), white) << "right of the base";
        EXPECT_EQ(picture->pixelAt(apexX - 5, top - 5), white) << "beside the apex";
        EXPECT_NE(menuColour, white);
    }
}

// The rows' titles are a soft white on the dark menu, each row its entry's.
TEST(CameraMenuView, EachRowShowsItsTitleInWhiteAtNineTenths)
{
    auto menu = std::make_shared<JVCameraMenuView>(CGRect::make(0, 0, 157, 2 * JVCameraMenuView::kRowHeight - 1));
    menu->setItems({ { nullptr, "Album", "menu_album", nullptr }, { nullptr, "Settings", "menu_settings", nullptr } });
    menu->layoutIfNeeded();
    std::vector<std::string> titles;
    for (const auto& view : menu->subviews()) {
        auto row = std::dynamic_pointer_cast<UIButton>(view);
        if (!row)
            continue;
        SCOPED_TRACE(row->accessibilityIdentifier());
        titles.push_back(row->titleForState(UIControlStateNormal).value_or(""));
        auto colour = row->titleColorForState(UIControlStateNormal);
        ASSERT_TRUE(colour);
        EXPECT_DOUBLE_EQ(colour->red(), 1);
        EXPECT_DOUBLE_EQ(colour->green(), 1);
        EXPECT_DOUBLE_EQ(colour->blue(), 1);
        EXPECT_DOUBLE_EQ(colour->alpha(), 0.9);
    }
    EXPECT_EQ(titles, (std::vector<std::string> { "Album", "Settings" }));
}
