/*
 * Draws the fill and the moving highlight as two nested gradient layers on the view's own grey
 * layer. setProgress only stores a fraction and asks for layout; layoutSubviews turns it into the
 * fill's width. The highlight runs on its own chain: setAnimating starts a sweep, and each sweep's
 * stop handler starts the next while m_animating stays on. m_sweeping records that a sweep is in
 * flight, apart from whether one is wanted.
 */
#include "features/ota/screen/JVOTAProgressView.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/layer/CAGradientLayer.h"

JV_REGISTER_CLASS(JVOTAProgressView);

JVOTAProgressView::JVOTAProgressView()
    : UIView(CGRect {})
{
    build();
}

JVOTAProgressView::JVOTAProgressView(const CGRect& frame)
    : UIView(frame)
{
    build();
}

void JVOTAProgressView::build()
{
    setClipsToBounds(true);
    layer()->setCornerRadius(3);
    setBackgroundColor(UIColor::colorWithHex(0xE1E1E1));
    m_progressLayer = CAGradientLayer::layer();
    m_progressLayer->setStartPoint(CGPoint { 0, 0.5 });
    m_progressLayer->setEndPoint(CGPoint { 1, 0.5 });
    m_progressLayer->setColors({ UIColor::colorWithHex(0x017CFF), UIColor::colorWithHex(0x01D6FF) });
    // The highlight is a child of this layer, so masking keeps it inside the fill and off the
    // unfilled track.
    m_progressLayer->setMasksToBounds(true);
    m_progressLayer->setCornerRadius(3);
    m_thumbLayer = CAGradientLayer::layer();
    m_thumbLayer->setStartPoint(CGPoint { 0, 0.5 });
    m_thumbLayer->setEndPoint(CGPoint { 1, 0.5 });
    m_thumbLayer->setColors({ UIColor::colorWithHex(0xFFFFFF, 0), UIColor::colorWithHex(0xFFFFFF, 0.5),
        UIColor::colorWithHex(0xFFFFFF, 0) });
    CGSize size = bounds().size;
    m_progressLayer->setFrame(CGRect::make(0, 0, size.width * m_progress, size.height));
    m_thumbLayer->setFrame(CGRect::make(-kThumbWidth, 0, kThumbWidth, size.height));
    layer()->addSublayer(m_progressLayer);
    m_progressLayer->addSublayer(m_thumbLayer);
}

void JVOTAProgressView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGSize size = bounds().size;
    CGRect thumb = m_thumbLayer->frame();
    m_thumbLayer->setFrame(CGRect::make(thumb.origin.x, thumb.origin.y, kThumbWidth, size.height));
    m_progressLayer->setFrame(CGRect::make(0, 0, size.width * m_progress, size.height));
}

void JVOTAProgressView::setProgress(double value)
{
    // -0.4 is stored as 0.4 and 1.7 as 1; at a width of 343, 0.4 gives a fill 137.2 wide.
    double clamped = std::min(std::fabs(value), 1.0);
    if (clamped == m_progress)
        return;
    m_progress = clamped;
    setNeedsLayout();
}

void JVOTAProgressView::setAnimating(bool on)
{
    if (on == m_animating)
        return;
    m_animating = on;
    // When switched off and on again during a sweep, the running one's stop handler carries on; a
    // second start here would leave two chains going.
    if (on && !m_sweeping)
        sweep();
}

void JVOTAProgressView::setProgressColors(std::vector<UIColorPtr> colours)
{
    m_progressLayer->setColors(std::move(colours));
}

void JVOTAProgressView::sweep()
{
    m_sweeping = true;
    auto animation = CABasicAnimation::animationWithKeyPath("position.x");
    animation->setFromValue(-kThumbWidth);
    animation->setToValue(kThumbWidth + m_progressLayer->frame().size.width * m_progress);
    animation->setDuration(kSweepSeconds);
    // Weak, so the pending handler does not keep a removed view alive; once the view is gone the
    // chain ends.
    std::weak_ptr<JVOTAProgressView> weak = weakFromThis<JVOTAProgressView>();
    animation->setDidStop([weak](bool) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_sweeping = false;
        if (self->m_animating)
            self->sweep();
    });
    m_thumbLayer->addAnimation(animation, "animateGradient");
}
