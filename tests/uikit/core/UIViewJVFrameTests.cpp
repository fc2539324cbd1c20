/*
 * Exercises the view helpers for frames, subview removal, enlarged touch areas, hit-test blocks
 * and empty views. Frame cases start from one known rectangle and compare the whole result, which
 * catches a setter that moves something else. Touch cases ask the same question through the view,
 * the helper and the window's hit test, so the three must agree. The empty view cases record each
 * hook call as a word in a log and compare the order, with the test itself deciding when an
 * animation ends.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/UIKitCoreFixture.h"
#include "uikit/core/JVHitTestView.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/core/UIViewJVFrame.h"

using namespace uikit_core_test;

TEST(UIViewJVFrameTests, SettersChangeOnlyWhatTheyName)
{
    using Setter = void (*)(UIView&);
    // Each row starts from origin (10, 20) and size 30 by 40. Edge and centre setters move the
    // view and keep its size: right 100 gives left 100 - 30 = 70, and centerX 50 gives left 50 -
    // 15 = 35. Width, height and size setters keep the origin instead.
    struct Case {
        const char* name;
        Setter set;
        CGRect want;
    } cases[] = {
        { "left", [](UIView& v) { setJv_left(v, 5); }, CGRectMake(5, 20, 30, 40) },
        { "top", [](UIView& v) { setJv_top(v, 7); }, CGRectMake(10, 7, 30, 40) },
        { "right", [](UIView& v) { setJv_right(v, 100); }, CGRectMake(70, 20, 30, 40) },
        { "bottom", [](UIView& v) { setJv_bottom(v, 100); }, CGRectMake(10, 60, 30, 40) },
        { "centerX", [](UIView& v) { setJv_centerX(v, 50); }, CGRectMake(35, 20, 30, 40) },
        { "centerY", [](UIView& v) { setJv_centerY(v, 50); }, CGRectMake(10, 30, 30, 40) },
        { "width", [](UIView& v) { setJv_width(v, 12); }, CGRectMake(10, 20, 12, 40) },
        { "height", [](UIView& v) { setJv_height(v, 12); }, CGRectMake(10, 20, 30, 12) },
        { "origin", [](UIView& v) { setJv_origin(v, { 1, 2 }); }, CGRectMake(1, 2, 30, 40) },
        { "size", [](UIView& v) { setJv_size(v, { 3, 4 }); }, CGRectMake(10, 20, 3, 4) },
    };
    for (const auto& c : cases) {
        // A new view for each row, so no setter builds on the result of the one before.
        auto view = std::make_shared<UIView>(CGRectMake(10, 20, 30, 40));
        c.set(*view);
        EXPECT_EQ(view->frame(), c.want) << c.name;
    }
    UIView view(CGRectMake(10, 20, 30, 40));
    EXPECT_EQ(jv_left(view), 10);
    EXPECT_EQ(jv_top(view), 20);
    EXPECT_EQ(jv_right(view), 40);
    EXPECT_EQ(jv_bottom(view), 60);
    EXPECT_EQ(jv_centerX(view), 25);
    EXPECT_EQ(jv_centerY(view), 40);
    EXPECT_EQ(jv_width(view), 30);
    EXPECT_EQ(jv_height(view), 40);
    EXPECT_EQ(jv_origin(view), (CGPoint { 10, 20 }));
    EXPECT_EQ(jv_size(view), (CGSize { 30, 40 }));
}

TEST(UIViewJVFrameTests, RemoveAllSubviewsTakesTheLastFirst)
{
    // Notes the tag of each child as it is about to leave, which is the only trace of the removal
    // order once the list is empty.
    struct Recorder : UIView {
        std::vector<int> removed;
        void willRemoveSubview(UIView* subview) override { removed.push_back(subview->tag()); }
    };
    auto parent = std::make_shared<Recorder>();
    for (int i = 1; i <= 3; ++i) {
        auto child = std::make_shared<UIView>();
        child->setTag(i);
        parent->addSubview(child);
    }
    jv_removeAllSubviews(*parent);
    EXPECT_TRUE(parent->subviews().empty());
    EXPECT_EQ(parent->removed, (std::vector<int> { 3, 2, 1 }));
}

// These tests need the shared fixture because they create key windows and send touches through the
// application state it resets.
struct HitExtendTests : UIKitCoreTest {};

TEST_F(HitExtendTests, AnExtendedViewTakesTouchesAroundIt)
{
    auto window = keyWindow();
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(100, 100, 20, 20));
    window->addSubview(button);
    int taps = 0;
    button->addTarget([&](UIControl&) { ++taps; }, UIControlEventTouchUpInside);

    EXPECT_EQ(jv_hitExtend(*button), UIEdgeInsets {}) << "never set";
    // In the button's own coordinates this point is (-5, 25), left of and below its 20 by 20 area,
    // so a plain hit test misses it.
    EXPECT_NE(window->hitTest({ 95, 125 }, nullptr), button);

    // Ten points on each side turn the area 0 to 20 into -10 to 30 on both axes. The left and top
    // edges belong to it, the right and bottom edges do not: -10 is inside, 30 is outside and 29.9
    // is still inside.
    setJv_hitExtend(*button, { 10, 10, 10, 10 });
    struct Case {
        CGPoint local;
        bool inside;
    } cases[] = {
        { { -5, 25 }, true }, { { -11, 0 }, false }, { { -10, -10 }, true }, { { 29.9, 29.9 }, true },
        { { 30, 10 }, false }, { { 10, -10.5 }, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(button->pointInside(c.local, nullptr), c.inside) << c.local.x << "," << c.local.y;
        EXPECT_EQ(jv_pointInside(*button, c.local), c.inside);
        // The button's origin lies at (100, 100) in the window, so the local point is shifted by
        // that much.
        CGPoint inWindow { 100 + c.local.x, 100 + c.local.y };
        EXPECT_EQ(window->hitTest(inWindow, nullptr) == button, c.inside) << "hit test at " << inWindow.x << "," << inWindow.y;
    }
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 95, 125 }).has_value());
    EXPECT_EQ(taps, 1) << "a tap beside the button works it";

    // Other views keep the plain test; uneven insets count per side.
    auto plain = std::make_shared<UIView>(CGRectMake(0, 0, 20, 20));
    EXPECT_FALSE(plain->pointInside({ -1, 5 }, nullptr));
    // Insets are given as top, left, bottom, right, so only the left side grows: x now runs from
    // -4 to 20 and the other edges stay where they were.
    setJv_hitExtend(*plain, { 0, 4, 0, 0 });
    EXPECT_TRUE(plain->pointInside({ -4, 5 }, nullptr));
    EXPECT_FALSE(plain->pointInside({ 21, 5 }, nullptr));
    EXPECT_FALSE(plain->pointInside({ 5, -1 }, nullptr));

    // The smallest positive normal double. Taken literally, the insets would make a point half
    // that distance outside the edge count as inside, so the check below shows they are treated as
    // unset.
    constexpr double tiny = std::numeric_limits<double>::min();
    setJv_hitExtend(*plain, { tiny, tiny, tiny, tiny });
    EXPECT_FALSE(plain->pointInside({ -tiny / 2, 5 }, nullptr)) << "all DBL_MIN means none";
    // Empty insets undo the extension set earlier, and the point beside the button misses again.
    setJv_hitExtend(*button, {});
    EXPECT_NE(window->hitTest({ 95, 125 }, nullptr), button);
}

TEST_F(HitExtendTests, TheAreaIsMeasuredFromTheViewsOriginNotItsBounds)
{
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 20, 20));
    // Local coordinates now run from 100 to 120, while the extended area is still computed from
    // zero and covers -5 to 25. A point passes if it lies in either rectangle; (96, 110) lies in
    // neither, although it is within five points of the bounds.
    view->setBounds(CGRectMake(100, 100, 20, 20));
    setJv_hitExtend(*view, { 5, 5, 5, 5 });
    EXPECT_TRUE(view->pointInside({ 110, 110 }, nullptr)) << "inside the bounds";
    EXPECT_TRUE(view->pointInside({ -3, 0 }, nullptr)) << "the extended area ignores the bounds origin";
    EXPECT_FALSE(view->pointInside({ 96, 110 }, nullptr));
}

TEST_F(HitExtendTests, HitTestViewBlocksGetTheBaseAnswer)
{
    auto window = keyWindow();
    auto overlay = std::make_shared<JVHitTestView>(CGRectMake(0, 0, 200, 200));
    auto child = std::make_shared<UIView>(CGRectMake(10, 10, 50, 50));
    overlay->addSubview(child);
    window->addSubview(overlay);

    EXPECT_EQ(window->hitTest({ 20, 20 }, nullptr), child) << "without blocks, a plain view";
    EXPECT_EQ(window->hitTest({ 100, 100 }, nullptr), overlay);

    std::vector<bool> baseAnswers;
    // The block is handed the view's ordinary answer and its own return value replaces it. Here
    // the ordinary answer is true and the block overrules it.
    overlay->setJv_pointInsideBlock([&](CGPoint, const UIEvent*, bool inside) {
        baseAnswers.push_back(inside);
        return false;
    });
    EXPECT_EQ(window->hitTest({ 20, 20 }, nullptr), window) << "a block that says outside hides the view and its subviews";
    EXPECT_EQ(baseAnswers, (std::vector<bool> { true }));
    // Removed so that the second block is tested with the ordinary inside check back in place.
    overlay->setJv_pointInsideBlock(nullptr);

    std::vector<std::shared_ptr<UIView>> found;
    overlay->setJv_hitTestBlock([&](CGPoint, const UIEvent*, std::shared_ptr<UIView> hit) -> std::shared_ptr<UIView> {
        found.push_back(hit);
        // Dropping only a hit on the overlay itself keeps its child touchable while empty space
        // falls through to the window.
        return hit == overlay ? nullptr : hit;
    });
    EXPECT_EQ(window->hitTest({ 20, 20 }, nullptr), child);
    EXPECT_EQ(window->hitTest({ 100, 100 }, nullptr), window) << "touches pass through the overlay's gaps";
    EXPECT_EQ(found, (std::vector<std::shared_ptr<UIView>> { child, overlay }));
}

namespace {

// Writes each hook call to a log and keeps an animation's completion instead of running it, so a
// test can look at the state in the middle of an animation.
class EmptyView : public UIView, public JVEmptyViewProtocol {
public:
    std::vector<std::string> log;
    // One switch answers for both the show and the hide animation.
    bool animates { false };
    JVEmptyViewProtocol::Completion pending;

    bool isShowing() const override { return m_showing; }
    void setIsShowing(bool showing) override { m_showing = showing; log.push_back(showing ? "showing" : "hidden"); }
    void jv_emptyViewDidAddToSuperView() override { log.push_back("didAdd"); }
    void jv_emptyViewShouldLayout() override { log.push_back("layout"); }
    void jv_emptyViewWillShow() override { log.push_back("willShow"); }
    void jv_emptyViewDidShow() override { log.push_back("didShow"); }
    void jv_emptyViewWillHide() override { log.push_back("willHide"); }
    void jv_emptyViewDidHide() override { log.push_back("didHide"); }
    bool respondsToShowAnimation() const override { return animates; }
    void jv_emptyViewShowAnimation(JVEmptyViewProtocol::Completion completion) override { log.push_back("animateIn"); pending = std::move(completion); }
    bool respondsToHideAnimation() const override { return animates; }
    void jv_emptyViewHideAnimation(JVEmptyViewProtocol::Completion completion) override { log.push_back("animateOut"); pending = std::move(completion); }

private:
    bool m_showing { false };
};

} // namespace

TEST(UIViewJVEmptyViewTests, ShowingInsertsOnceBehindEverythingAndCallsTheHooksInOrder)
{
    auto list = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto row = std::make_shared<UIView>();
    list->addSubview(row);
    jv_showEmptyView(*list, false); // nothing attached: nothing happens
    EXPECT_EQ(list->subviews().size(), 1u);

    auto empty = std::make_shared<EmptyView>();
    setJv_emptyView(*list, empty);
    EXPECT_EQ(jv_emptyView(*list), empty);
    jv_showEmptyView(*list, false);
    jv_showEmptyView(*list, true); // not animating: the plain path
    EXPECT_EQ(list->subviews().size(), 2u) << "inserted once";
    EXPECT_EQ(list->subviews().front(), empty) << "behind the rows";
    EXPECT_EQ(empty->alpha(), 1);
    // The second show repeats the layout and show hooks but not "didAdd", because the view is
    // already in place.
    EXPECT_EQ(empty->log, (std::vector<std::string> { "didAdd", "layout", "willShow", "showing", "didShow", "layout",
                              "willShow", "showing", "didShow" }));

    // Emptied so that the next comparison covers hiding alone.
    empty->log.clear();
    jv_hideEmptyView(*list, false);
    EXPECT_EQ(empty->alpha(), 0);
    EXPECT_FALSE(empty->isShowing());
    EXPECT_EQ(empty->superview(), list) << "stays a subview";
    EXPECT_EQ(empty->log, (std::vector<std::string> { "willHide", "hidden", "didHide" }));
}

TEST(UIViewJVEmptyViewTests, AnimatedHooksFinishThroughTheirCompletion)
{
    auto list = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto empty = std::make_shared<EmptyView>();
    empty->animates = true;
    setJv_emptyView(*list, empty);

    jv_showEmptyView(*list, true);
    EXPECT_FALSE(empty->isShowing()) << "not until the animation ends";
    // The recorded animation changes nothing, so this zero is the starting value the helper sets
    // before handing over.
    EXPECT_EQ(empty->alpha(), 0) << "the animation owns the alpha";
    ASSERT_TRUE(empty->pending);
    // Calling the stored completion by hand plays the end of the animation; the showing flag
    // changes only then.
    empty->pending(true);
    EXPECT_TRUE(empty->isShowing());

    empty->log.clear();
    jv_hideEmptyView(*list, true);
    EXPECT_TRUE(empty->isShowing());
    // The hide call has replaced the stored completion, so this one finishes the hiding and not
    // the earlier show.
    empty->pending(true);
    EXPECT_FALSE(empty->isShowing());
    EXPECT_EQ(empty->log, (std::vector<std::string> { "willHide", "animateOut", "hidden", "didHide" }));

    empty->log.clear();
    // The view still offers animations, but the caller asks for none, so no "animateIn" appears.
    // "didAdd" is absent too, since hiding left the view in the list.
    jv_showEmptyView(*list, false);
    EXPECT_EQ(empty->log, (std::vector<std::string> { "layout", "willShow", "showing", "didShow" })) << "unanimated ignores the hooks";
}
