/*
 * Pages sideways through items from a data source, keeping the pages in view as subviews and
 * pooling identified ones that leave. Scrolling runs showVisibleItems, which recycles departed
 * pages before it displays arriving ones, and endScroll settles the current page once the offset
 * lies on a page boundary. The header and hover views sit in wrappers that are lifted onto this
 * container when a drag or jump starts and dropped into the current item when it ends. The
 * vertical offset saved at the lift is applied to pages displayed afterwards, so their scroll
 * positions line up. A reload must reset the state first, then size the content, then lay out.
 */
#include "modulekit/paging/JVTabPagingContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UIScreenEdgePanGestureRecognizer.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"

JV_REGISTER_CLASS(JVTabPagingContainer);

namespace {

// Only its address matters, as the key for the container reference attached to items.
const char kContainerKey = 0;

// The wrapper takes the view's size and holds it centred.
void placeInWrapper(JVTabPagingHorizontalDraggingContainer& wrapper, const std::shared_ptr<UIView>& view)
{
    CGRect frame = wrapper.frame();
    // The wrapper keeps its origin and must be resized and laid out before its centre is read, or
    // the view would be centred on the old bounds.
    wrapper.setFrame(CGRect::make(frame.origin.x, frame.origin.y, view->bounds().width(), view->bounds().height()));
    wrapper.layoutIfNeeded();
    view->setCenter(wrapper.bounds().center());
    wrapper.contentView()->addSubview(view);
}

JVTabPagingContainerItemProtocol* protocolOf(const std::shared_ptr<NSObject>& item)
{
    // A null item and one without the protocol both give null. The raw pointer is valid only while
    // the caller holds the item.
    return dynamic_cast<JVTabPagingContainerItemProtocol*>(item.get());
}

// A whole page in view: the offset is an exact multiple of the width.
bool onPageBoundary(double offset, double width)
{
    if (width <= 0)
        return false;
    // The test has no tolerance: at width 375 an offset of 750 gives exactly 2 and passes, while
    // 751 lies between pages and fails.
    double pages = offset / width;
    return pages == std::floor(pages);
}

// Moves `view` into `target`, keeping where it is on screen.
void keepOnScreenIn(const std::shared_ptr<UIView>& view, UIView& target)
{
    auto parent = view->superview();
    if (!parent)
        return;
    // Converted before the removal, because the old parent's coordinates are needed.
    CGRect frame = parent->convertRect_toView(view->frame(), &target);
    view->removeFromSuperview();
    target.addSubview(view);
    view->setFrame(frame);
}

} // namespace

// The scroll view's delegate is not set here, since shared ownership of this object does not exist
// until construction is over; layoutSubviews sets it.
JVTabPagingContainer::JVTabPagingContainer(const CGRect& frame, const std::shared_ptr<UIViewController>& superVC)
    : UIView(frame), m_scrollView(std::make_shared<UIScrollView>(CGRect::make(0, 0, frame.width(), frame.height())))
{
    setClipsToBounds(true);
    m_scrollView->setBackgroundColor(UIColor::clearColor());
    // UIKit honours a status bar tap only when a single scroll view on screen claims it, so the
    // pager gives up its claim and resetScrollToTop hands it to the current page.
    m_scrollView->setScrollsToTop(false);
    // Without bounce, a drag can't pull past the first or last page.
    m_scrollView->setBounces(false);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    addSubview(m_scrollView);
    if (superVC)
        setSuperVC(superVC);
}

JVTabPagingContainer::~JVTabPagingContainer()
{
    // The delegate goes first, so that removing the pages can't call back into an object being
    // destroyed.
    m_scrollView->setDelegate({});
    // Works on a copy, as each removal changes the scroll view's own list.
    for (auto view : std::vector(m_scrollView->subviews()))
        view->removeFromSuperview();
}

void JVTabPagingContainer::setSuperVC(const std::shared_ptr<UIViewController>& superVC)
{
    m_superVC = superVC;
    // The back swipe at the screen edge wins over paging.
    auto nav = superVC ? superVC->navigationController() : nullptr;
    // The rule is set up only if the controller is already inside a navigation controller at this
    // call.
    if (!nav)
        return;
    for (const auto& recognizer : nav->view()->gestureRecognizers())
        if (std::dynamic_pointer_cast<UIScreenEdgePanGestureRecognizer>(recognizer)) {
            // The paging pan now waits until the edge pan has failed. The first edge recognizer
            // found is the one linked.
            m_scrollView->panGestureRecognizer()->requireGestureRecognizerToFail(recognizer);
            break;
        }
}

void JVTabPagingContainer::layoutSubviews()
{
    UIView::layoutSubviews();
    // The scroll view is our own delegate target once we are owned.
    if (!m_scrollView->delegate())
        m_scrollView->setDelegate(sharedFromThis<JVTabPagingContainer>());
    CGSize size = bounds().size;
    // Layout passes with an unchanged size stop here; a changed item count goes through reloadData
    // or refreshData instead.
    if (size.width == m_laidOutSize.width && size.height == m_laidOutSize.height)
        return;
    m_laidOutSize = size;
    m_scrollView->setFrame(CGRect::make(0, 0, size.width, size.height));
    updateContentSize();
    layoutItems();
}

void JVTabPagingContainer::updateContentSize()
{
    CGRect b = m_scrollView->bounds();
    // Three items in a scroll view 375 wide give a content width of 1125.
    m_scrollView->setContentSize({ b.width() * double(m_numOfItems), b.height() });
}

void JVTabPagingContainer::layoutItems()
{
    // Has to run before endScroll, which looks the current item up among the showing ones.
    showVisibleItems(false);
    endScroll();
}

std::shared_ptr<UIView> JVTabPagingContainer::mainViewOf(const std::shared_ptr<NSObject>& item)
{
    // The protocol's answer comes first, then the item itself as a view, then a controller's view.
    // An item whose protocol returns null still falls through to the other two.
    if (auto* p = protocolOf(item))
        if (auto view = p->itemMainView())
            return view;
    if (auto view = std::dynamic_pointer_cast<UIView>(item))
        return view;
    if (auto controller = std::dynamic_pointer_cast<UIViewController>(item))
        return controller->view();
    return nullptr;
}

// Null means the page has nothing to scroll, and callers must check for it. An item that is itself
// a scroll view needs no protocol.
std::shared_ptr<UIScrollView> JVTabPagingContainer::scrollViewOf(const std::shared_ptr<NSObject>& item)
{
    if (auto* p = protocolOf(item))
        if (auto view = p->itemScrollView())
            return view;
    return std::dynamic_pointer_cast<UIScrollView>(item);
}

void JVTabPagingContainer::showVisibleItems(bool refresh)
{
    double width = m_scrollView->bounds().width();
    if (width <= 0)
        return;
    double offset = m_scrollView->contentOffset().x;
    // At width 375 an offset of 750 gives 2 and shows page 2 alone; 800 gives about 2.13 and shows
    // pages 2 and 3. A negative offset counts as page 0, and an index past the end is turned away
    // by displayItemAtIndex.
    double p = offset / width;
    std::size_t i = p > 0 ? std::size_t(p) : 0;
    std::vector<std::size_t> visible { i };
    if (p > double(i))
        visible.push_back(i + 1);
    // Collected first, because recycleIndex erases from the map being walked.
    std::vector<std::size_t> leaving;
    for (const auto& [index, item] : m_showingItems)
        if (std::ranges::find(visible, index) == visible.end())
            leaving.push_back(index);
    // Recycling comes before displaying so that a page that has just left can be dequeued for the
    // one coming in.
    for (auto index : leaving)
        recycleIndex(index);
    for (auto index : visible)
        displayItemAtIndex(index, refresh);
}

void JVTabPagingContainer::displayItemAtIndex(std::size_t index, bool refresh)
{
    if (index >= m_numOfItems)
        return;
    auto delegate = m_delegate.lock();
    // A page already showing is not fetched again; a refresh only repeats the delegate's
    // will-display call.
    if (auto showing = m_showingItems.find(index); showing != m_showingItems.end()) {
        if (refresh && delegate)
            delegate->tabPaingContainer_willDisplayItem_forItemAtIndex(*this, showing->second, index);
        return;
    }
    auto source = m_datasource.lock();
    auto item = source ? source->itemForPagingContainer_atIndex(*this, index) : nullptr;
    if (!item)
        return;
    // Entered before the view and delegate work, so a nested pass over the same index finds it
    // showing and does not fetch it twice.
    m_showingItems[index] = item;
    if (auto view = mainViewOf(item)) {
        CGRect frame = view->frame();
        // Only x is set, so page 2 at width 375 starts at 750; y and the size stay as the item has
        // them.
        view->setFrame(CGRect::make(m_scrollView->bounds().width() * double(index), frame.origin.y, frame.width(), frame.height()));
        m_scrollView->addSubview(view);
    }
    // Aligned before the delegate hears of the page, so it sees the final scroll position or the
    // start of the pull-back.
    setItemScrollViewContentOffset(item);
    if (delegate)
        delegate->tabPaingContainer_willDisplayItem_forItemAtIndex(*this, item, index);
}

void JVTabPagingContainer::recycleIndex(std::size_t index)
{
    auto showing = m_showingItems.find(index);
    if (index >= m_numOfItems || showing == m_showingItems.end())
        return;
    // This copy keeps the item alive once its map entry is erased.
    auto item = showing->second;
    m_showingItems.erase(showing);
    if (auto view = mainViewOf(item))
        view->removeFromSuperview();
    // An item without a recorded identifier has no pool to return to and is simply released.
    std::string identifier = itemIdentifier(*item);
    if (!identifier.empty())
        m_reuseItems[identifier].push_back(item);
}

void JVTabPagingContainer::endScroll()
{
    double width = m_scrollView->bounds().width();
    double offset = m_scrollView->contentOffset().x;
    // Between pages nothing changes, so the header stays lifted until a whole page is in view.
    if (!onPageBoundary(offset, width))
        return;
    long previous = m_currentIndex;
    m_currentIndex = long(std::llround(offset / width));
    // Needs the new index, which decides the one page that answers a status bar tap.
    resetScrollToTop();
    auto showing = m_showingItems.find(std::size_t(m_currentIndex));
    m_currentItem = showing == m_showingItems.end() ? nullptr : showing->second;
    // Done even when the page did not change: a drag that falls back to the same page has lifted
    // the header too, and it must return.
    moveHeaderViewToCurrentItem(m_currentItem);
    // resetState sets the index to -1, so the first settling after a reload reports again, with a
    // null item if there are no pages.
    if (m_currentIndex != previous)
        if (auto delegate = m_delegate.lock())
            delegate->tabPaingContainer_currentItemDidChange_forItemAtIndex(*this, m_currentItem, std::size_t(m_currentIndex));
}

void JVTabPagingContainer::resetScrollToTop()
{
    if (m_currentIndex < 0)
        return;
    for (const auto& [index, item] : m_showingItems)
        if (auto scroll = scrollViewOf(item))
            scroll->setScrollsToTop(long(index) == m_currentIndex);
}

std::shared_ptr<JVTabPagingHorizontalDraggingContainer> JVTabPagingContainer::headerViewContainer()
{
    // Created on first use. liftHeaderAndHover tests the member directly, so a container without a
    // header never makes a wrapper just to lift it.
    if (!m_headerWrapper)
        m_headerWrapper = std::make_shared<JVTabPagingHorizontalDraggingContainer>();
    return m_headerWrapper;
}

std::shared_ptr<JVTabPagingHorizontalDraggingContainer> JVTabPagingContainer::hoverViewContainer()
{
    if (!m_hoverWrapper)
        m_hoverWrapper = std::make_shared<JVTabPagingHorizontalDraggingContainer>();
    return m_hoverWrapper;
}

std::shared_ptr<JVTabPagingContainer> JVTabPagingContainer::tabsPagingContainerForItem(const NSObject& item)
{
    // The reference is weak, so an item does not keep its container alive. Null comes back for an
    // item that dequeueReusableItemWithReuseIdentifier did not create, or whose container is gone.
    auto weak = item.attached<std::weak_ptr<JVTabPagingContainer>>(&kContainerKey);
    return weak ? weak->lock() : nullptr;
}

void JVTabPagingContainer::saveCurrentOffset()
{
    // A page that does not scroll leaves the last saved offset in place, which then carries over
    // to the page after it.
    if (auto scroll = scrollViewOf(m_currentItem))
        m_currentOffsetY = scroll->contentOffset().y;
}

void JVTabPagingContainer::liftHeaderAndHover()
{
    // Between pages nothing is lifted, so a drag that catches a page in mid-slide keeps the
    // arrangement it finds.
    if (!onPageBoundary(m_scrollView->contentOffset().x, m_scrollView->bounds().width()))
        return;
    saveCurrentOffset();
    if (!m_currentItem)
        return;
    // On this container instead of inside the page, the header stands still while the pages slide
    // beneath it.
    if (m_headerWrapper)
        keepOnScreenIn(m_headerWrapper, *this);
    if (m_hoverWrapper)
        keepOnScreenIn(m_hoverWrapper, *this);
    // The page's own sideways strips that show stay still too.
    auto intercepts = JVTabPagingHorizontalDraggingContainer::horizontalDragInterceptContainersAtItem(*m_currentItem);
    for (const auto& strip : intercepts) {
        auto delegate = strip->draggingDelegate();
        // Visibility is an optional answer, and none counts as not visible.
        if (!strip->superview() || !delegate || !delegate->isVisibleOnItem().value_or(false))
            continue;
        auto content = strip->contentView();
        // Taken before the content leaves its parent; moveContentToView then places it here and
        // the frame is put back in this container's coordinates.
        CGRect frame = content->superview() ? content->superview()->convertRect_toView(content->frame(), this) : content->frame();
        content->removeFromSuperview();
        strip->moveContentToView(*this);
        content->setFrame(frame);
    }
    // Strips that were not moved are recorded too, and the drop resets them all in the same way.
    m_noScrollContainers.insert(m_noScrollContainers.end(), intercepts.begin(), intercepts.end());
}

void JVTabPagingContainer::moveHeaderViewToCurrentItem(const std::shared_ptr<NSObject>& item)
{
    auto* p = protocolOf(item);
    // The wrapper goes to its holder's origin and keeps its size. Without a holder it stays in its
    // present parent, at that parent's origin.
    auto drop = [](const std::shared_ptr<UIView>& wrapper, const std::shared_ptr<UIView>& holder) {
        if (!wrapper)
            return;
        CGRect frame = wrapper->frame();
        wrapper->setFrame(CGRect::make(0, 0, frame.width(), frame.height()));
        if (holder)
            holder->addSubview(wrapper);
    };
    drop(m_headerWrapper, p ? p->itemHeaderContainer() : nullptr);
    drop(m_hoverWrapper, p ? p->itemHoverContainer() : nullptr);
    // Undoes the lift by taking each strip's content out and giving it back to the strip; the
    // emptied list is ready for the next lift.
    for (const auto& strip : m_noScrollContainers) {
        strip->contentView()->removeFromSuperview();
        strip->resetContentView();
    }
    m_noScrollContainers.clear();
}

void JVTabPagingContainer::setItemScrollViewContentOffset(const std::shared_ptr<NSObject>& item)
{
    auto scroll = scrollViewOf(item);
    if (!scroll)
        return;
    // H is the hover position, negative for none, and Y the saved offset. With H at 200, a Y of
    // 120 is copied as it is. With Y at 500, a page at 50 is raised to 200, while a page at 350
    // stays there and keeps its own reading position. A Y just short of H, within the tolerance,
    // counts as having reached it.
    double H = m_hoverPosition, Y = m_currentOffsetY;
    if (H < 0 || (Y < H && std::fabs(float(Y - H)) >= kOffsetTolerance)) {
        scroll->setContentOffset({ 0, Y });
    } else if (scroll->contentOffset().y < H) {
        scroll->setContentOffset({ 0, H });
    }
    // The saved offset is negative if the last page was being pulled down; the new page then
    // glides back to its top. The closure holds the scroll view itself.
    if (scroll->contentOffset().y < 0)
        UIView::animateWithDuration_animations(kPullBackDuration, [scroll] { scroll->setContentOffset({ 0, 0 }); });
}

void JVTabPagingContainer::registerClass_forItemWithReuseIdentifier(const std::string& className,
    const std::string& identifier)
{
    if (className.empty() || identifier.empty())
        return;
    // A second registration replaces the class for new items, while those already pooled under the
    // identifier remain in use.
    m_classForIdentifier[identifier] = className;
}

std::shared_ptr<NSObject> JVTabPagingContainer::dequeueReusableItemWithReuseIdentifier(const std::string& identifier)
{
    if (identifier.empty())
        return nullptr;
    auto& pool = m_reuseItems[identifier];
    if (!pool.empty()) {
        // The oldest pooled item comes back as it was left; the setup below is for newly created
        // ones.
        auto item = pool.front();
        pool.erase(pool.begin());
        return item;
    }
    auto cls = m_classForIdentifier.find(identifier);
    if (cls == m_classForIdentifier.end())
        return nullptr;
    auto item = ClassRegistry::shared().create(cls->second);
    if (!item)
        return nullptr;
    if (auto view = mainViewOf(item)) {
        CGRect page = m_scrollView->bounds();
        // Page-sized at the origin for now; displayItemAtIndex moves it to its column.
        view->setFrame(CGRect::make(0, 0, page.width(), page.height()));
        // A scroll view inside the main view is made to fill it; when both are the same view there
        // is nothing to fit.
        if (auto scroll = scrollViewOf(item); scroll && scroll != view)
            scroll->setFrame(view->bounds());
    }
    // This entry is what later lets recycleIndex find the right pool for the item.
    m_identifiers[item.get()] = identifier;
    item->setAttached(&kContainerKey, weakFromThis<JVTabPagingContainer>());
    if (auto* p = protocolOf(item)) {
        // A new item missed the earlier setHoverView and setHeaderView calls, so it gets the
        // current views here.
        if (m_hoverView)
            p->updateItemHoverView(m_hoverView);
        if (m_headerView)
            p->updateItemHeaderView(m_headerView);
    }
    // A page that is a controller becomes a child of the owning controller, provided that one
    // still exists.
    if (auto controller = std::dynamic_pointer_cast<UIViewController>(item))
        if (auto owner = m_superVC.lock())
            owner->addChildViewController(controller);
    return item;
}

std::string JVTabPagingContainer::itemIdentifier(const NSObject& item) const
{
    auto it = m_identifiers.find(&item);
    return it == m_identifiers.end() ? std::string() : it->second;
}

std::size_t JVTabPagingContainer::pooledItemCount(const std::string& identifier) const
{
    // Looks up without adding an entry, so asking about an unknown identifier leaves the pools as
    // they are.
    auto it = m_reuseItems.find(identifier);
    return it == m_reuseItems.end() ? 0 : it->second.size();
}

void JVTabPagingContainer::setHeaderView(const std::shared_ptr<UIView>& view)
{
    // The old view has to leave the wrapper before the member is overwritten. A null view clears
    // the header but keeps the wrapper.
    if (m_headerView && m_headerView->superview())
        m_headerView->removeFromSuperview();
    m_headerView = view;
    auto wrapper = headerViewContainer();
    if (view)
        placeInWrapper(*wrapper, view);
    // Showing and pooled items both get the view, as a pooled one returns later without further
    // setup.
    for (const auto& [index, item] : m_showingItems)
        if (auto* p = protocolOf(item))
            p->updateItemHeaderView(view);
    for (const auto& [identifier, pool] : m_reuseItems)
        for (const auto& item : pool)
            if (auto* p = protocolOf(item))
                p->updateItemHeaderView(view);
}

void JVTabPagingContainer::setHoverView(const std::shared_ptr<UIView>& view)
{
    if (m_hoverView && m_hoverView->superview())
        m_hoverView->removeFromSuperview();
    m_hoverView = view;
    auto wrapper = hoverViewContainer();
    // With null the wrapper stays, empty, and the showing items are still told that the hover view
    // is gone.
    if (view)
        placeInWrapper(*wrapper, view);
    for (const auto& [index, item] : m_showingItems)
        if (auto* p = protocolOf(item))
            p->updateItemHoverView(view);
}

void JVTabPagingContainer::resetState()
{
    // Without a data source nothing is reset, and the pages on screen remain.
    auto source = m_datasource.lock();
    if (!source)
        return;
    // -1 stands for no current page and makes the next endScroll report a change.
    m_currentIndex = -1;
    m_currentItem.reset();
    m_currentOffsetY = 0;
    // Switches off the hover rule in setItemScrollViewContentOffset, so pages take the saved
    // offset as it is.
    m_hoverPosition = -1;
    m_numOfItems = source->numOfitemForPagingContainer(*this).value_or(0);
    // A copy of the indices, since the loop below erases from the map.
    std::vector<std::size_t> showing;
    for (const auto& [index, item] : m_showingItems)
        showing.push_back(index);
    // Recycling asks the index against the new count; pages beyond it are
    // dropped from the screen all the same.
    for (auto index : showing) {
        if (index < m_numOfItems) {
            recycleIndex(index);
        } else if (auto view = mainViewOf(m_showingItems[index])) {
            view->removeFromSuperview();
            m_showingItems.erase(index);
        }
    }
}

void JVTabPagingContainer::reloadData()
{
    // The count read here feeds the content size, and layout depends on both. The horizontal
    // offset is not set, unlike in reloadDataWithPageAtIndex.
    resetState();
    updateContentSize();
    layoutItems();
}

// Lighter than reloadData: showing items, current page and saved offset are kept, and visible
// pages get their will-display call again. If the source is gone, the old count stands.
void JVTabPagingContainer::refreshData()
{
    if (auto source = m_datasource.lock())
        m_numOfItems = source->numOfitemForPagingContainer(*this).value_or(0);
    updateContentSize();
    showVisibleItems(true);
    endScroll();
}

void JVTabPagingContainer::reloadDataWithPageAtIndex(std::size_t index)
{
    long previous = m_currentIndex;
    saveCurrentOffset();
    // resetState zeroes the saved offset, so it is copied first.
    double savedOffset = m_currentOffsetY;
    resetState();
    updateContentSize();
    if (index >= m_numOfItems)
        index = 0;
    // A move to another page keeps the vertical offset, while a reload of the same page starts at
    // the top. With 300 saved on page 1, page 2 opens with 300 and page 1 with 0. The comparison
    // follows the fallback to page 0, so it uses the page really shown.
    if (long(index) != previous)
        m_currentOffsetY = savedOffset;
    // Set before layoutItems, which picks the pages from this offset.
    m_scrollView->setContentOffset({ m_scrollView->bounds().width() * double(index), 0 });
    layoutItems();
}

void JVTabPagingContainer::jumpToItemWithIndex_animated(std::size_t index, bool animated)
{
    if (index >= m_numOfItems)
        return;
    CGPoint target { m_scrollView->bounds().width() * double(index), 0 };
    // The current page stays as it is only at rest on it: a released swipe
    // still settling elsewhere (the current page changes at its end) is
    // overtaken, as a tap on a page's tab does then.
    bool resting = !m_scrollView->isDragging() && !m_scrollView->isDecelerating()
        && std::abs(m_scrollView->contentOffset().x - target.x) < kOffsetTolerance;
    if (long(index) == m_currentIndex && resting)
        return;
    // Must come before the offset changes, because the lift works only on a page boundary.
    liftHeaderAndHover();
    if (animated) {
        // The page settles later, in scrollViewDidEndScrollingAnimation; the plain jump below gets
        // no such callback and lays out at once.
        m_scrollView->setContentOffset_animated(target, true);
        return;
    }
    m_scrollView->setContentOffset(target);
    layoutItems();
}

void JVTabPagingContainer::scrollViewDidScroll(UIScrollView&) { showVisibleItems(false); }

void JVTabPagingContainer::scrollViewWillBeginDragging(UIScrollView&) { liftHeaderAndHover(); }

void JVTabPagingContainer::scrollViewDidEndDragging_willDecelerate(UIScrollView&, bool decelerate)
{
    // A swipe that still glides settles in scrollViewDidEndDecelerating; without deceleration that
    // call never comes, so this is the last chance.
    if (!decelerate)
        endScroll();
}

void JVTabPagingContainer::scrollViewDidEndDecelerating(UIScrollView&) { endScroll(); }

// The closing signal of an animated jump, without which the header would stay lifted.
void JVTabPagingContainer::scrollViewDidEndScrollingAnimation(UIScrollView&) { endScroll(); }
