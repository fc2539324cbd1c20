/*
 * Shows the owner's tiles in a paged collection view, for which this view is both data source and
 * delegate. Selection in code goes through selectItemAtIndex, which also moves the page; a tap
 * changes only the selection, and a swipe changes only the page. Each of these then tells the
 * delegate, if it responds to that operation. The collection view and its layout are made together
 * on first use.
 */
#include "features/camera/grid/JVCameraMultiPlayerView.h"

#include "features/camera/grid/JVCameraPlayViewCollectionViewCell.h"

JV_REGISTER_CLASS(JVCameraMultiPlayerView);

using Operation = JVCameraMultiPlayerViewDelegate::Operation;

JVCameraMultiPlayerView::JVCameraMultiPlayerView(const CGRect& frame)
    : UIView(frame)
{
}

// The returned pointer keeps the delegate alive for the length of the call. Null means that it is
// gone or doesn't want this operation.
std::shared_ptr<JVCameraMultiPlayerViewDelegate> JVCameraMultiPlayerView::delegateFor(Operation op) const
{
    auto delegate = m_delegate.lock();
    return delegate && delegate->respondsTo(op) ? delegate : nullptr;
}

CGSize JVCameraMultiPlayerView::itemSize() const
{
    // A view 320 wide gives tiles of 160 × 90 with four to a page and 320 × 180 with one.
    double width = bounds().size.width;
    if (m_numOfPerPage >= 2)
        width /= 2;
    return { width, width * 9 / 16 };
}

unsigned JVCameraMultiPlayerView::positionAtIndex(std::size_t index)
{
    return index % 2 ? UICollectionViewScrollPositionRight : UICollectionViewScrollPositionLeft;
}

// Needs this view to be owned by a shared_ptr already, because it hands out weak references to
// itself; so it can't be called from the constructor. collectionViewLayout() is null until this
// has run.
const std::shared_ptr<UICollectionView>& JVCameraMultiPlayerView::collectionView()
{
    if (!m_collectionView) {
        m_layout = std::make_shared<JVCameraFlowLayout>();
        CGSize item = itemSize();
        m_layout->setItemSize(item);
        m_collectionView = std::make_shared<UICollectionView>(CGRect { 0, 0, bounds().size.width, 2 * item.height }, m_layout);
        m_collectionView->setPagingEnabled(true);
        m_collectionView->setShowsHorizontalScrollIndicator(false);
        m_collectionView->setBackgroundColor(UIColor::blackColor());
        m_collectionView->registerClass<JVCameraPlayViewCollectionViewCell>(JVCameraPlayViewCollectionViewCell::kReuseIdentifier);
        m_collectionView->setDataSource(weakFromThis<JVCameraMultiPlayerView>());
        m_collectionView->setDelegate(weakFromThis<JVCameraMultiPlayerView>());
        addSubview(m_collectionView);
    }
    return m_collectionView;
}

// The selected index and the page stay as they were, even if the new list is shorter;
// selectItemAtIndex sets both.
void JVCameraMultiPlayerView::setPlayViewArray(std::vector<std::shared_ptr<JVCameraPlayView>> views)
{
    m_playViews = std::move(views);
    collectionView()->reloadData();
}

void JVCameraMultiPlayerView::setNumOfPerPage(std::size_t count)
{
    if (count == 0)
        return;
    m_numOfPerPage = count;
    // Called for its effect: it makes m_layout, which the next line uses.
    collectionView();
    m_layout->setItemSize(itemSize());
    m_collectionView->reloadData();
    // The page number depends on the count per page: tile 5 is on page 1 of four-tile pages but on
    // page 5 of single ones. This works it out again, and the delegate hears of a selection as
    // well.
    selectItemAtIndex(m_selectedIndex);
}

void JVCameraMultiPlayerView::selectItemAtIndex(std::size_t index)
{
    if (index >= m_playViews.size())
        return;
    m_selectedIndex = index;
    m_currentPage = m_numOfPerPage ? index / m_numOfPerPage : 0;
    auto path = NSIndexPath::indexPathForItem_inSection(long(index), 0);
    auto& view = collectionView();
    // Lets a pending layout, such as the one after reloadData, finish first, so that the scroll
    // below works with current tile positions.
    view->layoutIfNeeded();
    view->selectItemAtIndexPath_animated_scrollPosition(path, false, positionAtIndex(index));
    // The page holding the tile, whole, whichever edge the selection scrolled to.
    view->setContentOffset({ double(m_currentPage) * view->bounds().size.width, 0 });
    if (auto delegate = delegateFor(Operation::Select))
        delegate->multiPlayerView_didSelectItemAtIndexPath(*this, path);
}

// With 6 tiles, four to a page, page 1 gives { 4, 2 }. A page beyond the tiles gives a length of 0
// instead of an unsigned wrap.
JVCameraMultiPlayerView::Range JVCameraMultiPlayerView::visibleRange() const
{
    std::size_t location = m_currentPage * m_numOfPerPage, count = m_playViews.size();
    if (location + m_numOfPerPage < count)
        return { location, m_numOfPerPage };
    return { location, count > location ? count - location : 0 };
}

void JVCameraMultiPlayerView::layoutSubviews()
{
    UIView::layoutSubviews();
    auto& view = collectionView();
    // With one tile to a page, this size must equal the collection view's bounds for the layout to
    // place single tiles, so a view 320 wide has to be 180 high.
    m_layout->setItemSize(itemSize());
    view->setFrame(bounds());
}

long JVCameraMultiPlayerView::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return long(m_playViews.size());
}

std::shared_ptr<UICollectionViewCell> JVCameraMultiPlayerView::collectionView_cellForItemAtIndexPath(UICollectionView& view,
    const NSIndexPath& indexPath)
{
    std::size_t item = std::size_t(indexPath.item());
    std::function<void()> doubleTap;
    if (delegateFor(Operation::DoubleClick)) {
        // The cell keeps this block and this view owns the cells through its collection view, so a
        // strong capture would make a cycle. The delegate is asked again at the tap, since it may
        // have changed by then.
        std::weak_ptr<JVCameraMultiPlayerView> weak = weakFromThis<JVCameraMultiPlayerView>();
        doubleTap = [weak, indexPath] {
            auto self = weak.lock();
            if (!self)
                return;
            if (auto delegate = self->delegateFor(Operation::DoubleClick))
                delegate->multiPlayerView_didDoubleClickItemAtIndexPath(*self, indexPath);
        };
    }
    // tileAt calls the tile lambda before it returns, which is why capturing locals by reference
    // works. An index past the tiles gives an empty cell.
    return JVCameraPlayViewCollectionViewCell::tileAt(view, indexPath,
        [&]() -> std::shared_ptr<UIView> { return item < m_playViews.size() ? m_playViews[item] : nullptr; }, nullptr,
        m_numOfPerPage, std::move(doubleTap));
}

void JVCameraMultiPlayerView::collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath)
{
    // A tapped tile is always on the page shown: the page stays.
    m_selectedIndex = std::size_t(indexPath.item());
    if (auto delegate = delegateFor(Operation::Select))
        delegate->multiPlayerView_didSelectItemAtIndexPath(*this, indexPath);
}

void JVCameraMultiPlayerView::scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate)
{
    // A drag that stops without gliding gets no end-of-deceleration call, so the page is checked
    // here.
    if (!decelerate)
        scrollViewDidEndDecelerating(scrollView);
}

void JVCameraMultiPlayerView::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    double width = scrollView.bounds().size.width;
    if (width <= 0)
        return;
    // A paged offset is a whole number of widths; the margin keeps a
    // rounding just below one from reading as the page before.
    std::size_t page = std::size_t(std::max(0.0, scrollView.contentOffset().x / width + 1e-6));
    // A swipe that falls back to the same page is not reported.
    if (page == m_currentPage)
        return;
    std::size_t from = m_currentPage;
    // Stored before the delegate is called, so that it reads the new page from currentPage() and
    // may select a tile from inside the call.
    m_currentPage = page;
    // The selection is the delegate's to choose.
    if (auto delegate = delegateFor(Operation::ScrollToPage))
        delegate->multiPlayerView_didScrollToPage_fromPage(*this, page, from);
}
