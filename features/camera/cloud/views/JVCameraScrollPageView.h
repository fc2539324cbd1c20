#pragma once
// JVCameraScrollPageView: a paged horizontal row of equal items made anew
// at every reload (the delegate fills each), with a refresh area left of
// the first item: a pull of 60 pt or more past the start asks the
// delegate to refresh, once until the next reload.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/scroll/UIScrollView.h"

class JVCameraScrollPageView;

class JVCameraScrollPageViewDelegate {
public:
    virtual ~JVCameraScrollPageViewDelegate() = default;
    virtual std::int64_t numberOfItemsForScrollPageView(JVCameraScrollPageView&) = 0;
    virtual void scrollPageView_presentItemView_atIndex(JVCameraScrollPageView&, UIView& item, std::int64_t index) = 0;
    virtual void scrollPageView_didSelectedItemAtIndex(JVCameraScrollPageView&, std::int64_t) { }
    virtual void scrollPageViewDidRefresh(JVCameraScrollPageView&) { }
};

class JVCameraScrollPageView : public UIView, public UIScrollViewDelegate {
    JV_CLASS(JVCameraScrollPageView, UIView)
public:
    static constexpr double kRefreshPull = 60;
    explicit JVCameraScrollPageView(const CGRect& frame = {});

    void setDelegate(std::weak_ptr<JVCameraScrollPageViewDelegate> d) { m_delegate = std::move(d); }
    // Items are views of `Item`, made with its plain constructor.
    template<class Item> void registerItemViewClass(CGSize itemSize)
    {
        registerItemViewClass([] { return std::make_shared<Item>(); }, itemSize);
    }
    void registerItemViewClass(std::function<std::shared_ptr<UIView>()> itemViewClass, CGSize itemSize);
    const std::function<std::shared_ptr<UIView>()>& itemViewClass() const { return m_make; }
    CGSize itemSize() const { return m_itemSize; }
    double itemSpace() const { return m_space; }
    void setItemSpace(double space) { m_space = space; }
    void reloadData();
    // A new item at `index`: placed in the row, tagged with its index, and
    // tappable (`itemTap`).
    std::shared_ptr<UIView> addItemViewAtIndex(std::int64_t index);
    // Tells the delegate of a tap on the item tagged so.
    void itemTap(const UIView& item);
    bool isRefreshing() const { return m_refreshing; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return m_scroll; }
    const std::shared_ptr<UIActivityIndicatorView>& activityIndicatorView() const { return m_spinner; }

    void layoutSubviews() override;
    void scrollViewWillBeginDragging(UIScrollView&) override;
    void scrollViewDidEndDragging_willDecelerate(UIScrollView& scroll, bool decelerate) override;

private:
    std::weak_ptr<JVCameraScrollPageViewDelegate> m_delegate;
    std::function<std::shared_ptr<UIView>()> m_make;
    CGSize m_itemSize {};
    double m_space { 0 };
    bool m_refreshing { false };
    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<UIActivityIndicatorView> m_spinner;
};
