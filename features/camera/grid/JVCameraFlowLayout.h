#pragma once
// JVCameraFlowLayout: tiles on horizontal pages. An item size equal to the
// collection view's own size lays one tile per page in a row; any other
// size lays four per page, 2 × 2 (top left, top right, bottom left,
// bottom right), each page two items wide.
//
//   auto layout = std::make_shared<JVCameraFlowLayout>();
//   layout->setItemSize({ w / 2, w / 2 * 9 / 16 });
//
// Thread-safety: main thread only.

#include <vector>

#include "platform/uikit/lists/UICollectionViewLayout.h"

class JVCameraFlowLayout : public UICollectionViewLayout {
    JV_CLASS(JVCameraFlowLayout, UICollectionViewLayout)
public:
    CGSize itemSize() const { return m_itemSize; }
    void setItemSize(CGSize size);

    // Where item i of n lies, and the content size, for a view of `view`.
    static CGRect frameOfItem(long i, CGSize item, CGSize view);
    static CGSize contentSize(long n, CGSize item, CGSize view);

    void prepareLayout() override;
    CGSize collectionViewContentSize() const override;
    std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const CGRect& rect) const override;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) const override;
    const std::vector<UICollectionViewLayoutAttributes>& allAttributeArray() const { return m_allAttributeArray; }

private:
    CGSize viewSize() const;
    long itemCount() const;

    CGSize m_itemSize;
    std::vector<UICollectionViewLayoutAttributes> m_allAttributeArray;
};
