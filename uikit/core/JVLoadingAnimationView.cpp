#include "uikit/core/JVLoadingAnimationView.h"

#include <cmath>
#include <numbers>

#include "platform/uikit/animation/CAAnimation.h"
#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CAShapeLayer.h"

JV_REGISTER_CLASS(JVLoadingAnimationViewBuilder);
JV_REGISTER_CLASS(JVLoadingAnimationView);

JVLoadingAnimationView::JVLoadingAnimationView() : JVLoadingAnimationView(nullptr) {}

JVLoadingAnimationView::JVLoadingAnimationView(std::shared_ptr<JVLoadingAnimationViewBuilder> builder)
    : m_builder(std::move(builder)), m_shape(CAShapeLayer::layer())
{
    double radius = m_builder ? m_builder->radius() : 0;
    setFrame(CGRectMake(0, 0, 2 * radius + 2, 2 * radius + 2));
    setBackgroundColor(UIColor::clearColor());
    m_shape->setFrame(bounds());
    auto path = UIBezierPath::bezierPathWithArcCenter({ radius + 1, radius + 1 }, radius, -std::numbers::pi / 2,
        3 * std::numbers::pi / 2, true);
    m_shape->setPath(path);
    m_shape->setLineWidth(2);
    m_shape->setLineCap(CGLineCap::Round);
    m_shape->setFillColor(UIColor::clearColor());
    UIColorPtr color = m_builder ? m_builder->lineColor() : nullptr;
    m_shape->setStrokeColor(color ? color : UIColor::grayColor());
    m_shape->setStrokeStart(0);
    m_shape->setStrokeEnd(0);
    layer()->addSublayer(m_shape);
}

JVLoadingAnimationView::~JVLoadingAnimationView()
{
    if (m_link)
        m_link->invalidate();
}

double JVLoadingAnimationView::width() const { return m_builder ? 2 * m_builder->radius() : 0; }

double JVLoadingAnimationView::height() const { return width(); }

void JVLoadingAnimationView::beginAnimation()
{
    if (m_link)
        return;
    m_start = CACurrentMediaTime();
    std::weak_ptr<JVLoadingAnimationView> weak = sharedFromThis<JVLoadingAnimationView>();
    m_link = CADisplayLink::displayLink([weak](CADisplayLink&) {
        if (auto self = weak.lock())
            self->tick();
    });
    m_link->setPaused(false);
    tick();
}

void JVLoadingAnimationView::stopAnimation()
{
    if (!m_link)
        return;
    m_link->invalidate();
    m_link.reset();
}

void JVLoadingAnimationView::tick()
{
    // Each period the arc's head runs round in the first half and its
    // tail catches up in the second, while the whole turns once.
    double phase = std::fmod(CACurrentMediaTime() - m_start, kPeriod) / kPeriod;
    double head = std::min(1.0, phase * 2);
    double tail = std::max(0.0, phase * 2 - 1);
    m_shape->setStrokeEnd(head);
    m_shape->setStrokeStart(tail);
    m_shape->setAffineTransform(CGAffineTransform::makeRotation(phase * 2 * std::numbers::pi));
}
