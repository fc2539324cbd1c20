#include "features/pairing/discovery/JVZeroConfigRippleLayer.h"

#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/animation/CAKeyframeAnimation.h"
#include "platform/uikit/animation/CAMediaTimingFunction.h"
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
    setStartPoint({ 0.5, 0.5 });
    setEndPoint({ 1, 1 });
    setMasksToBounds(true);
    // A disc: the bounds never change.
    setCornerRadius(kSide / 2);
}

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
    auto fade = CAKeyframeAnimation::animationWithKeyPath("opacity");
    fade->setValues({ AnimatableValue(0.8), AnimatableValue(0.8), AnimatableValue(0.0) });
    fade->setKeyTimes({ 0, 0.5, 1 });
    fade->setDuration(lifeTime);
    fade->setRemovedOnCompletion(false);
    fade->setFillMode(CAAnimation::FillMode::Forwards);
    addAnimation(fade, "jv_rippleFade");
    return grow;
}
