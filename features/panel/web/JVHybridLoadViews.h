#pragma once
// The web container's covers: a three-frame loading strip while a page
// loads (JVHybridLoadingView) and, when it cannot be loaded, a picture, a
// tip and a retry button (JVHybridLoadFailedView: white, the tip
// "load_failed_check_network" in 0x81828B, a 120 x 42 button
// "webview_reload" with a 1-point 0xDDDDDD border and corner radius 21).
//
//   auto failed = std::make_shared<JVHybridLoadFailedView>(view()->bounds());
//   failed->retryButton()->addTarget(...);
//
// Pictures come from "JVHybridContainer.bundle"; the strip animates on the
// platform clock.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"

class UIButton;
class UIImageView;
class UILabel;

// Shows one frame of a vertical strip of three: the strip moves up behind
// a frame-sized window, bottom frame first, then middle, then top.
class JVHybridLoadingIndicatorView : public UIView {
    JV_CLASS(JVHybridLoadingIndicatorView, UIView)
public:
    explicit JVHybridLoadingIndicatorView(const CGRect& frame = CGRect {});
    const std::shared_ptr<UIImageView>& animatedView() const { return m_animated; }
    // One frame: the strip's width and a third of its height.
    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize size) const override;
    // Starts the 1.3 s cycle again from the strip above the window.
    void startAnimation();
    void stopAnimation();

    static constexpr double kCycle = 1.3;

private:
    std::shared_ptr<UIImageView> m_animated;
};

class JVHybridLoadingView : public UIView {
    JV_CLASS(JVHybridLoadingView, UIView)
public:
    explicit JVHybridLoadingView(const CGRect& frame = CGRect {});
    ~JVHybridLoadingView() override;
    const std::shared_ptr<JVHybridLoadingIndicatorView>& indicatorView() const { return m_indicator; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_animating; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> m_container;
    std::shared_ptr<JVHybridLoadingIndicatorView> m_indicator;
    bool m_animating { false };
};

class JVHybridLoadFailedView : public UIView {
    JV_CLASS(JVHybridLoadFailedView, UIView)
public:
    explicit JVHybridLoadFailedView(const CGRect& frame = CGRect {});
    const std::shared_ptr<UIImageView>& imageView() const { return m_image; }
    const std::shared_ptr<UILabel>& tipsLabel() const { return m_tips; }
    const std::shared_ptr<UIButton>& retryButton() const { return m_retry; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> m_container;
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_tips;
    std::shared_ptr<UIButton> m_retry;
};
