#pragma once
// JVCameraMultiPlayerView: a paged view of camera tiles, four (2 × 2) or
// one to a page, that keeps the selected tile and the page shown and tells
// its delegate of taps, double taps and swipes to another page. The tiles
// belong to the owner; the view's cells only borrow them.
//
//   auto players = std::make_shared<JVCameraMultiPlayerView>(CGRect { 0, top, w, w * 9 / 16 });
//   players->setDelegate(self);
//   players->setPlayViewArray(tiles);
//   players->selectItemAtIndex(0);
//
// Thread-safety: main thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "features/camera/grid/JVCameraFlowLayout.h"
#include "features/camera/grid/JVCameraPlayView.h"
#include "platform/uikit/lists/UICollectionView.h"

class JVCameraMultiPlayerView;

class JVCameraMultiPlayerViewDelegate {
public:
    enum class Operation { DoubleClick, Select, ScrollToPage };
    virtual ~JVCameraMultiPlayerViewDelegate() = default;
    // Every operation is optional: the view asks first.
    virtual bool respondsTo(Operation) const { return false; }
    virtual void multiPlayerView_didDoubleClickItemAtIndexPath(JVCameraMultiPlayerView&, const NSIndexPath&) { }
    virtual void multiPlayerView_didSelectItemAtIndexPath(JVCameraMultiPlayerView&, const NSIndexPath&) { }
    virtual void multiPlayerView_didScrollToPage_fromPage(JVCameraMultiPlayerView&, std::size_t page, std::size_t from)
    {
        (void)page, (void)from;
    }
};

class JVCameraMultiPlayerView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegate {
    JV_CLASS(JVCameraMultiPlayerView, UIView)
public:
    // The tiles [location, location + length) of the page shown.
    struct Range {
        std::size_t location { 0 }, length { 0 };
        bool operator==(const Range&) const = default;
    };

    explicit JVCameraMultiPlayerView(const CGRect& frame = {});

    std::size_t numOfPerPage() const { return m_numOfPerPage; }
    // 0 is ignored; the selected tile stays selected, on its page.
    void setNumOfPerPage(std::size_t count);
    std::size_t selectedIndex() const { return m_selectedIndex; }
    std::size_t currentPage() const { return m_currentPage; }
    const std::vector<std::shared_ptr<JVCameraPlayView>>& playViewArray() const { return m_playViews; }
    void setPlayViewArray(std::vector<std::shared_ptr<JVCameraPlayView>> views);
    void setDelegate(std::weak_ptr<JVCameraMultiPlayerViewDelegate> delegate) { m_delegate = std::move(delegate); }

    const std::shared_ptr<JVCameraFlowLayout>& collectionViewLayout() const { return m_layout; }
    const std::shared_ptr<UICollectionView>& collectionView();

    // Selects tile i (one past the tiles does nothing) and shows its page.
    void selectItemAtIndex(std::size_t index);
    Range visibleRange() const;
    // Half the view's width with several tiles to a page, else all of it; 16:9.
    CGSize itemSize() const;
    // Where a selected tile is scrolled to: an odd one's right edge, else its left.
    static unsigned positionAtIndex(std::size_t index);

    void layoutSubviews() override;

    long collectionView_numberOfItemsInSection(UICollectionView& view, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view,
        const NSIndexPath& indexPath) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& indexPath) override;
    void scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

private:
    std::shared_ptr<JVCameraMultiPlayerViewDelegate> delegateFor(JVCameraMultiPlayerViewDelegate::Operation op) const;

    std::size_t m_numOfPerPage { 4 };
    std::size_t m_selectedIndex { 0 };
    std::size_t m_currentPage { 0 };
    std::vector<std::shared_ptr<JVCameraPlayView>> m_playViews;
    std::weak_ptr<JVCameraMultiPlayerViewDelegate> m_delegate;
    std::shared_ptr<JVCameraFlowLayout> m_layout;
    std::shared_ptr<UICollectionView> m_collectionView;
};
