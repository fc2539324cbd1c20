#pragma once
// JVZeroConfigRippleLayer: one ripple of the nearby radar, a disc filled
// with a radial gradient, clear at its centre and white toward its edge,
// so it reads as a ring. It grows from the size of the ripple view's dot
// until its edge reaches the top of the view, and fades out in the second
// half of its life. The fade runs on the gradient's own colours, not the
// layer's opacity: a layer at part opacity is drawn through an offscreen
// surface as large as it is, which for three screen-sized ripples every
// frame costs the main thread more than the whole rest of the page. A
// gradient strokes nothing, so its stroke end carries the fade (content is
// drawn again whenever the stroke end moves).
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
    // The key path the fade animates; the colours' alpha is multiplied by it.
    static constexpr const char* kFadeKeyPath = "strokeEnd";
    static constexpr double kFullFade = 0.8;
    static std::shared_ptr<JVZeroConfigRippleLayer> layer();

    JVZeroConfigRippleLayer();
    // The growth; the fade is added to the layer beside it, over the same life.
    std::shared_ptr<CAPropertyAnimation> lifeAnimationForLayer(double lifeTime, JVRippleView& view) override;
    // Start and end scale of a ripple in `view` (the dot's width, then the
    // emitter's height above the top, both over the layer's side).
    static std::pair<double, double> scales(JVRippleView& view);
    // How much of the ripple shows now, 0 ... kFullFade.
    double presentedFade() const;

protected:
    void drawContent(CGContext& context, const State& presented) override;
};
