/*
 * Pins down what freshly built appearances report, then which appearance a navigation controller
 * resolves to. The tests on defaults work on local objects, so the edits they make stay out of the
 * shared appearance. The last two tests go through the shared instance and compare pointers,
 * because identity rather than equal content is what counts there.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/JVNavigationBarAppearance.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Both pointers must be non-null, so a getter that returns no colour fails the check instead of
// being dereferenced, and two missing colours do not pass as equal.
bool sameColor(const UIColorPtr& a, const UIColorPtr& b) { return a && b && a->isEqual(*b); }

TEST(JVNavigationBarAppearanceTest, ItemAppearanceDefaults)
{
    JVNavigationBarItemAppearance a;
    ASSERT_NE(a.titleFont(), nullptr);
    EXPECT_TRUE(a.titleFont()->isBold());
    EXPECT_EQ(a.titleFont()->pointSize(), 17);
    EXPECT_TRUE(sameColor(a.normalTintColor(), UIColor::colorWithHex(0x495054)));
    EXPECT_TRUE(sameColor(a.disableTintColor(), UIColor::colorWithHex(0x495054, 0.2)));
    // The select tint starts empty while the other two tints have values. An item merged with this
    // appearance therefore gets its select tint from the normal one.
    EXPECT_EQ(a.selectTintColor(), nullptr);
    EXPECT_EQ(a.leftEdge(), 0);
    EXPECT_EQ(a.rightEdge(), 0);
    EXPECT_EQ(a.hitExtend(), UIEdgeInsets {});
    EXPECT_FALSE(a.normalTitleAttribute().has_value());
}

TEST(JVNavigationBarAppearanceTest, PositionDefaultsAreMadeOnFirstReadAndRemadeAfterReset)
{
    JVNavigationBarAppearance a;
    // Holds getter and setter as member pointers, so a single loop body runs the same steps for
    // the four positions. `tint` is checked twice, opaque and at 0.2 alpha.
    struct Case {
        const char* name;
        JVNavigationBarItemAppearancePtr (JVNavigationBarAppearance::*get)() const;
        void (JVNavigationBarAppearance::*set)(JVNavigationBarItemAppearancePtr);
        CGFloat left, right;
        std::uint32_t tint;
    };
    const std::vector<Case> cases {
        { "back", &JVNavigationBarAppearance::naviBarBackItem, &JVNavigationBarAppearance::setNaviBarBackItem, 12, 4, 0x495054 },
        { "left", &JVNavigationBarAppearance::naviBarLeftItem, &JVNavigationBarAppearance::setNaviBarLeftItem, 8, 0, 0x495054 },
        { "centre", &JVNavigationBarAppearance::naviBarCenterItem, &JVNavigationBarAppearance::setNaviBarCenterItem, 4, 4, 0x22242C },
        { "right", &JVNavigationBarAppearance::naviBarRightItem, &JVNavigationBarAppearance::setNaviBarRightItem, 0, 8, 0x495054 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first read builds the default. The second must return the same pointer, or edits
        // made through the first one would be lost.
        auto first = (a.*c.get)();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ((a.*c.get)(), first) << "kept once made";
        EXPECT_EQ(first->leftEdge(), c.left);
        EXPECT_EQ(first->rightEdge(), c.right);
        EXPECT_TRUE(sameColor(first->normalTintColor(), UIColor::colorWithHex(c.tint)));
        EXPECT_TRUE(sameColor(first->disableTintColor(), UIColor::colorWithHex(c.tint, 0.2)));
        EXPECT_EQ(first->titleFont()->pointSize(), 17);
        // Marks the old object, so that a default rebuilt after null can be told from it: for
        // "back" the edge must read 12 again, not 99. `first` stays alive meanwhile, which keeps
        // the new object from landing at the same address.
        first->setLeftEdge(99);
        (a.*c.set)(nullptr);
        auto fresh = (a.*c.get)();
        EXPECT_NE(fresh, first);
        EXPECT_EQ(fresh->leftEdge(), c.left) << "a fresh default after null";
        // A caller's own item comes back as the same pointer, not as a copy of its values.
        auto mine = std::make_shared<JVNavigationBarItemAppearance>();
        (a.*c.set)(mine);
        EXPECT_EQ((a.*c.get)(), mine);
    }
}

TEST(JVNavigationBarAppearanceTest, BarDefaults)
{
    JVNavigationBarAppearance a;
    EXPECT_EQ(a.leftEdgeForFirstLeftItem(), 16);
    EXPECT_EQ(a.rightEdgeForLastRightItem(), 16);
    EXPECT_FALSE(a.naviBarHidden());
    EXPECT_EQ(a.naviBarAlpha(), 1);
    EXPECT_TRUE(a.naviBarUseAlphaInsteadHidden());
    EXPECT_EQ(a.naviBarBlurAlpha(), 0);
    EXPECT_EQ(a.naviBarBackgroundAlpha(), 1);
    EXPECT_EQ(a.naviBarSeparatorAlpha(), 1);
    EXPECT_TRUE(a.naviBarTransform().isIdentity());
    EXPECT_TRUE(sameColor(a.naviBarBackgroundColor(), UIColor::whiteColor()));
    EXPECT_EQ(a.naviBarBackgroundImage(), nullptr);
    EXPECT_EQ(a.naviBarBackgroundLayer(), nullptr);
    // The 0.4 belongs to the colour itself and is separate from the separator alpha, which is 1.
    EXPECT_TRUE(sameColor(a.naviBarSeparatorColor(), UIColor::lightGrayColor()->colorWithAlphaComponent(0.4)));
    EXPECT_EQ(a.naviBarPopGestureType(), 1u);
    EXPECT_FALSE(a.naviBarHitThrough());
    EXPECT_EQ(a.statusBarStyle(), UIStatusBarStyle::Default);
    EXPECT_FALSE(a.statusBarHidden());
    EXPECT_EQ(a.statusBarAnimation(), UIStatusBarAnimation::None);
}

TEST(JVNavigationBarAppearanceTest, OneSharedAppearance)
{
    EXPECT_EQ(JVNavigationBarAppearance::shareAppearance(), JVNavigationBarAppearance::appearance());
    // Needed beside the comparison above, since two null pointers would also be equal.
    EXPECT_NE(JVNavigationBarAppearance::shareAppearance(), nullptr);
}

TEST(JVNavigationBarAppearanceTest, ANavigationControllerUsesItsOwnAppearanceOrTheSharedOne)
{
    UINavigationController nav;
    auto shared = JVNavigationBarAppearance::shareAppearance();
    EXPECT_EQ(jv_naviApperance(nav), shared);
    // The two getters differ here: one falls back to the shared appearance, the other reports null
    // when nothing was stored on the controller.
    EXPECT_EQ(jv_naviOwnApperance(nav), nullptr);

    auto own = std::make_shared<JVNavigationBarAppearance>();
    setJv_naviApperance(nav, own);
    EXPECT_EQ(jv_naviApperance(nav), own);
    EXPECT_EQ(jv_naviOwnApperance(nav), own);

    // An own appearance is still stored at this point, so the null that follows shows it was
    // removed.
    setJv_naviApperance(nav, shared);
    EXPECT_EQ(jv_naviOwnApperance(nav), nullptr) << "storing the shared one leaves none of its own";
    // Stores an own appearance again first; without it the reset to null would start from a
    // controller that already has none.
    setJv_naviApperance(nav, own);
    setJv_naviApperance(nav, nullptr);
    EXPECT_EQ(jv_naviApperance(nav), shared);
}

} // namespace
