#pragma once
// JVZeroConfigRippleLayer: one ripple of the nearby radar, a white disc.
// It grows from the size of the ripple view's dot until its edge reaches
// the top of the view, and fades out in the second half of its life. The
// fade runs on the disc's own colour, not the layer's opacity: a layer at
// part opacity is drawn through an offscreen surface as large as it is,
// which for three screen-sized ripples every frame costs the main thread
// more than the whole rest of the page.
//
//   ripple->setRippleLayerClass([] { return JVZeroConfigRippleLayer::layer(); });
//
// Thread rule: main thread only.

#include <memory>
#include <utility>

#include "platform/uikit/layer/CALayer.h"
#include "uikit/widgets/JVRippleView.h"

class JVZeroConfigRippleLayer : public CALayer, public JVRippleLayerProtocol {
    JV_CLASS(JVZeroConfigRippleLayer, CALayer)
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
