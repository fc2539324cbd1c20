/*
 * Turns the bar items declared by a navigation controller's top screen into platform bar button
 * items and a title view. An item is merged with the appearance for its position, given a view,
 * and that view gets its touch area and accessibility texts before it is wrapped with its edges
 * and offset. Back and left items share one container and right items another, each placed beside
 * a fixed space that carries the outer edge. Taps run through the handler of the position to the
 * action delegate in the controller's render state. Merging and building write into the item
 * objects themselves, so the order of these steps matters.
 */
#include "modulekit/navigation/render/UINavigationControllerJVNaviItems.h"

#include <algorithm>
#include <cfloat>

#include "modulekit/navigation/JVNavigationBarAppearance.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNaviItemActionDelegate.h"
#include "modulekit/navigation/render/JVNaviRenderState.h"
#include "modulekit/navigation/render/JVNavigationBarCustomButton.h"
#include "modulekit/navigation/render/JVNavigationBarItemContainer.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/UIViewJVFrame.h"

namespace {

// Only the address is used, as the key the marker is attached under; the value is never read.
const char kNaviItemFromJVNaviKey = 0;

enum class Position { Back, Left, Center, Right };

using Handler = void (*)(UINavigationController&, UIControl&);

// DBL_MIN is the smallest positive normal double, not a negative number. makeItemView leaves the
// touch area alone when all four sides hold it; a single differing side makes the insets count as
// real.
bool allMin(const UIEdgeInsets& i) { return i.top == DBL_MIN && i.left == DBL_MIN && i.bottom == DBL_MIN && i.right == DBL_MIN; }

JVNavigationBarItemAppearancePtr appearanceFor(UINavigationController& nav, Position position)
{
    auto appearance = jv_naviApperance(nav);
    switch (position) {
    case Position::Back:
        return appearance->naviBarBackItem();
    case Position::Left:
        return appearance->naviBarLeftItem();
    case Position::Center:
        return appearance->naviBarCenterItem();
    case Position::Right:
        return appearance->naviBarRightItem();
    }
    // Reached only by a value outside the enum; merge takes null as nothing to merge.
    return nullptr;
}

// Changes the item in place, so a caller that needs the item's own value must read it before this
// call, as _leftItems and _jv_rightItems do with the edge.
void merge(UINavigationController& nav, JVNavigationBarItem& item, Position position)
{
    if (auto a = appearanceFor(nav, position))
        item._mergeWithAppearance(*a);
}

// A kit button keeps its own traits; any other view carries them attached.
std::uint64_t traitsOf(const UIView& view)
{
    if (auto* button = dynamic_cast<const JVNavigationBarCustomButton*>(&view))
        return button->accessibilityTraits();
    return jv_accessibilityTraits(view);
}

void setTraits(UIView& view, std::uint64_t traits)
{
    if (auto* button = dynamic_cast<JVNavigationBarCustomButton*>(&view))
        button->setAccessibilityTraits(traits);
    else
        jv_setAccessibilityTraits(view, traits);
}

// The view the bar shows for one (already completed) item; null when the
// item has nothing to show.
std::shared_ptr<UIView> makeItemView(UINavigationController& nav, const JVNavigationBarItemPtr& item, Position position,
    Handler handler)
{
    // A custom view wins over a built button and gets no target here, so the handlers serve built
    // buttons only.
    std::shared_ptr<UIView> view = item->customView();
    if (!view) {
        auto button = JVNavigationBarCustomButton::buttonWithBarItem(item);
        if (!button)
            return nullptr;
        // The button ends up inside the controller's bar, so the controller is captured weakly to
        // avoid an ownership cycle. A tap that arrives after the controller is gone does nothing.
        button->addTarget(
            [weak = JVNaviRenderState::weakOf(nav), handler](UIControl& sender) {
                if (auto n = weak.lock())
                    handler(*n, sender);
            },
            UIControlEventTouchUpInside);
        // A centre button that takes no taps is just a title, so it is announced as a header
        // unless the item declares traits of its own.
        if (position == Position::Center && !button->isUserInteractionEnabled() && !item->accessibilityTraits())
            button->setAccessibilityTraits(JVAccessibilityTraitHeader);
        view = button;
    } else if (item->accessibilityTraits() && traitsOf(*view) != item->accessibilityTraits()) {
        // Zero traits on the item mean none declared, and the custom view then keeps what it has.
        setTraits(*view, item->accessibilityTraits());
    }
    if (position != Position::Center) {
        // Real insets are used as given, all-zero insets ask for the computed minimum, and absent
        // or all-DBL_MIN insets change nothing. The centre item takes no part.
        auto extend = item->hitExtend();
        if (extend && *extend != UIEdgeInsets {} && !allMin(*extend)) {
            setJv_hitExtend(*view, *extend);
        } else if (extend && *extend == UIEdgeInsets {}) {
            // Small buttons still take a finger-sized touch.
            CGSize s = view->frame().size;
            // Half of what is missing to 44 goes on each side: a view 30 wide and 20 high gets 7
            // left and right and 12 above and below. A side of 44 or more gets 0. The frame is
            // read now, so a view without a size yet gets 22 all round.
            double v = std::max(0.0, (44 - s.height) / 2);
            double h = std::max(0.0, (44 - s.width) / 2);
            setJv_hitExtend(*view, { v, h, v, h });
        }
    }
    // The four texts follow one rule: the item's value is written if it has one or if the view has
    // none, so a view's own text survives only where the item is silent.
    if (view->accessibilityIdentifier().empty() || !item->accessibilityIdentifier().empty())
        view->setAccessibilityIdentifier(item->accessibilityIdentifier());
    if (view->accessibilityLabel().empty() || !item->accessibilityLabel().empty())
        view->setAccessibilityLabel(item->accessibilityLabel());
    if (view->accessibilityValue().empty() || !item->accessibilityValue().empty())
        view->setAccessibilityValue(item->accessibilityValue());
    if (jv_accessibilityHint(*view).empty() || !item->accessibilityHint().empty())
        jv_setAccessibilityHint(*view, item->accessibilityHint());
    // Records what is shown for the item; skipped and _backItem clear the same slot when it is not
    // shown.
    item->setBarItemView(view);
    return view;
}

// Call this after the merge and the outer-edge defaults, because the edges are read here and a
// later change to the item would not reach the bar item. An edge still absent becomes 0.
std::shared_ptr<JVUIBarButtonItem> barItemFor(const std::shared_ptr<UIView>& view, const JVNavigationBarItem& item)
{
    auto bar = std::make_shared<JVUIBarButtonItem>(view);
    bar->setJv_leftEdge(item.leftEdge().value_or(0));
    bar->setJv_rightEdge(item.rightEdge().value_or(0));
    bar->setJv_offset(item.offset());
    bar->setEnabled(item.status() != UIControlStateDisabled);
    jv_markNaviItemFromJVNavi(*bar);
    return bar;
}

bool skipped(const JVNavigationBarItemPtr& item)
{
    if (!item)
        return true;
    // An eraser item is declared but shows nothing, and clearing its view drops one recorded by an
    // earlier build.
    if (item->isEraserItem()) {
        item->setBarItemView(nullptr);
        return true;
    }
    return false;
}

// The member pointer selects the delegate method for the position. A sender that is no kit button,
// or has no bar item, is ignored.
void sendAction(UINavigationController& nav, UIControl& sender,
    void (JVNaviItemActionDelegate::*action)(const JVNavigationBarItemPtr&))
{
    auto* button = dynamic_cast<JVNavigationBarCustomButton*>(&sender);
    if (!button || !button->barItem())
        return;
    auto state = JVNaviRenderState::of(nav);
    // The local pointer keeps the delegate alive during the call even if the action replaces it in
    // the state. A default delegate made here serves this tap only and is not stored.
    auto delegate = state->actionDelegate;
    if (!delegate)
        delegate = std::make_shared<JVNaviItemActionDelegate>(JVNaviRenderState::weakOf(nav));
    // Held locally so the item outlives the action, which may rebuild the bar and drop the button.
    auto item = button->barItem();
    ((*delegate).*action)(item);
}

} // namespace

bool jv_isNaviItemFromJVNavi(const NSObject& object) { return object.attached<bool>(&kNaviItemFromJVNaviKey).value_or(false); }

void jv_markNaviItemFromJVNavi(NSObject& object) { object.setAttached(&kNaviItemFromJVNaviKey, true); }

double jv_naviSystemMarginCorrection()
{
    CGRect b = UIScreen::mainScreen()->bounds();
    // Comparing the shorter side makes rotation irrelevant: 375 by 812 and 812 by 375 both give 8,
    // while 414 by 896 gives 12.
    return std::min(b.width(), b.height()) <= 375 ? 8 : 12;
}

std::shared_ptr<JVUIBarButtonItem> _backItem(UINavigationController& nav)
{
    auto top = nav.topViewController();
    if (!top)
        return nullptr;
    bool enabled = jv_naviPresentEnableBackItem(*top);
    auto item = jv_naviPresentBackItem(*top);
    // Disabled, absent and eraser end alike, with no back item and no view left recorded on the
    // item.
    if (!enabled || !item || item->isEraserItem()) {
        if (item)
            item->setBarItemView(nullptr);
        return nullptr;
    }
    merge(nav, *item, Position::Back);
    auto view = makeItemView(nav, item, Position::Back, _jv_backBtnAction);
    if (!view)
        return nullptr;
    // Must follow makeItemView, which copies the item's identifier; the fallback applies only if
    // both are still empty.
    if (item->accessibilityIdentifier().empty() && view->accessibilityIdentifier().empty())
        view->setAccessibilityIdentifier("jv_back");
    jv_setIsBackControl(*view, true);
    return barItemFor(view, *item);
}

JVUIBarButtonItems _leftItems(UINavigationController& nav, bool hasBackItem)
{
    JVUIBarButtonItems out;
    auto top = nav.topViewController();
    if (!top)
        return out;
    auto appearance = jv_naviApperance(nav);
    for (const auto& item : jv_naviPresentLeftItems(*top)) {
        if (skipped(item))
            continue;
        // Read before the merge, since afterwards an edge from the screen and one from the
        // appearance look the same.
        auto ownLeft = item->leftEdge();
        merge(nav, *item, Position::Left);
        // Goes to the first item shown, and only with no back item before it. It overrides an edge
        // merged from the appearance but not the item's own: with a default of 16, a merged edge
        // of 4 becomes 16. A negative default means none.
        if (!hasBackItem && out.empty() && !ownLeft && appearance->leftEdgeForFirstLeftItem() >= 0)
            item->setLeftEdge(appearance->leftEdgeForFirstLeftItem());
        if (auto view = makeItemView(nav, item, Position::Left, _jv_leftBtnAction))
            out.push_back(barItemFor(view, *item));
    }
    // Only a lone item gets the fixed name, as several items sharing it could not be told apart.
    if (out.size() == 1 && out.front()->customView()->accessibilityIdentifier().empty())
        out.front()->customView()->setAccessibilityIdentifier("jv_left");
    return out;
}

JVUIBarButtonItems _jv_rightItems(UINavigationController& nav)
{
    JVUIBarButtonItems out;
    auto top = nav.topViewController();
    if (!top)
        return out;
    auto appearance = jv_naviApperance(nav);
    auto declared = jv_naviPresentRightItems(*top);
    // The last declared item is the rightmost: it gets the outer edge.
    for (auto it = declared.rbegin(); it != declared.rend(); ++it) {
        const auto& item = *it;
        if (skipped(item))
            continue;
        auto ownRight = item->rightEdge();
        merge(nav, *item, Position::Right);
        // Walking backwards, an empty list means this is the rightmost item that may show; if it
        // yields no view, the next one gets the default instead.
        if (out.empty() && !ownRight && appearance->rightEdgeForLastRightItem() >= 0)
            item->setRightEdge(appearance->rightEdgeForLastRightItem());
        if (auto view = makeItemView(nav, item, Position::Right, _jv_rightBtnAction))
            out.push_back(barItemFor(view, *item));
    }
    // Restores left to right order, which jv_rightUIBarItems relies on when it reads the outer
    // edges from the front and back.
    std::reverse(out.begin(), out.end());
    if (out.size() == 1 && out.front()->customView()->accessibilityIdentifier().empty())
        out.front()->customView()->setAccessibilityIdentifier("jv_right");
    return out;
}

JVUIBarButtonItems jv_leftUIBarItems(UINavigationController& nav)
{
    JVUIBarButtonItems gathered;
    auto back = _backItem(nav);
    if (back)
        gathered.push_back(back);
    for (auto& item : _leftItems(nav, back != nullptr))
        gathered.push_back(item);
    // With an empty left list UIKit would show its own back button, so an item with an empty view
    // holds the place.
    if (gathered.empty()) {
        auto placeholder = std::make_shared<JVUIBarButtonItem>(std::make_shared<UIView>());
        placeholder->setIsPlaceholder(true);
        return { placeholder };
    }
    auto container = JVNavigationBarItemContainer::containerWithItems(gathered, JVNavigationBarItemContainer::kAlignmentLeft);
    auto group = std::make_shared<JVUIBarButtonItem>(container);
    // The group takes its edges from its end items: a back item with left edge 16 and a last item
    // with right edge 4 give 16 and 4.
    group->setJv_leftEdge(gathered.front()->jv_leftEdge());
    group->setJv_rightEdge(gathered.back()->jv_rightEdge());
    jv_markNaviItemFromJVNavi(*group);
    double m = jv_naviSystemMarginCorrection();
    // A space can't be negative, so a left edge of -6 gives a space of 0 while the group keeps -6.
    auto space = JVUIBarButtonItem::fixedSpace(std::max(0.0, group->jv_leftEdge()));
    jv_markNaviItemFromJVNavi(*space);
    // Equal and opposite side insets shift a rectangle without resizing it, here 12 and -12 or 8
    // and -8; the right group swaps the signs.
    container->setJv_layoutAlignmentInsets({ 0, m, 0, -m });
    return { space, group };
}

JVUIBarButtonItems jv_rightUIBarItems(UINavigationController& nav)
{
    auto items = _jv_rightItems(nav);
    if (items.empty())
        return {};
    auto container = JVNavigationBarItemContainer::containerWithItems(items, JVNavigationBarItemContainer::kAlignmentRight);
    auto group = std::make_shared<JVUIBarButtonItem>(container);
    group->setJv_leftEdge(items.front()->jv_leftEdge());
    group->setJv_rightEdge(items.back()->jv_rightEdge());
    jv_markNaviItemFromJVNavi(*group);
    double m = jv_naviSystemMarginCorrection();
    // Listed first, the space lies nearest the screen edge, so it takes the right edge rather than
    // the left.
    auto space = JVUIBarButtonItem::fixedSpace(std::max(0.0, group->jv_rightEdge()));
    jv_markNaviItemFromJVNavi(*space);
    container->setJv_layoutAlignmentInsets({ 0, -m, 0, m });
    return { space, group };
}

std::shared_ptr<UIView> jv_centerTitleView(UINavigationController& nav)
{
    auto top = nav.topViewController();
    if (!top)
        return nullptr;
    auto item = jv_naviPresentCenterItem(*top);
    if (skipped(item))
        return nullptr;
    merge(nav, *item, Position::Center);
    auto view = makeItemView(nav, item, Position::Center, _jv_centerBtnAction);
    if (!view)
        return nullptr;
    // A title too long for its room ends in an ellipsis, as a phone's does.
    if (auto* button = dynamic_cast<JVNavigationBarCustomButton*>(view.get()))
        button->titleLabel()->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    if (item->accessibilityIdentifier().empty() && view->accessibilityIdentifier().empty())
        view->setAccessibilityIdentifier("jv_center");
    // The title view is not wrapped by barItemFor, so it has to be marked itself.
    jv_markNaviItemFromJVNavi(*view);
    return view;
}

// The four handlers share one signature so that makeItemView can take any of them as Handler; they
// differ only in the delegate method passed on.
void _jv_backBtnAction(UINavigationController& nav, UIControl& sender) { sendAction(nav, sender, &JVNaviItemActionDelegate::jv_backItemAction); }

void _jv_leftBtnAction(UINavigationController& nav, UIControl& sender) { sendAction(nav, sender, &JVNaviItemActionDelegate::jv_leftItemAction); }

void _jv_centerBtnAction(UINavigationController& nav, UIControl& sender)
{
    sendAction(nav, sender, &JVNaviItemActionDelegate::jv_centerItemAction);
}

void _jv_rightBtnAction(UINavigationController& nav, UIControl& sender) { sendAction(nav, sender, &JVNaviItemActionDelegate::jv_rightItemAction); }
