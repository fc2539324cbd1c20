/*
 * Checks the view tree on small hand-built hierarchies: sibling order and its mirror in the
 * layers, geometry and point conversion, hit testing, autoresizing, layout passes, window
 * announcements, tint and creation by class name. The view helper makes plain views whose
 * identifiers let a result be compared as a string. LayoutCountingView and MarkingView stand in
 * where the number of layouts matters. Those counts build up over a test, so its steps depend on
 * the ones before. Layout is mostly driven by hand with layoutIfNeeded on the root, and in one
 * case by running the main queue.
 */
#include <gtest/gtest.h>

#include "tests/platform/uikit/GeometryPrinters.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// The identifier serves as the view's name in the checks: the order test joins identifiers into a
// string and the hit tests compare them.
std::shared_ptr<UIView> view(double x, double y, double w, double h, const char* id = "")
{
    auto v = std::make_shared<UIView>(CGRectMake(x, y, w, h));
    v->setAccessibilityIdentifier(id);
    return v;
}

// Counts its layouts and logs the window it finds itself in at each announcement, so a nullptr
// entry in windows stands for having left one. The pointers are plain and are there for comparing.
class LayoutCountingView : public UIView {
public:
    using UIView::UIView;
    void layoutSubviews() override { ++layouts; }
    void didMoveToWindow() override { windows.push_back(window()); }
    int layouts { 0 };
    std::vector<UIWindow*> windows;
};

} // namespace

TEST(UIView, HierarchyOrderMatchesTheLayerTree)
{
    auto root = view(0, 0, 100, 100);
    auto a = view(0, 0, 10, 10, "a"), b = view(0, 0, 10, 10, "b"), c = view(0, 0, 10, 10, "c");
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubviewAtIndex(c, 0);
    auto order = [&] {
        std::string s;
        for (auto& v : root->subviews())
            s += v->accessibilityIdentifier();
        return s;
    };
    // Walks the sublayers and finds the subview that owns each, so the string follows the layers'
    // order. Comparing it with order() shows whether the two lists have drifted apart.
    auto layerOrder = [&] {
        std::string s;
        for (auto& l : root->layer()->sublayers())
            for (auto& v : root->subviews())
                if (v->layer() == l)
                    s += v->accessibilityIdentifier();
        return s;
    };
    EXPECT_EQ(order(), "cab");
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(order(), "abc");
    root->sendSubviewToBack(b.get());
    EXPECT_EQ(order(), "bac");
    // b is a subview already, so this moves it and adds no second entry: "bac" becomes "abc".
    root->insertSubview_aboveSubview(b, a.get());
    EXPECT_EQ(order(), "abc");
    EXPECT_EQ(layerOrder(), order());

    // Adding to another parent moves it.
    auto other = view(0, 0, 1, 1);
    other->addSubview(a);
    EXPECT_EQ(order(), "bc");
    EXPECT_EQ(a->superview(), other);
    EXPECT_EQ(a->layer()->superlayer(), other->layer().get());
    EXPECT_TRUE(a->isDescendantOfView(other.get()));
    EXPECT_FALSE(a->isDescendantOfView(root.get()));

    // A view cannot contain its own ancestor.
    a->addSubview(other);
    // a sits inside other, so taking other in would close a loop. The call leaves the tree as it
    // was.
    EXPECT_EQ(other->superview(), nullptr);

    c->setTag(7);
    EXPECT_EQ(root->viewWithTag(7), c);
    EXPECT_EQ(root->viewWithAccessibilityIdentifier("b"), b);
    c->removeFromSuperview();
    EXPECT_EQ(root->viewWithTag(7), nullptr);
}

TEST(UIView, FrameBoundsCenterAndTransform)
{
    auto v = view(10, 20, 100, 50);
    // The centre is the origin plus half the size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(v->center(), (CGPoint { 60, 45 }));
    EXPECT_EQ(v->bounds(), CGRectMake(0, 0, 100, 50));
    v->setTransform(CGAffineTransform::makeScale(2, 2));
    // Scaling works about the centre (60, 45), which stays put: the doubled box is 200 by 100, so
    // it starts at 60 - 100 = -40 and 45 - 50 = -5.
    EXPECT_EQ(v->frame(), CGRectMake(-40, -5, 200, 100)) << "the frame is the transformed box";
    EXPECT_EQ(v->bounds(), CGRectMake(0, 0, 100, 50)) << "bounds are untouched";
    v->setTransform(CGAffineTransform::identity());
    v->setBounds(CGRectMake(0, 0, 40, 40));
    // Half of the new 40 by 40 size is taken from the same centre: 60 - 20 = 40 and 45 - 20 = 25.
    EXPECT_EQ(v->frame(), CGRectMake(40, 25, 40, 40)) << "a bounds change keeps the centre";
}

TEST(UIView, HitTestingHonoursTransformsHiddenAndInteraction)
{
    auto root = view(0, 0, 300, 300, "root");
    auto card = view(100, 100, 100, 100, "card");
    auto button = view(10, 10, 30, 30, "button");
    auto overlap = view(150, 150, 100, 100, "overlap");
    root->addSubview(card);
    card->addSubview(button);
    root->addSubview(overlap);
    // An empty hit becomes "none", so a miss can stand in the table like a name.
    auto idAt = [&](CGPoint p) {
        auto hit = root->hitTest(p, nullptr);
        return hit ? hit->accessibilityIdentifier() : std::string("none");
    };
    // The steps build on each other: a change stays in force for the rows after it, and a row with
    // an empty change probes the state left by the one before. A row cannot be moved or taken out
    // without checking those that follow.
    struct Step {
        const char* name;
        std::function<void()> change;
        CGPoint point;
        const char* expected;
    } steps[] = {
        { "plain", [] {}, { 115, 115 }, "button" },
        { "the later sibling is on top", [] {}, { 160, 160 }, "overlap" },
        { "outside everything but the root", [] {}, { 5, 5 }, "root" },
        { "outside the root", [] {}, { 400, 5 }, "none" },
        { "hidden views let touches through", [&] { overlap->setHidden(true); }, { 160, 160 }, "card" },
        { "so do views without interaction", [&] { overlap->setHidden(false); overlap->setUserInteractionEnabled(false); },
            { 160, 160 }, "card" },
        { "and nearly transparent ones", [&] { card->setAlpha(0.005); }, { 115, 115 }, "root" },
        // Scaled twice about its centre (150,150): the card covers 50...250.
        { "a scaled card catches touches in its new area", [&] { card->setAlpha(1); card->setTransform(CGAffineTransform::makeScale(2, 2)); },
            { 60, 60 }, "card" },
        { "and its button moved with it", [] {}, { 75, 75 }, "button" },
        { "a rotation turns the button away", [&] { card->setTransform(CGAffineTransform::makeRotation(M_PI)); },
            { 115, 115 }, "card" },
        { "to the opposite corner", [] {}, { 185, 185 }, "button" },
    };
    // Under the doubled card the button covers 70 to 130 on both axes, since 150 + 2 * (10 - 50) =
    // 70. The half turn replaces that scale and puts the button at 160 to 190. The overlap view
    // also covers (185, 185), but its interaction was switched off earlier and it lets the touch
    // through.
    for (auto& s : steps) {
        s.change();
        EXPECT_EQ(idAt(s.point), s.expected) << s.name;
    }
}

TEST(UIView, SubviewsOutsideTheirParentAreNotHitUnlessTheAreaIsExtended)
{
    auto root = view(0, 0, 300, 300, "root");
    auto parent = view(0, 0, 50, 50, "parent");
    auto sticking = view(40, 40, 40, 40, "sticking");
    root->addSubview(parent);
    parent->addSubview(sticking);
    EXPECT_EQ(root->hitTest({ 45, 45 }, nullptr), sticking);
    // The child covers 40 to 80 and does contain the point, but its parent ends at 50 and the
    // search goes no deeper there.
    EXPECT_EQ(root->hitTest({ 70, 70 }, nullptr), root) << "outside the parent, the child is not reached";

    // The extension is set on the class and not on one view, so it would reach into later tests if
    // it were not taken away again at the end.
    UIView::setPointInsideExtension([](const UIView& v, CGPoint p) {
        return v.accessibilityIdentifier() == "parent" && p.x < 100 && p.y < 100;
    });
    EXPECT_EQ(root->hitTest({ 70, 70 }, nullptr), sticking);
    UIView::setPointInsideExtension(nullptr);
}

TEST(UIView, ConvertsPointsThroughTheTree)
{
    auto root = view(0, 0, 400, 400);
    auto a = view(100, 50, 200, 200);
    auto b = view(10, 10, 50, 50);
    root->addSubview(a);
    a->addSubview(b);
    a->setBounds(CGRectMake(0, 20, 200, 200)); // scrolled by 20
    // The bounds origin is subtracted on the way up: b's origin (10, 10) lies at (10, -10) in the
    // scrolled view, and adding that view's position (100, 50) gives (110, 40).
    EXPECT_EQ(b->convertPoint_toView({ 0, 0 }, root.get()), (CGPoint { 110, 40 }));
    EXPECT_EQ(root->convertPoint_fromView({ 0, 0 }, b.get()), (CGPoint { 110, 40 }));
    a->setTransform(CGAffineTransform::makeRotation(0.3).scaled(1.5, 0.5));
    // Under a rotation with uneven scaling the exact numbers are awkward, so each point goes up
    // and back down and must return to where it began, within rounding. The second point lies
    // outside b, which conversion allows.
    for (CGPoint p : { CGPoint { 3, 4 }, CGPoint { -20, 7.5 } }) {
        CGPoint there = b->convertPoint_toView(p, root.get());
        CGPoint back = b->convertPoint_fromView(there, root.get());
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
    }
    CGRect r = b->convertRect_toView(b->bounds(), nullptr);
    EXPECT_GT(r.size.width, 0);
}

TEST(UIView, AutoresizingFollowsTheSuperviewsSize)
{
    auto root = view(0, 0, 100, 100);
    auto stretch = view(10, 10, 80, 80);
    stretch->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    auto pinnedRight = view(70, 0, 30, 30);
    pinnedRight->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    auto fixed = view(0, 0, 10, 10);
    root->addSubview(stretch);
    root->addSubview(pinnedRight);
    root->addSubview(fixed);
    // The root grows by 100 across and 50 down. The stretching view takes both into its size, 80 +
    // 100 = 180 and 80 + 50 = 130, while the pinned one takes the 100 into its left margin, 70 +
    // 100 = 170. The one without a mask stays put.
    root->setFrame(CGRectMake(0, 0, 200, 150));
    EXPECT_EQ(stretch->frame(), CGRectMake(10, 10, 180, 130));
    EXPECT_EQ(pinnedRight->frame(), CGRectMake(170, 0, 30, 30));
    EXPECT_EQ(fixed->frame(), CGRectMake(0, 0, 10, 10));
}

TEST(UIView, LayoutPassesRunOnTheDirtyViewsOnly)
{
    auto root = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 100, 100));
    auto a = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 10, 10));
    auto b = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 10, 10));
    root->addSubview(a);
    root->addSubview(b);
    // New views start out dirty, so the first pass reaches the root and its children without any
    // mark from the test.
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 1);
    EXPECT_EQ(a->layouts, 1);
    root->layoutIfNeeded();
    EXPECT_EQ(a->layouts, 1) << "nothing was dirty";

    a->setNeedsLayout();
    b->setFrame(CGRectMake(5, 5, 10, 10)); // a move is no resize
    root->layoutIfNeeded();
    EXPECT_EQ(a->layouts, 2);
    EXPECT_EQ(b->layouts, 1);

    // The width goes from 10 to 20, and a new size marks the view where the earlier move did not.
    // No layoutIfNeeded follows here.
    b->setFrame(CGRectMake(5, 5, 20, 10));
    // The pass also comes by itself on the main queue.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(b->layouts, 2);
}

TEST(UIView, ALayoutPassVisitsOnlyTheChainsOfChangedViews)
{
    // Three branches of four rows of three leaves: 52 views.
    auto root = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 300, 300));
    std::vector<std::shared_ptr<LayoutCountingView>> leaves;
    std::vector<std::shared_ptr<LayoutCountingView>> rows;
    for (int b = 0; b < 3; ++b) {
        auto branch = std::make_shared<LayoutCountingView>(CGRectMake(b * 100, 0, 100, 300));
        root->addSubview(branch);
        for (int r = 0; r < 4; ++r) {
            auto row = std::make_shared<LayoutCountingView>(CGRectMake(0, r * 75, 100, 75));
            branch->addSubview(row);
            rows.push_back(row);
            for (int l = 0; l < 3; ++l) {
                auto leaf = std::make_shared<LayoutCountingView>(CGRectMake(l * 33, 0, 33, 75));
                row->addSubview(leaf);
                leaves.push_back(leaf);
            }
        }
    }
    // The visit counter is shared by all views and keeps growing, so the figure for one pass is
    // the difference around it.
    auto visitsOfOnePass = [&] {
        auto before = UIView::layoutVisitCount();
        root->layoutIfNeeded();
        return UIView::layoutVisitCount() - before;
    };
    // The root, 3 branches, 12 rows and 36 leaves make 52.
    EXPECT_EQ(visitsOfOnePass(), 52u) << "every new view is laid out once";
    EXPECT_EQ(visitsOfOnePass(), 0u) << "an untouched tree is not walked";

    // Each branch holds 12 leaves and each row 3, so index 17 is the last leaf in the second row
    // of the second branch, and index 16 is its neighbour in that row.
    auto& leaf = leaves[17];
    leaf->setNeedsLayout();
    EXPECT_EQ(visitsOfOnePass(), 4u) << "the root, the branch, the row and the leaf";
    EXPECT_EQ(leaf->layouts, 2);
    EXPECT_EQ(leaves[16]->layouts, 1) << "its siblings stay as they were";
    // Being visited is not being laid out: the pass goes through the root to reach the leaf, and
    // the root's own count stays at 1.
    EXPECT_EQ(root->layouts, 1);

    // Two changes in different branches: two chains sharing the root.
    leaves[0]->setNeedsLayout();
    leaves[35]->setNeedsLayout();
    // Index 0 is in the first branch and index 35 in the last, so the chains share nothing below
    // the root: 1 + 3 + 3 = 7.
    EXPECT_EQ(visitsOfOnePass(), 7u);
    EXPECT_EQ(leaves[0]->layouts, 2);
    EXPECT_EQ(leaves[35]->layouts, 2);

    // A resize marks the resized view (its parent hears of it only
    // under constraints).
    rows[5]->setFrame(CGRectMake(0, 75, 100, 80));
    // The root, the second branch and the row itself. The row's leaves have no autoresizing mask
    // and keep their size, so the pass stops above them.
    EXPECT_EQ(visitsOfOnePass(), 3u);
    EXPECT_EQ(rows[5]->layouts, 2);
}

// Lays out another view from its own layoutSubviews, as a container that
// rearranges a sibling does.
class MarkingView : public LayoutCountingView {
public:
    using LayoutCountingView::LayoutCountingView;
    // The target is dropped after one use, so a later layout of this view marks nothing. With no
    // target set, as in the first pass, it only counts.
    void layoutSubviews() override
    {
        LayoutCountingView::layoutSubviews();
        if (auto t = target.lock())
            t->setNeedsLayout();
        target.reset();
    }
    // Weak, so the marker does not keep the other view alive; one that is gone is skipped.
    std::weak_ptr<UIView> target;
};

TEST(UIView, MarksMadeDuringAPassAreLaidOutInTheSamePass)
{
    auto root = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 100, 100));
    auto first = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 10, 10));
    auto marker = std::make_shared<MarkingView>(CGRectMake(0, 0, 10, 10));
    auto last = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 10, 10));
    auto firstChild = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 5, 5));
    root->addSubview(first);
    first->addSubview(firstChild);
    root->addSubview(marker);
    root->addSubview(last);
    // A first pass clears the marks that new views carry, so the counts after it change through
    // the marker alone.
    root->layoutIfNeeded();

    // One already passed in this pass, and one still ahead of it.
    for (auto target : { std::static_pointer_cast<UIView>(firstChild), std::static_pointer_cast<UIView>(last) }) {
        auto counting = std::static_pointer_cast<LayoutCountingView>(target);
        int before = counting->layouts;
        marker->target = target;
        marker->setNeedsLayout();
        root->layoutIfNeeded();
        EXPECT_EQ(counting->layouts, before + 1);
        EXPECT_FALSE(target->needsLayout());
    }
    EXPECT_EQ(first->layouts, 1) << "the parent of the one marked stays as it was";
}

TEST(UIView, ASubtreeJoiningATreeBringsItsPendingLayout)
{
    auto root = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 100, 100));
    auto branch = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 50, 50));
    auto leaf = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 10, 10));
    branch->addSubview(leaf);
    branch->layoutIfNeeded();
    root->layoutIfNeeded();
    ASSERT_EQ(leaf->layouts, 1);

    // The mark is made before the root can hear of it, so joining has to carry it up. Without that
    // the root's pass would not go down to the leaf.
    leaf->setNeedsLayout(); // while its tree stands alone
    root->addSubview(branch);
    root->layoutIfNeeded();
    EXPECT_EQ(leaf->layouts, 2);
    EXPECT_EQ(root->layouts, 2) << "the parent that gained a subview";

    // Leaving marks the old parent and the subtree, now a tree of its own.
    branch->removeFromSuperview();
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 3);
    branch->layoutIfNeeded();
    // The branch is laid out once at first, once after joining and once after leaving. The leaf's
    // own mark was used up in the root's pass, so its count stays at 2.
    EXPECT_EQ(branch->layouts, 3);
    EXPECT_EQ(leaf->layouts, 2);
}

TEST(UIView, WindowMovesAreAnnouncedToTheWholeSubtree)
{
    auto window = std::make_shared<UIWindow>();
    auto parent = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 10, 10));
    auto kid = std::make_shared<LayoutCountingView>(CGRectMake(0, 0, 10, 10));
    parent->addSubview(kid);
    window->addSubview(parent);
    // Adding the kid to a parent outside any window announced nothing; the single entry comes from
    // the parent joining the window.
    ASSERT_EQ(kid->windows.size(), 1u);
    EXPECT_EQ(kid->windows[0], window.get());
    EXPECT_EQ(kid->window(), window.get());
    parent->removeFromSuperview();
    ASSERT_EQ(kid->windows.size(), 2u);
    // window() is already empty when the announcement of leaving arrives.
    EXPECT_EQ(kid->windows[1], nullptr);
}

TEST(UIView, TintInheritsUntilSet)
{
    auto root = view(0, 0, 10, 10), kid = view(0, 0, 1, 1);
    root->addSubview(kid);
    EXPECT_TRUE(UIColorEqual(kid->tintColor(), UIColor::systemBlueColor()));
    // Set after the kid was added, so the kid has to follow a later change of its parent's tint
    // and not keep what it had on joining.
    root->setTintColor(UIColor::redColor());
    EXPECT_TRUE(UIColorEqual(kid->tintColor(), UIColor::redColor()));
    kid->setTintColor(UIColor::greenColor());
    EXPECT_TRUE(UIColorEqual(kid->tintColor(), UIColor::greenColor()));
}

TEST(UIView, ViewClassesAreCreatedByName)
{
    for (const char* name : { "UIView", "UILabel", "UIButton", "UITextField", "UIStackView", "UIImageView", "UISwitch" }) {
        // The class is picked by its string at run time, and the object must report that same name
        // and its place in the class tree.
        auto object = ClassRegistry::shared().createAs<UIView>(name);
        ASSERT_TRUE(object) << name;
        EXPECT_STREQ(object->className(), name);
        EXPECT_TRUE(object->isKindOfClass("UIView")) << name;
        EXPECT_TRUE(object->isKindOfClass("UIResponder")) << name;
    }
    EXPECT_TRUE(ClassRegistry::shared().isSubclass("UIButton", "UIControl"));
    // A colour is no view, so asking for one as a UIView gives an empty result.
    EXPECT_FALSE(ClassRegistry::shared().createAs<UIView>("UIColor"));
}
