/*
 * Checks the shadow that a transparent layer casts from the views it holds. Each test builds the
 * same white-on-white scene, renders it with ViewRenderer::snapshot at scale 1, so that points and
 * pixels coincide, and reads the red channel at chosen points. Red 255 means that no shadow shows
 * there, and lower values mean a darker one. The last test works differently: it snapshots,
 * changes the scene, snapshots again and compares the result with a picture made afresh, so a
 * stale patch of shadow would show as a difference.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CALayerEffects.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIView.h"
#include "tests/platform/uikit/KeptPictureChecks.h"

namespace {

// A white 160 x 120 screen holding a transparent, full-size holder with a
// shadow (black, opacity 1, offset (0, 4), radius 8) and, inside it, an
// opaque white card at (50, 40, 60, 40) and a small one at (120, 10, 20, 20):
// white on white, so only a shadow can show where the cards are.
struct HolderScene {
    std::shared_ptr<UIView> root;
    std::shared_ptr<UIView> holder;
    std::shared_ptr<UIView> card;
    std::shared_ptr<UIView> corner;
};

// The shadow is set on the holder, which has no background of its own, so whatever falls on the
// white root must come from the two cards. Every call builds new views, so a change made by one
// case can't reach the next.
HolderScene holderScene()
{
    HolderScene s;
    s.root = std::make_shared<UIView>(CGRect::make(0, 0, 160, 120));
    s.root->setBackgroundColor(UIColor::whiteColor());
    s.holder = std::make_shared<UIView>(CGRect::make(0, 0, 160, 120));
    s.holder->layer()->setShadowColor(UIColor::blackColor());
    s.holder->layer()->setShadowOpacity(1);
    s.holder->layer()->setShadowOffset({ 0, 4 });
    s.holder->layer()->setShadowRadius(8);
    s.card = std::make_shared<UIView>(CGRect::make(50, 40, 60, 40));
    s.card->setBackgroundColor(UIColor::whiteColor());
    s.holder->addSubview(s.card);
    s.corner = std::make_shared<UIView>(CGRect::make(120, 10, 20, 20));
    s.corner->setBackgroundColor(UIColor::whiteColor());
    s.holder->addSubview(s.corner);
    s.root->addSubview(s.holder);
    return s;
}

// Red sits in bits 16 to 23 of the pixel. One channel is enough here because the scene holds just
// white, black shadow and the greys between them.
int shadowRedAt(const UIImagePtr& image, int x, int y) { return int((image->pixelAt(x, y) >> 16) & 0xFF); }

using uikit_test::expectSamePictures;
using uikit_test::freshPicture;

} // namespace

TEST(CompositeShadow, ATransparentLayerCastsItsShadowFromWhatItHolds)
{
    auto s = holderScene();
    auto image = ViewRenderer::snapshot(*s.root, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(shadowRedAt(image, 80, 60), 255) << "the card paints over its own shadow";
    // The card ends at y 80 and its silhouette, moved down by 4, at y 84, so row 83 lies below the
    // card but still inside the silhouette.
    EXPECT_LT(shadowRedAt(image, 80, 83), 200) << "just below the card the shadow is dark";
    // Both points are 3 below or above the card, yet row 37 is 7 above the silhouette's top at 44.
    EXPECT_LT(shadowRedAt(image, 80, 83), shadowRedAt(image, 80, 37)) << "the offset pushes it down";
    EXPECT_LT(shadowRedAt(image, 112, 60), 255) << "beside the card it fades";
    EXPECT_GT(shadowRedAt(image, 112, 60), shadowRedAt(image, 80, 83));
    // Row 110 is 26 below the silhouette's end at 84, well beyond the radius of 8.
    EXPECT_EQ(shadowRedAt(image, 80, 110), 255) << "past the radius nothing falls";
    EXPECT_EQ(shadowRedAt(image, 10, 10), 255) << "the holder's empty space casts nothing";
}

TEST(CompositeShadow, CastsNothingWithoutStrengthOrColourAndLessThroughATranslucentCard)
{
    struct Case {
        const char* name;
        std::function<void(HolderScene&)> change;
        bool casts;
    };
    const Case cases[] = {
        { "opacity 0", [](HolderScene& s) { s.holder->layer()->setShadowOpacity(0); }, false },
        { "no colour", [](HolderScene& s) { s.holder->layer()->setShadowColor(nullptr); }, false },
        { "a clear colour", [](HolderScene& s) { s.holder->layer()->setShadowColor(UIColor::clearColor()); }, false },
        { "a hidden card", [](HolderScene& s) { s.card->setHidden(true); }, false },
        { "a translucent card", [](HolderScene& s) { s.card->setBackgroundColor(UIColor::colorWithWhite(1, 0.3)); },
            true },
    };
    // The opaque card's value is the yardstick for the translucent case. The temporary scene lives
    // until the end of this full expression, so its root stays valid during the snapshot.
    const int full = shadowRedAt(ViewRenderer::snapshot(*holderScene().root, 1), 80, 83);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = holderScene();
        c.change(s);
        auto image = ViewRenderer::snapshot(*s.root, 1);
        ASSERT_TRUE(image);
        if (c.casts) {
            EXPECT_LT(shadowRedAt(image, 80, 83), 255);
            EXPECT_GT(shadowRedAt(image, 80, 83), full) << "a fainter card casts a fainter shadow";
        } else {
            // The small card still shows in the hidden card case, but it is too far from this
            // point to darken it.
            EXPECT_EQ(shadowRedAt(image, 80, 83), 255);
        }
    }
}

TEST(CompositeShadow, AShadowPathCastsInsteadOfTheContent)
{
    auto s = holderScene();
    CALayerSetShadowPath(*s.holder->layer(), UIBezierPath::bezierPathWithRect(CGRect::make(10, 10, 20, 20)));
    auto image = ViewRenderer::snapshot(*s.root, 1);
    ASSERT_TRUE(image);
    // The path's silhouette, moved down by 4, covers y 14 to 34, so (20, 24) is its centre, where
    // the shadow is strongest.
    EXPECT_LT(shadowRedAt(image, 20, 24), 128) << "under the path";
    EXPECT_EQ(shadowRedAt(image, 80, 83), 255) << "the card no longer casts";
}

TEST(CompositeShadow, AKeptPictureRepaintsTheShadowWhereTheCastChanges)
{
    struct Case {
        const char* name;
        std::function<void(HolderScene&)> change;
    };
    const Case cases[] = {
        { "the card moves", [](HolderScene& s) { s.card->setFrame(CGRect::make(20, 10, 30, 30)); } },
        { "the card goes", [](HolderScene& s) { s.card->removeFromSuperview(); } },
        { "a second card comes",
            [](HolderScene& s) {
                auto more = std::make_shared<UIView>(CGRect::make(120, 80, 20, 20));
                more->setBackgroundColor(UIColor::whiteColor());
                s.holder->addSubview(more);
            } },
        { "a card fades where the holder's box stays",
            [](HolderScene& s) { s.card->setBackgroundColor(UIColor::colorWithWhite(1, 0.3)); } },
        { "the small card shrinks inside it",
            [](HolderScene& s) { s.corner->setFrame(CGRect::make(125, 15, 10, 10)); } },
        { "the shadow grows", [](HolderScene& s) { s.holder->layer()->setShadowRadius(16); } },
        { "the holder moves", [](HolderScene& s) { s.holder->setFrame(CGRect::make(-20, -20, 160, 120)); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = holderScene();
        // This snapshot must come before the change, so that the later one follows a picture
        // already drawn of the old shadow.
        ASSERT_TRUE(ViewRenderer::snapshot(*s.root, 1));
        c.change(s);
        s.root->layoutIfNeeded();
        expectSamePictures(ViewRenderer::snapshot(*s.root, 1), freshPicture(*s.root));
    }
}
