/*
 * Tests JVNavigationBar on its own, without a controller, from the layering of its background
 * views to the cross-fade between backgrounds. Colours, alphas and images go in through the navi
 * setters or the platform's names, and the tests read them back from the colour, blur and
 * separator views. Some inherited setters must have no visible effect, which is checked by
 * comparing rendered pixels. updateBackgroundWith moves the shown background to the from view and
 * puts the new one in the to view, so the order of calls decides what each test expects.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/render/JVNavigationBar.h"
#include "platform/uikit/animation/CAAnimation.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/modulekit/navigation_render/NavigationRenderTestSupport.h"
#include "uikit/core/JVUIKitFunctions.h"

using namespace navrender_test;

namespace {

// Creates a bar 375 wide and 44 high, placed 44 points down to leave room for a status bar. The
// layout pass in the setup gives the background views their frames before a test reads them.
struct NavigationBarTest : WindowFixture {
    void SetUp() override
    {
        WindowFixture::SetUp();
        bar = std::make_shared<JVNavigationBar>(CGRect::make(0, 44, 375, 44));
        bar->layoutIfNeeded();
    }
    // Gives a view's place in the drawing order, where a higher index is drawn later and so on
    // top. A view that is not in the bar gives the number of subviews, so check its superview
    // before comparing positions.
    std::size_t indexOf(const std::shared_ptr<UIView>& v) const
    {
        const auto& subs = bar->subviews();
        return std::size_t(std::find(subs.begin(), subs.end(), v) - subs.begin());
    }
    std::shared_ptr<JVNavigationBar> bar;
};

UIImagePtr solid(std::uint32_t rgb) { return UIImage::imageWithColor(UIColor::colorWithHex(rgb), { 4, 4 }); }

} // namespace

TEST_F(NavigationBarTest, BackgroundViewsAreLayeredBelowThePlatformBackgroundAndTheSeparatorOnTop)
{
    auto color = bar->backgroundColorView();
    auto blur = bar->blurView();
    auto separator = bar->separatorView();
    ASSERT_EQ(color->superviewPointer(), bar.get());
    ASSERT_EQ(blur->superviewPointer(), bar.get());
    ASSERT_EQ(separator->superviewPointer(), bar.get());
    EXPECT_EQ(bar->backgroundView()->tag(), JVNavigationBar::kPlatformBackgroundTag);
    EXPECT_EQ(bar->viewWithTag(1001), color);
    EXPECT_EQ(bar->viewWithTag(1002), blur);
    EXPECT_EQ(bar->viewWithTag(1003), separator);
    EXPECT_LT(indexOf(color), indexOf(blur));
    EXPECT_LT(indexOf(blur), indexOf(bar->backgroundView()));
    EXPECT_GT(indexOf(separator), indexOf(bar->backgroundView()));
    // The casts give the list a single element type. None of these views may take touches, or they
    // would catch taps meant for the bar.
    for (const auto& v : { color, std::shared_ptr<UIView>(blur), std::shared_ptr<UIView>(separator) })
        EXPECT_FALSE(v->isUserInteractionEnabled());

    // The colour and blur reach up under the status bar; the line sits on the bottom edge.
    EXPECT_EQ(color->frame(), CGRect::make(0, -44, 375, 88));
    // The top is minus the bar's own y of 44, and the height is 44 + 44 = 88, so the view starts
    // at the very top of the parent.
    EXPECT_EQ(blur->frame(), CGRect::make(0, -44, 375, 88));
    // A line of 0.5 on a bar 44 high starts at 43.5, which keeps it inside the bar.
    EXPECT_EQ(separator->frame(), CGRect::make(0, 43.5, 375, 0.5));
    EXPECT_EQ(bar->fromImageView()->frame(), color->bounds());
    EXPECT_EQ(bar->fromImageView()->tag(), JVNavigationBar::kFromImageViewTag);
    EXPECT_EQ(bar->toImageView()->tag(), JVNavigationBar::kToImageViewTag);
    // Both image views are children of the colour view, so its alpha also fades the background
    // images.
    EXPECT_EQ(color->subviews(), (std::vector<std::shared_ptr<UIView>> { bar->fromImageView(), bar->toImageView() }));
}

TEST_F(NavigationBarTest, NaviValuesGoToTheirViewsAndThePlatformSettersDoNot)
{
    bar->setNaviBackgroundColor(UIColor::redColor());
    bar->setNaviBackgroundAlpha(0.5);
    bar->setNaviBlurAlpha(0.25);
    bar->setNaviSeparatorColor(UIColor::blueColor());
    bar->setNaviSeparatorAlpha(0.75);
    bar->setNaviAlpha(0.6);
    EXPECT_TRUE(UIColorEqual(bar->backgroundColorView()->backgroundColor(), UIColor::redColor()));
    EXPECT_DOUBLE_EQ(bar->backgroundColorView()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(bar->blurView()->alpha(), 0.25);
    EXPECT_TRUE(UIColorEqual(bar->separatorView()->backgroundColor(), UIColor::blueColor()));
    EXPECT_DOUBLE_EQ(bar->separatorView()->alpha(), 0.75);
    EXPECT_NEAR(bar->alpha(), 0.6, 1e-6);

    // The platform's names reach the same values.
    bar->setBarTintColor(UIColor::greenColor());
    EXPECT_TRUE(UIColorEqual(bar->naviBackgroundColor(), UIColor::greenColor()));
    EXPECT_TRUE(UIColorEqual(bar->barTintColor(), UIColor::greenColor()));
    auto line = solid(0x000000);
    // The platform's shadow image lands in the separator view, just as the tint colour above lands
    // in the navi background colour.
    bar->setShadowImage(line);
    EXPECT_EQ(bar->separatorView()->image(), line);
    auto picture = solid(0x123456);
    bar->setBackgroundImage(picture, UIBarMetrics::Compact);
    EXPECT_EQ(bar->naviBackgroundImage(), picture);
    EXPECT_EQ(bar->toImageView()->image(), nullptr) << "stored only, shown through the cross-fade";

    // What the system or a screen sends through the inherited setters changes nothing visible.
    bar->layoutIfNeeded();
    auto before = ViewRenderer::snapshot(*bar, 1);
    // Each of these four calls would change a plain view or bar. Here the bar stays visible, keeps
    // the 0.6 from setNaviAlpha, has no background colour of its own and remains translucent.
    bar->setHidden(true);
    bar->setAlpha(1);
    bar->setBackgroundColor(UIColor::yellowColor());
    bar->setTranslucent(false);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_NEAR(bar->alpha(), 0.6, 1e-6);
    EXPECT_EQ(bar->backgroundColor(), nullptr);
    EXPECT_TRUE(bar->isTranslucent());
    auto after = ViewRenderer::snapshot(*bar, 1);
    ASSERT_TRUE(before && after);
    // Every third pixel in both directions is compared, which keeps the check quick and still
    // covers the whole bar.
    for (int y = 0; y < before->pixelHeight(); y += 3)
        for (int x = 0; x < before->pixelWidth(); x += 3)
            ASSERT_EQ(before->pixelAt(x, y), after->pixelAt(x, y)) << x << "," << y;
}

TEST_F(NavigationBarTest, BackgroundsCrossFadeFromTheOldToTheNew)
{
    auto first = solid(0xFF0000);
    auto second = solid(0x00FF00);
    // With no earlier background the new image goes straight to the to view at full alpha, and the
    // from view is left transparent.
    bar->updateBackgroundWith(first, nullptr);
    EXPECT_EQ(bar->toImageView()->image(), first);
    EXPECT_DOUBLE_EQ(bar->toImageView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(bar->fromImageView()->alpha(), 0);

    // A layer with no frame is sized to the bar under the status bar, and
    // sits bottom-centred in the to view.
    auto layer = CALayer::layer();
    bar->updateBackgroundWith(second, layer);
    EXPECT_EQ(bar->fromImageView()->image(), first) << "the old background moved to the from view";
    EXPECT_EQ(bar->toImageView()->image(), second);
    EXPECT_EQ(bar->naviBackgroundLayer(), layer);
    ASSERT_EQ(layer->superlayer(), bar->toImageView()->layer().get());
    // The layer is as high as the bar without the status bar part, so its y is the to view's
    // height minus that height.
    double height = JV_NaviBarHeight();
    EXPECT_EQ(layer->frame(), CGRect::make(0, bar->toImageView()->bounds().height() - height, 375, height));

    // The same pair again does nothing: the old background stays in the from view.
    bar->updateBackgroundWith(second, layer);
    // Had the repeated call been treated as a change, the second image would have moved to the
    // from view and replaced the first.
    EXPECT_EQ(bar->fromImageView()->image(), first);

    // The next change moves the layer over to the from view.
    bar->updateBackgroundWith(nullptr, nullptr);
    EXPECT_EQ(layer->superlayer(), bar->fromImageView()->layer().get());
    EXPECT_EQ(bar->toImageView()->image(), nullptr);

    // Inside an animation block the fade animates on the clock.
    auto third = solid(0x0000FF);
    UIView::animateWithDuration_animations(0.4, [&] { bar->updateBackgroundWith(third, nullptr); });
    // Halfway through the 0.4 seconds. The wide limits below accept any ordinary timing curve and
    // only rule out a fade that jumped to its start or end.
    clock->advance(0.2);
    double midway = bar->toImageView()->layer()->presentationState().opacity;
    EXPECT_GT(midway, 0.05);
    EXPECT_LT(midway, 0.95);
    // Brings the total to 0.5 seconds, past the end of the animation, so the presented opacity
    // must be exactly 1.
    clock->advance(0.3);
    EXPECT_DOUBLE_EQ(bar->toImageView()->layer()->presentationState().opacity, 1);
}

TEST_F(NavigationBarTest, NothingToShowAndNothingShownLeavesTheImageViewsUnmade)
{
    bar->updateBackgroundWith(nullptr, nullptr);
    // Looks at the colour view's children instead of asking the bar for its image views, so the
    // check does not depend on what those accessors do.
    EXPECT_TRUE(bar->backgroundColorView()->subviews().empty());
}
