#pragma once
// JVCameraLoadingView: a modal progress box in a window of its own above
// everything, for a firmware upgrade or an SD-card format: a percentage
// ring (or, at 0 %, a spinning icon) and two tip lines, over a dimmed layer
// that swallows every touch. One box serves one operation: make() shows it,
// hide() fades it out and drops its window; the next operation makes a new
// box.
//
//   auto box = JVCameraLoadingView::make();
//   box->setProgress(40);
//   box->hide();

#include <memory>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIWindow.h"

class JVCameraLoadingView : public UIView {
    JV_CLASS(JVCameraLoadingView, UIView)
public:
    JVCameraLoadingView();
    // Made and shown at once.
    static std::shared_ptr<JVCameraLoadingView> make();

    // Nothing while the box has its window.
    void show();
    void hide();
    // A percentage, 0 to 100.
    void setProgress(double percent);
    void setTips(const std::string& text) { m_tipsLabel->setText(text); }
    void setSubTips(const std::string& text) { m_subTipsLabel->setText(text); }
    void startAnimation();
    void stopAnimating();

    // The box's own window while it shows; null after hide.
    std::shared_ptr<UIWindow> window() const { return m_window; }
    std::shared_ptr<UIImageView> loadingIcon() const { return m_loadingIcon; }
    std::shared_ptr<UIView> progressView() const { return m_progressView; }
    std::shared_ptr<UILabel> progressLabel() const { return m_progressLabel; }
    std::shared_ptr<UILabel> tipsLabel() const { return m_tipsLabel; }
    std::shared_ptr<UILabel> subTipsLabel() const { return m_subTipsLabel; }
    // The ring's share, 0 to 1, as set (animations aside).
    double ringProgress() const { return m_ring->strokeEnd(); }
    bool ringAnimates() const { return m_ring->animationForKey("strokeEnd") != nullptr; }

private:
    std::shared_ptr<UIWindow> m_window;
    std::shared_ptr<UIControl> m_touchLayer;
    std::shared_ptr<UIImageView> m_loadingIcon;
    std::shared_ptr<UIView> m_progressView;
    std::shared_ptr<CAShapeLayer> m_track;
    std::shared_ptr<CAShapeLayer> m_ring;
    std::shared_ptr<UILabel> m_progressLabel;
    std::shared_ptr<UILabel> m_tipsLabel;
    std::shared_ptr<UILabel> m_subTipsLabel;
};
