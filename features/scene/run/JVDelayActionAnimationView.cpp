/*
 * Turns the time since the first tick into a share of a repeating turn and paints that share as a
 * white sector. The repeating timer calls the step, which stores the progress and asks for a
 * redraw; the painting itself follows later, in the draw pass.
 */
#include "features/scene/run/JVDelayActionAnimationView.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDelayActionAnimationView);

std::shared_ptr<JVDelayActionAnimationView> JVDelayActionAnimationView::defaultView()
{
    auto view = std::make_shared<JVDelayActionAnimationView>();
    view->setFrame(CGRect::make(0, 0, kSide, kSide));
    view->setBackgroundColor(JV_HexColor(0xFFC400));
    view->layer()->setCornerRadius(kSide / 2);
    view->layer()->setMasksToBounds(true);
    return view;
}

JVDelayActionAnimationView::~JVDelayActionAnimationView()
{
    if (m_timer)
        m_timer->invalidate();
}

void JVDelayActionAnimationView::beginAnimation()
{
    if (m_timer)
        return;
    // The timer block holds a weak reference; a strong one would tie view and timer to each other,
    // and the destructor that stops the timer would not run.
    std::weak_ptr<JVDelayActionAnimationView> weak = sharedFromThis<JVDelayActionAnimationView>();
    m_timer = NSTimer::scheduledTimer(kTickSeconds, true, [weak] {
        if (auto self = weak.lock())
            self->tiktok();
    });
    tiktok();
}

void JVDelayActionAnimationView::tiktok()
{
    double now = std::floor(Clock::current().wallNow() * 1000);
    if (m_startMSeconds == 0)
        m_startMSeconds = now;
    // A tick 2300 ms after the first gives 2300 % 2000 = 300, so the progress is 0.15.
    auto passed = static_cast<long long>(now - m_startMSeconds);
    setProgress(double(passed % static_cast<long long>(kTurnMilliseconds)) / kTurnMilliseconds);
}

void JVDelayActionAnimationView::setProgress(double progress)
{
    m_progress = progress;
    setNeedsDisplay();
}

void JVDelayActionAnimationView::drawRect(const CGRect&)
{
    auto context = UIGraphicsGetCurrentContext();
    if (!context || m_progress <= 0)
        return;
    CGPoint centre { kSide / 2, kSide / 2 };
    context->moveToPoint(centre);
    // One point more than half the side pushes the arc past the disc's edge, so no amber rim
    // stays.
    context->addArc(centre, kSide / 2 + 1, -M_PI / 2, -M_PI / 2 + 2 * M_PI * m_progress, false);
    context->closePath();
    context->setFillColor(UIColor::whiteColor());
    context->fillPath();
}
