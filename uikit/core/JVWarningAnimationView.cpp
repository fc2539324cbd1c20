/*
 * Builds the whole mark once, in the constructor, as a single path on a single shape layer;
 * nothing here redraws it when the view's size changes later.
 */
#include "uikit/core/JVWarningAnimationView.h"

#include <numbers>

#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CAShapeLayer.h"

JV_REGISTER_CLASS(JVWarningAnimationView);

JVWarningAnimationView::JVWarningAnimationView() : JVWarningAnimationView(CGRectMake(0, 0, 40, 40)) {}

JVWarningAnimationView::JVWarningAnimationView(const CGRect& frame) : UIView(frame), m_mark(CAShapeLayer::layer())
{
    double w = frame.size.width, h = frame.size.height;
    // A full turn starting at the top. The centre follows the frame, while the radius of 20 and
    // the heights 13, 22 and 26 are fixed and suit a height of 40.
    auto path = UIBezierPath::bezierPathWithArcCenter({ w / 2, h / 2 }, 20, -std::numbers::pi / 2, 3 * std::numbers::pi / 2, true);
    path->moveToPoint({ w / 2, 13 });
    path->addLineToPoint({ w / 2, 22 });
    // A zero-length stroke that the round cap turns into the dot.
    path->moveToPoint({ w / 2, 26 });
    path->addLineToPoint({ w / 2, 26 });
    m_mark->setFrame(bounds());
    m_mark->setPath(path);
    m_mark->setLineWidth(2);
    m_mark->setFillColor(UIColor::clearColor());
    m_mark->setStrokeColor(UIColor::whiteColor());
    m_mark->setLineCap(CGLineCap::Round);
    m_mark->setLineJoin(CGLineJoin::Bevel);
    layer()->addSublayer(m_mark);
}
