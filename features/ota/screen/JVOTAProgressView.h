#pragma once
// JVOTAProgressView: the upgrade screen's progress bar: a blue gradient fill
// over a grey track, with a band of light that sweeps across the fill again
// and again while `animating` is on. Turning it off lets the running sweep
// finish and starts no other.
//
//   auto bar = std::make_shared<JVOTAProgressView>(CGRect::make(16, 80, 343, 5));
//   bar->setProgress(0.4);
//
// Thread-safety: main thread.

#include <memory>
#include <vector>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/view/UIView.h"

class CAGradientLayer;

class JVOTAProgressView : public UIView {
    JV_CLASS(JVOTAProgressView, UIView)
public:
    static constexpr double kThumbWidth = 280;
    static constexpr double kSweepSeconds = 1.6;

    JVOTAProgressView();
    explicit JVOTAProgressView(const CGRect& frame);

    double progress() const { return m_progress; }
    // Takes |value|, at most 1; an equal value changes nothing.
    void setProgress(double value);
    bool animating() const { return m_animating; }
    void setAnimating(bool on);
    void setProgressColors(std::vector<UIColorPtr> colours);

    std::shared_ptr<CAGradientLayer> progressLayer() const { return m_progressLayer; }
    std::shared_ptr<CAGradientLayer> thumbLayer() const { return m_thumbLayer; }
    void layoutSubviews() override;

private:
    void build();
    void sweep();

    double m_progress { 1.0 };
    bool m_animating { false };
    bool m_sweeping { false };
    std::shared_ptr<CAGradientLayer> m_progressLayer, m_thumbLayer;
};
