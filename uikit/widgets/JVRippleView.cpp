#include "uikit/widgets/JVRippleView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/animation/CAPropertyAnimation.h"

JV_REGISTER_CLASS(JVRippleView);

JVRippleView::JVRippleView() = default;

JVRippleView::JVRippleView(const CGRect& frame) : UIView(frame) {}

JVRippleView::~JVRippleView()
{
    if (m_timer)
        m_timer->invalidate();
}

void JVRippleView::setEmitterView(std::shared_ptr<UIView> view)
{
    if (view == m_emitterView)
        return;
    if (m_emitterView)
        m_emitterView->removeFromSuperview();
    m_emitterView = std::move(view);
    if (m_emitterView)
        addSubview(m_emitterView);
    setNeedsLayout();
}

void JVRippleView::setEmitterLocation(CGPoint location)
{
    if (location.x == m_emitterLocation.x && location.y == m_emitterLocation.y)
        return;
    m_emitterLocation = location;
    setNeedsLayout();
}

void JVRippleView::setGroupCount(long n)
{
    if (!m_isWorking)
        m_groupCount = n;
}

void JVRippleView::setGroupDuration(double d)
{
    if (!m_isWorking)
        m_groupDuration = d;
}

void JVRippleView::layoutSubviews()
{
    UIView::layoutSubviews();
    if (m_emitterView) {
        CGRect b = bounds();
        m_emitterView->setCenter({ b.width() * m_emitterLocation.x, b.height() * m_emitterLocation.y });
    }
}

void JVRippleView::start()
{
    if (!m_layerClass)
        return;
    if (m_timer && m_timer->isValid())
        return;
    m_isWorking = true;
    launch();
    if (!m_timer || !m_timer->isValid()) {
        std::weak_ptr<JVRippleView> weak = sharedFromThis<JVRippleView>();
        double interval = m_groupCount > 0 ? m_groupDuration : m_birthRate;
        m_timer = NSTimer::scheduledTimer(interval, true, [weak] {
            if (auto self = weak.lock())
                self->launch();
        });
    }
}

void JVRippleView::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    m_isWorking = false;
}

void JVRippleView::launch()
{
    if (m_groupCount == 0) {
        emitOne();
        return;
    }
    std::weak_ptr<JVRippleView> weak = sharedFromThis<JVRippleView>();
    for (long i = 0; i < m_groupCount; ++i)
        DispatchQueue::main()->after(double(i) * m_birthRate, [weak] {
            if (auto self = weak.lock())
                self->emitOne();
        });
}

void JVRippleView::emitOne()
{
    std::shared_ptr<CALayer> ripple;
    if (!m_idleLayers.empty()) {
        ripple = m_idleLayers.front();
        m_idleLayers.erase(m_idleLayers.begin());
    } else {
        ripple = m_layerClass ? m_layerClass() : nullptr;
        if (!ripple)
            return;
        ++m_layersMade;
    }
    CGRect b = bounds();
    ripple->setPosition({ b.width() * m_emitterLocation.x, b.height() * m_emitterLocation.y });
    if (auto d = delegate(); d && d->respondsToWillLaunchLayer())
        d->rippleView_willLaunchLayer(*this, *ripple);
    if (auto life = std::dynamic_pointer_cast<JVRippleLayerProtocol>(ripple); life && life->respondsToLifeAnimation()) {
        if (auto animation = life->lifeAnimationForLayer(m_lifeTime, *this)) {
            // Stands for the animation's delegate: holds both ends weakly.
            std::weak_ptr<JVRippleView> weakView = sharedFromThis<JVRippleView>();
            std::weak_ptr<CALayer> weakLayer = ripple;
            animation->setDidStop([weakView, weakLayer](bool) {
                // After the layer has finished with its animation list.
                DispatchQueue::main()->async([weakView, weakLayer] {
                    auto view = weakView.lock();
                    auto layer = weakLayer.lock();
                    if (view && layer)
                        view->recycle(layer);
                });
            });
            ripple->addAnimation(animation, kLifeAnimationKey);
        }
    }
    layer()->addSublayer(ripple);
}

void JVRippleView::recycle(const std::shared_ptr<CALayer>& ripple)
{
    ripple->removeFromSuperlayer();
    ripple->removeAllAnimations();
    m_idleLayers.push_back(ripple);
}
