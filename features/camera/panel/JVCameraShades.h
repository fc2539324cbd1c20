#pragma once
// The camera pages' shades: a black fade laid on a page's layer (under the
// navigation bar, along the video's bottom edge) and the dark background
// of a page's lower half, 0x1D1D1D fading to black from top to bottom,
// which keeps its fade over whatever size it is given.
//
//   m_gradientBarForNavBar = jv_camera_addShade(*view(), 0.6, 0);
//   auto back = std::make_shared<JVCameraBackColorView>(frame);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/view/UIView.h"

// A vertical fade from black at `topAlpha` to black at `bottomAlpha`, added
// on top of `host`'s layer; the caller gives it its frame.
std::shared_ptr<CAGradientLayer> jv_camera_addShade(UIView& host, double topAlpha, double bottomAlpha);

class JVCameraBackColorView : public UIView {
    JV_CLASS(JVCameraBackColorView, UIView)
public:
    explicit JVCameraBackColorView(const CGRect& frame = CGRect {});
    const std::shared_ptr<CAGradientLayer>& gradientForbackColorView() const { return m_gradient; }
    void layoutSubviews() override;

private:
    std::shared_ptr<CAGradientLayer> m_gradient;
};
