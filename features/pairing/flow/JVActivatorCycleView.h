#pragma once
// JVActivatorCycleView: a one-line text carousel that pages through its
// titles by itself, a page every autoScrollTimeInterval seconds on the
// platform clock. With infiniteLoop the pages repeat a hundred times and
// it opens on the middle one, jumping back there after the last; without,
// it stops at the last title. A drag holds the turns until it ends;
// leaving its superview stops them.
//
//   auto hints = JVActivatorCycleView::cycleScrollViewWithFrame(frame, {"Keep the phone close", "Wait a moment"});
//   hints->setInfiniteLoop(true);
//   hints->setAutoScroll(true);
//
// Thread rule: main queue.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"

class JVActivatorCycleCell : public UICollectionViewCell {
    JV_CLASS(JVActivatorCycleCell, UICollectionViewCell)
public:
    JVActivatorCycleCell();
    static std::string identifier() { return "JVActivatorCycleCell"; }
    void setTitle(const std::string& title);
    const std::string& title() const { return m_title; }
    void layoutSubviews() override;

private:
    std::string m_title;
    std::shared_ptr<UILabel> m_titleLabel;
};

class JVActivatorCycleView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegate {
    JV_CLASS(JVActivatorCycleView, UIView)
public:
    explicit JVActivatorCycleView(const CGRect& frame = {});
    ~JVActivatorCycleView() override;
    static std::shared_ptr<JVActivatorCycleView> cycleScrollViewWithFrame(const CGRect& frame,
        std::vector<std::string> titles);

    void setTitlesGroup(std::vector<std::string> titles);
    const std::vector<std::string>& titlesGroup() const { return m_titles; }
    void setAutoScroll(bool on);
    bool autoScroll() const { return m_autoScroll; }
    void setInfiniteLoop(bool on);
    bool infiniteLoop() const { return m_infiniteLoop; }
    void setAutoScrollTimeInterval(double seconds) { m_interval = seconds; }
    double autoScrollTimeInterval() const { return m_interval; }
    void setScrollDirection(UICollectionViewScrollDirection direction);
    UICollectionViewScrollDirection scrollDirection() const { return m_direction; }
    long totalItemsCount() const { return m_total; }

    long currentIndex() const;
    void scrollToIndex(int index);
    void automaticScroll();
    // The title shown on a page.
    long pageControlIndexWithCurrentCellIndex(long index) const;
    bool isTimerRunning() const { return m_timer && m_timer->isValid(); }
    std::shared_ptr<UICollectionView> mainView() const { return m_mainView; }

    void layoutSubviews() override;
    void willMoveToSuperview(UIView* newSuperview) override;

    long collectionView_numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
        const NSIndexPath& indexPath) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) override;

private:
    void setupMainView();
    void setupTimer();
    void invalidateTimer();
    void scrollToPage(long page, bool animated);

    std::vector<std::string> m_titles;
    bool m_autoScroll { false };
    bool m_infiniteLoop { false };
    double m_interval { 3.0 };
    UICollectionViewScrollDirection m_direction { UICollectionViewScrollDirection::Vertical };
    long m_total { 0 };
    std::shared_ptr<UICollectionView> m_mainView;
    std::shared_ptr<UICollectionViewFlowLayout> m_flowLayout;
    std::shared_ptr<NSTimer> m_timer;
};
