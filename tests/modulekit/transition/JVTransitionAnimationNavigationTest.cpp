/*
 * Runs the card-to-editor animation through a real navigation controller and checks what is on
 * screen at chosen moments of a held clock. The base fixture builds the window, the tab bar and
 * the list, and the class here adds the animator as the navigation controller's delegate, so a
 * push or pop reaches it by itself. One test calls the delegate method directly; the other two
 * step the clock and compare presented values with the final ones.
 */
#include <gtest/gtest.h>

#include "modulekit/transition/JVTransitionAnimation.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/modulekit/transition/SceneTransitionFixture.h"

namespace scenetest {
namespace {

using Op = UINavigationControllerOperation;

class JVTransitionAnimationNavigationTest : public SceneTransitionFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because it creates m_navigation, which is null until
        // then.
        SceneTransitionFixture::SetUp();
        m_navigation->setDelegate(m_animator);
    }
    std::shared_ptr<JVTransitionAnimation> m_animator { std::make_shared<JVTransitionAnimation>() };
};

TEST_F(JVTransitionAnimationNavigationTest, AnimatesEveryPairThatTakesPart)
{
    auto plain = std::make_shared<PlainScreen>();
    auto other = std::make_shared<UIViewController>();
    auto disabled = std::make_shared<EditorScreen>();
    disabled->disabled = true;
    struct Case {
        const char* name;
        Op operation;
        std::shared_ptr<UIViewController> from, to;
        bool animates;
    };
    // Taking part means implementing JVTransitionProtocol: PlainScreen has nothing else and still
    // animates, while a bare UIViewController does not.
    const Case cases[] = {
        { "card to editor", Op::Push, m_list, m_editor, true },
        { "two screens that only take part", Op::Pop, plain, m_list, true },
        { "disableAnimation is not asked", Op::Push, m_list, disabled, true },
        { "one screen takes no part", Op::Push, m_list, other, false },
    };
    for (const auto& c : cases) {
        auto answer = m_animator->navigationController_animationControllerForOperation_fromViewController_toViewController(
            *m_navigation, c.operation, c.from, c.to);
        EXPECT_EQ(answer != nullptr, c.animates) << c.name;
        // One animator serves all the cases, so the last one also shows that its flag returns to
        // false after three true answers.
        EXPECT_EQ(m_animator->shouldAnimation(), c.animates) << c.name;
    }
}

TEST_F(JVTransitionAnimationNavigationTest, PushFadesTheEditorInAndMovesTheNameIntoTheHeader)
{
    m_editor->loadViewIfNeeded();
    auto controls = m_editor->controls;
    // Both frames are read before the push, because the header moves into the transition's
    // container during it.
    CGRect nameFrame = controls->nameLabel()->frame();
    CGRect headerFinal = m_editor->header->frame();
    pushEditor();
    auto stage = container();
    ASSERT_TRUE(stage);
    const auto& order = stage->subviews();
    // The assertion also guards the index below: size() is unsigned, so size() - 2 would wrap
    // round on a shorter list.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[order.size() - 2], m_editor->header) << "the header flies between the editor and the tab bar picture";
    EXPECT_DOUBLE_EQ(shownAlpha(*m_editor->view()), 0);
    // The flying label has no accessor, so it is found by its place, second from the top of the
    // controls.
    auto label = std::dynamic_pointer_cast<UILabel>(controls->subviews()[controls->subviews().size() - 2]);
    ASSERT_TRUE(label);
    m_clock->advance(0.5);
    EXPECT_EQ(shownFrame(*label), nameFrame) << "the card's name lands on the editor's";
    m_clock->advance(0.6);
    EXPECT_FALSE(m_navigation->isTransitioning());
    EXPECT_DOUBLE_EQ(shownAlpha(*m_editor->view()), 1);
    EXPECT_EQ(m_editor->header->frame(), headerFinal);
    EXPECT_EQ(m_editor->header->superviewPointer(), stage.get());
    EXPECT_DOUBLE_EQ(controls->nameLabel()->alpha(), 1);
    EXPECT_EQ(label->superviewPointer(), nullptr);
}

TEST_F(JVTransitionAnimationNavigationTest, PopReturnsTheHeaderToTheCard)
{
    pushEditor(false);
    // The unanimated push is laid out first, so the pop starts from settled frames.
    m_window->layoutIfNeeded();
    m_navigation->popViewControllerAnimated(true);
    auto stage = container();
    ASSERT_TRUE(stage);
    EXPECT_DOUBLE_EQ(shownAlpha(*m_list->view()), 0);
    EXPECT_TRUE(tabBar()->isHidden());
    m_clock->advance(0.6);
    EXPECT_GT(shownAlpha(*m_list->view()), 0) << "the list fades in from 0.5 s";
    // This makes 1.2 s in all, by which time the pop has ended and the hidden views are restored.
    m_clock->advance(0.6);
    EXPECT_FALSE(m_navigation->isTransitioning());
    EXPECT_EQ(m_navigation->topViewController(), m_list);
    EXPECT_EQ(m_editor->header->superviewPointer(), nullptr);
    EXPECT_DOUBLE_EQ(m_list->view()->alpha(), 1);
    EXPECT_FALSE(tabBar()->isHidden());
    EXPECT_FALSE(m_list->card->backgroundImageView()->isHidden());
}

} // namespace
} // namespace scenetest
