/*
 * Animates a stroked arc on a shape layer. While running, a display link calls tick(), which turns
 * the clock into a progress within the cycle; setProgress() then rebuilds the path from the angles
 * arcForProgress() gives. The view owns the link, and the link's block refers back to the view
 * weakly.
 */
#include "uikit/core/JVLoadingAnimationView.h"

#include <algorithm>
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
    // The stroke is 2 wide and centred on the circle, so it reaches 1 beyond the radius. Radius 20
    // needs 21 on each side of the centre, a side of 42.
    setFrame(CGRectMake(0, 0, 2 * radius + 2, 2 * radius + 2));
    setBackgroundColor(UIColor::clearColor());
    m_shape->setFrame(bounds());
    m_shape->setLineWidth(2);
    m_shape->setLineCap(CGLineCap::Round);
    m_shape->setFillColor(UIColor::clearColor());
    UIColorPtr color = m_builder ? m_builder->lineColor() : nullptr;
    m_shape->setStrokeColor(color ? color : UIColor::grayColor());
    layer()->addSublayer(m_shape);
    redrawAnimateLayer();
}

JVLoadingAnimationView::~JVLoadingAnimationView()
{
    if (m_link)
        m_link->invalidate();
}

double JVLoadingAnimationView::width() const { return m_builder ? 2 * m_builder->radius() : 0; }

double JVLoadingAnimationView::height() const { return width(); }

JVLoadingAnimationView::Arc JVLoadingAnimationView::arcForProgress(double progress)
{
    constexpr double pi = std::numbers::pi;
    // The head runs 8π/3 in a cycle: 2π round the circle plus the 2π/3 the
    // tail needs to catch up; clamping to one turn from the top makes the
    // arc grow out of and shrink into twelve o'clock.
    double head = progress * 8 * pi / 3 - pi / 2;
    double tail = head - 2 * pi / 3;
    auto clamp = [&](double angle) { return std::clamp(angle, -pi / 2, 3 * pi / 2); };
    // At progress 0 both ends sit at -π/2 and the arc is empty. At 0.25 the head is at π/6 and the
    // tail still at -π/2, the full 120 degrees. From 0.75 the head waits at 3π/2 until the tail
    // joins it at 1.
    return { clamp(head), clamp(tail) };
}

void JVLoadingAnimationView::setProgress(double progress)
{
    m_progress = progress;
    redrawAnimateLayer();
}

void JVLoadingAnimationView::redrawAnimateLayer()
{
    double radius = m_builder ? m_builder->radius() : 0;
    Arc arc = arcForProgress(m_progress);
    CGRect box = frame();
    m_shape->setPath(UIBezierPath::bezierPathWithArcCenter({ box.size.width / 2, box.size.height / 2 }, radius, arc.head,
        arc.tail, false));
}

void JVLoadingAnimationView::beginAnimation()
{
    if (m_link)
        return;
    std::weak_ptr<JVLoadingAnimationView> weak = sharedFromThis<JVLoadingAnimationView>();
    m_link = CADisplayLink::displayLink([weak](CADisplayLink&) {
        if (auto self = weak.lock())
            self->tick();
    });
    m_link->setPaused(false);
    // Draws the current position now instead of waiting for the first frame.
    tick();
}

void JVLoadingAnimationView::stopAnimation()
{
    if (!m_link)
        return;
    m_link->invalidate();
    // Clearing the link lets beginAnimation() start again. The start time is kept, so the cycle
    // resumes in step with the first run.
    m_link.reset();
}

void JVLoadingAnimationView::tick()
{
    double now = CACurrentMediaTime() * 1000;
    // A manual test clock may read 0 at the first tick, so a flag, not 0.
    if (!m_started) {
        m_startMSeconds = now;
        m_started = true;
    }
    auto elapsed = static_cast<long long>(now - m_startMSeconds);
    // 1300 is kPeriod in milliseconds. After 3000 ms the remainder is 400, a progress of about
    // 0.31.
    setProgress(static_cast<double>(elapsed % 1300) / 1300);
}
