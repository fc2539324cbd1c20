#pragma once
// JVZeroConfigRippleLayer: one ripple of the nearby radar, a disc whose
// centre is clear and whose rim is white. It grows from the size of the
// ripple view's dot until its edge reaches the top of the view, and fades
// out in the second half of its life.
//
//   ripple->setRippleLayerClass([] { return JVZeroConfigRippleLayer::layer(); });
//
// Thread rule: main thread only.

#include <memory>
#include <utility>

#include "platform/uikit/layer/CAGradientLayer.h"
#include "uikit/widgets/JVRippleView.h"

class JVZeroConfigRippleLayer : public CAGradientLayer, public JVRippleLayerProtocol {
    JV_CLASS(JVZeroConfigRippleLayer, CAGradientLayer)
public:
    static constexpr double kSide = 50;
    static std::shared_ptr<JVZeroConfigRippleLayer> layer();

    JVZeroConfigRippleLayer();
    // The growth; the fade is added to the layer beside it, over the same life.
    std::shared_ptr<CAPropertyAnimation> lifeAnimationForLayer(double lifeTime, JVRippleView& view) override;
    // Start and end scale of a ripple in `view` (the dot's width, then the
    // emitter's height above the top, both over the layer's side).
    static std::pair<double, double> scales(JVRippleView& view);
};
