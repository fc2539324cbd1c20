/*
 * Turns the data source's items into child view controllers and bar items, then keeps tabs, items
 * and badges in step. Everything hangs on position: the n-th entry of m_items describes the n-th
 * child, and itemOfChild and itemOfBarItem translate between them. viewWillAppear starts the first
 * build and reloadData the later ones, both through buildTabs. A badge set on a bar item comes
 * back through routeBadge, while taps pass the should-select and did-select methods, where the
 * delegate's answer goes before the built-in rule.
 */
#include "modulekit/tabbar/JVTabBarController.h"

#include <algorithm>

#include "modulekit/tabbar/JVTabBar.h"
#include "modulekit/tabbar/JVTabBarCustomBadgeProtocol.h"
#include "modulekit/tabbar/JVTabBarCustomButton.h"
#include "modulekit/tabbar/JVTabBarItem.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UITabBarItem.h"
#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(JVTabBarController);

namespace {

JVTabBarCustomBadgeProtocol* badgeViewOf(const JVTabItemAttribute& item)
{
    // The cast gives null for a missing view as well as for one without the protocol, so both fall
    // back to the system badge.
    auto* view = dynamic_cast<JVTabBarCustomBadgeProtocol*>(item.customBadgeView().get());
    return view && view->respondsToSetBadgeValue() ? view : nullptr;
}

bool isZero(const UIEdgeInsets& insets) { return insets == UIEdgeInsets {}; }

// Screens with a home indicator get the taller bar.
constexpr double kTallScreenHeight = 812;
constexpr double kTallBarHeight = 83;
constexpr double kBarHeight = 49;

} // namespace

JVTabBarController::JVTabBarController() : m_bar(std::make_shared<JVTabBar>())
{
    m_tabBarHeight = UIScreen::mainScreen()->bounds().height() >= kTallScreenHeight ? kTallBarHeight : kBarHeight;
    setTabBar(m_bar);
}

void JVTabBarController::viewDidLoad()
{
    UITabBarController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // sharedFromThis needs an owning shared_ptr, which does not exist yet in the constructor, so
    // the controller becomes its own delegate here.
    std::shared_ptr<UITabBarControllerDelegate> self = sharedFromThis<JVTabBarController>();
    setDelegate(self);
    setAutomaticallyAdjustsScrollViewInsets(false);
}

void JVTabBarController::setDelegate(std::weak_ptr<UITabBarControllerDelegate> delegate)
{
    auto wanted = delegate.lock();
    if (wanted && dynamic_cast<JVTabBarController*>(wanted.get()) == this)
        UITabBarController::setDelegate(std::move(delegate));
}

void JVTabBarController::viewWillAppear(bool animated)
{
    // Built before the base class handles the appearance, so the tabs are in place by then.
    // m_built keeps later appearances from building again.
    if (!m_built)
        buildTabs();
    UITabBarController::viewWillAppear(animated);
}

void JVTabBarController::reloadData()
{
    // Before the first build there is nothing to refresh: that build will read the source itself.
    if (m_built)
        buildTabs();
}

void JVTabBarController::buildTabs()
{
    // Only the first build picks the start tab; a rebuild (a root rebuilt
    // after the gesture unlock, modules reloaded) keeps the user's tab.
    const bool firstBuild = !m_built;
    // Read before the children are replaced further down, because it must be the index in the old
    // set of tabs.
    const std::size_t selectedBefore = selectedIndex();
    m_built = true;
    auto source = jv_dataSource();
    auto delegate = jv_delegate();
    // A source that gives no list (or no source) builds nothing: the tabs
    // already built stay.
    auto given = source ? source->jv_tabItemAttributes() : std::nullopt;
    if (!given)
        return;
    Items items = std::move(*given);
    // Later code dereferences items unchecked, so m_items must hold no null. The rest close up: a
    // list of A, null, B gives B index 1.
    std::erase(items, nullptr);

    // An item may bring the same button to the next build. Without removing the old action, one
    // tap would then select the tab twice.
    for (auto& [button, token] : m_buttonActions)
        if (auto b = button.lock())
            b->removeTarget(token);
    m_buttonActions.clear();
    // This has to happen while m_items still holds the old items; once it is replaced, their badge
    // views can't be reached from here.
    for (auto& old : m_items)
        if (auto view = old->customBadgeView())
            view->removeFromSuperview();

    std::optional<NSTextAttributes> normalTitle, selectedTitle;
    if (source) {
        normalTitle = source->jv_tabItemTitleTextAttributesForState(UIControlStateNormal);
        selectedTitle = source->jv_tabItemTitleTextAttributesForState(UIControlStateSelected);
    }
    // The brand's appearance stands in where the answers leave a colour open.
    auto appearance = JVTheme::appearance();
    if (!normalTitle && appearance) {
        normalTitle = NSTextAttributes {};
        normalTitle->foregroundColor = appearance->tabItemNormalTitleColor;
    }
    // Only the colour is filled in; other attributes the source gave are kept. The order is the
    // source's colour, the theme's selected title colour, its bar tint, then red, so a selected
    // title has a colour even without a theme.
    if (!selectedTitle || !selectedTitle->foregroundColor) {
        NSTextAttributes selected = selectedTitle.value_or(NSTextAttributes {});
        UIColorPtr colour = appearance ? appearance->tabItemSelectedTitleColor : nullptr;
        if (!colour && appearance)
            colour = appearance->tabBarTintColor;
        selected.foregroundColor = colour ? colour : UIColor::redColor();
        selectedTitle = selected;
    }

    // Children and buttons are filled in step, one entry per item, so an index means the same tab
    // in both.
    std::vector<std::shared_ptr<UIViewController>> children;
    std::vector<std::shared_ptr<JVTabBarCustomButton>> buttons;
    auto weakSelf = weakFromThis<JVTabBarController>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        item->setI_index(i);
        // The plain controller goes only into the children. The item's own viewController stays
        // null, which is how canBeSelected and the tap check recognise a tab without a screen.
        auto child = item->viewController() ? item->viewController() : std::make_shared<UIViewController>();
        // Called before the item's title, images and button are read, so changes the delegate
        // makes to them here still reach the tab.
        if (delegate)
            delegate->jv_tabBar_willAdd_withItemAttribute(*this, child, item);

        auto barItem = std::make_shared<JVTabBarItem>();
        barItem->setTitle(item->itemTitle());
        if (!item->customButton()) {
            barItem->setImage(item->normalImage());
            barItem->setSelectedImage(item->selectedImage());
        }
        barItem->setBadgeColor(item->badgeColor());
        barItem->setAccessibilityIdentifier(item->accessibilityIdentifier());
        // A zero offset counts as not set. With a controller default of (0, -2), an item with (0,
        // 0) gets (0, -2) and one with (0, 3) keeps its own. The image insets below follow the
        // same rule.
        JVTabItemAttribute::Offset offset = item->titleOffset() == JVTabItemAttribute::Offset {} ? m_itemTitleOffset : item->titleOffset();
        barItem->setTitlePositionAdjustment(UIOffsetMake(offset.horizontal, offset.vertical));
        barItem->setImageInsets(isZero(item->imageInsets()) ? m_itemImageInsets : item->imageInsets());
        barItem->setTitleTextAttributes(normalTitle, UIControlStateNormal);
        barItem->setTitleTextAttributes(selectedTitle, UIControlStateSelected);
        // The controller owns the child, which holds the bar item and so this closure; a strong
        // reference back would keep them all alive. Once the controller is gone, the badge goes
        // straight to the bar.
        barItem->setBadgeRouter([weakSelf](JVTabBarItem& target, const std::optional<std::string>& badge) {
            if (auto self = weakSelf.lock())
                self->routeBadge(target, badge);
            else
                target.showBadgeOnBar(badge);
        });
        child->setTabBarItem(barItem);
        // The badge the item brings takes the badge road once the tabs are
        // in place, so the delegate has its say; a custom button takes none.
        // It is read when it goes: one set on the tab meanwhile is the newer.
        if (!item->customButton() && item->badgeValue())
            DispatchQueue::main()->async([weakSelf, weakBarItem = std::weak_ptr<JVTabBarItem>(barItem), weakItem = std::weak_ptr(item)] {
                auto self = weakSelf.lock();
                auto target = weakBarItem.lock();
                auto attribute = weakItem.lock();
                // A rebuild before this block runs gives the child a new bar item. The old one
                // then matches no tab and its badge is dropped here, leaving the newer block to
                // set it.
                if (self && target && attribute && attribute->badgeValue() && self->itemOfBarItem(*target) == attribute)
                    target->setBadgeValue(attribute->badgeValue());
            });

        if (auto button = item->customButton()) {
            if (button->accessibilityIdentifier().empty())
                button->setAccessibilityIdentifier(item->accessibilityIdentifier());
            // The tab is found through its child, and the bar item is read at the time of the tap,
            // so one assigned to the child later still works.
            std::weak_ptr<UIViewController> weakChild = child;
            auto token = button->addTarget([weakSelf, weakChild](UIControl&) {
                auto self = weakSelf.lock();
                auto tab = weakChild.lock();
                if (self && tab)
                    self->selectFromTabBar(tab->tabBarItem());
            }, UIControlEventTouchUpInside);
            m_buttonActions.emplace_back(button, token);
        }
        // Null for a tab without a custom button; skipping it would shift the later buttons onto
        // the wrong tabs.
        buttons.push_back(item->customButton());
        children.push_back(std::move(child));
    }
    // Must be replaced before the start tab is chosen, since canBeSelected looks the items up
    // here.
    m_items = items;
    if (children.empty())
        children.push_back(std::make_shared<UIViewController>());
    setViewControllers(children);
    m_bar->setCustomButtons(std::move(buttons));
    std::vector<std::shared_ptr<UIView>> badgeViews;
    for (const auto& item : m_items)
        badgeViews.push_back(item->customBadgeView());
    m_bar->setCustomBadgeViews(std::move(badgeViews));

    if (!firstBuild) {
        // With tab 3 selected and only two tabs after the rebuild, no index is set here. The
        // delegate is not asked about a kept tab.
        if (selectedBefore < children.size())
            setSelectedIndex(selectedBefore);
    } else if (!m_items.empty()) {
        // With three tabs, a default of 5 becomes 0. If tab 0 is refused, 1 and then 2 are tried,
        // and if both are refused too, 0 is selected after all.
        std::size_t start = source ? source->jv_defaultTabIndex() : 0;
        if (start >= m_items.size())
            start = 0;
        if (!canBeSelected(start))
            for (std::size_t i = 0; i < m_items.size(); ++i)
                if (i != start && canBeSelected(i)) {
                    start = i;
                    break;
                }
        setSelectedIndex(start);
    }
}

bool JVTabBarController::canBeSelected(std::size_t index)
{
    if (index >= m_items.size())
        return false;
    const auto& item = m_items[index];
    if (auto delegate = jv_delegate())
        if (auto answer = delegate->jv_tabBar_childControllerCanBeSelected_withItemAttribute(*this, item->viewController(), item))
            return *answer;
    return item->viewController() != nullptr;
}

std::shared_ptr<JVTabItemAttribute> JVTabBarController::itemOfChild(const UIViewController* child) const
{
    const auto& children = viewControllers();
    for (std::size_t i = 0; i < children.size() && i < m_items.size(); ++i)
        if (children[i].get() == child)
            return m_items[i];
    return nullptr;
}

std::shared_ptr<JVTabItemAttribute> JVTabBarController::itemOfBarItem(const UITabBarItem& barItem) const
{
    // Compared by address, so a bar item from an earlier build finds no tab.
    for (const auto& child : viewControllers())
        if (child->tabBarItem().get() == &barItem)
            return itemOfChild(child.get());
    return nullptr;
}

void JVTabBarController::routeBadge(JVTabBarItem& barItem, const std::optional<std::string>& badge)
{
    std::shared_ptr<UIViewController> child;
    for (const auto& c : viewControllers())
        if (c->tabBarItem().get() == &barItem)
            child = c;
    auto item = child ? itemOfChild(child.get()) : nullptr;
    // An explicit yes from the delegate also lets a badge through on a tab with a custom button.
    std::optional<bool> allowed;
    if (auto delegate = jv_delegate())
        allowed = delegate->jv_tabBar_shouldSetBadge_withViewController_itemAttribute(*this, badge, child, item);
    // Unanswered: a tab with a custom button takes no badge.
    if (!allowed)
        allowed = !(item && item->customButton());
    // A refusal leaves both the badge on show and the item's stored badgeValue as they were. This
    // covers clearing too, since nullopt takes the same road.
    if (!*allowed)
        return;
    // The fallback has to be showBadgeOnBar: setBadgeValue would call the router again and recurse
    // without end.
    if (auto* badgeView = item ? badgeViewOf(*item) : nullptr)
        badgeView->jv_setBadgeValue(badge, item);
    else
        barItem.showBadgeOnBar(badge);
    if (item)
        item->setBadgeValue(badge);
}

void JVTabBarController::viewDidLayoutSubviews()
{
    UITabBarController::viewDidLayoutSubviews();
    // Done after the base layout so that this frame is the one that stays. In a view 812 points
    // high, a bar of 83 starts at y 729.
    if (m_tabBarHeight > 0) {
        CGRect frame = m_bar->frame();
        m_bar->setFrame(CGRect::make(frame.origin.x, view()->bounds().height() - m_tabBarHeight, frame.width(), m_tabBarHeight));
    }
}

std::shared_ptr<UIViewController> JVTabBarController::orientationScreen() const
{
    auto presented = presentedViewController();
    if (presented && !dynamic_cast<UIAlertController*>(presented.get()) && !presented->isBeingDismissed())
        return presented;
    // May be null while nothing is selected; both callers then use the platform's own answer.
    return selectedViewController();
}

bool JVTabBarController::shouldAutorotate() const
{
    auto screen = orientationScreen();
    return screen ? screen->shouldAutorotate() : UITabBarController::shouldAutorotate();
}

unsigned JVTabBarController::supportedInterfaceOrientations() const
{
    auto screen = orientationScreen();
    return screen ? screen->supportedInterfaceOrientations() : UITabBarController::supportedInterfaceOrientations();
}

std::shared_ptr<UIView> JVTabBarController::systemTabButtonAtIndex(std::size_t index) const
{
    const auto& system = m_bar->systemButtons();
    return index < system.size() ? system[index] : nullptr;
}

std::shared_ptr<JVTabBarCustomButton> JVTabBarController::customTabButtonAtIndex(std::size_t index) const
{
    return index < m_items.size() ? m_items[index]->customButton() : nullptr;
}

// The bar exists from the constructor on, so these three setters work before any tab is built.
void JVTabBarController::setTabSeparatorImage(UIImagePtr image) { m_bar->setTabSeparatorImage(std::move(image)); }

void JVTabBarController::setTabBackgroundColor(UIColorPtr color) { m_bar->setTabBackgroundColor(std::move(color)); }

void JVTabBarController::setTabBackgroundImage(UIImagePtr image) { m_bar->setTabBackgroundImage(std::move(image)); }

// Any answer from the delegate returns at once and leaves the badge alone. Without one, clearing
// goes through routeBadge, so the delegate can still refuse it, and it happens even when the tab
// is then not selected.
std::optional<bool> JVTabBarController::tabBarController_shouldSelectViewController(UITabBarController&,
    const std::shared_ptr<UIViewController>& child)
{
    auto item = itemOfChild(child.get());
    if (auto delegate = jv_delegate())
        if (auto answer = delegate->jv_tabBar_shouldShow_withItemAttribute(*this, item ? item->viewController() : nullptr, item))
            return answer;
    // Unanswered: the tab's badge is cleared, and only a tab with a screen
    // of its own is selected.
    if (child && child->tabBarItem())
        child->tabBarItem()->setBadgeValue(std::nullopt);
    return item && item->viewController() != nullptr;
}

void JVTabBarController::tabBarController_didSelectViewController(UITabBarController&,
    const std::shared_ptr<UIViewController>& child)
{
    m_bar->refreshCustomBtnState();
    if (auto delegate = jv_delegate())
        delegate->jv_tabBar_didSelect_withItemAttribute(*this, child, itemOfChild(child.get()));
}
