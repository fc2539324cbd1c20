/*
 * Shows the top item of a stack of navigation items between its bar buttons, with a back button
 * for the item below. Push and pop edit a copy of the stack and hand it to setItems, which moves
 * the change observers and calls rebuildItemViews. That creates fresh views and only asks for
 * layout; layoutSubviews later places them by hand. The background and shadow live apart from
 * this: refreshBackground restyles them without touching the item views.
 */
#include "platform/uikit/controllers/UINavigationBar.h"

#include <algorithm>

#include "platform/uikit/controllers/UIBarButtonItem.h"
#include "platform/uikit/controllers/UINavigationItem.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(UINavigationBar);

namespace {

constexpr double kMargin = 8;
constexpr double kItemSpacing = 8;

} // namespace

UINavigationBar::UINavigationBar() : UINavigationBar(CGRect::make(0, 0, UIScreen::mainScreen()->bounds().width(), kHeight)) {}

UINavigationBar::UINavigationBar(const CGRect& frame) : UIView(frame) { setUp(); }

void UINavigationBar::setUp()
{
    m_background = std::make_shared<UIImageView>();
    m_background->setUserInteractionEnabled(false);
    m_background->setContentMode(UIViewContentMode::ScaleToFill);
    m_shadow = std::make_shared<UIImageView>();
    m_shadow->setUserInteractionEnabled(false);
    // Added before any item view, so the background and shadow stay behind the buttons and title.
    // The bar's own colour is cleared below because m_background draws it, and can reach beyond
    // the bar's bounds.
    addSubview(m_background);
    addSubview(m_shadow);
    setBackgroundColor(nullptr);
    // Read once, so later changes to the shared defaults do not alter the title of a bar that
    // already exists.
    m_titleAttributes = appearance().titleTextAttributes;
    refreshBackground();
}

UINavigationBar::Appearance& UINavigationBar::appearance()
{
    // Allocated once and never destroyed, so the reference stays valid even while other static
    // objects are torn down at exit.
    static Appearance& defaults = *new Appearance();
    return defaults;
}

std::shared_ptr<UIView> UINavigationBar::backgroundView() const { return m_background; }
std::shared_ptr<UIView> UINavigationBar::shadowView() const { return m_shadow; }

void UINavigationBar::observeItems()
{
    // Cleared on the whole stack first, so an item that is now deeper down no longer triggers
    // rebuilds. Only the top item and the one below it affect what the bar shows.
    for (auto& item : m_items)
        item->setChangeObserver(nullptr);
    if (auto top = topItem())
        top->setChangeObserver([weak = weakFromThis<UINavigationBar>()] {
            if (auto self = weak.lock())
                self->rebuildItemViews();
        });
    // The back button reads the item below.
    if (auto back = backItem())
        back->setChangeObserver([weak = weakFromThis<UINavigationBar>()] {
            if (auto self = weak.lock())
                self->rebuildItemViews();
        });
}

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool)
{
    // Null entries are dropped here so that the loops over m_items can dereference without
    // checking.
    std::erase(items, nullptr);
    // Has to happen before m_items is replaced; afterwards an item that left the stack could not
    // be reached and would go on notifying this bar.
    for (auto& item : m_items)
        item->setChangeObserver(nullptr);
    m_items = std::move(items);
    observeItems();
    rebuildItemViews();
}

void UINavigationBar::pushNavigationItem(const std::shared_ptr<UINavigationItem>& item, bool animated)
{
    if (!item)
        return;
    // A copy, because setItems still needs the old list in m_items to detach its observers.
    auto items = m_items;
    items.push_back(item);
    setItems(std::move(items), animated);
}

std::shared_ptr<UINavigationItem> UINavigationBar::popNavigationItemAnimated(bool animated)
{
    if (m_items.empty())
        return nullptr;
    auto items = m_items;
    auto top = items.back();
    items.pop_back();
    setItems(std::move(items), animated);
    return top;
}

void UINavigationBar::backButtonTapped()
{
    auto top = topItem();
    if (!top)
        return;
    // Keeps the bar alive if the delegate drops the last outside reference to it.
    auto keep = sharedFromThis<UINavigationBar>();
    if (auto d = delegate()) {
        auto answer = d->navigationBar_shouldPopItem(*this, *top);
        // Any answer, whatever its value, ends the tap here and leaves the stack to the delegate.
        // Only an empty answer, or having no delegate, makes the bar pop the item itself.
        if (answer.has_value())
            return;
    }
    popNavigationItemAnimated(true);
}

// Appearance.

void UINavigationBar::setBarStyle(UIBarStyle style)
{
    m_barStyle = style;
    refreshBackground();
}

void UINavigationBar::setBarTintColor(UIColorPtr color)
{
    m_barTintColor = std::move(color);
    refreshBackground();
}

void UINavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    refreshBackground();
}

// The metrics argument is ignored: one image is kept, and the setter accepts it for the default
// metrics only.
UIImagePtr UINavigationBar::backgroundImageForBarMetrics(UIBarMetrics) const { return m_backgroundImage; }

void UINavigationBar::setBackgroundImage(UIImagePtr image, UIBarMetrics metrics)
{
    if (metrics != UIBarMetrics::Default)
        return;
    m_backgroundImage = std::move(image);
    refreshBackground();
}

void UINavigationBar::setShadowImage(UIImagePtr image)
{
    m_shadowImage = std::move(image);
    refreshBackground();
}

void UINavigationBar::setTitleTextAttributes(std::optional<NSTextAttributes> attributes)
{
    m_titleAttributes = std::move(attributes);
    // The attributes are read when the title label is created, so a new label is needed to show
    // them.
    rebuildItemViews();
}

void UINavigationBar::refreshBackground()
{
    m_background->setImage(m_backgroundImage);
    // A background image wins over the bar tint colour, which wins over the bar style. Only the
    // style's own colour is made slightly transparent; a tint colour is used exactly as given.
    UIColorPtr color = m_barTintColor;
    if (!color)
        color = m_barStyle == UIBarStyle::Black ? UIColor::colorWithWhite(0.11) : UIColor::colorWithWhite(0.97);
    // A translucent bar lets a little of the content through.
    if (m_translucent && !m_barTintColor && !m_backgroundImage)
        color = color->colorWithAlphaComponent(0.94);
    m_background->setBackgroundColor(m_backgroundImage ? UIColor::clearColor() : color);
    if (m_shadowImage) {
        m_shadow->setImage(m_shadowImage);
        m_shadow->setBackgroundColor(UIColor::clearColor());
        // A shadow image with no area hides the line, which differs from no image at all: that
        // brings back the default line in the other branch.
        m_shadow->setHidden(m_shadowImage->size().height <= 0 || m_shadowImage->size().width <= 0);
    } else {
        m_shadow->setImage(nullptr);
        m_shadow->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
        m_shadow->setHidden(false);
    }
    setNeedsLayout();
}

void UINavigationBar::tintColorDidChange()
{
    UIView::tintColorDidChange();
    // Buttons take their colours when they are created, so a new tint shows only after a rebuild.
    rebuildItemViews();
}

// Item views.

std::shared_ptr<UIView> UINavigationBar::viewForItem(const std::shared_ptr<UIBarButtonItem>& item)
{
    // A custom view is used as it is: the item's title, width, tint and action are not applied to
    // it.
    if (auto custom = item->customView())
        return custom;
    auto button = UIButton::buttonWithType(UIButtonType::System);
    auto attributes = item->titleTextAttributesForState(UIControlStateNormal).value_or(NSTextAttributes {});
    // The title attributes' colour comes first, then the item's tint, then the bar's.
    UIColorPtr color = item->tintColor() ? item->tintColor() : tintColor();
    if (attributes.foregroundColor)
        color = attributes.foregroundColor;
    if (item->title())
        button->setTitle(*item->title(), UIControlStateNormal);
    if (item->image())
        button->setImage(item->image(), UIControlStateNormal);
    button->setTitleColor(color, UIControlStateNormal);
    button->setTitleColor(color->colorWithAlphaComponent(0.35), UIControlStateDisabled);
    button->titleLabel()->setFont(attributes.font ? attributes.font
            : item->style() == UIBarButtonItemStyle::Done ? UIFont::boldSystemFontOfSize(17)
                                                          : UIFont::systemFontOfSize(17));
    button->setEnabled(item->isEnabled());
    button->setAccessibilityIdentifier(item->accessibilityIdentifier());
    button->setImageEdgeInsets(item->imageInsets());
    button->setTintColor(color);
    // Held weakly, so a button does not keep its item alive; a tap after the item is gone does
    // nothing.
    button->addTarget([weak = std::weak_ptr<UIBarButtonItem>(item)](UIControl&) {
        if (auto i = weak.lock())
            i->performAction();
    }, UIControlEventTouchUpInside);
    CGSize size = button->sizeThatFits({ 200, kHeight });
    // A set width is used as given. Otherwise the button fits its content but is at least 30 wide:
    // content 22 wide gives 30, content 54 wide gives 54.
    double width = item->width() > 0 ? item->width() : std::max(size.width, 30.0);
    button->setFrame(CGRect::make(0, 0, width, kHeight));
    return button;
}

void UINavigationBar::rebuildItemViews()
{
    // A nested call returns here, since it would clear the view lists that the outer call is still
    // filling.
    if (m_rebuilding)
        return;
    m_rebuilding = true;
    auto removeAll = [](std::vector<std::shared_ptr<UIView>>& views) {
        for (auto& v : views)
            v->removeFromSuperview();
        views.clear();
    };
    removeAll(m_leftViews);
    removeAll(m_rightViews);
    if (m_titleShown)
        m_titleShown->removeFromSuperview();
    m_titleShown = nullptr;
    if (m_backButton)
        m_backButton->removeFromSuperview();
    m_backButton = nullptr;

    auto top = topItem();
    if (top) {
        for (auto& item : top->leftBarButtonItems()) {
            auto v = viewForItem(item);
            addSubview(v);
            m_leftViews.push_back(v);
        }
        for (auto& item : top->rightBarButtonItems()) {
            auto v = viewForItem(item);
            addSubview(v);
            m_rightViews.push_back(v);
        }
        auto back = backItem();
        // The top item's own left buttons replace the back button unless the item asks for both.
        bool showBack = back && !top->hidesBackButton() && (top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton());
        if (showBack) {
            std::string title;
            UIImagePtr image;
            // The title comes from the back bar button item, then the back button title, then the
            // item's title, then "Back". A back bar button item without a title leaves just the
            // chevron.
            if (auto item = back->backBarButtonItem()) {
                title = item->title().value_or("");
                image = item->image();
            } else if (back->backButtonTitle()) {
                title = *back->backButtonTitle();
            } else {
                title = back->title().empty() ? "Back" : back->title();
            }
            auto button = UIButton::buttonWithType(UIButtonType::System);
            button->setTitle("\u2039 " + title, UIControlStateNormal);
            if (image)
                button->setImage(image, UIControlStateNormal);
            button->setTitleColor(tintColor(), UIControlStateNormal);
            button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
            button->setAccessibilityIdentifier("navigation_back");
            // The tap goes to the bar, so a back bar button item lends its title and image here
            // but its action is not run.
            button->addTarget([weak = weakFromThis<UINavigationBar>()](UIControl&) {
                if (auto self = weak.lock())
                    self->backButtonTapped();
            }, UIControlEventTouchUpInside);
            CGSize size = button->sizeThatFits({ 160, kHeight });
            // Capped so that a long title below cannot push the current title off the bar.
            button->setFrame(CGRect::make(0, 0, std::min(160.0, size.width), kHeight));
            addSubview(button);
            m_backButton = button;
        }
        // The item's own title view is shown in place of a label, and the title attributes are not
        // applied to it.
        if (auto tv = top->titleView()) {
            m_titleShown = tv;
        } else {
            auto label = std::make_shared<UILabel>();
            auto attributes = m_titleAttributes.value_or(NSTextAttributes {});
            label->setFont(attributes.font ? attributes.font : UIFont::boldSystemFontOfSize(17));
            label->setTextColor(attributes.foregroundColor ? attributes.foregroundColor
                    : m_barStyle == UIBarStyle::Black ? UIColor::whiteColor()
                                                      : UIColor::blackColor());
            label->setTextAlignment(NSTextAlignment::Center);
            label->setText(top->title());
            label->setAccessibilityIdentifier("navigation_title");
            m_titleShown = label;
        }
        addSubview(m_titleShown);
    }
    m_rebuilding = false;
    setNeedsLayout();
}

void UINavigationBar::layoutSubviews()
{
    CGRect b = bounds();
    // The background reaches up under the status bar.
    double above = frame().minY() > 0 ? frame().minY() : 0;
    // With the bar at y 20 and 44 high, the background starts at -20 and is 64 high.
    m_background->setFrame(CGRect::make(0, -above, b.width(), b.height() + above));
    // One device pixel: 0.5 points at scale 2. The line starts at the bar's bottom edge, just
    // outside its bounds.
    double line = 1.0 / UIScreen::mainScreen()->scale();
    m_shadow->setFrame(CGRect::make(0, b.height(), b.width(), m_shadowImage ? m_shadowImage->size().height : line));

    double left = kMargin;
    auto place = [&](UIView& v, double x) {
        CGRect f = v.frame();
        // A view with no height gets the full bar height and a taller one is cut to it. A view 30
        // high in a bar of 44 sits at y 7.
        double h = std::min(f.height() > 0 ? f.height() : b.height(), b.height());
        v.setFrame(CGRect::make(x, (b.height() - h) / 2, f.width(), h));
    };
    if (m_backButton) {
        place(*m_backButton, left);
        left += m_backButton->frame().width() + kItemSpacing;
    }
    for (auto& v : m_leftViews) {
        place(*v, left);
        left += v->frame().width() + kItemSpacing;
    }
    // Works inward from the right edge, so the first right item ends up outermost.
    double right = b.width() - kMargin;
    for (auto& v : m_rightViews) {
        right -= v->frame().width();
        place(*v, right);
        right -= kItemSpacing;
    }
    if (m_titleShown) {
        // Centred on the bar when it fits between the items, else in the gap.
        double gapLeft = left, gapRight = right;
        // Both edges already include the spacing after the last item. Items that overlap would
        // make the gap negative, so it stops at 0.
        double available = std::max(0.0, gapRight - gapLeft);
        CGSize fit = m_titleShown->frame().size;
        // A label is measured for the gap, while a custom title view keeps the width it already
        // has, up to the gap.
        if (dynamic_cast<UILabel*>(m_titleShown.get()))
            fit = m_titleShown->sizeThatFits({ available, b.height() });
        double w = std::min(fit.width, available);
        double h = std::min(fit.height > 0 ? fit.height : b.height(), b.height());
        double x = (b.width() - w) / 2;
        // In a bar 320 wide with a gap from 100 to 250, a title 140 wide would be centred at 90
        // and is moved to 100. The inner max keeps the upper limit from falling below the lower
        // one, which std::clamp requires.
        x = std::clamp(x, gapLeft, std::max(gapLeft, gapRight - w));
        m_titleShown->setFrame(CGRect::make(x, (b.height() - h) / 2, w, h));
    }
}

// Takes whatever width is offered; the height is fixed.
CGSize UINavigationBar::sizeThatFits(CGSize size) const { return { size.width, kHeight }; }
