/*
 * Follows an item from its factories through merging with an appearance, conversion from a system
 * bar button, copying and running its action. An unset field is an empty optional or a null
 * pointer, so 0 and zero insets are real values, and a merge writes just the fields that are still
 * unset. The select tint is special: when unset, it is worked out from the normal tint on each
 * read. Many expectations below follow from these two rules.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarItemAppearance.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "platform/uikit/controllers/UIBarButtonItem.h"
#include "tests/modulekit/navigation/NavigationTestSupport.h"
#include "tests/support/AppResources.h"
#include "tests/support/ScopedLanguage.h"

namespace {

using JVNavigationBarItemTest = navtest::Fixture;

// Records which item its action received, so that a test can tell a copy from the original by tag.
class Target : public NSObject {
public:
    void tapped(JVNavigationBarItem& item) { lastTag = item.tag(), ++taps; }
    // Differs from 0, the tag of an item that was never given one, so a tap by an untagged item
    // would still show.
    long lastTag { -1 };
    int taps { 0 };
};

TEST_F(JVNavigationBarItemTest, NewItemStartsWithEverythingUnsetButItsVisibleDefaults)
{
    auto item = JVNavigationBarItem::itemWithTitle("Edit");
    EXPECT_EQ(item->normalTitle(), "Edit");
    EXPECT_DOUBLE_EQ(item->alpha(), 1.0);
    EXPECT_EQ(item->titleBreakMode(), NSLineBreakMode::ByTruncatingTail);
    EXPECT_EQ(item->decorateLocation().x, 1.0);
    EXPECT_EQ(item->decorateLocation().y, 0.0);
    EXPECT_TRUE(item->userInteractionEnabled());
    // Empty rather than 0, which is what lets a later merge supply the edge of the bar position.
    EXPECT_FALSE(item->leftEdge().has_value());
    EXPECT_FALSE(item->rightEdge().has_value());
    EXPECT_FALSE(item->contentInsets().has_value());
    EXPECT_FALSE(item->hitExtend().has_value());
    EXPECT_TRUE(item->isAccessibilityElement());
    EXPECT_FALSE(item->isEraserItem());
    EXPECT_EQ(item->status(), 0u);
    EXPECT_EQ(item->renderingMode(), UIImageRenderingMode::Automatic);

    auto untitled = JVNavigationBarItem::itemWithTitle(std::nullopt);
    ASSERT_NE(untitled, nullptr) << "a nil title still makes an item";
    EXPECT_FALSE(untitled->normalTitle().has_value());
}

TEST_F(JVNavigationBarItemTest, FactoriesRefuseWhatCannotBeAnItem)
{
    EXPECT_EQ(JVNavigationBarItem::itemWithCustomView(nullptr), nullptr);
    EXPECT_EQ(JVNavigationBarItem::itemWithUIBarButtonItem(nullptr), nullptr);
    // A null block is refused up front, unlike an empty one, which gives a fresh item.
    EXPECT_EQ(JVNavigationBarItem::itemWithMaker(nullptr), nullptr);
    auto view = std::make_shared<UIView>();
    EXPECT_EQ(JVNavigationBarItem::itemWithCustomView(view)->customView(), view);
    auto image = UIImage::imageWithColor(UIColor::redColor());
    EXPECT_EQ(JVNavigationBarItem::itemWithImage(image)->normalImage(), image);
}

TEST_F(JVNavigationBarItemTest, SelectTintFallsBackToTheNormalTintAtSixtyPercent)
{
    auto item = JVNavigationBarItem::itemWithTitle("A");
    EXPECT_EQ(item->selectTintColor(), nullptr) << "neither tint set";
    // With 0.2, 0.4, 0.6 as the normal tint, the select tint keeps those components and takes
    // alpha 0.6.
    item->setNormalTintColor(UIColor::colorWithRed(0.2, 0.4, 0.6));
    auto select = item->selectTintColor();
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->isEqual(*UIColor::colorWithRed(0.2, 0.4, 0.6, 0.6)));
    // An explicit select tint takes precedence over the derived one and is returned as the same
    // object.
    item->setSelectTintColor(UIColor::greenColor());
    EXPECT_EQ(item->selectTintColor(), UIColor::greenColor());
}

TEST_F(JVNavigationBarItemTest, MergeFillsOnlyWhatTheItemLeftUnset)
{
    // Shared by all cases below. Its normal tint is left at the default, and the fields set here
    // have values that differ from the defaults, so a merged value is recognisable.
    JVNavigationBarItemAppearance appearance;
    appearance.setLeftEdge(12);
    appearance.setRightEdge(4);
    appearance.setHitExtend(UIEdgeInsetsMake(1, 2, 3, 4));
    // Blue is the telltale: a select tint wrongly taken from the appearance would show up as blue
    // in the two tint cases.
    appearance.setSelectTintColor(UIColor::blueColor());
    NSTextAttributes attrs;
    attrs.foregroundColor = UIColor::redColor();
    appearance.setNormalTitleAttribute(attrs);

    // `prepare` sets fields before the merge and `check` looks at the result after it.
    struct Case {
        const char* name;
        std::function<void(JVNavigationBarItem&)> prepare;
        std::function<void(const JVNavigationBarItem&)> check;
    };
    const std::vector<Case> cases {
        { "unset edges take the appearance's", [](JVNavigationBarItem&) {},
            [](const JVNavigationBarItem& i) {
                EXPECT_EQ(i.leftEdge(), 12.0);
                EXPECT_EQ(i.rightEdge(), 4.0);
                EXPECT_EQ(i.hitExtend(), UIEdgeInsetsMake(1, 2, 3, 4));
            } },
        { "a left edge of 0 is a value and stays", [](JVNavigationBarItem& i) { i.setLeftEdge(0.0); },
            [](const JVNavigationBarItem& i) {
                // Had the merge tested for zero instead of for an empty optional, this edge would
                // have become 12.
                EXPECT_EQ(i.leftEdge(), 0.0);
                EXPECT_EQ(i.rightEdge(), 4.0);
            } },
        { "a set hit extension is kept whole", [](JVNavigationBarItem& i) { i.setHitExtend(UIEdgeInsetsMake(5, 0, 0, 0)); },
            [](const JVNavigationBarItem& i) { EXPECT_EQ(i.hitExtend(), UIEdgeInsetsMake(5, 0, 0, 0)); } },
        { "a normal tint implies the select tint; the appearance's is not taken",
            [](JVNavigationBarItem& i) { i.setNormalTintColor(UIColor::blackColor()); },
            [](const JVNavigationBarItem& i) {
                ASSERT_NE(i.selectTintColor(), nullptr);
                // Black is white 0, so the derived select tint is white 0 at alpha 0.6. It already
                // reads as set when the merge looks at it, and the appearance's blue is passed
                // over.
                EXPECT_TRUE(i.selectTintColor()->isEqual(*UIColor::colorWithWhite(0, 0.6)));
            } },
        { "no tint at all: normal and select come from the appearance", [](JVNavigationBarItem&) {},
            [](const JVNavigationBarItem& i) {
                // The order inside the merge matters. The normal tint is filled first, after which
                // the select tint reads as that colour at 0.6; handling the select tint first
                // would have stored blue.
                EXPECT_TRUE(i.normalTintColor()->isEqual(*JVNavigationBarItemAppearance().normalTintColor()));
                EXPECT_TRUE(i.selectTintColor()->isEqual(*i.normalTintColor()->colorWithAlphaComponent(0.6)))
                    << "the normal tint taken in the first step implies the select tint";
            } },
        { "font and attributes fill in, content insets stay unset", [](JVNavigationBarItem&) {},
            [&](const JVNavigationBarItem& i) {
                ASSERT_NE(i.titleFont(), nullptr);
                EXPECT_EQ(i.titleFont()->pointSize(), 17);
                EXPECT_EQ(i.normalTitleAttribute(), attrs);
                EXPECT_FALSE(i.contentInsets().has_value());
                EXPECT_NE(i.disableTintColor(), nullptr);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new item for each case, since a merge fills fields for good and would leave nothing
        // unset for the next one.
        auto item = JVNavigationBarItem::itemWithTitle("X");
        c.prepare(*item);
        // The merge changes the item in place and returns a reference to that same item, not a
        // merged copy.
        EXPECT_EQ(&item->_mergeWithAppearance(appearance), item.get());
        c.check(*item);
    }
}

TEST_F(JVNavigationBarItemTest, ASecondMergeChangesOnlyWhatIsStillUnset)
{
    // `first` keeps its default right edge of 0. Merged, that 0 counts as set, so the 9 from
    // `second` comes too late, just as 30 cannot replace the 12 on the left.
    JVNavigationBarItemAppearance first, second;
    first.setLeftEdge(12);
    second.setLeftEdge(30);
    second.setRightEdge(9);
    auto item = JVNavigationBarItem::itemWithTitle("X");
    item->_mergeWithAppearance(first);
    item->_mergeWithAppearance(second);
    EXPECT_EQ(item->leftEdge(), 12.0);
    EXPECT_EQ(item->rightEdge(), 0.0) << "the first merge already filled the right edge";
}

TEST_F(JVNavigationBarItemTest, ConvertsASystemBarButtonItem)
{
    auto target = std::make_shared<Target>();
    int ran = 0;
    auto bar = std::make_shared<UIBarButtonItem>("Save", UIBarButtonItemStyle::Plain, [&](UIBarButtonItem&) { ++ran; });
    bar->setEnabled(false);
    bar->setTintColor(UIColor::redColor());
    bar->setTag(7);
    bar->setAccessibilityIdentifier("save");
    // Three different kern values let the checks tell which state's attributes ended up in which
    // field of the item.
    NSTextAttributes normal, highlighted, disabled;
    normal.kern = 1;
    highlighted.kern = 2;
    disabled.kern = 3;
    bar->setTitleTextAttributes(normal, UIControlStateNormal);
    bar->setTitleTextAttributes(highlighted, UIControlStateHighlighted);
    bar->setTitleTextAttributes(disabled, UIControlStateDisabled);

    auto item = JVNavigationBarItem::itemWithUIBarButtonItem(bar);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->normalTitle(), "Save");
    EXPECT_EQ(item->status(), 2u) << "a disabled system item";
    EXPECT_EQ(item->normalTintColor(), UIColor::redColor());
    EXPECT_EQ(item->tag(), 7);
    EXPECT_EQ(item->accessibilityIdentifier(), "save");
    EXPECT_EQ(item->normalTitleAttribute(), normal);
    EXPECT_EQ(item->selectTitleAttribute(), highlighted) << "no selected attributes: the highlighted ones";
    EXPECT_EQ(item->disableTitleAttribute(), disabled);

    bar->setEnabled(true);
    // Watches the system item without owning it. After the reset, what keeps it alive is the
    // converted item, whose action has to go through it.
    std::weak_ptr<UIBarButtonItem> weakBar = bar;
    bar.reset();
    EXPECT_FALSE(weakBar.expired()) << "the item keeps the system item for its action";
    EXPECT_TRUE(item->respondsToAction());
    EXPECT_TRUE(item->performAction());
    EXPECT_EQ(ran, 1);

    // A null handler still converts to an item; the item just reports that it has no action.
    auto enabled = JVNavigationBarItem::itemWithUIBarButtonItem(std::make_shared<UIBarButtonItem>("Go", UIBarButtonItemStyle::Plain, nullptr));
    EXPECT_EQ(enabled->status(), 0u);
    EXPECT_FALSE(enabled->respondsToAction()) << "no action, nothing to run";

    auto view = std::make_shared<UIView>();
    // The other conversion path: a system item built around a view. Its tag of 3 is not taken over
    // and the item reads 0, while the accessibility identifier is.
    auto custom = std::make_shared<UIBarButtonItem>(view);
    custom->setTag(3);
    custom->setAccessibilityIdentifier("custom");
    auto fromCustom = JVNavigationBarItem::itemWithUIBarButtonItem(custom);
    EXPECT_EQ(fromCustom->customView(), view);
    EXPECT_EQ(fromCustom->tag(), 0) << "a custom view carries nothing else over";
    EXPECT_EQ(fromCustom->accessibilityIdentifier(), "custom") << "accessibility is copied in both cases";
}

TEST_F(JVNavigationBarItemTest, SpecialItems)
{
    auto eraser = JVNavigationBarItem::eraserItem();
    // The eraser is one shared instance, so changing a field on it would affect all its users.
    // backItem() builds a new object per call, which a caller can adjust freely.
    EXPECT_EQ(eraser, JVNavigationBarItem::eraserItem());
    EXPECT_TRUE(eraser->isEraserItem());
    EXPECT_FALSE(eraser->normalTitle().has_value());

    auto back = JVNavigationBarItem::backItem();
    EXPECT_NE(back, JVNavigationBarItem::backItem()) << "a new one each time";
    EXPECT_EQ(back->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
    // Found through the main bundle and image paths that the fixture points at the app's bundle
    // directory.
    ASSERT_NE(back->normalImage(), nullptr) << "the chevron from JVNavigationRes.bundle";
    EXPECT_EQ(back->normalImage()->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
    EXPECT_GT(back->normalImage()->size().width, 0);
    EXPECT_EQ(back->accessibilityLabel(), "Back");

    auto cancel = JVNavigationBarItem::cancelItem();
    // This edge is set on the item itself, so merging with a bar position's appearance leaves it
    // at 16.
    EXPECT_EQ(cancel->leftEdge(), 16.0);

    auto center = JVNavigationBarItem::centerItem("Rooms");
    EXPECT_EQ(center->normalTitle(), "Rooms");
    EXPECT_FALSE(center->userInteractionEnabled());
}

TEST_F(JVNavigationBarItemTest, CopyIsANewItemSharingViewsAndTarget)
{
    auto target = std::make_shared<Target>();
    auto item = JVNavigationBarItem::itemWithCustomView(std::make_shared<UIView>());
    item->setDecorateView(std::make_shared<UIView>());
    item->setTargetAction(target, &Target::tapped);
    item->setNormalTintColor(UIColor::blackColor());
    item->setLeftEdge(3.0);
    item->setAccessibilityHint("hint");
    // Set to false because new items start with true; a copy that skipped this field would be
    // caught.
    item->setIsAccessibilityElement(false);
    // The same view serves as custom view and bar view, so the checks below show that the copy
    // keeps the first role and drops the second.
    item->setBarItemView(item->customView());

    auto copy = item->copy();
    // Equality is identity here: equal content does not make two items equal, in either direction.
    EXPECT_FALSE(copy->isEqual(item)) << "a copy is another item";
    EXPECT_FALSE(item->isEqual(copy));
    EXPECT_TRUE(item->isEqual(item));
    EXPECT_EQ(copy->customView(), item->customView());
    EXPECT_EQ(copy->decorateView(), item->decorateView());
    EXPECT_EQ(copy->target(), target);
    EXPECT_EQ(copy->leftEdge(), 3.0);
    EXPECT_EQ(copy->accessibilityHint(), "hint");
    EXPECT_FALSE(copy->isAccessibilityElement());
    EXPECT_EQ(copy->barItemView(), nullptr) << "the bar's view stays with the original";
    ASSERT_NE(copy->selectTintColor(), nullptr);
    // Up to this point the copy's select tint was derived from black. Taking the normal tint away
    // exposes the stored field, which must be null; had copying stored the derived colour, it
    // would still be there.
    copy->setNormalTintColor(nullptr);
    EXPECT_EQ(copy->selectTintColor(), nullptr) << "the select tint is copied as set, not as derived";

    // Tags the copy alone. The target receiving 9 proves the action was handed the copy and not
    // the original, whose tag is still unset.
    copy->setTag(9);
    EXPECT_TRUE(copy->performAction());
    EXPECT_EQ(target->lastTag, 9) << "the action gets the tapped item";
    // Drops the last strong reference. Neither item keeps the target alive, and performAction()
    // then returns false instead of calling a destroyed object.
    target.reset();
    EXPECT_FALSE(copy->respondsToAction()) << "the target is held weakly";
    EXPECT_FALSE(copy->performAction());
}

} // namespace

TEST_F(JVNavigationBarItemTest, TheDefaultItemsReadInTheUsersLanguage)
{
    testsupport::ScopedAppResources resources;
    struct Case {
        const char* language;
        const char* cancel;
        const char* back;
    };
    for (auto c : { Case { "en-US", "Cancel", "Back" }, Case { "zh-Hans-CN", "取消", "返回" } }) {
        // Lives for one pass of the loop. The items are built inside its scope, so their texts
        // belong to this row's language: "zh-Hans-CN" gives 取消 for cancel.
        testsupport::ScopedLanguage shown(c.language);
        auto cancel = JVNavigationBarItem::cancelItem();
        EXPECT_EQ(cancel->normalTitle(), c.cancel) << c.language;
        EXPECT_EQ(cancel->accessibilityLabel(), c.cancel) << c.language;
        EXPECT_EQ(JVNavigationBarItem::backItem()->accessibilityLabel(), c.back) << c.language << ": what a screen reader says";
    }
}
