/*
 * Builds a bar of buttons for the items the window's first responder accepts, and adds it straight
 * to the window. A tap goes through the shared controller to perform, which hides the bar and asks
 * the responder again before running the action. The bar held in m_bar is the only display state,
 * and showing a menu first removes the previous one.
 */
#include "platform/uikit/controls/UIMenuController.h"

#include <algorithm>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIView.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

constexpr CGFloat kBarHeight = 36;
constexpr CGFloat kItemPadding = 14;
constexpr CGFloat kGap = 6;

UIMenuResponder* menuResponder(UIWindow& window)
{
    // Gives null when there is no first responder or it does not implement the menu interface;
    // callers treat both as nothing to perform.
    return dynamic_cast<UIMenuResponder*>(window.firstResponder());
}

} // namespace

UIMenuController& UIMenuController::sharedMenuController()
{
    // Allocated once on first use and never destroyed, so no destructor runs at exit.
    static UIMenuController& menu = *new UIMenuController();
    return menu;
}

bool UIMenuController::isMenuVisible() const
{
    // Holding a bar is not enough: it must still be in a window.
    return m_bar && m_bar->window();
}

void UIMenuController::showMenuFromView_rect(UIView& view, CGRect rect)
{
    hideMenu();
    UIWindow* window = view.window();
    if (!window)
        return;
    auto* responder = menuResponder(*window);
    std::vector<UIMenuItem> shown;
    for (const auto& item : m_items)
        if (responder && responder->canPerformMenuAction(item.action))
            shown.push_back(item);
    if (shown.empty())
        return;

    auto bar = std::make_shared<UIView>();
    bar->setBackgroundColor(UIColor::colorWithWhite(0.1, 0.92));
    bar->layer()->setCornerRadius(8);
    CGFloat x = 0;
    for (const auto& item : shown) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setTitle(item.title, UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        // Title and font must be set before this, as the fitted width sets the item's width.
        // Padding then adds 14 points on each side.
        button->sizeToFit();
        CGFloat width = button->frame().size.width + 2 * kItemPadding;
        button->setFrame(CGRectMake(x, 0, width, kBarHeight));
        button->addTarget([action = item.action](UIControl&) {
            UIMenuController::sharedMenuController().perform(action);
        }, UIControlEventTouchUpInside);
        bar->addSubview(button);
        x += width;
    }
    CGRect target = view.convertRect_toView(rect, window);
    CGRect bounds = window->bounds();
    // In a 320 wide window, a 120 wide bar over a target centred at 30 would start at -30 and is
    // moved to 6. The inner max keeps the upper limit from falling below the lower one when the
    // bar is wider than the window, which std::clamp does not allow.
    CGFloat left = std::clamp(target.midX() - x / 2, bounds.minX() + kGap, std::max(bounds.minX() + kGap, bounds.maxX() - x - kGap));
    CGFloat top = target.minY() - kGap - kBarHeight;
    // A target at y 100 puts the bar at 58. If that reached into the top safe area, the bar would
    // go 6 points below the target instead.
    if (top < bounds.minY() + window->safeAreaInsets().top)
        top = target.maxY() + kGap;
    bar->setFrame(CGRectMake(left, top, x, kBarHeight));
    window->addSubview(bar);
    m_bar = bar;
}

void UIMenuController::hideMenu()
{
    if (auto bar = std::move(m_bar))
        bar->removeFromSuperview();
    m_bar.reset();
}

void UIMenuController::perform(const std::string& action)
{
    // The window is read first, because hideMenu takes the bar out of it.
    UIWindow* window = m_bar ? m_bar->window() : nullptr;
    hideMenu();
    if (!window)
        return;
    if (auto* responder = menuResponder(*window); responder && responder->canPerformMenuAction(action))
        responder->performMenuAction(action);
}
