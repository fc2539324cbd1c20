/*
 * Keeps the child controllers, the selected index and the bar in agreement. loadView() puts a
 * container under the bar, and installSelectedView() keeps the selected child's view in it and
 * takes the other children's out. A tap comes through the handler set by wireTabBar() into
 * selectFromTabBar(), which consults the delegate and, for another tab, calls setSelectedIndex(),
 * where the appearance calls are paired around the swap of views. Layout starts from the bar's
 * frame, set in viewWillLayoutSubviews(), and feeds contentFrame() and the safe area worked out in
 * layoutChildContent().
 */
#include "platform/uikit/controllers/UITabBarController.h"

#include <algorithm>

#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarItem.h"
#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(UITabBarController);

UITabBarController::UITabBarController() : m_tabBar(std::make_shared<UITabBar>()) {}

void UITabBarController::setTabBar(std::shared_ptr<UITabBar> bar)
{
    if (!bar || bar == m_tabBar)
        return;
    if (m_tabBar)
        m_tabBar->removeFromSuperview();
    m_tabBar = std::move(bar);
    // Before the view loads, storing the bar is enough: loadView() adds and wires it.
    if (isViewLoaded()) {
        viewIfLoaded()->addSubview(m_tabBar);
        wireTabBar();
        viewIfLoaded()->setNeedsLayout();
    }
}

void UITabBarController::wireTabBar()
{
    m_tabBar->setSelectionHandler([weak = weakFromThis<UITabBarController>()](const std::shared_ptr<UITabBarItem>& item) {
        if (auto self = weak.lock()) {
            self->selectFromTabBar(item);
            // True even when the delegate refused, or the bar would go on to select the item
            // itself.
            return true;
        }
        return false;
    });
    tabBarItemsChanged();
}

void UITabBarController::loadView()
{
    UIViewController::loadView();
    auto v = view();
    m_container = std::make_shared<UIView>(v->bounds());
    m_container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_container->setBackgroundColor(nullptr);
    v->addSubview(m_container);
    // Added after the container, so a page that runs under the bar is covered by it.
    v->addSubview(m_tabBar);
    wireTabBar();
    installSelectedView();
}

void UITabBarController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool)
{
    std::erase(controllers, nullptr);
    auto old = selectedViewController();
    bool onScreen = appearanceState() == UIViewControllerAppearance::Appeared
        || appearanceState() == UIViewControllerAppearance::Appearing;
    for (auto& c : m_controllers) {
        if (std::find(controllers.begin(), controllers.end(), c) != controllers.end())
            continue;
        // Only the selected child, and only while on screen, is told it disappears; its view is
        // taken out between the begin and end calls.
        if (c == old && onScreen)
            c->beginAppearanceTransition(false, false);
        c->willMoveToParentViewController(nullptr);
        if (auto v = c->viewIfLoaded(); v && m_container && v->superviewPointer() == m_container.get())
            v->removeFromSuperview();
        c->removeFromParentViewController();
        if (c == old && onScreen)
            c->endAppearanceTransition();
    }
    for (auto& c : controllers)
        if (c->parentViewController().get() != this) {
            addChildViewController(c);
            c->didMoveToParentViewController(this);
        }
    m_controllers = std::move(controllers);
    // The same child stays selected when it is still there.
    std::size_t index = NSNotFound;
    if (old)
        if (auto it = std::find(m_controllers.begin(), m_controllers.end(), old); it != m_controllers.end())
            index = std::size_t(it - m_controllers.begin());
    // Otherwise the old position is kept as far as it exists: going from three tabs with index 2
    // to two new ones selects min(2, 1) = 1.
    if (index == NSNotFound && !m_controllers.empty())
        index = std::min(m_selectedIndex == NSNotFound ? 0 : m_selectedIndex, m_controllers.size() - 1);
    // Cleared so that setSelectedIndex() doesn't return early when the number is unchanged
    // although the child may be new.
    m_selectedIndex = NSNotFound;
    tabBarItemsChanged();
    if (index != NSNotFound)
        setSelectedIndex(index);
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const
{
    // NSNotFound is the largest size_t, so this one test also covers no selection.
    return m_selectedIndex < m_controllers.size() ? m_controllers[m_selectedIndex] : nullptr;
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController>& controller)
{
    auto it = std::find(m_controllers.begin(), m_controllers.end(), controller);
    if (it != m_controllers.end())
        setSelectedIndex(std::size_t(it - m_controllers.begin()));
}

void UITabBarController::setSelectedIndex(std::size_t index)
{
    if (index >= m_controllers.size() || index == m_selectedIndex)
        return;
    auto keep = sharedFromThis<UITabBarController>();
    auto old = selectedViewController();
    auto next = m_controllers[index];
    bool appeared = isViewLoaded() && appearanceState() == UIViewControllerAppearance::Appeared;
    // Coming back (a covering page slides away): the child chosen now is
    // the one that appears when this controller's own appearance ends.
    bool appearing = isViewLoaded() && appearanceState() == UIViewControllerAppearance::Appearing;
    if (appeared || appearing) {
        if (old)
            old->beginAppearanceTransition(false, false);
        // A child shown for the first time loads its view first, so a stack
        // has its top screen in place to tell that it appears.
        (void)next->view();
        next->beginAppearanceTransition(true, false);
    }
    // The begin calls above still see the old child as selected; the end calls below see the new
    // one.
    m_selectedIndex = index;
    installSelectedView();
    m_tabBar->setSelectedItem(next->tabBarItem());
    if (appeared || appearing) {
        // Layout is settled before the end calls, so a child learns that it has appeared with its
        // frame in place.
        viewIfLoaded()->layoutIfNeeded();
        if (old)
            old->endAppearanceTransition();
        if (appeared)
            next->endAppearanceTransition();
    }
    setNeedsStatusBarAppearanceUpdate();
}

bool UITabBarController::selectFromTabBar(const std::shared_ptr<UITabBarItem>& item)
{
    auto it = std::find_if(m_controllers.begin(), m_controllers.end(), [&](auto& c) { return c->tabBarItem() == item; });
    if (it == m_controllers.end())
        return false;
    auto child = *it;
    auto keep = sharedFromThis<UITabBarController>();
    if (auto d = delegate())
        if (auto answer = d->tabBarController_shouldSelectViewController(*this, child); answer && !*answer)
            return false;
    if (child == selectedViewController()) {
        // A second tap on the shown tab goes back to the root of its stack.
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(child))
            nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(std::size_t(it - m_controllers.begin()));
    }
    // Also sent for a second tap on the shown tab.
    if (auto d = delegate())
        d->tabBarController_didSelectViewController(*this, child);
    return true;
}

void UITabBarController::tabBarItemsChanged()
{
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (auto& c : m_controllers)
        items.push_back(c->tabBarItem());
    // setItems() drops a selected item that isn't in the new list, as when the selected child
    // swapped its item, so the selection is set again below.
    m_tabBar->setItems(items);
    if (auto selected = selectedViewController())
        m_tabBar->setSelectedItem(selected->tabBarItem());
}

void UITabBarController::installSelectedView()
{
    if (!m_container)
        return;
    auto selected = selectedViewController();
    // A child's view that now lives under some other parent is left alone.
    for (auto& c : m_controllers)
        if (auto v = c->viewIfLoaded(); v && c != selected && v->superviewPointer() == m_container.get())
            v->removeFromSuperview();
    if (!selected)
        return;
    // The view loads here if needed; children that were never selected aren't loaded by this.
    auto v = selected->view();
    if (v->superviewPointer() != m_container.get())
        m_container->addSubview(v);
    v->setFrame(contentFrame());
}

void UITabBarController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    installSelectedView();
}

bool UITabBarController::isTabBarVisible() const
{
    auto nav = std::dynamic_pointer_cast<UINavigationController>(selectedViewController());
    if (!nav)
        return true;
    auto stack = nav->viewControllers();
    // The root page is skipped, and one hiding page anywhere above it is enough: with a root, a
    // page that hides the bar and a plain one on top, the bar stays hidden until the middle page
    // is popped. An empty stack must not reach begin() + 1.
    return std::none_of(stack.size() > 1 ? stack.begin() + 1 : stack.end(), stack.end(),
        [](auto& c) { return c->hidesBottomBarWhenPushed(); });
}

void UITabBarController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    auto v = viewIfLoaded();
    if (!v)
        return;
    CGRect b = v->bounds();
    // With a bottom safe area of 34 the bar is 83 high, so in a view 812 high it starts at 729.
    double height = UITabBar::kHeight + v->safeAreaInsets().bottom;
    m_tabBar->setFrame(CGRect::make(0, b.height() - height, b.width(), height));
}

CGRect UITabBarController::contentFrame() const
{
    auto v = viewIfLoaded();
    if (!v)
        return CGRect::zero();
    CGRect b = v->bounds();
    // The page shown decides, as under a navigation bar: a stack's top page,
    // not the stack.
    auto page = selectedViewController();
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(page); nav && nav->topViewController())
        page = nav->topViewController();
    bool barShown = isTabBarVisible();
    bool under = page && (page->edgesForExtendedLayout() & UIRectEdgeBottom)
        && (m_tabBar->isTranslucent() || page->extendedLayoutIncludesOpaqueBars());
    if (barShown && !under)
        return CGRect::make(0, 0, b.width(), std::max(0.0, m_tabBar->frame().minY()));
    return b;
}

void UITabBarController::layoutChildContent()
{
    if (!m_container)
        return;
    auto v = viewIfLoaded();
    m_container->setFrame(v->bounds());
    m_tabBar->setHidden(!isTabBarVisible());
    installSelectedView();
    auto selected = selectedViewController();
    if (!selected)
        return;
    // Off the window the safe area reads empty; keep what the window gave.
    if (!v->window())
        return;
    CGRect content = contentFrame();
    double extra = 0;
    // Adds what the bar covers beyond the safe area the child already gets. With content down to
    // 812, the bar's top at 729 and 34 inherited, extra is 812 - 729 - 34 = 49, the bar without
    // the home indicator area. Content that ends at 729 needs nothing.
    if (isTabBarVisible() && content.maxY() > m_tabBar->frame().minY()) {
        double inherited = std::max(0.0, v->safeAreaInsets().bottom - (v->bounds().maxY() - content.maxY()));
        extra = std::max(0.0, content.maxY() - m_tabBar->frame().minY() - inherited);
    }
    // The value is worked out for the selected page yet given to each child, so a later switch
    // starts from it.
    for (auto& c : m_controllers)
        setContainerSafeAreaInsets(c.get(), { 0, 0, extra, 0 });
}

bool UITabBarController::prefersHomeIndicatorAutoHidden() const
{
    // Without a selected child the answer is false, while the two methods below fall back to the
    // base class.
    auto s = selectedViewController();
    return s && s->prefersHomeIndicatorAutoHidden();
}

bool UITabBarController::shouldAutorotate() const
{
    auto s = selectedViewController();
    return s ? s->shouldAutorotate() : UIViewController::shouldAutorotate();
}

unsigned UITabBarController::supportedInterfaceOrientations() const
{
    auto s = selectedViewController();
    return s ? s->supportedInterfaceOrientations() : UIViewController::supportedInterfaceOrientations();
}
