#pragma once
// The web container's covers: a spinner while a page loads
// (JVHybridLoadingView) and, when it cannot be loaded, a tip with a retry
// button (JVHybridLoadFailedView: white, the tip "load_failed_check_network"
// in 0x81828B, a 120 x 42 button "webview_reload" with a 1-point 0xDDDDDD
// border and corner radius 21).
//
//   auto failed = std::make_shared<JVHybridLoadFailedView>(view()->bounds());
//   failed->retryButton()->addTarget(...);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"

class UIActivityIndicatorView;
class UIButton;
class UILabel;

class JVHybridLoadingView : public UIView {
    JV_CLASS(JVHybridLoadingView, UIView)
public:
    explicit JVHybridLoadingView(const CGRect& frame = CGRect {});
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_animating; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIActivityIndicatorView> m_indicator;
    bool m_animating { false };
};

class JVHybridLoadFailedView : public UIView {
    JV_CLASS(JVHybridLoadFailedView, UIView)
public:
    explicit JVHybridLoadFailedView(const CGRect& frame = CGRect {});
    const std::shared_ptr<UILabel>& tipsLabel() const { return m_tips; }
    const std::shared_ptr<UIButton>& retryButton() const { return m_retry; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_tips;
    std::shared_ptr<UIButton> m_retry;
};
