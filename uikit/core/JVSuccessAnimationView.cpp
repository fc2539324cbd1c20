#include "uikit/core/JVSuccessAnimationView.h"

#include <numbers>

#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CAShapeLayer.h"

JV_REGISTER_CLASS(JVSuccessAnimationView);

JVSuccessAnimationView::JVSuccessAnimationView() : JVSuccessAnimationView(CGRectMake(0, 0, 40, 40)) {}

JVSuccessAnimationView::JVSuccessAnimationView(const CGRect& frame) : UIView(frame) {}

void JVSuccessAnimationView::beginAnimation()
{
    double w = frame().size.width, h = frame().size.height;
    auto path = UIBezierPath::bezierPathWithArcCenter({ w / 2, h / 2 }, 20, -std::numbers::pi / 2, 3 * std::numbers::pi / 2, true);
    path->moveToPoint({ w / 4 + 1, h / 2 + 1 });
    path->addLineToPoint({ w / 2 - 3, 3 * h / 4 - 3 });
    path->addLineToPoint({ 3 * w / 4 - 1, h / 3 + 1 });

    auto shape = CAShapeLayer::layer();
    shape->setFrame(bounds());
    shape->setPath(path);
    shape->setLineWidth(2);
    shape->setFillColor(UIColor::clearColor());
    shape->setStrokeColor(UIColor::whiteColor());
    shape->setLineCap(CGLineCap::Round);
    shape->setLineJoin(CGLineJoin::Bevel);
    layer()->addSublayer(shape);

    auto stroke = CABasicAnimation::animationWithKeyPath("strokeEnd");
    stroke->setFromValue(0.0);
    stroke->setToValue(1.0);
    stroke->setDuration(kStrokeDuration);
    std::weak_ptr<JVSuccessAnimationView> weak = sharedFromThis<JVSuccessAnimationView>();
    stroke->setDidStop([weak](bool) {
        if (auto self = weak.lock())
            if (auto delegate = self->delegate())
                delegate->JVSuccessAnimationViewDidFinishAnimation();
    });
    shape->addAnimation(stroke, "checkAnimation");
}
