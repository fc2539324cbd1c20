/*
 * Renders small view trees to pictures and reads single pixels to check how an effect view treats
 * what lies behind it. The tests share one scene with a hard black and white edge, so a blur shows
 * as a slope and its absence as a jump. The last test renders a tree, changes it, renders it again
 * and compares the result with a picture drawn from scratch.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/uikit/controls/UIVisualEffectView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIView.h"
#include "tests/platform/uikit/KeptPictureChecks.h"

namespace {

// A 200 x 100 screen, black on the left half and white on the right, with
// an extra-light effect view over the middle (50 ... 150): the hard edge at
// x = 100 lies under the effect.
struct EdgeScene {
    std::shared_ptr<UIView> root;
    std::shared_ptr<UIView> white;
    std::shared_ptr<UIVisualEffectView> effect;
};

// Later subviews lie on top, so the effect is added last, over both halves.
EdgeScene edgeScene(std::shared_ptr<UIVisualEffect> effect = UIBlurEffect::effectWithStyle(UIBlurEffectStyle::ExtraLight))
{
    EdgeScene s;
    s.root = std::make_shared<UIView>(CGRect::make(0, 0, 200, 100));
    s.root->setBackgroundColor(UIColor::blackColor());
    s.white = std::make_shared<UIView>(CGRect::make(100, 0, 100, 100));
    s.white->setBackgroundColor(UIColor::whiteColor());
    s.root->addSubview(s.white);
    s.effect = std::make_shared<UIVisualEffectView>(std::move(effect));
    s.effect->setFrame(CGRect::make(50, 0, 100, 100));
    s.root->addSubview(s.effect);
    return s;
}

// Red sits in bits 16 to 23: 0xFF3366CC gives 0x33, or 51. The blur scene is grey, so red alone
// tells the brightness.
int blurRedAt(const UIImagePtr& image, int x, int y) { return int((image->pixelAt(x, y) >> 16) & 0xFF); }

} // namespace

TEST(BackdropBlur, ABlurEffectSmearsTheEdgeBehindItAndLeavesTheRestSharp)
{
    auto s = edgeScene();
    auto image = ViewRenderer::snapshot(*s.root, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(blurRedAt(image, 20, 50), 0) << "left of the effect the backdrop stays";
    EXPECT_EQ(blurRedAt(image, 180, 50), 255) << "and right of it";
    EXPECT_LT(blurRedAt(image, 95, 50), blurRedAt(image, 100, 50));
    EXPECT_LT(blurRedAt(image, 100, 50), blurRedAt(image, 105, 50)) << "the edge turns into a slope";
    // Both points lie over black, so without a blur they would be equally bright.
    EXPECT_GT(blurRedAt(image, 90, 50), blurRedAt(image, 60, 50)) << "white reaches into the black side";
    EXPECT_LT(blurRedAt(image, 110, 50), blurRedAt(image, 140, 50)) << "and black into the white side";
    // This point is 40 from the edge, over black, so its brightness comes mostly from the tint.
    EXPECT_GT(blurRedAt(image, 60, 50), 150) << "the extra-light tint lies over it";
}

TEST(BackdropBlur, OnlyABlurEffectBlurs)
{
    struct Case {
        const char* name;
        std::shared_ptr<UIVisualEffect> effect;
    };
    const Case cases[] = {
        { "no effect", nullptr },
        { "an effect that is no blur", std::make_shared<UIVisualEffect>() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = edgeScene(c.effect);
        auto image = ViewRenderer::snapshot(*s.root, 1);
        ASSERT_TRUE(image);
        // Pixels 99 and 100 are neighbours on either side of the edge; a full jump from 0 to 255
        // means nothing was smeared.
        EXPECT_EQ(blurRedAt(image, 99, 50), 0);
        EXPECT_EQ(blurRedAt(image, 100, 50), 255);
    }
}

TEST(BackdropBlur, AKeptPictureBlursWhatChangedBehindOrAboveTheEffect)
{
    struct Case {
        const char* name;
        std::function<void(EdgeScene&)> change;
    };
    const Case cases[] = {
        { "the backdrop turns black", [](EdgeScene& s) { s.white->setBackgroundColor(UIColor::blackColor()); } },
        { "the backdrop shifts", [](EdgeScene& s) { s.white->setFrame(CGRect::make(80, 0, 120, 100)); } },
        { "a small spot changes beside the edge",
            [](EdgeScene& s) {
                auto spot = std::make_shared<UIView>(CGRect::make(96, 40, 4, 4));
                spot->setBackgroundColor(UIColor::redColor());
                // Index 1 is between the white view at 0 and the effect, so the spot lies behind
                // the effect.
                s.root->insertSubviewAtIndex(spot, 1);
            } },
        { "a label above the effect changes",
            [](EdgeScene& s) {
                auto above = std::make_shared<UIView>(CGRect::make(60, 40, 10, 10));
                above->setBackgroundColor(UIColor::blueColor());
                s.effect->contentView()->addSubview(above);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = edgeScene();
        // Has to come before the change, so that there is a kept picture that could be out of
        // date.
        ASSERT_TRUE(ViewRenderer::snapshot(*s.root, 1));
        c.change(s);
        s.root->layoutIfNeeded();
        // A part that was wrongly reused shows as a difference from the fresh picture.
        uikit_test::expectSamePictures(ViewRenderer::snapshot(*s.root, 1), uikit_test::freshPicture(*s.root));
    }
}
