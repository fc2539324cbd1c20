#pragma once
// UICollectionViewFlowLayout: items in lines, like words in a paragraph.
// With vertical scrolling, items fill a row left to right and rows stack
// downwards; with horizontal scrolling, items fill a column top to bottom
// and columns run to the right. Each section has an optional header and
// footer across the scrolling axis and an inset around its items. Full
// lines spread their items to both insets; a section's last line keeps the
// minimum spacing from the leading inset.
//
// Sizes come from the collection view's delegate when it is a
// UICollectionViewDelegateFlowLayout that answers, else from the
// properties here.

#include <optional>

#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewLayout.h"

class UICollectionViewFlowLayout;

enum class UICollectionViewScrollDirection { Vertical, Horizontal };

class UICollectionViewDelegateFlowLayout : public UICollectionViewDelegate {
public:
    virtual std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& view, UICollectionViewLayout& layout,
        const NSIndexPath& indexPath)
    {
        (void)view, (void)layout, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<UIEdgeInsets> collectionView_layout_insetForSectionAtIndex(UICollectionView& view, UICollectionViewLayout& layout,
        long section)
    {
        (void)view, (void)layout, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView& view,
        UICollectionViewLayout& layout, long section)
    {
        (void)view, (void)layout, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(UICollectionView& view,
        UICollectionViewLayout& layout, long section)
    {
        (void)view, (void)layout, (void)section;
        return std::nullopt;
    }
    virtual std::optional<CGSize> collectionView_layout_referenceSizeForHeaderInSection(UICollectionView& view,
        UICollectionViewLayout& layout, long section)
    {
        (void)view, (void)layout, (void)section;
        return std::nullopt;
    }
    virtual std::optional<CGSize> collectionView_layout_referenceSizeForFooterInSection(UICollectionView& view,
        UICollectionViewLayout& layout, long section)
    {
        (void)view, (void)layout, (void)section;
        return std::nullopt;
    }
};

class UICollectionViewFlowLayout : public UICollectionViewLayout {
    JV_CLASS(UICollectionViewFlowLayout, UICollectionViewLayout)
public:
    UICollectionViewFlowLayout() = default;

    CGSize itemSize() const { return m_itemSize; }
    void setItemSize(CGSize size) { m_itemSize = size; invalidateLayout(); }
    double minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(double v) { m_lineSpacing = v; invalidateLayout(); }
    double minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(double v) { m_interitemSpacing = v; invalidateLayout(); }
    UIEdgeInsets sectionInset() const { return m_sectionInset; }
    void setSectionInset(const UIEdgeInsets& inset) { m_sectionInset = inset; invalidateLayout(); }
    CGSize headerReferenceSize() const { return m_headerSize; }
    void setHeaderReferenceSize(CGSize size) { m_headerSize = size; invalidateLayout(); }
    CGSize footerReferenceSize() const { return m_footerSize; }
    void setFooterReferenceSize(CGSize size) { m_footerSize = size; invalidateLayout(); }
    UICollectionViewScrollDirection scrollDirection() const { return m_direction; }
    void setScrollDirection(UICollectionViewScrollDirection d) { m_direction = d; invalidateLayout(); }

    void prepareLayout() override;
    CGSize collectionViewContentSize() const override { return m_contentSize; }
    std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const CGRect& rect) const override;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) const override;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind_atIndexPath(const std::string& kind,
        const NSIndexPath& indexPath) const override;
    bool shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) const override;

private:
    struct SectionLayout {
        CGRect frame;
        std::vector<UICollectionViewLayoutAttributes> items;
        std::optional<UICollectionViewLayoutAttributes> header;
        std::optional<UICollectionViewLayoutAttributes> footer;
    };

    CGSize m_itemSize { 50, 50 };
    double m_lineSpacing { 10 };
    double m_interitemSpacing { 10 };
    UIEdgeInsets m_sectionInset;
    CGSize m_headerSize;
    CGSize m_footerSize;
    UICollectionViewScrollDirection m_direction { UICollectionViewScrollDirection::Vertical };
    std::vector<SectionLayout> m_sections;
    CGSize m_contentSize;
    CGSize m_preparedFor;
};
