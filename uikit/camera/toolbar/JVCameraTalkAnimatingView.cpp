/*
 * Runs the talk button's icon swap and its two pulsing rings. start and stop mirror each other:
 * each records the new state in m_talking, places the incoming icon one height above the
 * container, and slides both icons down for half a second. When the slide ends, the outgoing icon
 * is removed if m_talking still agrees. The rings get their pulse from jv_camera_talkPulse, which
 * the one-way badge also uses, and a transparent button on top takes the taps.
 */
#include "uikit/camera/toolbar/JVCameraTalkAnimatingView.h"

#include "platform/uikit/animation/CAAnimationGroup.h"

#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

std::shared_ptr<CAShapeLayer> ring(const CGRect& bounds)
{
    auto layer = CAShapeLayer::layer();
    layer->setPath(UIBezierPath::bezierPathWithOvalInRect(bounds));
    layer->setBounds(bounds);
    layer->setPosition({ bounds.midX(), bounds.midY() });
    layer->setFillColor(JV_HexColor(0x536FED));
    return layer;
}

UIImagePtr templateImage(const char* name)
{
    auto image = jv_ipc_panel_imageNamed(name);
    return image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr;
}

} // namespace

// One ring: a 2 s grow-and-fade group, repeating, under one key, so the
// ring stops and goes as one.
void jv_camera_talkPulse(CALayer& layer, double begin)
{
    auto grow = CABasicAnimation::animationWithKeyPath("transform.scale");
    grow->setFromValue(1.0);
    grow->setToValue(2.0);
    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->setFromValue(0.4);
    fade->setToValue(0.0);
    for (auto* a : { grow.get(), fade.get() })
        a->setDuration(2);
    auto group = CAAnimationGroup::animation();
    group->setAnimations({ grow, fade });
    // As long as its two members, so each repeat starts with a full grow and fade.
    group->setDuration(2);
    group->setRepeatCount(std::numeric_limits<float>::max());
    group->setBeginTime(begin);
    // Adding under a key that is in use replaces the running animation, so a second call restarts
    // the pulse instead of stacking another.
    layer.addAnimation(group, "scale_opacity");
}

JVCameraTalkAnimatingView::JVCameraTalkAnimatingView(const CGRect& frame) : UIView(frame)
{
    const CGRect b = bounds();
    m_ring1 = ring(b);
    m_ring2 = ring(b);
    // This is the layer's resting value. The animation overrides it while it runs, so the ring is
    // invisible before and after its pulse.
    m_ring1->setOpacity(0);
    m_ring2->setOpacity(0);
    layer()->addSublayer(m_ring1);
    layer()->addSublayer(m_ring2);
    m_container = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("jv_camera_mic_bg"));
    m_container->setFrame(b);
    m_container->layer()->setCornerRadius(b.size.width / 2);
    // Clipping hides an icon while it waits above the disc or has slid out below it.
    m_container->setClipsToBounds(true);
    addSubview(m_container);
    m_mic = std::make_shared<UIImageView>(templateImage("jv_camera_tool_mic"));
    m_mic->setFrame(b);
    m_mic->setTintColor(UIColor::whiteColor());
    m_container->addSubview(m_mic);
    // Built but not added: start puts it into the container when it is first needed.
    m_stop = std::make_shared<UIImageView>(templateImage("jv_camera_tool_stop"));
    m_stop->setFrame(b);
    m_stop->setTintColor(UIColor::whiteColor());
    m_stopButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_stopButton->setFrame(b);
    m_stopButton->setAccessibilityIdentifier("jarvo_ipc_talk");
    // Added last, so it lies above the icons and receives the touches.
    addSubview(m_stopButton);
}

void JVCameraTalkAnimatingView::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Both icons get the tint, so the one now out of sight has the right colour when it slides in.
    auto tint = UIColor::colorWithWhite(1, enabled ? 1 : 0.1);
    m_mic->setTintColor(tint);
    m_stop->setTintColor(tint);
}

void JVCameraTalkAnimatingView::start()
{
    m_talking = true;
    const CGRect b = m_container->bounds();
    // With a height of 64 the stop icon travels from y −64 to 0 while the microphone goes from 0
    // to 64.
    m_stop->setFrame(CGRect::make(0, -b.size.height, b.size.width, b.size.height));
    m_container->addSubview(m_stop);
    auto mic = m_mic, stopIcon = m_stop;
    UIView::animateWithDuration_animations_completion(0.5, [mic, stopIcon, b] {
        stopIcon->setFrame(b);
        mic->setFrame(CGRect::make(0, b.size.height, b.size.width, b.size.height));
    }, [weak = weakFromThis<JVCameraTalkAnimatingView>()](bool) {
        // A stop during the half second brings the microphone back, and this late completion must
        // not remove it. The weak pointer keeps a pending slide from prolonging the view's life.
        if (auto self = weak.lock(); self && self->m_talking)
            self->m_mic->removeFromSuperview();
    });
    m_ring1->setOpacity(0);
    m_ring2->setOpacity(0);
    jv_camera_talkPulse(*m_ring1, 0);
    // Ring one starts at 0, 2, 4 s and ring two at 1, 3, 5 s. During its first second of waiting
    // ring two stays hidden by its resting opacity of 0.
    jv_camera_talkPulse(*m_ring2, CACurrentMediaTime() + 1);
}

void JVCameraTalkAnimatingView::stop()
{
    m_talking = false;
    const CGRect b = m_container->bounds();
    m_mic->setFrame(CGRect::make(0, -b.size.height, b.size.width, b.size.height));
    m_container->addSubview(m_mic);
    auto mic = m_mic, stopIcon = m_stop;
    UIView::animateWithDuration_animations_completion(0.5, [mic, stopIcon, b] {
        mic->setFrame(b);
        stopIcon->setFrame(CGRect::make(0, b.size.height, b.size.width, b.size.height));
    }, [weak = weakFromThis<JVCameraTalkAnimatingView>()](bool) {
        if (auto self = weak.lock(); self && !self->m_talking)
            self->m_stop->removeFromSuperview();
    });
    // The rings vanish at once, since they fall back to opacity 0, while the icons are still
    // sliding.
    m_ring1->removeAllAnimations();
    m_ring2->removeAllAnimations();
}

void JVCameraTalkAnimatingView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGRect b = bounds();
    m_container->setFrame(b);
    m_stopButton->setFrame(b);
    // Setting a frame in the middle of a slide would disturb it, so the shown icon is fitted only
    // when neither icon is animating.
    if (!m_mic->layer()->hasAnimations() && !m_stop->layer()->hasAnimations()) {
        (m_talking ? m_stop : m_mic)->setFrame(b);
    }
    for (auto& r : { m_ring1, m_ring2 }) {
        r->setBounds(b);
        r->setPosition({ b.midX(), b.midY() });
    }
}
