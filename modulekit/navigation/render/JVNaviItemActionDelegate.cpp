/*
 * Finds the handler for a tap on a bar item. The methods use the screen on top at the moment of
 * the tap; for left, right and centre they check whether the item belongs to that screen, and
 * route() picks the order from that. The back position skips this check. A true result from
 * performAction() means the tap is handled and ends the search.
 */
#include "modulekit/navigation/render/JVNaviItemActionDelegate.h"

#include <algorithm>

#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"

namespace {

// Compares addresses, so an equal-looking copy of an item does not count as the screen's own.
bool contains(const JVNavigationBarItems& items, const JVNavigationBarItem* item)
{
    return std::any_of(items.begin(), items.end(), [&](const JVNavigationBarItemPtr& i) { return i.get() == item; });
}

// The own-item-first or screen-first rule of the left, centre and right positions.
void route(const JVNavigationBarItemPtr& item, UIViewController& top, bool own, bool (*responds)(UIViewController&),
    void (*screenAction)(UIViewController&, const JVNavigationBarItemPtr&))
{
    // An own item reaches the screen's hook only when its own action did nothing.
    if (own) {
        if (item->performAction())
            return;
        if (responds(top))
            screenAction(top, item);
        return;
    }
    // Example: an inherited item with an action, under a screen that responds, runs the hook and
    // not its action.
    if (responds(top)) {
        screenAction(top, item);
        return;
    }
    item->performAction();
}

} // namespace

void JVNaviItemActionDelegate::jv_backItemAction(const JVNavigationBarItemPtr& item)
{
    auto nav = m_navi.lock();
    if (!nav || !item)
        return;
    // Tried before the top screen is looked up, so an item with its own action works even on an
    // empty stack.
    if (item->performAction())
        return;
    // Every screen has a back reaction (its own or the kit's default).
    if (auto top = nav->topViewController())
        jv_naviBackItemAction(*top, item);
}

void JVNaviItemActionDelegate::jv_leftItemAction(const JVNavigationBarItemPtr& item)
{
    auto nav = m_navi.lock();
    auto top = nav ? nav->topViewController() : nullptr;
    if (!top || !item)
        return;
    // Being in either list is enough to make the item the screen's own.
    bool own = contains(jv_topBarLeftItems(*top), item.get()) || contains(jv_naviBarLeftItems(*top), item.get());
    route(item, *top, own, jv_respondsToNaviLeftItemAction, jv_naviLeftItemAction);
}

void JVNaviItemActionDelegate::jv_rightItemAction(const JVNavigationBarItemPtr& item)
{
    auto nav = m_navi.lock();
    auto top = nav ? nav->topViewController() : nullptr;
    if (!top || !item)
        return;
    bool own = contains(jv_topBarRightItems(*top), item.get()) || contains(jv_naviBarRightItems(*top), item.get());
    route(item, *top, own, jv_respondsToNaviRightItemAction, jv_naviRightItemAction);
}

void JVNaviItemActionDelegate::jv_centerItemAction(const JVNavigationBarItemPtr& item)
{
    auto nav = m_navi.lock();
    auto top = nav ? nav->topViewController() : nullptr;
    if (!top || !item)
        return;
    auto topCenter = jv_topBarCenterItem(*top);
    auto naviCenter = jv_naviBarCenterItem(*top);
    // This position holds a single item per bar, so identity is tested directly instead of by a
    // list search.
    bool own = (topCenter && topCenter.get() == item.get()) || (naviCenter && naviCenter.get() == item.get());
    route(item, *top, own, jv_respondsToNaviCenterItemAction, jv_naviCenterItemAction);
}
