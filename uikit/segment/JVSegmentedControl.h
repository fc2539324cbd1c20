#pragma once
// JVSegmentedControl: the app's tab strip: a horizontally scrolling row of
// segments (titles, images, or images above titles) with an underline
// under the selected one and optional red badge dots. Bound to a paged
// content scroll view, the underline and the titles' colour and size blend
// between the two neighbouring segments while the pages are dragged, and
// the segment under resting pages becomes selected (without telling the
// delegate). A tap selects with a short animation and tells the delegate.
//
//   auto tabs = std::make_shared<JVSegmentedControl>(CGRectMake(0, 0, 375, 44));
//   tabs->setTitles({ "All", "Living room", "Kitchen" });
//   tabs->setContentScrollView(pages);
//   tabs->setDelegate(self);
//
// Widths, insets and the underline width are JVSegmentLength: "automatic"
// (JVSegmentLengthDynamic) is its own state.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/segment/JVSegmentCell.h"
#include "uikit/segment/JVSegmentIndicatorView.h"
#include "uikit/segment/JVSegmentLength.h"

class JVSegmentedControl;

class JVSegmentControlDelegate {
public:
    virtual ~JVSegmentControlDelegate() = default;
    virtual void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) = 0;
};

class JVSegmentedControl : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVSegmentedControl, UIView)
public:
    JVSegmentedControl();
    explicit JVSegmentedControl(const CGRect& frame);
    ~JVSegmentedControl() override;

    void setDelegate(std::weak_ptr<JVSegmentControlDelegate> d) { m_delegate = std::move(d); }
    std::shared_ptr<UIScrollView> contentScrollView() const { return m_contentScrollView.lock(); }
    void setContentScrollView(const std::shared_ptr<UIScrollView>& scrollView);

    long selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(long i) { m_selectedIndex = i; }
    void setDefaultSelectedIndex(long i) { m_defaultSelectedIndex = i; m_selectedIndex = i; }
    unsigned long segmentType() const { return m_segmentType; }
    void setSegmentType(unsigned long t) { m_segmentType = t; }
    const std::vector<std::string>& titles() const { return m_titles; }
    void setTitles(const std::vector<std::string>& titles);
    void setImageNames(const std::vector<std::string>& names);
    void setImageUrls(std::vector<std::string> urls) { m_imageUrls = std::move(urls); }
    // Each segment's accessibility identifier, by index; its red point
    // carries the identifier and "_dot". Image segments have no text to
    // be found by.
    void setItemAccessibilityIdentifiers(std::vector<std::string> ids) { m_itemIdentifiers = std::move(ids); }
    // What a screen reader says of each segment: an image-only one shows no text.
    void setItemAccessibilityLabels(std::vector<std::string> labels) { m_itemLabels = std::move(labels); }

    // Style (read at the next reload).
    UIFontPtr titleFont;
    UIFontPtr titleSelectedFont;
    UIColorPtr titleColor;
    UIColorPtr titleSelectedColor;
    bool titleLabelZoomEnabled { true };
    bool titleLabelZoomScrollGradientEnabled { true };
    bool titleColorGradientEnabled { true };
    bool titleLabelMaskEnabled { false };
    bool titleLabelStrokeWidthEnabled { false };
    double titleLabelSelectedStrokeWidth { -3 };
    CGSize imageSize { 20, 20 };
    double imageTitleSpacing { 0 };
    long imageRenderMode { 2 };
    JVSegmentLength itemWidth { JVSegmentLengthDynamic };
    double itemWidthIncrement { 10 };
    double itemSpacing { 20 };
    bool averageCellSpacingEnabled { false };
    bool itemWidthZoomScrollGradientEnabled { false };
    JVSegmentLength contentEdgeInsetLeft { 0.0 };
    JVSegmentLength contentEdgeInsetRight { 0.0 };
    unsigned long contentAlignment { 0 };
    bool selectedAnimationEnabled { true };
    double selectedAnimationDuration { 0.25 };
    unsigned long indicatorStyle { 0 };
    UIColorPtr indicatorColor;
    JVSegmentLength indicatorWidth { JVSegmentLengthDynamic };
    double indicatorLineViewHeight { 0 };
    unsigned long indicatorPosition { 1 };
    UIColorPtr cellBackgroundSelectedColor;
    UIColorPtr cellBackgroundUnselectedColor;
    bool cellBackgroundColorGradientEnabled { false };
    double cellLayerRadius { 0 };
    bool separatorLineShowEnabled { false };
    UIColorPtr separatorLineColor;
    CGSize separatorLineSize;

    double indicatorVerticalOffset() const { return m_indicatorVerticalOffset; }
    void setIndicatorVerticalOffset(double v);

    // State, for tests and owners.
    std::shared_ptr<UICollectionView> collectionView() const { return m_collectionView; }
    std::shared_ptr<JVSegmentIndicatorView> indicatorView() const { return m_indicatorView; }
    const std::vector<std::shared_ptr<JVSegmentCellModel>>& dataSource() const { return m_dataSource; }
    double innerCellSpacing() const { return m_innerCellSpacing; }
    double titleLabelZoomScale() const { return m_titleLabelZoomScale; }
    double totalWidth() const { return m_totalWidth; }
    long scrollingTargetIndex() const { return m_scrollingTargetIndex; }

    void reloadData();
    void selectAtIndex(long index) { selectCellAtIndex_selectedType(index, JVSegmentSelectedTypeCode); }
    void scrollSelectItemAtIndex(long index) { selectCellAtIndex_selectedType(index, JVSegmentSelectedTypeScrolled); }
    void clickSelectItemAtIndex(long index) { selectCellAtIndex_selectedType(index, JVSegmentSelectedTypeClick); }
    void showRedPointAtIndex(long index);
    void hideRedPointAtIndex(long index);
    void showRedPointAtIndexs(const std::vector<long>& indexes);

    CGRect getTargetCellFrame(long index) const;
    double getContentEdgeInsetLeft() const { return contentEdgeInsetLeft.value_or(m_innerCellSpacing); }
    double getContentEdgeInsetRight() const { return contentEdgeInsetRight.value_or(m_innerCellSpacing); }
    double getCellWidthWithIndex(long index) const;
    // The content scroll view moved to (x, y) by a drag or deceleration.
    void contentOffsetOfContentScrollViewDidChanged(CGPoint offset);

    void layoutSubviews() override;

    // Collection view.
    long collectionView_numberOfItemsInSection(UICollectionView& view, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view, const NSIndexPath& ip) override;
    std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& view, UICollectionViewLayout& layout,
        const NSIndexPath& ip) override;
    std::optional<UIEdgeInsets> collectionView_layout_insetForSectionAtIndex(UICollectionView& view, UICollectionViewLayout& layout,
        long section) override;
    std::optional<double> collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView& view,
        UICollectionViewLayout& layout, long section) override;
    std::optional<double> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(UICollectionView& view,
        UICollectionViewLayout& layout, long section) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& ip) override;
    void collectionView_willDisplayCell_forItemAtIndexPath(UICollectionView& view, UICollectionViewCell& cell, const NSIndexPath& ip) override;

private:
    void initViews();
    void ensureViews();
    void reloadDataSource();
    void applyTitlePropertisWithCellModel(JVSegmentCellModel& model) const;
    void selectCellAtIndex_selectedType(long index, unsigned long type);
    void refreshSelectedCellModel_unselectedCellModel(JVSegmentCellModel& selected, JVSegmentCellModel* unselected);
    void refreshLeftCellModel_rightCellModel_ratio(JVSegmentCellModel& left, JVSegmentCellModel& right, double ratio);
    void contentOffsetForIndicatorViewDidChange(CGPoint offset);
    void reloadCellAt(long index);
    void handleContentScroll(UIScrollView& scrollView, UIScrollViewChange change);

    std::weak_ptr<JVSegmentControlDelegate> m_delegate;
    std::weak_ptr<UIScrollView> m_contentScrollView;
    std::vector<std::string> m_titles, m_imageNames, m_imageUrls;
    std::shared_ptr<UICollectionView> m_collectionView;
    std::shared_ptr<UICollectionViewFlowLayout> m_layout;
    std::shared_ptr<JVSegmentIndicatorView> m_indicatorView;
    std::vector<std::shared_ptr<JVSegmentCellModel>> m_dataSource;
    std::vector<long> m_redPoints;
    std::vector<std::string> m_itemIdentifiers;
    std::vector<std::string> m_itemLabels;
    CGPoint m_lastContentViewContentOffset;
    long m_selectedIndex { 0 };
    long m_defaultSelectedIndex { 0 };
    unsigned long m_segmentType { 0 };
    long m_scrollingTargetIndex { -1 };
    double m_innerCellSpacing { 0 };
    double m_titleLabelZoomScale { 0 };
    double m_totalWidth { 0 };
    double m_indicatorVerticalOffset { 0 };
};
