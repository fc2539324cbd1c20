#pragma once
// UICollectionViewLayout: decides where a collection view's items and
// supplementary views go. The collection view calls prepareLayout once
// after each invalidation, then asks for the content size and for what
// lies in the rect it shows. Subclasses compute; this base lays out
// nothing.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"

class UICollectionView;

class UICollectionViewLayout : public NSObject {
    JV_CLASS(UICollectionViewLayout, NSObject)
public:
    UICollectionViewLayout() = default;

    // The view this layout serves (set by the view; borrowed).
    UICollectionView* collectionView() const { return m_collectionView; }
    void setCollectionView(UICollectionView* view) { m_collectionView = view; }

    virtual void prepareLayout() {}
    virtual CGSize collectionViewContentSize() const { return {}; }
    virtual std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const CGRect& rect) const
    {
        (void)rect;
        return {};
    }
    virtual std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) const
    {
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind_atIndexPath(const std::string& kind,
        const NSIndexPath& indexPath) const
    {
        (void)kind, (void)indexPath;
        return std::nullopt;
    }
    virtual bool shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) const
    {
        (void)newBounds;
        return false;
    }
    // Makes the view prepare the layout again before its next layout pass.
    virtual void invalidateLayout();
    bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }

private:
    UICollectionView* m_collectionView { nullptr };
    bool m_valid { false };
};
