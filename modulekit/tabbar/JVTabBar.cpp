/*
 * Lays custom buttons, badges and a background view over the platform's tab bar. The setters only
 * swap subviews or store values and request a layout; layoutSubviews then does the positioning,
 * working from the system buttons' frames, so custom views follow their tabs by index. Selection
 * takes the same path, and hitTest asks the custom buttons before the platform does its own
 * search.
 */
#include "modulekit/tabbar/JVTabBar.h"

#include <algorithm>
#include <vector>

#include "modulekit/tabbar/JVTabBarCustomBadgeProtocol.h"
#include "modulekit/tabbar/JVTabBarCustomButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(JVTabBar);

namespace {

constexpr double kHomeIndicatorBand = 34;

} // namespace

JVTabBar::JVTabBar() { setTranslucent(false); }

void JVTabBar::setCustomButtons(std::vector<std::shared_ptr<JVTabBarCustomButton>> buttons)
{
    // The superview check leaves alone a button that has meanwhile been moved into another view,
    // which removing it here would tear out of its new place.
    for (auto& button : m_customButtons)
        if (button && button->superviewPointer() == this)
            button->removeFromSuperview();
    m_customButtons = std::move(buttons);
    for (auto& button : m_customButtons)
        if (button)
            addSubview(button);
    setNeedsLayout();
}

// Matches buttons to tabs by index and compares items by identity. With no selected item every
// button is deselected, and surplus buttons or tabs are ignored.
void JVTabBar::refreshCustomBtnState()
{
    auto selected = selectedItem();
    const auto& tabs = items();
    for (std::size_t i = 0; i < m_customButtons.size() && i < tabs.size(); ++i)
        if (auto& button = m_customButtons[i])
            button->setSelected(selected && tabs[i] == selected);
}

void JVTabBar::setSelectedItem(const std::shared_ptr<UITabBarItem>& item)
{
    UITabBar::setSelectedItem(item);
    // A tab chosen in code (the start tab, a route's) shows on its custom
    // button at the next layout.
    setNeedsLayout();
}

std::shared_ptr<UIImageView> JVTabBar::backgroundImageView()
{
    if (!m_backgroundImageView) {
        m_backgroundImageView = std::make_shared<UIImageView>();
        m_backgroundImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
        m_backgroundImageView->setBackgroundColor(UIColor::whiteColor());
        m_backgroundImageView->setFrame(CGRect::make(0, 0, bounds().width(), bounds().height()));
        // Index 0 puts the view beneath the system buttons, so it cannot cover them.
        insertSubviewAtIndex(m_backgroundImageView, 0);
    }
    return m_backgroundImageView;
}

UIColorPtr JVTabBar::tabBackgroundColor() const
{
    // Reading does not create the background view, so this is null until a setter or
    // backgroundImageView() has made it.
    return m_backgroundImageView ? m_backgroundImageView->backgroundColor() : nullptr;
}

void JVTabBar::setTabBackgroundColor(UIColorPtr color) { backgroundImageView()->setBackgroundColor(std::move(color)); }

UIImagePtr JVTabBar::tabBackgroundImage() const { return m_backgroundImageView ? m_backgroundImageView->image() : nullptr; }

void JVTabBar::setTabBackgroundImage(UIImagePtr image) { backgroundImageView()->setImage(std::move(image)); }

void JVTabBar::setTabSeparatorImage(UIImagePtr image)
{
    m_separatorImage = image;
    setShadowImage(std::move(image));
    // UIKit shows a custom shadow image only together with a custom background image, hence the
    // empty one.
    setBackgroundImage(std::make_shared<UIImage>());
}

void JVTabBar::setCustomBadgeViews(std::vector<std::shared_ptr<UIView>> views)
{
    for (auto& view : m_customBadgeViews)
        if (view && view->superviewPointer() == this)
            view->removeFromSuperview();
    m_customBadgeViews = std::move(views);
    for (auto& view : m_customBadgeViews)
        if (view)
            addSubview(view);
    setNeedsLayout();
}

void JVTabBar::layoutSubviews()
{
    // The platform's layout has to run first: everything below reads or adjusts the frames it
    // gives the system buttons.
    UITabBar::layoutSubviews();
    if (m_backgroundImageView)
        m_backgroundImageView->setFrame(CGRect::make(0, 0, bounds().width(), bounds().height()));
    const auto& system = systemButtons();
    if (!m_itemLayout.empty() && m_itemLayout.size() == system.size()) {
        // Each button centred on its fraction, touching its left neighbour.
        // Fractions that fall behind the previous button would give a
        // negative width: such a layout keeps the platform's.
        std::vector<CGRect> frames;
        // With a width of 300 and fractions 0.2, 0.5 and 0.8, the centres are 60, 150 and 240. The
        // widths become 120, 60 and 120, with edges at 0, 120 and 180, so the buttons fill the bar
        // exactly.
        double edge = 0;
        for (std::size_t i = 0; i < system.size(); ++i) {
            double centre = bounds().width() * std::clamp(m_itemLayout[i], 0.0, 1.0);
            double width = 2 * (centre - edge);
            // For instance 0.4 then 0.5 on a width of 300: the first button ends at 240, the
            // second centre is 150, and its width would be -180.
            if (width < 0)
                break;
            CGRect frame = system[i]->frame();
            frames.push_back(CGRect::make(edge, frame.origin.y, width, frame.height()));
            edge += width;
        }
        // Frames are applied all or none, so a rejected layout never leaves some buttons moved and
        // others not.
        if (frames.size() == system.size())
            for (std::size_t i = 0; i < system.size(); ++i)
                system[i]->setFrame(frames[i]);
    }
    // Custom buttons centre on the bar above the home indicator's band.
    auto* host = window();
    // A bar 83 high over a bottom inset gives a middle of (83 - 34) / 2 = 24.5, the same as a bar
    // 49 high without one. Outside a window the band counts as 0.
    double band = host && host->safeAreaInsets().bottom > 0 ? kHomeIndicatorBand : 0;
    double middle = (bounds().height() - band) / 2;
    for (std::size_t i = 0; i < m_customButtons.size() && i < system.size(); ++i) {
        auto& button = m_customButtons[i];
        if (!button)
            continue;
        CGPoint center = system[i]->center();
        CGPoint offset = button->jv_centerOffset();
        button->setCenter({ center.x + offset.x, middle + offset.y });
        bringSubviewToFront(button.get());
    }
    // This is where a selection made through setSelectedItem reaches the custom buttons.
    refreshCustomBtnState();
    for (std::size_t i = 0; i < m_customBadgeViews.size() && i < system.size(); ++i) {
        auto& view = m_customBadgeViews[i];
        if (!view)
            continue;
        auto* badge = dynamic_cast<JVTabBarCustomBadgeProtocol*>(view.get());
        // Without the protocol a badge starts at the middle of the button's top edge, shifted by 5
        // each way. For a button at x 100, y 0 and 80 wide, a 20 by 10 badge is centred at (155,
        // 10), which puts its top left corner at (145, 5).
        CGPoint origin = badge ? badge->originLocation() : CGPoint { 0.5, 0 };
        CGSize offset = badge ? badge->offset() : CGSize { 5, 5 };
        CGRect s = system[i]->frame();
        CGRect b = view->bounds();
        view->setCenter({ s.origin.x + s.width() * origin.x + offset.width + b.width() / 2,
            s.origin.y + s.height() * origin.y + offset.height + b.height() / 2 });
        // Badges are raised after the custom buttons, so they stay visible above them.
        bringSubviewToFront(view.get());
    }
}

std::shared_ptr<UIView> JVTabBar::hitTest(CGPoint point, const UIEvent* event)
{
    // The usual UIKit conditions are repeated here because the custom buttons are asked before the
    // base class; otherwise a hidden or disabled bar would still take their touches.
    if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01)
        return nullptr;
    // Custom buttons first, even where they stand out of the bar.
    for (auto it = m_customButtons.rbegin(); it != m_customButtons.rend(); ++it)
        if (auto& button = *it; button && button->superviewPointer() == this)
            if (auto hit = button->hitTest(button->convertPoint_fromView(point, this), event))
                return hit;
    return UITabBar::hitTest(point, event);
}
