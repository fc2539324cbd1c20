/*
 * Turns a layout's attributes into live views and keeps them in step with scrolling, data changes
 * and touches. Setters and reloadData mostly mark state as stale; layoutSubviews, or a query that
 * needs the answer, then brings counts, layout and views up to date in that order. ensureData
 * fills m_counts, ensureLayout prepares the layout from them, and tile moves views between the
 * visible maps and the reuse pools. Changes gather in m_change until applyChange checks them
 * against fresh counts. Touches and programmatic calls share one selection set, m_selected.
 */
#include "platform/uikit/lists/UICollectionView.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/gestures/UITouch.h"

JV_REGISTER_CLASS(UICollectionView);

UICollectionView::UICollectionView() { setup(); }

UICollectionView::UICollectionView(const CGRect& frame, std::shared_ptr<UICollectionViewLayout> layout) : UIScrollView(frame)
{
    setup();
    setCollectionViewLayout(std::move(layout));
}

// The layout is shared and may outlive this view, so its back pointer is cleared here. The check
// leaves the pointer alone when the layout has since been given to another collection view.
UICollectionView::~UICollectionView()
{
    if (m_layout && m_layout->collectionView() == this)
        m_layout->setCollectionView(nullptr);
}

void UICollectionView::setup() { setBackgroundColor(UIColor::whiteColor()); }

// The old layout is detached before the new one is attached, so passing the current layout again
// ends with it attached and invalidated. With a null layout, ensureLayout and tile return early.
void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout)
{
    if (m_layout && m_layout->collectionView() == this)
        m_layout->setCollectionView(nullptr);
    m_layout = std::move(layout);
    if (m_layout) {
        m_layout->setCollectionView(this);
        m_layout->invalidateLayout();
    }
    setNeedsLayout();
}

// Counts, views and selection belong to the old source, so the whole data state is marked for
// reload.
void UICollectionView::setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadData();
}

void UICollectionView::setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate)
{
    // Locked before the move below empties the parameter. The strong pointer can then be converted
    // to the base delegate type for the scroll view.
    auto strong = delegate.lock();
    m_collectionDelegate = std::move(delegate);
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(strong));
    // Item sizes may come from the delegate, so attributes computed with the old one can't be
    // kept.
    if (m_layout)
        m_layout->invalidateLayout();
}

// The background sits at index 0, below everything else, and gets its frame in layoutSubviews.
// Null just removes the old one.
void UICollectionView::setBackgroundView(std::shared_ptr<UIView> view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView)
        insertSubviewAtIndex(m_backgroundView, 0);
    setNeedsLayout();
}

// Reuse.

void UICollectionView::registerCellFactory(std::string identifier, CellFactory factory)
{
    m_cellPool.registerFactory(std::move(identifier), std::move(factory));
}

bool UICollectionView::registerClass_forCellWithReuseIdentifier(std::string_view className, std::string identifier)
{
    auto factory = ReusableViewPool<UICollectionViewCell>::factoryForClass(className);
    // For a class that is no kind of cell nothing is registered, and an earlier factory under this
    // identifier stays in place.
    if (factory)
        registerCellFactory(std::move(identifier), std::move(*factory));
    // Still true after the move above, since moving the contained factory out does not empty the
    // optional.
    return factory.has_value();
}

// Kind and identifier make the key together, so a header and a footer may use the same identifier
// with different factories.
void UICollectionView::registerSupplementaryFactory(const std::string& kind, std::string identifier, ViewFactory factory)
{
    m_supplementaryPool.registerFactory({ kind, std::move(identifier) }, std::move(factory));
}

bool UICollectionView::registerClass_forSupplementaryViewOfKind_withReuseIdentifier(std::string_view className, const std::string& kind,
    std::string identifier)
{
    auto factory = ReusableViewPool<UICollectionReusableView>::factoryForClass(className);
    if (factory)
        registerSupplementaryFactory(kind, std::move(identifier), std::move(*factory));
    return factory.has_value();
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier_forIndexPath(const std::string& identifier,
    const NSIndexPath& indexPath)
{
    // The identifier serves as the pool key and as the name a new cell carries. enqueueCell reads
    // that name back to find the same pool.
    auto cell = m_cellPool.dequeue(identifier, identifier);
    // A factory that returns null also gives no cell, but the message is kept for a missing
    // registration. The index path is used for the message alone.
    if (!cell && !m_cellPool.hasFactory(identifier))
        std::fprintf(stderr, "UICollectionView: no cell class registered for '%s' (item %s)\n", identifier.c_str(),
            indexPath.description().c_str());
    return cell;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(
    const std::string& kind, const std::string& identifier, const NSIndexPath& indexPath)
{
    // The view itself stores the identifier but not the kind, so the kind has to come from the
    // caller here and from the map key in enqueueSupplementary.
    auto view = m_supplementaryPool.dequeue({ kind, identifier }, identifier);
    if (!view && !m_supplementaryPool.hasFactory({ kind, identifier }))
        std::fprintf(stderr, "UICollectionView: no %s view registered for '%s' (%s)\n", kind.c_str(), identifier.c_str(),
            indexPath.description().c_str());
    return view;
}

// Data.

void UICollectionView::reloadData()
{
    // Sets a mark, so several calls before the next ensureData cost one reload.
    m_needsReload = true;
    if (m_layout)
        m_layout->invalidateLayout();
    setNeedsLayout();
}

// Rebuilds m_counts with one entry per section. Negative answers become 0, and without a data
// source there are no sections: two sections answering 3 and -1 give { 3, 0 }.
void UICollectionView::loadCounts()
{
    m_counts.clear();
    auto ds = dataSource();
    long sections = ds ? std::max(0L, ds->numberOfSectionsInCollectionView(*this)) : 0;
    for (long s = 0; s < sections; ++s)
        m_counts.push_back(std::max(0L, ds->collectionView_numberOfItemsInSection(*this, s)));
}

void UICollectionView::ensureData()
{
    if (!m_needsReload)
        return;
    // Cleared before the callbacks below, because a delegate or data source that asks for
    // numberOfSections from inside them would otherwise start the reload again.
    m_needsReload = false;
    dropAllViews();
    // Selected and highlighted paths name positions in the old data and mean nothing after a
    // reload.
    m_selected.clear();
    m_highlighted.reset();
    loadCounts();
    // The layout must prepare again, now from the new counts.
    if (m_layout)
        m_layout->setValid(false);
}

// Counts come first, since the layout places what they describe. Without a layout only the data is
// brought up to date.
void UICollectionView::ensureLayout()
{
    ensureData();
    if (!m_layout)
        return;
    CGSize size = bounds().size;
    // The layout is asked only when the size differs from the last pass. A move of the bounds
    // origin alone, as in scrolling, keeps the prepared attributes.
    if (size != m_laidOutSize && m_layout->shouldInvalidateLayoutForBoundsChange(bounds()))
        m_layout->setValid(false);
    m_laidOutSize = size;
    if (!m_layout->isValid()) {
        // The layout asks the counts while it prepares.
        m_layout->setValid(true);
        // With the valid mark already set, a nested ensureLayout skips this block instead of
        // preparing a second time.
        m_layout->prepareLayout();
        // Read after the preparation, as the layout works out its extent there.
        setContentSize(m_layout->collectionViewContentSize());
    }
}

// May run a pending reload, and so call the data source, before it answers.
long UICollectionView::numberOfSections()
{
    ensureData();
    return long(m_counts.size());
}

long UICollectionView::numberOfItemsInSection(long section)
{
    ensureData();
    // A section outside the loaded range has 0 items rather than being an error.
    return section >= 0 && section < long(m_counts.size()) ? m_counts[std::size_t(section)] : 0;
}

// Layout.

void UICollectionView::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    // Adding views and calling the delegate while tiling can lead back here. A nested pass stops
    // after the base class's work, so tile never walks its maps while another tile changes them.
    if (m_tiling)
        return;
    m_tiling = true;
    // tile reads m_counts and the layout's attributes, so both must be current first.
    ensureLayout();
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
    tile();
    m_tiling = false;
}

// Compares what the layout wants within the bounds with what is shown: views no longer wanted go
// to the pools, those still wanted get new attributes, and missing ones are asked of the data
// source.
void UICollectionView::tile()
{
    if (!m_layout)
        return;
    auto all = m_layout->layoutAttributesForElementsInRect(bounds());
    std::set<NSIndexPath> wantCells;
    std::set<SupplementaryKey> wantViews;
    for (auto& a : all) {
        if (a.representedElementCategory == UICollectionElementCategory::Cell)
            wantCells.insert(a.indexPath);
        else
            wantViews.insert({ a.representedElementKind, a.indexPath });
    }
    // Leaving views are pooled before new ones are asked for, so the data source can dequeue them
    // in this same pass.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!wantCells.contains(it->first)) {
            // Path and cell are copied because erase destroys the entry that holds them. The entry
            // is gone by the time enqueueCell tells the delegate.
            auto ip = it->first;
            auto cell = it->second;
            it = m_visible.erase(it);
            enqueueCell(ip, cell);
        } else {
            ++it;
        }
    }
    for (auto it = m_supplementaries.begin(); it != m_supplementaries.end();) {
        if (!wantViews.contains(it->first)) {
            auto key = it->first;
            auto view = it->second;
            it = m_supplementaries.erase(it);
            enqueueSupplementary(key, view);
        } else {
            ++it;
        }
    }
    auto ds = dataSource();
    auto d = collectionDelegate();
    for (auto& a : all) {
        if (a.representedElementCategory == UICollectionElementCategory::Cell) {
            // Cells the layout places beyond the loaded counts are skipped, so the data source
            // isn't asked for items it did not announce. With counts { 3 }, item 3 of section 0 is
            // passed over.
            if (a.indexPath.section() >= long(m_counts.size()) || a.indexPath.item() >= m_counts[std::size_t(a.indexPath.section())])
                continue;
            auto found = m_visible.find(a.indexPath);
            // A cell already shown is only repositioned; the data source is not asked for it
            // again.
            if (found != m_visible.end()) {
                found->second->applyLayoutAttributes(a);
                continue;
            }
            auto cell = ds ? ds->collectionView_cellForItemAtIndexPath(*this, a.indexPath) : nullptr;
            if (!cell) {
                std::fprintf(stderr, "UICollectionView: the data source gave no cell for item %s\n", a.indexPath.description().c_str());
                continue;
            }
            // Stored before the delegate is called, so a lookup made from willDisplay finds the
            // cell.
            m_visible[a.indexPath] = cell;
            cell->applyLayoutAttributes(a);
            // A reused cell may still show the state of its former item. m_selected decides, and
            // the setter runs just on a difference.
            bool selected = m_selected.contains(a.indexPath);
            if (cell->isSelected() != selected)
                cell->setSelected(selected);
            // New cells go in at the bottom of the subviews, directly above the background if
            // there is one, and so stay below the supplementary views.
            if (cell->superviewPointer() != this)
                insertSubviewAtIndex(cell, m_backgroundView ? 1 : 0);
            if (d)
                d->collectionView_willDisplayCell_forItemAtIndexPath(*this, *cell, a.indexPath);
        } else {
            // The kind is part of the key because a header and a footer can have the same index
            // path.
            SupplementaryKey key { a.representedElementKind, a.indexPath };
            auto found = m_supplementaries.find(key);
            if (found == m_supplementaries.end()) {
                auto view = ds ? ds->collectionView_viewForSupplementaryElementOfKind_atIndexPath(*this, key.first, a.indexPath) : nullptr;
                // No view is a valid answer here and is not logged. The element is asked for again
                // on the next pass.
                if (!view)
                    continue;
                found = m_supplementaries.emplace(key, view).first;
                addSubview(view);
                if (d)
                    d->collectionView_willDisplaySupplementaryView_forElementKind_atIndexPath(*this, *view, key.first, a.indexPath);
            }
            found->second->applyLayoutAttributes(a);
            // Raised on every pass, which keeps supplementary views above the cells.
            bringSubviewToFront(found->second.get());
        }
    }
}

// The delegate hears of the cell after it has left the view tree and before it enters the pool, so
// its content is still that of the old item.
void UICollectionView::enqueueCell(const NSIndexPath& ip, const std::shared_ptr<UICollectionViewCell>& cell)
{
    cell->removeFromSuperview();
    if (auto d = collectionDelegate())
        d->collectionView_didEndDisplayingCell_forItemAtIndexPath(*this, *cell, ip);
    // Without an identifier there is no pool to return to, and the cell is simply let go.
    if (!cell->reuseIdentifier().empty())
        m_cellPool.enqueue(cell->reuseIdentifier(), cell);
}

void UICollectionView::enqueueSupplementary(const SupplementaryKey& key, const std::shared_ptr<UICollectionReusableView>& view)
{
    view->removeFromSuperview();
    // The pair must equal the one used at registration, or a later dequeue would not find the
    // view.
    if (!view->reuseIdentifier().empty())
        m_supplementaryPool.enqueue({ key.first, view->reuseIdentifier() }, view);
}

void UICollectionView::dropAllViews()
{
    // The map is emptied before the loop, so delegate callbacks see no visible cells and cannot
    // disturb the iteration.
    auto cells = std::move(m_visible);
    // A moved-from map is valid but its content is unspecified, hence the explicit clear.
    m_visible.clear();
    for (auto& [ip, cell] : cells)
        enqueueCell(ip, cell);
    auto views = std::move(m_supplementaries);
    m_supplementaries.clear();
    for (auto& [key, view] : views)
        enqueueSupplementary(key, view);
}

// Queries.

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(const NSIndexPath& indexPath)
{
    // Runs pending layout first, so the answer reflects a reload or change made just before. An
    // item out of view gives nullptr.
    layoutIfNeeded();
    auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second;
}

// Cells come in index path order, section first, whatever their places on screen.
std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells()
{
    layoutIfNeeded();
    std::vector<std::shared_ptr<UICollectionViewCell>> out;
    for (auto& [ip, c] : m_visible)
        out.push_back(c);
    return out;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems()
{
    layoutIfNeeded();
    std::vector<NSIndexPath> out;
    for (auto& [ip, c] : m_visible)
        out.push_back(ip);
    return out;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::supplementaryViewForElementKind_atIndexPath(const std::string& kind,
    const NSIndexPath& indexPath)
{
    layoutIfNeeded();
    auto it = m_supplementaries.find({ kind, indexPath });
    return it == m_supplementaries.end() ? nullptr : it->second;
}

// Asks the layout rather than the visible cells, so only the attributes have to be current.
std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point)
{
    ensureLayout();
    if (!m_layout)
        return std::nullopt;
    // The probe is 1 by 1 and can touch a neighbour, so the exact test follows. With items at x 0
    // to 100 and 100 to 200, a point at 99.5 probes up to 100.5 and meets both, but lies in the
    // first.
    for (auto& a : m_layout->layoutAttributesForElementsInRect(CGRectMake(point.x, point.y, 1, 1)))
        if (a.representedElementCategory == UICollectionElementCategory::Cell && a.frame.contains(point) && !a.hidden)
            return a.indexPath;
    return std::nullopt;
}

// Matches by address in a linear walk, so a pooled or foreign cell gives nullopt.
std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell& cell)
{
    layoutIfNeeded();
    for (auto& [ip, c] : m_visible)
        if (c.get() == &cell)
            return ip;
    return std::nullopt;
}

// Also answers for items out of view, since the layout knows places for which no cell exists.
std::optional<UICollectionViewLayoutAttributes> UICollectionView::layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath)
{
    ensureLayout();
    return m_layout ? m_layout->layoutAttributesForItemAtIndexPath(indexPath) : std::nullopt;
}

void UICollectionView::scrollToItemAtIndexPath_atScrollPosition_animated(const NSIndexPath& indexPath, unsigned position, bool animated)
{
    auto attributes = layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes)
        return;
    CGRect f = attributes->frame;
    CGSize size = bounds().size;
    auto in = adjustedContentInset();
    CGPoint o = contentOffset();
    // Insets narrow the visible area the item is aligned in. With height 500 and insets 20 and 30,
    // an item from y 600 to 700 gives 580 for top, 650 - 20 - 225 = 405 for centred and 230 for
    // bottom. If several vertical flags are set, the first tested wins.
    if (position & UICollectionViewScrollPositionTop)
        o.y = f.minY() - in.top;
    else if (position & UICollectionViewScrollPositionCenteredVertically)
        o.y = f.midY() - in.top - (size.height - in.top - in.bottom) / 2;
    else if (position & UICollectionViewScrollPositionBottom)
        o.y = f.maxY() - size.height + in.bottom;
    // The horizontal axis is worked out on its own, so one flag of each axis can be combined. An
    // axis without a flag keeps its current offset.
    if (position & UICollectionViewScrollPositionLeft)
        o.x = f.minX() - in.left;
    else if (position & UICollectionViewScrollPositionCenteredHorizontally)
        o.x = f.midX() - in.left - (size.width - in.left - in.right) / 2;
    else if (position & UICollectionViewScrollPositionRight)
        o.x = f.maxX() - size.width + in.right;
    // No flag means no alignment: the scroll view is just asked to make the frame visible.
    if (position == UICollectionViewScrollPositionNone) {
        scrollRectToVisible(f, animated);
        return;
    }
    // Items near an edge can't always be aligned as asked, so the target is held within the
    // scrollable range.
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    setContentOffset_animated({ std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y) }, animated);
}

// Selection.

void UICollectionView::selectItemAtIndexPath_animated_scrollPosition(const std::optional<NSIndexPath>& indexPath, bool animated,
    unsigned position)
{
    // A pending reload must run now, because running later it would wipe the selection made here.
    // The range check below needs its counts too.
    ensureData();
    // Walks a copy, since deselecting erases from m_selected. No path clears the whole selection;
    // in single selection all but the given path go.
    if (!indexPath || !m_allowsMultipleSelection)
        for (auto& ip : std::set(m_selected))
            if (!indexPath || ip != *indexPath)
                deselectItemAtIndexPath_animated(ip, animated);
    // A call without a path has done its work by now. A path outside the counts must not enter
    // m_selected.
    if (!indexPath || indexPath->section() < 0 || indexPath->section() >= long(m_counts.size()) || indexPath->item() < 0
        || indexPath->item() >= m_counts[std::size_t(indexPath->section())])
        return;
    m_selected.insert(*indexPath);
    // An item out of view needs no more than its entry in the set; tile gives the cell its state
    // when it appears.
    if (auto it = m_visible.find(*indexPath); it != m_visible.end())
        it->second->setSelected(true);
    if (position != UICollectionViewScrollPositionNone)
        scrollToItemAtIndexPath_atScrollPosition_animated(*indexPath, position, animated);
}

void UICollectionView::deselectItemAtIndexPath_animated(const NSIndexPath& indexPath, bool animated)
{
    (void)animated;
    // Erasing a path that isn't selected has no effect, so callers need not check first.
    m_selected.erase(indexPath);
    if (auto it = m_visible.find(indexPath); it != m_visible.end())
        it->second->setSelected(false);
}

// The touch route to a selection: unlike the programmatic calls, it asks the delegate for
// permission and reports the result.
void UICollectionView::selectFromTouch(const NSIndexPath& ip)
{
    // A delegate callback may drop the last outside reference to this view, so one is held until
    // the method returns.
    auto keep = sharedFromThis<UICollectionView>();
    auto d = collectionDelegate();
    auto deselect = [&](const NSIndexPath& which) {
        // Only an explicit false refuses. No answer counts as consent.
        if (d)
            if (auto answer = d->collectionView_shouldDeselectItemAtIndexPath(*this, which); answer && !*answer)
                return;
        deselectItemAtIndexPath_animated(which, false);
        if (d)
            d->collectionView_didDeselectItemAtIndexPath(*this, which);
    };
    // With multiple selection a tap toggles. In single selection a tap on the selected item goes
    // on below and is reported as a selection again.
    if (m_allowsMultipleSelection && m_selected.contains(ip)) {
        deselect(ip);
        return;
    }
    if (d)
        if (auto answer = d->collectionView_shouldSelectItemAtIndexPath(*this, ip); answer && !*answer)
            return;
    // Others are deselected after the new item has been allowed, so a refusal leaves the old
    // selection untouched. The copy is needed as deselect changes the set.
    if (!m_allowsMultipleSelection)
        for (auto& other : std::set(m_selected))
            if (other != ip)
                deselect(other);
    m_selected.insert(ip);
    if (auto it = m_visible.find(ip); it != m_visible.end())
        it->second->setSelected(true);
    if (d)
        d->collectionView_didSelectItemAtIndexPath(*this, ip);
}

void UICollectionView::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*)
{
    if (touches.empty() || !m_allowsSelection)
        return;
    // Only the first touch counts; the others are ignored.
    auto ip = indexPathForItemAtPoint(touches.front()->locationInView(this));
    if (!ip)
        return;
    auto d = collectionDelegate();
    // A refusal leaves m_highlighted empty, and touchesEnded then returns at once, so the item
    // can't be selected by this touch either.
    if (d)
        if (auto answer = d->collectionView_shouldHighlightItemAtIndexPath(*this, *ip); answer && !*answer)
            return;
    m_highlighted = ip;
    if (auto it = m_visible.find(*ip); it != m_visible.end())
        it->second->setHighlighted(true);
    if (d)
        d->collectionView_didHighlightItemAtIndexPath(*this, *ip);
}

void UICollectionView::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    if (!m_highlighted || touches.empty())
        return;
    // Copied because touchesCancelled empties m_highlighted. Calling it first means the highlight
    // is gone before any selection callback.
    auto ip = *m_highlighted;
    touchesCancelled(touches, event);
    // The touch must end over the item it began on; sliding off it selects nothing.
    auto now = indexPathForItemAtPoint(touches.front()->locationInView(this));
    if (now && *now == ip)
        selectFromTouch(ip);
}

void UICollectionView::touchesCancelled(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*)
{
    if (!m_highlighted)
        return;
    auto ip = *m_highlighted;
    // Reset before the delegate is told, so the state is already settled if the callback comes
    // back to this view.
    m_highlighted.reset();
    if (auto it = m_visible.find(ip); it != m_visible.end())
        it->second->setHighlighted(false);
    if (auto d = collectionDelegate())
        d->collectionView_didUnhighlightItemAtIndexPath(*this, ip);
}

// Changes.

void UICollectionView::record(const std::function<void(Change&)>& change)
{
    // Outside a batch a change is applied at once; inside one it joins those recorded so far.
    change(m_change);
    if (m_batchDepth == 0) {
        // Taken out and reset before applying, so whatever callbacks record goes into a fresh
        // change.
        auto c = std::move(m_change);
        m_change = {};
        applyChange(std::move(c));
    }
}

void UICollectionView::insertItemsAtIndexPaths(const std::vector<NSIndexPath>& ips)
{
    record([&](Change& c) { c.insertedItems.insert(ips.begin(), ips.end()); });
}

void UICollectionView::deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& ips)
{
    record([&](Change& c) { c.deletedItems.insert(ips.begin(), ips.end()); });
}

void UICollectionView::reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& ips)
{
    record([&](Change& c) { c.reloadedItems.insert(ips.begin(), ips.end()); });
}

void UICollectionView::insertSections(const std::set<long>& sections)
{
    record([&](Change& c) { c.insertedSections.insert(sections.begin(), sections.end()); });
}

void UICollectionView::deleteSections(const std::set<long>& sections)
{
    record([&](Change& c) { c.deletedSections.insert(sections.begin(), sections.end()); });
}

void UICollectionView::reloadSections(const std::set<long>& sections)
{
    record([&](Change& c) { c.reloadedSections.insert(sections.begin(), sections.end()); });
}

void UICollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion)
{
    // Nested batches add up, and only the outermost one, where the depth returns to 0, applies the
    // changes.
    ++m_batchDepth;
    if (updates)
        updates();
    if (--m_batchDepth == 0) {
        auto c = std::move(m_change);
        m_change = {};
        applyChange(std::move(c));
    }
    // Lays out before the completion is queued, so the completion finds the new cells in place.
    layoutIfNeeded();
    // Queued rather than called here, so it runs after this method's caller has had a chance to
    // finish.
    if (completion)
        DispatchQueue::main()->async([completion = std::move(completion)] { completion(true); });
}

// Checks the recorded changes against the data source's new counts, moves the selection along and
// drops the views so that the next layout rebuilds them. That rebuild also covers reloaded items.
void UICollectionView::applyChange(Change c)
{
    // The pending reload will read all counts afresh, so there is nothing to compare.
    if (m_needsReload)
        return;
    // The old counts are kept for the comparison, as loadCounts overwrites them.
    auto old = m_counts;
    loadCounts();
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "UICollectionView: %s; reloading all items\n", why.c_str());
        reloadData();
    };
    long oldSections = long(old.size()), newSections = long(m_counts.size());
    // With 3 old sections, 1 deleted and 2 inserted, the source must now report 4.
    if (oldSections - long(c.deletedSections.size()) + long(c.insertedSections.size()) != newSections)
        return fail("section count " + std::to_string(newSections) + " does not match the changes");
    // Where each surviving old section went.
    std::vector<long> survivors;
    for (long s = 0; s < oldSections; ++s)
        if (!c.deletedSections.contains(s))
            survivors.push_back(s);
    std::map<long, long> sectionTo;
    std::size_t next = 0;
    // Survivors keep their order and fill the new positions not taken by insertions. With 3
    // sections, deleting 0 and inserting 1 leaves 1 and 2, which go to 0 and 2.
    for (long s = 0; s < newSections; ++s)
        if (!c.insertedSections.contains(s) && next < survivors.size())
            sectionTo[survivors[next++]] = s;
    for (auto& [os, ns] : sectionTo) {
        // Deleted paths are matched by old section and inserted ones by new section, so the two
        // may use different numbers for the same section.
        long deleted = long(std::count_if(c.deletedItems.begin(), c.deletedItems.end(), [os](auto& ip) { return ip.section() == os; }));
        long inserted = long(std::count_if(c.insertedItems.begin(), c.insertedItems.end(), [ns](auto& ip) { return ip.section() == ns; }));
        // A reloaded section may change its count freely. In others, 5 items with 2 deleted and 1
        // inserted must now be 4.
        if (!c.reloadedSections.contains(os) && old[std::size_t(os)] - deleted + inserted != m_counts[std::size_t(ns)])
            return fail("items in section " + std::to_string(ns) + ": " + std::to_string(m_counts[std::size_t(ns)])
                + " does not match " + std::to_string(old[std::size_t(os)]) + " - " + std::to_string(deleted) + " + "
                + std::to_string(inserted));
    }
    // The selection follows its items.
    std::set<NSIndexPath> selected;
    for (auto& ip : m_selected) {
        auto to = sectionTo.find(ip.section());
        // Items that were deleted, or whose section was deleted or reloaded, lose their selection.
        if (to == sectionTo.end() || c.deletedItems.contains(ip) || c.reloadedSections.contains(ip.section()))
            continue;
        long item = ip.item();
        // Each deleted item ahead of this one moves it back by one place.
        item -= long(std::count_if(c.deletedItems.begin(), c.deletedItems.end(),
            [&](auto& d) { return d.section() == ip.section() && d.item() < ip.item(); }));
        // Insertions are final positions and the set yields them in ascending order, so comparing
        // with the running index is right. Item 5 with 1 and 3 deleted becomes 3; inserting 0 and
        // 4 moves it to 4, then 5.
        for (auto& ins : c.insertedItems)
            if (ins.section() == to->second && ins.item() <= item)
                ++item;
        selected.insert({ to->second, item });
    }
    m_selected = std::move(selected);
    // Visible cells are filed under old paths, so all go back to the pools and are asked for again
    // under the new ones.
    dropAllViews();
    if (m_layout)
        m_layout->invalidateLayout();
    setNeedsLayout();
}
