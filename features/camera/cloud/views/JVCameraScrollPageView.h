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
    // Items are made by `make` (a plain view of the strip's item class).
    void registerItemView(std::function<std::shared_ptr<UIView>()> make, CGSize itemSize);
    void setItemSpace(double space) { m_space = space; }
    void reloadData();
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
