#pragma once
// The scene list in a navigation controller that is the one tab of the
// app's tab bar (the tab service's controller), in a key window, on a held
// clock; the editor to push; the animator under test as the navigation
// controller's delegate.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBar.h"
#include "tests/modulekit/transition/SceneScreens.h"
#include "tests/support/TestSupport.h"

class UIWindow;

namespace scenetest {

class SceneTransitionFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The presented state of a view's layer.
    static CGRect shownFrame(const UIView& view);
    static double shownAlpha(const UIView& view);
    // The frame of the card's background in the list's view, and 9 points taller.
    CGRect cardRect() const;
    CGRect cardRectPlus() const;
    std::shared_ptr<UITabBar> tabBar() const;
    // The transition container while a transition runs.
    std::shared_ptr<UIView> container() const;
    void pushEditor(bool animated = true);

    testsupport::TempDir m_dir;
    std::shared_ptr<ManualClock> m_clock;
    std::shared_ptr<UIWindow> m_window;
    std::shared_ptr<ListScreen> m_list { std::make_shared<ListScreen>() };
    std::shared_ptr<EditorScreen> m_editor { std::make_shared<EditorScreen>() };
    std::shared_ptr<UINavigationController> m_navigation;
};

} // namespace scenetest
