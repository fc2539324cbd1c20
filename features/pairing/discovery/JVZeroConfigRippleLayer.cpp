/*
 * Draws one radar ripple as a radial gradient whose strength follows the layer's stroke end
 * instead of its opacity. The constructor sets the fixed geometry and the resting fade, and
 * lifeAnimationForLayer then drives two animations of equal length. It attaches the fade to the
 * layer itself and hands the growth back to the caller. On each draw, drawContent reads the
 * animated stroke end and scales the colours' alpha by it.
 */
#include "features/pairing/discovery/JVZeroConfigRippleLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/animation/CAKeyframeAnimation.h"
#include "platform/uikit/animation/CAMediaTimingFunction.h"
#include "platform/uikit/graphics/CGContext.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVZeroConfigRippleLayer);

std::shared_ptr<JVZeroConfigRippleLayer> JVZeroConfigRippleLayer::layer()
{
    return std::make_shared<JVZeroConfigRippleLayer>();
}

JVZeroConfigRippleLayer::JVZeroConfigRippleLayer()
{
    setBackgroundColor(UIColor::clearColor());
    setBounds(CGRect::make(0, 0, kSide, kSide));
    setColors({ JV_HexAlphaColor(0xFCFCFD, 0), JV_HexAlphaColor(0xFFFFFF, 1) });
    setType(Type::Radial);
    setStartPoint(CGPoint { 0.5, 0.5 });
    setEndPoint(CGPoint { 1, 1 });
    setMasksToBounds(true);
    // A disc: the bounds never change.
    setCornerRadius(kSide / 2);
    setValueForKeyPath(kFadeKeyPath, kFullFade);
}

double JVZeroConfigRippleLayer::presentedFade() const
{
    return std::clamp(presentationState().strokeEnd, 0.0, 1.0);
}

void JVZeroConfigRippleLayer::drawContent(CGContext& context, const State& presented)
{
    // The fade comes from the presented state, because the layer's own value stays at kFullFade
    // throughout the animation.
    double fade = std::clamp(presented.strokeEnd, 0.0, 1.0);
    if (fade <= 0.001)
        return;
    std::vector<UIColorPtr> faded;
    for (const auto& c : colors())
        faded.push_back(c->colorWithAlphaComponent(c->alpha() * fade));
    CGRect b = presented.bounds;
    auto at = [&](CGPoint unit) { return CGPoint { b.minX() + unit.x * b.size.width, b.minY() + unit.y * b.size.height }; };
    CGPoint c = at(startPoint()), e = at(endPoint());
    context.saveGState();
    context.clipToRect(b);
    // The radius is the half diagonal, hypot(25, 25) = 35.4 at the full bounds, while the rounded
    // corners cut the disc at 25. The rim therefore shows the gradient about 71% of the way out,
    // not its last colour.
    context.drawRadialGradient(faded, std::vector<CGFloat>(locations().begin(), locations().end()), c, 0, c,
        std::hypot(e.x - c.x, e.y - c.y));
    context.restoreGState();
}

// With a 20 point dot, a view 600 high and an emitter at y 0.5, this gives 0.4 and 12. At scale 12
// the radius of 25 becomes 300, the emitter's distance from the top. Without an emitter view the
// ripple starts from 0.
std::pair<double, double> JVZeroConfigRippleLayer::scales(JVRippleView& view)
{
    double dot = view.emitterView() ? view.emitterView()->bounds().size.width : 0;
    double height = view.bounds().size.height;
    return { dot / kSide, height * view.emitterLocation().y / kSide * 2 };
}

std::shared_ptr<CAPropertyAnimation> JVZeroConfigRippleLayer::lifeAnimationForLayer(double lifeTime, JVRippleView& view)
{
    auto [from, to] = scales(view);
    auto grow = CABasicAnimation::animationWithKeyPath("transform");
    grow->setFromValue(CGAffineTransform::makeScale(from, from));
    grow->setToValue(CGAffineTransform::makeScale(to, to));
    grow->setDuration(lifeTime);
    grow->setTimingFunction(CAMediaTimingFunction::functionWithName("linear"));
    // Full for the first half of its life, then gone by its end.
    auto fade = CAKeyframeAnimation::animationWithKeyPath(kFadeKeyPath);
    fade->setValues({ AnimatableValue(kFullFade), AnimatableValue(kFullFade), AnimatableValue(0.0) });
    fade->setKeyTimes({ 0, 0.5, 1 });
    fade->setDuration(lifeTime);
    // Holding the last value keeps a finished ripple invisible; if the animation were removed, the
    // stroke end would return to 0.8 and the disc would show again.
    fade->setRemovedOnCompletion(false);
    fade->setFillMode(CAAnimation::FillMode::Forwards);
    addAnimation(fade, "jv_rippleFade");
    return grow;
}
