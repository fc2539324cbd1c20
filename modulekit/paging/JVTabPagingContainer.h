#pragma once
// JVTabPagingContainer: full-width pages side by side in a horizontal
// paging scroll view, each with its own vertical scroll view, under a shared
// header and hover view (typically a tab strip) that the current page
// carries at the top of its content. Pages come lazily from the data source
// through a reuse pool; the delegate hears when a page is about to show and
// when the current page changed.
//
//   auto paging = std::make_shared<JVTabPagingContainer>(frame, screen);
//   paging->registerClass_forItemWithReuseIdentifier("RoomPage", "room");
//   paging->setDatasource(screen);            // dequeues "room" pages
//   paging->setHeaderView(header);
//   paging->reloadData();
//
// While the user drags from one page to the next, the header and hover view
// are lifted into the container so they stay still on screen; at the end
// of the scroll they drop into the new current page's holders. A newly shown
// page takes the previous page's vertical offset while the header is still
// partly in view, else keeps the hover view pinned at the sticking position.
//
// A page is any NSObject: a JVTabPagingContainerItemProtocol, a view, or a
// view controller (which becomes a child of the owning screen).
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modulekit/paging/JVTabPagingContainerProtocols.h"
#include "modulekit/paging/JVTabPagingHorizontalDraggingContainer.h"
#include "platform/uikit/scroll/UIScrollView.h"

class UIViewController;

class JVTabPagingContainer : public UIView, public UIScrollViewDelegate {
    JV_CLASS(JVTabPagingContainer, UIView)
public:
    static constexpr double kOffsetTolerance = 0.000001;
    static constexpr double kPullBackDuration = 0.5;

    explicit JVTabPagingContainer(const CGRect& frame = CGRect::zero(),
        const std::shared_ptr<UIViewController>& superVC = nullptr);
    ~JVTabPagingContainer() override;

    std::shared_ptr<UIScrollView> scrollView() const { return m_scrollView; }
    std::size_t numOfItems() const { return m_numOfItems; }
    long currentIndex() const { return m_currentIndex; }
    std::shared_ptr<NSObject> currentItem() const { return m_currentItem; }

    void setSuperVC(const std::shared_ptr<UIViewController>& superVC);
    std::shared_ptr<UIViewController> superVC() const { return m_superVC.lock(); }
    // The container a page was dequeued from; null when none (or gone).
    static std::shared_ptr<JVTabPagingContainer> tabsPagingContainerForItem(const NSObject& item);
    void setDatasource(std::weak_ptr<JVTabPagingContainerDataSource> source) { m_datasource = std::move(source); }
    void setDelegate(std::weak_ptr<JVTabPagingContainerDelegate> delegate) { m_delegate = std::move(delegate); }

    // `className` a registered NSObject class; empty names are ignored.
    void registerClass_forItemWithReuseIdentifier(const std::string& className, const std::string& identifier);
    std::shared_ptr<NSObject> dequeueReusableItemWithReuseIdentifier(const std::string& identifier);
    // The identifier a page was dequeued with; empty when none.
    std::string itemIdentifier(const NSObject& item) const;
    // The pages waiting in the pool of `identifier`.
    std::size_t pooledItemCount(const std::string& identifier) const;
    // Pages on screen by index.
    const std::map<std::size_t, std::shared_ptr<NSObject>>& showingItems() const { return m_showingItems; }

    std::shared_ptr<UIView> headerView() const { return m_headerView; }
    void setHeaderView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<UIView> hoverView() const { return m_hoverView; }
    void setHoverView(const std::shared_ptr<UIView>& view);
    // The wrappers that carry the header and hover views between pages.
    std::shared_ptr<JVTabPagingHorizontalDraggingContainer> headerViewContainer();
    std::shared_ptr<JVTabPagingHorizontalDraggingContainer> hoverViewContainer();
    double hoverViewPositionYOnCurrentItemScrollView() const { return m_hoverPosition; }
    void setHoverViewPositionYOnCurrentItemScrollView(double y) { m_hoverPosition = y; }

    void reloadData();
    void refreshData();
    void reloadDataWithPageAtIndex(std::size_t index);
    void jumpToItemWithIndex_animated(std::size_t index, bool animated);

    // How the container reads a page.
    static std::shared_ptr<UIView> mainViewOf(const std::shared_ptr<NSObject>& item);
    static std::shared_ptr<UIScrollView> scrollViewOf(const std::shared_ptr<NSObject>& item);

    // UIView: a new size gives the paging scroll view the new bounds and
    // lays the pages out again.
    void layoutSubviews() override;
    // UIScrollViewDelegate of the paging scroll view.
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;

private:
    void updateContentSize();
    void layoutItems();
    void showVisibleItems(bool refresh);
    void displayItemAtIndex(std::size_t index, bool refresh);
    void recycleIndex(std::size_t index);
    void endScroll();
    void resetScrollToTop();
    void liftHeaderAndHover();
    void moveHeaderViewToCurrentItem(const std::shared_ptr<NSObject>& item);
    void setItemScrollViewContentOffset(const std::shared_ptr<NSObject>& item);
    void resetState();
    void saveCurrentOffset();

    std::shared_ptr<UIScrollView> m_scrollView;
    std::weak_ptr<UIViewController> m_superVC;
    std::weak_ptr<JVTabPagingContainerDataSource> m_datasource;
    std::weak_ptr<JVTabPagingContainerDelegate> m_delegate;
    std::size_t m_numOfItems { 0 };
    long m_currentIndex { -1 };
    std::shared_ptr<NSObject> m_currentItem;
    double m_hoverPosition { -1 };
    double m_currentOffsetY { 0 };
    std::shared_ptr<UIView> m_headerView, m_hoverView;
    std::shared_ptr<JVTabPagingHorizontalDraggingContainer> m_headerWrapper, m_hoverWrapper;
    // Drag-intercept wrappers whose content was lifted for a page change.
    std::vector<std::shared_ptr<JVTabPagingHorizontalDraggingContainer>> m_noScrollContainers;
    std::map<std::string, std::string> m_classForIdentifier;
    std::map<std::string, std::vector<std::shared_ptr<NSObject>>> m_reuseItems;
    std::map<std::size_t, std::shared_ptr<NSObject>> m_showingItems;
    // Each page's reuse identifier, by page.
    std::map<const NSObject*, std::string> m_identifiers;
    CGSize m_laidOutSize {};
};
