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
    setBackgroundColor(JV_HexAlphaColor(0xFFFFFF, 0.8));
    setBounds(CGRect::make(0, 0, kSide, kSide));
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
    auto fade = CAKeyframeAnimation::animationWithKeyPath("backgroundColor");
    fade->setValues({ AnimatableValue(JV_HexAlphaColor(0xFFFFFF, 0.8)), AnimatableValue(JV_HexAlphaColor(0xFFFFFF, 0.8)),
        AnimatableValue(JV_HexAlphaColor(0xFFFFFF, 0)) });
    fade->setKeyTimes({ 0, 0.5, 1 });
    fade->setDuration(lifeTime);
    fade->setRemovedOnCompletion(false);
    fade->setFillMode(CAAnimation::FillMode::Forwards);
    addAnimation(fade, "jv_rippleFade");
    return grow;
}
