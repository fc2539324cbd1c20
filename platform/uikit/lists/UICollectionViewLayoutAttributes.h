#pragma once
// Where a layout puts one element of a collection view: an item's cell or
// a supplementary view (a section header or footer) of some kind.

#include <string>

#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/lists/NSIndexPath.h"

enum class UICollectionElementCategory { Cell, SupplementaryView };

inline constexpr const char* UICollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* UICollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

class UICollectionViewLayoutAttributes {
public:
    static UICollectionViewLayoutAttributes forCell(const NSIndexPath& indexPath, const CGRect& frame);
    static UICollectionViewLayoutAttributes forSupplementaryView(std::string kind, const NSIndexPath& indexPath, const CGRect& frame);

    NSIndexPath indexPath;
    CGRect frame;
    UICollectionElementCategory representedElementCategory { UICollectionElementCategory::Cell };
    // Empty for cells.
    std::string representedElementKind;
    double alpha { 1 };
    bool hidden { false };
    int zIndex { 0 };
};
