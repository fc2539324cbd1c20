/*
 * Builds position records for cells and supplementary views. Both start from the default values
 * and take an index path and frame; cells keep the default category, empty kind and z-index 0,
 * while supplementary views replace all three.
 */
#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"

UICollectionViewLayoutAttributes UICollectionViewLayoutAttributes::forCell(const NSIndexPath& indexPath, const CGRect& frame)
{
    UICollectionViewLayoutAttributes a;
    a.indexPath = indexPath;
    a.frame = frame;
    return a;
}

UICollectionViewLayoutAttributes UICollectionViewLayoutAttributes::forSupplementaryView(std::string kind, const NSIndexPath& indexPath,
    const CGRect& frame)
{
    UICollectionViewLayoutAttributes a;
    a.indexPath = indexPath;
    a.frame = frame;
    a.representedElementCategory = UICollectionElementCategory::SupplementaryView;
    a.representedElementKind = std::move(kind);
    // Headers and footers sit above the items.
    a.zIndex = 10;
    return a;
}
