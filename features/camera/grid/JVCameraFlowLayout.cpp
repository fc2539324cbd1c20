/*
 * Computes a frame for each tile of section 0 and keeps the results until the next prepareLayout.
 * The static functions hold the arithmetic, while the overrides feed them the collection view's
 * size and its data source's count. A new item size invalidates the layout, which makes the
 * collection view prepare it again.
 */
#include "features/camera/grid/JVCameraFlowLayout.h"

#include "platform/uikit/lists/UICollectionView.h"

namespace {
// An exact comparison of both sides: a height off by a fraction already selects the four-tile
// layout.
bool singleMode(CGSize item, CGSize view) { return item.width == view.width && item.height == view.height; }
} // namespace

void JVCameraFlowLayout::setItemSize(CGSize size)
{
    m_itemSize = size;
    invalidateLayout();
}

CGRect JVCameraFlowLayout::frameOfItem(long i, CGSize item, CGSize view)
{
    if (singleMode(item, view))
        return { item.width * double(i), 0, item.width, item.height };
    // i / 4 is the page, i % 2 the column and bit 1 the row. Tile 6 is on page 1, column 0, lower
    // row: x = 2 * item.width, y = item.height. Pages here are two items wide, so they match
    // contentSize when an item is half the view's width.
    double x = double(i / 4) * 2 * item.width + double(i % 2) * item.width;
    double y = (i & 2) ? item.height : 0;
    return { x, y, item.width, item.height };
}

CGSize JVCameraFlowLayout::contentSize(long n, CGSize item, CGSize view)
{
    if (n <= 0)
        return {};
    if (singleMode(item, view))
        return { view.width * double(n), view.height };
    // Rounds up to whole pages: 5 tiles give (5 + 3) / 4 = 2.
    return { double((n + 3) / 4) * view.width, view.height };
}

CGSize JVCameraFlowLayout::viewSize() const
{
    auto* view = collectionView();
    return view ? view->bounds().size : CGSize {};
}

long JVCameraFlowLayout::itemCount() const
{
    auto* view = collectionView();
    if (!view)
        return 0;
    auto source = view->dataSource();
    if (!source || source->numberOfSectionsInCollectionView(*view) < 1)
        return 0;
    return std::max(0L, source->collectionView_numberOfItemsInSection(*view, 0));
}

void JVCameraFlowLayout::prepareLayout()
{
    m_allAttributeArray.clear();
    long n = itemCount();
    CGSize view = viewSize();
    for (long i = 0; i < n; ++i)
        m_allAttributeArray.push_back(UICollectionViewLayoutAttributes::forCell(NSIndexPath::indexPathForItem_inSection(i, 0),
            frameOfItem(i, m_itemSize, view)));
}

CGSize JVCameraFlowLayout::collectionViewContentSize() const
{
    return contentSize(long(m_allAttributeArray.size()), m_itemSize, viewSize());
}

std::vector<UICollectionViewLayoutAttributes> JVCameraFlowLayout::layoutAttributesForElementsInRect(const CGRect&) const
{
    // The rectangle is ignored and every tile returned.
    return m_allAttributeArray;
}

std::optional<UICollectionViewLayoutAttributes> JVCameraFlowLayout::layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) const
{
    long item = indexPath.item();
    if (item < 0 || std::size_t(item) >= m_allAttributeArray.size())
        return std::nullopt;
    return m_allAttributeArray[std::size_t(item)];
}
