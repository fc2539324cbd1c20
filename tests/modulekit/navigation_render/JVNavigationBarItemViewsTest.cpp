/*
 * Builds bar item views directly, without a navigation controller, and checks how they look,
 * measure and take touches. One half turns items into JVNavigationBarCustomButton objects and
 * compares title, tint, size, images and traits with the item's settings. The other half passes
 * views with edges and offsets to JVNavigationBarItemContainer and checks the resulting frames and
 * hit tests. Much of the work happens while the button or container is being built, so items are
 * fully set up before that call.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "modulekit/navigation/render/JVNavigationBarCustomButton.h"
#include "modulekit/navigation/render/JVNavigationBarItemContainer.h"
#include "modulekit/navigation/render/JVUIBarButtonItem.h"
#include "tests/modulekit/navigation_render/NavigationRenderTestSupport.h"

using namespace navrender_test;

namespace {

UIImagePtr square(double side) { return UIImage::imageWithColor(UIColor::blackColor(), { side, side }); }

// Gives the normal, select and disable looks different titles and tints, so a wrong look shows in
// both. There is no separate highlighted look, because the highlighted state borrows the select
// one.
JVNavigationBarItemPtr threeLooks()
{
    auto item = JVNavigationBarItem::itemWithTitle("Edit");
    item->setSelectTitle("Editing");
    item->setDisableTitle("Off");
    item->setNormalTintColor(UIColor::blueColor());
    item->setSelectTintColor(UIColor::redColor());
    item->setDisableTintColor(UIColor::grayColor());
    return item;
}

std::shared_ptr<UIView> box(double w, double h) { return std::make_shared<UIView>(CGRect::make(0, 0, w, h)); }

// Wraps a view in a bar button item with its own left and right spacing, the form in which the
// container receives its views.
std::shared_ptr<JVUIBarButtonItem> spaced(const std::shared_ptr<UIView>& v, double left, double right)
{
    auto item = std::make_shared<JVUIBarButtonItem>(v);
    item->setJv_leftEdge(left);
    item->setJv_rightEdge(right);
    return item;
}

} // namespace

TEST(NavigationBarCustomButton, EachStatusShowsItsLookAndTint)
{
    struct Case {
        unsigned status;
        std::string title;
        UIColorPtr tint;
        bool enabled;
        bool highlighted;
    };
    // Highlighted and selected expect the same look and both report highlighted. Only the disabled
    // status turns the control off.
    const Case cases[] = {
        { UIControlStateNormal, "Edit", UIColor::blueColor(), true, false },
        { UIControlStateHighlighted, "Editing", UIColor::redColor(), true, true },
        { UIControlStateSelected, "Editing", UIColor::redColor(), true, true },
        { UIControlStateDisabled, "Off", UIColor::grayColor(), false, false },
    };
    for (const auto& c : cases) {
        auto item = threeLooks();
        // The status is set before the button is built, so this loop covers the starting look.
        // Changes on a living button are covered after it.
        item->setStatus(c.status);
        auto button = JVNavigationBarCustomButton::buttonWithBarItem(item);
        ASSERT_TRUE(button) << c.status;
        EXPECT_EQ(button->currentTitle().value_or(""), c.title) << c.status;
        EXPECT_TRUE(UIColorEqual(button->tintColor(), c.tint)) << c.status;
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.status;
        EXPECT_EQ(button->isHighlighted(), c.highlighted) << c.status;
        EXPECT_EQ(button->barItem(), item);
    }

    // The look follows the control's state as it changes.
    auto button = JVNavigationBarCustomButton::buttonWithBarItem(threeLooks());
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle().value_or(""), "Editing");
    EXPECT_TRUE(UIColorEqual(button->tintColor(), UIColor::redColor()));
    button->setHighlighted(false);
    button->setEnabled(false);
    EXPECT_EQ(button->currentTitle().value_or(""), "Off");
    EXPECT_TRUE(UIColorEqual(button->tintColor(), UIColor::grayColor()));
    // The highlight was removed earlier, so enabling the button again leads back to the normal
    // tint and not to the select one.
    button->setEnabled(true);
    EXPECT_TRUE(UIColorEqual(button->tintColor(), UIColor::blueColor()));

    // Without a select tint, the normal tint at 0.6 stands in.
    auto plain = JVNavigationBarItem::itemWithTitle("Go");
    plain->setNormalTintColor(UIColor::blueColor());
    auto goButton = JVNavigationBarCustomButton::buttonWithBarItem(plain);
    goButton->setHighlighted(true);
    EXPECT_TRUE(UIColorEqual(goButton->tintColor(), UIColor::blueColor()->colorWithAlphaComponent(0.6)));
}

TEST(NavigationBarCustomButton, OnlyItemsWithSomethingToShowGetAButton)
{
    EXPECT_FALSE(JVNavigationBarCustomButton::buttonWithBarItem(nullptr));
    EXPECT_FALSE(JVNavigationBarCustomButton::buttonWithBarItem(std::make_shared<JVNavigationBarItem>()));
    // An eraser item yields no button, just like a null item or one with nothing set.
    EXPECT_FALSE(JVNavigationBarCustomButton::buttonWithBarItem(JVNavigationBarItem::eraserItem()));
    auto disabledOnly = std::make_shared<JVNavigationBarItem>();
    // An image for the disabled state alone is enough to get a button, even though the item's
    // normal look is empty.
    disabledOnly->setDisableImage(square(10));
    EXPECT_TRUE(JVNavigationBarCustomButton::buttonWithBarItem(disabledOnly));
    EXPECT_TRUE(JVNavigationBarCustomButton::buttonWithBarItem(JVNavigationBarItem::itemWithCustomView(box(10, 10))));
}

TEST(NavigationBarCustomButton, SizeFitsContentUnlessFixedAndTheDecorationSitsAtItsFraction)
{
    struct Case {
        CGSize size;
        bool fits;
    };
    // A size is fixed only if both sides hold real values. Zero by zero fits the content, and one
    // side of DBL_MAX or DBL_MIN discards the other as well: { DBL_MAX, 30 } ends as 24 by 24, not
    // as a height of 30.
    const Case cases[] = {
        { { 0, 0 }, true }, { { 30, 30 }, false }, { { DBL_MAX, 30 }, true }, { { 30, DBL_MIN }, true }, { { 50, 20 }, false },
    };
    for (const auto& c : cases) {
        auto item = JVNavigationBarItem::itemWithImage(square(24));
        item->setSize(c.size);
        auto button = JVNavigationBarCustomButton::buttonWithBarItem(item);
        if (c.fits)
            EXPECT_EQ(button->frame().size, (CGSize { 24, 24 })) << c.size.width << "x" << c.size.height;
        else
            EXPECT_EQ(button->frame(), CGRect::make(0, 0, c.size.width, c.size.height));
    }

    auto item = JVNavigationBarItem::itemWithImage(square(24));
    auto dot = box(6, 6);
    item->setDecorateView(dot);
    auto button = JVNavigationBarCustomButton::buttonWithBarItem(item);
    // No location was set, so the default applies: the full width and none of the height. For a
    // 24-point button that is (24, 0), the top right corner.
    EXPECT_EQ(dot->center(), (CGPoint { 24, 0 }));
    EXPECT_EQ(dot->superviewPointer(), button.get());

    auto odd = JVNavigationBarItem::itemWithImage(square(25));
    auto badge = box(4, 4);
    odd->setDecorateView(badge);
    odd->setDecorateLocation({ 0.5, 0.5 });
    // Building the button places the decoration, so the returned button is not needed. The badge
    // stays readable through the test's own pointer.
    JVNavigationBarCustomButton::buttonWithBarItem(odd);
    EXPECT_EQ(badge->center(), (CGPoint { 13, 13 })) << "12.5 rounds away from zero";
}

TEST(NavigationBarCustomButton, BackgroundsImagesAlphaAndTraitsFollowTheItem)
{
    auto item = JVNavigationBarItem::itemWithTitle("Save");
    item->setDisableBackgroundColor(UIColor::redColor());
    item->setSelectBackgroundColor(UIColor::greenColor());
    auto button = JVNavigationBarCustomButton::buttonWithBarItem(item);
    EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal), nullptr);
    auto disabled = button->backgroundImageForState(UIControlStateDisabled);
    ASSERT_TRUE(disabled);
    // Pixels read as alpha, red, green, blue, so this is opaque red. The image must be resizable
    // to stretch over a button of any size.
    EXPECT_EQ(disabled->pixelAt(0, 0), 0xFFFF0000u);
    EXPECT_TRUE(disabled->isResizable());
    auto selected = button->backgroundImageForState(UIControlStateSelected);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->pixelAt(0, 0), 0xFF00FF00u);
    EXPECT_EQ(button->backgroundImageForState(UIControlStateHighlighted), nullptr) << "the select background is the selected state's";

    // Images follow the tint unless the item keeps their own colours.
    auto tinted = JVNavigationBarItem::itemWithImage(square(10));
    tinted->setNormalTintColor(UIColor::blueColor());
    EXPECT_EQ(JVNavigationBarCustomButton::buttonWithBarItem(tinted)->imageForState(UIControlStateNormal)->renderingMode(),
        UIImageRenderingMode::AlwaysTemplate);
    // The item's explicit rendering mode wins over the tint. The untinted item below keeps its
    // original colours without being told to.
    tinted->setRenderingMode(UIImageRenderingMode::AlwaysOriginal);
    EXPECT_EQ(JVNavigationBarCustomButton::buttonWithBarItem(tinted)->imageForState(UIControlStateNormal)->renderingMode(),
        UIImageRenderingMode::AlwaysOriginal);
    auto untinted = JVNavigationBarItem::itemWithImage(square(10));
    EXPECT_EQ(JVNavigationBarCustomButton::buttonWithBarItem(untinted)->imageForState(UIControlStateNormal)->renderingMode(),
        UIImageRenderingMode::AlwaysOriginal);

    auto gone = JVNavigationBarItem::itemWithTitle("Gone");
    gone->setAlpha(0);
    // An alpha of zero hides the button altogether, while a partial alpha such as 0.5 is passed on
    // and leaves it visible.
    EXPECT_TRUE(JVNavigationBarCustomButton::buttonWithBarItem(gone)->isHidden());
    auto faint = JVNavigationBarItem::itemWithTitle("Faint");
    faint->setAlpha(0.5);
    auto faintButton = JVNavigationBarCustomButton::buttonWithBarItem(faint);
    EXPECT_FALSE(faintButton->isHidden());
    EXPECT_DOUBLE_EQ(faintButton->alpha(), 0.5);

    // Each case holds a factory instead of an item, so items needing extra setup can be built
    // inside the table.
    struct TraitCase {
        std::function<JVNavigationBarItemPtr()> make;
        std::uint64_t traits;
    };
    // The default trait depends on the kind of item: a tappable title is a button, an image with
    // interaction off is an image, and a centre title is static text. A trait set on the item
    // overrides the default, as the header case shows.
    const TraitCase traitCases[] = {
        { [] { return JVNavigationBarItem::itemWithTitle("Tap"); }, JVAccessibilityTraitButton },
        { [] {
             auto i = JVNavigationBarItem::itemWithImage(square(10));
             i->setUserInteractionEnabled(false);
             return i;
         },
            JVAccessibilityTraitImage },
        { [] { return JVNavigationBarItem::centerItem("Title"); }, JVAccessibilityTraitStaticText },
        { [] {
             auto i = JVNavigationBarItem::centerItem("Title");
             i->setAccessibilityTraits(JVAccessibilityTraitHeader);
             return i;
         },
            JVAccessibilityTraitHeader },
    };
    for (std::size_t k = 0; k < std::size(traitCases); ++k) {
        auto b = JVNavigationBarCustomButton::buttonWithBarItem(traitCases[k].make());
        EXPECT_EQ(b->accessibilityTraits(), traitCases[k].traits) << "case " << k;
        // In this table only the button trait goes with a view that takes touches, so centre
        // titles must report interaction as off, with or without their own trait.
        EXPECT_EQ(b->isUserInteractionEnabled(), traitCases[k].traits == JVAccessibilityTraitButton) << "case " << k;
    }
}

TEST(NavigationBarItemContainer, GroupsDropTheirOuterEdgeAndKeepTheInnerOnes)
{
    auto a = box(20, 20), b = box(30, 24);
    // The first view's left edge is dropped, so it starts at 0. The second starts at 20 + 8 + 8 =
    // 36, and the group ends at 36 + 30 + 8 = 74. Views are centred in a height of 44: (44 - 20) /
    // 2 = 12 and (44 - 24) / 2 = 10.
    auto left = JVNavigationBarItemContainer::containerWithItems({ spaced(a, 8, 8), spaced(b, 8, 8) }, 1);
    EXPECT_EQ(a->frame(), CGRect::make(0, 12, 20, 20));
    EXPECT_EQ(b->frame(), CGRect::make(36, 10, 30, 24)) << "first width + 16";
    EXPECT_EQ(left->frame(), CGRect::make(0, 0, 74, 44)) << "up to the second's right side + 8";
    EXPECT_EQ(left->contentSize(), (CGSize { 74, 44 }));
    EXPECT_EQ(left->intrinsicContentSize(), (CGSize { 74, 44 }));

    auto c = box(20, 20), d = box(30, 24);
    // Mirrored for alignment 2: the first left edge is kept, so the views start at 8 and at 8 + 20
    // + 8 + 8 = 44. The last right edge is dropped, which makes the width 44 + 30 = 74 again.
    auto right = JVNavigationBarItemContainer::containerWithItems({ spaced(c, 8, 8), spaced(d, 8, 8) }, 2);
    EXPECT_EQ(c->frame().minX(), 8);
    EXPECT_EQ(d->frame().minX(), 44);
    EXPECT_EQ(right->frame().width(), d->frame().maxX()) << "the right group ends at its last view";

    // Offsets shift a view after layout, rounded half away from zero.
    auto e = box(10, 10);
    auto shifted = spaced(e, 0, 0);
    // Layout puts the view at (0, 17), since (44 - 10) / 2 = 17. Adding the offset gives (2.5,
    // 13.5), which rounds to (3, 14).
    shifted->setJv_offset({ 2.5, -3.5 });
    JVNavigationBarItemContainer::containerWithItems({ shifted }, 1);
    EXPECT_EQ(e->frame().origin, (CGPoint { 3, 14 })) << "13.5 rounds to 14";
}

TEST(NavigationBarItemContainer, TakesTouchesOnlyOnItsItemsIncludingTheirExtendedAreas)
{
    auto a = std::make_shared<UIButton>(CGRect::make(0, 0, 20, 20));
    auto b = std::make_shared<UIButton>(CGRect::make(0, 0, 20, 20));
    // The first button spans 0 to 20 and its right edge of 30 pushes the second to 50 to 70. That
    // leaves a wide gap to probe at x = 35.
    auto container = JVNavigationBarItemContainer::containerWithItems({ spaced(a, 0, 30), spaced(b, 0, 0) }, 1);
    ASSERT_EQ(b->frame().minX(), 50);
    EXPECT_EQ(container->hitTest({ 10, 22 }, nullptr), a);
    EXPECT_EQ(container->hitTest({ 60, 22 }, nullptr), b);
    EXPECT_EQ(container->hitTest({ 35, 22 }, nullptr), nullptr) << "the space between is not the container's";

    // The second button now takes touches from 40 to 80. A point at 45 was part of the gap and now
    // belongs to it, while 82 lies beyond the extension.
    setJv_hitExtend(*b, { 10, 10, 10, 10 });
    EXPECT_TRUE(container->pointInside({ 45, 22 }, nullptr));
    EXPECT_EQ(container->hitTest({ 45, 22 }, nullptr), b);
    EXPECT_FALSE(container->pointInside({ 82, 22 }, nullptr));
}
