/*
 * Checks constraint layout by its results: a test builds a small tree, adds constraints through
 * the maker or through anchors, runs layoutIfNeeded on the top view and compares the frames with
 * values worked out by hand. Views with a settable natural size take the place of real content.
 * Later tests also check how much work a pass does, by counting size questions, layout visits or
 * the solver's adds and removes. Constraints come back from the maker in the order they were
 * stated, and several tests pick them out by index. Tests with a window first reset the shared
 * main screen, whose insets they depend on.
 */
#include <gtest/gtest.h>

#include "tests/platform/uikit/GeometryPrinters.h"

#include <functional>
#include <utility>
#include <vector>

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/constraints/NSLayoutConstraint.h"
#include "platform/uikit/constraints/UILayoutGuide.h"
#include "platform/uikit/layout/SolverTrace.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// A view with a settable natural size, standing in for text.
class SizedView : public UIView {
public:
    // Without an argument the view has no natural size on either axis, so its size has to come
    // from constraints or a frame.
    explicit SizedView(CGSize size = { UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric }) : m_size(size) {}
    CGSize intrinsicContentSize() const override { return m_size; }
    void setSize(CGSize s)
    {
        m_size = s;
        // Without this call layout would have no sign that the answer has changed and could go on
        // using the old size.
        invalidateIntrinsicContentSize();
    }

private:
    CGSize m_size;
};

// A sized view that counts how often layout asks its size.
class CountingSizedView : public SizedView {
public:
    using SizedView::SizedView;
    CGSize intrinsicContentSize() const override
    {
        // Counts each question, including those that get the same answer as before, so zero means
        // that layout did not look at this view's size at all.
        ++asks;
        return SizedView::intrinsicContentSize();
    }
    // Mutable because the size is asked through a const method. Tests set it back to zero between
    // passes.
    mutable int asks { 0 };
};

std::shared_ptr<UIView> makeRoot(double w = 375, double h = 812)
{
    return std::make_shared<UIView>(CGRectMake(0, 0, w, h));
}

// Makes a view of type T from the remaining arguments and adds it to the parent at once. The order
// matters: constraints to the parent or to a sibling need both views in one tree.
template<class T = UIView, class... A> std::shared_ptr<T> child(const std::shared_ptr<UIView>& parent, A&&... args)
{
    auto v = std::make_shared<T>(std::forward<A>(args)...);
    parent->addSubview(v);
    return v;
}

} // namespace

TEST(ConstraintLayout, MakerPlacesAColumnOfFieldsLikeTheLoginScreen)
{
    auto root = makeRoot();
    auto title = child<SizedView>(root, CGSize { 120, 30 });
    auto country = child(root);
    auto account = child(root);
    auto login = child(root);
    auto link = child<SizedView>(root, CGSize { 400, 16 });
    const double screenWidth = 375;

    // With no width given, the title keeps its natural 120. The right edge is just a limit: 24 +
    // 120 = 144 is well short of 351.
    title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root).offset(24);
        make.left().equalTo(24);
        make.right().lessThanOrEqualTo(-24);
    });
    // A bare number for an edge counts from the same edge of the superview, so the right edge is
    // at 375 - 24 = 351 and the width is 327.
    country->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(24);
        make.right().equalTo(-24);
        make.top().equalTo(title->mas_bottom()).offset(24);
        make.height().equalTo(44);
    });
    account->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(country->mas_bottom()).offset(14);
        // The inset moves both edges inwards, +24 on the left and -24 on the right, unlike an
        // offset, which has the same sign for both.
        make.left().right().equalTo(root).inset(24);
        make.height().equalTo(country);
    });
    login->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(account->mas_bottom()).offset(12);
        make.height().equalTo(48);
    });
    link->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(login->mas_bottom()).offset(20);
        make.left().equalTo(24);
        // (375 - 48 - 30) * 0.5 = 148.5.
        make.width().lessThanOrEqualTo((screenWidth - 48 - 30) * 0.5);
    });
    // One pass on the root places the whole column. The tops add up as 24 + 30 + 24 = 78, 78 + 44
    // + 14 = 136, 136 + 44 + 12 = 192 and 192 + 48 + 20 = 260.
    root->layoutIfNeeded();

    EXPECT_EQ(title->frame(), CGRectMake(24, 24, 120, 30));
    EXPECT_EQ(country->frame(), CGRectMake(24, 78, 327, 44));
    EXPECT_EQ(account->frame(), CGRectMake(24, 136, 327, 44));
    EXPECT_EQ(login->frame(), CGRectMake(24, 192, 327, 48));
    // The text wants 400 but the cap wins over compression resistance.
    EXPECT_EQ(link->frame(), CGRectMake(24, 260, 148.5, 16));
    EXPECT_TRUE(root->unsatisfiableConstraints().empty());
}

TEST(ConstraintLayout, HuggingAndCompressionDecideWhoGivesWay)
{
    struct Case {
        const char* name;
        double width;
        double leftWants, rightWants;
        // On each side the view with the lower number gives way: hugging decides who grows when
        // there is room to spare, resistance who shrinks when there is too little.
        UILayoutPriority leftHug, rightHug, leftResist, rightResist;
        // The two widths and the gap of 8 must fill the root. At 375 that leaves 367, so one view
        // keeps 50 and the other grows to 317. At 140 it leaves 132, so one keeps 80 and the other
        // is squeezed to 52.
        double expectLeft, expectRight;
    } cases[] = {
        { "extra room goes to the lower hugging", 375, 100, 50, 250, 251, 750, 750, 317, 50 },
        { "extra room the other way", 375, 100, 50, 251, 250, 750, 750, 100, 267 },
        { "too little room squeezes the lower resistance", 140, 100, 80, 250, 250, 750, 760, 52, 80 },
        { "and the other way", 140, 100, 80, 250, 250, 760, 750, 100, 32 },
    };
    for (const auto& c : cases) {
        auto root = makeRoot(c.width, 100);
        auto left = child<SizedView>(root, CGSize { c.leftWants, 20 });
        auto right = child<SizedView>(root, CGSize { c.rightWants, 20 });
        left->setContentHuggingPriority(c.leftHug, UILayoutConstraintAxis::Horizontal);
        right->setContentHuggingPriority(c.rightHug, UILayoutConstraintAxis::Horizontal);
        left->setContentCompressionResistancePriority(c.leftResist, UILayoutConstraintAxis::Horizontal);
        right->setContentCompressionResistancePriority(c.rightResist, UILayoutConstraintAxis::Horizontal);
        // The left view has no right edge of its own. It is tied to the right view just by the
        // gap, which is what makes the two compete for the width.
        left->mas_makeConstraints([&](ConstraintMaker& make) { make.left().top().equalTo(root); });
        right->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(left->mas_right()).offset(8);
            make.right().top().equalTo(root);
        });
        root->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(left->frame().size.width, c.expectLeft) << c.name;
        EXPECT_DOUBLE_EQ(right->frame().size.width, c.expectRight) << c.name;
        EXPECT_DOUBLE_EQ(left->frame().size.height, 20) << c.name;
    }
}

TEST(ConstraintLayout, HigherPriorityWinsAndRequiredConflictsAreReported)
{
    auto root = makeRoot();
    auto box = child(root);
    box->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(root);
        make.height().equalTo(10);
        // Two optional widths that can't both hold. Neither is an error, and the one with the
        // higher priority decides.
        make.width().equalTo(100).priority(500);
        make.width().equalTo(200).priority(600);
    });
    root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(box->frame().size.width, 200);

    // Without a stated priority a constraint is required, so this width beats both optional ones.
    // The next one is required as well and contradicts it.
    auto conflict = box->mas_makeConstraints([&](ConstraintMaker& make) { make.width().equalTo(50); });
    auto conflict2 = box->mas_makeConstraints([&](ConstraintMaker& make) { make.width().equalTo(60); });
    root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(box->frame().size.width, 50) << "the first required one holds";
    auto left = root->unsatisfiableConstraints();
    // The optional widths of 100 and 200 are not met either, but only a required constraint that
    // had to be left out is reported.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], conflict2[0]);
    EXPECT_NE(left[0]->description().find("width == 60"), std::string::npos) << left[0]->description();

    // Removing the holder lets the other one in on the next pass.
    conflict[0]->setActive(false);
    root->layoutIfNeeded();
    // The optional widths are still there and still lose, now to 60.
    EXPECT_DOUBLE_EQ(box->frame().size.width, 60);
    EXPECT_TRUE(root->unsatisfiableConstraints().empty());
}

TEST(ConstraintLayout, ConstantsUpdateAndRemakeReplace)
{
    auto root = makeRoot();
    auto box = child(root);
    auto made = box->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(root).offset(10);
        make.top().equalTo(20);
        make.size().equalTo(CGSize { 30, 40 });
    });
    // The size counts as two constraints, so the order is left, top, width, height. The indexes
    // used below rely on it.
    ASSERT_EQ(made.size(), 4u);
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), CGRectMake(10, 20, 30, 40));

    // Changes the live constraint in place, and the next pass picks it up without anything being
    // made again.
    made[0]->setConstant(70);
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), CGRectMake(70, 20, 30, 40));

    // An update looks for an existing constraint of the same kind and changes its constant. Left
    // and width are not named here, so they keep 70 and 30.
    auto updated = box->mas_updateConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(5);
        make.height().equalTo(60);
    });
    ASSERT_EQ(updated.size(), 2u);
    EXPECT_EQ(updated[0], made[1]) << "the same constraint, with a new constant";
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), CGRectMake(70, 5, 30, 60));
    // Sizes live on the view itself, relations on the common ancestor.
    EXPECT_EQ(root->constraints().size(), 2u);
    EXPECT_EQ(box->constraints().size(), 2u);

    // A remake first drops what was made for the box, sizes included, and then adds the new set.
    // The insets are top 1, left 2, bottom 3 and right 4, so the width is 375 - 2 - 4 and the
    // height 812 - 1 - 3.
    box->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.edges().equalTo(root).insets(UIEdgeInsetsMake(1, 2, 3, 4));
    });
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), CGRectMake(2, 1, 375 - 6, 812 - 4));
    EXPECT_EQ(root->constraints().size(), 4u);
    EXPECT_TRUE(box->constraints().empty());
    // A constraint held from before the remake remains a valid object, but it no longer takes part
    // in layout.
    EXPECT_FALSE(made[0]->isActive());
}

TEST(ConstraintLayout, CentresMultipliersAndAnchors)
{
    auto root = makeRoot(300, 200);
    auto box = child(root);
    // The root is 300 x 200, so the box is 150 x 50 around (150, 100), which puts its corner at
    // (75, 75).
    box->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(root);
        make.width().equalTo(root).multipliedBy(0.5);
        make.height().equalTo(root).dividedBy(4);
    });
    auto badge = child(root);
    // Needed because these constraints are made from anchors. Otherwise, as in UIKit, the badge's
    // empty frame would itself count as constraints and contradict them.
    badge->setTranslatesAutoresizingMaskIntoConstraints(false);
    NSLayoutConstraint::activateConstraints({
        badge->leftAnchor().constraintEqualToAnchor(box->rightAnchor(), 5),
        badge->centerYAnchor().constraintEqualToAnchor(box->centerYAnchor()),
        badge->widthAnchor().constraintEqualToConstant(10),
        badge->heightAnchor().constraintEqualToAnchor_multiplier_constant(badge->widthAnchor(), 2, 0),
    });
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), CGRectMake(75, 75, 150, 50));
    // The box ends at x 225, and 5 more gives 230. The height is twice the width of 10, and
    // centring 20 on y 100 gives 90.
    EXPECT_EQ(badge->frame(), CGRectMake(230, 90, 10, 20));
}

TEST(ConstraintLayout, FrameViewsAnchorConstraintViewsAndMovesPropagate)
{
    auto root = makeRoot();
    auto header = child(root);
    header->setFrame(CGRectMake(0, 0, 375, 64)); // laid out by frame
    auto body = child(root);
    body->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(header->mas_bottom());
        make.left().right().bottom().equalTo(root);
    });
    root->layoutIfNeeded();
    EXPECT_EQ(body->frame(), CGRectMake(0, 64, 375, 748));

    // Moving a framed view has to reach the views constrained to it. The body's top follows to 100
    // and its height shrinks to 812 - 100 = 712.
    header->setFrame(CGRectMake(0, 0, 375, 100));
    root->layoutIfNeeded();
    EXPECT_EQ(body->frame(), CGRectMake(0, 100, 375, 712));

    // The root resizing (a rotation, a keyboard) relays out too.
    root->setFrame(CGRectMake(0, 0, 812, 375));
    root->layoutIfNeeded();
    // The header keeps its own frame, so the body still starts at 100 and gets 375 - 100 = 275 of
    // the new height.
    EXPECT_EQ(body->frame(), CGRectMake(0, 100, 812, 275));
}

TEST(ConstraintLayout, SafeAreaGuideFollowsTheWindowInsets)
{
    // The screen is shared by the whole process, so the test starts from its default insets and
    // not from what an earlier test may have set.
    UIScreen::mainScreen()->reset();
    auto window = std::make_shared<UIWindow>();
    auto content = child(std::static_pointer_cast<UIView>(window));
    content->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(window->safeAreaLayoutGuide()->mas_top());
        make.bottom().equalTo(window->safeAreaLayoutGuide()->mas_bottom());
        make.left().right().equalTo(window);
    });
    auto inner = child(content);
    inner->mas_makeConstraints([&](ConstraintMaker& make) {
        // The content already begins below the top inset, so its own guide starts at its edge. If
        // the window's inset were passed down unchanged, this view would sit at 44 instead of 0.
        make.top().equalTo(content->safeAreaLayoutGuide());
        make.left().right().equalTo(content);
        make.height().equalTo(10);
    });
    window->layoutIfNeeded();
    // The insets are 44 at the top and 34 at the bottom, which leaves 734 of the 812.
    EXPECT_EQ(content->frame(), CGRectMake(0, 44, 375, 812 - 44 - 34));
    EXPECT_EQ(content->safeAreaInsets(), UIEdgeInsets {}) << "the content is inside the safe area";
    EXPECT_EQ(inner->frame(), CGRectMake(0, 0, 375, 10));

    // A view under the notch reports the part it covers.
    auto banner = child(std::static_pointer_cast<UIView>(window));
    banner->setFrame(CGRectMake(0, 0, 375, 100));
    // The banner ends at y 100, far above the bottom inset, so just the top value counts for it.
    EXPECT_EQ(banner->safeAreaInsets(), (UIEdgeInsets { 44, 0, 0, 0 }));
}

TEST(ConstraintLayout, RemovingAViewDropsConstraintsToTheRestOfTheTree)
{
    auto root = makeRoot();
    auto a = child(root);
    auto b = child(root);
    a->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(root);
        make.size().equalTo(CGSize { 50, 50 });
    });
    // Kept so that single constraints can be checked later: index 0 is the tie to a, index 1 the
    // tie to the root.
    auto tie = b->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(a->mas_right()).offset(10);
        make.top().equalTo(root);
        make.size().equalTo(CGSize { 20, 20 });
    });
    root->layoutIfNeeded();
    EXPECT_EQ(b->frame(), CGRectMake(60, 0, 20, 20));

    // Ends the constraints that cross between the removed view and the rest. Those between b and
    // the root stay in force.
    a->removeFromSuperview();
    EXPECT_FALSE(tie[0]->isActive()) << "b.left = a.right ties a to the tree it left";
    EXPECT_TRUE(tie[1]->isActive());
    // The old left constraint is no longer active, so this one takes its place, and b moves from
    // 60 to 5 while its top and size remain.
    b->mas_updateConstraints([&](ConstraintMaker& make) { make.left().equalTo(root).offset(5); });
    root->layoutIfNeeded();
    EXPECT_EQ(b->frame(), CGRectMake(5, 0, 20, 20));
}

TEST(ConstraintLayout, LayoutGuidesSpaceViewsEvenly)
{
    auto root = makeRoot(300, 50);
    auto a = child(root), b = child(root);
    // Guides take part in layout like views but draw nothing. Here they stand for the three gaps.
    auto g1 = std::make_shared<UILayoutGuide>(), g2 = std::make_shared<UILayoutGuide>(), g3 = std::make_shared<UILayoutGuide>();
    for (auto& g : { g1, g2, g3 })
        root->addLayoutGuide(g);
    for (auto& v : { a, b })
        v->mas_makeConstraints([&](ConstraintMaker& make) {
            make.size().equalTo(CGSize { 60, 20 });
            make.top().equalTo(root);
        });
    // The first six constraints form a chain from the root's left edge to its right one, and the
    // last two make the gaps equal. Without those two the gaps could share the room in any way.
    // The views take 120 of 300, so each gap gets 180 / 3 = 60.
    NSLayoutConstraint::activateConstraints({
        g1->leftAnchor().constraintEqualToAnchor(root->leftAnchor()),
        a->leftAnchor().constraintEqualToAnchor(g1->rightAnchor()),
        g2->leftAnchor().constraintEqualToAnchor(a->rightAnchor()),
        b->leftAnchor().constraintEqualToAnchor(g2->rightAnchor()),
        g3->leftAnchor().constraintEqualToAnchor(b->rightAnchor()),
        g3->rightAnchor().constraintEqualToAnchor(root->rightAnchor()),
        g2->widthAnchor().constraintEqualToAnchor(g1->widthAnchor()),
        g3->widthAnchor().constraintEqualToAnchor(g1->widthAnchor()),
    });
    root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(a->frame().origin.x, 60);
    // Gap, view and gap: 60 + 60 + 60 = 180.
    EXPECT_DOUBLE_EQ(b->frame().origin.x, 180);
    EXPECT_DOUBLE_EQ(g2->layoutFrame().size.width, 60);
}

TEST(ConstraintLayout, FittingSizeComesFromTheContent)
{
    auto cell = std::make_shared<UIView>(CGRectMake(0, 0, 320, 44));
    auto text = child<SizedView>(cell, CGSize { 120, 17 });
    text->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(cell).insets(UIEdgeInsetsMake(10, 16, 10, 16)); });
    // The insets are added to the text's natural size: 16 + 120 + 16 = 152 and 10 + 17 + 10 = 37.
    CGSize fit = cell->systemLayoutSizeFittingSize({ 0, 0 });
    EXPECT_DOUBLE_EQ(fit.width, 152);
    EXPECT_DOUBLE_EQ(fit.height, 37);
    // A real pass after the measuring shows that the fitted size was not kept as the cell's own.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->frame(), CGRectMake(0, 0, 320, 44)) << "measuring leaves the frame alone";
}

TEST(ConstraintLayout, AnUntouchedTreeIsNotSyncedAgain)
{
    auto root = makeRoot();
    std::vector<std::shared_ptr<CountingSizedView>> labels;
    // The view that the next label hangs from. It starts as the root, whose top edge the first
    // label uses in place of a bottom edge.
    std::shared_ptr<UIView> above = root;
    for (int i = 0; i < 5; ++i) {
        auto label = child<CountingSizedView>(root, CGSize { 100, 20 });
        label->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(root).offset(16);
            make.top().equalTo(i == 0 ? root->mas_top() : above->mas_bottom()).offset(8);
        });
        above = label;
        labels.push_back(label);
    }
    root->layoutIfNeeded();
    // Adds up the questions since the last call and sets the counters back to zero, so each call
    // tells about just the passes in between.
    auto asks = [&] {
        int n = 0;
        for (auto& l : labels)
            n += std::exchange(l->asks, 0);
        return n;
    };
    // Throws away the questions of the first pass, which had to measure.
    asks();
    root->layoutIfNeeded();
    root->layoutIfNeeded();
    EXPECT_EQ(asks(), 0) << "nothing changed, so no size is measured again";
    // Each label takes 20 and a gap of 8, so the fifth starts at 8 + 4 * 28 = 120.
    EXPECT_EQ(labels[4]->frame(), CGRectMake(16, 120, 100, 20));

    // A change anywhere in the tree brings the sync back, and it settles.
    labels[1]->setSize({ 120, 40 });
    root->layoutIfNeeded();
    EXPECT_GT(asks(), 0);
    EXPECT_EQ(labels[1]->frame(), CGRectMake(16, 36, 120, 40));
    // The second label grew by 20, so everything below it moves from its old place by 20, here
    // from 120 to 140.
    EXPECT_EQ(labels[4]->frame(), CGRectMake(16, 140, 100, 20));
    root->layoutIfNeeded();
    EXPECT_EQ(asks(), 0);

    // So does a frame moved by hand, and an anchor that moves the frame.
    labels[0]->setFrame(CGRectMake(0, 0, 10, 10));
    // For a constrained view the frame is a result, not an input, so the pass puts back what the
    // constraints say.
    root->layoutIfNeeded();
    EXPECT_EQ(labels[0]->frame(), CGRectMake(16, 8, 100, 20));
    // As in Core Animation, the anchor moves and the position stays, so the frame shifts without
    // any setter for the frame being called. Layout has to notice this too.
    labels[2]->layer()->setAnchorPoint({ 0, 0 });
    EXPECT_NE(labels[2]->frame(), CGRectMake(16, 84, 100, 20));
    root->layoutIfNeeded();
    EXPECT_EQ(labels[2]->frame(), CGRectMake(16, 84, 100, 20));
}

// A tree whose last constraint went (a toast that came and went) lays out
// by frames alone again, and still follows constraints that come later.
TEST(ConstraintLayout, ATreeWithoutConstraintsAnyMoreStillFollowsNewOnes)
{
    struct Case {
        const char* name;
        // Makes a change that constraints must place; answers the view and
        // the frame it must get.
        std::function<std::pair<std::shared_ptr<UIView>, CGRect>(const std::shared_ptr<UIView>& root,
            const std::shared_ptr<SizedView>& plain)>
            change;
    };
    // Each case brings constraints back in another way: on a new view, on a view so far placed by
    // its frame, and through a change of natural size after a first constrained pass.
    const std::vector<Case> cases {
        { "a new view with constraints",
            [](const std::shared_ptr<UIView>& root, const std::shared_ptr<SizedView>&) {
                auto v = child(root);
                v->mas_makeConstraints([&](ConstraintMaker& make) {
                    // The offset of -10 applies to both edges, so the corner is at (365, 802) and
                    // the view starts at (335, 762).
                    make.right().bottom().equalTo(root).offset(-10);
                    make.size().equalTo(CGSize { 30, 40 });
                });
                return std::pair { v, CGRectMake(335, 762, 30, 40) };
            } },
        { "a framed view let go to its natural size",
            [](const std::shared_ptr<UIView>& root, const std::shared_ptr<SizedView>& plain) {
                // From here on the view's old frame of 10 x 10 no longer counts, and its size
                // comes from the natural 70 x 30.
                plain->mas_makeConstraints([&](ConstraintMaker& make) { make.left().top().equalTo(root).offset(4); });
                return std::pair { std::shared_ptr<UIView>(plain), CGRectMake(4, 4, 70, 30) };
            } },
        { "a constrained view's natural size changing after it came back",
            [](const std::shared_ptr<UIView>& root, const std::shared_ptr<SizedView>& plain) {
                plain->mas_makeConstraints([&](ConstraintMaker& make) { make.left().top().equalTo(root); });
                // This pass settles the view at 70 x 30 first, so the change that follows is met
                // by a tree that already uses constraints again.
                root->layoutIfNeeded();
                plain->setSize({ 90, 12 });
                return std::pair { std::shared_ptr<UIView>(plain), CGRectMake(0, 0, 90, 12) };
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = makeRoot();
        auto plain = child<SizedView>(root, CGSize { 70, 30 });
        plain->setFrame(CGRectMake(100, 100, 10, 10));
        auto toast = child(root);
        toast->mas_makeConstraints([&](ConstraintMaker& make) {
            make.center().equalTo(root);
            make.size().equalTo(CGSize { 100, 20 });
        });
        root->layoutIfNeeded();
        // Centred in the root: (375 - 100) / 2 = 137.5 and (812 - 20) / 2 = 396. It also proves
        // that the tree did use constraints before they go.
        ASSERT_EQ(toast->frame(), CGRectMake(137.5, 396, 100, 20));
        toast->removeFromSuperview();
        // The pass after the removal uses up the change, so that the count below starts from a
        // settled tree.
        root->layoutIfNeeded();

        // By frames alone, a moved frame brings back no layout.
        std::uint64_t visits = UIView::layoutVisitCount();
        plain->setFrame(CGRectMake(50, 50, 10, 10));
        root->layoutIfNeeded();
        EXPECT_EQ(UIView::layoutVisitCount(), visits);
        EXPECT_EQ(plain->frame(), CGRectMake(50, 50, 10, 10)) << "a framed view stays where it was put";

        auto [view, frame] = c.change(root, plain);
        root->layoutIfNeeded();
        EXPECT_EQ(view->frame(), frame);
    }
}

TEST(ConstraintLayout, TheScreensSafeAreaReachesTheNextPass)
{
    UIScreen::mainScreen()->reset();
    auto window = std::make_shared<UIWindow>();
    auto content = child(std::static_pointer_cast<UIView>(window));
    content->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(window->safeAreaLayoutGuide()->mas_top());
        make.left().right().bottom().equalTo(window);
    });
    window->layoutIfNeeded();
    ASSERT_EQ(content->frame(), CGRectMake(0, 44, 375, 812 - 44));

    // Nothing in the tree is touched here. The window's next pass has to find the new insets by
    // itself and move the top from 44 to 20.
    UIScreen::mainScreen()->setSafeAreaInsets({ 20, 0, 0, 0 });
    window->layoutIfNeeded();
    EXPECT_EQ(content->frame(), CGRectMake(0, 20, 375, 812 - 20));
    // Checks the way back and also leaves the shared screen at its defaults for the tests that
    // follow.
    UIScreen::mainScreen()->reset();
    window->layoutIfNeeded();
    EXPECT_EQ(content->frame(), CGRectMake(0, 44, 375, 812 - 44));
}

namespace {

struct SolverOps {
    int adds { 0 };
    int removes { 0 };
};

// A comparison counts as 0 or 1, so each step adds to one counter at most. Steps of other kinds,
// such as a changed value, count in neither.
SolverOps countOps(const layout::SolverTrace& trace)
{
    SolverOps n;
    for (const auto& op : trace.ops()) {
        n.adds += op.kind == layout::SolverTrace::OpKind::Add;
        n.removes += op.kind == layout::SolverTrace::OpKind::Remove;
    }
    return n;
}

} // namespace

TEST(ConstraintLayout, ASubtreeAwayForAWhileKeepsItsConstraintsAndComesBackPlaced)
{
    auto root = makeRoot();
    // A row whose content constraints place, as a table's cells are.
    auto cell = child(root);
    // The row itself is placed by its frame. Only its content has constraints, and these are
    // relative to the row.
    cell->setFrame(CGRectMake(0, 100, 375, 60));
    auto icon = child<SizedView>(cell, CGSize { 40, 40 });
    auto title = child<SizedView>(cell, CGSize { 120, 20 });
    icon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(cell).offset(16);
        make.centerY().equalTo(cell);
    });
    title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(cell).offset(-16);
        make.centerY().equalTo(cell);
    });
    // Outside the row, a badge that follows the title while it is there.
    auto badge = child<SizedView>(root, CGSize { 20, 20 });
    badge->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root).offset(10);
        // A fallback of low priority. It loses to the required tie to the title below and decides
        // once that tie is gone.
        make.left().equalTo(root).offset(300).priorityLow();
        make.left().equalTo(title->mas_left()).offset(-30);
    });
    root->layoutIfNeeded();
    // The title ends at 375 - 16 = 359 and so starts at 239. The badge sits 30 further left, at
    // 209.
    ASSERT_EQ(title->frame(), CGRectMake(239, 20, 120, 20));
    ASSERT_EQ(badge->frame().origin.x, 209);

    // Away: only the constraint reaching into the row leaves the solver
    // (the removal ends it).
    cell->removeFromSuperview();
    {
        layout::SolverTrace trace;
        // Recording covers just this block. The removal happened before it, so the one remove
        // counted here is work that the layout pass does.
        layout::SolverTrace::Recording on(trace);
        root->layoutIfNeeded();
        SolverOps ops = countOps(trace);
        EXPECT_EQ(ops.removes, 1);
        EXPECT_EQ(ops.adds, 0);
    }
    EXPECT_EQ(badge->frame().origin.x, 300) << "the badge no longer follows a title that is not there";

    // Meanwhile the row is laid out on its own, narrower.
    cell->setFrame(CGRectMake(0, 0, 300, 60));
    cell->layoutIfNeeded();
    // 300 - 16 - 120 = 164. The row is now laid out as a tree of its own, so its views hold frames
    // that are wrong for the wider row it becomes again.
    ASSERT_EQ(title->frame(), CGRectMake(164, 20, 120, 20));

    // Back at another place and its old width: its own pins only move.
    cell->setFrame(CGRectMake(0, 200, 375, 60));
    root->addSubview(cell);
    {
        layout::SolverTrace trace;
        layout::SolverTrace::Recording on(trace);
        root->layoutIfNeeded();
        SolverOps ops = countOps(trace);
        // No adds and no removes means that the row's constraints were in the root's solver all
        // the time. Dropping them on removal would make coming back cost a full rebuild.
        EXPECT_EQ(ops.removes, 0);
        EXPECT_EQ(ops.adds, 0);
    }
    EXPECT_EQ(icon->frame(), CGRectMake(16, 10, 40, 40));
    EXPECT_EQ(title->frame(), CGRectMake(239, 20, 120, 20)) << "placed by this tree's solution, not the row's own";
    EXPECT_EQ(badge->frame().origin.x, 300) << "leaving ended the badge's constraint to the title, as in UIKit";
}

TEST(ConstraintLayout, ASubtreeThatJoinsAnotherWindowIsLetGo)
{
    UIScreen::mainScreen()->reset();
    auto first = std::make_shared<UIWindow>();
    auto second = std::make_shared<UIWindow>();
    auto row = child(std::static_pointer_cast<UIView>(first));
    auto label = child<SizedView>(row, CGSize { 50, 20 });
    label->mas_makeConstraints([&](ConstraintMaker& make) { make.left().top().equalTo(row).offset(8); });
    // The first window goes on laying out by constraints of its own.
    auto stays = child(std::static_pointer_cast<UIView>(first));
    // Keeps the first window in need of a solver after the row has left, so its next pass has to
    // clean up inside a solver that is still in use.
    stays->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(first);
        make.size().equalTo(CGSize { 10, 10 });
    });
    // Puts the row's constraints into the first window's solver. Without this pass there would be
    // nothing to let go later.
    first->layoutIfNeeded();
    // Adding the row here also takes it out of the first window. Unlike a row that is merely away,
    // it now belongs to another tree that is laid out.
    second->addSubview(row);
    second->layoutIfNeeded();
    // Declared outside the block so that it can still be read once the recording has ended. The
    // second window's pass is already done and is not part of the count.
    layout::SolverTrace trace;
    {
        layout::SolverTrace::Recording on(trace);
        // Asks for a pass explicitly, so that the first window surely runs one while the recording
        // is on.
        first->setNeedsLayout();
        first->layoutIfNeeded();
    }
    // The label's four size bounds and two edges, and the row's four pins.
    EXPECT_EQ(countOps(trace).removes, 10) << "the first window keeps nothing of a row another window shows";
}
