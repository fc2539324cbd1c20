/*
 * Drives the animated change between a card in a list and its editor, through pushes, pops, a
 * presented sheet and a cancelled interactive pop. Most tests start a transition, advance the held
 * clock in steps, read the values shown on screen in between and then check that whatever was
 * hidden has come back. Others ask the animator whether it takes part, without running a movement.
 * The last one covers how animators replace a navigation controller's delegate and hand it back.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/render/JVNaviDelegateProxy.h"
#include "modulekit/transition/JVSceneTransitionAnimation.h"
#include "platform/uikit/controllers/UITransitionContext.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/modulekit/transition/SceneTransitionFixture.h"

namespace scenetest {
namespace {

using Op = UINavigationControllerOperation;

// Compares origin and size separately with one tolerance in points: 1e-6 asks for equality but for
// rounding, while 3 allows for a movement that is almost over.
void expectNear(const CGRect& actual, const CGRect& expected, double tolerance, const char* what)
{
    EXPECT_NEAR(actual.minX(), expected.minX(), tolerance) << what;
    EXPECT_NEAR(actual.minY(), expected.minY(), tolerance) << what;
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << what;
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << what;
}

// The subviews of `view` that are image views with an image, other than `except`.
std::vector<std::shared_ptr<UIImageView>> pictures(const UIView& view)
{
    // Looks at direct subviews only and keeps their order, back to front, so a caller can index
    // the result.
    std::vector<std::shared_ptr<UIImageView>> found;
    for (const auto& subview : view.subviews())
        if (auto image = std::dynamic_pointer_cast<UIImageView>(subview); image && image->image())
            found.push_back(image);
    return found;
}

class JVSceneTransitionAnimationTest : public SceneTransitionFixture {
protected:
    void SetUp() override
    {
        // The base class has to run first, because the delegate is set on the navigation
        // controller it provides.
        SceneTransitionFixture::SetUp();
        m_navigation->setDelegate(m_animator);
    }
    std::shared_ptr<JVSceneTransitionAnimation> m_animator { std::make_shared<JVSceneTransitionAnimation>() };
};

TEST_F(JVSceneTransitionAnimationTest, EngagesOnlyBetweenACardAndItsEditor)
{
    auto plain = std::make_shared<PlainScreen>();
    auto other = std::make_shared<UIViewController>();
    auto disabledList = std::make_shared<ListScreen>();
    disabledList->disabled = true;
    auto disabledEditor = std::make_shared<EditorScreen>();
    disabledEditor->disabled = true;
    // Only a list that answers true opts out; one that answers false is treated as taking part.
    auto allowingList = std::make_shared<ListScreen>();
    allowingList->disabled = false;
    struct Case {
        const char* name;
        Op operation;
        std::shared_ptr<UIViewController> from, to;
        bool engages;
    };
    const Case cases[] = {
        { "push card to editor", Op::Push, m_list, m_editor, true },
        { "pop editor to card", Op::Pop, m_editor, m_list, true },
        { "a list that says false still takes part", Op::Push, allowingList, m_editor, true },
        { "push the wrong way round", Op::Push, m_editor, m_list, false },
        { "pop the wrong way round", Op::Pop, m_list, m_editor, false },
        { "the list disables it", Op::Push, disabledList, m_editor, false },
        { "the editor disables it", Op::Pop, disabledEditor, m_list, false },
        { "both take part but are no card and editor", Op::Push, plain, plain, false },
        { "a screen that takes no part", Op::Push, m_list, other, false },
    };
    for (const auto& c : cases) {
        // Asks the delegate method directly, so nothing moves. A null answer leaves the navigation
        // controller to its standard slide.
        auto answer = m_animator->navigationController_animationControllerForOperation_fromViewController_toViewController(
            *m_navigation, c.operation, c.from, c.to);
        EXPECT_EQ(answer != nullptr, c.engages) << c.name;
        if (c.engages) {
            // isPush() describes the answer just given, so it is read before the next case asks
            // again.
            EXPECT_EQ(m_animator->isPush(), c.operation == Op::Push) << c.name;
        }
    }
    EXPECT_DOUBLE_EQ(m_animator->transitionDuration(nullptr), 1.1);
}

TEST_F(JVSceneTransitionAnimationTest, PushGrowsTheCardIntoTheHeader)
{
    // The tab bar leaves with this push, which is why it is still hidden once the transition has
    // ended.
    m_editor->setHidesBottomBarWhenPushed(true);
    m_editor->loadViewIfNeeded();
    // Taken before the push, while the card still rests in the list.
    CGRect plus = cardRectPlus();
    pushEditor();
    auto header = m_editor->header;
    auto controls = m_editor->controls;
    ASSERT_TRUE(container());
    // The header's model frame already holds the end position while the screen still shows the
    // start, so it can be read now and compared with the shown frame at the end.
    CGRect headerFinal = header->frame();

    // At the start: the header covers the card, the card's name sits in the
    // header's controls, the tab bar is a picture over the editor.
    expectNear(shownFrame(*header), plus, 1e-6, "header starts on the card");
    EXPECT_DOUBLE_EQ(header->layer()->presentationState().cornerRadius, 12);
    EXPECT_TRUE(m_list->card->backgroundImageView()->isHidden());
    EXPECT_TRUE(tabBar()->isHidden());
    EXPECT_FALSE(m_editor->view()->isUserInteractionEnabled());
    // The label the animator adds is found by position: it is the last but one of the controls'
    // subviews, with one view above it.
    auto label = std::dynamic_pointer_cast<UILabel>(controls->subviews()[controls->subviews().size() - 2]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Good night");
    EXPECT_DOUBLE_EQ(shownAlpha(*controls->nameLabel()), 0);
    // The last subview lies on top. An opaque picture there replaces the real tab bar, which is
    // hidden during the movement.
    auto above = container()->subviews().back();
    ASSERT_TRUE(std::dynamic_pointer_cast<UIImageView>(above));
    EXPECT_DOUBLE_EQ(shownAlpha(*above), 1);

    // The header shrinks a little first while it still sits on the card.
    m_clock->advance(0.15);
    // The `a` of the transform is the horizontal scale, so a value under 0.99 means the header has
    // shrunk, while its centre has not yet moved vertically.
    EXPECT_LT(header->layer()->presentationState().transform.a, 0.99);
    EXPECT_NEAR(shownFrame(*header).center().y, plus.center().y, 1e-6);
    // The card's name has faded out by 0.5 s.
    m_clock->advance(0.4);
    EXPECT_DOUBLE_EQ(shownAlpha(*label), 0);
    // At 0.15 + 0.4 = 0.55 s the label is invisible but still in place; it is removed only when
    // the transition ends.
    EXPECT_EQ(label->superviewPointer(), controls.get());
    EXPECT_TRUE(m_navigation->isTransitioning());

    // This makes 1.05 s in total: the push is over a little before the 1.1 s the animator gives as
    // its duration.
    m_clock->advance(0.5);
    EXPECT_FALSE(m_navigation->isTransitioning());
    EXPECT_EQ(m_navigation->topViewController(), m_editor);
    EXPECT_EQ(label->superviewPointer(), nullptr);
    // No animation is left on the header, so the shown frame can be compared exactly.
    EXPECT_EQ(shownFrame(*header), headerFinal);
    EXPECT_DOUBLE_EQ(header->layer()->cornerRadius(), 0);
    // The name label began at alpha 0. It and the other header controls must end opaque, or the
    // editor would stay open with parts of its header missing.
    for (const auto& v : { std::shared_ptr<UIView>(controls->nameLabel()), controls->editNameButton(), controls->editImageButton(),
             std::shared_ptr<UIView>(controls->subNameLabel()), controls->sceneInfoIndicator() })
        EXPECT_DOUBLE_EQ(shownAlpha(*v), 1);
    EXPECT_TRUE(m_editor->view()->isUserInteractionEnabled());
    EXPECT_TRUE(UIColorEqual(m_editor->view()->backgroundColor(), UIColor::lightGrayColor()));
    // The card's background was hidden while the header took its place; left hidden, it would be
    // missing when the user returns to the list.
    EXPECT_FALSE(m_list->card->backgroundImageView()->isHidden());
    EXPECT_TRUE(tabBar()->isHidden()) << "the tab bar stays hidden over the editor";
}

TEST_F(JVSceneTransitionAnimationTest, PopShrinksTheEditorBackIntoTheCard)
{
    // Without animation the editor is in place at once, and the layout gives its controls the
    // bounds from which the shadow is measured.
    pushEditor(false);
    m_window->layoutIfNeeded();
    auto controls = m_editor->controls;
    m_navigation->popViewControllerAnimated(true);
    auto stage = container();
    ASSERT_TRUE(stage);

    // A shadow view holding the card's image starts where the header's
    // controls are, above the list.
    std::shared_ptr<UIView> shadow;
    // The shadow view is recognised by its shadow opacity of 1 among the direct subviews of the
    // stage.
    for (const auto& v : stage->subviews())
        if (v->layer()->shadowOpacity() == 1)
            shadow = v;
    ASSERT_TRUE(shadow);
    expectNear(shownFrame(*shadow), controls->convertRect_toView(controls->bounds(), stage.get()), 1e-6, "shadow starts on the controls");
    ASSERT_EQ(shadow->subviews().size(), 1u);
    auto image = shadow->subviews()[0];
    EXPECT_EQ(image->subviews().size(), 10u) << "five snapshots, the dim view, three renders, the label";
    // Pictures on the stage replace these three views, so the originals are hidden to keep them
    // from showing twice.
    EXPECT_TRUE(controls->isHidden());
    EXPECT_TRUE(m_list->card->isHidden());
    EXPECT_TRUE(tabBar()->isHidden());
    auto& order = stage->subviews();
    // Gives a view's position among the subviews, where a smaller number lies further back. The
    // list must be behind the editor, which fades out over it.
    auto at = [&](const UIView* v) { return std::find_if(order.begin(), order.end(), [v](auto& s) { return s.get() == v; }) - order.begin(); };
    EXPECT_LT(at(m_list->view().get()), at(m_editor->view().get()));

    // 1.09 s is just short of the 1.1 s duration, so frame and alpha are close to their goals but
    // not exact. The 0.02 s that follow cross the end and trigger the cleanup.
    m_clock->advance(1.09);
    expectNear(shownFrame(*shadow), cardRectPlus(), 3, "shadow lands on the card");
    EXPECT_NEAR(shownAlpha(*m_editor->view()), 0, 0.02);
    m_clock->advance(0.02);
    EXPECT_FALSE(m_navigation->isTransitioning());
    EXPECT_EQ(m_navigation->topViewController(), m_list);
    EXPECT_EQ(shadow->superviewPointer(), nullptr);
    EXPECT_FALSE(tabBar()->isHidden());
    EXPECT_FALSE(m_list->card->isHidden());
    EXPECT_FALSE(controls->isHidden());
}

TEST_F(JVSceneTransitionAnimationTest, PopWithoutHeaderControlsDropsTheCardImageFromAbove)
{
    // This editor has no header controls to shrink, so the pop takes another path, in which a
    // picture of the card comes down from above the screen.
    m_editor = std::make_shared<EditorScreen>(false);
    pushEditor(false);
    m_window->layoutIfNeeded();
    CGRect card = cardRect();
    m_navigation->popViewControllerAnimated(true);
    auto stage = container();
    ASSERT_TRUE(stage);
    auto shots = pictures(*stage);
    ASSERT_EQ(shots.size(), 2u) << "the card's image and the tab bar's";
    // The pictures come back to front, so the card's is first and the tab bar's lies over it.
    auto drop = shots[0];
    CGRect start = shownFrame(*drop);
    EXPECT_DOUBLE_EQ(start.minX(), card.minX());
    EXPECT_DOUBLE_EQ(start.maxY(), 0) << "one height above the top";
    m_clock->advance(0.24);
    EXPECT_EQ(shownFrame(*drop), start) << "held for the delay";
    // 0.24 + 0.87 = 1.11 s, just past the end of the transition.
    m_clock->advance(0.87);
    EXPECT_EQ(drop->superviewPointer(), nullptr);
    // The local pointer keeps the removed view alive, so its last frame can still be read. It
    // started in line with cardRect() but lands on cardRectPlus().
    EXPECT_EQ(drop->frame(), cardRectPlus());
    EXPECT_EQ(m_navigation->topViewController(), m_list);
    EXPECT_FALSE(m_list->card->isHidden());
    EXPECT_FALSE(tabBar()->isHidden());
}

// The editor presented in a navigation controller of its own, as the app
// opens it: the card grows into it wherever the sheet puts it, the sheet's
// bar fades in, the tabs keep their bar under it, and the dismissal goes
// back into the card.
TEST_F(JVSceneTransitionAnimationTest, APresentedEditorGrowsOutOfTheCardAndIsDismissedBackIntoIt)
{
    auto sheet = UINavigationController::initWithRootViewController(m_editor);
    // Here the animator works as the sheet's transitioning delegate, not through the delegate of
    // the navigation controller that shows the list.
    sheet->setTransitioningDelegate(m_animator);
    // A null target converts to window coordinates. Sheet and list have different superviews, so
    // their rectangles can be compared only there.
    auto inWindow = [](const UIView& view, const CGRect& rect) { return view.convertRect_toView(rect, nullptr); };
    // Measured before anything moves: it is the start of the presentation and later the goal of
    // the dismissal.
    CGRect card = inWindow(*m_list->view(), cardRectPlus());
    auto header = m_editor->header;
    auto controls = m_editor->controls;
    m_list->presentViewController(sheet, true);
    ASSERT_TRUE(sheet->isBeingPresented());
    // A shown frame is in the coordinates of the superview, so the conversion starts from the
    // header's superview and not from the header.
    expectNear(inWindow(*header->superview(), shownFrame(*header)), card, 1e-6, "header starts on the card");
    EXPECT_GT(inWindow(*m_editor->view(), m_editor->view()->bounds()).minY(), 0) << "the sheet sits below the top";
    EXPECT_TRUE(m_list->card->backgroundImageView()->isHidden());
    EXPECT_DOUBLE_EQ(shownAlpha(*sheet->navigationBar()), 0);
    EXPECT_DOUBLE_EQ(shownAlpha(*controls->nameLabel()), 0);
    EXPECT_TRUE(tabBar()->isHidden());
    EXPECT_FALSE(sheet->view()->isUserInteractionEnabled());

    m_clock->advance(1.11);
    ASSERT_FALSE(sheet->isBeingPresented());
    // The list was asked to present, but the root controller of the window is the one that does.
    EXPECT_EQ(sheet->presentingViewController(), std::dynamic_pointer_cast<UIViewController>(m_window->rootViewController()));
    EXPECT_EQ(m_editor->appearanceState(), UIViewControllerAppearance::Appeared);
    EXPECT_EQ(shownFrame(*header), CGRect::make(0, 0, 375, 260));
    EXPECT_DOUBLE_EQ(shownAlpha(*sheet->navigationBar()), 1);
    EXPECT_DOUBLE_EQ(shownAlpha(*controls->nameLabel()), 1);
    EXPECT_TRUE(UIColorEqual(m_editor->view()->backgroundColor(), UIColor::lightGrayColor()));
    EXPECT_TRUE(sheet->view()->isUserInteractionEnabled());
    EXPECT_FALSE(m_list->card->backgroundImageView()->isHidden());
    EXPECT_FALSE(tabBar()->isHidden()) << "the tabs keep their bar under the sheet";
    EXPECT_DOUBLE_EQ(tabBar()->alpha(), 1);

    sheet->dismissViewControllerAnimated(true);
    std::shared_ptr<UIView> shadow;
    // The shadowed picture is a direct subview of the window here, so its shown frame needs no
    // conversion.
    for (const auto& v : m_window->subviews())
        if (v->layer()->shadowOpacity() == 1)
            shadow = v;
    ASSERT_TRUE(shadow) << "the editor shrinks as a shadowed picture";
    expectNear(shownFrame(*shadow), inWindow(*controls, controls->bounds()), 1e-6, "shadow starts on the controls");
    EXPECT_TRUE(m_list->card->isHidden());
    // Not seen through the fading editor, though the tabs lay out each frame.
    auto barShows = [&] { return !tabBar()->isHidden() && tabBar()->alpha() > 0; };
    m_window->layoutIfNeeded();
    EXPECT_FALSE(barShows());
    m_clock->advance(0.5);
    m_window->layoutIfNeeded();
    EXPECT_FALSE(barShows());
    // 0.5 + 0.59 = 1.09 s, once more just before the end, and the last 0.02 s complete the
    // dismissal.
    m_clock->advance(0.59);
    expectNear(shownFrame(*shadow), card, 3, "shadow lands on the card");
    EXPECT_NEAR(shownAlpha(*sheet->view()), 0, 0.02);
    m_clock->advance(0.02);
    EXPECT_FALSE(sheet->presentingViewController());
    EXPECT_EQ(shadow->superviewPointer(), nullptr);
    EXPECT_FALSE(m_list->card->isHidden());
    EXPECT_FALSE(controls->isHidden());
    EXPECT_TRUE(barShows());
}

TEST_F(JVSceneTransitionAnimationTest, APresentationEngagesOnlyFromTheCardsListToItsEditor)
{
    auto tabs = std::dynamic_pointer_cast<UIViewController>(m_window->rootViewController());
    auto sheetOf = [](const std::shared_ptr<UIViewController>& root) { return UINavigationController::initWithRootViewController(root); };
    auto editorSheet = sheetOf(m_editor);
    auto disabledEditor = std::make_shared<EditorScreen>();
    disabledEditor->disabled = true;
    struct Case {
        const char* name;
        std::shared_ptr<UIViewController> presented, source;
        bool engages;
    };
    const Case cases[] = {
        { "the editor in its own navigation, from the list", editorSheet, m_list, true },
        { "the editor itself, from the tabs showing the list", m_editor, tabs, true },
        { "from a screen that is no list", editorSheet, std::make_shared<PlainScreen>(), false },
        { "a sheet that holds no editor", sheetOf(std::make_shared<PlainScreen>()), m_list, false },
        { "an editor that disables it", sheetOf(disabledEditor), m_list, false },
    };
    // The presenting controller is `tabs` in each case, so the source and the presented screen
    // decide: the source may be the list itself or the tabs that have it in front.
    for (const auto& c : cases)
        EXPECT_EQ(m_animator->animationControllerForPresentedController(c.presented, tabs, c.source) != nullptr, c.engages) << c.name;

    // The way back only for the editor it presented last.
    EXPECT_TRUE(m_animator->animationControllerForPresentedController(editorSheet, tabs, m_list));
    EXPECT_TRUE(m_animator->animationControllerForDismissedController(editorSheet));
    EXPECT_FALSE(m_animator->isPush());
    // A new animator has presented nothing and refuses the same sheet; the one that did present
    // refuses a sheet holding another editor.
    EXPECT_FALSE(std::make_shared<JVSceneTransitionAnimation>()->animationControllerForDismissedController(editorSheet));
    EXPECT_FALSE(m_animator->animationControllerForDismissedController(sheetOf(std::make_shared<EditorScreen>())));
}

TEST_F(JVSceneTransitionAnimationTest, DisabledScreensGetTheStandardSlide)
{
    // The animator is still the delegate; it is asked and declines because of this flag.
    m_editor->disabled = true;
    pushEditor();
    // Nothing of the list is hidden, since no picture replaces it during a standard slide.
    EXPECT_FALSE(m_list->card->backgroundImageView()->isHidden());
    EXPECT_FALSE(tabBar()->isHidden());
    // Half a second is enough for the standard slide, while the card's movement would still be
    // running at that point.
    m_clock->advance(0.5);
    EXPECT_EQ(m_navigation->topViewController(), m_editor);
    EXPECT_FALSE(m_navigation->isTransitioning());
}

// The back swipe let go halfway: the list stays under the editor, and what
// the pop hid comes back.
TEST_F(JVSceneTransitionAnimationTest, CancelledInteractivePopRestoresTheScreens)
{
    pushEditor(false);
    m_window->layoutIfNeeded();
    auto stage = m_editor->view()->superview();
    // The context is built by hand and started directly, so the navigation controller does not run
    // this pop and `committed` records how it ended.
    UITransitionContext::Setup setup;
    setup.container = stage;
    setup.from = m_editor;
    setup.to = m_list;
    setup.fromView = m_editor->view();
    setup.toView = m_list->view();
    setup.interactive = true;
    auto context = std::make_shared<UITransitionContext>(setup);
    // Empty until the context reports, then true for a completed pop and false for a cancelled
    // one.
    std::optional<bool> committed;
    context->setHandlers([&](bool done) { committed = done; }, nullptr);
    // Both callbacks do nothing, so the animator's own movement, run by the clock, is all that
    // happens.
    context->setInteractiveDriver([](double) {}, [](bool) {});
    // Asking for the pop first puts the animator in the right direction before the context starts
    // it.
    ASSERT_TRUE(m_animator->navigationController_animationControllerForOperation_fromViewController_toViewController(
        *m_navigation, Op::Pop, m_editor, m_list));
    context->start(m_animator);
    EXPECT_TRUE(m_list->card->isHidden());
    context->updateInteractiveTransition(0.4);
    context->cancelInteractiveTransition();
    // This checks that the optional is empty, not that it holds false; the comparison after the
    // clock has moved checks for the reported false.
    EXPECT_FALSE(committed) << "the animator finishes its movement first";
    // Longer than the 1.1 s duration, so the movement is over and the cancellation has been
    // reported.
    m_clock->advance(1.2);
    EXPECT_EQ(committed, false);
    EXPECT_FALSE(m_list->card->isHidden());
    EXPECT_FALSE(m_editor->controls->isHidden());
    EXPECT_FALSE(tabBar()->isHidden());
}

TEST_F(JVSceneTransitionAnimationTest, ScreenShotViewSitsAtTheViewsFrame)
{
    auto card = m_list->card;
    auto shot = JVSceneTransitionAnimation::screenShotView(card);
    EXPECT_EQ(shot->frame(), card->frame());
    ASSERT_TRUE(shot->image());
    EXPECT_EQ(shot->image()->size(), card->bounds().size);
    // The top byte of the pixel is its alpha. Row 1 at half the width stays clear of the corners,
    // so the picture must be opaque there.
    EXPECT_EQ(shot->image()->pixelAt(int(shot->image()->pixelWidth() / 2), 1) >> 24, 0xFFu);
    // A null view gives an image view without an image, not a null pointer.
    auto empty = JVSceneTransitionAnimation::screenShotView(nullptr);
    EXPECT_FALSE(empty->image());
}

// Plays the part of a delegate that was set before any animator. It implements no methods, because
// the test compares only its identity.
class OwnNavigationDelegate : public NSObject, public UINavigationControllerDelegate {
    JV_CLASS(OwnNavigationDelegate, NSObject)
};
JV_REGISTER_CLASS(OwnNavigationDelegate);

// An animator attached over the controller's own delegate gives it back on
// detach; one taking over from another gives back what the first replaced;
// an animator no longer the delegate leaves the delegate alone.
TEST_F(JVSceneTransitionAnimationTest, AttachedAnimatorsGiveTheReplacedDelegateBack)
{
    auto own = std::make_shared<OwnNavigationDelegate>();
    auto ownDelegate = std::static_pointer_cast<UINavigationControllerDelegate>(own);
    auto first = std::make_shared<JVSceneTransitionAnimation>();
    auto second = std::make_shared<JVSceneTransitionAnimation>();
    // The kit's navigation hooks answer a proxy of the delegate set.
    auto delegateIs = [&](const std::shared_ptr<NSObject>& expected) {
        // Unwraps the proxy and compares addresses; a delegate that is no proxy counts as a
        // mismatch. The cast to the delegate interface is needed because that base can lie at
        // another address than the NSObject base of the same object.
        auto proxy = std::dynamic_pointer_cast<JVNaviDelegateProxy>(m_navigation->delegate());
        return proxy && proxy->targetDelegate().get() == dynamic_cast<UINavigationControllerDelegate*>(expected.get());
    };

    m_navigation->setDelegate(ownDelegate);
    first->attachTo(*m_navigation);
    EXPECT_TRUE(delegateIs(first));
    EXPECT_TRUE(first->isAttached());
    first->detach();
    EXPECT_TRUE(delegateIs(own));
    EXPECT_FALSE(first->isAttached());

    first->attachTo(*m_navigation);
    second->attachTo(*m_navigation);
    // Taking over is enough to end the first attachment, before its own detach() is called.
    EXPECT_FALSE(first->isAttached());
    first->detach();
    EXPECT_TRUE(delegateIs(second)) << "the first is no longer the delegate";
    // Now the first replaces the second, and then the second replaces the first. Each takes on the
    // delegate the other had displaced, so a single detach() leads back to `own` and not to the
    // other animator.
    first->attachTo(*m_navigation);
    second->attachTo(*m_navigation);
    second->detach();
    EXPECT_TRUE(delegateIs(own)) << "the chain ends where it began";

    // Attached twice, it does not take itself for the delegate it replaced.
    first->attachTo(*m_navigation);
    first->attachTo(*m_navigation);
    first->detach();
    EXPECT_TRUE(delegateIs(own));
}

} // namespace
} // namespace scenetest
