#pragma once
// UIScrollView: a view whose bounds origin (the content offset) moves over
// a larger content area. A pan drags the content; on release it decelerates,
// snaps to pages or bounces back inside the limits, frame by frame on the
// platform clock (a display link), telling the delegate at every step.
//
//   auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 320, 480));
//   scroll->setContentSize({ 320, 2000 });
//   scroll->setDelegate(self);                    // held weakly
//   scroll->setContentOffset_animated({ 0, 600 }, true);
//
// The content offset is measured from the content's origin; the inset adds
// room around the content, and the adjusted inset adds the safe area as
// contentInsetAdjustmentBehavior says. Valid offsets run from
// -adjustedInset.top to contentSize.height + adjustedInset.bottom - height
// (and the same across).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/uikit/view/UIView.h"

class CADisplayLink;
class UIPanGestureRecognizer;
class UIPinchGestureRecognizer;
class UIScrollView;

class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(UIScrollView& scrollView) { (void)scrollView; }
    // Velocity in points per millisecond, as the platform reports it; the
    // delegate may move the target.
    virtual void scrollViewWillEndDragging_withVelocity_targetContentOffset(UIScrollView& scrollView, CGPoint velocity,
        CGPoint& targetContentOffset)
    {
        (void)scrollView, (void)velocity, (void)targetContentOffset;
    }
    virtual void scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate)
    {
        (void)scrollView, (void)decelerate;
    }
    virtual void scrollViewWillBeginDecelerating(UIScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(UIScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) { (void)scrollView; }
    virtual std::optional<bool> scrollViewShouldScrollToTop(UIScrollView& scrollView)
    {
        (void)scrollView;
        return std::nullopt;
    }
    virtual void scrollViewDidScrollToTop(UIScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidChangeAdjustedContentInset(UIScrollView& scrollView) { (void)scrollView; }
    // Zooming (UIScrollViewZoom.cpp): the one subview that scales, and the
    // steps of a zoom.
    virtual std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView)
    {
        (void)scrollView;
        return nullptr;
    }
    virtual void scrollViewWillBeginZooming(UIScrollView& scrollView, UIView* view) { (void)scrollView, (void)view; }
    virtual void scrollViewDidZoom(UIScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndZooming(UIScrollView& scrollView, UIView* view, double scale)
    {
        (void)scrollView, (void)view, (void)scale;
    }
};

// What changed, for observers (pull-to-refresh headers and the like watch
// the offset and the drag without being the delegate).
enum class UIScrollViewChange { ContentOffset, ContentSize, ContentInset, PanState };

enum class UIScrollViewContentInsetAdjustmentBehavior { Automatic, ScrollableAxes, Never, Always };
enum class UIScrollViewKeyboardDismissMode { None, OnDrag, Interactive };

inline constexpr double UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr double UIScrollViewDecelerationRateFast = 0.99;

class UIScrollView : public UIView {
    JV_CLASS(UIScrollView, UIView)
public:
    UIScrollView();
    explicit UIScrollView(const CGRect& frame);
    ~UIScrollView() override;

    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint offset);
    // Animated: eases there over 0.3 s, then scrollViewDidEndScrollingAnimation.
    void setContentOffset_animated(CGPoint offset, bool animated);
    CGSize contentSize() const { return m_contentSize; }
    void setContentSize(CGSize size);
    UIEdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(const UIEdgeInsets& inset);
    UIEdgeInsets adjustedContentInset() const;
    UIScrollViewContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const { return m_adjustment; }
    void setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior behavior);
    // The smallest and largest offsets the content allows.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;
    // Scrolls the least distance that shows `rect` (content coordinates).
    void scrollRectToVisible(const CGRect& rect, bool animated);
    // As a tap on the status bar does; false when the delegate or
    // scrollsToTop says no.
    bool scrollToTop();

    std::shared_ptr<UIScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool v) { m_alwaysBounceVertical = v; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool v) { m_alwaysBounceHorizontal = v; }
    bool isDirectionalLockEnabled() const { return m_directionalLock; }
    void setDirectionalLockEnabled(bool v) { m_directionalLock = v; }
    double decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(double rate) { m_decelerationRate = rate; }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool v) { m_scrollsToTop = v; }
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool v) { m_showsVertical = v; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool v) { m_showsHorizontal = v; }
    UIScrollViewKeyboardDismissMode keyboardDismissMode() const { return m_keyboardDismissMode; }
    void setKeyboardDismissMode(UIScrollViewKeyboardDismissMode mode) { m_keyboardDismissMode = mode; }

    // A finger is on the content / it is being dragged / it is gliding on.
    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    std::shared_ptr<UIPanGestureRecognizer> panGestureRecognizer() const { return m_pan; }

    // Zooming: the delegate's viewForZoomingInScrollView scales by
    // zoomScale (kept within the limits) with its frame at the content's
    // origin, and the content size follows it. A pinch zooms about the
    // fingers' middle once the limits allow any zoom.
    double zoomScale() const { return m_zoomScale; }
    void setZoomScale(double scale, bool animated = false);
    double minimumZoomScale() const { return m_minZoom; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return m_maxZoom; }
    void setMaximumZoomScale(double scale);
    // Zooms so `rect` (the zooming view's coordinates) fills the view as
    // far as the limits allow, centred on it.
    void zoomToRect(const CGRect& rect, bool animated);
    bool isZooming() const { return m_zooming; }

    // Observers are called after each change for as long as their owner lives.
    using ChangeObserver = std::function<void(UIScrollView& scrollView, UIScrollViewChange change)>;
    void addChangeObserver(std::weak_ptr<const void> owner, ChangeObserver observer);
    void removeChangeObservers(const void* owner);

    void safeAreaInsetsDidChange() override;
    void layoutSubviews() override;

protected:
    // Subclasses refine when a drag may start (a table keeps horizontal
    // swipes on its rows for itself).
    virtual bool panShouldBegin(CGPoint translation) const
    {
        (void)translation;
        return true;
    }
    // Runs after every change of the offset, before the delegate hears of it.
    virtual void contentOffsetDidChange() {}

private:
    class Pan;
    enum class Motion { None, Decelerating, Animating };

    void setup();
    void handlePan(UIPanGestureRecognizer& pan);
    void handlePanState(UIPanGestureRecognizer& pan);
    void touchDown();
    void touchUp();
    void applyOffset(CGPoint offset);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    CGPoint clampedOffset(CGPoint offset) const;
    CGPoint rubberBanded(CGPoint offset) const;
    CGPoint releaseTarget(CGPoint velocity) const;
    void startMotion(Motion motion, CGPoint target, double duration);
    void stopMotion(bool finished);
    void step(double now);
    void updateAdjustedInset(bool keepResting = true);
    void notify(UIScrollViewChange change);
    void handlePinch(UIPinchGestureRecognizer& pinch);
    // Scales the zooming view about `anchor` (this view's bounds space),
    // keeping the content under it still.
    void applyZoom(double scale, CGPoint anchor);
    void stepZoom(double now);

    CGSize m_contentSize;
    UIEdgeInsets m_contentInset;
    UIEdgeInsets m_lastAdjusted;
    std::weak_ptr<UIScrollViewDelegate> m_delegate;
    std::shared_ptr<UIPanGestureRecognizer> m_pan;
    std::shared_ptr<UIPinchGestureRecognizer> m_pinch;
    std::shared_ptr<CADisplayLink> m_zoomLink;
    double m_zoomScale { 1 };
    double m_minZoom { 1 };
    double m_maxZoom { 1 };
    double m_pinchBase { 1 };
    bool m_zooming { false };
    // An animated zoom: from and to scale and offset, and its start.
    double m_zoomFrom { 1 }, m_zoomTo { 1 };
    CGPoint m_zoomOffsetFrom, m_zoomOffsetTo;
    double m_zoomStart { -1 };
    std::shared_ptr<CADisplayLink> m_link;
    std::vector<std::pair<std::weak_ptr<const void>, ChangeObserver>> m_observers;
    CGPoint m_dragStart;
    CGPoint m_motionFrom;
    CGPoint m_motionTo;
    double m_motionStart { 0 };
    double m_motionDuration { 0 };
    Motion m_motion { Motion::None };
    UIScrollViewContentInsetAdjustmentBehavior m_adjustment { UIScrollViewContentInsetAdjustmentBehavior::Automatic };
    UIScrollViewKeyboardDismissMode m_keyboardDismissMode { UIScrollViewKeyboardDismissMode::None };
    double m_decelerationRate { UIScrollViewDecelerationRateNormal };
    bool m_scrollEnabled { true };
    bool m_pagingEnabled { false };
    bool m_bounces { true };
    bool m_alwaysBounceVertical { false };
    bool m_alwaysBounceHorizontal { false };
    bool m_directionalLock { false };
    bool m_scrollsToTop { true };
    bool m_showsVertical { true };
    bool m_showsHorizontal { true };
    bool m_tracking { false };
    bool m_dragging { false };
    bool m_decelerating { false };
    bool m_scrollingToTop { false };
};
